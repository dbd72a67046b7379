#pragma once
// A grid over a dBase table: a table model that reads and posts rows through
// the table (so each edit is a posted row, as in the tools' grids), a view that
// moves to the next column on Enter and checks edits against a mask, and a
// record navigator.
#include <QAbstractTableModel>
#include <QString>
#include <QTableView>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/dbf/table.h"

namespace vardes::transfer::ui {

struct ColumnaRejilla {
  QString campo;      // field name
  QString titulo;     // heading; the field name when empty
  int ancho = 10;     // width in characters
  bool fija = false;  // read-only, painted in the button-face colour
  QString mascara;    // regular expression an edit must match whole (empty: any text)
};

class ModeloTabla : public QAbstractTableModel {
  Q_OBJECT
 public:
  // Opens the table (shared, so that other cursors of the program see the
  // posted rows).
  ModeloTabla(const std::filesystem::path& tabla, std::vector<ColumnaRejilla> columnas, QObject* padre = nullptr);

  int rowCount(const QModelIndex& padre = {}) const override;
  int columnCount(const QModelIndex& padre = {}) const override;
  QVariant data(const QModelIndex& indice, int rol) const override;
  bool setData(const QModelIndex& indice, const QVariant& valor, int rol) override;
  Qt::ItemFlags flags(const QModelIndex& indice) const override;
  QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;
  bool removeRows(int fila, int cuantas, const QModelIndex& padre = {}) override;

  const std::vector<ColumnaRejilla>& Columnas() const { return columnas_; }
  // Width of a column's field in the table (characters it keeps).
  int AnchoCampo(int columna) const;
  void FilasAlternas(bool si) { alternas_ = si; }
  // Closes the table; the model shows no rows afterwards.
  void Cerrar();

 private:
  mutable dbf::Table tabla_;
  std::vector<ColumnaRejilla> columnas_;
  bool alternas_ = false;
};

class Rejilla : public QTableView {
  Q_OBJECT
 public:
  Rejilla(ModeloTabla* modelo, QWidget* padre = nullptr);
  ModeloTabla* Modelo() const { return modelo_; }
  // Ctrl+Supr deletes the current row.
  void PermitirBorrarFilas(bool si) { borrar_ = si; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  ModeloTabla* modelo_;
  bool borrar_ = false;
};

// First, prior, next and last row of a grid.
class Navegador : public QWidget {
  Q_OBJECT
 public:
  explicit Navegador(Rejilla* rejilla, QWidget* padre = nullptr);
};

}  // namespace vardes::transfer::ui
