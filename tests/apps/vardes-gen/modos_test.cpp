// Every mode of vardes-gen on a school in each state it meets: never
// generated (lines without sessions), generated (one session unplaced by
// hand, some fixed, some marked) and generated with clashes (two sessions of
// one group in one cell). Each row checks the exit status, what the command
// said, its JSON line and the file it wrote, which an independent check reads
// back: every hard rule kept and every fixed session where it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "apps/comun/linea_ordenes.h"
#include "core/archivo_datos.h"
#include "core/colocacion.h"
#include "core/cuadros.h"
#include "core/modelo.h"
#include "testing/escuela_factible.h"
#include "testing/synthetic_school.h"
#include "tests/apps/vardes-gen/escuela_prueba.h"
#include "tests/apps/vardes-gen/orden_prueba.h"
#include "tests/support/temp_dir.h"

namespace vardes::prueba {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The resource a session really uses: the reassigned one, its own, or the
// member chosen from a set or a list.
int32_t Recurso(int32_t reasig, int32_t propio, int32_t elegido) {
  if (reasig >= 0 && reasig < VARIOS) return reasig;
  if (propio >= 0 && propio < VARIOS) return propio;
  if (propio == VARIOS && elegido >= 0 && elegido < VARIOS) return elegido;
  return VACIO;
}

// The hard rules of a timetable, read from the sessions alone (not from the
// occupancy grids the program keeps): each placed session inside one day of
// the week; no group, teacher or room in two blocks at once beyond what the
// room takes; no session in an absolutely forbidden cell of its group,
// teacher or room. The faults found, in words.
std::vector<std::string> FaltasDuras(const Modelo& m) {
  std::vector<std::string> faltas;
  std::map<std::tuple<int, int32_t, int>, std::set<int>> ocupadas;  // (kind, entity, cell) -> blocks
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    const TSesion& x = m.ListaSesiones[i];
    if (!SesionReal(x) || x.Inicio < 0) continue;
    const int dia = x.Inicio / m.CeldasDia(), ultimo = (x.Inicio + x.Duracion - 1) / m.CeldasDia();
    if (dia != ultimo || dia >= m.Dias) faltas.push_back("sesión " + std::to_string(i) + " fuera de un día");
    const int32_t recursos[3] = {Recurso(x.IndGrupoReasig, x.IndGrupo, VACIO),
                                 Recurso(x.IndProfeReasig, x.IndProfe, x.IndProfeElegido),
                                 Recurso(x.IndAulaReasig, x.IndAula, x.IndAulaElegida)};
    const TRecurso* listas[3] = {m.ListaGrupos.get(), m.ListaProfes.get(), m.ListaAulas.get()};
    for (int k = 0; k < 3; ++k) {
      if (recursos[k] == VACIO) continue;
      for (int c = x.Inicio; c < x.Inicio + x.Duracion; ++c) {
        ocupadas[{k, recursos[k], c}].insert(PrimeraDelBloque(m, i));
        if (listas[k][recursos[k]].Cuadro[c] == 'z')
          faltas.push_back("sesión " + std::to_string(i) + " en una celda prohibida del todo");
      }
    }
  }
  for (const auto& [clave, bloques] : ocupadas) {
    const auto& [k, r, c] = clave;
    const int cabe = k == 2 ? std::max(1, CapacidadCuadro(m.ListaAulas[r].Cuadro, c, 1)) : 1;
    if (static_cast<int>(bloques.size()) > cabe)
      faltas.push_back("recurso " + std::to_string(k) + "/" + std::to_string(r) + " con " +
                       std::to_string(bloques.size()) + " bloques en la celda " + std::to_string(c));
  }
  return faltas;
}

// The fixed sessions of `antes` that `despues` does not keep in their cell.
int FijasMovidas(const Modelo& antes, const Modelo& despues) {
  int movidas = 0;
  for (int i = 0; i <= antes.UltimaSesion; ++i) {
    const TSesion& x = antes.ListaSesiones[i];
    if (!SesionReal(x) || x.Inicio < 0 || !(x.Marcas & MARCA_FIJA)) continue;
    bool sigue = false;
    for (int k = 0; k <= despues.UltimaSesion && !sigue; ++k) {
      const TSesion& y = despues.ListaSesiones[k];
      sigue = y.IndAsig == x.IndAsig && y.Inicio == x.Inicio && (y.Marcas & MARCA_FIJA);
    }
    movidas += !sigue;
  }
  return movidas;
}

// The sessions alone in their ring, of one hour, in no connection, placed
// and not fixed; of group `grupo` when it is not VACIO.
std::vector<int> SesionesSueltas(const Modelo& m, int32_t grupo = VACIO) {
  std::vector<int> r;
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    const TSesion& x = m.ListaSesiones[i];
    if (SesionReal(x) && x.Siguiente == i && x.Inicio >= 0 && x.Duracion == 2 && x.NCon == int16_t(VACIO) &&
        !(x.Marcas & MARCA_FIJA) && (grupo == VACIO || x.IndGrupo == grupo))
      r.push_back(i);
  }
  return r;
}

enum class Estado { NuncaGenerada, Generada, ConChoques, MediasHoras };

const char* Nombre(Estado e) {
  switch (e) {
    case Estado::NuncaGenerada:
      return "nunca generada";
    case Estado::Generada:
      return "generada";
    case Estado::ConChoques:
      return "con choques";
    case Estado::MediasHoras:
      break;
  }
  return "medias horas";
}

// What a row expects besides the exit status.
struct Esperado {
  int salida = SALIDA_HECHO;
  std::string dice;             // in what the command printed on standard error
  int sinColocar = 0;           // -1: one or more, all taken out by the reorganisation; -2: not checked
  std::string explicacion;      // of every unplaced session
  bool quitadasDichas = false;  // the reorganisation's message is in the JSON line
  int desplazadas = -1;         // PonerDesplazadas: 1 blocks displaced, 0 none (and said so)
  std::string celda;            // PonerDesplazadas: the cell where the session stands after, as DIA
};
// A refused command line, saying `dice`.
Esperado Uso(std::string dice) {
  Esperado e;
  e.salida = ordenes::SALIDA_USO;
  e.dice = std::move(dice);
  return e;
}
// A change that cannot be made: nothing run, nothing written.
Esperado Imposible(std::string dice) {
  Esperado e;
  e.salida = SALIDA_FALTAS;
  e.dice = std::move(dice);
  return e;
}
// A finished run that leaves `sinColocar` sessions unplaced, each explained
// with `explicacion`.
Esperado Hecha(int sinColocar = 0, std::string explicacion = "") {
  Esperado e;
  e.sinColocar = sinColocar;
  e.explicacion = std::move(explicacion);
  return e;
}
// What the run says besides.
Esperado Dice(Esperado e, std::string dice) {
  e.dice = std::move(dice);
  return e;
}
constexpr const char* kNadaQueMover = "No hay ninguna sesión colocada que mover";
Esperado ConQuitadas(Esperado e) {
  e.quitadasDichas = true;
  return e;
}
// PonerDesplazadas put the session at `celda` (DIA, DIAPROPIO) and
// displaced blocks, or none and said `dice`.
Esperado ConDesplazadas(Esperado e, std::string celda, std::string dice = "") {
  e.desplazadas = dice.empty() ? 1 : 0;
  e.celda = std::move(celda);
  e.dice = std::move(dice);
  return e;
}

// The three schools, written once for the suite: a small school of six days
// of nine periods with ten-letter accented codes, and what a full run made of
// it.
class ModosSinVentana : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    carpeta = new test::TempDir();
    auto m = NuevoModelo();
    // Never generated: the lines, no session.
    EscuelaPequena(*m);
    EscribirDatos(*m, Ruta(Estado::NuncaGenerada));

    ComandoGen c;
    const fs::path todas = carpeta->path() / "todas.DAT";
    ASSERT_EQ(c.Ejecutar({Ruta(Estado::NuncaGenerada).string(), "--mode", "PonerTodas", "--seed", "3", "--no-warnings",
                          "-o", todas.string()}),
              SALIDA_HECHO)
        << c.errores;
    ASSERT_EQ(UltimaLinea(c.salida)["unplaced"], 0) << c.salida;

    // Generated: one session taken out by hand, two fixed, two marked.
    auto g = LeerDatos(todas);
    sinColocar = SesionesSueltas(*g).at(0);
    QuitarSesion(*g, sinColocar);
    const std::vector<int> sueltas = SesionesSueltas(*g);
    for (int k = 0; k < 4; ++k)
      g->ListaSesiones[sueltas.at(std::size_t(k))].Marcas |= k < 2 ? MARCA_FIJA : MARCA_MARCADA;
    EscribirDatos(*g, Ruta(Estado::Generada));
    // The session to put by hand, and the cell of another one of its group
    // that a later session of its line follows: the reorganisation before the
    // run gives the line's placements to its sessions in their order, so the
    // displaced one comes back under another index.
    auto seguida = [&](int q) {
      for (int k = q + 1; k <= g->UltimaSesion; ++k)
        if (g->ListaSesiones[k].IndAsig == g->ListaSesiones[q].IndAsig && g->ListaSesiones[k].Inicio >= 0) return true;
      return false;
    };
    for (std::size_t k = 4; k < sueltas.size() && celdaDestino < 0; ++k)
      for (int q : SesionesSueltas(*g, g->ListaSesiones[sueltas[k]].IndGrupo))
        if (q != sueltas[k] && seguida(q) && celdaDestino < 0) {
          colocada = sueltas[k];
          celdaDestino = g->ListaSesiones[q].Inicio;
        }
    ASSERT_GE(celdaDestino, 0);
    celdaPropia = g->ListaSesiones[colocada].Inicio;
    // Saved straight after "Usar medias horas" was ticked: the sessions, in
    // whole hours, wait for the rebuild in half hours.
    g->MediasHoras = 1;
    g->SesionesAlDia = 0;
    EscribirDatos(*g, Ruta(Estado::MediasHoras));
    g->MediasHoras = 0;
    // A loose session of a fixed session's group, and the fixed one's cell:
    // the change dialog offers no way to put it there.
    const int fija = sueltas.at(0);
    for (int q : SesionesSueltas(*g, g->ListaSesiones[fija].IndGrupo))
      if (deFija < 0 && g->ListaSesiones[q].Inicio / 18 != g->ListaSesiones[fija].Inicio / 18) deFija = q;
    ASSERT_GE(deFija, 0);
    celdaFija = g->ListaSesiones[fija].Inicio;

    // With clashes: a session moved onto the cell of another of its group
    // or teacher, where its own room is free (a full room would refuse it
    // when the file is read).
    auto h = LeerDatos(todas);
    bool movida = false;
    for (int a : SesionesSueltas(*h))
      for (int b : SesionesSueltas(*h)) {
        const TSesion &x = h->ListaSesiones[a], &y = h->ListaSesiones[b];
        if (movida || a == b || (x.IndGrupo != y.IndGrupo && x.IndProfe != y.IndProfe) || y.IndAula >= VARIOS ||
            y.IndAula == x.IndAula || h->ListaAulas[y.IndAula].Ocupacion[x.Inicio] >= 0 ||
            h->ListaAulas[y.IndAula].Ocupacion[x.Inicio + 1] >= 0)
          continue;
        h->ListaSesiones[b].Inicio = x.Inicio;
        movida = true;
      }
    ASSERT_TRUE(movida);
    EscribirDatos(*h, Ruta(Estado::ConChoques));
  }
  static void TearDownTestSuite() {
    delete carpeta;
    carpeta = nullptr;
  }

  static fs::path Ruta(Estado e) { return carpeta->path() / (std::string(Nombre(e)) + ".DAT"); }

  static inline test::TempDir* carpeta = nullptr;
  static inline int sinColocar = -1;    // of the generated school
  static inline int colocada = -1;      // a placed session of the generated school
  static inline int celdaDestino = -1;  // another session of its group starts here
  static inline int celdaPropia = -1;   // where it is
  static inline int deFija = -1;        // a loose session of the group of a fixed one
  static inline int celdaFija = -1;     // where that fixed one is
  ComandoGen c;
};

struct Fila {
  Estado estado;
  std::string modo;
  std::vector<std::string> opciones;  // "SIN", "COLOCADA", "DIA", "HORA" stand for the sessions and the cell
  Esperado esperado;
};

TEST_F(ModosSinVentana, CadaModoEnCadaEstado) {
  const std::vector<Fila> filas = {
      // Never generated: the sessions are built, then every one is placed.
      {Estado::NuncaGenerada, "PonerTodas", {"--no-warnings"}, Hecha()},
      {Estado::NuncaGenerada, "PonerNoColocadas", {}, Hecha()},
      // Nothing to move: the run says so.
      {Estado::NuncaGenerada, "MoverNoCondic", {}, Dice(Hecha(-2, "No se llegó a buscarle sitio."), kNadaQueMover)},
      {Estado::NuncaGenerada, "MoverMarcadas", {}, Dice(Hecha(-2, "No se llegó a buscarle sitio."), kNadaQueMover)},
      {Estado::NuncaGenerada, "PonerEditada", {}, Uso("--session")},
      {Estado::NuncaGenerada, "PonerEditada", {"--session", "0"}, Uso("no tiene la sesión 0")},
      // Generated.
      {Estado::Generada, "PonerNoColocadas", {}, Hecha()},
      {Estado::Generada, "PonerEditada", {"--session", "SIN"}, Hecha()},
      {Estado::Generada, "PonerEditada", {"--session", "COLOCADA"}, Uso("ya está colocada")},
      {Estado::Generada, "PonerEditada", {}, Uso("--session")},
      {Estado::Generada, "MoverEditada", {"--session", "COLOCADA"}, Hecha(1)},
      {Estado::Generada, "MoverEditada", {"--session", "SIN"}, Uso("no está colocada")},
      {Estado::Generada, "MoverEditada", {}, Uso("--session")},
      {Estado::Generada,
       "PonerDesplazadas",
       {"--session", "COLOCADA", "--day", "DIA", "--hour", "HORA"},
       ConDesplazadas(Hecha(1), "DIA")},
      {Estado::Generada,
       "PonerDesplazadas",
       {"--session", "COLOCADA", "--day", "DIAPROPIO", "--hour", "HORAPROPIA"},
       ConDesplazadas(Hecha(1), "DIAPROPIO", "sin desplazar ninguna")},
      {Estado::Generada,
       "PonerDesplazadas",
       {"--session", "DEFIJA", "--day", "DIAFIJA", "--hour", "HORAFIJA"},
       Imposible("no se puede poner")},
      {Estado::Generada,
       "PonerDesplazadas",
       {"--session", "COLOCADA", "--day", "7", "--hour", "1"},
       Uso("la semana tiene 6 días")},
      {Estado::Generada,
       "PonerDesplazadas",
       {"--session", "COLOCADA", "--day", "1", "--hour", "10"},
       Uso("el día tiene las horas 1 a 9")},
      {Estado::Generada, "PonerDesplazadas", {}, Uso("--session N, --day D y --hour H")},
      {Estado::Generada, "PonerDesplazadas", {"--session", "COLOCADA"}, Uso("--day D")},
      {Estado::Generada, "MoverMarcadas", {}, Hecha(1)},
      {Estado::Generada, "MoverNoCondic", {"--session", "COLOCADA"}, Uso("--session solo vale")},
      {Estado::Generada, "MoverNoCondic", {"--condition", "prohibitions=5"}, Uso("opciones 0 a")},
      {Estado::Generada, "MoverNoCondic", {"--condition", "prohibitions=-1"}, Uso("opciones 0 a")},
      // With clashes: the reorganisation drops the clashing sessions and says
      // so; a moving mode leaves them out and says why.
      {Estado::ConChoques, "MoverNoCondic", {}, ConQuitadas(Hecha(-1, "Se quitó al reorganizar"))},
      {Estado::ConChoques, "MoverMarcadas", {}, ConQuitadas(Hecha(-1, "Se quitó al reorganizar"))},
      {Estado::ConChoques, "PonerNoColocadas", {}, ConQuitadas(Hecha())},
      // Half hours ticked, the sessions not yet rebuilt in half hours: every
      // mode rebuilds them as the generated school's, and searches as there.
      {Estado::MediasHoras, "PonerNoColocadas", {}, Hecha()},
      {Estado::MediasHoras, "PonerEditada", {"--session", "SIN"}, Hecha()},
      {Estado::MediasHoras, "MoverEditada", {"--session", "COLOCADA"}, Hecha(-2)},
      {Estado::MediasHoras,
       "PonerDesplazadas",
       {"--session", "COLOCADA", "--day", "DIA", "--hour", "HORA"},
       ConDesplazadas(Hecha(-2), "DIA")},
      {Estado::MediasHoras, "MoverMarcadas", {}, Hecha(-2)},
      {Estado::MediasHoras, "MoverNoCondic", {}, Hecha(-2)},
  };
  for (const Fila& f : filas) {
    std::string caso = std::string(Nombre(f.estado)) + " " + f.modo;
    for (const std::string& o : f.opciones) caso += " " + o;
    SCOPED_TRACE(caso);
    const fs::path salida = carpeta->path() / ("salida " + std::to_string(&f - filas.data()) + ".DAT");
    std::vector<std::string> args = {Ruta(f.estado).string(), "--mode", f.modo, "--seed", "5", "-o", salida.string()};
    const std::map<std::string, std::string> valores = {{"SIN", std::to_string(sinColocar)},
                                                        {"COLOCADA", std::to_string(colocada)},
                                                        {"DEFIJA", std::to_string(deFija)},
                                                        {"DIA", std::to_string(celdaDestino / 18 + 1)},
                                                        {"HORA", std::to_string((celdaDestino % 18) / 2 + 1)},
                                                        {"DIAPROPIO", std::to_string(celdaPropia / 18 + 1)},
                                                        {"HORAPROPIA", std::to_string((celdaPropia % 18) / 2 + 1)},
                                                        {"DIAFIJA", std::to_string(celdaFija / 18 + 1)},
                                                        {"HORAFIJA", std::to_string((celdaFija % 18) / 2 + 1)}};
    for (const std::string& o : f.opciones) args.push_back(valores.count(o) ? valores.at(o) : o);
    const Esperado& e = f.esperado;
    const int salidaVista = c.Ejecutar(args);
    EXPECT_EQ(salidaVista, e.salida) << c.errores << c.salida.substr(0, 2000);
    if (salidaVista != e.salida) continue;  // the next rows still run
    if (!e.dice.empty()) {
      EXPECT_NE(c.errores.find(e.dice), std::string::npos) << c.errores;
    }
    if (e.salida != SALIDA_HECHO) {
      EXPECT_FALSE(fs::exists(salida)) << "a refused command writes nothing";
      continue;
    }
    const Json j = UltimaLinea(c.salida);
    EXPECT_EQ(j["finished"], true) << c.salida;
    // The summary line says the same.
    EXPECT_EQ(c.salida.substr(0, c.salida.find('\n')).find("(detenida)"), std::string::npos) << c.salida;
    if (!e.dice.empty()) {
      EXPECT_NE(j["messages"].dump().find(e.dice), std::string::npos) << j["messages"].dump();
    }
    if (e.sinColocar >= 0) {
      EXPECT_EQ(j["unplaced"], e.sinColocar) << c.salida;
    }
    const auto entrada = LeerDatos(Ruta(f.estado));
    if (f.estado == Estado::NuncaGenerada) {
      EXPECT_GT(j["sessions"].get<int>(), 80) << "the sessions are built";
    }
    for (const Json& s : j["unplaced_sessions"])
      EXPECT_NE(s["explanation"].get<std::string>().find(e.explicacion), std::string::npos) << s.dump();
    const std::string mensajes = j["messages"].dump();
    EXPECT_EQ(mensajes.find("Se han quitado algunas sesiones") != std::string::npos, e.quitadasDichas) << mensajes;
    EXPECT_EQ(c.errores.find("Se han quitado algunas sesiones") != std::string::npos, e.quitadasDichas);
    if (e.quitadasDichas && e.sinColocar == -1) {
      EXPECT_GE(j["unplaced"].get<int>(), 1) << c.salida;
      for (const Json& s : j["unplaced_sessions"]) EXPECT_TRUE(s["reason"].value("removed_when_reorganising", false));
    }
    // The file written, read back by the independent check.
    const auto resultado = LeerDatos(salida);
    EXPECT_EQ(FaltasDuras(*resultado), std::vector<std::string>{});
    EXPECT_EQ(FijasMovidas(*entrada, *resultado), 0);
    if (e.desplazadas >= 0) {
      ASSERT_TRUE(j.contains("displaced_sessions")) << c.salida;
      EXPECT_EQ(j["displaced_sessions"].empty(), e.desplazadas == 0) << c.salida;
      for (int d : j["displaced_sessions"]) EXPECT_GE(resultado->ListaSesiones[d].Inicio, 0) << d << " stays out";
      // The session put by hand stands at its cell (the rebuild may number
      // the sessions of its line anew).
      bool puesta = false;
      for (int i = 0; i <= resultado->UltimaSesion; ++i)
        puesta = puesta || (resultado->ListaSesiones[i].IndAsig == entrada->ListaSesiones[colocada].IndAsig &&
                            resultado->ListaSesiones[i].Inicio == (e.celda == "DIA" ? celdaDestino : celdaPropia));
      EXPECT_TRUE(puesta);
    }
  }
}

// A session taken off and reassigned (the inspector's "Copiar") keeps its
// reassignment through every run that keeps the timetable, placed with it or
// still unplaced; the file written says so.
TEST_F(ModosSinVentana, UnaSesionReasignadaSinColocarLoSigueTrasCadaModo) {
  const struct {
    std::string modo;
    bool aula;  // the room reassigned, else the teacher
  } casos[] = {{"PonerNoColocadas", false},
               {"PonerEditada", false},
               {"MoverMarcadas", false},
               {"MoverNoCondic", false},
               {"PonerNoColocadas", true}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.modo + (caso.aula ? " (room)" : " (teacher)"));
    auto g = LeerDatos(Ruta(Estado::Generada));
    TSesion& x = g->ListaSesiones[sinColocar];
    ASSERT_LT(x.Inicio, 0);
    const int32_t otro = caso.aula ? (x.IndAula + 1) % g->NumAulas : (x.IndProfe + 1) % g->NumProfes;
    (caso.aula ? x.IndAulaReasig : x.IndProfeReasig) = otro;
    const int32_t linea = x.IndAsig;
    const fs::path entrada = carpeta->path() / "reasignada.DAT", salida = carpeta->path() / "reasignada salida.DAT";
    EscribirDatos(*g, entrada);
    std::vector<std::string> args = {entrada.string(), "--mode", caso.modo, "--seed", "5", "-o", salida.string()};
    if (caso.modo == "PonerEditada") args.insert(args.end(), {"--session", std::to_string(sinColocar)});
    ASSERT_EQ(c.Ejecutar(args), SALIDA_HECHO) << c.errores;
    const auto r = LeerDatos(salida);
    int conElla = 0;
    for (int i = 0; i <= r->UltimaSesion; ++i) {
      const TSesion& y = r->ListaSesiones[i];
      if (y.IndAsig == linea && (caso.aula ? y.IndAulaReasig : y.IndProfeReasig) == otro) ++conElla;
    }
    EXPECT_EQ(conElla, 1);
  }
}

// "Sesión editada" whose session finds no place ends the run: finished in
// the JSON line and the summary as a full run with failed blocks is, the
// session named among the unplaced with its reason.
TEST_F(ModosSinVentana, UnaSesionEditadaSinSitioTerminaLaEjecucion) {
  // The unplaced session's line forbids every cell; a first run numbers the
  // sessions as the changed data make them.
  auto g = LeerDatos(Ruta(Estado::Generada));
  std::memset(g->ListaAsig[g->ListaSesiones[sinColocar].IndAsig].Cuadro, 'z', MAX_CELDAS);
  const fs::path entrada = carpeta->path() / "sin sitio.DAT", numerada = carpeta->path() / "sin sitio numerada.DAT",
                 salida = carpeta->path() / "sin sitio salida.DAT";
  EscribirDatos(*g, entrada);
  ASSERT_EQ(c.Ejecutar({entrada.string(), "--mode", "PonerNoColocadas", "--seed", "5", "-o", numerada.string()}),
            SALIDA_HECHO)
      << c.errores;
  ASSERT_EQ(UltimaLinea(c.salida)["unplaced_sessions"].size(), 1u) << c.salida;
  const int editada = UltimaLinea(c.salida)["unplaced_sessions"][0]["session"];
  ASSERT_EQ(c.Ejecutar({numerada.string(), "--mode", "PonerEditada", "--session", std::to_string(editada), "--seed",
                        "5", "-o", salida.string()}),
            SALIDA_HECHO)
      << c.errores;
  const Json j = UltimaLinea(c.salida);
  EXPECT_EQ(j["finished"], true) << c.salida;
  EXPECT_EQ(c.salida.substr(0, c.salida.find('\n')).find("(detenida)"), std::string::npos) << c.salida;
  EXPECT_EQ(j["unplaced"], 1);
  ASSERT_EQ(j["unplaced_sessions"].size(), 1u);
  EXPECT_EQ(j["unplaced_sessions"][0]["session"], editada);
  EXPECT_EQ(j["unplaced_sessions"][0]["reason"].value("not_searched", false), false) << c.salida;
}

}  // namespace
}  // namespace vardes::prueba
