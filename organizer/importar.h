#pragma once
// A new data folder from the exchange folder: subject names, courses and their
// subjects, groups, teachers, rooms and students, then a first sizing of groups
// and divisions. The exchange tables are only read.
#include <filesystem>

namespace vardes::grupos {

namespace fs = std::filesystem;

// Fills the twelve tables of `carpetaDatos` from the exchange folder. Every
// exchange table is opened and checked first, and the new tables are built
// beside the data folder and moved into it only when all of them are complete:
// a missing, damaged or incomplete exchange table is an ErrorGrupos naming it,
// and then nothing on disk has changed. Other files of an existing data folder
// stay.
void ImportarDatos(const fs::path& carpetaIntercambio, const fs::path& carpetaDatos);

// First sizing of every course (NGRUP = students div 30 + 1, MAXALUM 30, 30 in
// the capacities of the groups in use and 0 in the others) and of every subject
// of a course (NDIV = NPROF = subject slots taken div 30 + 1, MAXALUM 30, the
// capacities following the course's number of groups).
void DimensionarGrupos(const fs::path& carpetaDatos);

// Students per group and per division of the sizing.
inline constexpr int ALUMNOS_POR_GRUPO = 30;

}  // namespace vardes::grupos
