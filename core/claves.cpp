#include "core/claves.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/busquedas.h"
#include "core/conexiones.h"
#include "core/medidas.h"
#include "platform/text.h"

namespace vardes {

namespace {

template <std::size_t N>
std::string_view Campo(const char (&campo)[N]) {
  return text::fieldView(campo, N);
}

bool EnUso(int32_t v, int32_t max) {
  return v >= 0 && v < max;
}

// The translated text with its first "%d" replaced by the number (the text
// comes from a language file, so it is never used as a format).
std::string ConNumero(std::string texto, long numero) {
  const std::size_t pos = texto.find("%d");
  if (pos != std::string::npos) texto.replace(pos, 2, std::to_string(numero));
  return texto;
}

// Clears the status line on every way out.
struct EstadoTemporal {
  Avisos& avisos;
  ~EstadoTemporal() { avisos.Estado({}); }
};

// Decodes up to 14 elements of a pattern into `destino` (15 bytes, zeroed by
// the caller); returns the number of elements. An element of no length (a
// "0") makes no session and does not end the pattern: the digits after it
// make theirs, as the line's hours count them.
int Decodificar(std::string_view patron, uint8_t* destino) {
  int n = 0;
  for (const int e : ElementosSesion(patron)) {
    if (n >= LON_SESIONES_CLAVE - 1 || e > 255) break;
    destino[n++] = static_cast<uint8_t>(e);
  }
  return n;
}

// Session groups of a decoded connection pattern: a length outside
// parentheses counts one, a parenthesised group counts one.
int ContarGruposCon(const uint8_t* sc) {
  int grupos = 0;
  bool dentro = false;
  for (int t = 0; t < LON_SESIONES_CLAVE - 1 && sc[t] != 0; ++t) {
    const int e = sc[t];
    if (dentro) {
      if (e == ')') dentro = false;
    } else if (e == '(') {
      ++grupos;
      dentro = true;
    } else if (e >= 1 && e <= 19) {
      ++grupos;
    }
  }
  return grupos;
}

// Abbreviation lookups for a whole key assignment, with the results of
// BuscarRecurso and BuscarNomAsg (no slot excluded) in constant time for the
// names met: the first slot in use with the abbreviation; for a text that no
// slot in use has, VARIOS when it matches a slot as a "*" pattern (the lookup
// itself answers those), else VACIO.
class IndiceNombres {
 public:
  explicit IndiceNombres(const Modelo& m) : m_(m) {
    const int nn = std::clamp(m.NumNomAsg, 0, MaxNomAsg);
    for (int i = 0; i < nn; ++i)
      if (m.ListaNomAsg[i].Id != VACIO) nombres_.try_emplace(Campo(m.ListaNomAsg[i].Abrev), m.ListaNomAsg[i].Id);
    for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula}) {
      Tabla& tabla = recursos_[static_cast<int>(t) - 1];
      const TRecurso* lista = m.Lista(t);
      const int n = std::clamp(m.NumRecursos(t), 0, Modelo::MaxRecursos(t));
      for (int i = 0; i < n; ++i) {
        const std::string_view abrev = Campo(lista[i].Abrev);
        if (lista[i].Id != VACIO)
          tabla.usados.try_emplace(abrev, lista[i].Id);
        else
          tabla.libres.insert(abrev);
      }
    }
  }

  int32_t NomAsg(std::string_view abrev) const {
    if (abrev.empty()) return VACIO;
    const auto it = nombres_.find(abrev);
    return it != nombres_.end() ? it->second : VACIO;
  }

  int32_t Recurso(TipoRecurso t, std::string_view abrev) const {
    if (abrev.empty()) return VACIO;
    const Tabla& tabla = recursos_[static_cast<int>(t) - 1];
    if (const auto it = tabla.usados.find(abrev); it != tabla.usados.end()) return it->second;
    if (abrev.find('*') != std::string_view::npos) return BuscarRecurso(m_, t, abrev, -1);
    // Without a star the pattern matches its own text only, in any slot.
    return tabla.libres.count(abrev) ? VARIOS : VACIO;
  }

 private:
  struct Tabla {
    std::unordered_map<std::string_view, int32_t> usados;
    std::unordered_set<std::string_view> libres;
  };
  const Modelo& m_;
  std::unordered_map<std::string_view, int32_t> nombres_;
  Tabla recursos_[3];
};

void ResolverNombres(Modelo& m, const IndiceNombres& indice, TAsig& a) {
  a.IndNomAsg = indice.NomAsg(Campo(a.Asig));
  a.IndGrupo = indice.Recurso(TipoRecurso::Grupo, Campo(a.Grup));
  a.IndProfe = indice.Recurso(TipoRecurso::Profe, Campo(a.Prof));
  a.IndAula = IndiceAulaLinea(a, [&](std::string_view abrev) { return indice.Recurso(TipoRecurso::Aula, abrev); });
  if (a.IndAula == VARIOS) m.AulaIndet = 1;
  if (a.IndProfe == VARIOS) m.ProfIndet = 1;
  if (NumeroConexion(a.NConFlex) >= 0) m.ConexFlex = 1;
}

void DecodificarClave(const Modelo& m, const TAsig& a, TClaveAsig& k) {
  k.NumSesiones = k.NumSesionesCon = k.SesionesSemana = k.GruposCon = 0;
  std::memset(k.Sesiones, 0, sizeof k.Sesiones);
  std::memset(k.SesionesCon, 0, sizeof k.SesionesCon);
  k.IndAsigProf = VACIO;
  const std::string_view prof = Campo(a.Prof);
  if (!prof.empty() && prof[0] == '*') k.IndAsigProf = BuscarAsigProfLinea(m, a);
  k.NumSesiones = Decodificar(Campo(a.Sesi), k.Sesiones);
  const int elementos = Decodificar(Campo(a.SesiCon), k.SesionesCon);
  for (int t = 0; t < elementos; ++t)
    if (!EsMarcaPatron(k.SesionesCon[t])) ++k.NumSesionesCon;
  k.GruposCon = ContarGruposCon(k.SesionesCon);
}

// Member counts in the three passes of the rule (ordinary-only lines, flexible
// memberships, ordinary memberships of lines that also have a flexible one).
// Returns the first connection that would get a 101st member, or -1.
int ContarMiembros(const Modelo& m, int num, int (&cuenta)[MAX_CONEXIONES]) {
  std::fill(std::begin(cuenta), std::end(cuenta), 0);
  auto sumar = [&](int c) { return ++cuenta[c] > MAX_LINEAS_CONEXION; };
  for (int pasada = 0; pasada < 3; ++pasada) {
    for (int i = 0; i < num; ++i) {
      const TAsig& a = m.ListaAsig[i];
      if (a.Id == VACIO) continue;
      const int nc = NumeroConexion(a.NCon), nf = NumeroConexion(a.NConFlex);
      int c = -1;
      if (pasada == 0 && nc >= 0 && nf < 0) c = nc;
      if (pasada == 1 && nf >= 0) c = nf;
      if (pasada == 2 && nc >= 0 && nf >= 0) c = nc;
      if (c >= 0 && sumar(c)) return c;
    }
  }
  return -1;
}

// Member lists of every connection, lines in slot order. The previous matrices
// move to the snapshot (ListaConexionesTrab) for ConstruirConexion.
int ListasConexiones(Modelo& m, Preparacion& p, int num, const int (&cuenta)[MAX_CONEXIONES]) {
  for (int n = 0; n < MAX_CONEXIONES; ++n) {
    TConexion& c = m.ListaConexiones[n];
    TConexion& t = m.ListaConexionesTrab[n];
    t.ColorFondo = c.ColorFondo;
    t.EstiloFond = c.EstiloFond;
    t.ColorFuent = c.ColorFuent;
    t.TipoDistrib = c.TipoDistrib;
    t.Filas = c.Filas;
    t.Columnas = c.Columnas;
    t.Lineas.reset();
    t.Matriz.reset();
    if (c.Matriz && c.Filas > 0 && c.Columnas > 0) t.Matriz = std::move(c.Matriz);
    c.Lineas.reset();
    c.Matriz.reset();
    c.Filas = c.Columnas = c.TipoDistrib = 0;
  }
  try {
    for (int n = 0; n < MAX_CONEXIONES; ++n) {
      if (cuenta[n] <= 0) continue;
      TConexion& c = m.ListaConexiones[n];
      c.Lineas = std::make_unique<int32_t[]>(static_cast<std::size_t>(cuenta[n]) + 1);
      std::fill_n(c.Lineas.get(), cuenta[n] + 1, -1);
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  int usados[MAX_CONEXIONES] = {};
  for (int i = 0; i < num; ++i) {
    const TAsig& a = m.ListaAsig[i];
    if (a.Id == VACIO) continue;
    if (const int nc = NumeroConexion(a.NCon); nc >= 0) {
      m.ListaConexiones[nc].Lineas[usados[nc]++] = i;
      m.ListaConexiones[nc].TipoDistrib = 0;
    }
    if (const int nf = NumeroConexion(a.NConFlex); nf >= 0) {
      m.ListaConexiones[nf].Lineas[usados[nf]++] = i;
      m.ListaConexiones[nf].TipoDistrib = m.ListaConexionesTrab[nf].TipoDistrib == 2 ? 2 : 1;
    }
  }
  for (int n = 0; n < MAX_CONEXIONES; ++n) p.CuentaAsigConex[n] = static_cast<uint8_t>(usados[n]);
  return 1;
}

void LiberarInstantanea(Modelo& m) {
  for (int n = 0; n < MAX_CONEXIONES; ++n) {
    TConexion& t = m.ListaConexionesTrab[n];
    t.Matriz.reset();
    t.Lineas.reset();
    t.Filas = t.Columnas = t.TipoDistrib = 0;
  }
}

// Sessions a week of each line's subject in its group; connected sessions of
// lines of one subject and group in one ordinary connection count once.
void CalcularSesionesSemana(Modelo& m, const Preparacion& p, int num) {
  auto clave = [](const TAsig& a) { return (uint64_t(uint32_t(a.IndNomAsg)) << 32) | uint32_t(a.IndGrupo); };
  std::unordered_map<uint64_t, int32_t> suma;
  suma.reserve(std::size_t(num) * 2);
  for (int i = 0; i < num; ++i) {
    const TAsig& a = m.ListaAsig[i];
    if (a.IndGrupo != VACIO) suma[clave(a)] += m.ListaClavesAsig[i].NumSesiones;
  }
  for (int i = 0; i < num; ++i) {
    const TAsig& a = m.ListaAsig[i];
    if (a.IndGrupo != VACIO) m.ListaClavesAsig[i].SesionesSemana = suma[clave(a)];
  }
  for (int i = 0; i < num; ++i) {
    const TAsig& a = m.ListaAsig[i];
    const int nc = NumeroConexion(a.NCon);
    if (a.Id == VACIO || nc < 0 || !m.ListaConexiones[nc].Lineas) continue;
    const int32_t* lineas = m.ListaConexiones[nc].Lineas.get();
    int32_t mayor = 0, resto = 0;
    for (int k = 0; k < p.CuentaAsigConex[nc] && lineas[k] >= 0; ++k) {
      const TAsig& b = m.ListaAsig[lineas[k]];
      if (b.IndNomAsg != a.IndNomAsg || b.IndGrupo != a.IndGrupo) continue;
      const TClaveAsig& kb = m.ListaClavesAsig[lineas[k]];
      mayor = std::max(mayor, kb.NumSesionesCon);
      resto += kb.NumSesiones - kb.NumSesionesCon;
    }
    m.ListaClavesAsig[i].SesionesSemana = mayor + resto;
  }
}

}  // namespace

int32_t BuscarAsigProfLinea(const Modelo& m, const TAsig& a) {
  if (!EnUso(a.IndGrupo, MaxGrupos) || !m.ListaAsigProf) return VACIO;
  const TRecurso& g = m.ListaGrupos[a.IndGrupo];
  const std::string_view nivel = text::fieldView(g.Nivel(), TRecurso::LON_NIVEL_G);
  const std::string_view curso = text::fieldView(g.Curso(), TRecurso::LON_CURSO_G);
  const int num = std::clamp(m.NumAsigProf, 0, MaxAsigProf);
  for (int k = 0; k < num; ++k) {
    const TAsigProf& r = m.ListaAsigProf[k];
    if (r.Id != VACIO && r.IndNomAsg == a.IndNomAsg && Campo(r.Nivel) == nivel && Campo(r.Curso) == curso) return k;
  }
  return VACIO;
}

int AsignaClav(Modelo& m, Preparacion& p) {
  if (!m.ClavesPendientes) return 1;
  if (!m.Reservado()) return 0;
  Avisos& av = p.Av();
  av.Estado(av.Traducir("STrabajando", " - Trabajando . . ."));
  EstadoTemporal estado{av};

  if (!m.ListaClavesAsig) {
    try {
      m.ListaClavesAsig = std::make_unique<TClaveAsig[]>(MaxAsig + RESERVA_LISTAS);
    } catch (const std::bad_alloc&) {
      MemoriaInsuficiente(av, "EN ASIGNACLAV 1");
      return 0;
    }
  }
  const int num = std::clamp(m.NumAsig, 0, MaxAsig);
  {
    const IndiceNombres indice(m);
    for (int i = 0; i < num; ++i) ResolverNombres(m, indice, m.ListaAsig[i]);
  }
  for (int i = 0; i < num; ++i) DecodificarClave(m, m.ListaAsig[i], m.ListaClavesAsig[i]);

  // Counted before anything changes, so that a refusal leaves every
  // connection as it was.
  int cuenta[MAX_CONEXIONES];
  if (const int c = ContarMiembros(m, num, cuenta); c >= 0) {
    // Said once: the data frame runs this at every page and record it shows;
    // a command it stops clears the note first, so that it is said again.
    const std::string texto = ConNumero(av.Traducir("SDemasAsigConect",
                                                    "Demasiadas asignaturas conectadas (mas de 100) en "
                                                    "conexi\xC3\xB3n %d"),
                                        c);
    if (texto != m.RechazoClavesDicho) av.Mensaje(texto, IconoMensaje::Error);
    m.RechazoClavesDicho = texto;
    LimpiarClavesAsig(m);
    return 0;
  }
  if (!ListasConexiones(m, p, num, cuenta)) {
    MemoriaInsuficiente(av, "EN ASIGNACLAV 2");
    LiberarInstantanea(m);
    LiberarClavesAsig(m);
    return 0;
  }
  CalcularSesionesSemana(m, p, num);

  for (int n = 0; n < MAX_CONEXIONES; ++n) {
    ConstruirConexion(m, p, n);
    if (!m.ListaClavesAsig) {  // no memory for a matrix: already reported
      LiberarInstantanea(m);
      return 0;
    }
  }
  for (int n = 0; n < MAX_CONEXIONES; ++n) AgruparFilasConex(m, n);
  LiberarInstantanea(m);
  m.RechazoClavesDicho.clear();
  return 1;
}

namespace {

// Whether session s is one whose teacher ContarProfeAsigProf counts.
bool CuentaProfe(const TSesion& s) {
  return s.IndAsig != VACIO && s.Inicio != -1 && (s.IndProfe == VARIOS || s.IndProfe == VACIO) &&
         (s.IndProfeReasig == VARIOS || s.IndProfeReasig == VACIO);
}

// Step 3 of the count: the row of the line, and the chosen teacher's counter.
void ContarEnFila(Modelo& m, TSesion& s, int32_t fila) {
  if (!EnUso(fila, MaxAsigProf)) return;
  s.IndAsigProf = fila;
  TAsigProf& r = m.ListaAsigProf[fila];
  for (int k = 0; k < NUM_PR; ++k) {
    if (EnUso(r.IndProfes[k], MaxProfes) && r.IndProfes[k] == s.IndProfeElegido) {
      if (r.NGrUsados[k] < 255) ++r.NGrUsados[k];
      return;
    }
  }
}

// The line's subjects-of-teachers row when its teacher is indeterminate.
int32_t FilaIndeterminada(const Modelo& m, const TSesion& s) {
  const TAsig* a = DameAsig(m, s.IndAsig);
  if (!a || a->Id == VACIO || a->Prof[0] != '*' || a->IndGrupo == VACIO) return VACIO;
  return BuscarAsigProfLinea(m, *a);
}

}  // namespace

void ContarProfeAsigProf(Modelo& m, int s) {
  TSesion* x = DameSesion(m, s);
  if (!x || !CuentaProfe(*x) || !m.ListaAsigProf) return;
  for (int i = 0; i < s; ++i) {
    const TSesion& y = m.ListaSesiones[i];
    if (y.IndAsig == x->IndAsig && y.IndProfeElegido == x->IndProfeElegido) {
      x->IndAsigProf = y.IndAsigProf;
      return;
    }
  }
  ContarEnFila(m, *x, FilaIndeterminada(m, *x));
}

void ContarProfeAsigProfTodas(Modelo& m) {
  if (!m.ListaAsigProf || !m.ListaSesiones) return;
  for (int k = 0; k < MaxAsigProf; ++k)
    std::fill(std::begin(m.ListaAsigProf[k].NGrUsados), std::end(m.ListaAsigProf[k].NGrUsados), uint8_t(0));
  const int ultima = std::min(m.UltimaSesion, MaxSesiones - 1);
  // First session of each (line, chosen teacher) pair met so far.
  std::unordered_map<uint64_t, int> primera;
  std::unordered_map<int32_t, int32_t> filaLinea;
  for (int s = 0; s <= ultima; ++s) {
    TSesion& x = m.ListaSesiones[s];
    const uint64_t clave = (uint64_t(uint32_t(x.IndAsig)) << 32) | uint32_t(x.IndProfeElegido);
    const auto [it, nueva] = primera.try_emplace(clave, s);
    if (!CuentaProfe(x)) continue;
    if (!nueva) {
      x.IndAsigProf = m.ListaSesiones[it->second].IndAsigProf;
      continue;
    }
    auto f = filaLinea.find(x.IndAsig);
    if (f == filaLinea.end()) f = filaLinea.emplace(x.IndAsig, FilaIndeterminada(m, x)).first;
    ContarEnFila(m, x, f->second);
  }
}

}  // namespace vardes
