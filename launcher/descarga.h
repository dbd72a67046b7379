#pragma once
// The download of an update installer from the FTP account of the settings.
// The file is received into a temporary file beside its place, checked against
// the size the server announced and what the version page published (size,
// SHA-256), and moved into place only when it is shown whole: whatever fails,
// an installer already there stays as it was. A file whose size nobody gave
// and whose SHA-256 was not published cannot be shown whole and is refused.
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

// What the version page published of the installer.
struct Esperado {
  long long tamano = -1;  // -1: not published
  std::string sha256;     // 64 lower-case hexadecimal digits; empty: not published
};

// Called while the transfer runs with the bytes received so far and the
// announced size (-1 when unknown); returning false interrupts the download.
using AvisoDescarga = std::function<bool(long long recibidos, long long tamano)>;

// Removes from `carpeta` the hidden files of downloads that a launcher killed
// meanwhile left behind (a download going on keeps its own); how many.
int BarrerDescargasAbandonadas(const std::filesystem::path& carpeta);

// For tests: called with each new file of a download before it is locked.
extern std::function<void(const std::filesystem::path&)> antesDelBloqueoParaPruebas;

// Logs in (passive mode, binary), asks the size of `nombre` in the account's
// starting folder and fetches it into `carpeta` under the same name, replacing
// an existing file of that name only once the new one is shown whole.
Descarga DescargarActualizacion(const AjustesFtp& ajustes, const std::string& nombre,
                                const std::filesystem::path& carpeta, const AvisoDescarga& aviso,
                                const Esperado& esperado = {});

}  // namespace vardes::lanzador
