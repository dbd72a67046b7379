#include "organizer/guardado.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

#include "organizer/error.h"
#include "organizer/tablas.h"
#include "platform/errores.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace vardes::grupos {

namespace {

constexpr const char* PREFIJO = ".grupos-organizacion-";
// Inside a work folder: the list of moves, and the prefix of the old files kept
// until the moves are done.
constexpr const char* LISTA = ".confirmar";
constexpr const char* ANTERIOR = ".anterior-";

// The files of every table: the table and its memo file.
std::vector<std::string> ArchivosDeTablas() {
  std::vector<std::string> r;
  for (const DefinicionTabla& d : TablasOrganizador()) {
    r.push_back(d.Archivo());
    r.push_back(d.Nombre + ".dbt");
  }
  return r;
}

void SincronizarCarpeta(const fs::path& carpeta) {
  const int fd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Flushes a file to disk; the errno value of the failure, or 0.
int Sincronizar(const fs::path& archivo) {
  const int fd = ::open(archivo.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int r = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return r;
}

struct Movimiento {
  std::string Nombre;  // in the work folder
  fs::path Destino;
};

std::vector<Movimiento> LeerLista(const fs::path& trabajo) {
  std::string texto;
  std::vector<Movimiento> m;
  if (!files::readFile(trabajo / LISTA, texto)) return m;
  std::size_t i = 0;
  while (i < texto.size()) {
    const std::size_t fin = texto.find('\n', i);
    if (fin == std::string::npos) break;  // a list is written whole: a cut line is no list
    const std::string linea = texto.substr(i, fin - i);
    i = fin + 1;
    const std::size_t tab = linea.find('\t');
    if (tab != std::string::npos) m.push_back({linea.substr(0, tab), linea.substr(tab + 1)});
  }
  return m;
}

// The moves a dead run had decided: those not done yet are done now.
void Terminar(const fs::path& trabajo) {
  for (const Movimiento& m : LeerLista(trabajo)) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(trabajo / m.Nombre, ec))) fs::rename(trabajo / m.Nombre, m.Destino, ec);
    SincronizarCarpeta(m.Destino.parent_path());
  }
}

// The stored file a work file replaces: the data folder's file of that name in
// any letter case, the file it links to when it is a link.
fs::path Destino(const fs::path& carpeta, const std::string& nombre) {
  const fs::path d = paths::resolveNoCase(carpeta, nombre);
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(d, ec)) && fs::is_regular_file(fs::status(d, ec))) {
    const fs::path real = fs::canonical(d, ec);
    if (!ec) return real;
  }
  return d;
}

// Refuses a stored file that is no regular file, or that may not be replaced.
void ComprobarReemplazable(const fs::path& archivo) {
  ComprobarArchivoTabla(archivo);
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(archivo, ec))) return;
  int causa = 0;
  if (!files::checkWritable(archivo, nullptr, &causa))
    throw ErrorEscritura("No se puede reemplazar la tabla " + NombreCitado(archivo) + ": " +
                         files::systemErrorText(causa) + ".");
}

}  // namespace

void RecuperarGuardados(const fs::path& carpetaDatos) {
  // Each one is locked while it is cleared, so two runs starting together do not both finish it.
  files::removeAbandonedFolders(carpetaDatos, PREFIJO, Terminar);
  // A write of a table killed before its rename leaves a hidden file no later run would write over.
  files::removeAbandonedTempsIn(carpetaDatos);
}

void ComprobarTablasEscribibles(const fs::path& carpetaDatos) {
  for (const std::string& nombre : ArchivosDeTablas())
    if (const auto archivo = paths::findNoCase(carpetaDatos, nombre)) ComprobarReemplazable(*archivo);
}

GuardadoEntero::GuardadoEntero(const fs::path& carpetaDatos) : carpeta_(carpetaDatos) {
  RecuperarGuardados(carpeta_);
  try {
    trabajo_.emplace(carpeta_, PREFIJO);
  } catch (const ErrorArchivo& e) {
    throw ErrorEscritura("No se puede crear una carpeta de trabajo en " + NombreCitado(carpeta_) + ": " +
                         files::systemErrorText(e.sistema()) + ".");
  }
  ruta_ = trabajo_->path();
}

GuardadoEntero::~GuardadoEntero() {
  // Removed while still locked: no other run takes it for a dead one's meanwhile.
  std::error_code ec;
  fs::remove_all(ruta_, ec);
}

void GuardadoEntero::CopiarTablas() {
  ComprobarTablasEscribibles(carpeta_);
  // The copies reach the disk when they are confirmed, not before.
  files::UnsyncedFolder sinVolcar(ruta_);
  for (const std::string& nombre : ArchivosDeTablas()) {
    const auto original = paths::findNoCase(carpeta_, nombre);
    if (!original) continue;
    std::string error;
    if (!files::copyFile(*original, ruta_ / nombre, true, &error))
      throw ErrorEscritura("No se ha podido copiar la tabla " + NombreCitado(*original) + " (" + error + ").");
    copiadas_.push_back(nombre);
  }
}

int GuardadoEntero::ConfirmarCambiadas() {
  std::vector<std::string> cambiadas;
  for (const std::string& nombre : ArchivosDeTablas()) {
    std::error_code ec;
    if (!fs::is_regular_file(ruta_ / nombre, ec)) continue;
    const auto original = paths::findNoCase(carpeta_, nombre);
    std::string antes, ahora;
    if (original && files::readFile(*original, antes) && files::readFile(ruta_ / nombre, ahora) && antes == ahora)
      continue;
    cambiadas.push_back(nombre);
  }
  Confirmar(cambiadas);
  return static_cast<int>(cambiadas.size());
}

void GuardadoEntero::Confirmar(const std::vector<std::string>& archivos) {
  if (archivos.empty()) return;
  std::vector<Movimiento> movimientos;
  std::string lista;
  for (const std::string& nombre : archivos) {
    const Movimiento m{nombre, Destino(carpeta_, nombre)};
    ComprobarReemplazable(m.Destino);
    if (const int causa = Sincronizar(ruta_ / nombre))
      throw ErrorEscritura("No se ha podido escribir la tabla " + NombreCitado(m.Destino) + ": " +
                           files::systemErrorText(causa) + ".");
    lista += m.Nombre + '\t' + m.Destino.string() + '\n';
    movimientos.push_back(m);
  }
  // From here on the moves are decided: a run killed before the end of them is
  // finished by the next one.
  std::string error;
  int causa = 0;
  if (!files::writeFileAtomic(ruta_ / LISTA, lista, &error, &causa))
    throw ErrorEscritura("No se han podido guardar las tablas en " + NombreCitado(carpeta_) + ": " +
                         files::systemErrorText(causa) + ".");
  auto anterior = [&](const Movimiento& m) { return ruta_ / (ANTERIOR + m.Nombre); };
  std::vector<bool> habia(movimientos.size());
  std::size_t hechos = 0;
  int fallo = 0;
  for (std::size_t i = 0; i < movimientos.size() && !fallo; ++i) {
    const Movimiento& m = movimientos[i];
    habia[i] = ::link(m.Destino.c_str(), anterior(m).c_str()) == 0;
    // A file system without hard links keeps a copy instead.
    if (!habia[i] && errno != ENOENT) {
      habia[i] = files::copyFile(m.Destino, anterior(m));
      if (!habia[i]) fallo = EIO;
    }
  }
  while (hechos < movimientos.size() && !fallo) {
    const Movimiento& m = movimientos[hechos];
    if (::rename((ruta_ / m.Nombre).c_str(), m.Destino.c_str()) != 0)
      fallo = errno;
    else
      ++hechos;
  }
  if (fallo) {
    // The list goes first, so nothing finishes the moves; then the old files come back.
    ::unlink((ruta_ / LISTA).c_str());
    SincronizarCarpeta(ruta_);
    for (std::size_t i = 0; i < hechos; ++i) {
      if (habia[i])
        ::rename(anterior(movimientos[i]).c_str(), movimientos[i].Destino.c_str());
      else
        ::unlink(movimientos[i].Destino.c_str());
    }
    SincronizarCarpeta(carpeta_);
    throw ErrorEscritura("No se han podido guardar las tablas en " + NombreCitado(carpeta_) + ": " +
                         files::systemErrorText(fallo) + ".");
  }
  for (const Movimiento& m : movimientos) SincronizarCarpeta(m.Destino.parent_path());
  ::unlink((ruta_ / LISTA).c_str());
}

void CambiarJuntas(const fs::path& carpetaDatos, const std::function<bool(const fs::path& copias)>& cambio) {
  GuardadoEntero trabajo(carpetaDatos);
  trabajo.CopiarTablas();
  if (cambio(trabajo.Ruta())) trabajo.ConfirmarCambiadas();
}

}  // namespace vardes::grupos
