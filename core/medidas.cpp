/*
 * Measures taken from the timetable model: the hours of a group, teacher or room, the gaps and
 * badly placed cells of its week, a group's weighted load, and whether two cells hold the same
 * classes. Session patterns are read one element at a time by a shared decoder, with lengths in
 * cells of half an hour. Hours of the three kinds of resource come from one walk over the lines,
 * where lines joined in a connection are counted through the connection's matrix; teachers then
 * add what their assignment records give.
 */
#include "core/medidas.h"

#include <algorithm>
#include <cstring>

#include "core/colocacion.h"
#include "core/cuadros.h"
#include "core/preferencias.h"
#include "platform/text.h"

namespace vardes {

namespace {

// The array reference carries the field's size, so no caller has to pass it and a bare pointer
// does not compile.
template <std::size_t N>
std::string_view Campo(const char (&campo)[N]) {
  return text::fieldView(campo, N);
}

// Negative marks and values from VARIOS up do not name one single resource, so they never match.
bool Indice(int32_t v) {
  return v >= 0 && v < VARIOS;
}

// A session belongs to the entity if any of its indexes names it, the reassigned one or the
// others; it is not enough to look at the one in force.
bool Pertenece(const TSesion& s, TipoRecurso tipo, int indice) {
  auto es = [indice](int32_t v) { return Indice(v) && v == indice; };
  switch (tipo) {
    case TipoRecurso::Profe:
      return es(s.IndProfeReasig) || es(s.IndProfe) || es(s.IndProfeElegido);
    case TipoRecurso::Grupo:
      return es(s.IndGrupoReasig) || es(s.IndGrupo);
    case TipoRecurso::Aula:
      return es(s.IndAulaReasig) || es(s.IndAula) || es(s.IndAulaElegida);
  }
  return false;
}

constexpr int kMaxLista = 200;

// Members of the ring of s that start at `celda` and belong to the entity.
int ListaCelda(const Modelo& m, int s, int celda, TipoRecurso tipo, int indice, int32_t (&lista)[kMaxLista]) {
  const TSesion* ses = m.ListaSesiones.get();
  const int ultima = std::min(m.UltimaSesion, MaxSesiones - 1);
  int n = 0;
  int cur = s;
  // The step limit ends the walk even if the links fall into a loop that never comes back to s.
  // The caller must have checked that s itself is in range.
  for (int paso = 0; paso <= ultima; ++paso) {
    const TSesion& x = ses[cur];
    if (SesionReal(x) && x.Inicio == celda && Pertenece(x, tipo, indice) && n < kMaxLista) lista[n++] = cur;
    cur = x.Siguiente;
    if (cur < 0 || cur > ultima || cur == s) break;
  }
  return n;
}

// Compares subject and the group and teacher in force; soloGP leaves the room out.
bool Companeras(const TSesion& x, const TSesion& y, bool soloGP) {
  return x.IndAsig == y.IndAsig && GrupoSesion(x) == GrupoSesion(y) && ProfeSesion(x) == ProfeSesion(y) &&
         (soloGP || AulaSesion(x) == AulaSesion(y));
}

// Gives 1 when the two cells hold matching sessions for the entity, else 0. Any negative or
// out-of-range argument gives 0 before a ring is walked.
int Iguales(const Modelo& m, int a, int b, int ca, int cb, TipoRecurso tipo, int indice, bool soloGP) {
  if (a < 0 || b < 0 || ca < 0 || cb < 0 || !m.ListaSesiones) return 0;
  const int ultima = std::min(m.UltimaSesion, MaxSesiones - 1);
  if (a > ultima || b > ultima) return 0;
  int32_t la[kMaxLista], lb[kMaxLista];
  const int na = ListaCelda(m, a, ca, tipo, indice, la);
  const int nb = ListaCelda(m, b, cb, tipo, indice, lb);
  if (na != nb) return 0;
  const TSesion* ses = m.ListaSesiones.get();
  auto cubre = [&](const int32_t* x, int nx, const int32_t* y, int ny) {
    for (int i = 0; i < nx; ++i) {
      bool hay = false;
      for (int j = 0; j < ny && !hay; ++j) hay = Companeras(ses[x[i]], ses[y[j]], soloGP);
      if (!hay) return false;
    }
    return true;
  };
  // Both directions are needed: with two sessions {X, X} against {X, Y} the first list is covered
  // by the second, but Y has no partner in the first. Two empty lists count as equal.
  return cubre(la, na, lb, nb) && cubre(lb, nb, la, na) ? 1 : 0;
}

// Length in cells of one pattern element at `pos`; sets `ancho` to the
// characters it takes. Marks give their own character.
int Elemento(std::string_view p, std::size_t pos, std::size_t& ancho) {
  const char c = p[pos];
  ancho = 1;
  // Marks return their character code (40, 41, 46), which no length can reach: the longest, 9 and
  // a half, is 19.
  if (c == '(' || c == ')' || c == '.') return c;
  if (c >= '0' && c <= '9') {
    // A digit followed by the half sign is one element two characters wide: 2 and a half gives 2 *
    // 2 + 1 = 5 cells.
    if (pos + 1 < p.size() && p[pos + 1] == kMedio) {
      ancho = 2;
      return 2 * (c - '0') + 1;
    }
    return 2 * (c - '0');
  }
  if (c == kMedio) return 1;  // half an hour alone
  return 0;                   // not a pattern character
}

// Cuts at the first NUL, so a whole fixed-size field can be passed as a pattern.
std::string_view Patron(std::string_view p) {
  const std::size_t fin = p.find('\0');
  return fin == std::string_view::npos ? p : p.substr(0, fin);
}

bool EsMarca(int e) {
  return e == '(' || e == ')' || e == '.';
}

// Connection number of a line: the flexible one when set, else the ordinary.
int ConexionDe(const TAsig& a) {
  // The result is negative when the line is in no connection; callers test for that before
  // indexing.
  if (a.NConFlex != int16_t(VACIO)) return a.NConFlex;
  if (a.NCon != int16_t(VACIO)) return a.NCon;
  return -1;
}

enum class Campo3 { Grupo, Profe, Aula };

int32_t IndiceLinea(const TAsig& a, Campo3 c) {
  return c == Campo3::Grupo ? a.IndGrupo : c == Campo3::Profe ? a.IndProfe : a.IndAula;
}

// Load of a connection for one entity: per column, the longest cell of a line
// of that entity.
int CargaConexion(const Modelo& m, int n, Campo3 campo, int indice) {
  const TConexion& cx = m.ListaConexiones[n];
  if (!cx.Matriz) return 0;
  int total = 0;
  for (int col = 0; col < cx.Columnas; ++col) {
    int maximo = 0;
    for (int fila = 0; fila < cx.Filas; ++fila) {
      const TCeldaConex* celda = DameCeldaConex(m, n, fila, col);
      if (!celda || celda->IndAsig < 0 || celda->IndAsig >= MaxAsig) continue;
      if (IndiceLinea(m.ListaAsig[celda->IndAsig], campo) != indice) continue;
      // Cells in one column overlap in time, so only the longest counts: durations 2 and 4 in one
      // column and 2 in the next make 6, not 8.
      maximo = std::max<int>(maximo, celda->Duracion);
    }
    total += maximo;
  }
  return total;
}

// Lines outside a connection add their own hours; the others add their cells outside the
// connection, plus the connection's load once for the entity.
int HorasLineas(const Modelo& m, Campo3 campo, int indice) {
  if (!m.ListaAsig || indice < 0) return 0;
  int porConexion[MAX_CONEXIONES] = {};
  int total = 0;
  const int n = std::clamp<int>(m.NumAsig, 0, MaxAsig);
  for (int i = 0; i < n; ++i) {
    const TAsig& a = m.ListaAsig[i];
    if (a.Id == VACIO || IndiceLinea(a, campo) != indice) continue;
    const int c = ConexionDe(a);
    if (c < 0) {
      total += LeerHoras(Campo(a.NHoras));
      continue;
    }
    // Sesi "2.2" is 8 cells and SesiCon "2" is 4, so 4 cells are added here; the other 4 come with
    // the connection.
    total += std::max(0, CeldasPatron(Campo(a.Sesi)) - CeldasPatron(Campo(a.SesiCon)));
    // A nonzero entry means the load is already in the total. Without this, each further line of
    // the entity in the same connection would add it again.
    if (c >= MAX_CONEXIONES || porConexion[c] != 0) continue;
    porConexion[c] = CargaConexion(m, c, campo, indice);
    total += porConexion[c];
  }
  return total;
}

}  // namespace

int CeldasIguales(const Modelo& m, int a, int b, int ca, int cb, TipoRecurso tipo, int indice) {
  return Iguales(m, a, b, ca, cb, tipo, indice, false);
}

int CeldasIgualesGP(const Modelo& m, int a, int b, int ca, int cb, TipoRecurso tipo, int indice) {
  return Iguales(m, a, b, ca, cb, tipo, indice, true);
}

// Element k counts from 0 and marks take a place too: in "2(1", k = 1 gives the code of '(' and k
// = 2 gives 2 cells. Past the end the result is 0.
int DecodificarSesion(std::string_view patron, int k) {
  const std::string_view p = Patron(patron);
  int numero = 0;
  for (std::size_t pos = 0; pos < p.size();) {
    std::size_t ancho = 1;
    const int e = Elemento(p, pos, ancho);
    if (numero == k) return e;
    ++numero;
    pos += ancho;
  }
  return 0;
}

// Marks stay in the list as character codes, while zero lengths and unknown characters are
// dropped: "2(1" gives 4, 40, 2.
std::vector<int> ElementosSesion(std::string_view patron) {
  const std::string_view p = Patron(patron);
  std::vector<int> v;
  for (std::size_t pos = 0; pos < p.size();) {
    std::size_t ancho = 1;
    const int e = Elemento(p, pos, ancho);
    if (e > 0) v.push_back(e);
    pos += ancho;
  }
  return v;
}

// Marks must be skipped, or their codes would be added as cells: "2(1" is 6.
int CeldasPatron(std::string_view patron) {
  const std::string_view p = Patron(patron);
  int total = 0;
  for (std::size_t pos = 0; pos < p.size();) {
    std::size_t ancho = 1;
    const int e = Elemento(p, pos, ancho);
    if (!EsMarca(e)) total += e;
    pos += ancho;
  }
  return total;
}

ResultadoHuecos HuecosRecurso(const Modelo& m, TipoRecurso tipo, int i) {
  ResultadoHuecos r;
  const TRecurso* lista = m.Lista(tipo);
  if (!lista || i < 0 || i >= Modelo::MaxRecursos(tipo) || !lista[i].Ocupacion) return r;
  const TRecurso& e = lista[i];
  const int dia = m.CeldasDia();
  const int semana = std::clamp(m.CeldasSemana(), 0, MAX_CELDAS);
  char cuadro[MAX_CELDAS];
  std::memset(cuadro, '.', sizeof cuadro);
  std::memcpy(cuadro, e.Cuadro, static_cast<std::size_t>(semana));
  // Preferences are laid over a local copy, so the resource's own Cuadro stays as it was.
  AplicarPref(m, cuadro, e.Pref, 1);
  const int32_t* ocupacion = e.Ocupacion;  // rooms: layer 0

  // Cuts are held in whole hours and cells are halves, hence the factor 2; zero or less means no
  // cut.
  auto esCorte = [&](int s) {
    for (int k = 0; k < NUM_CORTES; ++k)
      if (m.Cortes[k] > 0 && s == 2 * m.Cortes[k]) return true;
    return false;
  };
  for (int d = 0; d < m.Dias && (d + 1) * dia <= semana; ++d) {
    int primera = dia + 1, ultima = -1, cuenta = 0;
    for (int s = 0; s < dia; ++s) {
      // Each stretch between cuts is counted on its own, so free time across a cut is not a gap.
      if (s == 0 || esCorte(s)) {
        primera = dia + 1;
        ultima = -1;
        cuenta = 0;
      }
      const int c = d * dia + s;
      if (ocupacion[c] >= 0) {
        ++cuenta;
        primera = std::min(primera, s);
        ultima = std::max(ultima, s);
        const unsigned char codigo = static_cast<unsigned char>(cuadro[c]);
        // The codes are ordered: one from 'x' up adds to both counts, one from 'p' up to before
        // 'x' only to Evitadas.
        if (codigo >= 'x') ++r.Prohibidas;
        if (codigo >= 'p') ++r.Evitadas;
      }
      // Span less busy cells: with 0, 1 and 4 busy, 4 - 0 + 1 - 3 = 2 gap cells. With a cut at
      // cell 2 the same day has none.
      if ((esCorte(s + 1) || s == dia - 1) && ultima >= 0) r.Huecos += ultima - primera + 1 - cuenta;
    }
  }
  return r;
}

int HorasGrupo(const Modelo& m, int g) {
  return HorasLineas(m, Campo3::Grupo, g);
}
int HorasAula(const Modelo& m, int a) {
  return HorasLineas(m, Campo3::Aula, a);
}

int HorasProfe(const Modelo& m, int p) {
  int total = HorasLineas(m, Campo3::Profe, p);
  if (!m.ListaProfes || p < 0 || p >= MaxProfes) return total;
  const std::string_view abrev = Campo(m.ListaProfes[p].Abrev);
  // An empty abbreviation would match every unused teacher slot below.
  if (abrev.empty() || !m.ListaAsigProf) return total;
  const int n = std::clamp<int>(m.NumAsigProf, 0, MaxAsigProf);
  for (int i = 0; i < n; ++i) {
    const TAsigProf& f = m.ListaAsigProf[i];
    if (f.Id == VACIO) continue;
    for (int k = 0; k < NUM_PR; ++k) {
      if (Campo(f.Pr[k]) != abrev) continue;
      // The sum is truncated to a whole number at each addition, so fractions do not carry over to
      // the next record.
      total = static_cast<int>(total + HorasAsigCurso(m, Campo(f.Asig), Campo(f.Nivel), Campo(f.Curso)) * f.NGr[k]);
    }
  }
  return total;
}

int HorasRecurso(const Modelo& m, int tipo, int indice) {
  switch (tipo) {
    case 1:
      return HorasGrupo(m, indice);
    case 2:
      return HorasProfe(m, indice);
    case 3:
      return HorasAula(m, indice);
  }
  return 0;
}

// Takes the hours from the first line with teacher "*" for that subject in a group of the level
// and course. A matching group without such a line is passed over and the search goes on; 0 if
// none has it.
double HorasAsigCurso(const Modelo& m, std::string_view asig, std::string_view nivel, std::string_view curso) {
  if (!m.ListaGrupos || !m.ListaAsig) return 0;
  asig = Patron(asig);
  nivel = Patron(nivel);
  curso = Patron(curso);
  const int ng = std::clamp<int>(m.NumGrupos, 0, MaxGrupos);
  const int na = std::clamp<int>(m.NumAsig, 0, MaxAsig);
  for (int g = 0; g < ng; ++g) {
    const TRecurso& grupo = m.ListaGrupos[g];
    if (grupo.Id == VACIO) continue;
    if (text::fieldView(grupo.Nivel(), TRecurso::LON_NIVEL_G) != nivel ||
        text::fieldView(grupo.Curso(), TRecurso::LON_CURSO_G) != curso)
      continue;
    const std::string_view abrev = Campo(grupo.Abrev);
    for (int i = 0; i < na; ++i) {
      const TAsig& a = m.ListaAsig[i];
      if (a.Id != VACIO && Campo(a.Prof) == "*" && Campo(a.Asig) == asig && Campo(a.Grup) == abrev)
        return LeerHoras(Campo(a.NHoras));
    }
  }
  return 0;
}

int CargaPonderadaGrupo(const Modelo& m, int g, int divisor) {
  if (divisor <= 0) return 1;
  if (!m.ListaAsig || !m.ListaNomAsg) return 1;
  bool contada[MAX_CONEXIONES] = {};
  int suma = 0;
  const int na = std::clamp<int>(m.NumAsig, 0, MaxAsig);
  const int nn = std::clamp<int>(m.NumNomAsg, 0, MaxNomAsg);
  for (int i = 0; i < na; ++i) {
    const TAsig& a = m.ListaAsig[i];
    if (a.Id == VACIO || a.IndGrupo != g || a.IndNomAsg < 0 || a.IndNomAsg >= nn) continue;
    const bool enConexion = a.NCon >= 0 && a.NCon < MAX_CONEXIONES;
    // Only the first line met of each connection counts, as its lines share the time.
    if (enConexion && contada[a.NCon]) continue;
    suma += m.ListaNomAsg[a.IndNomAsg].Pond * LeerHoras(Campo(a.NHoras));
    if (enConexion) contada[a.NCon] = true;
  }
  // Integer division, then one more: a sum of 40 with divisor 15 gives 2 + 1 = 3, and an empty sum
  // gives 1, the same as the early returns.
  return suma / divisor + 1;
}

}  // namespace vardes
