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
// new fields are empty until the sizing (DimensionarGrupos) fills the courses'
// and subjects' numbers; the tables the folder lacks are made empty. The old
// files are kept, untouched, in the sub-folder "Original T2". All of it is
// made aside and takes its place together: a missing field or a damaged table
// (an ErrorGrupos naming it), a full disk (an ErrorEscritura) or a kill leaves
// the folder as it was, in the old format.
void TransformarFormatoAntiguo(const fs::path& carpetaDatos);

}  // namespace vardes::grupos
