/*
 * Paints a page's elements in their list order, so later ones cover earlier ones. DibujarPagina
 * picks the drawing by the type each element holds and scales every millimetre coordinate by one
 * factor, pixels per millimetre. Font sizes skip that factor: FuenteQt sets them in points, with a
 * family that FamiliaInstalada looks up once per face and remembers for the life of the process.
 */
#include "reports/render/pintor.h"

#include <QBrush>
#include <QFontDatabase>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QTransform>
#include <map>
#include <string>

#include "reports/fuentes.h"

namespace vardes::informes {

namespace {

QColor ColorQt(const Color& c) {
  return QColor(c.r, c.g, c.b);
}

Qt::BrushStyle EstiloQt(Trama t) {
  switch (t) {
    case Trama::Solida:
      return Qt::SolidPattern;
    case Trama::Vacia:
      return Qt::NoBrush;
    case Trama::Horizontal:
      return Qt::HorPattern;
    case Trama::Vertical:
      return Qt::VerPattern;
    case Trama::Diagonal:
      return Qt::FDiagPattern;
    case Trama::DiagonalInversa:
      return Qt::BDiagPattern;
    case Trama::Cruz:
      return Qt::CrossPattern;
    case Trama::CruzDiagonal:
      return Qt::DiagCrossPattern;
  }
  return Qt::SolidPattern;
}

QPen PlumaQt(const Pluma& p, double pxPorMm) {
  QPen pen(ColorQt(p.Tinta));
  pen.setWidthF(p.Grosor * pxPorMm);
  pen.setStyle(p.Estilo == EstiloPluma::Punteada ? Qt::DotLine : Qt::SolidLine);
  // Flat caps end a line exactly at its end points; Qt's default square cap would lengthen it by
  // half the pen width at each end.
  pen.setCapStyle(Qt::FlatCap);
  return pen;
}

QRectF RectQt(const Rect& r, double k) {
  return QRectF(r.x * k, r.y * k, r.ancho * k, r.alto * k);
}

// Paints background, then frame, then text, so the text stays on top. An empty string still gets
// its background and frame.
void DibujarTexto(QPainter& p, const Texto& t, double k) {
  QRectF r = RectQt(t.Caja, k);
  if (t.Opaco) p.fillRect(r, ColorQt(t.Fondo));
  if (t.Marco > 0) {
    p.setPen(PlumaQt(Pluma{NEGRO, t.Marco, EstiloPluma::Solida}, k));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
  }
  if (t.Cadena.empty()) return;
  p.setFont(FuenteQt(t.Fuente));
  p.setPen(ColorQt(t.Fuente.Tinta));
  int flags = Qt::AlignTop;
  flags |= t.Alinear == Alineacion::Centro    ? Qt::AlignHCenter
           : t.Alinear == Alineacion::Derecha ? Qt::AlignRight
                                              : Qt::AlignLeft;
  if (t.Ajustar) flags |= Qt::TextWordWrap;
  // Qt clips to the rectangle unless told otherwise, hence the negated test.
  if (!t.Recortar) flags |= Qt::TextDontClip;
  p.drawText(r, flags, QString::fromUtf8(t.Cadena.data(), static_cast<qsizetype>(t.Cadena.size())));
}

void DibujarCaja(QPainter& p, const Caja& c, double k) {
  QRectF r = RectQt(c.Area, k);
  if (c.Rellenar && c.Fondo.Estilo != Trama::Vacia) {
    QBrush b(ColorQt(c.Fondo.Tinta), EstiloQt(c.Fondo.Estilo));
    // Hatches as wide apart as on the screen, whatever the device's resolution.
    if (c.Fondo.Estilo != Trama::Solida) {
      // On a device with ten times the pixels per millimetre that PxDeMm gives, the pattern is
      // drawn ten times larger.
      double s = k / PxDeMm(1.0);
      b.setTransform(QTransform::fromScale(s, s));
    }
    p.fillRect(r, b);
  }
  if (!c.ConMarco || c.Lados == 0) return;
  p.setPen(PlumaQt(c.Trazo, k));
  p.setBrush(Qt::NoBrush);
  // All four sides go as one rectangle, which joins the corners; separate lines would leave them
  // unjoined.
  if (c.Lados == LADOS_TODOS) {
    p.drawRect(r);
    return;
  }
  if (c.Lados & LADO_ARRIBA) p.drawLine(r.topLeft(), r.topRight());
  if (c.Lados & LADO_ABAJO) p.drawLine(r.bottomLeft(), r.bottomRight());
  if (c.Lados & LADO_IZQUIERDA) p.drawLine(r.topLeft(), r.bottomLeft());
  if (c.Lados & LADO_DERECHA) p.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

// Takes the first candidate that is installed, or the first of the list when none is, leaving the
// substitution to Qt. The candidate list must not be empty. The fallback is remembered too, so a
// font installed later is not noticed until the program restarts.
QString FamiliaInstalada(std::string_view cara) {
  static std::map<std::string, QString> cache;
  std::string clave(cara);
  if (auto it = cache.find(clave); it != cache.end()) return it->second;
  std::vector<std::string> candidatas = FamiliasCandidatas(cara);
  QString elegida = QString::fromStdString(candidatas.front());
  for (const std::string& c : candidatas)
    if (QFontDatabase::hasFamily(QString::fromStdString(c))) {
      elegida = QString::fromStdString(c);
      break;
    }
  cache.emplace(clave, elegida);
  return elegida;
}

QFont FuenteQt(const FuenteInforme& f) {
  QFont q(FamiliaInstalada(f.Familia));
  // Qt rejects point sizes of zero or less, so those become 8.
  q.setPointSizeF(f.Puntos > 0 ? f.Puntos : 8);
  q.setBold(f.Negrita);
  q.setItalic(f.Cursiva);
  q.setUnderline(f.Subrayado);
  q.setStrikeOut(f.Tachado);
  q.setHintingPreference(QFont::PreferNoHinting);
  // Without kerning, a letter's advance does not depend on its neighbour. MetricasQt measures with
  // this same font, so a change here alters measured and drawn widths together.
  q.setKerning(false);
  return q;
}

double PxPorMm(const QPaintDevice& d) {
  return d.logicalDpiX() / MM_POR_PULGADA;
}

void DibujarPagina(QPainter& p, const Pagina& pagina, double pxPorMm) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  for (const Elemento& e : pagina.Elementos) {
    if (const Texto* t = std::get_if<Texto>(&e)) {
      DibujarTexto(p, *t, pxPorMm);
    } else if (const Caja* c = std::get_if<Caja>(&e)) {
      DibujarCaja(p, *c, pxPorMm);
    } else {
      const Linea& l = std::get<Linea>(e);
      p.setPen(PlumaQt(l.Trazo, pxPorMm));
      p.drawLine(QPointF(l.x1 * pxPorMm, l.y1 * pxPorMm), QPointF(l.x2 * pxPorMm, l.y2 * pxPorMm));
    }
  }
  p.restore();
}

}  // namespace vardes::informes
