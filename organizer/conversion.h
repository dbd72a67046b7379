#pragma once
// The conversion of a data folder of the older ("T2") format: its courses,
// subjects of the courses and students get the current layouts.
#include <filesystem>

namespace vardes::grupos {

namespace fs = std::filesystem;

// The sub-folder of a converted data folder that keeps the old tables as they were.
inline constexpr const char* CARPETA_ORIGINAL_T2 = "Original T2";

// Converts cursos.dbf, asigcur.dbf and alum.dbf (each when present) of an
// old-format data folder: rows keep their order and values, ANULAR is false, the
// new fields are empty. Every old table is read and checked first and the new
// tables are built under work names (cursosb, asigcurb, alumb); then the old
// files are moved, untouched, into the sub-folder "Original T2" and the new tables
// take their names. A missing field or a damaged table is an ErrorGrupos naming
// it, and then nothing in the folder has changed. The sizing and the creation of
// the missing tables follow (DimensionarGrupos, CrearTablas).
void TransformarFormatoAntiguo(const fs::path& carpetaDatos);

}  // namespace vardes::grupos
