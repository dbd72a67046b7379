/*
 * Paints a small grid of cells showing a spread of sessions, and turns left clicks into signals.
 * Mostrar copies the distribution into d_, and measures and colours are worked out from that copy.
 * Painting and hit testing both go through Celda, so they agree on where a cell lies. The model is
 * held by reference and read again at each repaint, so it must outlive the widget.
 */
#include "solution/ui/rejilla_distribucion.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/text.h"
#include "solution/ui/servicio_soluciones.h"

namespace vardes::ui {

RejillaDistribucion::RejillaDistribucion(const Modelo& m, int celda, bool detalle, QWidget* padre)
    : QWidget(padre), m_(m), celda_(celda), detalle_(detalle) {
  setObjectName("DGConex");
  QFont f = font();
  f.setPixelSize(std::max(8, celda - 5));
  setFont(f);
  hide();
}

// Row 0 of a connection holds the column-group marks, 3 pixels high.
int RejillaDistribucion::AltoFila(int fila) const {
  return fila == 0 && d_.DeConexion() ? 3 : celda_;
}

// With 14-pixel cells and a connection, row 1 starts at 1 + 3 + 1 = 5 and row 2 at 5 + 15 = 20.
// Passing d_.Filas gives the height of the whole grid, as Mostrar does.
int RejillaDistribucion::Arriba(int fila) const {
  int y = kLinea;
  for (int f = 0; f < fila; ++f) y += AltoFila(f) + kLinea;
  return y;
}

QRect RejillaDistribucion::Celda(int fila, int columna) const {
  return QRect(kLinea + columna * (celda_ + kLinea), Arriba(fila), celda_, AltoFila(fila));
}

bool RejillaDistribucion::CeldaEn(const QPoint& p, int& fila, int& columna) const {
  for (int f = 0; f < d_.Filas; ++f)
    for (int c = 0; c < d_.Columnas; ++c)
      if (Celda(f, c).adjusted(0, 0, kLinea, kLinea).contains(p)) {
        fila = f;
        columna = c;
        return true;
      }
  return false;
}

void RejillaDistribucion::Mostrar(const DistribucionSesiones& d) {
  // Must come before the size, because Arriba and AltoFila read d_.
  d_ = d;
  setFixedSize(kLinea + d_.Columnas * (celda_ + kLinea), Arriba(d_.Filas));
  setVisible(d_.Visible);
  update();
}

void RejillaDistribucion::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Mid));
  // Column by column, so that a cell reaching into the next one is covered
  // by that one's own fill only where that one paints.
  for (int c = 0; c < d_.Columnas; ++c)
    for (int f = 0; f < d_.Filas; ++f) {
      const CeldaDistribucion x = CeldaDe(m_, d_, f, c);
      QRect r = Celda(f, c);
      // With 14-pixel cells, column 0 covers x 1 to 14; two more pixels take in the line at 15 and
      // the first pixel of column 1 at 16.
      if (x.Extender && c + 1 < d_.Columnas) r.adjust(0, 0, 2, 0);
      p.fillRect(r, x.Pintada ? QColorDe(x.Fondo) : QColor(Qt::white));
      if (!detalle_ || x.Marca) continue;
      if (!x.Texto.empty()) {
        p.setPen(QColorDe(x.Letra));
        p.save();
        p.setClipRect(r);
        p.drawText(r.adjusted(1, 3, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromStdString(text::cp1252ToUtf8(x.Texto)));
        p.restore();
      }
      if (x.Colocada) {
        // The placed mark keeps to the cell's own width even when the fill was extended.
        const QRect propia = Celda(f, c);
        p.fillRect(QRect(propia.left(), propia.top(), propia.width(), 3), Qt::white);
        p.setPen(Qt::red);
        p.drawLine(propia.left(), propia.top() + 1, propia.right(), propia.top() + 1);
      }
    }
}

void RejillaDistribucion::mousePressEvent(QMouseEvent* e) {
  int f, c;
  if (e->button() == Qt::LeftButton && CeldaEn(e->position().toPoint(), f, c)) emit CeldaElegida(f, c);
}

void RejillaDistribucion::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) emit DobleClic();
}

}  // namespace vardes::ui
