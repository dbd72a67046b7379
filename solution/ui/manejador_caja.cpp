/*
 * Draws and drives an overlay that moves and resizes one target widget. A drag starts either in
 * the overlay's own mouse events or in eventFilter, on a watched widget; both paths record the
 * start in Empezar and change the geometry in Arrastrar. Ajustar then fits the overlay and its
 * mask to the target again. Mouse positions for drags are global, because the overlay and the
 * target move under the pointer.
 */
#include "solution/ui/manejador_caja.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>

namespace vardes::ui {

namespace {

// Room round the target for the grips, which stand centred on its edges.
constexpr int MARGEN = ManejadorCaja::ASA / 2 + 1;

int Tag(const QWidget* w) {
  // A widget without the property also gives 0, so it is refused as target like one tagged 0.
  return w ? w->property("Tag").toInt() : 0;
}
int Rejilla(int v) {
  const int r = ManejadorCaja::REJILLA;
  // Rounds to the nearest multiple of the grid, halves away from zero: 11 gives 8, 12 gives 16 and
  // -12 gives -16. Negative values are mirrored because integer division truncates towards zero.
  return v >= 0 ? (v + r / 2) / r * r : -((-v + r / 2) / r * r);
}
bool Boton(Qt::MouseButton b) {
  return b == Qt::LeftButton || b == Qt::RightButton;
}

// Which sides a grip drags: -1 the left or top side, 1 the right or bottom one.
int LadoX(int a) {
  switch (a) {
    case ManejadorCaja::ArribaIzq:
    case ManejadorCaja::AbajoIzq:
    case ManejadorCaja::Izquierda:
      return -1;
    case ManejadorCaja::ArribaDer:
    case ManejadorCaja::Derecha:
    case ManejadorCaja::AbajoDer:
      return 1;
    default:
      return 0;
  }
}
int LadoY(int a) {
  switch (a) {
    case ManejadorCaja::ArribaIzq:
    case ManejadorCaja::Arriba:
    case ManejadorCaja::ArribaDer:
      return -1;
    case ManejadorCaja::AbajoIzq:
    case ManejadorCaja::Abajo:
    case ManejadorCaja::AbajoDer:
      return 1;
    default:
      return 0;
  }
}

}  // namespace

ManejadorCaja::ManejadorCaja(QWidget* lienzo) : QWidget(lienzo) {
  setObjectName("SizeControl1");
  setAttribute(Qt::WA_TranslucentBackground);
  setMouseTracking(true);  // the cursor shows which grip is under it
  hide();
}

void ManejadorCaja::Vigilar(QWidget* w) {
  // The filter also lets the frame follow moves, resizes and hiding of the target made by other
  // code; for an unwatched target Ajustar() has to be called.
  w->installEventFilter(this);
}

void ManejadorCaja::PonerMover(bool mover) {
  mover_ = mover;
  Ajustar();
}

void ManejadorCaja::PonerObjetivo(QWidget* w) {
  // Choosing the current target again calls neither callback, and clearing the target never asks
  // AntesDeCambiar.
  if (w == objetivo_) return;
  if (w && AntesDeCambiar && !AntesDeCambiar(w)) return;
  objetivo_ = w;
  modo_ = MODO_NADA;
  Ajustar();
  // Called last, so the callback already sees the new target and the fitted frame.
  if (TrasCambiar) TrasCambiar(w);
}

bool ManejadorCaja::AsaActiva(int a) const {
  if (a < 0 || a >= NUM_ASAS) return false;
  // Resizing only keeps the top-left corner where it is.
  return mover_ || (LadoX(a) >= 0 && LadoY(a) >= 0);
}

QRect ManejadorCaja::RectAsa(int a) const {
  const QRect r = rect().adjusted(MARGEN, MARGEN, -MARGEN, -MARGEN);
  // Left plus width is used because QRect::right() is one pixel less. With MARGEN 4, a target 40
  // wide gives an overlay 48 wide; the right grips are centred on x = 44 and cover 41 to 47, just
  // inside it.
  const int x = LadoX(a) < 0 ? r.left() : LadoX(a) > 0 ? r.left() + r.width() : r.left() + r.width() / 2;
  const int y = LadoY(a) < 0 ? r.top() : LadoY(a) > 0 ? r.top() + r.height() : r.top() + r.height() / 2;
  return QRect(x - ASA / 2, y - ASA / 2, ASA, ASA);
}

QPoint ManejadorCaja::CentroAsa(int a) const {
  return RectAsa(a).center();
}

void ManejadorCaja::Ajustar() {
  QWidget* lienzo = parentWidget();
  if (!objetivo_ || !lienzo || objetivo_->isHidden()) {
    hide();
    return;
  }
  // mapTo() gives canvas coordinates even when the target sits deeper than a direct child.
  const QRect t(objetivo_->mapTo(lienzo, QPoint(0, 0)), objetivo_->size());
  setGeometry(t.adjusted(-MARGEN, -MARGEN, MARGEN, MARGEN));
  // Only the frame and the grips take the mouse.
  QRegion zona;
  const QRect marco = rect().adjusted(MARGEN - 1, MARGEN - 1, -MARGEN + 1, -MARGEN + 1);
  // The ring is two pixels wide, one just outside the target's edge and one just inside it.
  zona += QRegion(marco).subtracted(QRegion(marco.adjusted(2, 2, -2, -2)));
  for (int a = 0; a < NUM_ASAS; ++a)
    if (AsaActiva(a)) zona += RectAsa(a);
  // The mask clips the painting as well as the mouse, so whatever paintEvent draws must lie inside
  // this region.
  setMask(zona);
  show();
  raise();
  update();
}

void ManejadorCaja::paintEvent(QPaintEvent*) {
  if (!objetivo_) return;
  QPainter p(this);
  // One pixel less at the right and bottom than the mask's rectangle, because drawRect() with a
  // one-pixel pen covers one pixel more than the width and height it is given.
  const QRect marco = rect().adjusted(MARGEN - 1, MARGEN - 1, -MARGEN, -MARGEN);
  p.setPen(QPen(Qt::black, 1, Qt::DotLine));
  p.setBrush(Qt::NoBrush);
  p.drawRect(marco);
  p.setPen(Qt::black);
  for (int a = 0; a < NUM_ASAS; ++a) {
    if (!AsaActiva(a)) continue;
    p.setBrush(modo_ == a ? QColor(Qt::darkBlue) : QColor(Qt::white));
    p.drawRect(RectAsa(a).adjusted(0, 0, -1, -1));
  }
}

void ManejadorCaja::PonerCursor(int modo) {
  // On a corner, equal signs mean top-left or bottom-right, which share one diagonal cursor;
  // opposite signs take the other.
  const bool diagonal = LadoX(modo) != 0 && LadoY(modo) != 0;
  if (modo == MODO_MOVER)
    setCursor(Qt::SizeAllCursor);
  else if (modo < 0)
    unsetCursor();
  else if (diagonal)
    setCursor(LadoX(modo) == LadoY(modo) ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
  else
    setCursor(LadoX(modo) ? Qt::SizeHorCursor : Qt::SizeVerCursor);
}

void ManejadorCaja::Empezar(int modo, const QPoint& global) {
  modo_ = modo;
  inicio_ = global;
  // Kept in the target's parent coordinates while the mouse is in global ones, so only the mouse's
  // displacement may be added to it.
  geometriaInicio_ = objetivo_->geometry();
  update();
}

void ManejadorCaja::Arrastrar(const QPoint& global) {
  if (!objetivo_ || modo_ == MODO_NADA) return;
  // Measured from the press, not from the last event, so grid rounding does not build up during a
  // drag.
  const QPoint d = global - inicio_;
  const QRect g0 = geometriaInicio_;
  QRect g = g0;
  if (modo_ == MODO_MOVER) {
    // The resulting corner is snapped, not the distance: a left side at 13 dragged by 4 goes to 17
    // and lands on 16. Left and top stop at 0; right and bottom have no limit here.
    g.moveTopLeft(QPoint(std::max(0, Rejilla(g0.left() + d.x())), std::max(0, Rejilla(g0.top() + d.y()))));
  } else {
    // Sides as [x1, x2) and [y1, y2); the dragged ones snap to the grid and
    // never come closer than the minimum to the opposite ones.
    int x1 = g0.left(), x2 = g0.left() + g0.width(), y1 = g0.top(), y2 = g0.top() + g0.height();
    if (LadoX(modo_) < 0) x1 = std::clamp(Rejilla(x1 + d.x()), 0, x2 - MINIMO);
    // The minimum wins over the grid: with x1 = 16 and x2 = 40, a drag of -30 gives 10, snapped to
    // 8, and the side stops at 21.
    if (LadoX(modo_) > 0) x2 = std::max(Rejilla(x2 + d.x()), x1 + MINIMO);
    if (LadoY(modo_) < 0) y1 = std::clamp(Rejilla(y1 + d.y()), 0, y2 - MINIMO);
    if (LadoY(modo_) > 0) y2 = std::max(Rejilla(y2 + d.y()), y1 + MINIMO);
    g = QRect(x1, y1, x2 - x1, y2 - y1);
  }
  // On a watched target this sends events that run Ajustar() through the filter; the direct call
  // below serves an unwatched one.
  if (g != objetivo_->geometry()) objetivo_->setGeometry(g);
  Ajustar();
}

void ManejadorCaja::mousePressEvent(QMouseEvent* e) {
  if (!objetivo_ || !Boton(e->button())) return;
  int modo = mover_ ? MODO_MOVER : MODO_NADA;
  // There is no early exit, so where grips overlap on a small target the last one in enum order
  // wins. A press on the bare frame moves the target, or does nothing when only resizing is
  // allowed.
  for (int a = 0; a < NUM_ASAS; ++a)
    if (AsaActiva(a) && RectAsa(a).contains(e->position().toPoint())) modo = a;
  Empezar(modo, e->globalPosition().toPoint());
  PonerCursor(modo);
  e->accept();
}

void ManejadorCaja::mouseMoveEvent(QMouseEvent* e) {
  if (modo_ != MODO_NADA) {
    Arrastrar(e->globalPosition().toPoint());
    return;
  }
  // The cursor tells which grip is under it.
  int modo = mover_ ? MODO_MOVER : MODO_NADA;
  for (int a = 0; a < NUM_ASAS; ++a)
    if (AsaActiva(a) && RectAsa(a).contains(e->position().toPoint())) modo = a;
  PonerCursor(modo);
}

void ManejadorCaja::mouseReleaseEvent(QMouseEvent* e) {
  // The release point may differ from the last move event, so it is applied before the drag ends.
  if (modo_ != MODO_NADA) Arrastrar(e->globalPosition().toPoint());
  modo_ = MODO_NADA;
  update();
}

bool ManejadorCaja::eventFilter(QObject* o, QEvent* e) {
  auto* w = qobject_cast<QWidget*>(o);
  if (!w || w == this) return false;
  switch (e->type()) {
    case QEvent::MouseButtonPress: {
      auto* m = static_cast<QMouseEvent*>(e);
      if (!Boton(m->button()) || Tag(w) == 0) return false;  // refused as target: the press goes on
      PonerObjetivo(w);
      // AntesDeCambiar may have kept the former target; the press then goes on to the control as
      // usual.
      if (objetivo_ != w) return false;
      // PonerObjetivo returns early for the current target without resetting the mode, so it is
      // reset here.
      modo_ = MODO_NADA;
      if (mover_) Empezar(MODO_MOVER, m->globalPosition().toPoint());
      return true;
    }
    case QEvent::MouseMove:
      // Qt sends the moves and the release to the widget that took the press, so a drag begun on
      // the target's body continues in this filter and not in the overlay's handlers.
      if (w != objetivo_ || modo_ == MODO_NADA) return false;
      Arrastrar(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
      return true;
    case QEvent::MouseButtonRelease:
      if (w != objetivo_ || modo_ == MODO_NADA) return false;
      Arrastrar(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
      modo_ = MODO_NADA;
      update();
      return true;
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Hide:
      // The event is only observed: returning false lets the target handle it too.
      if (w == objetivo_) Ajustar();
      return false;
    default:
      return false;
  }
}

}  // namespace vardes::ui
