#pragma once
// The connection distribution panel: the matrix of the connection chosen on
// the connections page (rows: lines or levels; columns: time units), with
// another arrangement from the core, the level search, block drags inside a
// level of a flexible connection, "Fijar" and the connection's colours.
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <functional>

#include "entry/distri_conex.h"
#include "entry/ui/panel_color.h"

class QCheckBox;
class QPushButton;

namespace vardes {
class TablaDatos;
}

namespace vardes::ui {

class TFormDistriConex;

// The draw grid of the matrix.
class RejillaConex : public QWidget {
  Q_OBJECT
 public:
  RejillaConex(TFormDistriConex& panel, QWidget* padre);
  static constexpr int kAncho = 14, kAlto = 14, kLinea = 2;
  int FilaActual = 2, ColumnaActual = 1;  // grid row and column
  void Ajustar();
  // Grid column under x (matrix column = result - 1).
  int ColumnaEn(int x) const;
  int FilaEn(int y) const;
  QRect Celda(int fila, int columna) const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  TFormDistriConex& panel_;
};

class TFormDistriConex : public QFrame {
  Q_OBJECT
 public:
  // `tabla` gives the connections table (conex.dbf) positioned on the
  // connection shown; `trasCambio` is called after the matrices were rebuilt
  // (the main window empties the error list and refreshes the solution view).
  TFormDistriConex(Modelo& m, Preparacion& p, std::function<TablaDatos*()> tabla, QWidget* padre);
  DistriConex& Distri() { return distri_; }
  Modelo& Datos() { return m_; }

  void MostrarConexion(int n);
  // The panel for the current row of the connections table.
  void MostrarFila();
  void BActDistribSesClick();
  void BOtraClick();
  void BOtra2Click();
  void BColorConexClick();
  void CBFijarConexClick();
  void MostrarDiaHora();
  // The samples from the current row of the connections table.
  void PintarMuestras();
  // Asked before placed sessions are removed; tests answer it.
  std::function<bool(const QString&)> Preguntar;
  std::function<void()> TrasCambio;
  // The data frame's label that says "Flexible" beside the connection shown.
  void EtiquetaFlex(QLabel* etiqueta) { LFlex = etiqueta; }
  RejillaConex* DGConex = nullptr;

 private:
  Modelo& m_;
  Preparacion& p_;
  DistriConex distri_;
  std::function<TablaDatos*()> tabla_;
  QFrame* Draw3D8 = nullptr;
  QLabel *LDistribucion = nullptr, *LDiaHora = nullptr;
  QPointer<QLabel> LFlex;
  QPushButton *BColorConex = nullptr, *BActDistribSes = nullptr, *BOtra = nullptr, *BOtra2 = nullptr;
  QCheckBox* CBFijarConex = nullptr;
  MuestraColor *ShapeMuestraConex = nullptr, *ShapeMuestraSolidoConex = nullptr;
};

}  // namespace vardes::ui
