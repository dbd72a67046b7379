#pragma once
// What the print command of the main window asks of the current solution frame:
// the page it shows. A solution window TMarcoSoluc tells its page: a timetable
// page with its entity, or the list or report page with the list it shows.
// Another frame is read through its properties "VistaActual" (the view number
// 1..6, 0 on other pages), "AbrevActual" (the current entity of a one-entity
// view, UTF-8) and "ListaMostrada" (the solution list or teacher report page
// shown).
#include <string>

namespace vardes::ui {

struct PaginaSoluc {
  int Vista = 0;
  std::string AbrevActual;    // Windows-1252
  std::string ListaMostrada;  // "sincolocar", "colocadas", "fijas", ..., "infoprof", "profdisp"; empty none
};

}  // namespace vardes::ui
