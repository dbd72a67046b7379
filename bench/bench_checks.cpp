// Times the data checks on synthetic schools up to full capacity (1,000
// groups, teachers and rooms, 10,000 subject lines): the full check on the
// model alone, the full check through the working tables (display order from
// the tables, the error list in errores.dbf), and the checks numbering runs
// before a generation, warnings included. Prints each time and its cost per
// line, so that the growth with the number of lines shows; once on clean
// data and once with a fault row for every line.
//
// Usage: bench_checks [seed]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/claves.h"
#include "core/comprobaciones_previas.h"
#include "core/modelo.h"
#include "core/numeracion.h"
#include "entry/comprobacion_datos.h"
#include "entry/entorno_previas.h"
#include "entry/errores.h"
#include "platform/text.h"
#include "tables/crear_tablas.h"
#include "tables/marco_tablas.h"
#include "tables/modulo.h"
#include "testing/synthetic_school.h"

using namespace vardes;
using Reloj = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

double Segundos(Reloj::time_point desde) {
  return std::chrono::duration<double>(Reloj::now() - desde).count();
}

// Cuts the first session off lines outside connections that have two or more,
// into a line of its own with the same subject, group, teacher and room,
// until there are `lineas` lines. The week's sessions stay the same.
void CortarLineas(Modelo& m, int lineas) {
  for (bool cortada = true; cortada;) {
    cortada = false;
    for (int i = 0, n0 = m.NumAsig; i < n0 && m.NumAsig < std::min(lineas, MaxAsig); ++i) {
      TAsig& a = m.ListaAsig[i];
      const std::size_t n = std::strlen(a.Sesi);
      if (a.NCon != static_cast<int16_t>(VACIO) || n < 2) continue;
      TAsig& b = m.ListaAsig[m.NumAsig];
      b = a;
      b.Id = m.NumAsig++;
      const int primera = a.Sesi[0] - '0';
      text::copyToField(b.Sesi, std::string(1, a.Sesi[0]));
      text::copyToField(b.NHoras, std::to_string(primera));
      std::memmove(a.Sesi, a.Sesi + 1, n);
      text::copyToField(a.NHoras, std::to_string(std::atoi(a.NHoras) - primera));
      cortada = true;
    }
  }
}

struct Filas {
  int total = 0, fallos = 0;
};
Filas Contar(const ListaErrores& e) {
  Filas f;
  for (const FilaError& x : e.Filas()) {
    ++f.total;
    f.fallos += x.Linea >= 0 ? 1 : 0;
  }
  return f;
}

struct Tamano {
  int grupos, sesiones, lineas;
};

void Medir(const Tamano& t, uint32_t semilla, const fs::path& carpeta, bool conFallos) {
  auto mp = sintetica::NuevoModeloOSalir();
  Modelo& m = *mp;
  sintetica::OpcionesEscuela o;
  o.Grupos = o.Profes = o.Aulas = t.grupos;
  o.Sesiones = t.sesiones;
  o.Semilla = semilla;
  sintetica::ConstruirEscuela(m, o);
  CortarLineas(m, t.lineas);
  if (conFallos)  // every line names an unknown room: one row each
    for (int i = 0; i < m.NumAsig; ++i) text::copyToField(m.ListaAsig[i].Aula[0], "XX");
  m.ComprobacionActiva = 1;
  Preparacion p;
  m.ClavesPendientes = 1;
  AsignaClav(m, p);

  // The full check on the model alone.
  ListaErrores enMemoria(m);
  ComprobacionDatos modelo(m, enMemoria);
  modelo.Prep = &p;
  auto t0 = Reloj::now();
  const int r1 = modelo.ComprobarDatos();
  const double tModelo = Segundos(t0);
  const Filas f1 = Contar(enMemoria);

  // The full check through the working tables.
  fs::remove_all(carpeta);
  fs::create_directories(carpeta);
  TDataMod dm(carpeta);
  if (!CrearTablas(dm)) {
    std::fprintf(stderr, "the working tables could not be created\n");
    std::exit(1);
  }
  MarcoDatosTablas marco(dm, m);
  marco.Prep = &p;
  t0 = Reloj::now();
  marco.CargarTablas();
  const double tCargar = Segundos(t0);
  ListaErrores enTabla(m, dm.TablaErrores);
  ComprobacionDatos tablas(m, enTabla, &marco);
  t0 = Reloj::now();
  const int r2 = tablas.ComprobarDatos();
  const double tTablas = Segundos(t0);
  const Filas f2 = Contar(enTabla);

  // The checks before a generation, warnings included, on the model alone.
  EntornoPrevias entorno(modelo);
  entorno.Pregunta = [](std::string_view) { return true; };
  ComprobacionesPrevias previas(entorno);
  TrabajoNumeracion trabajo;
  m.HacerComprobaciones = 1;
  m.ClavesPendientes = 1;
  t0 = Reloj::now();
  const int r3 = Numerar(m, p, trabajo, &previas);
  const double tPrevias = Segundos(t0);
  const Filas f3 = Contar(enMemoria);

  const double porLinea = 1e6 / std::max(1, m.NumAsig);
  std::printf(
      "%6d lines %4d groups %4d teachers %4d rooms | full check %7.4f s (%5.2f us/line, %d, %d faults)"
      " | through tables %7.4f s (%5.2f us/line, %d, %d faults; tables filled in %.3f s)"
      " | before a run %7.3f s (%6.1f us/line, result %d, %d rows, %d faults or warnings)\n",
      m.NumAsig, m.NumGrupos, m.NumProfes, m.NumAulas, tModelo, tModelo * porLinea, r1, f1.fallos, tTablas,
      tTablas * porLinea, r2, f2.fallos, tCargar, tPrevias, tPrevias * porLinea, r3, f3.total, f3.fallos);
}

}  // namespace

int main(int argc, char** argv) {
  const uint32_t semilla = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 1;
  const fs::path raiz = fs::temp_directory_path() / ("vardes-bench-checks-" + std::to_string(::getpid()));
  ::setenv("VARDES_ROOT", raiz.c_str(), 1);
  for (bool conFallos : {false, true}) {
    std::printf("data checks on synthetic schools (seed %u), %s\n", semilla,
                conFallos ? "every line faulty" : "clean data");
    for (const Tamano& t :
         {Tamano{125, 2500, 1250}, Tamano{250, 5000, 2500}, Tamano{500, 10000, 5000}, Tamano{1000, 20000, 10000}})
      Medir(t, semilla, raiz / "programa", conFallos);
  }
  fs::remove_all(raiz);
  return 0;
}
