#pragma once
// The organizer's data-entry grids are the suite's grids over a dBase table.
#include "platform/ui/rejilla_tabla.h"

namespace vardes::grupos::ui {

using ColumnaRejilla = vardes::ui::ColumnaRejilla;
using ModeloTabla = vardes::ui::ModeloTabla;
using RejillaGrupos = vardes::ui::RejillaTabla;

}  // namespace vardes::grupos::ui
