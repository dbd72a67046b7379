// Times the placement and removal of rings, the generator's inner loop, on a
// full-size school: 1,000 groups, 1,000 teachers, 1,000 rooms and 20,000
// sessions in a complete timetable. Prints operations per second.
//
// Usage: bench_placement [seed]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "core/colocacion.h"
#include "core/modelo.h"
#include "testing/synthetic_school.h"

using namespace vardes;
using Reloj = std::chrono::steady_clock;

namespace {

double Segundos(Reloj::time_point desde) {
  return std::chrono::duration<double>(Reloj::now() - desde).count();
}

void Informe(const char* que, long operaciones, double segundos) {
  std::printf("%-44s %9ld ops in %7.3f s  %12.0f ops/s\n", que, operaciones, segundos,
              static_cast<double>(operaciones) / segundos);
}

}  // namespace

int main(int argc, char** argv) {
  const uint32_t semilla = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 1;
  auto mp = sintetica::NuevoModeloOSalir();
  Modelo& m = *mp;

  sintetica::OpcionesEscuela o;
  o.Grupos = 1000;
  o.Profes = 1000;
  o.Aulas = 1000;
  o.Dias = 5;
  o.Horas = 6;
  o.Sesiones = 20000;
  o.Semilla = semilla;
  o.HorarioCompleto = true;
  auto t0 = Reloj::now();
  const sintetica::Escuela e = sintetica::ConstruirEscuela(m, o);
  const int anillos = static_cast<int>(e.Anillos.size());
  std::printf(
      "school: %d groups, %d teachers, %d rooms, %d lines, %d sessions, %d rings, "
      "%d placed, %d lines without teacher; built in %.3f s (seed %u)\n",
      m.NumGrupos, m.NumProfes, m.NumAulas, m.NumAsig, e.Sesiones, anillos, e.Colocados, e.LineasSinProfe, Segundos(t0),
      semilla);
  if (e.Colocados != anillos) {
    std::fprintf(stderr, "the made-up timetable did not fit\n");
    return 1;
  }

  auto anillo = [&e](int k) { return e.Anillos[static_cast<std::size_t>(k)]; };
  auto inicio = [&e](int k) { return e.Inicios[static_cast<std::size_t>(k)]; };

  // 1. Take every ring out and put it back at its cell, over several rounds.
  const int rondas = 20;
  t0 = Reloj::now();
  for (int r = 0; r < rondas; ++r)
    for (int k = 0; k < anillos; ++k) {
      QuitarSesion(m, anillo(k));
      PonerSesion(m, anillo(k), inicio(k));
    }
  Informe("remove + place back (full timetable)", 2L * rondas * anillos, Segundos(t0));

  // 2. Remove every ring, then place every ring.
  t0 = Reloj::now();
  for (int k = 0; k < anillos; ++k) QuitarSesion(m, anillo(k));
  Informe("remove every ring", anillos, Segundos(t0));
  t0 = Reloj::now();
  int colocados = 0;
  for (int k = 0; k < anillos; ++k) colocados += PonerSesion(m, anillo(k), inicio(k));
  Informe("place every ring (empty grids)", anillos, Segundos(t0));
  if (colocados != anillos) std::fprintf(stderr, "only %d of %d rings placed back\n", colocados, anillos);

  // 3. A tenth of the rings out; try them at random cells, as a search does.
  std::mt19937 rng(semilla);
  std::vector<int> fuera;
  for (int k = 0; k < anillos; k += 10) {
    QuitarSesion(m, anillo(k));
    fuera.push_back(k);
  }
  const long intentos = 2000000;
  long aceptados = 0;
  const int semana = m.CeldasSemana();
  t0 = Reloj::now();
  for (long i = 0; i < intentos; ++i) {
    const int k = fuera[rng() % fuera.size()];
    if (PonerSesion(m, anillo(k), static_cast<int>(rng() % static_cast<std::mt19937::result_type>(semana)))) {
      ++aceptados;
      QuitarSesion(m, anillo(k));
    }
  }
  const double s3 = Segundos(t0);
  Informe("place at a random cell (+ remove if placed)", intentos + aceptados, s3);
  std::printf("  %ld of %ld attempts placed (%.1f%%)\n", aceptados, intentos,
              100.0 * static_cast<double>(aceptados) / static_cast<double>(intentos));
  return 0;
}
