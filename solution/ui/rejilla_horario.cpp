/*
 * Draws a timetable as a grid with a fixed first row and column, and keeps a cursor cell that the
 * mouse and keys move. The view supplies the geometry, the cell contents and the hit test; this
 * widget holds the geometry in g_ and adds the scroll position to each query. Layout runs through
 * Disponer, which stores g_, clamps the cursor and resets the scroll bars. Input events move the
 * cursor through IrA, and callbacks hand them on to the owner. ConfigurarRejilla must run after a
 * font change, since it alone empties the font cache.
 */
#include "solution/ui/rejilla_horario.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "solution/ui/servicio_soluciones.h"

namespace vardes::ui {

namespace {

// Moves a rectangle relative to a cell into viewport coordinates. Derecha and Abajo are exclusive,
// so their differences give width and height directly: 5 to 25 is 20 pixels wide.
QRect Q(const TRectangulo& r, const QRect& celda) {
  return QRect(celda.left() + r.Izquierda, celda.top() + r.Arriba, r.Derecha - r.Izquierda, r.Abajo - r.Arriba);
}
QString U(const std::string& s) {
  return QString::fromStdString(s);
}
const QColor COLOR_LINEA_REJILLA(0xA0, 0xA0, 0xA0);

}  // namespace

RejillaHorario::RejillaHorario(VistaSolucion& vista, QWidget* padre) : QAbstractScrollArea(padre), Vista(vista) {
  setFocusPolicy(Qt::StrongFocus);
  // Qt no longer clears the background, so paintEvent has to fill the whole exposed area itself.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setMouseTracking(false);
  ConfigurarRejilla();
}

MedidorTexto RejillaHorario::Medidor() const {
  MedidorTexto medidor;
  medidor.PixelsPorPulgada = logicalDpiY() > 0 ? logicalDpiY() : 96;
  // The codes are measured font by font: one font's metrics serve a run.
  medidor.Ancho = [ultima = std::make_shared<std::optional<std::pair<Fuente, QFontMetrics>>>()](std::string_view t,
                                                                                                const Fuente& f) {
    if (!*ultima || !((*ultima)->first == f)) ultima->emplace(f, QFontMetrics(QFontDe(f)));
    return (*ultima)->second.horizontalAdvance(QString::fromUtf8(t.data(), static_cast<int>(t.size())));
  };
  return medidor;
}

void RejillaHorario::ConfigurarRejilla() {
  // FuenteSlot would otherwise go on returning fonts built from the earlier settings.
  fuenteHecha_.fill(false);
  Disponer(Vista.ConfigurarRejilla(Medidor()));
}

// Keeps the scroll position and skips the repaint when the measures are equal, so changed cell
// contents alone do not show through this call. The cached fonts are kept as well.
void RejillaHorario::SeguirDatos() {
  const GeometriaRejilla g = Vista.ConfigurarRejilla(Medidor());
  if (g == g_) return;
  Disponer(g);
}

void RejillaHorario::Disponer(const GeometriaRejilla& g) {
  g_ = g;
  setFont(FuenteSlot(FUENTE_OTROS));
  // The inner max keeps the upper bound at 1 or more, since std::clamp is undefined when the
  // bounds cross. A grid without scrolled cells leaves the cursor at 1, 1.
  col_ = std::clamp(col_, 1, std::max(1, g_.Columnas - 1));
  fila_ = std::clamp(fila_, 1, std::max(1, g_.Filas - 1));
  AjustarBarras();
  viewport()->update();
}

// Builds each font on first use and returns a reference into the cache. The slot is not checked,
// so it must lie between 0 and NUM_FUENTES_CONF - 1.
const QFont& RejillaHorario::FuenteSlot(int slot) {
  const std::size_t i = static_cast<std::size_t>(slot);
  if (!fuenteHecha_[i]) {
    fuentes_[i] = QFontDe(Vista.Conf().Fuentes[slot]);
    fuenteHecha_[i] = true;
  }
  return fuentes_[i];
}

void RejillaHorario::AjustarBarras() {
  // The scroll bars count whole columns and rows past the fixed ones; the
  // last position still shows as many as fit.
  const int ancho = viewport()->width() - g_.AnchoColumna0;
  const int alto = viewport()->height() - g_.AltoFila0;
  // With 600 pixels left beside column 0, columns of 100 and 9 columns in all, 6 fit and the range
  // is 0 to 2; at 2, columns 3 to 8 show. At least one is counted as fitting, so a page step is
  // never zero.
  const int cabenCol = g_.AnchoColumna > 0 ? std::max(1, ancho / g_.AnchoColumna) : 1;
  const int cabenFila = g_.AltoFila > 0 ? std::max(1, alto / g_.AltoFila) : 1;
  horizontalScrollBar()->setRange(0, std::max(0, g_.Columnas - 1 - cabenCol));
  horizontalScrollBar()->setPageStep(cabenCol);
  verticalScrollBar()->setRange(0, std::max(0, g_.Filas - 1 - cabenFila));
  verticalScrollBar()->setPageStep(cabenFila);
}

int RejillaHorario::PrimeraColumna() const {
  return 1 + horizontalScrollBar()->value();
}
int RejillaHorario::PrimeraFila() const {
  return 1 + verticalScrollBar()->value();
}

// Clamps the target into the scrolled cells, so callers may pass positions past the edges.
// Scrolling is the least that shows the cell: with columns 1 to 6 in view, going to column 7 sets
// the bar to 1 and shows 2 to 7. A grid with only fixed cells ignores the call.
void RejillaHorario::IrA(int columna, int fila) {
  if (g_.Columnas <= 1 || g_.Filas <= 1) return;
  col_ = std::clamp(columna, 1, g_.Columnas - 1);
  fila_ = std::clamp(fila, 1, g_.Filas - 1);
  // Keep the cursor in sight.
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  if (col_ < PrimeraColumna())
    h->setValue(col_ - 1);
  else if (col_ >= PrimeraColumna() + h->pageStep())
    h->setValue(col_ - h->pageStep());
  if (fila_ < PrimeraFila())
    v->setValue(fila_ - 1);
  else if (fila_ >= PrimeraFila() + v->pageStep())
    v->setValue(fila_ - v->pageStep());
  viewport()->update();
}

bool RejillaHorario::CeldaEn(const QPoint& p, int& columna, int& fila) const {
  return g_.CeldaEn(p.x(), p.y(), columna, fila, PrimeraColumna(), PrimeraFila());
}

int RejillaHorario::CeldaDelRaton(const QPoint& p) {
  return Vista.CeldaDelRaton(g_, p.x(), p.y(), viewport()->width(), viewport()->height(), PrimeraColumna(),
                             PrimeraFila());
}

QRect RejillaHorario::RectCelda(int columna, int fila) const {
  const TRectangulo r = g_.RectCelda(columna, fila, PrimeraColumna(), PrimeraFila());
  return QRect(r.Izquierda, r.Arriba, r.Derecha - r.Izquierda, r.Abajo - r.Arriba);
}

void RejillaHorario::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  AjustarBarras();
}

// The whole viewport is repainted instead of shifting its pixels, because row 0 and column 0 must
// stay in place.
void RejillaHorario::scrollContentsBy(int, int) {
  viewport()->update();
}

void RejillaHorario::paintEvent(QPaintEvent* e) {
  QPainter p(viewport());
  const QRect zona = e->rect();
  p.fillRect(zona, palette().color(QPalette::Window));
  const int c0 = PrimeraColumna(), f0 = PrimeraFila();
  // Column 0 and row 0 first, then the scrolled cells that meet the area.
  auto pintar = [&](int c, int f) {
    const QRect r = RectCelda(c, f);
    if (r.isEmpty() || !r.intersects(zona)) return;
    PintarCelda(p, c, f, r);
  };
  // Both ends are exclusive. A cell is counted when its starting edge is still inside the widget,
  // so a partly visible last row or column is painted too; pintar drops what misses the exposed
  // area.
  int fUltima = f0, cUltima = c0;
  {
    int y = g_.AltoFila0;
    while (fUltima < g_.Filas && y < height()) y += g_.AltoFila, ++fUltima;
    int x = g_.AnchoColumna0;
    while (cUltima < g_.Columnas && x < width()) x += g_.AnchoColumna, ++cUltima;
  }
  pintar(0, 0);
  for (int c = c0; c < cUltima; ++c) pintar(c, 0);
  for (int f = f0; f < fUltima; ++f) {
    pintar(0, f);
    for (int c = c0; c < cUltima; ++c) pintar(c, f);
  }
}

void RejillaHorario::PintarCelda(QPainter& p, int columna, int fila, const QRect& r) {
  // The same buffer serves every cell, so nothing taken from it may be kept past this call.
  ContenidoCelda& c = celda_;
  Vista.Celda(columna, fila, g_, c);
  p.save();
  p.setClipRect(r);
  if (c.Tipo != TipoCelda::Datos) {
    p.fillRect(r, QColorDe(COLOR_CABECERA));
    if (!c.Cabecera.empty()) {
      p.setPen(Qt::black);
      p.setFont(FuenteSlot(FUENTE_OTROS));
      p.drawText(r.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, U(c.Cabecera));
    }
  } else {
    for (int k = 0; k < 2; ++k) {
      const ParteCelda& parte = c.Partes[k];
      if (!parte.Existe) continue;
      // A part's limits are offsets from the top of the cell, while its lines and elements below
      // are placed from the cell's corner, not the part's.
      const QRect pr(r.left(), r.top() + parte.Arriba, r.width(), parte.Abajo - parte.Arriba);
      p.fillRect(pr, QColorDe(parte.Fondo));
      for (int l = 0; l < parte.NumLineas; ++l) {
        const LineaCelda& linea = *c.Linea(k, l);
        const QRect lr = Q(linea.Rect, r);
        // A negative colour means no strip. The two strips have fixed places, pixels 0 to 9 and 10
        // to 19 of the line, so the second does not move when the first is absent.
        if (linea.ColorConexFlex >= 0)
          p.fillRect(QRect(lr.left(), lr.top(), 10, lr.height()), QColorDe(linea.ColorConexFlex));
        if (linea.ColorConex >= 0)
          p.fillRect(QRect(lr.left() + 10, lr.top(), 10, lr.height()), QColorDe(linea.ColorConex));
        if (linea.Tipo == TipoLinea::TextoLibre) {
          p.setPen(QColorDe(parte.Letra));
          p.setFont(FuenteSlot(FUENTE_OTROS));
          // Drawing at a point takes the text's baseline, so the ascent is added to turn the top
          // position into one.
          p.drawText(QPoint(r.left() + linea.X, r.top() + linea.Y + QFontMetrics(p.font()).ascent()), U(linea.Texto));
        }
        for (int e = 0; e < linea.NumElementos; ++e) {
          const ElementoEscrito& el =
              c.Elementos[static_cast<std::size_t>(linea.PrimerElemento) + static_cast<std::size_t>(e)];
          const QRect er = Q(el.Rect, r);
          p.fillRect(er, QColorDe(el.Fondo));
          p.setPen(QColorDe(el.Letra));
          p.setFont(FuenteSlot(el.Slot));
          p.drawText(er, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, U(el.Texto));
        }
      }
      if (parte.Unida) {
        // For a part starting at the cell's top this line falls one pixel above the cell, where
        // the clip would cut it off. The clip is set again at once for what follows.
        p.setClipping(false);
        p.setPen(QColorDe(COLOR_OCUPADA));
        p.drawLine(pr.left(), pr.top() - 1, pr.right(), pr.top() - 1);
        p.setClipRect(r);
      } else if (k == 1) {
        p.setPen(QColorDe(COLOR_MEDIA_HORA));
        p.drawLine(pr.left(), pr.top(), pr.right(), pr.top());
      }
      // Painted after the lines, so the black box stays on top of them in the part's corner.
      if (parte.Digito > 0) {
        const QString d = QString::number(parte.Digito);
        p.setFont(FuenteSlot(FUENTE_OTROS));
        const QFontMetrics fm(p.font());
        const QRect dr(pr.left() + 1, pr.top(), fm.horizontalAdvance(d) + 2, fm.height());
        p.fillRect(dr, Qt::black);
        p.setPen(Qt::white);
        p.drawText(dr, Qt::AlignCenter, d);
      }
    }
  }
  // The grid lines on the right and bottom edges.
  p.setPen(COLOR_LINEA_REJILLA);
  p.drawLine(r.right(), r.top(), r.right(), r.bottom());
  p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  if (c.Tipo == TipoCelda::Datos) {
    // Drawn after the grey grid lines because it covers the same pixels.
    if (c.LineaCorte) {
      p.setPen(Qt::black);
      if (c.CorteDerecha)
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
      else
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    }
    if (c.Foco || (columna == col_ && fila == fila_ && hasFocus())) {
      // The view's own focus rectangle wins over the cursor's inset frame. A one-pixel outline
      // reaches one pixel past a QRect's width and height, hence the last adjustment.
      QRect f = c.Foco ? Q(c.RectFoco, r) : r.adjusted(2, 2, -3, -3);
      QPen pen(Qt::black);
      pen.setStyle(Qt::DotLine);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawRect(f.adjusted(0, 0, -1, -1));
    }
  }
  p.restore();
}

void RejillaHorario::mousePressEvent(QMouseEvent* e) {
  setFocus();
  int c = 0, f = 0;
  // The right button moves the cursor too: its popup acts on the cell clicked.
  const bool boton = e->button() == Qt::LeftButton || e->button() == Qt::RightButton;
  // A click on a fixed cell goes to the nearest scrolled one: column 0, row 4 becomes column 1,
  // row 4. The cursor moves before AlPulsar runs, so the handler finds the new cell in Col and
  // Row.
  if (boton && CeldaEn(e->position().toPoint(), c, f)) IrA(std::max(c, 1), std::max(f, 1));
  if (boton && AlPulsar) AlPulsar(e);
}

// Releasing the left button over another cell than the pressed one takes the cursor there before
// AlSoltar runs.
void RejillaHorario::mouseReleaseEvent(QMouseEvent* e) {
  int c = 0, f = 0;
  if (e->button() == Qt::LeftButton && CeldaEn(e->position().toPoint(), c, f)) IrA(std::max(c, 1), std::max(f, 1));
  if (e->button() == Qt::LeftButton && AlSoltar) AlSoltar(e);
}

void RejillaHorario::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && AlDobleClic) AlDobleClic(e);
}

void RejillaHorario::keyPressEvent(QKeyEvent* e) {
  // The frame sees the key first. When it takes it, only a repaint follows; otherwise IrA stops
  // each move at the grid's edges.
  if (AlPulsarTecla && AlPulsarTecla(e)) {
    viewport()->update();
    return;
  }
  switch (e->key()) {
    case Qt::Key_Left:
      IrA(col_ - 1, fila_);
      break;
    case Qt::Key_Right:
      IrA(col_ + 1, fila_);
      break;
    case Qt::Key_Up:
      IrA(col_, fila_ - 1);
      break;
    case Qt::Key_Down:
      IrA(col_, fila_ + 1);
      break;
    case Qt::Key_PageUp:
      IrA(col_, fila_ - verticalScrollBar()->pageStep());
      break;
    case Qt::Key_PageDown:
      IrA(col_, fila_ + verticalScrollBar()->pageStep());
      break;
    case Qt::Key_Home:
      IrA(1, fila_);
      break;
    case Qt::Key_End:
      IrA(g_.Columnas - 1, fila_);
      break;
    default:
      // Keys not used here go on to the base class, which can leave them to the parent widget.
      QAbstractScrollArea::keyPressEvent(e);
      return;
  }
}

void RejillaHorario::keyReleaseEvent(QKeyEvent* e) {
  if (AlSoltarTecla) AlSoltarTecla(e);
  QAbstractScrollArea::keyReleaseEvent(e);
}

}  // namespace vardes::ui
