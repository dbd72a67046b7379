#pragma once
// A grid's model over a cursor on a dBase table: its visible rows (in the
// cursor's order, range and filter) by position, some of its fields as columns.
// An edited cell is stored through the table at once, so the table's rules
// (new-row defaults, before-post) run exactly as they do headless.
#include <QAbstractTableModel>
#include <QColor>
#include <functional>
#include <string>
#include <vector>

#include "platform/dbf/table.h"

namespace vardes::grupos::ui {

struct ColumnaRejilla {
  std::string Campo;
  int Ancho = 5;   // in characters
  QString Titulo;  // "~" breaks the title into lines
  bool SoloLectura = false;
  QColor Fondo = {};  // the cells' background, when valid
};

class ModeloTabla : public QAbstractTableModel {
  Q_OBJECT

 public:
  ModeloTabla(dbf::Table& tabla, std::vector<ColumnaRejilla> columnas, QObject* padre = nullptr);

  int rowCount(const QModelIndex& padre = {}) const override;
  int columnCount(const QModelIndex& padre = {}) const override;
  QVariant data(const QModelIndex& indice, int rol) const override;
  bool setData(const QModelIndex& indice, const QVariant& valor, int rol) override;
  Qt::ItemFlags flags(const QModelIndex& indice) const override;
  QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;

  dbf::Table& Tabla() { return tabla_; }
  const std::vector<ColumnaRejilla>& Columnas() const { return columnas_; }
  int ColumnaDe(std::string_view campo) const;  // -1 when not shown

  // Shows the table as it is now (rows added, changed, reordered through any cursor).
  void Refrescar();
  // The title of this field's column is drawn red, the others black ("" for none).
  void ResaltarCampo(const std::string& campo);
  // Whether the grid edits at all.
  void PermitirEdicion(bool si) { editable_ = si; }

  // Called with a message when a value cannot be stored (not a number, ...).
  std::function<void(const QString&)> AlFallar;

 signals:
  // A cell was stored: the field's name.
  void CampoGuardado(const QString& campo);

 private:
  bool Logico(int columna) const;
  QString Texto(const dbf::RowView& fila, int campo) const;

  dbf::Table& tabla_;
  std::vector<ColumnaRejilla> columnas_;
  std::vector<int> campos_;  // field index of each column
  std::string resaltado_;
  bool editable_ = true;
};

}  // namespace vardes::grupos::ui
