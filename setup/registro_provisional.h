#pragma once

// The row a records table offers for a first record (group, teacher or
// room) and that the user never touched: the set-up dialogs drop it when
// they open, and only then.

#include <filesystem>

#include "core/modelo.h"
#include "platform/dbf/row.h"

namespace vardes::setup {

// Whether the row is as the table's new-row rule leaves a first record (code
// "10", its defaults, every cell free) with nothing typed since, has no
// preference, comment or cell text in the model, and no line of `lineas`
// (the lines table) names it.
bool RegistroSinTocar(const dbf::RowView& r, const Modelo& m, TipoRecurso tipo, const std::filesystem::path& lineas);

}  // namespace vardes::setup
