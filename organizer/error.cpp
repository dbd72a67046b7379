/*
 * Builds the Spanish pieces of the organizer's messages and, in ConTabla, turns table-layer
 * failures into errors that carry them; exceptions other than dbf::Error pass through ConTabla
 * unchanged.
 */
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

std::string CuentaAlumnos(int n) {
  return std::to_string(n) + (n == 1 ? " alumno" : " alumnos");
}

std::string Enumerar(const std::vector<std::string>& v) {
  std::string t;
  // The first item gets no joiner even when it is also the last; three items add "A", ", B" and "
  // y C".
  for (std::size_t i = 0; i < v.size(); ++i) t += (i == 0 ? "" : i + 1 == v.size() ? " y " : ", ") + v[i];
  return t;
}

std::string TablaDanada(const std::filesystem::path& archivo) {
  return "tabla " + NombreCitado(archivo) + " está dañada o no se puede usar";
}

void ConTabla(const std::filesystem::path& archivo, const std::function<void()>& trabajo) {
  try {
    trabajo();
  } catch (const dbf::Error& e) {
    // With the disk full or the quota spent the table may be sound, so it is not called damaged.
    if (e.sistema() == ENOSPC || e.sistema() == EDQUOT)
      throw ErrorEscritura("No se ha podido escribir la tabla " + NombreCitado(archivo) + ": " +
                           files::systemErrorText(e.sistema()) + ".");
    throw ErrorGrupos("La " + TablaDanada(archivo) + " (puede que otro programa la tenga abierta).");
  }
}

}  // namespace vardes::grupos
