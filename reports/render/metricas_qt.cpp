/*
 * Measures text in millimetres: a report font becomes a QFont through FuenteQt, its metrics are
 * taken against a one-pixel image set to 1200 dpi, and the resulting pixels are scaled back.
 */
#include "reports/render/metricas_qt.h"

#include "reports/render/pintor.h"

namespace vardes::informes {

namespace {

constexpr double kPuntosPorPulgada = 1200;  // the resolution measured at

}  // namespace

MetricasQt::MetricasQt() : referencia_(1, 1, QImage::Format_ARGB32) {
  // Qt wants dots per metre: 1200 / 0.0254 rounds to 47244.
  int ppm = static_cast<int>(kPuntosPorPulgada / 0.0254 + 0.5);
  referencia_.setDotsPerMeterX(ppm);
  referencia_.setDotsPerMeterY(ppm);
}

const QFontMetricsF& MetricasQt::Medidas(const FuenteInforme& f) const {
  for (const auto& [fuente, medidas] : cache_)
    if (fuente == f) return *medidas;
  // The metrics are held by pointer, so references already handed out stay valid when the vector
  // grows.
  cache_.emplace_back(f, std::make_unique<QFontMetricsF>(FuenteQt(f), &referencia_));
  return *cache_.back().second;
}

double MetricasQt::Ancho(const FuenteInforme& f, std::string_view texto) const {
  QString s = QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
  return Medidas(f).horizontalAdvance(s) * MM_POR_PULGADA / kPuntosPorPulgada;
}

double MetricasQt::Alto(const FuenteInforme& f) const {
  return Medidas(f).height() * MM_POR_PULGADA / kPuntosPorPulgada;
}

}  // namespace vardes::informes
