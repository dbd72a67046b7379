#pragma once
// The error pane of the data-entry frame: the list the checks fill
// (errores.dbf), its grid gridErrores below the pages in the splitter
// SplitErrores, opened while faults are listed and closed when none are. The
// frame owns it, builds it with its pages and jumps to the row a double click
// chooses.
#include <QObject>
#include <functional>

#include "entry/errores.h"

class QSplitter;
class QWidget;

namespace vardes::ui {

class RejillaTabla;

class PanelErrores : public QObject {
 public:
  // The list kept in `tablaErrores`; the widgets come with CrearDivision and
  // CrearRejilla.
  PanelErrores(Modelo& m, TablaDatos& tablaErrores);

  ListaErrores& Lista() { return lista_; }
  RejillaTabla* Rejilla() const { return rejilla_; }

  // The splitter in `padre` that takes the pages (first) and the grid.
  QSplitter* CrearDivision(QWidget* padre);
  // The grid below the pages; a double click on a row calls `alElegir`.
  void CrearRejilla(std::function<void()> alElegir);

  // The grid shows the list again, enabled and on its first fault while
  // faults are listed.
  void Refrescar();
  // Opens the pane (150 pixels, when it lay within 50 of the bottom) or
  // closes it.
  void Ajustar(bool hayErrores);
  // The row under the grid's cursor; an empty row (no page) without one.
  FilaError FilaElegida() const;

 private:
  Modelo& m_;
  TablaDatos& tabla_;
  ListaErrores lista_;
  QSplitter* division_ = nullptr;
  RejillaTabla* rejilla_ = nullptr;
};

}  // namespace vardes::ui
