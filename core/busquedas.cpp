#include "core/busquedas.h"

#include <algorithm>
#include <cstring>

#include "platform/text.h"

namespace vardes {

namespace {

bool EsBlanco(char c) {
  return c == ' ';
}

// A fixed field as text: up to its first zero byte or its end.
template <std::size_t N>
std::string_view Campo(const char (&campo)[N]) {
  return text::fieldView(campo, N);
}

// Work copy of a pattern or name: at most 127 characters, optionally upper-cased.
struct Buffer {
  char datos[128];
  std::size_t lon;
  Buffer(std::string_view s, bool plegar) {
    const std::size_t fin = s.find('\0');
    if (fin != std::string_view::npos) s = s.substr(0, fin);
    lon = std::min<std::size_t>(s.size(), sizeof datos - 1);
    for (std::size_t i = 0; i < lon; ++i) datos[i] = plegar ? text::toUpper1252(s[i]) : s[i];
    datos[lon] = 0;
  }
  std::string_view vista() const { return {datos, lon}; }
};

}  // namespace

char* RTrim(char* texto) {
  std::size_t n = std::strlen(texto);
  while (n > 0 && EsBlanco(texto[n - 1])) --n;
  texto[n] = 0;
  return texto;
}

char* LTrim(char* texto) {
  std::size_t i = 0;
  while (EsBlanco(texto[i])) ++i;
  if (i > 0) std::memmove(texto, texto + i, std::strlen(texto + i) + 1);
  return texto;
}

void CopiarEn(char* buffer, const char* texto, int posicion) {
  const std::string_view t(texto);
  std::copy(t.begin(), t.end(), buffer + posicion);
}

int CoincideComodin(std::string_view patron, std::string_view nombre, uint8_t plegar) {
  const Buffer bp(patron, plegar != 0);
  const Buffer bn(nombre, plegar != 0);
  const std::string_view p = bp.vista();
  const std::string_view n = bn.vista();
  if (p == n) return 1;
  if (p == "*") return 1;
  const std::size_t primera = p.find('*');
  const std::size_t ultima = p.rfind('*');
  if (primera == std::string_view::npos) return 0;
  if (primera == 0 && ultima == 0) {
    // "*x": x anywhere in the name.
    return n.find(p.substr(1)) != std::string_view::npos ? 1 : 0;
  }
  if (ultima == p.size() - 1) {
    // "x*" and "*x*": the name begins with the pattern less its final star.
    return n.substr(0, ultima) == p.substr(0, ultima) ? 1 : 0;
  }
  return 0;
}

int BuscarRecurso(const TRecurso* lista, int n, std::string_view abrev, int excluido) {
  const std::size_t fin = abrev.find('\0');
  if (fin != std::string_view::npos) abrev = abrev.substr(0, fin);
  if (abrev.empty() || lista == nullptr) return VACIO;
  for (int i = 0; i < n; ++i) {
    if (i == excluido || lista[i].Id == VACIO) continue;
    if (Campo(lista[i].Abrev) == abrev) return lista[i].Id;
  }
  for (int i = 0; i < n; ++i)
    if (CoincideComodin(abrev, Campo(lista[i].Abrev))) return VARIOS;
  return VACIO;
}

int BuscarRecurso(const Modelo& m, TipoRecurso t, std::string_view abrev, int excluido) {
  const int n = std::clamp<int>(m.NumRecursos(t), 0, Modelo::MaxRecursos(t));
  return BuscarRecurso(m.Lista(t), n, abrev, excluido);
}

int32_t IndiceAulaLinea(const Modelo& m, const TAsig& a) {
  return IndiceAulaLinea(a, [&](std::string_view abrev) { return BuscarRecurso(m, TipoRecurso::Aula, abrev, -1); });
}

int BuscarNomAsg(const Modelo& m, std::string_view abrev, int excluido) {
  const std::size_t fin = abrev.find('\0');
  if (fin != std::string_view::npos) abrev = abrev.substr(0, fin);
  if (abrev.empty() || !m.ListaNomAsg) return VACIO;
  const int n = std::clamp<int>(m.NumNomAsg, 0, MaxNomAsg);
  for (int i = 0; i < n; ++i) {
    const TNomAsg& a = m.ListaNomAsg[i];
    if (i == excluido || a.Id == VACIO) continue;
    if (Campo(a.Abrev) == abrev) return a.Id;
  }
  return VACIO;
}

namespace {

// Whether an index field of a line matches the given abbreviation.
template <class Registro>
bool CoincideIndice(int32_t ind, const Registro* lista, int32_t max, std::string_view abrev) {
  const std::size_t fin = abrev.find('\0');
  if (fin != std::string_view::npos) abrev = abrev.substr(0, fin);
  if (ind == VACIO) return abrev.empty();
  if (ind >= 0 && ind < max) return lista && Campo(lista[ind].Abrev) == abrev;
  return ind >= max;  // VARIOS and other values at or above the capacity
}

bool LineaCoincide(const Modelo& m, const TAsig& a, std::string_view asig, std::string_view grup,
                   std::string_view prof) {
  return a.Id != VACIO && CoincideIndice(a.IndNomAsg, m.ListaNomAsg.get(), MaxNomAsg, asig) &&
         CoincideIndice(a.IndGrupo, m.ListaGrupos.get(), MaxGrupos, grup) &&
         CoincideIndice(a.IndProfe, m.ListaProfes.get(), MaxProfes, prof);
}

}  // namespace

int BuscarAsigLinea(const Modelo& m, std::string_view asig, std::string_view grup, std::string_view prof) {
  if (!m.ListaAsig) return VACIO;
  const int n = std::clamp<int>(m.NumAsig, 0, MaxAsig);
  for (int i = 0; i < n; ++i)
    if (LineaCoincide(m, m.ListaAsig[i], asig, grup, prof)) return m.ListaAsig[i].Id;
  return VACIO;
}

int BuscarAsigConex(const Modelo& m, std::string_view asig, std::string_view grup, std::string_view prof,
                    int16_t ncon) {
  if (!m.ListaAsig) return VACIO;
  const int n = std::clamp<int>(m.NumAsig, 0, MaxAsig);
  int primera = VACIO;
  for (int i = 0; i < n; ++i) {
    const TAsig& a = m.ListaAsig[i];
    if (!LineaCoincide(m, a, asig, grup, prof)) continue;
    if (a.NCon == ncon) return a.Id;
    if (primera == VACIO) primera = a.Id;
  }
  return primera;
}

int LargoCodigos(const Modelo& m, TipoRecurso t) {
  if (!m.Reservado()) return 0;
  const TRecurso* lista = m.Lista(t);
  const int n = std::min(m.NumRecursos(t), Modelo::MaxRecursos(t));
  std::size_t largo = 0;
  for (int i = 0; i < n; ++i)
    if (lista[i].Id != VACIO) largo = std::max(largo, text::fieldView(lista[i].Abrev).size());
  return static_cast<int>(largo);
}

int LargoCodigosMaterias(const Modelo& m, bool largas) {
  if (!m.Reservado()) return 0;
  std::size_t largo = 0;
  for (int i = 0; i < std::min(m.NumNomAsg, MaxNomAsg); ++i) {
    const TNomAsg& a = m.ListaNomAsg[i];
    if (a.Id != VACIO) largo = std::max(largo, text::fieldView(largas ? a.Abrev8 : a.Abrev).size());
  }
  return static_cast<int>(largo);
}

std::string NombreLinea(const Modelo& m, int32_t linea) {
  const TAsig* a = DameAsig(m, linea);
  if (!a) return {};
  return text::cp1252ToUtf8(text::fieldView(a->Asig)) + " " + text::cp1252ToUtf8(text::fieldView(a->Grup)) + " " +
         text::cp1252ToUtf8(text::fieldView(a->Prof));
}

// ---------------------------------------------------------------------------
// Ring matchers

namespace {

// A new session stands for a saved one only when both belong to the same
// subject line (the line keeps its slot across the rebuild; two placeholders
// both have none): an old cell never passes to another line's session.
bool MismaLinea(const TSesion& nueva, const TSesion& guardada) {
  return nueva.IndAsig == guardada.IndAsig;
}

int Puntos(const TSesion& nueva, const TSesion& guardada) {
  return (nueva.IndNomAsg == guardada.IndNomAsg ? 1 : 0) + (nueva.IndGrupo == guardada.IndGrupo ? 2 : 0) +
         (nueva.IndProfe == guardada.IndProfe ? 4 : 0) + (nueva.IndAula == guardada.IndAula ? 8 : 0);
}

bool Acepta(int puntos, int modo) {
  return modo == 1 ? puntos == 15 : puntos != 0;
}

// Ring walk limit of the matchers.
constexpr int kPasosAnillo = 1000;

}  // namespace

int CompararSesion(const TSesion& nueva, const TSesion& guardada) {
  if (guardada.Emparejada == 1 || !MismaLinea(nueva, guardada)) return 0;
  if (nueva.IndAsig == VACIO && guardada.IndAsig == VACIO) return 15;
  const int puntos = Puntos(nueva, guardada);
  if (nueva.NCon != guardada.NCon || nueva.NConFlex != guardada.NConFlex || nueva.Inicio >= 0 ||
      nueva.PosBloque != guardada.PosBloque || nueva.Duracion != guardada.Duracion)
    return 0;
  return puntos;
}

int CompararSesionDisgregada(const TSesion& nueva, const TSesion& guardada) {
  if (guardada.Emparejada == 1 || !MismaLinea(nueva, guardada)) return 0;
  if (nueva.IndAsig == VACIO && guardada.IndAsig == VACIO) return 1;
  if (nueva.NCon != guardada.NCon || nueva.NConFlex != guardada.NConFlex || nueva.Inicio >= 0) return 0;
  return Puntos(nueva, guardada);
}

int CompararSesionAntigua(const TSesion& nueva, const TSesion& guardada) {
  if (guardada.Emparejada == 1 || !MismaLinea(nueva, guardada)) return 0;
  if (nueva.IndAsig == VACIO && guardada.IndAsig == VACIO) return 1;
  if (nueva.NCon != guardada.NCon || nueva.NConFlex != guardada.NConFlex || nueva.Inicio >= 0) return 0;
  const int largo = std::max<int>(nueva.LongBloque, 1) * nueva.Duracion;
  if (largo != guardada.Duracion) return 0;
  return Puntos(nueva, guardada);
}

namespace {

// Members and lowest index of the ring of i; false when the walk does not
// come back to i.
bool ContarAnillo(const TSesion* ses, int ultima, int i, int& cuenta, int& base) {
  cuenta = 0;
  base = i;
  int cur = i;
  for (int paso = 0; paso < kPasosAnillo; ++paso) {
    ++cuenta;
    base = std::min(base, cur);
    cur = ses[cur].Siguiente;
    if (cur < 0 || cur > ultima) return false;
    if (cur == i) return true;
  }
  return false;
}

// Pairs each saved member, in order, with the first of the new members
// primera .. primera + k - 1 still free whose score it accepts. Returns the
// lowest score met, or 0 when a saved member finds no partner.
template <class Comparar>
int Emparejar(const TSesion* ses, int primera, const TSesion* guardado, int k, int modo, Comparar comparar,
              int* asignacion, int* orden) {
  std::fill_n(asignacion, MAX_MIEMBROS_ANILLO, -1);
  for (int p = 0; p < MAX_MIEMBROS_ANILLO; ++p) orden[p] = p;
  int minimo = 15;
  for (int s = 0; s < k; ++s) {
    bool pareja = false;
    for (int p = 0; p < k && !pareja; ++p) {
      if (asignacion[p] != -1) continue;
      const int puntos = comparar(ses[primera + p], guardado[s]);
      if (!Acepta(puntos, modo)) continue;
      asignacion[p] = primera + p;
      orden[p] = s;
      minimo = std::min(minimo, puntos);
      pareja = true;
    }
    if (!pareja) return 0;
  }
  return minimo;
}

}  // namespace

int BuscarAnilloIgual(const Modelo& m, const TSesion* guardado, int asignacion[MAX_MIEMBROS_ANILLO],
                      int orden[MAX_MIEMBROS_ANILLO], int& miembros, int modo) {
  const int k = miembros;
  if (!guardado || !m.ListaSesiones || k <= 0 || k > MAX_MIEMBROS_ANILLO) return 0;
  if (guardado[0].Disgregada) return BuscarAnilloDisgregado(m, guardado, asignacion, orden, miembros, modo);
  if (static_cast<unsigned char>(m.FirmaDatos[8]) < 'E')
    return BuscarAnilloIgualAntiguo(m, guardado, asignacion, orden, miembros, modo);

  const int ultima = std::min(m.UltimaSesion, MaxSesiones - 1);
  const TSesion* ses = m.ListaSesiones.get();
  for (int i = 0; i <= ultima; ++i) {
    if (ses[i].Emparejada == 1 || !Acepta(CompararSesion(ses[i], guardado[0]), modo)) continue;
    int cuenta = 0, base = i;
    if (!ContarAnillo(ses, ultima, i, cuenta, base) || cuenta != k || base + k - 1 > ultima) continue;
    const int puntos = Emparejar(ses, base, guardado, k, modo, CompararSesion, asignacion, orden);
    if (puntos) return puntos;
  }
  return 0;
}

int BuscarAnilloDisgregado(const Modelo& m, const TSesion* guardado, int asignacion[MAX_MIEMBROS_ANILLO],
                           int orden[MAX_MIEMBROS_ANILLO], int& miembros, int modo) {
  const int k = miembros;
  if (!guardado || !m.ListaSesiones || k <= 0 || k > MAX_MIEMBROS_ANILLO) return 0;
  const int ultima = std::min(m.UltimaSesion, MaxSesiones - 1);
  const TSesion* ses = m.ListaSesiones.get();
  for (int i = 0; i + k - 1 <= ultima; ++i) {
    if (ses[i].Emparejada == 1 || !Acepta(CompararSesionDisgregada(ses[i], guardado[0]), modo)) continue;
    const int puntos = Emparejar(ses, i, guardado, k, modo, CompararSesionDisgregada, asignacion, orden);
    if (puntos) return puntos;
  }
  return 0;
}

int BuscarAnilloIgualAntiguo(const Modelo& m, const TSesion* guardado, int asignacion[MAX_MIEMBROS_ANILLO],
                             int orden[MAX_MIEMBROS_ANILLO], int& miembros, int modo) {
  // Each saved session stands for a whole old block; the new ring holds one
  // member per unit. A new ring matches when every new member pairs with a
  // saved member of the same block length and every saved member is used.
  const int k = miembros;
  if (!guardado || !m.ListaSesiones || k <= 0 || k > MAX_MIEMBROS_ANILLO) return 0;
  const int ultima = std::min(m.UltimaSesion, MaxSesiones - 1);
  const TSesion* ses = m.ListaSesiones.get();
  for (int i = 0; i <= ultima; ++i) {
    if (ses[i].Emparejada == 1 || !Acepta(CompararSesionAntigua(ses[i], guardado[0]), modo)) continue;
    int cuenta = 0, base = i;
    if (!ContarAnillo(ses, ultima, i, cuenta, base) || cuenta < k || cuenta > MAX_MIEMBROS_ANILLO ||
        base + cuenta - 1 > ultima)
      continue;
    bool usado[MAX_MIEMBROS_ANILLO] = {};
    bool completo = true;
    for (int p = 0; p < cuenta && completo; ++p) {
      completo = false;
      // Prefer a saved block not yet used, so every saved member finds a unit.
      int elegido = -1;
      for (int s = 0; s < k; ++s) {
        if (!Acepta(CompararSesionAntigua(ses[base + p], guardado[s]), modo)) continue;
        if (!usado[s]) {
          elegido = s;
          break;
        }
        if (elegido < 0) elegido = s;
      }
      if (elegido < 0) break;
      usado[elegido] = true;
      asignacion[p] = base + p;
      // The running number of the saved member among the real ones (its own
      // index in a ring without placeholders); -1 for a placeholder.
      if (guardado[elegido].IndAsig == VACIO) {
        orden[p] = -1;
      } else {
        orden[p] = 0;
        for (int s = 0; s < elegido; ++s)
          if (guardado[s].IndAsig != VACIO) ++orden[p];
      }
      completo = true;
    }
    if (!completo || std::count(usado, usado + k, true) != k) continue;
    for (int p = cuenta; p < MAX_MIEMBROS_ANILLO; ++p) {
      asignacion[p] = -1;
      orden[p] = p;
    }
    miembros = cuenta;
    return 1;
  }
  return 0;
}

}  // namespace vardes
