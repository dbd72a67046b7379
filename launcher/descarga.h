#pragma once
// The download of an update installer from the FTP account of the settings.
// The file is received into a temporary file beside its place, checked against
// the size the server announced, and moved into place only when it is whole:
// whatever fails, an installer already there stays as it was.
#include <filesystem>
#include <functional>
#include <string>

#include "launcher/ajustes.h"

namespace vardes::lanzador {

struct Descarga {
  bool completa = false;
  long long tamanoAnunciado = -1;  // the size the server gave; -1 when it gave none
  long long recibidos = 0;
  std::filesystem::path archivo;  // the installer in its place, when complete
  std::string motivo;             // why it failed, in words for the user
};

// Called while the transfer runs with the bytes received so far and the
// announced size (-1 when unknown); returning false interrupts the download.
using AvisoDescarga = std::function<bool(long long recibidos, long long tamano)>;

// Logs in (passive mode, binary), asks the size of `nombre` in the account's
// starting folder and fetches it into `carpeta` under the same name, replacing
// an existing file of that name only once the new one is complete.
Descarga DescargarActualizacion(const AjustesFtp& ajustes, const std::string& nombre,
                                const std::filesystem::path& carpeta, const AvisoDescarga& aviso);

}  // namespace vardes::lanzador
