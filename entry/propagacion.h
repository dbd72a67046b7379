#pragma once
// What a changed row of the data-entry frame carries into the rest of the
// model: a new abbreviation of a subject name, teacher, group or room written
// into the subject lines and subjects-of-teachers rows that refer to it, and
// the teacher's summary of the subjects-of-teachers rows that name him.
#include <string>
#include <string_view>
#include <vector>

#include "core/modelo.h"

namespace vardes {

// The subject name in `slot` renamed: ASIG of every line whose subject it is,
// and ACTIV of every line whose activity it is. True when a line changed.
bool RenombrarNomAsgEnLineas(Modelo& m, int slot);
// The subject of every subjects-of-teachers row whose subject it is.
bool RenombrarNomAsgEnAsigProf(Modelo& m, int slot);

// The teacher, group or room in `slot` renamed: PROF, GRUP, or the room field
// that holds the line's only room, of every line whose resolved entity it is.
bool RenombrarRecursoEnLineas(Modelo& m, TipoRecurso tipo, int slot);
// The teacher in `slot` renamed: each PR entry of the subjects-of-teachers rows
// that names him.
bool RenombrarProfeEnAsigProf(Modelo& m, int slot);

// One line per subjects-of-teachers entry whose teacher is `abrev`:
// "<groups> grups de <subject> niv <level> cur <course> (<hours> h)", the hours
// being groups x 0.5 x the half-hours of the subject's indeterminate-teacher
// line in a group of that level and course. Texts in Windows-1252.
std::vector<std::string> ResumenAsigProf(const Modelo& m, std::string_view abrev);

}  // namespace vardes
