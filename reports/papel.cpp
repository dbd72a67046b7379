/*
 * Works out sheet sizes and column positions in millimetres. A size comes either from the table by
 * index or from a report's A3 or A4 choice, and both go through Orientar, which turns the sheet as
 * asked. GeometriaListado puts the result into the geometry that the column calculations use.
 */
#include "reports/papel.h"

#include <algorithm>

namespace vardes::informes {

// Callers select by position, so the order matters: index 6 is A3 and 7 is A4.
const std::vector<TamanoPapel>& TamPapel() {
  static const std::vector<TamanoPapel> t{
      {"Definido por el usuario", 210, 210},
      {"4A0 1682 × 2378", 1682, 2378},
      {"2A0 1189 × 1682", 1189, 1682},
      {"A0 841 × 1189", 841, 1189},
      {"A1 594 × 841", 594, 841},
      {"A2 420 × 594", 420, 594},
      {"A3 297 × 420", 297, 420},
      {"A4 210 × 297", 210, 297},
      {"A5 148 × 210", 148, 210},
      {"A6 105 × 148", 105, 148},
      {"A7 74 × 105", 74, 105},
      {"A8 52 × 74", 52, 74},
      {"A9 37 × 52", 37, 52},
      {"A10 26 × 37", 26, 37},
      {"B0 1000 × 1414", 1000, 1414},
      {"B1 707 × 1000", 707, 1000},
      {"B2 500 × 707", 500, 707},
      {"B3 353 × 500", 353, 500},
      {"B4 250 × 353", 250, 353},
      {"B5 176 × 250", 176, 250},
      {"B6 125 × 176", 125, 176},
      {"B7 88 × 125", 88, 125},
      {"B8 62 × 88", 62, 88},
      {"B9 44 × 62", 44, 62},
      {"B10 31 × 44", 31, 44},
      {"C0 917 × 1297", 917, 1297},
      {"C1 648 × 917", 648, 917},
      {"C2 458 × 648", 458, 648},
      {"C3 324 × 458", 324, 458},
      {"C4 229 × 324", 229, 324},
      {"C5 162 × 229", 162, 229},
      {"C6 114 × 162", 114, 162},
      {"C7 81 × 114", 81, 114},
      {"C8 57 × 81", 57, 81},
      {"C9 40 × 57", 40, 57},
      {"C10 28 × 40", 28, 40},
      {"Pliego 320 × 480", 320, 480},
      {"Folio 220 × 320", 220, 320},
      {"Cuartilla  160 × 220", 160, 220},
      {"Octavilla 110 × 160", 110, 160},
      {"Letter (Carta) 279 × 216", 279, 216},
      {"Legal (Oficio) 356 × 216", 356, 216},
      {"Tabloid 432 × 279", 432, 279},
  };
  return t;
}

namespace {

Medidas Orientar(double a, double b, Orientacion o) {
  // Sorted first because some entries give the long side first: Letter, 279 by 216, comes out
  // upright as 216 by 279.
  double corto = std::min(a, b), largo = std::max(a, b);
  return o == Orientacion::Vertical ? Medidas{corto, largo} : Medidas{largo, corto};
}

}  // namespace

Medidas MedidasPapel(int indice, Orientacion o) {
  const auto& t = TamPapel();
  // An index outside the table gives a default Medidas.
  if (indice < 0 || indice >= static_cast<int>(t.size())) return {};
  const TamanoPapel& p = t[static_cast<std::size_t>(indice)];
  return Orientar(p.Ancho, p.Alto, o);
}

Medidas MedidasPapel(const EleccionPapel& e) {
  return e.A3 ? Orientar(297, 420, e.Orienta) : Orientar(210, 297, e.Orienta);
}

double Geometria::AnchoColumna() const {
  // Counts below 1 are taken as one column, which also avoids dividing by zero.
  int n = std::max(Columnas, 1);
  // With 190 usable, two columns and a gap of 10, each is 90 wide.
  return (AnchoUtil() - EspacioColumnas * (n - 1)) / n;
}

double Geometria::IzquierdaColumna(int c) const {
  // Columns count from 0; in that example, with a left margin of 10, column 1 starts at 110.
  return MargenIzq + c * (AnchoColumna() + EspacioColumnas);
}

Geometria GeometriaListado(const EleccionPapel& e) {
  // Just the paper size is set; margins and columns keep Geometria's defaults.
  Geometria g;
  Medidas m = MedidasPapel(e);
  g.AnchoPapel = m.Ancho;
  g.AltoPapel = m.Alto;
  return g;
}

}  // namespace vardes::informes
