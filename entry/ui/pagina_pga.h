#pragma once
// The page "Pr/Gr/As" of the data-entry frame: the subject lines as a cross
// table of two kinds of entity (teachers x groups when shown), a strip of
// editors over the line of the active cell, the buttons "Otra Asig." and
// "Nueva Asig.", and lines moved by dragging them to another cell.
//
// The page works on the model's lines; leaving it commits them into the
// working table (the frame's page commit). Showing it rebuilds the lists from
// the entity tables and the map from the model, so edits made on the other
// pages show here and edits made here show there.
#include <QAbstractTableModel>
#include <QWidget>
#include <array>

#include "entry/cruce_pga.h"

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;

namespace vardes::ui {

class TMarcoDatos;

class ModeloPGA : public QAbstractTableModel {
  Q_OBJECT
 public:
  ModeloPGA(const Modelo& m, const CuadroPGA& cuadro, QObject* padre) : QAbstractTableModel(padre), m_(m), c_(cuadro) {}
  int rowCount(const QModelIndex& = {}) const override { return c_.NumFilas(); }
  int columnCount(const QModelIndex& = {}) const override { return c_.NumColumnas(); }
  QVariant data(const QModelIndex& i, int rol) const override;
  QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;
  // The model was laid out again.
  void Rehacer() {
    beginResetModel();
    endResetModel();
  }
  // The page's active cell (1-based), for the colours.
  int Fila = 0, Columna = 0;

 private:
  const Modelo& m_;
  const CuadroPGA& c_;
};

class TPaginaPGA : public QWidget {
  Q_OBJECT
 public:
  TPaginaPGA(TMarcoDatos& marco, QWidget* padre = nullptr);

  CuadroPGA& Cuadro() { return cuadro_; }
  int FilaPGA() const { return fila_; }
  int ColumnaPGA() const { return columna_; }
  // The line of the active cell (the line commands and the preference panel
  // act on it), VACIO when none.
  int32_t LineaActiva() const { return cuadro_.Celda(fila_, columna_); }

  void TabPGAShow();
  void MontarPGA();
  // Makes (r, c) the active cell and fills the editors from its line.
  void ActiveCellChanged(int r, int c);
  void BFilasPGAClick(char tipo);
  void BColumPGAClick(char tipo);
  void BOtraAsigClick();
  void BNuevaAsigClick();
  // Copies the editors into the active cell's line (creating it in an empty
  // cell once the third entity was chosen).
  // The editors into the cell's line; `previa` is the line as it was before
  // the edit began (when a lookup wrote into it first).
  void DoneEdit(int r, int c, const TAsig* previa = nullptr);
  // A lookup was left: the third kind's entity (whichever lookup it was)
  // goes to the active cell's line, or creates one in an empty cell.
  void LookupExit();
  // A line dragged from one cell and dropped on another.
  void Arrastrar(int rOrigen, int cOrigen, int r, int c);
  // The frame's cut, copy, paste and clear on the active cell, through the
  // frame's one-line clipboard.
  void Cortar();
  void Copiar();
  void Pegar();
  void Borrar();

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void CrearComponentes();
  void LlenarListas();
  void RellenarLookups();
  QComboBox* LookupDe(char tipo) const;
  void MarcarCambio();

  TMarcoDatos& marco_;
  Modelo& m_;
  CuadroPGA cuadro_;
  ModeloPGA* modelo_ = nullptr;
  int fila_ = 0, columna_ = 0;
  int filaOrigen_ = 0, columnaOrigen_ = 0;
  bool arrastrando_ = false;
  bool llenando_ = false;
  QString textoCeldaVacia_;

  QTableView* OvcTablePGA = nullptr;
  QComboBox *wwDBLookupComboDlgAsig2 = nullptr, *wwDBLookupComboDlgProf2 = nullptr, *wwDBLookupComboDlgGrup2 = nullptr,
            *wwDBLookupComboDlgAulas2 = nullptr, *wwDBLookupComboDlgNomActiv2 = nullptr, *wwDBComboTipoHora2 = nullptr,
            *wwDBComboBoxNivelCon2 = nullptr;
  QLineEdit *EdNAlum = nullptr, *EdNHoras = nullptr, *EdSesion = nullptr, *EdEdificio = nullptr, *EdNCon = nullptr,
            *EdNConFlex = nullptr, *EdSesicon = nullptr;
  std::array<QToolButton*, 3> filas_{}, columnas_{};
  QPushButton *BOtraAsig = nullptr, *BNuevaAsig = nullptr;
  QMenu* PopupMenu2 = nullptr;
};

}  // namespace vardes::ui
