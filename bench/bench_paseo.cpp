// Walks the main window (offscreen) with seeded steps, as the tests' short
// walk does, for as long as asked, on one seed or a range of them; after
// every step the data set's wholeness is checked. On a failure it prints the
// seed, the step number, the step and what broke, with the command line
// that replays the walk up to that step, and ends with status 1.
//
// Usage: bench_paseo [--seed N | --seeds A-B] [--steps N] [--exclude KIND]...
//                    [--verbose] [--no-reopen-check]
// (defaults: seed 1, 200 steps; KIND is a step kind such as CeldaLinea, Cruce,
// SalvarReabrir; --verbose prints every step; --no-reopen-check writes and
// reads the data set back only after the steps that save).
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/ui/aplicacion.h"
#include "tests/shell/paseo/paseo.h"
#include "tests/support/temp_dir.h"

using namespace vardes::ui::paseo;

namespace {

int Uso() {
  std::fprintf(stderr,
               "uso: bench_paseo [--seed N | --seeds A-B] [--steps N] [--exclude TIPO]... [--verbose] "
               "[--no-reopen-check]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  uint32_t desde = 1, hasta = 1;
  OpcionesPaseo o;
  o.Pasos = 200;
  bool detalle = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto valor = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--seed") {
      const char* v = valor();
      if (!v) return Uso();
      desde = hasta = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
    } else if (a == "--seeds") {
      const char* v = valor();
      if (!v || !std::strchr(v, '-')) return Uso();
      desde = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
      hasta = static_cast<uint32_t>(std::strtoul(std::strchr(v, '-') + 1, nullptr, 10));
    } else if (a == "--steps") {
      const char* v = valor();
      if (!v) return Uso();
      o.Pasos = std::atoi(v);
    } else if (a == "--exclude") {
      const char* v = valor();
      const auto t = v ? TipoDeNombre(v) : std::nullopt;
      if (!t) {
        std::fprintf(stderr, "tipo de paso desconocido: %s\n", v ? v : "");
        return Uso();
      }
      o.Excluidos.insert(*t);
    } else if (a == "--verbose") {
      detalle = true;
    } else if (a == "--no-reopen-check") {
      o.ReaperturaCadaPaso = false;
    } else {
      return Uso();
    }
  }
  if (o.Pasos <= 0 || hasta < desde) return Uso();
  vardes::ui::Aplicacion app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  int total = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (uint32_t semilla = desde; semilla <= hasta; ++semilla) {
    o.Semilla = semilla;
    if (detalle)
      o.Registro = [semilla](int n, const std::string& texto) {
        std::printf("[%u] %d: %s\n", semilla, n, texto.c_str());
        std::fflush(stdout);
      };
    vardes::test::TempDir programa, datos;
    const ResultadoPaseo r = Pasear(o, programa.path(), datos.path());
    total += r.Pasos;
    if (r.Fallo) {
      std::printf("%s", TextoFallo(o, *r.Fallo).c_str());
      return 1;
    }
    std::printf("semilla %u: %d pasos sin fallo\n", semilla, r.Pasos);
    std::fflush(stdout);
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("%d pasos en %.1f s, ninguna falta\n", total, s);
  return 0;
}
