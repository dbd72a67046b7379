#pragma once
// Text measurement with the fonts the pages are drawn with: Qt's metrics of the
// installed family, at a fine resolution and without hinting, so that widths scale
// exactly to every device. Needs the application object of Qt (fonts).
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <memory>
#include <vector>

#include "reports/metricas.h"

namespace vardes::informes {

class MetricasQt : public Metricas {
 public:
  MetricasQt();
  double Ancho(const FuenteInforme& f, std::string_view texto) const override;
  double Alto(const FuenteInforme& f) const override;

 private:
  const QFontMetricsF& Medidas(const FuenteInforme& f) const;

  QImage referencia_;
  mutable std::vector<std::pair<FuenteInforme, std::unique_ptr<QFontMetricsF>>> cache_;
};

}  // namespace vardes::informes
