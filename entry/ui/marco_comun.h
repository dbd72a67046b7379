#pragma once
// Small helpers shared by the files of the data-entry frame.
#include <QColor>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/modelo.h"
#include "core/traduccion.h"
#include "platform/text.h"
#include "tables/modulo.h"

namespace vardes::ui::marco {

// The text of a message key in the current language, as a QString.
inline QString Tr(std::string_view clave, std::string_view defecto) {
  return QString::fromStdString(Mensaje(clave, defecto));
}
// Table text (Windows-1252) to the screen and back.
inline QString DesdeTabla(std::string_view s) {
  return QString::fromStdString(text::cp1252ToUtf8(s));
}
inline std::string ParaTabla(const QString& s) {
  return text::utf8ToCp1252(s.toStdString());
}
// The record table of teachers, groups or rooms.
inline TablaDatos& TablaDe(TDataMod& dm, TipoRecurso t) {
  return t == TipoRecurso::Profe ? dm.TablaProf : t == TipoRecurso::Grupo ? dm.TablaGrup : dm.TablaAula;
}
// The subject lines' tables (the lines page's and the lower grids').
inline bool EsTablaLineas(const TablaDatos* t, const TDataMod& dm) {
  return t == &dm.TablaAsig || t == &dm.TablaAsigEstruct;
}
// A colour of the model and the tables (0x00BBGGRR); none for a system colour.
inline QColor ColorDe(int32_t c) {
  if (c < 0 || c > 0xFFFFFF) return {};
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

}  // namespace vardes::ui::marco
