/*
 * Draws the tool buttons' pictures with QPainter on a grid of 24 by 24 units and hands them out as
 * icons. IconoBoton prepares a transparent pixmap for one scale at a time and passes a painter on
 * it to Dibujar, whose switch builds the chosen picture from the small shape helpers and from
 * strokes of its own. The helpers share the palette and the painter, and they leave its pen and
 * brush changed, so a case sets its own again after calling one. Later shapes cover earlier ones,
 * which makes the order of the drawing calls part of the picture.
 */
#include "shell/iconos.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vardes::ui {

namespace {

// The palette the pictures share. Several shades are derived from these with lighter() and
// darker(), so a change here carries through to them.
const QColor Tinta(45, 62, 80);
const QColor Papel(252, 252, 248);
const QColor Azul(52, 120, 198);
const QColor Verde(56, 150, 80);
const QColor Rojo(196, 60, 50);
const QColor Ambar(226, 164, 40);

// The width is in grid units, not device pixels: the default 1.4 covers 2.8 pixels on the
// double-scale pixmap.
QPen Trazo(const QColor& c, qreal ancho = 1.4) {
  return QPen(c, ancho, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet of paper with a folded corner.
void Hoja(QPainter& p, QRectF r) {
  // The outline runs clockwise and cuts 5 units off the top right corner: for QRectF(5, 2, 14, 19)
  // the cut goes from (14, 2) to (19, 7). closeSubpath adds the left side.
  QPainterPath h;
  h.moveTo(r.left(), r.top());
  h.lineTo(r.right() - 5, r.top());
  h.lineTo(r.right(), r.top() + 5);
  h.lineTo(r.right(), r.bottom());
  h.lineTo(r.left(), r.bottom());
  h.closeSubpath();
  p.setPen(Trazo(Tinta));
  p.setBrush(Papel);
  p.drawPath(h);
  // The two inner edges of the fold come after the path, whose paper fill would otherwise cover
  // them.
  p.drawLine(QPointF(r.right() - 5, r.top()), QPointF(r.right() - 5, r.top() + 5));
  p.drawLine(QPointF(r.right() - 5, r.top() + 5), QPointF(r.right(), r.top() + 5));
}

// A small timetable grid.
void Rejilla(QPainter& p, QRectF r, int cols, int filas, const QColor& cabecera) {
  p.setPen(Trazo(Tinta, 1.0));
  p.setBrush(Papel);
  p.drawRect(r);
  // The header takes one band on top of the `filas` rows, hence the division by filas + 1. The
  // half-unit inset keeps the fill off the outline already drawn.
  p.fillRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, r.height() / (filas + 1)), cabecera);
  for (int i = 1; i < cols; ++i) {
    // The product is a qreal before it is divided, so the integer `cols` does not truncate the
    // position.
    qreal x = r.left() + r.width() * i / cols;
    p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
  }
  // Runs up to `filas` inclusive because there are filas + 1 bands: with top 3, height 15 and 3
  // rows the lines fall at 6.75, 10.5 and 14.25, the first one under the header.
  for (int j = 1; j <= filas; ++j) {
    qreal y = r.top() + r.height() * j / (filas + 1);
    p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
  }
}

// A session block (a coloured cell).
void Bloque(QPainter& p, QRectF r, const QColor& c) {
  // The border is a darker shade of the fill, so a caller passes one colour only.
  p.setPen(Trazo(c.darker(140), 1.0));
  p.setBrush(c);
  p.drawRoundedRect(r, 1.5, 1.5);
}

void Lupa(QPainter& p, QPointF centro, qreal radio) {
  p.setPen(Trazo(Tinta, 2.0));
  p.setBrush(QColor(210, 230, 250));
  p.drawEllipse(centro, radio, radio);
  // The handle starts 0.72 radii out on both axes, about 1.02 radii from the centre, which is just
  // at the rim. With centre (13, 12) and radius 5 it runs from (16.6, 15.6) to (22, 21).
  p.drawLine(centro + QPointF(radio * 0.72, radio * 0.72), centro + QPointF(radio * 1.8, radio * 1.8));
}

// `a` is the centre of the head, and the needle reaches 10 units below it. Starting the needle 4
// units down, at the head's own radius, keeps it from showing across the head.
void Chincheta(QPainter& p, QPointF a, const QColor& c) {
  p.setPen(Trazo(Tinta, 1.2));
  p.drawLine(a + QPointF(0, 4), a + QPointF(0, 10));
  p.setBrush(c);
  p.drawEllipse(a, 4, 4);
}

void Flecha(QPainter& p, QPointF desde, QPointF hasta, const QColor& c) {
  p.setPen(Trazo(c, 2.0));
  p.drawLine(desde, hasta);
  // The line is taken from the tip back to the tail because setLength and setAngle keep the first
  // point fixed. Both barbs therefore stay attached to the tip, 5 units long and 35 degrees to
  // either side of the shaft.
  QLineF l(hasta, desde);
  QLineF a1 = l, a2 = l;
  a1.setLength(5);
  a2.setLength(5);
  a1.setAngle(l.angle() + 35);
  a2.setAngle(l.angle() - 35);
  p.drawLine(a1);
  p.drawLine(a2);
}

void Dibujar(QPainter& p, Icono24 icono) {
  // There is no default case, so a compiler that warns about unhandled enum values points out a
  // picture added to Icono24 but not drawn here.
  switch (icono) {
    case Icono24::Nuevo:
      Hoja(p, QRectF(5, 2, 14, 19));
      p.setPen(Trazo(Ambar, 2.0));
      p.drawLine(QPointF(17, 15), QPointF(17, 23));
      p.drawLine(QPointF(13, 19), QPointF(21, 19));
      break;
    case Icono24::Abrir: {
      p.setPen(Trazo(Tinta));
      p.setBrush(Ambar.lighter(115));
      p.drawRect(QRectF(2, 6, 18, 14));
      p.drawRect(QRectF(2, 4, 7, 2));
      // The slanted front covers the back of the folder from y = 10 down and leaves a strip of the
      // lighter shade above it.
      QPolygonF tapa({QPointF(5, 10), QPointF(22, 10), QPointF(19, 20), QPointF(2, 20)});
      p.setBrush(Ambar);
      p.drawPolygon(tapa);
      break;
    }
    case Icono24::Guardar:
      p.setPen(Trazo(Tinta));
      p.setBrush(Azul);
      p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
      p.setBrush(Papel);
      p.drawRect(QRectF(6, 3, 12, 7));
      p.setBrush(QColor(220, 220, 220));
      p.drawRect(QRectF(7, 14, 10, 7));
      p.fillRect(QRectF(14, 4.5, 2, 4), Tinta);
      break;
    case Icono24::NuevaSolucion:
      Rejilla(p, QRectF(2, 3, 16, 15), 4, 3, QColor(200, 220, 240));
      p.setPen(Trazo(Verde, 2.0));
      p.setBrush(Qt::NoBrush);
      // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock: this
      // one starts at 30 degrees and sweeps 270. The two lines after it form the arrowhead near
      // its starting end.
      p.drawArc(QRectF(11, 11, 11, 11), 30 * 16, 270 * 16);
      p.drawLine(QPointF(21.5, 12.5), QPointF(21.8, 16.0));
      p.drawLine(QPointF(21.5, 12.5), QPointF(18.2, 13.2));
      break;
    case Icono24::Imprimir:
      p.setPen(Trazo(Tinta));
      p.setBrush(Papel);
      p.drawRect(QRectF(6, 2, 12, 8));
      // The body hides the lower end of the sheet going in, and the sheet coming out is drawn over
      // the body.
      p.setBrush(QColor(150, 160, 172));
      p.drawRoundedRect(QRectF(2, 9, 20, 9), 2, 2);
      p.setBrush(Papel);
      p.drawRect(QRectF(6, 14, 12, 8));
      p.drawLine(QPointF(8, 17), QPointF(16, 17));
      p.drawLine(QPointF(8, 19.5), QPointF(14, 19.5));
      p.fillRect(QRectF(18, 11, 2, 2), Verde);
      break;
    case Icono24::Layout1:
    case Icono24::Layout2:
    case Icono24::Layout3: {
      p.setPen(Trazo(Tinta));
      p.setBrush(Papel);
      p.drawRect(QRectF(2, 3, 20, 18));
      QColor arriba = icono == Icono24::Layout3 ? QColor(225, 225, 225) : QColor(190, 215, 240);
      QColor abajo = icono == Icono24::Layout2 ? QColor(225, 225, 225) : QColor(200, 232, 200);
      // The height of the dividing line: 12 gives two panes of 8 units, 18 leaves the lower pane 2
      // units and 7 leaves the upper one 3. The pane squeezed this way is the one painted grey
      // above.
      qreal corte = icono == Icono24::Layout1 ? 12 : (icono == Icono24::Layout2 ? 18 : 7);
      p.fillRect(QRectF(3, 4, 18, corte - 4), arriba);
      p.fillRect(QRectF(3, corte, 18, 20 - corte), abajo);
      p.drawLine(QPointF(2, corte), QPointF(22, corte));
      break;
    }
    case Icono24::Cortar:
      p.setPen(Trazo(Tinta, 1.6));
      p.setBrush(Qt::NoBrush);
      p.drawLine(QPointF(7, 3), QPointF(15, 15));
      p.drawLine(QPointF(17, 3), QPointF(9, 15));
      p.setBrush(Rojo);
      p.drawEllipse(QPointF(7, 18), 3.5, 3.5);
      p.drawEllipse(QPointF(17, 18), 3.5, 3.5);
      break;
    case Icono24::Copiar:
      Hoja(p, QRectF(3, 2, 12, 15));
      Hoja(p, QRectF(9, 7, 12, 15));
      break;
    case Icono24::Pegar:
      p.setPen(Trazo(Tinta));
      p.setBrush(Ambar.darker(110));
      p.drawRoundedRect(QRectF(3, 4, 15, 18), 2, 2);
      p.setBrush(QColor(170, 170, 170));
      p.drawRect(QRectF(7, 2, 7, 4));
      Hoja(p, QRectF(10, 9, 11, 13));
      break;
    case Icono24::Buscar:
      Hoja(p, QRectF(3, 2, 13, 17));
      Lupa(p, QPointF(13, 12), 5);
      break;
    case Icono24::Filtrar: {
      QPolygonF embudo(
          {QPointF(3, 4), QPointF(21, 4), QPointF(14, 12), QPointF(14, 20), QPointF(10, 22), QPointF(10, 12)});
      p.setPen(Trazo(Tinta));
      p.setBrush(Azul.lighter(130));
      p.drawPolygon(embudo);
      break;
    }
    case Icono24::Editar:
      Rejilla(p, QRectF(2, 3, 16, 15), 3, 3, QColor(200, 220, 240));
      p.setPen(Trazo(Ambar.darker(130), 3.0));
      p.drawLine(QPointF(12, 20), QPointF(21, 11));
      p.setPen(Trazo(Tinta, 1.2));
      p.drawLine(QPointF(10.5, 21.5), QPointF(12, 20));
      break;
    case Icono24::Quitar:
      Rejilla(p, QRectF(2, 3, 20, 17), 3, 3, QColor(200, 220, 240));
      Bloque(p, QRectF(9, 9, 6, 5), Azul.lighter(140));
      p.setPen(Trazo(Rojo, 2.2));
      p.drawLine(QPointF(14, 14), QPointF(21, 21));
      p.drawLine(QPointF(21, 14), QPointF(14, 21));
      break;
    case Icono24::Poner:
      Rejilla(p, QRectF(2, 3, 20, 17), 3, 3, QColor(200, 220, 240));
      Bloque(p, QRectF(9, 9, 6, 5), Azul);
      Flecha(p, QPointF(19, 22), QPointF(14, 15), Verde);
      break;
    case Icono24::Fijar:
      Bloque(p, QRectF(3, 9, 16, 12), Azul.lighter(140));
      Chincheta(p, QPointF(11, 6), Rojo);
      break;
    case Icono24::FijarTodo:
      Bloque(p, QRectF(2, 10, 9, 10), Azul.lighter(140));
      Bloque(p, QRectF(13, 10, 9, 10), Azul.lighter(140));
      // The pins stand over the middle of their blocks: 2 + 9 / 2 = 6.5 and 13 + 9 / 2 = 17.5.
      Chincheta(p, QPointF(6.5, 6), Rojo);
      Chincheta(p, QPointF(17.5, 6), Rojo);
      break;
    case Icono24::FijarHorario:
      Rejilla(p, QRectF(2, 6, 20, 16), 4, 3, QColor(200, 220, 240));
      Chincheta(p, QPointF(12, 5), Rojo);
      break;
    case Icono24::Marcar:
      Bloque(p, QRectF(3, 6, 16, 13), Azul.lighter(140));
      p.setPen(Trazo(Verde, 2.4));
      p.drawLine(QPointF(7, 12), QPointF(10, 16));
      p.drawLine(QPointF(10, 16), QPointF(21, 3));
      break;
    case Icono24::MarcarTodo:
      Bloque(p, QRectF(2, 8, 9, 12), Azul.lighter(140));
      Bloque(p, QRectF(13, 8, 9, 12), Azul.lighter(140));
      p.setPen(Trazo(Verde, 2.0));
      p.drawLine(QPointF(4, 13), QPointF(6, 16));
      p.drawLine(QPointF(6, 16), QPointF(11, 4));
      p.drawLine(QPointF(15, 13), QPointF(17, 16));
      p.drawLine(QPointF(17, 16), QPointF(22, 4));
      break;
    case Icono24::Permutar:
      Bloque(p, QRectF(2, 3, 8, 7), Azul);
      Bloque(p, QRectF(14, 14, 8, 7), Verde.lighter(130));
      Flecha(p, QPointF(11, 7), QPointF(18, 12), Tinta);
      Flecha(p, QPointF(13, 17), QPointF(6, 12), Tinta);
      break;
    case Icono24::Intercambiar:
      Bloque(p, QRectF(2, 8, 7, 8), Azul);
      Bloque(p, QRectF(15, 8, 7, 8), Verde.lighter(130));
      Flecha(p, QPointF(9, 5), QPointF(16, 5), Tinta);
      Flecha(p, QPointF(15, 19), QPointF(8, 19), Tinta);
      break;
    case Icono24::ConfCelda:
      Rejilla(p, QRectF(2, 2, 16, 16), 2, 2, QColor(200, 220, 240));
      p.setPen(Trazo(Tinta, 1.2));
      p.setBrush(QColor(150, 160, 172));
      p.drawEllipse(QPointF(17, 17), 5, 5);
      p.setBrush(Papel);
      p.drawEllipse(QPointF(17, 17), 2, 2);
      break;
    case Icono24::Portapapeles:
      p.setPen(Trazo(Tinta));
      p.setBrush(Ambar.darker(110));
      p.drawRoundedRect(QRectF(3, 4, 16, 18), 2, 2);
      p.setBrush(QColor(170, 170, 170));
      p.drawRect(QRectF(7.5, 2, 7, 4));
      Rejilla(p, QRectF(6, 9, 14, 11), 3, 2, QColor(200, 220, 240));
      break;
  }
}

}  // namespace

QIcon IconoBoton(Icono24 icono) {
  QIcon resultado;
  // One pixmap of 24 and one of 48 pixels, so that QIcon has a sharp picture for double-density
  // screens. The device pixel ratio makes both measure 24 logical units, which lets Dibujar use
  // the same coordinates for the two.
  for (int escala : {1, 2}) {
    QPixmap pm(24 * escala, 24 * escala);
    pm.setDevicePixelRatio(escala);
    // A new QPixmap has undefined contents, so it is cleared before anything is drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    Dibujar(p, icono);
    // The painter has to finish before the pixmap is handed to the icon.
    p.end();
    resultado.addPixmap(pm);
  }
  return resultado;
}

}  // namespace vardes::ui
