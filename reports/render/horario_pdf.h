#pragma once
// One entity's timetable straight to a file: the print command of a timetable
// view with only the current timetable chosen, on the paper of the view's print
// layout, measured with the fonts that draw it, exported as the preview exports.
#include <filesystem>
#include <string>

#include "core/configuracion.h"
#include "core/modelo.h"
#include "reports/render/exportar.h"

namespace vardes::informes {

// `vista`: 1 teacher, 2 group, 3 room; `entidad` its index. False with `error`
// when the entity prints nothing or the file cannot be written (the file is
// written whole or not at all; the pictures one file per page).
bool HorarioAArchivo(Modelo& m, Configuracion& cfg, int vista, int entidad, const std::string& nombreCentro,
                     FormatoExport formato, const std::filesystem::path& archivo, std::string* error = nullptr);

// The same as a PDF file.
bool HorarioAPdf(Modelo& m, Configuracion& cfg, int vista, int entidad, const std::string& nombreCentro,
                 const std::filesystem::path& pdf, std::string* error = nullptr);

}  // namespace vardes::informes
