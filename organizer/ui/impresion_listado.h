#pragma once
// The printing of the student lists, kept behind these two functions until the
// suite's report pages take them over: A4 portrait, 10 mm margins, the title on
// the first page, then either one group per page (headed "Grupo:" and its letter)
// or one list with a group column.
#include <QString>

#include "organizer/listados.h"

class QWidget;

namespace vardes::grupos::ui {

class DialogosGrupos;

// Writes the list as a PDF file. False when the file cannot be written.
bool EscribirListadoPdf(const ListadoAlumnos& listado, const QString& archivo);
// Shows the list in a print preview (modal, through the dialogs object).
void VistaPreviaListado(QWidget* padre, DialogosGrupos& dialogos, const ListadoAlumnos& listado);

}  // namespace vardes::grupos::ui
