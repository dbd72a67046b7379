#pragma once
// What the organizer's step windows and dialogs ask of its main window: the
// state every window reads (folders, step, current course), the row commands,
// the dialogs, the exchange folder, the grids' row menu and a change of the
// open data folder. The main window (TControlaForm, controla_form.h) is this
// and the windows' parent; it opens the windows, which see only this.
#include <QWidget>
#include <filesystem>

#include "organizer/estado.h"
#include "organizer/ordenes_fila.h"
#include "organizer/ui/dialogos_grupos.h"
#include "organizer/ui/rejilla.h"

class QMenu;

namespace vardes::grupos::ui {

class ControlGrupos : public QWidget {
 public:
  using QWidget::QWidget;

  virtual EstadoGrupos& Estado() = 0;
  virtual OrdenesFila& Ordenes() = 0;
  virtual DialogosGrupos& Dialogos() = 0;
  virtual const std::filesystem::path& CarpetaIntercambio() const = 0;
  virtual QMenu* MenuFilas() = 0;

  // A data folder becomes the open one (selection, import, "Salvar datos como");
  // empty: none. The row deposit of the previous folder is closed.
  virtual void CambiarCarpeta(const std::filesystem::path& carpeta) = 0;
  // A folder selected or imported becomes the open one with its own first
  // course (in N order; none when it has no course) as the current course.
  virtual void AbrirCarpetaNueva(const std::filesystem::path& carpeta) = 0;
  // The grid that got the focus: the row commands act on its table.
  virtual void EntrarRejilla(RejillaGrupos* rejilla) = 0;
};

}  // namespace vardes::grupos::ui
