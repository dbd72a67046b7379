#pragma once
// Servers on the loopback interface for the launcher's tests: the version
// service and the FTP account (Python scripts beside the tests), and a server
// that takes connections and never answers.
#include <filesystem>
#include <string>
#include <vector>

#include "launcher/ajustes.h"

namespace vardes::lanzador::prueba {

// A script of tests/launcher run with Debian's Python; it prints its port on its
// first line. The server is ended and awaited with the object.
class ServidorPython {
 public:
  ServidorPython(const std::string& guion, const std::vector<std::string>& argumentos);
  ~ServidorPython();
  ServidorPython(const ServidorPython&) = delete;
  ServidorPython& operator=(const ServidorPython&) = delete;

  long puerto() const { return puerto_; }

 private:
  int pid_ = -1;
  long puerto_ = 0;
};

// A socket that listens but never accepts: the system completes connections
// and nothing is ever said on them.
class ServidorMudo {
 public:
  ServidorMudo();
  ~ServidorMudo();
  ServidorMudo(const ServidorMudo&) = delete;
  ServidorMudo& operator=(const ServidorMudo&) = delete;

  long puerto() const { return puerto_; }

 private:
  int fd_ = -1;
  long puerto_ = 0;
};

// A loopback port on which nobody listens (connections are refused).
long PuertoCerrado();

// Settings for the version service on `puerto` with the script's page names
// and a short wait.
AjustesWeb WebLocal(long puerto);
// Settings for the FTP account of the script on `puerto`.
AjustesFtp FtpLocal(long puerto);

// Writes a settings file for both into `carpeta`.
void EscribirAjustes(const std::filesystem::path& carpeta, const AjustesWeb& web, const AjustesFtp& ftp);

// The lines the version service logged, one JSON object each.
std::vector<std::string> LineasRegistro(const std::filesystem::path& registro);

// Names in `carpeta` that start with a dot (temporary files of a download).
std::vector<std::string> Ocultos(const std::filesystem::path& carpeta);

}  // namespace vardes::lanzador::prueba
