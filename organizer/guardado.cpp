#include "organizer/guardado.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <optional>
#include <set>

#include "organizer/error.h"
#include "organizer/tablas.h"
#include "platform/dbf/table.h"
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
// The list renamed when the moves are being undone, and the prefix of the
// files a replacement removes, kept aside until it is done.
constexpr const char* DESHACER = ".deshacer";
constexpr const char* QUITADO = ".quitado-";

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
  files::contarLlamada();
  ::fsync(fd);
  ::close(fd);
}

// Flushes a file to disk; the errno value of the failure, or 0.
int Sincronizar(const fs::path& archivo) {
  const int fd = ::open(archivo.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  files::contarLlamada();
  const int r = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return r;
}

// A rename, a link or a removal of the replacement, counted as the file
// layer counts its own calls; 0 or the errno value.
int Renombrar(const fs::path& de, const fs::path& a) {
  files::contarLlamada();
  return ::rename(de.c_str(), a.c_str()) == 0 ? 0 : errno;
}
int Enlazar(const fs::path& de, const fs::path& a) {
  files::contarLlamada();
  return ::link(de.c_str(), a.c_str()) == 0 ? 0 : errno;
}
void Quitar(const fs::path& archivo) {
  files::contarLlamada();
  ::unlink(archivo.c_str());
}

// One step of the list: a move of a work file over the stored file of its
// name (kept aside as ANTERIOR + the work file's name until the moves are
// done, when there was one), or, with no work file, a stored file removed
// (moved aside as QUITADO + its name). The list names a stored file of the
// data folder by its name alone, so that the run that finishes the moves
// finds it whatever its working folder and however the data folder is
// reached; only a table that is a link to a file elsewhere is named by that
// file's whole path.
struct Movimiento {
  std::string Nombre;  // in the work folder; empty: a removal
  fs::path Destino;
  bool Habia = true;
};

fs::path Aparte(const fs::path& trabajo, const Movimiento& m) {
  return trabajo / (m.Nombre.empty() ? QUITADO + m.Destino.filename().string() : ANTERIOR + m.Nombre);
}

std::string DestinoEnLista(const fs::path& carpeta, const fs::path& destino) {
  std::error_code ec;
  if (fs::equivalent(destino.parent_path(), carpeta, ec)) return destino.filename().string();
  const fs::path absoluto = fs::absolute(destino, ec);
  return (ec ? destino : absoluto).string();
}

std::string TextoLista(const fs::path& carpeta, const std::vector<Movimiento>& movimientos) {
  std::string t;
  for (const Movimiento& m : movimientos)
    t += m.Nombre + '\t' + DestinoEnLista(carpeta, m.Destino) + '\t' + (m.Habia ? "1" : "0") + '\n';
  return t;
}

// The steps of a list in the work folder, each with the stored file it
// changes: a path that is not whole (as older runs wrote them) names the
// file of that name in the data folder, which holds the work folder.
std::vector<Movimiento> LeerLista(const fs::path& trabajo, const char* nombre) {
  std::string texto;
  std::vector<Movimiento> m;
  if (!files::readFile(trabajo / nombre, texto)) return m;
  std::size_t i = 0;
  while (i < texto.size()) {
    const std::size_t fin = texto.find('\n', i);
    if (fin == std::string::npos) break;  // a list is written whole: a cut line is no list
    std::string linea = texto.substr(i, fin - i);
    i = fin + 1;
    const std::size_t tab = linea.find('\t');
    if (tab == std::string::npos) continue;
    Movimiento x{linea.substr(0, tab), {}, true};
    std::string destino = linea.substr(tab + 1);
    if (const std::size_t t2 = destino.find('\t'); t2 != std::string::npos) {
      x.Habia = destino.substr(t2 + 1) != "0";
      destino.resize(t2);
    }
    const fs::path d = destino;
    if (d.empty()) continue;
    x.Destino = d.is_absolute() ? d : trabajo.parent_path() / d.filename();
    m.push_back(std::move(x));
  }
  return m;
}

bool Existe(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// One step done, when it is still to do; 0 or the errno value.
int Hacer(const fs::path& trabajo, const Movimiento& m) {
  if (m.Nombre.empty()) return Existe(m.Destino) ? Renombrar(m.Destino, Aparte(trabajo, m)) : 0;
  return Existe(trabajo / m.Nombre) ? Renombrar(trabajo / m.Nombre, m.Destino) : 0;
}

// Puts back what the steps changed, last first: the old files kept aside
// return, and a file (or folder) where there was none goes back into the
// work folder. Each step may be undone again: one not done, or undone
// already, is passed over.
void Deshacer(const fs::path& trabajo, const std::vector<Movimiento>& movimientos) {
  for (auto it = movimientos.rbegin(); it != movimientos.rend(); ++it) {
    const Movimiento& m = *it;
    const fs::path aparte = Aparte(trabajo, m);
    if (m.Nombre.empty()) {
      if (!Existe(m.Destino) && Existe(aparte)) Renombrar(aparte, m.Destino);
      continue;
    }
    if (Existe(trabajo / m.Nombre)) continue;
    if (Existe(aparte))
      Renombrar(aparte, m.Destino);
    else if (!m.Habia)
      Renombrar(m.Destino, trabajo / m.Nombre);
  }
}

// What a dead run left decided: moves to finish (LISTA) or, when it was
// putting the old files back (DESHACER), their undoing to finish. A move that
// cannot be done now undoes them all: the tables are all as before or all as after.
void Terminar(const fs::path& trabajo) {
  std::vector<Movimiento> movimientos = LeerLista(trabajo, DESHACER);
  bool deshacer = !movimientos.empty();
  if (!deshacer) {
    movimientos = LeerLista(trabajo, LISTA);
    for (const Movimiento& m : movimientos)
      if (Hacer(trabajo, m) != 0) {
        deshacer = true;
        break;
      }
  }
  if (deshacer) Deshacer(trabajo, movimientos);
  std::set<fs::path> carpetas;
  for (const Movimiento& m : movimientos) carpetas.insert(m.Destino.parent_path());
  for (const fs::path& c : carpetas) SincronizarCarpeta(c);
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
  files::contarLlamada();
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

void GuardadoEntero::Confirmar(const std::vector<std::string>& archivos, const std::vector<std::string>& quitar) {
  if (archivos.empty() && quitar.empty()) return;
  std::vector<Movimiento> movimientos;
  for (const std::string& nombre : archivos) {
    const Movimiento m{nombre, Destino(carpeta_, nombre)};
    ComprobarReemplazable(m.Destino);
    if (const int causa = Sincronizar(ruta_ / nombre))
      throw ErrorEscritura("No se ha podido escribir la tabla " + NombreCitado(m.Destino) + ": " +
                           files::systemErrorText(causa) + ".");
    movimientos.push_back(m);
  }
  for (const std::string& nombre : quitar)
    if (const auto archivo = paths::findNoCase(carpeta_, nombre)) movimientos.push_back({"", *archivo});
  auto noGuardadas = [&](int causa) {
    return ErrorEscritura("No se han podido guardar las tablas en " + NombreCitado(carpeta_) + ": " +
                          files::systemErrorText(causa) + ".");
  };
  // The old files kept aside first (hard links; a file system without them
  // keeps a copy), so that the list says which there were.
  for (Movimiento& m : movimientos) {
    if (m.Nombre.empty()) continue;
    const int enlace = Enlazar(m.Destino, Aparte(ruta_, m));
    m.Habia = enlace == 0;
    if (enlace != 0 && enlace != ENOENT) {
      if (!files::copyFile(m.Destino, Aparte(ruta_, m))) throw noGuardadas(EIO);
      m.Habia = true;
    }
  }
  // From here on the moves are decided: a run killed before the end of them is
  // finished by the next one.
  std::string error;
  int causa = 0;
  if (!files::writeFileAtomic(ruta_ / LISTA, TextoLista(carpeta_, movimientos), &error, &causa))
    throw noGuardadas(causa);
  int fallo = 0;
  for (const Movimiento& m : movimientos)
    if ((fallo = Hacer(ruta_, m)) != 0) break;
  if (fallo) {
    // The list takes its other name first: a run killed while the old files
    // come back is then undone whole by the next one, not finished.
    if (Renombrar(ruta_ / LISTA, ruta_ / DESHACER) == 0) SincronizarCarpeta(ruta_);
    Deshacer(ruta_, movimientos);
    SincronizarCarpeta(carpeta_);
    Quitar(ruta_ / DESHACER);
    throw noGuardadas(fallo);
  }
  std::set<fs::path> carpetas;
  for (const Movimiento& m : movimientos) carpetas.insert(m.Destino.parent_path());
  for (const fs::path& c : carpetas) SincronizarCarpeta(c);
  Quitar(ruta_ / LISTA);
  // The tables this process has open (a grid's) read the new files: a cursor
  // left on a replaced file would show it and write into it.
  std::set<fs::path> tablas;
  for (const Movimiento& m : movimientos)
    if (!m.Nombre.empty()) tablas.insert(dbf::Table::resolve(m.Destino.parent_path() / m.Destino.stem()));
  std::string sinLeer;
  for (const fs::path& t : tablas) try {
      dbf::Table::reloadOpen(t);
    } catch (const dbf::Error&) {
      if (sinLeer.empty()) sinLeer = NombreCitado(t);
    }
  if (!sinLeer.empty())
    throw ErrorRelectura("Las tablas se han guardado, pero la tabla " + sinLeer +
                         " no se ha podido leer de nuevo: cierre la ventana y ábrala otra vez.");
}

namespace {

// The row `fila` is editing, with the values it has now, over its record in
// the copy of its table in `copias`; deleted there when `suprimir`.
void FilaEnCopia(dbf::Table& fila, const fs::path& copias, bool suprimir) {
  const long numero = fila.recordNumber();
  std::vector<std::optional<std::string>> valores;
  for (int i = 0; i < fila.fieldCount(); ++i)
    valores.push_back(fila.row().isNull(i) ? std::nullopt : std::optional(fila.row().asString(i)));
  dbf::Table copia(copias / fila.path().filename());
  copia.setTag("");
  for (copia.first(); !copia.eof() && copia.recordNumber() != numero; copia.next()) {
  }
  if (copia.eof()) throw ErrorGrupos("La fila que se edita ya no está en la tabla " + NombreCitado(fila.path()) + ".");
  if (suprimir) {
    copia.deleteRow();
    return;
  }
  copia.edit();
  for (int i = 0; i < copia.fieldCount() && i < static_cast<int>(valores.size()); ++i) {
    if (const auto& v = valores[static_cast<std::size_t>(i)])
      copia.setString(i, *v);
    else
      copia.setNull(i);
  }
  copia.post();
}

// GuardarConLaFila and SuprimirConLaFila: `hecho` once the tables are stored.
void ConLaFila(dbf::Table& fila, const fs::path& carpetaDatos, const std::string& que,
               const std::function<void(const std::string&)>& avisar,
               const std::function<void(const fs::path& copias)>& cambio, bool suprimir,
               const std::function<void()>& hecho) {
  std::string porque;
  try {
    CambiarJuntas(carpetaDatos, [&](const fs::path& copias) {
      FilaEnCopia(fila, copias, suprimir);
      cambio(copias);
      return true;
    });
    hecho();
    return;
  } catch (const ErrorRelectura& e) {
    // Stored: only a cursor could not read it again.
    hecho();
    avisar(e.what());
    return;
  } catch (const ErrorGrupos& e) {
    porque = e.what();
  } catch (const dbf::Error& e) {
    const fs::path archivo = e.archivo().empty() ? fila.path() : fs::path(e.archivo());
    porque = e.sistema() == ENOSPC || e.sistema() == EDQUOT
                 ? "No se ha podido escribir la tabla " + NombreCitado(archivo.filename()) + ": " +
                       files::systemErrorText(e.sistema()) + "."
                 : "La " + TablaDanada(archivo.filename()) + ".";
  }
  avisar(que + ". " + porque + " Los datos quedan como estaban.");
  throw dbf::Abort();
}

}  // namespace

void CambiarJuntas(const fs::path& carpetaDatos, const std::function<bool(const fs::path& copias)>& cambio) {
  GuardadoEntero trabajo(carpetaDatos);
  trabajo.CopiarTablas();
  if (cambio(trabajo.Ruta())) trabajo.ConfirmarCambiadas();
}

void GuardarConLaFila(dbf::Table& fila, const fs::path& carpetaDatos, const std::string& que,
                      const std::function<void(const std::string&)>& avisar,
                      const std::function<void(const fs::path& copias)>& cambio) {
  const long numero = fila.recordNumber();
  // Stored: the cursor back on its row, and what follows a post.
  ConLaFila(fila, carpetaDatos, que, avisar, cambio, false, [&] {
    fila.cancel();
    for (fila.first(); !fila.eof() && fila.recordNumber() != numero; fila.next()) {
    }
    if (const auto despues = fila.events.afterPost) despues(fila);
  });
}

void SuprimirConLaFila(dbf::Table& fila, const fs::path& carpetaDatos, const std::string& que,
                       const std::function<void(const std::string&)>& avisar,
                       const std::function<void(const fs::path& copias)>& cambio) {
  ConLaFila(fila, carpetaDatos, que, avisar, cambio, true, [] {});
}

}  // namespace vardes::grupos
