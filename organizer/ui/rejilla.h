#pragma once
// A data-entry grid of the organizer: a table view over a ModeloTabla that keeps
// its current row across refreshes, tells when it gets the focus (the row
// commands then act on its table), carries the row-command menu and reports
// clicks on its column titles.
#include <QTableView>

#include "organizer/ui/modelo_tabla.h"

class QMenu;

namespace vardes::grupos::ui {

class RejillaGrupos : public QTableView {
  Q_OBJECT

 public:
  RejillaGrupos(dbf::Table& tabla, std::vector<ColumnaRejilla> columnas, const QString& nombre,
                QWidget* padre = nullptr);

  ModeloTabla& Modelo() { return *modelo_; }
  dbf::Table& Tabla() { return modelo_->Tabla(); }
  // The menu of the row commands (context menu and shortcuts).
  void PonerMenuFilas(QMenu* menu);
  // Moves the table's cursor to the grid's current row (before a command acts on it).
  void SincronizarCursor();
  // Makes the row the table's cursor stands on the grid's current row.
  void SeguirCursor();
  // Column widths from the columns' widths in characters.
  void AjustarAnchos();

 signals:
  void Entrada();
  void TituloPulsado(const QString& campo);
  void FilaCambiada();

 protected:
  void focusInEvent(QFocusEvent* e) override;

 private:
  ModeloTabla* modelo_;
  QMenu* menuFilas_ = nullptr;
  dbf::Bookmark marca_;
  int columna_ = 0;
};

}  // namespace vardes::grupos::ui
