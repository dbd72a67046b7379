/*
 * Finds a data set's companion files on disk: the constructor settles once whether names must
 * match exactly, and Archivo then filters the folder's matches through Nombra.
 */
#include "core/companeros.h"

#include "core/historia.h"
#include "platform/paths.h"

namespace vardes {

namespace fs = std::filesystem;

NombreDeDatos::NombreDeDatos(const fs::path& archivoDatos)
    : archivoDatos_(archivoDatos),
      carpeta_(archivoDatos.parent_path().empty() ? fs::path(".") : archivoDatos.parent_path()),
      nombre_(archivoDatos.stem().string()) {
  // A hit with the same stem is this data set, whatever the case of its extension; only another
  // spelling makes names exact.
  for (const fs::path& p : paths::findAllNoCase(carpeta_, nombre_ + ".DAT"))
    if (p.stem().string() != nombre_) exacto_ = true;
}

bool NombreDeDatos::Nombra(const std::string& nombre) const {
  return exacto_ ? nombre == nombre_ : MismoNombreArchivo(nombre, nombre_);
}

fs::path NombreDeDatos::Archivo(std::string_view extension) const {
  const std::string nombre = nombre_ + std::string(extension);
  fs::path ruta = carpeta_ / nombre;
  bool hallado = false;
  // The exact spelling wins; else the first other spelling in byte order.
  for (const fs::path& p : paths::findAllNoCase(carpeta_, nombre)) {
    if (!Nombra(p.stem().string())) continue;
    if (p.filename() == nombre) {
      ruta = p;
      break;
    }
    if (!hallado) ruta = p;
    hallado = true;
  }
  // For a bare "escuela.dat" the search ran in ".", so that folder is dropped again here.
  return archivoDatos_.parent_path().empty() ? ruta.filename() : ruta;
}

}  // namespace vardes
