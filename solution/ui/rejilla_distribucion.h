#pragma once
// The draw grid DGConex of the session inspector and of the session editor:
// how the sessions of the described line or connection are spread (see
// solution/distribucion.h). The inspector's cells are 14 pixels square and
// carry the subject's first two letters and the red line of a placed session;
// the editor's are 9 pixels square, filled with the subject's colour only.
#include <QWidget>

#include "solution/distribucion.h"

namespace vardes::ui {

class RejillaDistribucion : public QWidget {
  Q_OBJECT
 public:
  // `detalle`: text and placed marks (the inspector); without it bare colours.
  RejillaDistribucion(const Modelo& m, int celda, bool detalle, QWidget* padre = nullptr);

  // Shows this grid (size, visibility) and repaints.
  void Mostrar(const DistribucionSesiones& d);
  const DistribucionSesiones& Distribucion() const { return d_; }
  // The rectangle of a cell and the cell under a point (-1 outside).
  QRect Celda(int fila, int columna) const;
  bool CeldaEn(const QPoint& p, int& fila, int& columna) const;

 signals:
  // DGConexSelectCell and DGConexDblClick.
  void CeldaElegida(int fila, int columna);
  void DobleClic();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  int AltoFila(int fila) const;
  int Arriba(int fila) const;

  const Modelo& m_;
  const int celda_;
  const bool detalle_;
  DistribucionSesiones d_;
  static constexpr int kLinea = 1;
};

}  // namespace vardes::ui
