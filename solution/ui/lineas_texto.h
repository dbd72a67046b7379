#pragma once
// The five line boxes of a cell text, shared by the session inspector and the
// session editor: editable lists that offer the lines typed so far
// (textocel.dbf) and keep there every new line typed into them.
#include <QString>
#include <array>

#include "core/modelo.h"

class QComboBox;
class QFormLayout;
class QWidget;

namespace vardes {
class TDataMod;
}

namespace vardes::ui {

using CajasLineasTexto = std::array<QComboBox*, LINEAS_TEXTO_CELDA>;

// The boxes `prefijo`1 .. `prefijo`5, added to `capa` as the rows "1" to
// "5". A line holds 25 characters. Leaving a box keeps its line in the table
// (none without `tablas`).
CajasLineasTexto CrearLineasTexto(QWidget* padre, QFormLayout* capa, const QString& prefijo, TDataMod* tablas);
// The boxes offer the lines of the table again; what they show stays.
void OfrecerLineasTexto(const CajasLineasTexto& cajas, TDataMod* tablas);
// Shows the lines of a text (every box empty without one).
void MostrarLineasTexto(const CajasLineasTexto& cajas, const TTextoCelda* texto);
// The boxes' lines into a text (Windows-1252, cut to 25 characters); the new
// ones are kept in the table.
void EscribirLineasTexto(const CajasLineasTexto& cajas, TTextoCelda& texto, TDataMod* tablas);

}  // namespace vardes::ui
