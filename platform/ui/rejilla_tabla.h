#pragma once
// A data-entry grid: a table view over a ModeloTabla that keeps its current row
// across refreshes, shows the table again when it changed behind its back,
// tells when it gets the focus, carries a menu of row commands and reports
// clicks on its column titles.
#include <QTableView>
#include <map>

#include "platform/ui/modelo_tabla.h"

class QMenu;

namespace vardes::ui {

class RejillaTabla : public QTableView {
  Q_OBJECT

 public:
  RejillaTabla(dbf::Table& tabla, std::vector<ColumnaRejilla> columnas, const QString& nombre,
               QWidget* padre = nullptr);

  ModeloTabla& Modelo() { return *modelo_; }
  dbf::Table& Tabla() { return modelo_->Tabla(); }
  // The menu of the row commands (context menu and shortcuts).
  void PonerMenuFilas(QMenu* menu);
  // Moves the table's cursor to the grid's current row (before a command acts on it).
  void SincronizarCursor();
  // Makes the row the table's cursor stands on the grid's current row.
  void SeguirCursor();
  // Column widths from the columns' widths in characters, their titles and,
  // for code columns, the widest code they hold, in the grid's font. A width
  // the user set by hand stays.
  void AjustarAnchos();
  // The field of the current column ("" for none).
  std::string CampoActual() const;
  // Makes the column of this field current (a field not shown, or an open cell
  // editor, changes nothing).
  void IrACampo(std::string_view campo);
  // Which row a refresh keeps: by default the grid's current row (the cursor is
  // first moved there); with `tabla` the row the table's cursor stands on, for
  // programs whose code moves the cursor and wants the grid to follow.
  void ConservarFilaDeTabla(bool tabla) { filaDeTabla_ = tabla; }

 signals:
  void Entrada();
  void TituloPulsado(const QString& campo);
  void FilaCambiada();

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  ModeloTabla* modelo_;
  QMenu* menuFilas_ = nullptr;
  dbf::Bookmark marca_;
  int columna_ = 0;
  bool refrescoPedido_ = false;
  bool filaDeTabla_ = false;
  bool ajustando_ = false;
  std::map<int, int> anchosMano_;  // column -> width the user gave it
};

}  // namespace vardes::ui
