/*
 * Converts colours, brush styles and fonts between their stored form and Qt's, each function on
 * its own.
 */
#include "core/ui/qt_modelo.h"

#include "platform/text.h"

namespace vardes::ui {

QColor QColorDe(int32_t c) {
  // Red is the low byte: 0x000000FF is pure red. The top byte is ignored.
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

int32_t ColorModelo(const QColor& c) {
  return c.red() | (c.green() << 8) | (c.blue() << 16);
}

Qt::BrushStyle EstiloPincel(int32_t estilo) {
  static const Qt::BrushStyle kEstilos[] = {Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
                                            Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  return estilo >= 0 && estilo < 8 ? kEstilos[estilo] : Qt::SolidPattern;
}

QFont QFontDe(const Fuente& f) {
  QFont q(QString::fromStdString(text::cp1252ToUtf8(text::trimRight(text::fieldView(f.Nombre)))));
  // Qt takes only point sizes above zero; with any other the default size stays.
  if (f.Tamano > 0) q.setPointSize(f.Tamano);
  q.setBold(f.Estilo & ESTILO_NEGRITA);
  q.setItalic(f.Estilo & ESTILO_CURSIVA);
  q.setUnderline(f.Estilo & ESTILO_SUBRAYADO);
  q.setStrikeOut(f.Estilo & ESTILO_TACHADO);
  return q;
}

void FuenteDeQFont(const QFont& q, Fuente& f) {
  text::copyToField(f.Nombre, text::utf8ToCp1252(q.family().toStdString()));
  // A font sized in pixels gives -1 here, and the stored size is then kept.
  if (q.pointSize() > 0) f.Tamano = q.pointSize();
  f.Estilo = static_cast<uint8_t>((q.bold() ? ESTILO_NEGRITA : 0) | (q.italic() ? ESTILO_CURSIVA : 0) |
                                  (q.underline() ? ESTILO_SUBRAYADO : 0) | (q.strikeOut() ? ESTILO_TACHADO : 0));
}

}  // namespace vardes::ui
