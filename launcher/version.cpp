#include "launcher/version.h"

#include <fstream>

#include "platform/paths.h"
#include "platform/text.h"

namespace vardes::lanzador {

std::optional<std::string> LeerVersionInstalada(const std::filesystem::path& carpeta) {
  const auto archivo = paths::findNoCase(carpeta, kArchivoVersion);
  if (!archivo) return std::nullopt;
  std::ifstream in(*archivo, std::ios::binary);
  if (!in) return std::nullopt;
  char bytes[kLargoVersion] = {};
  in.read(bytes, static_cast<std::streamsize>(kLargoVersion));
  if (in.bad()) return std::nullopt;
  const std::string_view leido(bytes, static_cast<std::size_t>(in.gcount()));
  return text::cp1252ToUtf8(leido.substr(0, leido.find('\0')));
}

std::string CuerpoEco(int n) {
  return "&tocho=" + std::to_string(n);
}

bool EcoCorrecto(std::string_view respuesta, int n) {
  return respuesta == std::to_string(n);
}

bool VersionValida(std::string_view respuesta) {
  if (respuesta.empty() || respuesta.size() > kLargoVersion) return false;
  bool digitoAntes = false;  // a dot needs a digit on each side
  for (const char c : respuesta) {
    if (c >= '0' && c <= '9') {
      digitoAntes = true;
    } else if (c == '.' && digitoAntes) {
      digitoAntes = false;
    } else {
      return false;
    }
  }
  return digitoAntes;
}

std::string NombreActualizacion(std::string_view ultima) {
  const std::string_view cifras = ultima.size() > 5 ? ultima.substr(5, 2) : std::string_view();
  return "VWT12RE" + std::string(cifras) + "G.EXE";
}

}  // namespace vardes::lanzador
