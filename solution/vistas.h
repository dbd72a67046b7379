#pragma once
// The six timetable views of a solution window: their numbers, the kind of
// entity each shows and the cell layout record each paints from.
#include "core/configuracion.h"
#include "core/modelo.h"

namespace vardes {

// View numbers (VistaActual); 0 while no timetable page was shown.
inline constexpr int VISTA_PROFE = 1;   // one teacher
inline constexpr int VISTA_GRUPO = 2;   // one group
inline constexpr int VISTA_AULA = 3;    // one room
inline constexpr int VISTA_PROFES = 4;  // all teachers
inline constexpr int VISTA_GRUPOS = 5;  // all groups
inline constexpr int VISTA_AULAS = 6;   // all rooms

inline bool VistaHorario(int vista) {
  return vista >= VISTA_PROFE && vista <= VISTA_AULAS;
}
// Views 4 to 6 show one row per entity.
inline bool VistaGeneral(int vista) {
  return vista >= VISTA_PROFES && vista <= VISTA_AULAS;
}

// The kind of entity a timetable view shows.
inline TipoRecurso TipoDeVista(int vista) {
  switch (vista) {
    case VISTA_PROFE:
    case VISTA_PROFES:
      return TipoRecurso::Profe;
    case VISTA_AULA:
    case VISTA_AULAS:
      return TipoRecurso::Aula;
    default:
      return TipoRecurso::Grupo;
  }
}

// The index of the view's record among the six cell layouts.
inline int ConfDeVista(int vista) {
  switch (vista) {
    case VISTA_PROFE:
      return VistaProfe;
    case VISTA_PROFES:
      return VistaProfes;
    case VISTA_GRUPO:
      return VistaGrupo;
    case VISTA_GRUPOS:
      return VistaGrupos;
    case VISTA_AULA:
      return VistaAula;
    default:
      return VistaAulas;
  }
}

// The view that paints from a cell layout record.
inline int VistaDeConf(int conf) {
  switch (conf) {
    case VistaProfe:
      return VISTA_PROFE;
    case VistaProfes:
      return VISTA_PROFES;
    case VistaGrupo:
      return VISTA_GRUPO;
    case VistaGrupos:
      return VISTA_GRUPOS;
    case VistaAula:
      return VISTA_AULA;
    default:
      return VISTA_AULAS;
  }
}

}  // namespace vardes
