// Times the solution view over a large solved school: a synthetic school of
// 20,000 sessions (testing/) placed by a generation run ("PonerTodas"),
// then every row and cell of the "all groups" view built (the work of a full
// repaint or of printing the overview), the cells of one group's timetable,
// the statistics of every group, the placed-sessions list and the clipboard
// text of all groups. Prints the first, the median and the worst time of
// each over the repeats.
//
// Usage: bench_solution [sessions] [seed] [repeats]   (defaults 20000, 1, 20)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/configuracion.h"
#include "core/modelo.h"
#include "generation/generador.h"
#include "generation/nucleo.h"
#include "solution/estadisticas.h"
#include "solution/listas.h"
#include "solution/portapapeles.h"
#include "solution/vista.h"
#include "testing/anfitrion_reloj.h"
#include "testing/escuela_factible.h"
#include "testing/synthetic_school.h"

using namespace vardes;
using Reloj = std::chrono::steady_clock;

namespace {

// A school of about `sesiones` sessions, 25 of 30 weekly hours per group,
// placed by the generator.
std::unique_ptr<Modelo> EscuelaResuelta(int sesiones, uint32_t semilla, double& segundos) {
  auto mp = sintetica::NuevoModeloOSalir();
  sintetica::OpcionesEscuela o = sintetica::OpcionesPorSesiones(sesiones);
  o.Semilla = semilla;
  sintetica::AjustarEscuelaFactible(*mp, sintetica::ConstruirEscuela(*mp, o));
  PreparacionGeneracion prep;
  sintetica::AnfitrionReloj anfitrion;
  Generador g(*mp, anfitrion, ServiciosDelNucleo(prep));
  g.Ajustes.Parametros.TiempoParada = 0;
  g.Ajustes.CarpetaRespaldo = "/nonexistent";
  g.IniciarAzar(semilla);
  g.Ajustes.ModoGeneracion = "PonerTodas";
  g.FormCreate();
  const auto t0 = Reloj::now();
  g.Ejecutar();
  segundos = std::chrono::duration<double>(Reloj::now() - t0).count();
  return mp;
}

struct Medida {
  std::vector<double> ms;
  void Anotar(Reloj::time_point t0) {
    ms.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - t0).count());
  }
  // The first run is apart: it touches the memory of the view's caches and cells for the first time.
  void Imprimir(const char* que, const std::string& detalle) {
    const double primera = ms.front();
    std::sort(ms.begin(), ms.end());
    std::printf("  %-38s first %7.2f ms, median %7.2f ms, worst %7.2f ms  (%s)\n", que, primera, ms[ms.size() / 2],
                ms.back(), detalle.c_str());
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int sesiones = argc > 1 ? std::atoi(argv[1]) : 20000;
  const uint32_t semilla = argc > 2 ? static_cast<uint32_t>(std::atoi(argv[2])) : 1;
  const int repeticiones = argc > 3 ? std::max(1, std::atoi(argv[3])) : 20;
  double generacion = 0;
  auto mp = EscuelaResuelta(sesiones, semilla, generacion);
  const Modelo& m = *mp;
  int colocadas = 0, reales = 0;
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    const TSesion& x = m.ListaSesiones[i];
    if (x.IndAsig < 0 || x.IndAsig >= MaxAsig) continue;
    ++reales;
    colocadas += x.Inicio >= 0;
  }
  std::printf("solution view: %d sessions (%d placed by a %.1f s generation run), %d groups, %d teachers, %d rooms\n",
              reales, colocadas, generacion, m.NumGrupos, m.NumProfes, m.NumAulas);

  Configuracion cfg;
  cfg.Dias = m.Dias;
  cfg.Horas = m.Horas;
  Medida todas, una, estadisticas, lista, portapapeles;
  std::size_t celdas = 0, lineas = 0, caracteres = 0, filas = 0;
  for (int r = 0; r < repeticiones; ++r) {
    // Every row and cell of the all-groups view, kept as a printout keeps them.
    auto t0 = Reloj::now();
    VistaSolucion v(m, cfg, VISTA_GRUPOS);
    const GeometriaRejilla g = v.ConfigurarRejilla();
    std::vector<ContenidoCelda> vista(static_cast<std::size_t>(g.Filas) * static_cast<std::size_t>(g.Columnas));
    std::size_t i = 0;  // row by row, as the vector is laid out
    for (int fila = 0; fila < g.Filas; ++fila)
      for (int col = 0; col < g.Columnas; ++col) v.Celda(col, fila, g, vista[i++]);
    todas.Anotar(t0);
    celdas = vista.size();
    lineas = 0;
    for (const ContenidoCelda& c : vista) lineas += c.Lineas.size();

    // One group's timetable, as a one-group window repaints it.
    t0 = Reloj::now();
    VistaSolucion grupo(m, cfg, VISTA_GRUPO);
    const GeometriaRejilla gg = grupo.ConfigurarRejilla();
    ContenidoCelda c;
    for (int fila = 0; fila < gg.Filas; ++fila)
      for (int col = 0; col < gg.Columnas; ++col) grupo.Celda(col, fila, gg, c);
    una.Anotar(t0);

    t0 = Reloj::now();
    for (int e = 0; e < m.NumGrupos; ++e) (void)TextoEstadistica(m, VISTA_GRUPOS, e);
    estadisticas.Anotar(t0);

    t0 = Reloj::now();
    filas = FilasListaSoluc(m, ListaSoluc::Colocadas, {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES"}, {}).size();
    lista.Anotar(t0);

    t0 = Reloj::now();
    OpcionesPortapapeles o;
    o.Dias = o.Horas = true;
    caracteres = TextoPortapapeles(v, o, FilasDelModelo(m, TipoRecurso::Grupo))->size();
    portapapeles.Anotar(t0);
  }
  todas.Imprimir("all-groups view, every row and cell",
                 std::to_string(celdas) + " cells, " + std::to_string(lineas) + " lines");
  una.Imprimir("one group's timetable", "31 cells");
  estadisticas.Imprimir("statistics text of every group", std::to_string(m.NumGrupos) + " groups");
  lista.Imprimir("placed-sessions list rows", std::to_string(filas) + " rows");
  portapapeles.Imprimir("clipboard text of all groups", std::to_string(caracteres) + " bytes");
  return 0;
}
