/*
 * Reads and writes one setting, converting between UTF-8 in memory and Windows-1252 in the file;
 * each call builds its own IniFile, so nothing is cached.
 */
#include "reports/nombre_centro.h"

#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace vardes::informes {

namespace {

IniFile Ini(const std::filesystem::path& carpeta) {
  return IniFile(paths::resolveNoCase(carpeta, "Vardewin.ini"));
}

}  // namespace

std::string LeerNombreCentro(const std::filesystem::path& carpetaPrograma) {
  return text::cp1252ToUtf8(text::trim(Ini(carpetaPrograma).readString("Centro", "Nombre", "")));
}

bool GuardarNombreCentro(const std::filesystem::path& carpetaPrograma, const std::string& nombre, std::string* error) {
  // Converted first, so trimming works on the Windows-1252 bytes.
  return Ini(carpetaPrograma).writeString("Centro", "Nombre", text::trim(text::utf8ToCp1252(nombre)), error);
}

}  // namespace vardes::informes
