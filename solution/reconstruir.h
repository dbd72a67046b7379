#pragma once
// Rebuilding a generated working table: the solution lists and the teacher
// reports are emptied and written again every time their page is shown.
#include <functional>

#include "platform/dbf/table.h"
#include "tables/definiciones.h"
#include "tables/modulo.h"

namespace vardes {

// Closes the component, empties its file (creating it from `def` when it is
// missing), opens it under `indice`, lets `escribir` append the rows in
// one batch and leaves the component open on its first row. A table that
// cannot be written throws dbf::Error.
void ReconstruirTabla(TDataMod& dm, TablaDatos& t, const tablas::DefinicionTabla& def,
                      const std::function<void(dbf::Table&)>& escribir, const char* indice = "NUM");

}  // namespace vardes
