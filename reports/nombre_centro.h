#pragma once
// The school's name that every report header and the about box show: a
// program setting, kept in Vardewin.ini of the program folder (section
// "Centro", key "Nombre", Windows-1252 at rest).
#include <filesystem>
#include <string>

namespace vardes::informes {

// The name kept (UTF-8); empty when none is.
std::string LeerNombreCentro(const std::filesystem::path& carpetaPrograma);
// Keeps the name (UTF-8, blanks around it dropped). False with `error` when
// the file cannot be written; the file is then as it was.
bool GuardarNombreCentro(const std::filesystem::path& carpetaPrograma, const std::string& nombre,
                         std::string* error = nullptr);

}  // namespace vardes::informes
