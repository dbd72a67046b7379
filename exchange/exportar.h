#pragma once
// The export of the current data set and its solution as dBase tables: copies of
// the working tables and a solution table in the program folder's "Export", and
// into the exchange folder the subject names, groups, teachers and rooms that its
// tables lack, the solution table SOLUC.DBF (with each session's activity code)
// and the day names and hour rows of DIASHORAST.DBF (a school's day plan there,
// a transfer tool's periods, is left as it is).
//
// Each export prepares every file it changes beside its target and moves them in
// together, so a failure leaves the folder as it was. Failures throw
// std::runtime_error with a message naming the file.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/configuracion.h"
#include "core/modelo.h"

namespace vardes::intercambio {

namespace fs = std::filesystem;

// One row of the solution table.
struct FilaSoluc {
  std::string asig, prof, codGrupo, turno, nivel, curso, grupo, aula, tarea;
  int dia = 0;
  double hora = 0;
  double sesiones = 0;
};

// Where the export puts each day and hour of the data set's week. DIA is the
// weekday a day is (1 Monday .. 7 Sunday; DiasDeLaSemana), whatever it is
// called, so that a school without Monday sends Tuesday as Tuesday. HORA is the hour's number in the
// school's day; when the exchange folder holds a school's day plan (the
// periods a transfer tool wrote into DIASHORAST.DBF, numbered by their
// start), it is the number of the period that starts when the hour does (by
// the start times the school gave its hours; a school that gave none has its
// hours numbered in order). A day or hour that cannot be placed so gets 0 and
// the reason, and the sessions in it are named before anything is written.
struct SemanaExportada {
  std::array<int, MAX_DIAS> dia{};    // DIA of each day; 0 none
  std::array<int, MAX_HORAS> hora{};  // HORA of each hour; 0 none
  std::array<std::string, MAX_DIAS> motivoDia;
  std::array<std::string, MAX_HORAS> motivoHora;
  bool plan = false;  // the exchange folder's DIASHORAST.DBF is a school's day plan
};

// The week of `m` as `config` describes it, against the exchange folder's
// day plan (none when `carpetaIntercambio` is empty or has no such plan).
// Throws ErrorImportacion when DIASHORAST.DBF cannot be read.
SemanaExportada SemanaDeExportacion(const Modelo& m, const Configuracion& config, const fs::path& carpetaIntercambio);

// The placed sessions whose day or hour `semana` cannot place, each named
// with its place and why (UTF-8), in session order.
std::vector<std::string> SesionesSinSitio(const Modelo& m, const Configuracion& config, const SemanaExportada& semana);

// One row per session in use, in session order; `conTarea` fills TAREA with the
// first four characters of the line's activity code. A session `semana`
// cannot place is written unplaced (DIA and HORA 0).
std::vector<FilaSoluc> FilasSolucion(const Modelo& m, bool conTarea, const SemanaExportada& semana);

// Writes the Export folder of `carpetaPrograma`.
void Exportar(const fs::path& carpetaPrograma, const Modelo& m, const Configuracion& config);

// Merges into the exchange folder `carpetaIntercambio` (created when missing).
// Without a day plan there, the start times the school gave its hours also
// become the class hours of the XADE tool's template (PLANTILLA.DBF), which
// reads a session's hour by its number.
void Exportar2(const fs::path& carpetaPrograma, const fs::path& carpetaIntercambio, const Modelo& m,
               const Configuracion& config);

// The placed sessions of the exchange folder's SOLUC.DBF that name no
// teacher (0 when the table is missing or cannot be read): the
// administration programs keep each teacher's timetable, and these do not
// reach them.
int SesionesColocadasSinProfesor(const fs::path& carpetaIntercambio);

// "HH:MM" plus minutes, as the end of an hour row; empty when the start is not
// a time or is midnight.
std::string HoraHasta(const std::string& inicio, const std::string& minutos);

}  // namespace vardes::intercambio
