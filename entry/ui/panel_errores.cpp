/*
 * Puts the fault grid under the pages in a vertical splitter and keeps the pane's height in step
 * with whether faults exist. CrearDivision has to run before CrearRejilla, which makes the
 * splitter the grid's parent and sets stretch on both panes. Refrescar then reloads the grid from
 * the shared table, and the double-click callback lets the owner read the row through FilaElegida.
 */
#include "entry/ui/panel_errores.h"

#include <QHeaderView>
#include <QSplitter>
#include <algorithm>

#include "platform/ui/rejilla_tabla.h"

namespace vardes::ui {

PanelErrores::PanelErrores(Modelo& m, TablaDatos& tablaErrores)
    : m_(m), tabla_(tablaErrores), lista_(m, tablaErrores) {}

QSplitter* PanelErrores::CrearDivision(QWidget* padre) {
  division_ = new QSplitter(Qt::Vertical, padre);
  division_->setObjectName("SplitErrores");
  division_->setChildrenCollapsible(true);
  return division_;
}

void PanelErrores::CrearRejilla(std::function<void()> alElegir) {
  rejilla_ = new RejillaTabla(tabla_.T(), {{"TEXTO", 122, "TEXTO", true}}, "gridErrores", division_);
  rejilla_->setSelectionBehavior(QAbstractItemView::SelectRows);
  rejilla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  rejilla_->horizontalHeader()->setStretchLastSection(true);
  connect(rejilla_, &QAbstractItemView::doubleClicked, this, [alElegir = std::move(alElegir)] { alElegir(); });
  division_->setStretchFactor(0, 1);
  division_->setStretchFactor(1, 0);
  // Dragging the handle applies the same rule again: with faults a pane left under 50 pixels
  // springs back to 150, without them it closes.
  connect(division_, &QSplitter::splitterMoved, this, [this] { Ajustar(m_.HayErrores); });
}

void PanelErrores::Refrescar() {
  if (!rejilla_) return;
  rejilla_->Modelo().Refrescar();
  // Below the header rows there is something to choose only while faults are
  // listed; the list opens on the first of them.
  const bool hay = tabla_.Active() && tabla_->rowCount() >= 2 && m_.HayErrores;
  rejilla_->setEnabled(hay);
  if (!hay) return;
  // A negative LINEA marks a row that is no fault, so the cursor passes over it.
  for (int i = 0; i < tabla_->rowCount(); ++i)
    if (tabla_->rowAt(i).asInt("LINEA") >= 0) {
      rejilla_->setCurrentIndex(rejilla_->Modelo().index(i, 0));
      rejilla_->scrollTo(rejilla_->currentIndex(), QAbstractItemView::PositionAtCenter);
      break;
    }
}

void PanelErrores::Ajustar(bool hayErrores) {
  if (!division_) return;
  const int total = division_->height();
  QList<int> tamanos = division_->sizes();
  if (tamanos.size() < 2) return;
  // With a height of 600 and a pane of 30 the sizes become 450 and 150; a height of 100 gives 0
  // and 100.
  if (hayErrores) {
    // Raised to 150 pixels above the bottom when it lay within 50 of it.
    if (tamanos[1] < 50) division_->setSizes({std::max(0, total - 150), std::min(total, 150)});
  } else {
    division_->setSizes({total, 0});
  }
}

FilaError PanelErrores::FilaElegida() const {
  const int fila = rejilla_->currentIndex().isValid() ? rejilla_->currentIndex().row() : -1;
  const dbf::RowView r = tabla_.Active() && fila >= 0 ? tabla_->rowAt(fila) : dbf::RowView();
  FilaError error;
  if (r.valid()) {
    error.Texto = r.asString("TEXTO");
    error.Tabla = r.asString("TABLA");
    error.Linea = static_cast<int>(r.asInt("LINEA"));
    error.Item = static_cast<int>(r.asInt("ITEM"));
    error.Registro = lista_.RegistroDeFila(fila, tabla_->rowCount());
  }
  return error;
}

}  // namespace vardes::ui
