#pragma once
// A synthetic school for benchmarks and tests: subject names, groups, teachers,
// rooms, subject lines with realistic weekly hours and session patterns, some
// forbidden and avoided cells, and the sessions stacked into rings (the units
// of a block in one ring, two groups' simultaneous hours of a connection in
// another). The same options and seed always give the same school.
//
// The school is built from a timetable made up first, so every ring has a
// start cell at which the whole school fits together; with HorarioCompleto the
// rings are also placed there. Connection matrices are not built (key
// assignment does that).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/modelo.h"

namespace vardes::sintetica {

struct OpcionesEscuela {
  int Grupos = 40;
  int Profes = 60;
  int Aulas = 40;
  int Dias = 5;
  int Horas = 6;
  // Sessions of the whole school (one per hour of a group); 0 gives each group
  // five sixths of its week. Limited by the week and by MaxSesiones.
  int Sesiones = 0;
  uint32_t Semilla = 1;
  // Place every ring at its start cell of the made-up timetable.
  bool HorarioCompleto = false;
  // Pairs of groups of the same course share one hour in a connection.
  bool Conexiones = true;
  // Share of each teacher's free cells marked "x" (forbidden) and "p" (avoid).
  double Prohibidas = 0.03;
  double Evitadas = 0.05;
  // Names of a real school: teachers by name and surnames, groups by course
  // ("1ESOA" ... "2BACB", two groups a course), rooms by their use.
  bool NombresReales = false;
  // The hour of the day after which the break comes (0: no break).
  int Recreo = 0;
  // Codes of ten characters with accents, as schools that spell codes out
  // write them: MATEMÁTICA, PROFÉS0001, 1ºCURSOA00, SALÓN00001.
  bool CodigosLargos = false;
};

// The options of a school of `sesiones` sessions whose groups take
// `horasGrupo` hours a week: one and a half teachers and 1.1 rooms a group,
// within the capacities.
inline OpcionesEscuela OpcionesPorSesiones(int sesiones, int horasGrupo = 25) {
  OpcionesEscuela o;
  o.Grupos = std::max(2, sesiones / horasGrupo);
  o.Profes = std::min(MaxProfes, o.Grupos * 3 / 2);
  o.Aulas = std::min(MaxAulas, o.Grupos + o.Grupos / 10);
  o.Sesiones = sesiones;
  return o;
}

struct Escuela {
  int Sesiones = 0;          // sessions 0 .. Sesiones - 1
  std::vector<int> Anillos;  // first session of each ring
  std::vector<int> Inicios;  // start cell of each ring in the made-up timetable
  int Colocados = 0;         // rings placed (HorarioCompleto)
  int LineasSinProfe = 0;    // lines no teacher was free for
};

// Clears the model (which must be reserved) and fills it with a school.
Escuela ConstruirEscuela(Modelo& m, const OpcionesEscuela& opciones);

// A new model for a benchmark; when memory runs out the message goes to
// standard error and the program ends.
std::unique_ptr<Modelo> NuevoModeloOSalir();

}  // namespace vardes::sintetica
