#pragma once
// The statistics of one timetable that the session inspector shows under the
// grid: hours placed and still unplaced, gaps and time at school, and the
// sessions reassigned to someone else.
#include <optional>
#include <string>

#include "core/modelo.h"

namespace vardes {

// The four measures of EstadisticaHorario, in half-slots.
struct EstadisticaEntidad {
  int Permanencia = 0;  // from the first to the last occupied half-slot of each part of each day
  int Huecos = 0;       // empty half-slots inside those spans
  int SinPoner = 0;     // load not yet placed (never negative)
  int Puestas = 0;      // occupied half-slots, every room layer counted
};

// Measures the timetable of entity `entidad` of the kind. False, with `e`
// untouched, when the slot is free or outside the kind's list. The day's parts
// end at each break (Cortes) and at the day's end; a break at the day's end or
// a break given twice ends a part once.
bool EstadisticaHorario(const Modelo& m, TipoRecurso tipo, int entidad, EstadisticaEntidad& e);

// Sessions of the entity (own or chosen teacher, group, own or chosen room)
// that are reassigned to another of its kind.
int SesionesReasignadas(const Modelo& m, TipoRecurso tipo, int entidad);

// The statistics text of view `vista` (1 to 6) for its entity (UTF-8, with
// line breaks); nothing for a one-entity view without entities of its kind,
// whose text stays as it was. A free entity shows zeros.
std::optional<std::string> TextoEstadistica(const Modelo& m, int vista, int entidad);

}  // namespace vardes
