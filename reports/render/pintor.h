#pragma once
// Drawing the page model with QPainter: onto a PDF writer, an SVG generator, an
// image or a printer alike. Coordinates go from millimetres to the device's pixels
// by the device's resolution; font sizes stay in points, which the device turns
// into its pixels itself.
#include <QFont>
#include <QString>
#include <string_view>

#include "reports/pagina.h"

class QPainter;
class QPaintDevice;

namespace vardes::informes {

// The installed family that draws a face the layouts name (fuentes.h says which).
QString FamiliaInstalada(std::string_view cara);

// The Qt font of a report font. Hinting is off, so that a text is as wide at any
// resolution as it was measured.
QFont FuenteQt(const FuenteInforme& f);

// Draws a page; `pxPorMm` is the device's pixels per millimetre.
void DibujarPagina(QPainter& p, const Pagina& pagina, double pxPorMm);

// Pixels per millimetre of a paint device (its horizontal resolution).
double PxPorMm(const QPaintDevice& d);

}  // namespace vardes::informes
