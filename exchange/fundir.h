#pragma once
// Merging two data sets into one: the second set's hours of the day follow the
// first set's (or overlap them, as the user chooses); subject names, groups,
// teachers and rooms that both share are taken once, matched by abbreviation;
// lines and sessions of both are kept (with the overlap, lines present in both
// once), the second set's connection numbers that collide with the first set's
// are moved to free numbers, and the placed sessions are placed again in the
// merged week grid.
//
// Days go by the day they are: each set's days are matched by the weekday
// their names stand for (or, for a name of the school's own, by the name), so
// a Monday-to-Friday set merged with a Tuesday-to-Friday one keeps each
// set's classes on their own weekdays; the merged week has the days of both
// in weekday order. The merged data set gets the settings of the first set
// (its settings file, or the defaults when it has none) with the merged days
// and the hour rows of both files, each on the merged hours its set takes;
// where the two sets give one merged hour different texts, the first set's
// stay and the difference is named, and so is every placed session that has
// no day in the merged week. A placed class that cannot keep its place (its
// cells taken by a class placed first, the fixed ones before the others, or
// a cut of the merged day across it that its own file did not have) comes in
// unplaced, and is named.
//
// Both files are read whole by the data-set reader first (a damaged, foreign,
// older than "M" or too large file, or a first set without sessions, is refused
// with its reason), and the merge
// is built in a model of its own that the caller takes over only when the merge
// succeeded: the data set in memory is never left half merged.
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/archivo_datos.h"
#include "core/configuracion.h"
#include "core/modelo.h"

namespace vardes::intercambio {

namespace fs = std::filesystem;

// The oldest format letter the merge reads (the record layouts it copies).
inline constexpr char LETRA_MINIMA_FUNDIR = 'M';

// What the second step shows of one chosen file.
struct CabeceraHorario {
  FalloLectura fallo = FalloLectura::Ninguno;
  std::string detalle;
  int horas = 0;                           // hours per day
  int dias = 0;                            // days of the week
  std::unique_ptr<Configuracion> ajustes;  // as opening the file gives them, when read
  bool ok() const { return fallo == FalloLectura::Ninguno; }
};

// Reads a chosen file and checks it can be merged.
CabeceraHorario LeerCabeceraHorario(const fs::path& ruta);

// The days of the merged week: set 1's in their order, then each day of set 2
// that set 1 has not (the same weekday, or the same name of the school's
// own) before the first of set 1's days that comes later in the week (a name
// of the school's own at the end), while the week has room for it.
struct DiasFundidos {
  std::vector<std::string> nombres;               // Windows-1252
  std::vector<int> semana;                        // weekday of each merged day (0 Monday); -1 none
  std::array<std::array<int, MAX_DIAS>, 2> mapa;  // day of set k -> merged day; -1 none
};
DiasFundidos FundirDias(const Configuracion& a, int diasA, const Configuracion& b, int diasB);

// How the wizard shows a week's days: "MARTES a VIERNES" for weekdays that
// follow each other, else the names, each cut to three letters (UTF-8).
std::string TextoDias(const std::vector<std::string>& nombres);
std::string TextoDias(const Configuracion& c, int dias);

// The first hours the two sets' start times give them in the merged day: set
// 2's first hour on the hour of set 1 that starts at the same time (or set
// 1's first on the one of set 2), else after set 1's day when it starts
// later (or set 1's after set 2's when that one ends first); none when the
// times tell nothing (an hour without a start of the school's own).
std::optional<std::pair<int, int>> ComienzosPorHoras(const Configuracion& a, int horasA, const Configuracion& b,
                                                     int horasB);

// A set's day by the clock as the wizard shows it: "08:30 a 15:30", from
// the start of its first hour to the end of its last; empty when its hours
// have no start of the school's own.
std::string TextoReloj(const Configuracion& c, int horas);

// Where the two sets' hours, set 1 from merged hour `comienzo1` and set 2
// from `comienzo2`, do not keep to the clock: an hour of set 2 at the same
// time of day as another merged hour of set 1 (a teacher of both could be
// given two classes at once), or on the other side of one than its time
// puts it. One sentence per such hour of set 2, naming both hours, their
// times and files (UTF-8), in the order of the merged day. Only hours with a
// start of the school's own are compared (an hour lasts its minutes, but
// not past the next one of its set); two hours on one merged
// hour are named by the merge itself when their texts differ.
std::vector<std::string> ChoquesDeHoras(const Configuracion& a, int horasA, int comienzo1, const Configuracion& b,
                                        int horasB, int comienzo2, const std::string& archivoA,
                                        const std::string& archivoB);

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
  // The settings of the merged data set, and what the merge names (UTF-8):
  // hours the two files give different texts, sessions left without a day.
  std::unique_ptr<Configuracion> ajustes;
  std::vector<std::string> avisos;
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
