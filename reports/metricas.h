#pragma once
// Text measurement for laying reports out. The layout asks how wide a text is and
// how high a line of a font is, in millimetres; the answer comes from the back end
// that will draw the pages (render/metricas_qt.h measures with the very fonts it
// draws with), so that what fits on the page is what the printer prints.
//
// MetricasAproximadas needs no fonts at all: fixed proportions of the font size,
// for layouts computed without a window system (tests of the layout rules, the
// headless commands).
#include <string>
#include <string_view>
#include <vector>

#include "reports/pagina.h"

namespace vardes::informes {

class Metricas {
 public:
  virtual ~Metricas() = default;
  // Width of the text in the font, in millimetres.
  virtual double Ancho(const FuenteInforme& f, std::string_view texto) const = 0;
  // Height of a line of the font (ascent and descent), in millimetres.
  virtual double Alto(const FuenteInforme& f) const = 0;

  // The same in report pixels (96 per inch), as the layouts of the reports reckon.
  double AnchoPx(const FuenteInforme& f, std::string_view texto) const { return PxDeMm(Ancho(f, texto)); }
  double AltoPx(const FuenteInforme& f) const { return PxDeMm(Alto(f)); }
};

// Every character half an em wide (bold a little wider), lines 1.15 em high.
class MetricasAproximadas : public Metricas {
 public:
  double Ancho(const FuenteInforme& f, std::string_view texto) const override;
  double Alto(const FuenteInforme& f) const override;
};

// Characters of a UTF-8 text (not bytes).
int Caracteres(std::string_view utf8);

// A text cut into the lines it takes in a box `anchoPx` report pixels wide
// (the lines after the first `sangriaPx` narrower): broken at blanks, and a
// word longer than a line at the last letter that fits; nothing is left out.
std::vector<std::string> PartirEnLineas(const Metricas& m, const FuenteInforme& f, std::string_view texto,
                                        double anchoPx, double sangriaPx = 0);

}  // namespace vardes::informes
