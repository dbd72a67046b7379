/*
 * Tightens the access mode of the settings file and reads its INI entries into an Ajustes. Reading
 * starts from the struct's defaults: numbers fall back to them through a range check, while texts
 * are converted from code page 1252 and come out empty when absent.
 */
#include "launcher/ajustes.h"

#include <sys/stat.h>

#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace vardes::lanzador {

namespace {

std::string Texto(const IniFile& ini, const char* seccion, const char* clave) {
  return text::cp1252ToUtf8(ini.readString(seccion, clave, ""));
}

// Ports and waits outside their range keep the value they had.
long Numero(const IniFile& ini, const char* seccion, const char* clave, long valor, long minimo, long maximo) {
  const long leido = ini.readInteger(seccion, clave, valor);
  // Puerto=70000 under Web fails the test against 65535, so the 80 passed in comes back; both
  // limits themselves are accepted.
  return leido >= minimo && leido <= maximo ? leido : valor;
}

}  // namespace

bool ProtegerAjustes(const std::filesystem::path& carpeta) {
  const auto archivo = paths::findNoCase(carpeta, kArchivoAjustes);
  if (!archivo) return true;
  struct stat st {};
  // lstat looks at the entry itself, so a symbolic link is refused, as a folder is, instead of
  // being followed.
  if (::lstat(archivo->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if ((st.st_mode & 07777) == 0600) return true;
  return ::chmod(archivo->c_str(), 0600) == 0;
}

Ajustes LeerAjustes(const std::filesystem::path& carpeta) {
  const IniFile ini(paths::resolveNoCase(carpeta, kArchivoAjustes));
  Ajustes a;
  // One wait serves both servers; its fallback is the web default, whatever AjustesFtp holds.
  const long espera = Numero(ini, "Red", "SegundosEspera", a.web.segundosEspera, 1, 600);

  a.web.servidor = Texto(ini, "Web", "Servidor");
  a.web.puerto = Numero(ini, "Web", "Puerto", a.web.puerto, 1, 65535);
  a.web.usuario = Texto(ini, "Web", "Usuario");
  a.web.clave = Texto(ini, "Web", "Clave");
  a.web.paginaEco = Texto(ini, "Web", "PaginaEco");
  a.web.paginaVersion = Texto(ini, "Web", "PaginaVersion");
  a.web.segundosEspera = espera;

  a.ftp.servidor = Texto(ini, "FTP", "Servidor");
  a.ftp.puerto = Numero(ini, "FTP", "Puerto", a.ftp.puerto, 1, 65535);
  a.ftp.usuario = Texto(ini, "FTP", "Usuario");
  a.ftp.clave = Texto(ini, "FTP", "Clave");
  a.ftp.segundosEspera = espera;
  return a;
}

}  // namespace vardes::lanzador
