// A seeded walk over what people do with a school's files between sessions
// of the program (copy, rename, move, restore an older data set or settings
// file, drop one, change letter case, read-only files, the window's reader
// and the headless tools, save, reopen), checked after every step.
//   bench_paseo_archivos [--seeds A-B] [--steps N] [--no-tools]
// Prints one line per seed and a closing line; exit 1 on any fault.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

#include "tests/exchange/archivos/archivos_escuela.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  long desde = 1, hasta = 10;
  int pasos = 200;
  bool herramientas = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--seeds" && i + 1 < argc) {
      const std::string v = argv[++i];
      const std::size_t guion = v.find('-');
      desde = std::atol(v.substr(0, guion).c_str());
      hasta = guion == std::string::npos ? desde : std::atol(v.substr(guion + 1).c_str());
    } else if (a == "--steps" && i + 1 < argc) {
      pasos = std::atoi(argv[++i]);
    } else if (a == "--no-tools") {
      herramientas = false;
    } else {
      std::fprintf(stderr, "usage: bench_paseo_archivos [--seeds A-B] [--steps N] [--no-tools]\n");
      return 2;
    }
  }
  const fs::path trabajo = fs::temp_directory_path() / ("bench_paseo_archivos." + std::to_string(::getpid()));
  long total = 0, fallos = 0;
  std::map<std::string, int> cuenta;
  const auto t0 = std::chrono::steady_clock::now();
  for (long semilla = desde; semilla <= hasta; ++semilla) {
    fs::remove_all(trabajo);
    fs::create_directories(trabajo);
    const vardes::archivos::ResultadoPaseo r =
        vardes::archivos::Pasear(static_cast<uint64_t>(semilla), pasos, trabajo, herramientas);
    std::printf("seed %ld: %d steps, %zu faults\n", semilla, r.pasos, r.fallos.size());
    for (const std::string& f : r.fallos) std::printf("  %s\n", f.c_str());
    for (const auto& [k, v] : r.cuenta) cuenta[k] += v;
    total += r.pasos;
    fallos += static_cast<long>(r.fallos.size());
  }
  fs::remove_all(trabajo);
  std::string pasosPorTipo;
  for (const auto& [k, v] : cuenta) pasosPorTipo += (pasosPorTipo.empty() ? "" : ", ") + k + " " + std::to_string(v);
  std::printf("%ld steps over seeds %ld-%ld (%s): %ld faults (%.0f s)\n", total, desde, hasta, pasosPorTipo.c_str(),
              fallos, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  return fallos == 0 ? 0 : 1;
}
