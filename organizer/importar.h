#pragma once
// A new data folder from the exchange folder: subject names, courses and their
// subjects, groups, teachers, rooms and students, then a first sizing of groups
// and divisions. The exchange tables are only read.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vardes::grupos {

namespace fs = std::filesystem;

// What the import kept otherwise than the exchange folder has it: the codes of
// subjects, teachers and rooms made short and unique (exchange code, organizer code),
// the names longer than the organizer's fields, which it keeps cut (the export
// leaves the whole name in the exchange folder while it is not changed), and
// the students of a course that does not exist.
struct ResultadoImportacion {
  using Cambios = std::vector<std::pair<std::string, std::string>>;
  Cambios Asignaturas, Profesores, Aulas;
  int NombresCortados = 0;
  // Students whose TURNO + NIVEL + CURSO is no course of CURSOST.DBF (by
  // course key order): the course as the windows write it ("D ESO 5") and
  // their names, UTF-8.
  struct SinCurso {
    std::string Curso;
    std::vector<std::string> Alumnos;
  };
  std::vector<SinCurso> AlumnosSinCurso;
};

// The message that tells the user what the import shortened (empty when nothing).
std::string AvisoImportacion(const ResultadoImportacion& r);

// Fills the tables of `carpetaDatos` from the exchange folder. Every
// exchange table is opened and checked first, and the new tables are built
// beside the data folder and moved into it only when all of them are complete:
// a missing, damaged or incomplete exchange table is an ErrorGrupos naming it,
// and then nothing on disk has changed. Other files of an existing data folder
// stay. The codes of subjects, teachers and rooms are made short and unique
// (CodigosIntercambio), the subjects of courses and students follow them, and
// codigos.dbf keeps the whole code each short one stands for.
ResultadoImportacion ImportarDatos(const fs::path& carpetaIntercambio, const fs::path& carpetaDatos);

// First sizing of every course (NGRUP = students div 30 + 1, MAXALUM 30, 30 in
// the capacities of the groups in use and 0 in the others) and of every subject
// of a course (NDIV = NPROF = subject slots taken div 30 + 1, MAXALUM 30, the
// capacities following the course's number of groups).
void DimensionarGrupos(const fs::path& carpetaDatos);

// Students per group and per division of the sizing.
inline constexpr int ALUMNOS_POR_GRUPO = 30;

}  // namespace vardes::grupos
