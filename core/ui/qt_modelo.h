#pragma once
// Colours, brush styles and fonts as the model and the settings keep them,
// turned into Qt values and back.
#include <QColor>
#include <QFont>
#include <cstdint>

#include "core/configuracion.h"

namespace vardes::ui {

// A colour of the model (0x00BBGGRR) and back.
QColor QColorDe(int32_t c);
int32_t ColorModelo(const QColor& c);
// The eight background styles of a subject: 0 solid, 1 none, 2 horizontal,
// 3 vertical, 4 and 5 diagonal, 6 cross, 7 diagonal cross; others solid.
Qt::BrushStyle EstiloPincel(int32_t estilo);
// A font of the settings (face in Windows-1252) and back: the Qt font gives
// face, size and style; the stored colour is kept.
QFont QFontDe(const Fuente& f);
void FuenteDeQFont(const QFont& q, Fuente& f);

}  // namespace vardes::ui
