// The automatic organizer on synthetic courses: 100, 400 and 1,200 students with
// 10, 25 and 40 option subjects (blocks of five, one subject of each per
// student). For each: the types computed, the whole course organized and saved
// (as grupos-org does it), the time of the run alone and of everything, the
// students placed and the groups formed. For 400 and 1,200 students also a run
// stopped after 1 s and the "nocol" run that continues it (the students it
// placed kept where they are, with their classes' connections). Times are the
// process's CPU seconds, so that a busy machine gives the same figures.
//
//   bench_organizer                                  the three courses
//   bench_organizer STUDENTS OPTIONS [SEED]          one course
//   bench_organizer --write FOLDER STUDENTS OPTIONS SEED
//                                                    writes the course's data folder (replacing it) and stops
//   bench_organizer --walk STEPS SEED [STUDENTS [COURSES]] [--log] [--keep FOLDER] [--skip KIND]...
//                   [--same-numbering]
//                                                    the organizer's walk (every step, the data folder checked
//                                                    whole after each); a failure prints its seed and step;
//                                                    --keep walks in FOLDER and leaves it as the walk ends;
//                                                    --skip leaves a kind of step out ("suprimir alumno");
//                                                    --same-numbering never changes the run window's numbering
//   bench_organizer --walk-long                      the walks whose faults only long walks of a large school
//                                                    reached, too long for the test suite: each must pass whole
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "organizer/organizar_curso.h"
#include "tests/organizer/apoyo/curso_organizador.h"
#include "tests/organizer/apoyo/paseo_organizador.h"
#include "tests/support/temp_dir.h"
#ifdef VARDES_CON_GENERADOR
#include "tests/exchange/importar_resultado_organizador.h"
#endif

namespace {

using namespace vardes::grupos;
namespace fs = std::filesystem;

struct AnfitrionBanco : AnfitrionOrganizador {
  double Ahora() override { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }
  // "&Parar" this many seconds after the run started (0: never).
  double parar = 0, inicio = 0;
  void Empezar() override { inicio = Ahora(); }
  void Bombear(Organizador& o) override {
    if (parar > 0 && Ahora() - inicio >= parar) o.Parar();
  }
};

const char* TextoFin(FinOrganizar f) {
  const char* fin[] = {"complete", "batch not placed", "stopped", "refused"};
  return fin[static_cast<int>(f)];
}

int Medir(int alumnos, int optativas, uint32_t semilla, bool continuar) {
  vardes::test::TempDir dir;
  const fs::path datos = dir.path() / "datos", parada = dir.path() / "parada";
  prueba::OpcionesCurso o;
  o.Alumnos = alumnos;
  o.Optativas = optativas;
  o.Semilla = semilla;
  const prueba::CursoEscrito curso = prueba::EscribirCursoOrganizador(datos, o);
  if (continuar) fs::copy(datos, parada);
  AnfitrionBanco anfitrion;
  PeticionOrganizar p;
  p.CarpetaDatos = datos;
  p.TNC = curso.TNC;
  p.CalcularTipos = true;
  const double inicio = anfitrion.Ahora();
  const InformeOrganizar r = OrganizarCurso(p, anfitrion);
  const double total = anfitrion.Ahora() - inicio;
  if (r.Rechazo) {
    std::printf("%5d students: refused: %s\n", alumnos, r.Rechazo->c_str());
    return 1;
  }
  std::printf(
      "%5d students, %2d options, %2d groups, %4d types: run %7.3f s, total %7.3f s; placed %5d, "
      "groups formed %2d, students given a group %5d (%s)\n",
      alumnos, optativas, curso.Grupos, r.Tipos, r.Resultado.Segundos, total, r.Resultado.Colocados, r.Resultado.Grupos,
      r.AlumnosEnGrupo, TextoFin(r.Resultado.Fin));
  if (!continuar) return 0;
  // The same course stopped after 1 s, then "nocol".
  p.CarpetaDatos = parada;
  anfitrion.parar = 1;
  const InformeOrganizar r1 = OrganizarCurso(p, anfitrion);
  anfitrion.parar = 0;
  p.CalcularTipos = false;
  p.Modo = ModoOrganizar::NoColocados;
  const InformeOrganizar r2 = OrganizarCurso(p, anfitrion);
  if (r1.Rechazo || r2.Rechazo) {
    std::printf("%5d students: refused: %s\n", alumnos, (r1.Rechazo ? r1.Rechazo : r2.Rechazo)->c_str());
    return 1;
  }
  std::printf("%5d students, stopped after 1 s: placed %5d (%s); nocol: run %7.3f s, placed %5d, moved %d (%s)\n",
              alumnos, r1.Resultado.Colocados, TextoFin(r1.Resultado.Fin), r2.Resultado.Segundos,
              r2.Resultado.Colocados, r2.AlumnosMovidos, TextoFin(r2.Resultado.Fin));
  return 0;
}

// The walk from `semilla` over `pasos` steps; 1 when a check failed.
int Pasear(int pasos, uint32_t semilla, int alumnos, int cursos, bool registro, const std::string& guardar,
           const std::set<std::string>& omitir, bool mismaNumeracion) {
  vardes::test::TempDir temporal;
  const fs::path dir = guardar.empty() ? temporal.path() : fs::path(guardar);
  fs::create_directories(dir);
  prueba::OpcionesPaseo o;
  o.Semilla = semilla;
  o.Pasos = pasos;
  o.AlumnosPorCurso = alumnos;
  o.Cursos = cursos;
  o.Omitir = omitir;
  o.CambiarNumeracion = !mismaNumeracion;
#ifdef VARDES_CON_GENERADOR
  o.ImportarEnGenerador = vardes::intercambio::ImportarResultadoOrganizador;
#endif
  if (registro) {
    o.AlDarPaso = [](int paso, const std::string& que) { std::printf("%5d %s\n", paso, que.c_str()); };
    o.AntesDelRun = [](int paso, const std::string& que) {
      std::printf("%5d (empieza) %s\n", paso, que.c_str());
      std::fflush(stdout);
    };
  }
  const auto inicio = std::chrono::steady_clock::now();
  const prueba::ResultadoPaseo r = prueba::Pasear(dir, o);
  const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  if (!r.Fallo.empty()) {
    std::printf("seed %u: step %d failed (%s): %s\n", semilla, r.Pasos, r.PasoFallido.c_str(), r.Fallo.c_str());
    std::printf("replay: bench_organizer --walk %d %u %d %d --log\n", r.Pasos, semilla, alumnos, cursos);
    return 1;
  }
  std::printf("seed %u: %d steps whole in %.1f s (", semilla, r.Pasos, segundos);
  bool primero = true;
  for (const auto& [clase, n] : r.PorClase) {
    std::printf("%s%s %d", primero ? "" : ", ", clase.c_str(), n);
    primero = false;
  }
  std::printf(")\n");
  return 0;
}

// Long walks that once failed: a class without a division given another
// connection when students left without their division joined it (502), a
// subject renamed while one of its divisions was already over its maximum
// (503), and new classes linked to classes of two connections put in the one
// their group's other option block runs in (623 without course edits).
struct PaseoLargo {
  int Pasos;
  uint32_t Semilla;
  int Alumnos, Cursos;
  const char* Omitir = nullptr;  // a kind of step left out
};
const PaseoLargo kPaseosLargos[] = {{785, 502, 400, 3}, {453, 503, 400, 3}, {169, 623, 400, 3, "curso"}};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--walk-long") {
    int fallos = 0;
    for (const PaseoLargo& p : kPaseosLargos)
      fallos += Pasear(p.Pasos, p.Semilla, p.Alumnos, p.Cursos, false, "",
                       p.Omitir ? std::set<std::string>{p.Omitir} : std::set<std::string>{}, false);
    return fallos > 0 ? 1 : 0;
  }
  if (argc >= 4 && std::string(argv[1]) == "--walk") {
    std::vector<std::string> args(argv + 2, argv + argc);
    const bool registro = std::erase(args, "--log") > 0;
    const bool mismaNumeracion = std::erase(args, "--same-numbering") > 0;
    std::set<std::string> omitir;
    for (auto k = std::find(args.begin(), args.end(), "--skip"); k != args.end() && k + 1 != args.end();
         k = std::find(args.begin(), args.end(), "--skip")) {
      omitir.insert(*(k + 1));
      args.erase(k, k + 2);
    }
    std::string guardar;
    if (const auto k = std::find(args.begin(), args.end(), "--keep"); k != args.end() && k + 1 != args.end()) {
      guardar = *(k + 1);
      args.erase(k, k + 2);
    }
    const int pasos = std::atoi(args[0].c_str());
    const auto semilla = static_cast<uint32_t>(std::strtoul(args[1].c_str(), nullptr, 10));
    const int alumnos = args.size() > 2 ? std::atoi(args[2].c_str()) : 120;
    const int cursos = args.size() > 3 ? std::atoi(args[3].c_str()) : 2;
    return Pasear(pasos, semilla, alumnos, cursos, registro, guardar, omitir, mismaNumeracion);
  }
  if (argc == 6 && std::string(argv[1]) == "--write") {
    prueba::OpcionesCurso o;
    o.Alumnos = std::atoi(argv[3]);
    o.Optativas = std::atoi(argv[4]);
    o.Semilla = static_cast<uint32_t>(std::atoi(argv[5]));
    std::error_code ec;
    fs::remove_all(argv[2], ec);  // a folder of its own, written anew
    const prueba::CursoEscrito c = prueba::EscribirCursoOrganizador(argv[2], o);
    std::printf("%s %d %d\n", c.TNC.c_str(), c.Alumnos, c.Grupos);
    return 0;
  }
  if (argc >= 3)
    return Medir(std::atoi(argv[1]), std::atoi(argv[2]), argc > 3 ? static_cast<uint32_t>(std::atoi(argv[3])) : 1,
                 true);
  int fallos = 0;
  fallos += Medir(100, 10, 1, false);
  fallos += Medir(400, 25, 1, true);
  fallos += Medir(1200, 40, 1, true);
  return fallos;
}
