#pragma once
// The launcher's settings file: where the version service and the update
// server are and which account they take. Nothing of it is built in: with a
// server left empty the launcher asks nobody.
#include <filesystem>
#include <string>

namespace vardes::lanzador {

// The settings file, in the launcher's working folder.
inline constexpr const char* kArchivoAjustes = "Lanzador.ini";

// The web service with the echo page and the version page (form-encoded POST).
struct AjustesWeb {
  std::string servidor;  // host name; empty: no version check
  long puerto = 80;
  std::string usuario, clave;  // given to the server when it asks for them
  std::string paginaEco, paginaVersion;
  long segundosEspera = 10;  // connecting and each answer

  bool configurado() const { return !servidor.empty() && !paginaEco.empty() && !paginaVersion.empty(); }
};

// The FTP account holding the update installers in its starting folder.
struct AjustesFtp {
  std::string servidor;  // host name; empty: no download
  long puerto = 21;
  std::string usuario, clave;
  long segundosEspera = 10;  // connecting, each answer, and a transfer that stalls

  bool configurado() const { return !servidor.empty(); }
};

struct Ajustes {
  AjustesWeb web;
  AjustesFtp ftp;
};

// Reads the settings file of `carpeta` (name matched without regard to case).
// A missing file or key leaves the value above; texts arrive as UTF-8.
Ajustes LeerAjustes(const std::filesystem::path& carpeta);

// The settings file holds the accounts' passwords: its owner alone may read
// and write it (mode 0600). Tightens the file of `carpeta` when others may
// read it; a missing file is left missing. False when it could not.
bool ProtegerAjustes(const std::filesystem::path& carpeta);

}  // namespace vardes::lanzador
