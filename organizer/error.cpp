#include "organizer/error.h"

#include <cerrno>

#include "platform/dbf/error.h"
#include "platform/files.h"
#include "platform/text.h"

namespace vardes::grupos {

std::string NombreCitado(const std::filesystem::path& archivo) {
  // File names on disk are bytes; the organizer's own are ASCII, others are shown as they come.
  return "«" + archivo.filename().string() + "»";
}

std::string TablaDanada(const std::filesystem::path& archivo) {
  return "tabla " + NombreCitado(archivo) + " está dañada o no se puede usar";
}

void ConTabla(const std::filesystem::path& archivo, const std::function<void()>& trabajo) {
  try {
    trabajo();
  } catch (const dbf::Error& e) {
    if (e.sistema() == ENOSPC || e.sistema() == EDQUOT)
      throw ErrorEscritura("No se ha podido escribir la tabla " + NombreCitado(archivo) + ": " +
                           files::systemErrorText(e.sistema()) + ".");
    throw ErrorGrupos("La " + TablaDanada(archivo) + " (puede que otro programa la tenga abierta).");
  }
}

}  // namespace vardes::grupos
