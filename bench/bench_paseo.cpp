// Walks the main window (offscreen) with seeded steps, as the tests' short
// walk does, for as long as asked, on one seed or a range of them; after
// every step the data set's wholeness is checked. On a failure it prints the
// seed, the step number, the step and what broke, with the command line
// that replays the walk up to that step, and ends with status 1.
//
// Usage: bench_paseo [--seed N | --seeds A-B] [--steps N] [--exclude KIND]... [--only KIND,KIND...]
//                    [--all] [--verbose] [--no-reopen-check]
//        bench_paseo --list-kinds
//        bench_paseo --check FILE.DAT
// (defaults: seed 1, 200 steps; KIND is a step kind such as CeldaLinea, Cruce,
// SalvarReabrir; --only takes only the kinds listed, and is the only way to take Departamento, the
// department exchange, and the kinds added after it, except --all, which takes every kind; --verbose prints every step;
// --no-reopen-check writes and reads the data set back only after the steps that save). --list-kinds prints the step
// kinds with the weight each is drawn with; --check prints what the walk's check finds in a data-set file read with its
// settings (every line's sessions, the file written and read back, the rules the data state), and ends with status 1
// when it finds anything.
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "core/archivo_datos.h"
#include "core/conjunto_datos.h"
#include "core/revision.h"
#include "platform/text.h"
#include "platform/ui/aplicacion.h"
#include "tests/shell/paseo/paseo.h"
#include "tests/support/temp_dir.h"

using namespace vardes::ui::paseo;

namespace {

int Uso() {
  std::fprintf(stderr,
               "uso: bench_paseo [--seed N | --seeds A-B] [--steps N] [--exclude TIPO]... [--only TIPO,TIPO...] "
               "[--all] [--verbose] "
               "[--no-reopen-check]\n"
               "       bench_paseo --list-kinds\n"
               "       bench_paseo --check ARCHIVO.DAT\n");
  return 2;
}

int ListarTipos() {
  for (int k = 0; k < NUM_TIPOS_PASO; ++k)
    std::printf("%-20s %d\n", NombreTipo(static_cast<TipoPaso>(k)), PesoTipo(static_cast<TipoPaso>(k)));
  return 0;
}

// The check's findings of a data-set file, read as the program opens it.
int Revisar(const char* archivo) {
  std::unique_ptr<vardes::Modelo> m = vardes::NuevoModelo();
  if (!m) return 2;
  const vardes::ResultadoLectura r = vardes::LeerArchivoDatos(archivo, *m, {}, vardes::EstadoModelo::Nuevo);
  if (!r.ok()) {
    std::fprintf(stderr, "%s no se puede leer: %s\n", archivo, r.detalle.c_str());
    return 2;
  }
  vardes::Configuracion c = vardes::AjustesDeArchivo(archivo);
  std::vector<std::string> dias;
  for (int d = 0; d < std::clamp<int>(m->Dias, 0, 7); ++d)
    dias.push_back(vardes::text::cp1252ToUtf8(vardes::text::fieldView(c.NombresDias[d])));
  vardes::test::TempDir carpeta;
  const auto h = vardes::RevisarDatos(*m, c, carpeta.path(), dias);
  std::printf("%s", vardes::TextoRevision(h).c_str());
  std::printf("%zu hallazgos\n", h.size());
  return h.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  uint32_t desde = 1, hasta = 1;
  OpcionesPaseo o;
  o.Pasos = 200;
  bool detalle = false;
  if (argc == 2 && std::strcmp(argv[1], "--list-kinds") == 0) return ListarTipos();
  if (argc == 3 && std::strcmp(argv[1], "--check") == 0) return Revisar(argv[2]);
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
    } else if (a == "--only") {
      // Only the kinds named (comma-separated): the others are left out.
      const char* v = valor();
      if (!v) return Uso();
      std::set<TipoPaso> solo;
      std::string lista = v;
      for (std::size_t pos = 0; pos <= lista.size();) {
        const std::size_t fin = std::min(lista.find(',', pos), lista.size());
        const auto t = TipoDeNombre(lista.substr(pos, fin - pos));
        if (!t) {
          std::fprintf(stderr, "tipo de paso desconocido: %s\n", lista.substr(pos, fin - pos).c_str());
          return Uso();
        }
        solo.insert(*t);
        pos = fin + 1;
      }
      o.Excluidos.clear();
      for (int k = 0; k < NUM_TIPOS_PASO; ++k)
        if (!solo.count(static_cast<TipoPaso>(k))) o.Excluidos.insert(static_cast<TipoPaso>(k));
    } else if (a == "--all") {
      o.Excluidos.clear();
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
