#pragma once
// The overview sheets of all teachers, groups or rooms: the all-entity view as a
// table, a name column and one column per hour of the week, one row per entity
// in the view's order. When the hour columns do not fit across the sheet they are
// cut into strips of equal width: every row prints for the first strip, then a
// new page starts and every row prints again for the next strip, and so on. Each
// page carries the product label, the school name, the title, the page number
// and the day and hour headings of its strip.
#include <string>
#include <vector>

#include "core/configuracion.h"
#include "core/modelo.h"
#include "reports/listados.h"
#include "reports/pagina.h"
#include "reports/seleccion.h"
#include "solution/filas.h"

namespace vardes::informes {

// `vista`: 4 all teachers, 5 all groups, 6 all rooms; `filas` the entity table's
// rows in the order of the data-entry page (the view's rows are built from them).
// The selection's range, list and department pick rows (the range counts the
// rows of each strip anew); only-current and columns do not apply. An empty
// document, with `error`, when not even one hour column fits across the sheet.
Documento InformeHorariosGenerales(const Modelo& m, Configuracion& cfg, int vista, const EntornoInforme& e,
                                   const SeleccionImpresion& sel, const std::vector<FilaEntidad>& filas,
                                   std::string* error = nullptr);

}  // namespace vardes::informes
