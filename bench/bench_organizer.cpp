// The automatic organizer on synthetic courses: 100, 400 and 1,200 students with
// 10, 25 and 40 option subjects (blocks of five, one subject of each per
// student). For each: the types computed, the whole course organized and saved
// (as grupos-org does it), the time of the run alone and of everything, the
// students placed and the groups formed.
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
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
  std::chrono::steady_clock::time_point cero = std::chrono::steady_clock::now();
  double Ahora() override { return std::chrono::duration<double>(std::chrono::steady_clock::now() - cero).count(); }
};

int Medir(int alumnos, int optativas, uint32_t semilla) {
  vardes::test::TempDir dir;
  const fs::path datos = dir.path() / "datos";
  prueba::OpcionesCurso o;
  o.Alumnos = alumnos;
  o.Optativas = optativas;
  o.Semilla = semilla;
  const prueba::CursoEscrito curso = prueba::EscribirCursoOrganizador(datos, o);
  AnfitrionBanco anfitrion;
  PeticionOrganizar p;
  p.CarpetaDatos = datos;
  p.TNC = curso.TNC;
  p.CalcularTipos = true;
  const auto inicio = std::chrono::steady_clock::now();
  const InformeOrganizar r = OrganizarCurso(p, anfitrion);
  const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  if (r.Rechazo) {
    std::printf("%5d students: refused: %s\n", alumnos, r.Rechazo->c_str());
    return 1;
  }
  const char* fin[] = {"complete", "batch not placed", "stopped", "refused"};
  std::printf(
      "%5d students, %2d options, %2d groups, %4d types: run %7.3f s, total %7.3f s; placed %5d, "
      "groups formed %2d, students given a group %5d (%s)\n",
      alumnos, optativas, curso.Grupos, r.Tipos, r.Resultado.Segundos, total, r.Resultado.Colocados, r.Resultado.Grupos,
      r.AlumnosEnGrupo, fin[static_cast<int>(r.Resultado.Fin)]);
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
  if (registro) o.AlDarPaso = [](int paso, const std::string& que) { std::printf("%5d %s\n", paso, que.c_str()); };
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

}  // namespace

int main(int argc, char** argv) {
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
    return Medir(std::atoi(argv[1]), std::atoi(argv[2]), argc > 3 ? static_cast<uint32_t>(std::atoi(argv[3])) : 1);
  int fallos = 0;
  fallos += Medir(100, 10, 1);
  fallos += Medir(400, 25, 1);
  fallos += Medir(1200, 40, 1);
  return fallos;
}
