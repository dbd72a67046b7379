#pragma once
// What the print command of the main window asks of the current solution frame:
// the page it shows. A reader put in place (a stand-in) answers first; else a
// solution window TMarcoSoluc tells its page and entity; else the frame's
// properties "VistaActual" (the view number 1..6, 0 on other pages),
// "AbrevActual" (the current entity of a one-entity view, UTF-8) and
// "ListaMostrada" (the solution list or teacher report page shown) are read.
#include <QWidget>
#include <functional>
#include <string>

namespace vardes::ui {

struct PaginaSoluc {
  int Vista = 0;
  std::string AbrevActual;    // Windows-1252
  std::string ListaMostrada;  // "sincolocar", "colocadas", "fijas", ..., "infoprof", "profdisp"; empty none
};

extern std::function<PaginaSoluc(QWidget* marco)> PaginaDelMarcoSoluc;

}  // namespace vardes::ui
