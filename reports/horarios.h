#pragma once
// The timetables of teachers, groups or rooms, one weekly grid each: a header
// (product label, school name, title, page, number, abbreviation, name,
// turn/level/course/group, department, tutor, where the view's print layout puts
// them), the day headings, one row per hour (per half hour with half hours) with
// its label and a framed cell per day, then optionally the entity's comment and
// the list of its subjects. The cell layout and the print options are those of
// the view's cell layout record; which timetables print is the run's selection.
//
// Every day of the week prints: a week wider than the report column prints in
// narrower day columns, and beyond that in parts of as many days as fit, one
// under the other.
//
// A class that runs over several rows prints once, in a frame spanning them,
// unless the layout writes every cell (room timetables always do). Timetables
// follow one another down the report columns and over pages; with "Un solo
// horario en cada hoja" each starts a new sheet (a new column with several).
#include <string>
#include <vector>

#include "core/configuracion.h"
#include "core/modelo.h"
#include "reports/listados.h"
#include "reports/pagina.h"
#include "reports/seleccion.h"
#include "solution/filas.h"

namespace vardes::informes {

// The records of a timetable report: the entity rows in the order of their
// data-entry page (solution/filas.h), each naming its entity by abbreviation.
// `vista`: 1 one teacher, 2 one group, 3 one room. No pages when nothing prints;
// none either, with `error`, when not even one day's column fits across the
// sheet.
Documento InformeHorarios(Modelo& m, Configuracion& cfg, int vista, const EntornoInforme& e,
                          const SeleccionImpresion& sel, const std::vector<FilaEntidad>& filas,
                          std::string* error = nullptr);

// The selection that prints one entity's timetable alone, on the paper of the
// view's print layout.
SeleccionImpresion SeleccionDeUno(const Modelo& m, const Configuracion& cfg, int vista, int entidad);
// The sheet and margins of a view's print layout in a selection.
void PapelDeConf(const TConfCelda& c, SeleccionImpresion& sel);

}  // namespace vardes::informes
