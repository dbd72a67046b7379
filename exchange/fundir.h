#pragma once
// Merging two data sets into one: the second set's hours of the day follow the
// first set's (or overlap them, as the user chooses); subject names, groups,
// teachers and rooms that both share are taken once, matched by abbreviation;
// lines and sessions of both are kept (with the overlap, lines present in both
// once), the second set's connection numbers that collide with the first set's
// are moved to free numbers, and the placed sessions are placed again in the
// merged week grid.
//
// Both files are read whole by the data-set reader first (a damaged, foreign,
// older than "M" or too large file, or a first set without sessions, is refused
// with its reason), and the merge
// is built in a model of its own that the caller takes over only when the merge
// succeeded: the data set in memory is never left half merged.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/archivo_datos.h"
#include "core/modelo.h"

namespace vardes::intercambio {

namespace fs = std::filesystem;

// The oldest format letter the merge reads (the record layouts it copies).
inline constexpr char LETRA_MINIMA_FUNDIR = 'M';

// What the second step shows of one chosen file.
struct CabeceraHorario {
  FalloLectura fallo = FalloLectura::Ninguno;
  std::string detalle;
  int horas = 0;  // hours per day
  bool ok() const { return fallo == FalloLectura::Ninguno; }
};

// Reads a chosen file and checks it can be merged.
CabeceraHorario LeerCabeceraHorario(const fs::path& ruta);

// The combined first and last hour of the day.
struct HorasCombinadas {
  int primera = 1;
  int ultima = 0;
};
HorasCombinadas CombinarHoras(int comienzo1, int horas1, int comienzo2, int horas2);

struct ResultadoFusion {
  std::unique_ptr<Modelo> modelo;  // the merged data set; null on failure
  FalloLectura fallo = FalloLectura::Ninguno;
  fs::path archivo;  // the file at fault
  std::string detalle;
  // Departments and cell-text lines to add to their working tables when missing.
  std::vector<std::string> departamentos, textosCelda;
  bool ok() const { return modelo != nullptr; }
};

// What the merge shows while it works: the status line's text (empty clears
// it) and the progress meter. Each file's work shows
// " - Trabajando . . .: <file>" and ends with the meter at 0 and the line cleared.
struct AvisosFusion {
  std::function<void(const std::string&)> estado;
  std::function<void(int)> progreso;
};

// Merges the two files. `base` gives the general parameters the merge starts
// from (days, hours, cuts, limits, options), as the data set in memory has them.
// `comienzo1`, `comienzo2`: each set's first hour in the merged day, from 1.
ResultadoFusion FundirHorarios(const fs::path& archivo1, int comienzo1, const fs::path& archivo2, int comienzo2,
                               const Modelo& base, const AvisosFusion& avisos = {});

}  // namespace vardes::intercambio
