#include "core/preferencias.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include <vector>

#include "core/busquedas.h"
#include "core/colocacion.h"
#include "core/cuadros.h"
#include "platform/text.h"

namespace vardes {

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool esDigito(char c) {
  return c >= '0' && c <= '9';
}

char mayuscula(char c) {
  return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
char minuscula(char c) {
  return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Day letter of the text (already upper case) -> stored day 'A'..'G', else 0.
char diaDeLetra(char c) {
  static constexpr char kLetras[] = "LMXJVSD";
  for (int d = 0; d < 7; ++d)
    if (kLetras[d] == c) return char('A' + d);
  return 0;
}

// Display letter of a stored day 'A'..'G'.
char letraDeDia(char dia) {
  return "LMXJVSD"[dia - 'A'];
}

bool codigoValido(char c) {
  return c == '.' || c == 'p' || c == 'x' || c == 'z' || c == 'o' || c == 'a' || c == 'd' || (c >= '1' && c <= '9') ||
         c == 'B' || c == 'I';
}

// Reads the two bounds of a clause whose "(" stands at `par`; limits them to the
// day and orders them.
void leerCotas(std::string_view t, std::size_t par, int finDia, char& desde, char& hasta) {
  auto leer = [&](std::size_t i) { return i < t.size() ? LeerHoras(t.substr(i)) : 0; };
  int a = leer(par + 1);
  const std::size_t coma = t.find(',', par + 1);
  const std::size_t sig = t.find('(', par + 1);
  // Without a comma of its own the second bound is read three characters on,
  // so "(3)" followed by a separator gives 0 and the clause covers 0 to 3.
  int b = (coma == npos || (sig != npos && sig < coma)) ? leer(par + 3) : leer(coma + 1);
  a = std::clamp(a, 0, finDia);
  b = std::clamp(b, 0, finDia);
  if (a > b) std::swap(a, b);
  desde = char('0' + a);
  hasta = char('0' + b);
}

// Day of the character at `i` of the text for a clause: a day letter, or 0.
// A day letter found is upper-cased in the text.
char leerLetraDia(char* texto, std::size_t i) {
  const char c = mayuscula(texto[i]);
  const char dia = diaDeLetra(c);
  if (dia) texto[i] = c;
  return dia;
}

void textoAPref(char* codigo, char* texto, std::size_t n, int dias, int horas) {
  std::memset(codigo, 0, kLongCodigoPref + 1);
  if (texto == nullptr) return;
  dias = std::clamp(dias, 1, 7);
  const int finDia = 2 * std::clamp(horas, 1, 20);
  const std::string_view t(texto, n);
  int num = 0;
  auto anadir = [&](char dia, char cod, char desde, char hasta) {
    char* q = codigo + 4 * static_cast<std::ptrdiff_t>(num);
    q[0] = dia;
    q[1] = cod;
    q[2] = desde;
    q[3] = hasta;
    ++num;
  };

  std::size_t pos = 0;
  while (num < kClausulasPref) {
    std::size_t alt = t.find("Alt", pos);
    if (alt == npos) alt = t.find("alt", pos);
    if (alt == npos) alt = t.find("ALT", pos);
    const std::size_t par = t.find('(', pos);
    if (alt == npos && par == npos) break;
    if (alt != npos && alt < kLongTextoPref && (par == npos || alt < par)) {
      // The alternation word; the clause after it is read from its "(".
      anadir('T', '@', '@', '@');
      if (par == npos) break;
      pos = par;
      continue;
    }
    if (par == npos || par >= kLongTextoPref) break;

    // Day: the character two places before the "(".
    char dia = '@';
    if (par >= 2) {
      const char c = texto[par - 2];
      if (c >= '1' && c <= char('0' + dias)) {
        dia = c;
      } else if (char d = leerLetraDia(texto, par - 2)) {
        dia = d;
      }
    }
    // Code: the character just before the "(".
    if (par < 1) break;
    char cod = minuscula(texto[par - 1]);
    if (cod == 'b') cod = 'B';
    if (cod == 'i') cod = 'I';
    if (!codigoValido(cod)) break;

    std::size_t actual = par;
    if (cod == 'B') {
      unsigned char m = par + 1 < n ? static_cast<unsigned char>(texto[par + 1]) : 0;
      m = std::clamp<unsigned char>(m, '1', '7');
      anadir(dia, 'B', char(m), '@');
    } else {
      char desde, hasta;
      leerCotas(t, par, finDia, desde, hasta);
      if (cod == 'I') {
        const std::size_t par2 = t.find('(', par + 1);
        if (par2 == npos || par2 >= kLongTextoPref) break;
        char dia2 = leerLetraDia(texto, par2 - 1);
        if (!dia2) dia2 = '@';
        char desde2, hasta2;
        leerCotas(t, par2, finDia, desde2, hasta2);
        if (dia == '@' || dia2 == '@') dia = dia2 = '@';
        anadir(dia, 'I', desde, hasta);
        if (num == kClausulasPref) break;  // no room left for the second range
        anadir(dia2, 'i', desde2, hasta2);
        actual = par2;
      } else {
        anadir(dia, cod, desde, hasta);
      }
    }
    if (actual >= kLongTextoPref) break;
    pos = actual + 1;
  }
}

// Text of one bound (a half-slot boundary) into `out`.
void textoCota(char cota, char* out, std::size_t tam) {
  const int v = static_cast<unsigned char>(cota) - '0';
  if (v == 1)
    std::snprintf(out, tam, "%c", kMedio);
  else if (v % 2 != 0)
    std::snprintf(out, tam, "%d%c", v / 2, kMedio);
  else
    std::snprintf(out, tam, "%d", v / 2);
}

}  // namespace

int LeerHoras(std::string_view texto) {
  char buf[5] = {};
  for (std::size_t i = 0; i < 3 && i < texto.size() && texto[i] != 0; ++i) buf[i] = texto[i];
  std::string_view s = text::trim(std::string_view(buf, std::strlen(buf)));
  std::size_t len = 0;
  while (len < s.size() && (esDigito(s[len]) || s[len] == kMedio)) ++len;
  for (std::size_t i = 0; i + 1 < len; ++i)
    if (s[i] == kMedio) {
      len = i;
      break;
    }
  s = s.substr(0, len);
  int total = 0;
  int peso = 2;
  for (std::size_t i = s.size(); i-- > 0;) {
    if (s[i] == kMedio) {
      total += 1;  // only ever the last character here
      continue;
    }
    total += (s[i] - '0') * peso;
    peso *= 10;
  }
  return total;
}

void TextoAPref(char* codigo, char* texto, int dias, int horas) {
  textoAPref(codigo, texto, texto ? std::strlen(texto) : 0, dias, horas);
}

void TextoAPref(char* codigo, std::string& texto, int dias, int horas) {
  // Only the text up to a zero byte counts, as for a zero-terminated buffer.
  textoAPref(codigo, texto.data(), std::strlen(texto.c_str()), dias, horas);
}

bool PrefATexto(const char* codigo, char* texto, std::size_t tam) {
  if (texto == nullptr || tam == 0) return false;
  std::memset(texto, 0, tam);
  ClausulaPref cl[kClausulasPref];
  const int num = ClausulasPref(codigo, cl);

  // The whole text, with the places where it may be cut (after a clause that is
  // not the first range of an incompatible pair).
  char todo[16 * kClausulasPref + 1] = {};
  std::size_t largo = 0;
  std::size_t corte = 0;  // longest whole prefix that fits in tam - 1
  bool completo = true;
  auto escribir = [&](const char* s) {
    // A clause takes at most 15 bytes; the bound only guards the buffer. The
    // characters go in without a terminator: the buffer starts zeroed.
    const std::size_t l = std::min(std::strlen(s), sizeof todo - 1 - largo);
    std::copy_n(s, l, todo + largo);
    largo += l;
  };
  auto separador = [&](int i) {
    if (i > 0) escribir(i % 3 == 0 ? "\r\n" : ",");
  };

  for (int i = 0; i < num; ++i) {
    const ClausulaPref& q = cl[i];
    const char dia = q.dia, cod = q.cod;
    char etiqueta[3] = {};
    if (dia >= '1' && dia <= '9') {
      etiqueta[0] = dia;
      etiqueta[1] = cod;
    } else if (dia >= 'A' && dia <= 'G') {
      etiqueta[0] = letraDeDia(dia);
      if (cod != 'i') etiqueta[1] = cod;
    } else if (dia == '@') {
      if (cod != 'i') etiqueta[0] = cod;
    } else if (dia == 'T') {
      separador(i);
      escribir("Alt");
    } else {
      continue;  // empty or unknown clause
    }
    if (dia != 'T') {
      char pieza[48];
      if (etiqueta[0] == 'B' || etiqueta[1] == 'B') {
        if (i > 0) escribir("\r\n");
        std::snprintf(pieza, sizeof pieza, "%s(%d)", etiqueta, static_cast<unsigned char>(q.desde) - '0');
      } else {
        char desde[16], hasta[16];
        textoCota(q.desde, desde, sizeof desde);
        textoCota(q.hasta, hasta, sizeof hasta);
        if (cod != 'i') separador(i);
        std::snprintf(pieza, sizeof pieza, "%s(%s,%s)", etiqueta, desde, hasta);
      }
      escribir(pieza);
    }
    const bool parAbierto = cod == 'I' && i + 1 < num && cl[i + 1].cod == 'i' && cl[i + 1].dia != 0;
    if (parAbierto) continue;
    if (largo < tam)
      corte = largo;
    else
      completo = false;
  }
  if (largo >= tam) completo = false;
  std::memcpy(texto, todo, completo ? largo : corte);
  return completo;
}

// ---------------------------------------------------------------------------
// Evaluation

namespace {

// The grid of an entity: its index when it names a slot of the list.
const int32_t* rejilla(const TRecurso* lista, int32_t ind, int32_t max) {
  if (lista == nullptr || ind < 0 || ind >= max) return nullptr;
  return lista[ind].Ocupacion;
}

// The parts of the day from the cuts: limites[k] .. limites[k + 1] in
// half-slots; returns the number of parts.
int partesDelDia(const Modelo& m, int (&limites)[NUM_CORTES + 2]) {
  const int finDia = m.CeldasDia();
  int num = 1;
  limites[0] = 0;
  for (int i = 0; i < NUM_CORTES; ++i)
    if (m.Cortes[i] > 0) limites[num++] = std::min(2 * m.Cortes[i], finDia);
  limites[num] = finDia;
  return num;
}

// What the evaluations need of a timetable: the week and which cells count as
// occupied.
template <class Ocupada>
struct Semana {
  int dias;
  int celdasDia;
  Ocupada ocupada;  // cell -> bool

  // Some cell of [desde, hasta) on day d is occupied.
  bool rangoOcupado(int d, int desde, int hasta) const {
    if (d < 0 || d >= dias) return false;
    desde = std::max(0, desde);
    hasta = std::min(celdasDia, hasta);
    for (int s = desde; s < hasta; ++s)
      if (ocupada(d * celdasDia + s)) return true;
    return false;
  }
  // The range is used on day d for the candidate span [c, c + lon) (c < 0:
  // no candidate): occupied, or overlapped by the span.
  bool rangoUsado(int d, int desde, int hasta, int c, int lon) const {
    if (rangoOcupado(d, desde, hasta)) return true;
    if (c < 0 || lon <= 0) return false;
    const int base = d * celdasDia;
    return c < base + std::min(celdasDia, hasta) && c + lon > base + std::max(0, desde);
  }
};

template <class Ocupada>
Semana<Ocupada> semana(const Modelo& m, Ocupada ocupada) {
  return Semana<Ocupada>{std::clamp<int>(m.Dias, 1, MAX_DIAS), 2 * std::clamp<int>(m.Horas, 1, MAX_HORAS), ocupada};
}

bool esDiaLetra(char d) {
  return d >= 'A' && d <= 'G';
}

// Minimum free parts asked by a "B" clause, limited to the parts of the day.
int minimoPartes(const ClausulaPref& q, int numPartes) {
  const int m = q.desde - '0';
  return m > numPartes ? numPartes - 1 : m;
}

// Every cell of the candidate span [c, c + lon) counts as used: a block is
// judged on every cell it covers, not only where it starts. With
// `soloTocadas` a clause counts only when the span covers a cell of its
// ranges (of the day it judges): the session takes part in breaking it.
template <bool soloTocadas, class Ocupada>
int evaluar(const Modelo& m, const Semana<Ocupada>& sem, const char* codigo, int c, int lon, char minimo) {
  if (PrefVacia(codigo)) return 0;
  ClausulaPref cl[kClausulasPref];
  const int num = ClausulasPref(codigo, cl);
  int limites[NUM_CORTES + 2];
  const int numPartes = partesDelDia(m, limites);
  if (c < 0) lon = 0;
  // The days the span touches (a block stays within its day; the bound only
  // guards a span that would not).
  const int primerDia = lon > 0 ? c / sem.celdasDia : -1;
  const int ultimoDia = lon > 0 ? std::min((c + lon - 1) / sem.celdasDia, sem.dias - 1) : -2;
  // The span covers a cell of [desde, hasta) on day d.
  auto toca = [&](int d, int desde, int hasta) {
    if (lon <= 0 || d < 0) return false;
    const int ini = d * sem.celdasDia + std::max(0, desde), fin = d * sem.celdasDia + std::min(sem.celdasDia, hasta);
    return c < fin && c + lon > ini;
  };

  for (int i = 0; i < num; ++i) {
    const ClausulaPref& q = cl[i];
    if (q.dia >= '1' && q.dia <= '9' && static_cast<unsigned char>(q.cod) >= static_cast<unsigned char>(minimo)) {
      int libres = 0;
      for (int d = 0; d < sem.dias; ++d)
        if (!sem.rangoUsado(d, q.Desde(), q.Hasta(), c, lon)) ++libres;
      const int pedidos = q.dia - '0';
      if (libres >= pedidos) continue;
      if constexpr (soloTocadas) {
        bool tocada = false;
        for (int d = primerDia; d <= ultimoDia && !tocada; ++d) tocada = toca(d, q.Desde(), q.Hasta());
        if (!tocada) continue;
      }
      return pedidos - libres;
    } else if (q.cod == 'I' && i + 1 < num && cl[i + 1].cod == 'i') {
      const ClausulaPref& r = cl[i + 1];
      if (q.dia == '@') {
        for (int d = primerDia; d <= ultimoDia; ++d)
          if (sem.rangoUsado(d, q.Desde(), q.Hasta(), c, lon) && sem.rangoUsado(d, r.Desde(), r.Hasta(), c, lon) &&
              (!soloTocadas || toca(d, q.Desde(), q.Hasta()) || toca(d, r.Desde(), r.Hasta())))
            return 2;
      } else if (esDiaLetra(q.dia) && esDiaLetra(r.dia)) {
        const int d1 = q.dia - 'A', d2 = r.dia - 'A';
        const bool enDia = (d1 >= primerDia && d1 <= ultimoDia) || (d2 >= primerDia && d2 <= ultimoDia);
        if (enDia && sem.rangoUsado(d1, q.Desde(), q.Hasta(), c, lon) &&
            sem.rangoUsado(d2, r.Desde(), r.Hasta(), c, lon) &&
            (!soloTocadas || toca(d1, q.Desde(), q.Hasta()) || toca(d2, r.Desde(), r.Hasta())))
          return 2;
      }
    } else if (q.cod == 'B' && (q.dia == '@' || esDiaLetra(q.dia))) {
      const int minimoLibres = minimoPartes(q, numPartes);
      for (int d = primerDia; d <= ultimoDia; ++d) {
        if (q.dia != '@' && q.dia - 'A' != d) continue;
        int libres = numPartes;
        for (int k = 0; k < numPartes; ++k)
          if (sem.rangoUsado(d, limites[k], limites[k + 1], c, lon)) --libres;
        if (libres < minimoLibres) return minimoLibres - libres;
      }
    }
  }
  return 0;
}

bool celdaConSesion(const int32_t* ocupacion, int c) {
  return ocupacion[c] != -1;
}

}  // namespace

int EvaluarPref(const Modelo& m, const int32_t* ocupacion, const char* codigo, int celda, char minimo, int largo,
                bool soloTocadas) {
  if (ocupacion == nullptr) return 0;
  const auto sem = semana(m, [ocupacion](int c) { return celdaConSesion(ocupacion, c); });
  return soloTocadas ? evaluar<true>(m, sem, codigo, celda, largo, minimo)
                     : evaluar<false>(m, sem, codigo, celda, largo, minimo);
}

int EvaluarPrefSesion(const Modelo& m, const TSesion& s, const char* codigo, int celda, char minimo, int largo,
                      bool soloTocadas) {
  if (!m.Reservado()) return 0;
  const int32_t* ocupacion = nullptr;
  const int32_t grupos[] = {s.IndGrupoReasig, s.IndGrupo};
  for (int32_t g : grupos)
    if (!ocupacion && g < VARIOS) ocupacion = rejilla(m.ListaGrupos.get(), g, MaxGrupos);
  const int32_t profes[] = {s.IndProfeReasig, s.IndProfe, s.IndProfe == VARIOS ? s.IndProfeElegido : VACIO};
  for (int32_t p : profes)
    if (!ocupacion && p < VARIOS) ocupacion = rejilla(m.ListaProfes.get(), p, MaxProfes);
  const int32_t aulas[] = {s.IndAulaReasig, s.IndAula, s.IndAula == VARIOS ? s.IndAulaElegida : VACIO};
  for (int32_t a : aulas)
    if (!ocupacion && a < VARIOS) ocupacion = rejilla(m.ListaAulas.get(), a, MaxAulas);
  if (ocupacion == nullptr) return 0;

  const TSesion* sesiones = m.ListaSesiones.get();
  const int32_t linea = s.IndAsig;
  const auto sem = semana(m, [=](int c) {
    const int32_t k = ocupacion[c];
    return k >= 0 && k < MaxSesiones && sesiones[k].IndAsig == linea;
  });
  return soloTocadas ? evaluar<true>(m, sem, codigo, celda, largo, minimo)
                     : evaluar<false>(m, sem, codigo, celda, largo, minimo);
}

int ContarIncumplePref(const Modelo& m, const int32_t* ocupacion, const char* codigo) {
  if (ocupacion == nullptr || PrefVacia(codigo)) return 0;
  const auto sem = semana(m, [ocupacion](int c) { return celdaConSesion(ocupacion, c); });
  ClausulaPref cl[kClausulasPref];
  const int num = ClausulasPref(codigo, cl);
  int limites[NUM_CORTES + 2];
  const int numPartes = partesDelDia(m, limites);

  // Each clause (and, for free parts, each day) adds only what it misses:
  // free days or parts beyond the requirement offset nothing.
  int total = 0;
  for (int i = 0; i < num; ++i) {
    const ClausulaPref& q = cl[i];
    if (q.dia >= '1' && q.dia <= '9') {
      int libres = 0;
      for (int d = 0; d < sem.dias; ++d)
        if (!sem.rangoOcupado(d, q.Desde(), q.Hasta())) ++libres;
      total += std::max(0, (q.dia - '0') - libres);
    } else if (q.cod == 'I' && i + 1 < num && cl[i + 1].cod == 'i') {
      const ClausulaPref& r = cl[i + 1];
      if (q.dia == '@') {
        for (int d = 0; d < sem.dias; ++d)
          total += sem.rangoOcupado(d, q.Desde(), q.Hasta()) + sem.rangoOcupado(d, r.Desde(), r.Hasta());
      } else if (esDiaLetra(q.dia) && esDiaLetra(r.dia)) {
        total +=
            sem.rangoOcupado(q.dia - 'A', q.Desde(), q.Hasta()) + sem.rangoOcupado(r.dia - 'A', r.Desde(), r.Hasta());
      }
    } else if (q.cod == 'B' && (q.dia == '@' || esDiaLetra(q.dia))) {
      const int minimoLibres = minimoPartes(q, numPartes);
      for (int d = 0; d < sem.dias; ++d) {
        if (q.dia != '@' && q.dia - 'A' != d) continue;
        int libres = numPartes;
        for (int k = 0; k < numPartes; ++k)
          if (sem.rangoOcupado(d, limites[k], limites[k + 1])) --libres;
        total += std::max(0, minimoLibres - libres);
      }
    }
  }
  return total;
}

// ---------------------------------------------------------------------------
// Alternation

namespace {

// The ring of session k holds a member of subject `nomAsg` in group `grupo`.
bool anilloConAsignatura(const Modelo& m, int32_t k, int32_t nomAsg, int32_t grupo) {
  const TSesion* sesiones = m.ListaSesiones.get();
  const int limite = std::min(MaxSesiones, m.UltimaSesion + 1);
  int32_t j = k;
  for (int pasos = 0; pasos <= limite; ++pasos) {
    if (j < 0 || j >= MaxSesiones) return false;
    if (sesiones[j].IndNomAsg == nomAsg && sesiones[j].IndGrupo == grupo) return true;
    j = sesiones[j].Siguiente;
    if (j == k) return false;
  }
  return false;
}

}  // namespace

int EstadoAlternancia(const Modelo& m, const TSesion& s, int celda, int nivel) {
  if (!m.Reservado() || s.IndAsig < 0 || s.IndAsig >= MaxAsig) return 3;
  const TAsig& asig = m.ListaAsig[s.IndAsig];

  ClausulaPref cl[kClausulasPref];
  const int num = ClausulasPref(asig.Pref, cl);
  bool alterna = false;
  for (int i = 0; i < num; ++i)
    if (cl[i].dia == 'T') alterna = true;
  if (alterna) nivel = 3;

  // The grid: the session's group, else its teacher, else its room (first layer).
  const int32_t* ocupacion = rejilla(m.ListaGrupos.get(), GrupoSesion(s), MaxGrupos);
  if (!ocupacion) ocupacion = rejilla(m.ListaProfes.get(), ProfeSesion(s), MaxProfes);
  if (!ocupacion) ocupacion = rejilla(m.ListaAulas.get(), AulaSesion(s), MaxAulas);
  if (ocupacion == nullptr) return 3;

  const int dias = std::clamp<int>(m.Dias, 1, MAX_DIAS);
  const int celdasDia = m.CeldasDia();
  if (celdasDia <= 0 || celda < 0) return 3;
  const int dia = celda / celdasDia;
  if (asig.Tipo == 'G') return 3;
  if (nivel == 0 && !alterna) return 3;

  const TClaveAsig* clave = DameClaveAsig(m, s.IndAsig);
  const int n = clave ? clave->SesionesSemana : 0;
  if (n <= 1 || dias <= 2 || (dias == 3 && n != 2) || (dias > 3 && dias - n < 2)) return 3;

  // Whether day d holds the subject in the session's group.
  auto tiene = [&](int d) {
    if (d < 0 || d >= dias) return false;
    int32_t anterior = -1;
    for (int c = d * celdasDia; c < (d + 1) * celdasDia; ++c) {
      const int32_t k = ocupacion[c];
      if (k < 0 || k == anterior) continue;
      anterior = k;
      if (anilloConAsignatura(m, k, s.IndNomAsg, s.IndGrupo)) return true;
    }
    return false;
  };

  if (alterna) {
    // n sessions on an odd week of n + 2 days alternate only on the even days
    // (Monday, Wednesday, Friday for 3 in 5): an odd day always breaks it.
    if (dias - n == 2 && dias % 2 == 1 && dia % 2 == 1) return -1;
    return (tiene(dia - 1) || tiene(dia + 1)) ? -1 : 2;
  }
  if (nivel >= 2) return (tiene(dia - 1) || tiene(dia + 1)) ? 0 : 3;
  const bool antes1 = tiene(dia - 1), despues1 = tiene(dia + 1);
  if ((antes1 && tiene(dia - 2)) || (despues1 && tiene(dia + 2)) || (antes1 && despues1)) return 0;
  return 1;
}

// ---------------------------------------------------------------------------
// Preference count

namespace {

bool libreRecuento(char v) {
  return v == '.' || v == 'a' || v == 'd' || v == 'o' || v == 'p';
}
bool prohibidaRecuento(char v) {
  return v == 'x' || v == 'z';
}

// Abbreviation of an entity slot when it names one, else null.
const char* abrevRecurso(const TRecurso* lista, int32_t ind, int32_t max) {
  if (lista == nullptr || ind < 0 || ind >= max) return nullptr;
  return lista[ind].Abrev;
}

std::string_view campo(const char* texto, std::size_t max) {
  return std::string_view(texto, strnlen(texto, max));
}

}  // namespace

void SumarRecuento(const Modelo& m, const char* cuadro, TRecuentoHora* tabla) {
  if (cuadro == nullptr || tabla == nullptr) return;
  const int dias = std::clamp<int>(m.Dias, 1, MAX_DIAS);
  const int horas = std::clamp<int>(m.Horas, 1, MAX_HORAS);
  for (int d = 0; d < dias; ++d)
    for (int h = 0; h < horas; ++h) {
      TRecuentoHora& r = tabla[d * horas + h];
      const char primera = cuadro[d * horas * 2 + 2 * h];
      const char segunda = cuadro[d * horas * 2 + 2 * h + 1];
      if (libreRecuento(primera)) ++r.LibresPrimera;
      if (prohibidaRecuento(primera)) ++r.ProhibidasPrimera;
      if (libreRecuento(segunda)) ++r.LibresSegunda;
      if (prohibidaRecuento(segunda)) ++r.ProhibidasSegunda;
    }
}

void CuadroRecuento(const Modelo& m, int indAsig, std::string_view patGrupo, std::string_view patProfe,
                    std::string_view patAula, char* cuadro, uint8_t* contados) {
  if (cuadro == nullptr || !m.Reservado() || indAsig < 0 || indAsig >= MaxAsig) return;
  std::memset(cuadro, '.', static_cast<std::size_t>(std::min(MAX_CELDAS, m.CeldasSemana())));
  auto mezclar = [&](const TAsig& a) {
    const struct {
      const TRecurso* lista;
      int32_t max;
      int32_t ind;
    } recursos[] = {{m.ListaProfes.get(), MaxProfes, a.IndProfe},
                    {m.ListaGrupos.get(), MaxGrupos, a.IndGrupo},
                    {m.ListaAulas.get(), MaxAulas, a.IndAula}};
    for (const auto& r : recursos)
      if (r.ind >= 0 && r.ind < r.max) MezclarCuadro(m, cuadro, r.lista[r.ind].Cuadro, 0);
    MezclarPref(m, cuadro, a.Pref, 0);
  };
  const TAsig& asig = m.ListaAsig[indAsig];
  if (asig.NCon == VACIO) {
    mezclar(asig);
    if (contados) contados[indAsig] = 1;
    return;
  }
  const int numAsig = std::min(m.NumAsig, MaxAsig);
  for (int i = 0; i < numAsig; ++i) {
    const TAsig& a = m.ListaAsig[i];
    if (a.Id == VACIO || a.NCon != asig.NCon) continue;
    mezclar(a);
    auto coincide = [](std::string_view patron, const char* abrev) {
      return abrev == nullptr || CoincideComodin(patron, campo(abrev, LON_ABREV)) == 1;
    };
    if (contados && coincide(patProfe, abrevRecurso(m.ListaProfes.get(), a.IndProfe, MaxProfes)) &&
        coincide(patGrupo, abrevRecurso(m.ListaGrupos.get(), a.IndGrupo, MaxGrupos)) &&
        coincide(patAula, abrevRecurso(m.ListaAulas.get(), a.IndAula, MaxAulas)))
      contados[i] = 1;
  }
}

void RecuentoPreferencias(const Modelo& m, std::string_view patAsig, std::string_view patGrupo,
                          std::string_view patProfe, std::string_view patAula, TipoRecuento tipo,
                          TRecuentoHora* tabla) {
  if (tabla == nullptr) return;
  std::memset(tabla, 0, sizeof(TRecuentoHora) * MAX_RECUENTO);
  if (!m.Reservado()) return;

  if (tipo == TipoRecuento::Asignaturas) {
    std::vector<uint8_t> contados(MaxAsig, 0);
    char cuadro[MAX_CELDAS];
    const int numAsig = std::min(m.NumAsig, MaxAsig);
    for (int i = 0; i < numAsig; ++i) {
      const TAsig& a = m.ListaAsig[i];
      if (contados[static_cast<std::size_t>(i)] || a.Id == VACIO) continue;
      if (!CoincideComodin(patAsig, campo(a.Asig, LON_ABREV)) || !CoincideComodin(patProfe, campo(a.Prof, LON_ABREV)) ||
          !CoincideComodin(patGrupo, campo(a.Grup, LON_ABREV)))
        continue;
      bool aula = false;
      for (const auto& nombre : a.Aula) aula = aula || CoincideComodin(patAula, campo(nombre, LON_ABREV));
      if (!aula) continue;
      CuadroRecuento(m, i, patGrupo, patProfe, patAula, cuadro, contados.data());
      SumarRecuento(m, cuadro, tabla);
    }
    return;
  }

  const TipoRecurso t = tipo == TipoRecuento::Grupos   ? TipoRecurso::Grupo
                        : tipo == TipoRecuento::Profes ? TipoRecurso::Profe
                                                       : TipoRecurso::Aula;
  const std::string_view patron = tipo == TipoRecuento::Grupos   ? patGrupo
                                  : tipo == TipoRecuento::Profes ? patProfe
                                                                 : patAula;
  const TRecurso* lista = m.Lista(t);
  const int num = std::min(m.NumRecursos(t), Modelo::MaxRecursos(t));
  for (int i = 0; i < num; ++i)
    if (lista[i].Id != VACIO && CoincideComodin(patron, campo(lista[i].Abrev, LON_ABREV)))
      SumarRecuento(m, lista[i].Cuadro, tabla);
}

}  // namespace vardes
