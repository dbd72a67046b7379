/*
 * Asks buscar for a replacement folder, moves the process there and only then records it as the
 * program folder, so a failure at either step leaves the program working where it started.
 */
#include "apps/comun/carpeta_programa.h"

#include <cstdio>
#include <system_error>

#include "platform/paths.h"

namespace vardes::ordenes {

namespace fs = std::filesystem;

void ElegirCarpetaPrograma(const char* programa, const char* falta, const BuscarCarpeta& buscar) {
  const fs::path actual = paths::programFolder();
  std::string error;
  const auto otra = buscar(actual, paths::vardesHome(), &error);
  if (!otra) {
    // No folder and an empty error means the present one serves, so nothing is printed.
    if (!error.empty()) std::fprintf(stderr, "%s: %s\n", programa, error.c_str());
    return;
  }
  std::error_code ec;
  fs::current_path(*otra, ec);
  if (ec) {
    std::fprintf(stderr, "%s: no se puede trabajar en la carpeta %s\n", programa, otra->string().c_str());
    return;
  }
  paths::setProgramFolder(*otra);
  std::fprintf(stderr, "%s: la carpeta %s no tiene %s; se trabaja en la carpeta %s ($VARDES_HOME)\n", programa,
               actual.string().c_str(), falta, otra->string().c_str());
}

}  // namespace vardes::ordenes
