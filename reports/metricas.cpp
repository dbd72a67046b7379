#include "reports/metricas.h"

namespace vardes::informes {

namespace {

constexpr double MM_POR_PUNTO = 25.4 / 72.0;

}  // namespace

int Caracteres(std::string_view utf8) {
  int n = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

double MetricasAproximadas::Ancho(const FuenteInforme& f, std::string_view texto) const {
  double em = f.Puntos * MM_POR_PUNTO;
  return Caracteres(texto) * em * (f.Negrita ? 0.55 : 0.5);
}

double MetricasAproximadas::Alto(const FuenteInforme& f) const {
  return f.Puntos * MM_POR_PUNTO * 1.15;
}

}  // namespace vardes::informes
