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
//   bench_organizer --walk ... --all | --include KIND  also the kinds of step added later (left out by default):
//                                                    every one, or the one named ("matar", "disco lleno",
//                                                    "quitar tabla", "teclear alumnos", "insertar y dejar", ...)
//   bench_organizer --kill [--writers a,b] [--last N | --at K] [--students N]
//                                                    each writer of the organizer killed at every system call of
//                                                    its write (or its last N), the data folder opened again by
//                                                    grupos-org from its folder and from another; a line per writer
//   bench_organizer --full-disk [--writers a,b]      each writer on a full disk, with 0, 4 KiB, ... free, until
//                                                    it ends whole; a line per writer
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
#include "tests/organizer/apoyo/matar_organizador.h"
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

// Whether a writer's name holds one of the comma-separated parts of `filtro` (all when empty).
bool Elegido(const std::string& nombre, const std::string& filtro) {
  if (filtro.empty()) return true;
  for (std::size_t desde = 0; desde <= filtro.size();) {
    const std::size_t coma = std::min(filtro.find(',', desde), filtro.size());
    const std::string parte = filtro.substr(desde, coma - desde);
    if (!parte.empty() && nombre.find(parte) != std::string::npos) return true;
    desde = coma + 1;
  }
  return false;
}

// Every writer (or those of `filtro`) killed at each call of its write (its
// last `ultimas` when > 0, or only call `en`); 1 when a kill left a folder wrong.
int MatarEscritores(const std::string& filtro, long ultimas, long en, int alumnos) {
  int fallos = 0, muertes = 0;
  for (const prueba::EscritorOrganizador& e : prueba::EscritoresOrganizador()) {
    if (!Elegido(e.Nombre, filtro)) continue;
    vardes::test::TempDir dir;
    const auto inicio = std::chrono::steady_clock::now();
    const std::string tnc = prueba::PrepararEscritor(e, dir.path() / "base", 1, alumnos);
    const prueba::ResultadoMatarOrganizador r =
        prueba::MatarEnLlamadas(e, dir.path() / "base", tnc, dir.path(), [&](long total) {
          return en > 0 ? std::vector<long>{en} : prueba::Ultimas(total, ultimas > 0 ? ultimas : total);
        });
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    std::printf("%-32s %5ld calls, %5d kills, %3zu faults%s (%.1f s)\n", e.Nombre.c_str(), r.Llamadas, r.Muertes,
                r.Fallos.size(), r.NadaQueEscribir ? ", nothing to write" : "", s);
    for (std::size_t i = 0; i < r.Fallos.size() && i < 12; ++i) std::printf("  %s\n", r.Fallos[i].c_str());
    if (r.Fallos.size() > 12) std::printf("  ... %zu more\n", r.Fallos.size() - 12);
    std::fflush(stdout);
    fallos += static_cast<int>(r.Fallos.size()) + (r.NadaQueEscribir ? 1 : 0);
    muertes += r.Muertes;
  }
  std::printf("%d kills, %d faults\n", muertes, fallos);
  return fallos == 0 ? 0 : 1;
}

// Every in-process writer (or those of `filtro`) on a full disk with 0, 4 KiB,
// 8 KiB, ... free until it ends whole; 1 when one left a folder wrong.
int DiscosLlenos(const std::string& filtro, int alumnos) {
  if (!prueba::HayDiscosLlenos()) {
    std::printf("no mount namespaces here: skipped\n");
    return 0;
  }
  int fallos = 0;
  for (const prueba::EscritorOrganizador& e : prueba::EscritoresOrganizador()) {
    if (!e.Escribir || !Elegido(e.Nombre, filtro)) continue;
    vardes::test::TempDir dir;
    const std::string tnc = prueba::PrepararEscritor(e, dir.path() / "base", 1, alumnos);
    int pruebas = 0, malas = 0;
    long libres = 0;
    std::string ultimo;
    for (;; libres += 4096, ++pruebas) {
      const prueba::ResultadoDiscoLleno r = prueba::EnDiscoLleno(e, dir.path() / "base", tnc, dir.path(), libres);
      if (!r.Fallo.empty()) {
        ++malas;
        std::printf("  %s, %ld bytes free: %s\n", e.Nombre.c_str(), libres, r.Fallo.c_str());
      }
      if (!r.Mensaje.empty()) ultimo = r.Mensaje;
      if (r.Hecho || r.NadaQueEscribir || !r.Fallo.empty() || libres > (64L << 20)) break;
    }
    std::printf("%-32s %3d full disks up to %ld bytes free, %d faults; last message: %s\n", e.Nombre.c_str(),
                pruebas + 1, libres, malas, ultimo.c_str());
    std::fflush(stdout);
    fallos += malas;
  }
  return fallos == 0 ? 0 : 1;
}

// The walk from `semilla` over `pasos` steps; 1 when a check failed.
int Pasear(int pasos, uint32_t semilla, int alumnos, int cursos, bool registro, const std::string& guardar,
           const std::set<std::string>& omitir, bool mismaNumeracion, const std::set<std::string>& incluir = {},
           bool todas = false) {
  vardes::test::TempDir temporal;
  const fs::path dir = guardar.empty() ? temporal.path() : fs::path(guardar);
  fs::create_directories(dir);
  prueba::OpcionesPaseo o;
  o.Semilla = semilla;
  o.Pasos = pasos;
  o.AlumnosPorCurso = alumnos;
  o.Cursos = cursos;
  o.Omitir = omitir;
  o.Incluir = incluir;
  o.Todas = todas;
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
    std::string clases = todas ? " --all" : "";
    for (const std::string& k : incluir) clases += " --include '" + k + "'";
    std::printf("replay: bench_organizer --walk %d %u %d %d%s --log\n", r.Pasos, semilla, alumnos, cursos,
                clases.c_str());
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
  if (argc >= 2 && (std::string(argv[1]) == "--kill" || std::string(argv[1]) == "--full-disk")) {
    std::vector<std::string> args(argv + 2, argv + argc);
    std::string filtro;
    long ultimas = 0, en = 0;
    int alumnos = 40;
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
      if (args[i] == "--writers") filtro = args[i + 1];
      if (args[i] == "--last") ultimas = std::atol(args[i + 1].c_str());
      if (args[i] == "--at") en = std::atol(args[i + 1].c_str());
      if (args[i] == "--students") alumnos = std::atoi(args[i + 1].c_str());
    }
    return std::string(argv[1]) == "--kill" ? MatarEscritores(filtro, ultimas, en, alumnos)
                                            : DiscosLlenos(filtro, alumnos);
  }
  if (argc >= 4 && std::string(argv[1]) == "--walk") {
    std::vector<std::string> args(argv + 2, argv + argc);
    const bool registro = std::erase(args, "--log") > 0;
    const bool mismaNumeracion = std::erase(args, "--same-numbering") > 0;
    const bool todas = std::erase(args, "--all") > 0;
    std::set<std::string> omitir, incluir;
    for (auto k = std::find(args.begin(), args.end(), "--skip"); k != args.end() && k + 1 != args.end();
         k = std::find(args.begin(), args.end(), "--skip")) {
      omitir.insert(*(k + 1));
      args.erase(k, k + 2);
    }
    for (auto k = std::find(args.begin(), args.end(), "--include"); k != args.end() && k + 1 != args.end();
         k = std::find(args.begin(), args.end(), "--include")) {
      incluir.insert(*(k + 1));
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
    return Pasear(pasos, semilla, alumnos, cursos, registro, guardar, omitir, mismaNumeracion, incluir, todas);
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
