#pragma once
// A grid's model over a cursor on a dBase table: its visible rows (in the
// cursor's order, range and filter) by position, some of its fields as columns.
// Rows are read without moving the cursor, so painting never disturbs the row
// the program works on. An edited cell is stored through the table at once
// (edit, set, post), so the table's rules (new-row defaults, before-post, silent
// abort) run exactly as they do headless; the grid then shows the table again
// (a row may have moved) once no cell editor is open. Until then a position
// stands for the row shown there at the last refresh, wherever the table now
// has it: an edit that reorders the rows never lands on another row.
// A grid that shows new rows (MostrarFilaNueva) shows the row the table is
// inserting, not yet stored, where it was started: the first value typed
// into it stores it, and a row left as it was started is never stored.
#include <QAbstractTableModel>
#include <QColor>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/table.h"

namespace vardes::ui {

struct ColumnaRejilla {
  std::string Campo;
  int Ancho = 5;   // in characters
  QString Titulo;  // "~" breaks the title into lines
  bool SoloLectura = false;
  QColor Fondo = {};  // the cells' background where no colour rule gives one, when valid
  // A numeric field shown as a check box that stores 1 and 0 (logical fields
  // are check boxes anyway).
  bool Casilla = false;
  bool Visible = true;
  // A column computed from its row (a looked-up name beside a code): it shows
  // this text, is never edited, and `Campo` only names it.
  std::function<QString(const dbf::RowView&)> Calculada = {};
  // A column of codes (abbreviations): as wide as its widest code in the
  // grid's font, so that every code reads whole.
  bool Codigo = false;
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
  // The field a column shows (its name as the table spells it), "" for none.
  std::string CampoDe(int columna) const;
  // A column's title; "~" breaks it into lines.
  void PonerTitulo(int columna, const QString& titulo);
  // The text a cell shows (UTF-8 from the table's Windows-1252).
  QString Texto(int fila, int columna) const;

  // Shows the table as it is now (rows added, changed, reordered through any
  // cursor; the table closed or opened again).
  void Refrescar();
  // The table changed since the last refresh, so the rows shown may be stale.
  bool Desfasado() const;
  // The table's position now of the row shown at `fila` (-1 when that row is
  // gone, NUEVA for the row being inserted); a position past the rows shown
  // is taken as it is.
  int FilaEnTabla(int fila) const;
  static constexpr int NUEVA = -2;
  // Whether the row the table is inserting is shown (see above).
  void MostrarFilaNueva(bool si) { mostrarNueva_ = si; }
  bool MuestraFilaNueva() const { return mostrarNueva_; }
  // The position of the row being inserted as shown, -1 when none is.
  int FilaNueva() const;
  // The title of this field's column is drawn red, the others black ("" for none).
  void ResaltarCampo(const std::string& campo);
  // Rows headed by their place, 1, 2, 3 ... (for messages that name a row by it).
  void NumerarFilas(bool si) { numerar_ = si; }
  // Whether the grid edits at all.
  void PermitirEdicion(bool si) { editable_ = si; }
  bool EdicionPermitida() const { return editable_; }

  // Called with a message when a value cannot be stored (not a number, ...).
  std::function<void(const QString&)> AlFallar;
  // Called when a cell's value has been set on the row being edited, before the
  // row is posted: the row holds the unsaved change (the field's name).
  std::function<void(const std::string& campo)> CampoCambiado;
  // The colours of a cell: sets the ones it wants and returns true (a column's
  // Fondo stands for the background it leaves unset).
  std::function<bool(int fila, int columna, const dbf::RowView& r, QColor& fondo, QColor& letra)> Colores;

 signals:
  // A cell was stored: the field's name.
  void CampoGuardado(const QString& campo);

 private:
  bool Logico(int columna) const;
  bool EsCasilla(int columna) const;
  QString TextoCampo(const dbf::RowView& fila, int campo) const;
  // The row shown at a position (the row being inserted, or a stored one).
  dbf::RowView Fila(int fila) const;
  bool Insertando() const { return tabla_.isOpen() && tabla_.state() == dbf::Table::State::Insert; }
  int Campo(int columna) const { return campos_[static_cast<std::size_t>(columna)]; }
  const ColumnaRejilla& Columna(int columna) const { return columnas_[static_cast<std::size_t>(columna)]; }
  bool Calculada(int columna) const { return static_cast<bool>(Columna(columna).Calculada); }
  void TomarEstado();

  dbf::Table& tabla_;
  std::vector<ColumnaRejilla> columnas_;
  std::vector<int> campos_;  // field index of each column in the open table
  std::string resaltado_;
  bool editable_ = true;
  bool numerar_ = false;
  // What the rows shown were read from.
  bool abierta_ = false;
  std::uint64_t cambios_ = 0, ajustes_ = 0;
  std::vector<dbf::Bookmark> marcas_;  // the row shown at each position
  bool mostrarNueva_ = false;
  int nueva_ = -1;  // where the row being inserted is shown
};

}  // namespace vardes::ui
