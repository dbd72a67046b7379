// Kills every writer of a school's pair (Salvar, Salvar como, the kept state,
// the automatic backup, the merge's result, vardes-gen -o, vardes-dat resave)
// at each system call of its write in turn, reopens the school as the window
// does and compares its data set with the old and the new one and its
// settings (day names, hour rows and labels, printed words, cell layouts)
// with the school's.
//   bench_matar [--writers a,b]   (names as listed, or parts of them)
// Prints one line per writer and a closing line; exit 1 when any kill left
// a school with another data set, the defaults or a settings file gone.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "tests/exchange/archivos/archivos_escuela.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::string filtro;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--writers") == 0) filtro = argv[i + 1];
  const fs::path trabajo = fs::temp_directory_path() / ("bench_matar." + std::to_string(::getpid()));
  int muertes = 0, fallos = 0, conDefecto = 0;
  for (const vardes::archivos::Escritor& e : vardes::archivos::Escritores()) {
    if (!filtro.empty()) {
      bool elegido = false;
      std::size_t desde = 0;
      while (desde <= filtro.size()) {
        const std::size_t coma = filtro.find(',', desde);
        const std::string parte = filtro.substr(desde, coma - desde);
        elegido = elegido || (!parte.empty() && e.nombre.find(parte) != std::string::npos);
        if (coma == std::string::npos) break;
        desde = coma + 1;
      }
      if (!elegido) continue;
    }
    fs::remove_all(trabajo);
    fs::create_directories(trabajo);
    const auto t0 = std::chrono::steady_clock::now();
    const vardes::archivos::ResultadoMatar r = vardes::archivos::MatarEnCadaLlamada(e, trabajo);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%-45s %4d kills, %4d reopened with the school's settings, %zu faults (%.1f s)\n", e.nombre.c_str(),
                r.muertes, r.reabiertas, r.fallos.size(), s);
    for (const std::string& f : r.fallos) {
      std::printf("  %s\n", f.c_str());
      conDefecto += f.find("por defecto") != std::string::npos;
    }
    muertes += r.muertes;
    fallos += static_cast<int>(r.fallos.size());
  }
  fs::remove_all(trabajo);
  if (conDefecto == 0)
    std::printf("%d kills: no school reopened with defaults; %d faults\n", muertes, fallos);
  else
    std::printf("%d kills: %d schools reopened with defaults; %d faults\n", muertes, conDefecto, fallos);
  return fallos == 0 ? 0 : 1;
}
