#pragma once
// The draw grid of a timetable view: row 0 and column 0 stay in place while
// the rest scrolls by whole columns and rows; every visible cell is painted
// from what the view says it shows (solution/celdas.h). The grid keeps a
// current cell (the grid cursor) moved by the mouse and the arrow keys; what
// a press, a release, a double click or a key means is the frame's business.
#include <QAbstractScrollArea>
#include <QFont>
#include <array>
#include <functional>

#include "solution/celdas.h"
#include "solution/rejilla.h"
#include "solution/vista.h"

namespace vardes::ui {

class RejillaHorario : public QAbstractScrollArea {
  Q_OBJECT
 public:
  RejillaHorario(VistaSolucion& vista, QWidget* padre = nullptr);

  VistaSolucion& Vista;

  // Lays the grid out again from the view's cell layout (ConfigurarRejilla).
  void ConfigurarRejilla();
  // The same after the data changed (a code made longer, rows added): the
  // grid is laid out again only when its measures changed.
  void SeguirDatos();
  const GeometriaRejilla& Geometria() const { return g_; }

  // The grid cursor (column and row, from 1).
  int Col() const { return col_; }
  int Row() const { return fila_; }
  void IrA(int columna, int fila);
  // The first scrolled column and row shown after the fixed ones.
  int PrimeraColumna() const;
  int PrimeraFila() const;
  // The cell under a point of the viewport; false outside the cells.
  bool CeldaEn(const QPoint& p, int& columna, int& fila) const;
  // The view's hit test at a point of the viewport (CeldaDelRaton).
  int CeldaDelRaton(const QPoint& p);
  // The rectangle of a cell in the viewport (empty when scrolled out).
  QRect RectCelda(int columna, int fila) const;

  // Paints one cell into a painter at its rectangle (also the benchmark's entry).
  void PintarCelda(QPainter& p, int columna, int fila, const QRect& r);

  // What the frame does with the events (a missing one: nothing).
  std::function<void(QMouseEvent*)> AlPulsar, AlSoltar, AlDobleClic;
  // A key press the frame takes whole (true) does not move the cursor.
  std::function<bool(QKeyEvent*)> AlPulsarTecla;
  std::function<void(QKeyEvent*)> AlSoltarTecla;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  void AjustarBarras();
  MedidorTexto Medidor() const;
  void Disponer(const GeometriaRejilla& g);
  const QFont& FuenteSlot(int slot);

  GeometriaRejilla g_;
  int col_ = 1, fila_ = 1;
  ContenidoCelda celda_;
  std::array<QFont, NUM_FUENTES_CONF> fuentes_;
  std::array<bool, NUM_FUENTES_CONF> fuenteHecha_{};
};

}  // namespace vardes::ui
