#pragma once
// The automatic backup: while a data set is open, it is written every
// `IntervaloRespaldo` minutes to "<current folder>/<NombreRespaldo>.DAT". The
// check runs from the application's idle event, at most once a second, and
// never writes while the generation window exists.
#include <cstdint>
#include <filesystem>
#include <string>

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

// "<carpeta>/<nombre>.DAT", the name made safe. A symbolic link of that name
// is removed first: the backup is a file of its own in that folder, never
// written through a link over another file.
std::filesystem::path RutaRespaldo(const std::filesystem::path& carpeta, const std::string& nombre);

}  // namespace vardes
