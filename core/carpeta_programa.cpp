/*
 * Decides whether the starting folder already serves as program folder or the home folder must be
 * prepared and used instead.
 */
#include "core/carpeta_programa.h"

#include <system_error>

#include "platform/home.h"
#include "platform/text.h"

namespace vardes {

namespace fs = std::filesystem;

bool EsCarpetaPrograma(const fs::path& carpeta) {
  static const char* const archivos[] = {"VARDEWIN.CFG", "nomasg.dbf", "asig.dbf",   "prof.dbf",
                                         "grup.dbf",     "aula.dbf",   "errores.dbf"};
  std::error_code ec;
  // Looks only at the folder's own entries; one that cannot be opened counts as no program folder.
  for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string nombre = it->path().filename().string();
    if (text::equalsNoCase1252(it->path().extension().string(), ".IDI")) return true;
    for (const char* a : archivos)
      if (text::equalsNoCase1252(nombre, a)) return true;
  }
  return false;
}

std::optional<fs::path> CarpetaProgramaAlternativa(const fs::path& actual, const fs::path& home,
                                                   const fs::path& entregados, std::string* error) {
  if (EsCarpetaPrograma(actual)) return std::nullopt;
  std::error_code ec;
  // If the comparison fails, for example because home does not exist yet, it yields false and home
  // is prepared below.
  if (fs::equivalent(actual, home, ec)) return std::nullopt;
  if (!home::prepare(home, entregados, error)) return std::nullopt;
  return home;
}

}  // namespace vardes
