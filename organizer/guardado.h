#pragma once
// Tables of a data folder replaced together, whole or not at all. The new files
// are made in a hidden work folder inside the data folder
// (".grupos-organizacion-XXXXXX"), locked from its making for as long as its
// run lives (files::LockedFolder).
// To replace them the run first keeps the old files beside it (hard links)
// and writes the list of moves into the work folder, then renames each new
// file over its table: a failure half way puts the old files back, and a run
// killed half way is finished (or, when it was putting them back, undone) by
// the next one that opens the folder, as the list says, whatever that one's
// working folder. Work folders of dead runs that wrote no list are removed, also those
// of runs killed while removing them.
//
//   GuardadoEntero g(carpeta);
//   g.CopiarTablas();                  // the run works on g.Ruta()
//   ... change the copies ...
//   g.ConfirmarCambiadas();            // the changed tables replace the stored ones
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "organizer/error.h"
#include "platform/dbf/table.h"
#include "platform/staged_folder.h"

namespace vardes::grupos {

namespace fs = std::filesystem;

// Finishes (or undoes) the replacements that dead runs left half done in the
// data folder and removes their work folders, and the hidden temporary files
// of killed table writes; those of live runs are left alone. Every program
// that opens a data folder calls it before it reads a table.
void RecuperarGuardados(const fs::path& carpetaDatos);

// The tables a replacement may write: refused with an ErrorGrupos naming the
// first one that is no regular file (a folder, a pipe, a link to nothing), or
// an ErrorEscritura naming the first one that cannot be replaced (read-only).
void ComprobarTablasEscribibles(const fs::path& carpetaDatos);

// The tables were replaced, but an open one could not be read again (its
// cursors would show the old file): the message says so.
class ErrorRelectura : public ErrorGrupos {
 public:
  using ErrorGrupos::ErrorGrupos;
};

class GuardadoEntero {
 public:
  // Recovers what dead runs left, then makes and locks the work folder; an
  // ErrorEscritura when the data folder takes no new folder.
  explicit GuardadoEntero(const fs::path& carpetaDatos);
  // Removes the work folder with whatever is still in it.
  ~GuardadoEntero();
  GuardadoEntero(const GuardadoEntero&) = delete;
  GuardadoEntero& operator=(const GuardadoEntero&) = delete;

  const fs::path& Ruta() const { return ruta_; }

  // Copies every table of the data folder (with its memo file) into the work
  // folder, after checking that each one may be replaced. An ErrorEscritura
  // when a copy cannot be written (a full disk).
  void CopiarTablas();

  // Moves the named files (or folders) of the work folder over the data
  // folder's files of the same name (any letter case), and removes the data
  // folder's files named in `quitar`, all or none. The stored files are as they
  // were after an ErrorGrupos (a table refused) or ErrorEscritura (a file not
  // written). The tables the process has open (a grid's cursors) then read the
  // new files, as after pack; one that cannot be read again is named by an
  // ErrorRelectura that says the tables are stored.
  void Confirmar(const std::vector<std::string>& archivos, const std::vector<std::string>& quitar = {});
  // Confirms the copies made by CopiarTablas that differ from the stored
  // tables (and the tables made in the work folder); the number of files moved.
  int ConfirmarCambiadas();

 private:
  fs::path carpeta_, ruta_;
  std::optional<files::LockedFolder> trabajo_;  // holds the lock while the run lives
  std::vector<std::string> copiadas_;
};

// Runs `cambio` on copies of every table of the data folder; when it returns
// true, the tables it changed replace the stored ones together. However the
// program ends, the stored tables are all as before or all as after; an
// exception from `cambio` (or from the replacement) leaves them as before.
void CambiarJuntas(const fs::path& carpetaDatos, const std::function<bool(const fs::path& copias)>& cambio);

// A grid's row being edited (`fila`, a cursor on a table of the data folder)
// stored together with what `cambio` makes of the copies of the tables, all
// in one CambiarJuntas, or nothing stored: the grid's own write of the row
// would reach the disk alone, before the rest. Done, the edit ends, the
// cursors read the stored tables, `fila` stands on its row again and its
// after-post hook runs, as after a post. Not done (a full disk, a
// table that cannot be used), `avisar` gets `que` and why, and dbf::Abort
// refuses the post, the stored row as it was.
void GuardarConLaFila(dbf::Table& fila, const fs::path& carpetaDatos, const std::string& que,
                      const std::function<void(const std::string&)>& avisar,
                      const std::function<void(const fs::path& copias)>& cambio);
// The same for the row under `fila` being deleted, in its before-delete hook:
// done, the deletion is stored with the rest (deleteRow then says so).
void SuprimirConLaFila(dbf::Table& fila, const fs::path& carpetaDatos, const std::string& que,
                       const std::function<void(const std::string&)>& avisar,
                       const std::function<void(const fs::path& copias)>& cambio);

}  // namespace vardes::grupos
