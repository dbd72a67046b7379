#pragma once
// Fonts: the fonts the settings keep turned into report fonts, and the installed
// families that stand in for the Windows faces the layouts name.
//
// The layouts and settings name Windows faces (Arial above all). On this system
// they are drawn with a metric-compatible family when one is installed (Liberation
// Sans, Serif and Mono have the widths of Arial, Times New Roman and Courier New, so
// a text measured for the original face fits the same box), else with DejaVu
// (always installed), whose letters are a little wider.
#include <string>
#include <string_view>
#include <vector>

#include "core/configuracion.h"
#include "reports/pagina.h"

namespace vardes::informes {

// The families to try for a face, best first; the face itself comes last, so a
// face that is installed under its own name is still found.
std::vector<std::string> FamiliasCandidatas(std::string_view cara);

// A font of the settings (face in Windows-1252, size in points, style bits,
// colour 0x00BBGGRR or a system colour, which prints black).
FuenteInforme FuenteDeConfig(const Fuente& f);

// A report font with another size or weight.
FuenteInforme ConPuntos(FuenteInforme f, double puntos);
FuenteInforme EnNegrita(FuenteInforme f);
// A report font `escala` times its size (1: itself).
FuenteInforme Escalada(FuenteInforme f, double escala);

// Points of a font given by its height in report pixels (the layouts' "height 9").
double PuntosDeAltoPx(double altoPx);

}  // namespace vardes::informes
