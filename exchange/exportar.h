#pragma once
// The export of the current data set and its solution as dBase tables: copies of
// the working tables and a solution table in the program folder's "Export", and
// into the exchange folder the subject names, groups, teachers and rooms that its
// tables lack, the solution table SOLUC.DBF (with each session's activity code)
// and the day names and hour rows of DIASHORAST.DBF.
//
// Each export prepares every file it changes beside its target and moves them in
// together, so a failure leaves the folder as it was. Failures throw
// std::runtime_error with a message naming the file.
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

// One row per session in use, in session order; `conTarea` fills TAREA with the
// first four characters of the line's activity code.
std::vector<FilaSoluc> FilasSolucion(const Modelo& m, bool conTarea);

// Writes the Export folder of `carpetaPrograma`.
void Exportar(const fs::path& carpetaPrograma, const Modelo& m);

// Merges into the exchange folder `carpetaIntercambio` (created when missing).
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
