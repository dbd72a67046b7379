#pragma once
// The automatic backup: while a data set is open, it is written every
// `IntervaloRespaldo` minutes to "<current folder>/<NombreRespaldo>.DAT". The
// check runs from the application's idle event, at most once a second, and
// never writes while the generation window exists.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/configuracion.h"
#include "core/modelo.h"

namespace vardes {

// The two times of the backup clock, in whole seconds.
struct RelojRespaldo {
  int64_t UltimaComprobacion = 0;  // second of the last check
  int64_t UltimoRespaldo = 0;      // time of the last backup (or skipped backup)
};

// Both times set to `ahora`, as the main window starts the clock.
RelojRespaldo IniciarRelojRespaldo(int64_t ahora);

enum class AccionRespaldo {
  Nada,      // not due (or already checked this second, or no data set open)
  Escribir,  // due: write the backup now
  Saltar,    // due while the generation window exists: nothing is written,
             // the next backup is due one interval later
};

// The check at second `ahora`: at most one per second; due when more than
// `intervaloMinutos` x 60 seconds have passed since the last backup.
AccionRespaldo ComprobarRespaldo(RelojRespaldo& reloj, int64_t ahora, bool datosAbiertos, bool generacionAbierta,
                                 double intervaloMinutos);

// The backup's name as the settings give it when it is a plain file name (no
// folder, not "." or ".."); otherwise "RESPALDO". A settings file comes with
// a data set from anywhere: its name must not lead the backup elsewhere.
std::string NombreRespaldoSeguro(const std::string& nombre);

// "<carpeta>/<nombre>.DAT", the name made safe. A symbolic link of that name,
// or of its settings file's, is removed first: the backup's files are files
// of their own in that folder, never written through a link over another.
std::filesystem::path RutaRespaldo(const std::filesystem::path& carpeta, const std::string& nombre);

// Whose the files of the backup `ruta` (its ".DAT" and its ".CFG") are. The
// backup marks its settings file with a mark of its own word
// (MarcaAjustes, "VARDES-RESPALDO") naming the data-set file it wrote beside
// it, so that a file put under the backup's name since (a school saved or
// copied there) is not taken for the backup's own.
enum class DuenoRespaldo {
  Nadie,   // neither file is there
  Propio,  // the settings file carries the backup's mark, and the ".DAT" is
           // missing or is a file that mark names
  Ajeno,   // anything else: a school's file, or one the backup cannot vouch for
};
DuenoRespaldo DuenoDeRespaldo(const std::filesystem::path& ruta);

// Writes the backup `ruta` (whose files the caller found Nadie or Propio) as
// every data set is written (EscribirConjuntoBytes), its settings with the
// backup's mark, which names the backup's data set that was there too. A
// write stopped half-way (the program killed) leaves files the next backup
// still knows as its own. False with `error` when it was not written.
bool EscribirRespaldo(Modelo& m, const Configuracion& config, const std::filesystem::path& ruta,
                      std::string* error = nullptr);

}  // namespace vardes
