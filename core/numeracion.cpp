/*
 * Gives each subject line a difficulty and sorts an index of the lines by it, leaving the model's
 * own list in place. Numerar drives the work: it sizes the arrays of TrabajoNumeracion, runs the
 * checker over them, computes the weighted levels and difficulties, sorts, and drops the loads.
 * CargasNumeracion fills the class hours, available cells and connection loads that those later
 * steps read, so it needs the arrays already sized. Hours shared through a connection are counted
 * once per entity, not once per line.
 */
#include "core/numeracion.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/busquedas.h"
#include "core/conexiones.h"
#include "core/cuadros.h"
#include "core/medidas.h"
#include "core/preferencias.h"
#include "platform/text.h"

namespace vardes {

namespace {

template <std::size_t N>
std::string_view Campo(const char (&campo)[N]) {
  return text::fieldView(campo, N);
}

// An index outside the vector reads as T{}, so a line without a group, teacher or room adds a load
// of zero.
template <class T>
T Valor(const std::vector<T>& v, int32_t i) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : T{};
}

// VARIOS itself is refused as well as negatives; Dificultad gives that mark a fixed load of its
// own.
bool Usado(int32_t v) {
  return v >= 0 && v < VARIOS;
}

// Stored counts are held to the capacity of their list before they bound a loop.
int Cuenta(int32_t n, int32_t max) {
  return std::clamp(n, 0, max);
}

template <class T>
void Reservar(std::vector<T>& v, std::size_t n) {
  v.assign(n, T{});
}

}  // namespace

// These four arrays serve the difficulty calculation alone, so Numerar can empty them at its end
// while hours, levels and order remain.
void TrabajoNumeracion::LiberarCargas() {
  CargaGrupo = {};
  CargaProfe = {};
  CargaAula = {};
  CargaConex = {};
}

void TrabajoNumeracion::Liberar() {
  LiberarCargas();
  TrabajoAulas = {};
  TrabajoProfes = {};
  HorasClaseProfe = {};
  HorasClaseGrupo = {};
  HorasClaseAula = {};
  NivelPondGrupo = {};
  OrdenAsig = {};
}

namespace {

// The connection a line's load goes through: the flexible one when set, else
// the ordinary one; negative for none.
int ConexionCarga(const TAsig& a) {
  if (a.NConFlex != static_cast<int16_t>(VACIO)) return a.NConFlex;
  if (a.NCon != static_cast<int16_t>(VACIO)) return a.NCon;
  return -1;
}

int32_t IndiceDe(const TAsig& a, TipoRecurso t) {
  return t == TipoRecurso::Grupo ? a.IndGrupo : t == TipoRecurso::Profe ? a.IndProfe : a.IndAula;
}

// Per column of connection c, the longest cell of a line of entity `indice`.
int CargaConexion(const Modelo& m, int c, TipoRecurso t, int32_t indice) {
  // The caller must pass a `c` from 0 to MAX_CONEXIONES - 1; it is not tested here.
  const TConexion& cx = m.ListaConexiones[c];
  if (!cx.Matriz) return 0;
  int total = 0;
  for (int col = 0; col < cx.Columnas; ++col) {
    // Cells of one column count once, by the longest: a column with 2 and 3 and another with 1
    // give 3 + 1 = 4, not 6.
    int mayor = 0;
    for (int r = 0; r < cx.Filas; ++r) {
      const TCeldaConex& x =
          cx.Matriz[std::size_t(r) * static_cast<std::size_t>(cx.Columnas) + static_cast<std::size_t>(col)];
      if (x.IndAsig >= 0 && x.IndAsig < MaxAsig && IndiceDe(m.ListaAsig[x.IndAsig], t) == indice)
        mayor = std::max<int>(mayor, x.Duracion);
    }
    total += mayor;
  }
  return total;
}

// Hours of an indeterminate-teacher line ("*") of the subject in the first
// group of each level and course that has one (HorasAsigCurso), answered from
// one pass over the lines and groups.
class HorasCurso {
 public:
  // Keeps a reference to the model, which must outlive this object; lines changed afterwards are
  // not noticed.
  explicit HorasCurso(const Modelo& m) : m_(m) {
    const int na = Cuenta(m.NumAsig, MaxAsig);
    for (int i = 0; i < na; ++i) {
      const TAsig& a = m.ListaAsig[i];
      // try_emplace keeps the first line of a subject and group and ignores later ones. The '\0'
      // between the parts keeps "AB" + "C" apart from "A" + "BC".
      if (a.Id != VACIO && Campo(a.Prof) == "*")
        lineas_.try_emplace(std::string(Campo(a.Asig)) + '\0' + std::string(Campo(a.Grup)), i);
    }
  }
  double Horas(std::string_view asig, std::string_view nivel, std::string_view curso) {
    const std::string clave = std::string(asig) + '\0' + std::string(nivel) + '\0' + std::string(curso);
    if (const auto it = memoria_.find(clave); it != memoria_.end()) return it->second;
    double horas = 0;
    const int ng = Cuenta(m_.NumGrupos, MaxGrupos);
    for (int g = 0; g < ng; ++g) {
      const TRecurso& grupo = m_.ListaGrupos[g];
      if (grupo.Id == VACIO || text::fieldView(grupo.Nivel(), TRecurso::LON_NIVEL_G) != nivel ||
          text::fieldView(grupo.Curso(), TRecurso::LON_CURSO_G) != curso)
        continue;
      // A matching group without a "*" line does not end the search; the next group of that level
      // and course is tried.
      const auto it = lineas_.find(std::string(asig) + '\0' + std::string(Campo(grupo.Abrev)));
      if (it != lineas_.end()) {
        horas = LeerHoras(Campo(m_.ListaAsig[it->second].NHoras));
        break;
      }
    }
    // A result of 0 is remembered too, so a fruitless search over the groups is not repeated.
    memoria_.emplace(clave, horas);
    return horas;
  }

 private:
  const Modelo& m_;
  std::unordered_map<std::string, int> lineas_;
  std::unordered_map<std::string, double> memoria_;
};

}  // namespace

void HorasClaseTodas(const Modelo& m, TrabajoNumeracion& t) {
  // Both arrays share one order: 0 group, 1 teacher, 2 room. The index k selects from both and
  // also enters the key of `contadas`.
  std::vector<int32_t>* horas[3] = {&t.HorasClaseGrupo, &t.HorasClaseProfe, &t.HorasClaseAula};
  const TipoRecurso tipos[3] = {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula};
  for (int k = 0; k < 3; ++k)
    horas[k]->assign(static_cast<std::size_t>(Cuenta(m.NumRecursos(tipos[k]), Modelo::MaxRecursos(tipos[k]))), 0);
  auto usado = [&](int k, int32_t i) {
    return i >= 0 && i < static_cast<int32_t>(horas[k]->size()) && m.Lista(tipos[k])[i].Id != VACIO;
  };
  // The load of a connection counts once per entity.
  std::unordered_set<uint64_t> contadas;
  const int na = Cuenta(m.NumAsig, MaxAsig);
  for (int i = 0; i < na; ++i) {
    const TAsig& a = m.ListaAsig[i];
    if (a.Id == VACIO) continue;
    const int c = ConexionCarga(a);
    for (int k = 0; k < 3; ++k) {
      const int32_t e = IndiceDe(a, tipos[k]);
      if (!usado(k, e)) continue;
      int32_t& total = (*horas[k])[static_cast<std::size_t>(e)];
      if (c < 0) {
        total += LeerHoras(Campo(a.NHoras));
        continue;
      }
      // A connected line adds just its cells outside the connection: 5 in Sesi with 3 in SesiCon
      // add 2. The connection's own cells are added further down, once.
      total += std::max(0, CeldasPatron(Campo(a.Sesi)) - CeldasPatron(Campo(a.SesiCon)));
      if (c >= MAX_CONEXIONES) continue;
      // Type from bit 48, entity from bit 16, connection in the low 16 bits, so different triples
      // never share a key. Entity 2 with connection 3 gives 2 * 65536 + 3 = 131075 below the type.
      const uint64_t clave = (uint64_t(k) << 48) | (uint64_t(uint32_t(e)) << 16) | uint64_t(c);
      if (contadas.insert(clave).second) total += CargaConexion(m, c, tipos[k], e);
    }
  }
  // Teachers named in subjects-of-teachers rows take the hours of the groups
  // those rows give them.
  if (!m.ListaAsigProf) return;
  // The keys are views into ListaProfes, valid while that list is untouched. Teachers with the
  // same abbreviation are all kept, and each one receives the hours.
  std::unordered_map<std::string_view, std::vector<int>> profes;
  const int np = Cuenta(m.NumProfes, MaxProfes);
  for (int p = 0; p < np; ++p)
    if (usado(1, p) && !Campo(m.ListaProfes[p].Abrev).empty()) profes[Campo(m.ListaProfes[p].Abrev)].push_back(p);
  HorasCurso curso(m);
  const int nf = Cuenta(m.NumAsigProf, MaxAsigProf);
  for (int f = 0; f < nf; ++f) {
    const TAsigProf& fila = m.ListaAsigProf[f];
    if (fila.Id == VACIO) continue;
    for (int k = 0; k < NUM_PR; ++k) {
      const auto it = profes.find(Campo(fila.Pr[k]));
      if (it == profes.end()) continue;
      const double h = curso.Horas(Campo(fila.Asig), Campo(fila.Nivel), Campo(fila.Curso));
      // A teacher with 10 hours, h = 4 and NGr = 2 ends with 18. The cast drops any fraction at
      // each addition, not once at the end.
      for (int p : it->second)
        t.HorasClaseProfe[static_cast<std::size_t>(p)] =
            static_cast<int32_t>(t.HorasClaseProfe[static_cast<std::size_t>(p)] + h * fila.NGr[k]);
    }
  }
}

// HorasClaseTodas must have run first, since its group hours are the divisor, and NivelPondGrupo
// must already have its size.
void NivelesPonderados(const Modelo& m, TrabajoNumeracion& t) {
  const int ng = std::min(Cuenta(m.NumGrupos, MaxGrupos), static_cast<int>(t.NivelPondGrupo.size()));
  std::vector<int> suma(static_cast<std::size_t>(ng), 0);
  std::unordered_set<uint64_t> contadas;  // (group, connection) counted
  const int na = Cuenta(m.NumAsig, MaxAsig), nn = Cuenta(m.NumNomAsg, MaxNomAsg);
  for (int i = 0; i < na && m.ListaNomAsg; ++i) {
    const TAsig& a = m.ListaAsig[i];
    if (a.Id == VACIO || a.IndGrupo < 0 || a.IndGrupo >= ng || a.IndNomAsg < 0 || a.IndNomAsg >= nn) continue;
    const bool enConexion = a.NCon >= 0 && a.NCon < MAX_CONEXIONES;
    // Of the lines a group has in one connection, the first in list order alone gives its weight
    // and hours.
    if (enConexion && !contadas.insert((uint64_t(a.IndGrupo) << 16) | uint64_t(a.NCon)).second) continue;
    suma[static_cast<std::size_t>(a.IndGrupo)] += m.ListaNomAsg[a.IndNomAsg].Pond * LeerHoras(Campo(a.NHoras));
  }
  for (int g = 0; g < ng; ++g) {
    const int divisor = Valor(t.HorasClaseGrupo, g);
    // Integer average plus one: a sum of 45 over 30 hours gives 45 / 30 + 1 = 2. A group without
    // hours gets 1, which also avoids dividing by zero.
    const int nivel = divisor <= 0 ? 1 : suma[static_cast<std::size_t>(g)] / divisor + 1;
    t.NivelPondGrupo[static_cast<std::size_t>(g)] = static_cast<uint8_t>(std::clamp(nivel, 0, 255));
  }
}

int CargasNumeracion(Modelo& m, Preparacion& p, TrabajoNumeracion& t) {
  // The mark is 0 only while HorasClaseTodas runs; it is left at 1 on failure and on success
  // alike.
  m.ClavesPendientes = 1;
  if (!AsignaClav(m, p)) return 0;
  m.ClavesPendientes = 0;
  HorasClaseTodas(m, t);
  m.ClavesPendientes = 1;

  // The combined availability of a line in an ordinary connection merges
  // every line of that connection in slot order: it is the same for all of
  // them and is made once per connection.
  const int num = std::min<int>(Cuenta(m.NumAsig, MaxAsig), static_cast<int>(t.OrdenAsig.size()));
  std::unordered_map<int16_t, std::vector<int>> miembros;
  for (int i = 0; i < num; ++i) {
    const TAsig& a = m.ListaAsig[i];
    if (a.Id != VACIO && a.NCon != static_cast<int16_t>(VACIO)) miembros[a.NCon].push_back(i);
  }
  std::unordered_map<int16_t, int32_t> porConexion;
  for (int i = 0; i < num; ++i) {
    TOrdenAsig& o = t.OrdenAsig[static_cast<std::size_t>(i)];
    // Set for empty lines as well, so the index names every line exactly once.
    o.Linea = i;
    const TAsig& a = m.ListaAsig[i];
    if (a.Id == VACIO) continue;
    char cuadro[MAX_CELDAS];
    std::memset(cuadro, '.', sizeof cuadro);
    if (a.NCon == static_cast<int16_t>(VACIO)) {
      CuadroAsig(m, a, cuadro, 2);
      o.Celdas = CeldasDisponibles(m, cuadro, nullptr);
      continue;
    }
    if (const auto it = porConexion.find(a.NCon); it != porConexion.end()) {
      o.Celdas = it->second;
      continue;
    }
    // `cuadro` is not reset between members, so it gathers them all. NCon is cleared in a copy,
    // which leaves the model's line connected.
    for (int j : miembros[a.NCon]) {
      TAsig sola = m.ListaAsig[j];  // merged on its own
      sola.NCon = static_cast<int16_t>(VACIO);
      CuadroAsig(m, sola, cuadro, 2);
    }
    o.Celdas = CeldasDisponibles(m, cuadro, nullptr);
    porConexion.emplace(a.NCon, o.Celdas);
  }
  // Entry 0 is not written by this loop.
  for (int c = 1; c < MAX_CONEXIONES && c < static_cast<int>(t.CargaConex.size()); ++c)
    t.CargaConex[static_cast<std::size_t>(c)] = NumAsigConex(m, c);
  return 1;
}

// The base is twice the longest session times the days, plus elements over days. Accepted sessions
// 2 and 2 in 5 days give 2 * 2 * 5 + 2 / 5 = 20.4. An odd length multiplies by ten: 3 and 2 give
// 30.4, then 304.
float DificultadSesiones(const Modelo& m, int i) {
  const TClaveAsig* k = DameClaveAsig(m, i);
  if (!k) return 0.0f;
  constexpr int kElementos = LON_SESIONES_CLAVE - 1;
  int n = 0;
  while (n < kElementos && k->Sesiones[n] != 0) ++n;
  int mayor = 0;
  bool media = false;
  for (int e = 0; e < n; ++e) {
    const int v = k->Sesiones[e];
    if (!EsLongitudPatron(v)) continue;
    // Only the first seven elements compete for the longest, while an odd length counts at any
    // position.
    if (e < 7) mayor = std::max(mayor, v);
    media = media || v % 2 == 1;
  }
  const float dias = static_cast<float>(std::max(1, m.Dias));
  float valor = 2.0f * static_cast<float>(mayor) * dias + static_cast<float>(n) / dias;
  if (media) valor *= 10.0f;
  int parentesis = 0;
  for (int e = 0; e < kElementos && k->SesionesCon[e] != 0; ++e) {
    const int v = k->SesionesCon[e];
    if (v == '(') ++parentesis;
    // The opening bracket counts twice, here and above, and each element after it once, up to and
    // including the first ')'. So '(', 2, ')' makes 4 and a factor of 40.
    if (parentesis != 0) ++parentesis;
    if (v == ')') break;
  }
  if (parentesis != 0) valor *= 10.0f * static_cast<float>(parentesis);
  return valor;
}

// i and j are places in OrdenAsig, not line numbers. The result is -1 when the entry at j is the
// more difficult.
int CompararDificultad(const TrabajoNumeracion& t, int i, int j) {
  const float d =
      t.OrdenAsig[static_cast<std::size_t>(j)].Dificultad - t.OrdenAsig[static_cast<std::size_t>(i)].Dificultad;
  if (d == 0.0f) return 0;
  return d > 0.0f ? -1 : 1;
}

// The whole entry moves, so Linea stays with its Dificultad.
void IntercambiarOrdenAsig(TrabajoNumeracion& t, int i, int j) {
  std::swap(t.OrdenAsig[static_cast<std::size_t>(i)], t.OrdenAsig[static_cast<std::size_t>(j)]);
}

namespace {

// The difficulty of line i: pattern term, the loads of its group, teacher and
// room, its hours against its available half-slots and its connections.
float Dificultad(const Modelo& m, const TrabajoNumeracion& t, int i, int32_t celdas) {
  const TAsig& a = m.ListaAsig[i];
  float grupo = 0.0f, profe = 0.0f, aula = 0.0f;
  if (!Campo(a.Grup).empty() && Usado(a.IndGrupo)) grupo = Valor(t.CargaGrupo, a.IndGrupo);
  // A name starting with '*' takes no teacher load, unless the index is VARIOS, which gives 0.5.
  const std::string_view prof = Campo(a.Prof);
  if (!prof.empty() && prof[0] != '*' && Usado(a.IndProfe))
    profe = Valor(t.CargaProfe, a.IndProfe);
  else if (a.IndProfe == VARIOS)
    profe = 0.5f;
  bool estrella = false;
  // A '*' in any of the room fields discards the room's load, although only the first field is
  // tested for being empty.
  for (const auto& x : a.Aula) estrella = estrella || Campo(x).find('*') != std::string_view::npos;
  if (!Campo(a.Aula[0]).empty() && !estrella && Usado(a.IndAula))
    aula = Valor(t.CargaAula, a.IndAula);
  else if (a.IndAula == VARIOS)
    aula = 0.5f;

  // No available cells counts as one, so 4 hours give r = 4 and a base of 80. With 20 cells, 4
  // hours give 0.2 and 0.4, 10 hours give 0.5 and 5, and 20 hours give 1 and 20.
  const float r = static_cast<float>(LeerHoras(Campo(a.NHoras))) / static_cast<float>(celdas == 0 ? 1 : celdas);
  float base = r >= 1.0f ? r * 20.0f : r >= 0.5f ? r * 10.0f : r * 2.0f;
  if (const int c = NumeroConexion(a.NCon); c >= 0) base += Valor(t.CargaConex, c);
  // A flexible connection weighs double, and a line with both kinds adds both loads.
  if (const int c = NumeroConexion(a.NConFlex); c >= 0) base += 2.0f * Valor(t.CargaConex, c);
  // Float sums depend on their order; rearranging these could alter last digits and with them
  // which lines tie.
  float d = DificultadSesiones(m, i);
  d += grupo;
  d += profe;
  d += aula;
  d += base;
  return d;
}

}  // namespace

// Returns 1 with the order ready, else 0. The first two exits come before Liberar and leave the
// former contents of `t`; the later failures empty it.
int Numerar(Modelo& m, Preparacion& p, TrabajoNumeracion& t, Comprobador* comprobador) {
  if (!m.Reservado()) return 0;
  if (!AsignaClav(m, p)) return 0;
  Avisos& av = p.Av();
  const std::string organizando = av.Traducir("SOrganizando", "-Un momento... organizando");
  av.Estado(organizando + " 1");

  t.Liberar();
  const int na = Cuenta(m.NumAulas, MaxAulas), np = Cuenta(m.NumProfes, MaxProfes);
  const int ng = Cuenta(m.NumGrupos, MaxGrupos), nl = Cuenta(m.NumAsig, MaxAsig);
  // Allocated in this order; a failure names the array that found no memory.
  const char* marcador = "";
  auto reservar = [&marcador](auto& v, int n, const char* marca) {
    // Set before the allocation, so the handler below names the array that failed.
    marcador = marca;
    Reservar(v, static_cast<std::size_t>(n));
  };
  try {
    reservar(t.TrabajoAulas, na, "EN NUMERAR 6");
    reservar(t.TrabajoProfes, np, "EN NUMERAR 7");
    reservar(t.HorasClaseProfe, np, "EN NUMERAR 8");
    reservar(t.HorasClaseGrupo, ng, "EN NUMERAR 9");
    reservar(t.HorasClaseAula, na, "EN NUMERAR 10");
    reservar(t.NivelPondGrupo, ng, "EN NUMERAR 11");
    reservar(t.CargaGrupo, ng + RESERVA_LISTAS, "EN NUMERAR 1");
    reservar(t.CargaProfe, np + RESERVA_LISTAS, "EN NUMERAR 2");
    reservar(t.CargaAula, na + RESERVA_LISTAS, "EN NUMERAR 3");
    reservar(t.CargaConex, MAX_CONEXIONES, "EN NUMERAR 4");
    reservar(t.OrdenAsig, nl, "EN NUMERAR 5");
  } catch (const std::bad_alloc&) {
    t.Liberar();
    MemoriaInsuficiente(av, marcador);
    av.Estado({});
    return 0;
  }
  // Runs over the list's whole capacity and its reserve, not just the rows in use.
  for (int k = 0; k < MaxAsigProf + RESERVA_LISTAS; ++k)
    std::fill(std::begin(m.ListaAsigProf[k].NGrUsados), std::end(m.ListaAsigProf[k].NGrUsados), uint8_t(0));

  ComprobadorBasico basico;
  Comprobador& c = comprobador ? *comprobador : basico;
  // The checker receives `t` with its arrays already sized and may write to them; the steps below
  // read what they hold by then.
  if (!c.Comprobaciones(m, p, t)) {
    t.Liberar();
    av.Estado({});
    return 0;
  }
  av.Estado(organizando + " 2");

  // Must follow the checks, because it divides by the group hours held in `t`.
  NivelesPonderados(m, t);
  t.OrdenAsig.resize(static_cast<std::size_t>(nl));
  for (int i = 0; i < nl; ++i) {
    TOrdenAsig& o = t.OrdenAsig[static_cast<std::size_t>(i)];
    // Restores the identity order, so the sort starts with entry i describing line i, as
    // Dificultad is called with i.
    o.Linea = i;
    o.Dificultad = Dificultad(m, t, i, o.Celdas);
  }
  OrdenarShell(
      nl, [&](int i, int j) { return CompararDificultad(t, i, j); },
      [&](int i, int j) { IntercambiarOrdenAsig(t, i, j); });
  // Comes last because Dificultad reads these loads for every line.
  t.LiberarCargas();
  return 1;
}

}  // namespace vardes
