// Times complete generations ("PonerTodas") of synthetic schools of about 300,
// 1,200 and 3,000 sessions (forbidden and avoided cells, two-hour blocks,
// connections, rooms shared by two or three groups), five seeds each. The
// schools are feasible by construction: each is built from a made-up complete
// timetable. Prints per size the median and worst time to complete placement,
// sessions placed, displacement-search calls and feasibility tests per second
// and the process's peak memory.
//
// Usage: bench_generation [seeds] [power] [hours of each group a week] [size...]
// (defaults 5, 3, 25 of the 30 hours of the week, sizes 300 1200 3000)
//        bench_generation --write FILE.DAT [size] [seed] [hours of each group a week]
//                         [--days N] [--periods N] [--break H] [--long-codes] [--real-names]
// writes such a school, unplaced, as a data set for vardes-gen: by default 5
// days of 6 periods, each group taking five sixths of the week; --break puts
// the break after period H, --long-codes gives every code ten characters with
// accents and --real-names names the first teachers and groups as a school
// does.
//        bench_generation --write-example FILE.DAT
// writes the example school delivered in data/.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/archivo_datos.h"
#include "core/configuracion.h"
#include "core/modelo.h"
#include "generation/generador.h"
#include "generation/nucleo.h"
#include "testing/anfitrion_reloj.h"
#include "testing/escuela_factible.h"
#include "testing/synthetic_school.h"

using namespace vardes;
using Reloj = std::chrono::steady_clock;

namespace {

long PicoMemoriaKB() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_maxrss;
}

struct Resultado {
  double segundos = 0;
  int sesiones = 0, colocadas = 0;
  uint64_t recurre = 0, viabilidad = 0, reanudaciones = 0, fallidos = 0;
};

Resultado Generar(int sesiones, uint32_t semilla, int potencia, int horasGrupo) {
  auto mp = sintetica::EscuelaFactible(sesiones, semilla, horasGrupo);
  Modelo& m = *mp;

  PreparacionGeneracion prep;
  sintetica::AnfitrionReloj anfitrion;
  Generador g(m, anfitrion, ServiciosDelNucleo(prep));
  g.Ajustes.Parametros.Potencia = static_cast<uint8_t>(potencia);
  g.Ajustes.Parametros.TiempoParada = 0;
  g.Ajustes.CarpetaRespaldo = "/nonexistent";  // the host writes no backup
  g.IniciarAzar(semilla);
  g.Ajustes.ModoGeneracion = "PonerTodas";
  g.FormCreate();
  const auto t0 = Reloj::now();
  g.Ejecutar();
  Resultado r;
  r.segundos = std::chrono::duration<double>(Reloj::now() - t0).count();
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    const TSesion& x = m.ListaSesiones[i];
    if (x.IndAsig < 0 || x.IndAsig >= MaxAsig) continue;
    ++r.sesiones;
    r.colocadas += x.Inicio >= 0;
  }
  r.recurre = g.Estado.Metricas.LlamadasRecurre;
  r.viabilidad = g.Estado.Metricas.PruebasViabilidad;
  r.reanudaciones = g.Estado.Metricas.Reanudaciones;
  r.fallidos = g.Estado.Metricas.BloquesFallidos;
  return r;
}

// The school of "--write FILE.DAT [size] [seed] [hours] [flags]"; the program
// ends with the usage on a flag it does not know.
sintetica::OpcionesEscuela OpcionesEscribir(int argc, char** argv) {
  std::vector<int> numeros;
  int dias = 5, horas = 6, recreo = 0;
  bool largos = false, reales = false;
  for (int k = 3; k < argc; ++k) {
    const std::string a = argv[k];
    const bool valor = k + 1 < argc;
    if (a == "--days" && valor)
      dias = std::clamp(std::atoi(argv[++k]), 1, int(MAX_DIAS));
    else if (a == "--periods" && valor)
      horas = std::clamp(std::atoi(argv[++k]), 1, int(MAX_HORAS));
    else if (a == "--break" && valor)
      recreo = std::atoi(argv[++k]);
    else if (a == "--long-codes")
      largos = true;
    else if (a == "--real-names")
      reales = true;
    else if (!a.starts_with("--"))
      numeros.push_back(std::atoi(a.c_str()));
    else {
      std::fprintf(stderr,
                   "usage: bench_generation --write FILE.DAT [size] [seed] [hours of each group a week]\n"
                   "       [--days N] [--periods N] [--break H] [--long-codes] [--real-names]\n");
      std::exit(2);
    }
  }
  const int semana = dias * horas;
  const int horasGrupo = numeros.size() > 2 ? std::clamp(numeros[2], 1, semana) : semana * 5 / 6;
  sintetica::OpcionesEscuela o = sintetica::OpcionesPorSesiones(numeros.empty() ? 1200 : numeros[0], horasGrupo);
  o.Semilla = numeros.size() > 1 ? uint32_t(numeros[1]) : 1;
  o.Dias = dias;
  o.Horas = horas;
  o.Recreo = recreo;
  o.CodigosLargos = largos;
  o.NombresReales = reales;
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string orden = argc > 2 ? argv[1] : "";
  if (orden == "--write" || orden == "--write-example") {
    auto m = orden == "--write-example" ? sintetica::EscuelaEjemplo()
                                        : sintetica::EscuelaFactible(OpcionesEscribir(argc, argv));
    std::string error;
    if (!EscribirArchivoDatos(*m, argv[2], &error)) {
      std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
      return 1;
    }
    // The example's own settings beside it: the cell layouts the program
    // starts with, showing all its hours whatever grid the settings in use
    // have.
    if (orden == "--write-example") {
      Configuracion c;
      ConfigPorDefecto(c, ".", DimensionesVentana{1280, 800, 800});
      c.Dias = m->Dias;
      c.Horas = m->Horas;
      std::copy(std::begin(m->Cortes), std::end(m->Cortes), std::begin(c.Cortes));
      c.MaxHoras = m->MaxHoras;
      c.MinHoras = m->MinHoras;
      for (int vista = 0; vista < NUM_VISTAS_CONF; ++vista) ModeloCelda(c.ConfCelda[vista], vista, false, m->Horas);
      const std::filesystem::path cfg = RutaConfigDatos(argv[2]);
      if (!SalvarConfig(c, 2, cfg, &error)) {
        std::fprintf(stderr, "%s: %s\n", cfg.string().c_str(), error.c_str());
        return 1;
      }
    }
    return 0;
  }
  const int semillas = argc > 1 ? std::atoi(argv[1]) : 5;
  // "--help", or a count of seeds that is no number, gets the usage, not a run of nothing.
  if (semillas < 1) {
    std::fprintf(stderr,
                 "usage: bench_generation [seeds] [power] [hours of each group a week] [size...]\n"
                 "       bench_generation --write FILE.DAT [size] [seed] [hours of each group a week]\n"
                 "       [--days N] [--periods N] [--break H] [--long-codes] [--real-names]\n"
                 "       bench_generation --write-example FILE.DAT\n");
    return 2;
  }
  const int potencia = argc > 2 ? std::atoi(argv[2]) : 3;
  const int horasGrupo = argc > 3 ? std::clamp(std::atoi(argv[3]), 1, 30) : 25;
  std::vector<int> tamanos;
  for (int k = 4; k < argc; ++k) tamanos.push_back(std::atoi(argv[k]));
  if (tamanos.empty()) tamanos = {300, 1200, 3000};
  std::printf("generation \"PonerTodas\", power %d, %d seeds per size, %d of 30 hours of each group taken\n", potencia,
              semillas, horasGrupo);
  for (int n : tamanos) {
    std::vector<Resultado> rs;
    for (int s = 1; s <= semillas; ++s) {
      rs.push_back(Generar(n, uint32_t(s), potencia, horasGrupo));
      const Resultado& r = rs.back();
      std::printf(
          "  %5d sessions seed %d: %8.3f s, placed %d/%d, %llu searches (%llu feasibility tests), "
          "%llu failed blocks, %llu resumes\n",
          n, s, r.segundos, r.colocadas, r.sesiones, static_cast<unsigned long long>(r.recurre),
          static_cast<unsigned long long>(r.viabilidad), static_cast<unsigned long long>(r.fallidos),
          static_cast<unsigned long long>(r.reanudaciones));
      std::fflush(stdout);
    }
    std::vector<double> t;
    double recurre = 0, viabilidad = 0, segundos = 0;
    int colocadas = 0, total = 0;
    for (const Resultado& r : rs) {
      t.push_back(r.segundos);
      recurre += double(r.recurre);
      viabilidad += double(r.viabilidad);
      segundos += r.segundos;
      colocadas += r.colocadas;
      total += r.sesiones;
    }
    std::sort(t.begin(), t.end());
    std::printf(
        "%5d sessions: median %.3f s, worst %.3f s, placed %d of %d, %.0f searches/s, "
        "%.0f feasibility tests/s, peak memory %ld MB\n",
        n, t[t.size() / 2], t.back(), colocadas, total, segundos > 0 ? recurre / segundos : 0.0,
        segundos > 0 ? viabilidad / segundos : 0.0, PicoMemoriaKB() / 1024);
  }
  return 0;
}
