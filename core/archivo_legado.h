#pragma once
// Files of old data sets, read and never written: the solution file
// ("<data set>.R??": sessions and the solution comment), its cell-text file
// ("T" in place of the "R"). The next save stores all of it in the current
// data-set format.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/archivo_datos.h"
#include "core/modelo.h"

namespace vardes {

// The cell-text file of a solution file: the first letter of the extension
// "R" becomes "T" (and "S" becomes "L"); an existing file of any letter case
// is used.
std::filesystem::path RutaTextosSolucion(const std::filesystem::path& solucion);

// Reads a solution file (and its cell-text file when `textos` is not null)
// into the model of the data set it belongs to. Everything is read and checked
// before the model changes: a refused file leaves the model as it was. On
// success the sessions and cell texts are replaced, the sessions placed in the
// grids, FirmaDatos holds the signature of the last file read, HaySolucion is
// 1 and ClavesPendientes 1.
ResultadoLectura LeerSolucionBytes(std::string_view solucion, const std::string* textos, Modelo& m,
                                   const std::function<void(int)>& progreso = {});

// The same from the files: the solution file and, when it exists, its
// cell-text file. A cell-text file that exists but cannot be read refuses the
// whole solution.
ResultadoLectura LeerArchivoSolucion(const std::filesystem::path& ruta, Modelo& m,
                                     const std::function<void(int)>& progreso = {});

}  // namespace vardes
