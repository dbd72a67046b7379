#pragma once
// Lookup boxes of the solution dialogs: an editable box whose text is an
// abbreviation, with a drop-down that shows the rows of a list with several
// columns (abbreviation first, then the name or the group's texts); picking a
// row puts its abbreviation into the box.
#include <QStringList>
#include <vector>

#include "core/modelo.h"

class QComboBox;
class QString;
class QWidget;

namespace vardes::ui {

// The columns a lookup of groups shows besides the abbreviation.
enum class ColumnasGrupo { NivelCursoGrupo, TurnoNivelCursoGrupo };

// The rows of a lookup: subject names (ABREV, NOMBRE) in slot order; teachers
// and rooms (ABREV, NOMBRE) and groups (ABREV and the chosen columns) in their
// display order. Texts in UTF-8.
std::vector<QStringList> FilasNomAsg(const Modelo& m);
std::vector<QStringList> FilasRecurso(const Modelo& m, TipoRecurso tipo,
                                      ColumnasGrupo grupos = ColumnasGrupo::NivelCursoGrupo);

// A lookup box named `nombre`: first `primera` (a row of its own, its only
// column), then the rows; `titulo` is the caption of the list (its tooltip).
QComboBox* ListaConsulta(QWidget* padre, const char* nombre, const QString& titulo, const QString& primera,
                         const std::vector<QStringList>& filas);

}  // namespace vardes::ui
