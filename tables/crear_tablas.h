#pragma once
// Creation of the working tables: every table of the program folder is deleted
// and created again, empty, from its definition (tables/definiciones.h); the four
// work copies are derived through the exchange folder; the import templates in
// "Import" are kept up to date. Also the two file copies of the working tables.
#include <filesystem>

#include "tables/modulo.h"

namespace vardes {

// Closes every component of the module, then deletes and re-creates the working
// tables (in their creation order), the work copies and the import templates. A
// table that cannot be created does not stop the others: each failure is told to
// the user and the result is false. A missing exchange folder is created; when it
// cannot be, the work copies are made in the program folder directly (with a
// message). On return every component is closed.
bool CrearTablas(TDataMod& dm);

// Deletes and creates asig.dbf of the program folder. Closes nothing: the
// callers have closed every component on it.
void CrearTablaAsig(TDataMod& dm);

// Copies `origen` byte for byte over `destino` (created or replaced as a whole).
// Returns 1 after a copy; 0 when the source cannot be read (the destination is
// then untouched) or the copy fails.
int CopiarArchivo(const std::filesystem::path& destino, const std::filesystem::path& origen);

// Copies `origen` to `destino` unless `destino` exists; true when copied.
bool CopiarFicheroNuevo(const std::filesystem::path& origen, const std::filesystem::path& destino);

}  // namespace vardes
