#pragma once
// The hand-over to the generator and the school-administration side: the groups
// rebuilt from the types placed in groups, merged with the subject names,
// courses and their subjects, teachers, rooms and students into the exchange
// tables that exist, and byte copies of tipgrup.dbf, conex.dbf and codigos.dbf
// (the whole code of each short one) beside them.
#include <filesystem>
#include <string>
#include <vector>

namespace vardes::grupos {

namespace fs = std::filesystem;

// One group of the rebuilt list: a distinct TNCG of tipgrup.dbf whose course
// exists, with the course's ABREV, TURNO, NIVEL and CURSO. `Letras` and `Abrev`
// are whole (course ABREV + letters); grupos.dbf stores them cut to its widths.
struct GrupoDeTipos {
  std::string Abrev, Turno, Nivel, Curso, Letras, TNC, TNCG;
};

// The groups of tipgrup.dbf in TNCG order (a group of several types once; a
// course missing from cursos.dbf, or a row without group letters, gives none).
std::vector<GrupoDeTipos> GruposDeTipos(const fs::path& carpetaDatos);
// Empties grupos.dbf and writes the groups numbered 1, 2, ...
void EscribirGrupos(const fs::path& carpetaDatos, const std::vector<GrupoDeTipos>& grupos);

// What an export did.
struct ResultadoExportacion {
  bool CarpetaIntercambio = false;           // the exchange folder exists
  std::vector<std::string> TablasMezcladas;  // the exchange tables merged or rewritten, in order
  std::vector<std::string> Copias;           // the files copied there
  // Codes of subjects, teachers or rooms the import took from the exchange
  // tables that they no longer have, appended again with their whole code:
  // "PROYECTOA (asignatura)", "P01 (profesor)", "AULA3 (aula)".
  std::vector<std::string> CodigosRecuperados;
  // Courses with students in types in groups without a group letter, which
  // no group takes: "D ESO 1 (3 alumnos)".
  std::vector<std::string> SinGrupo;
  // In a data folder that keeps no whole codes of subjects, teachers and
  // rooms, the exchange rows the export could not prove are the organizer's,
  // left as they were: "AUL1 «Aula 2» (aula)".
  std::vector<std::string> FilasDejadas;
};

// The export. Every organizer table it reads and every exchange table it will
// change is opened and checked first (a damaged or incomplete table is an
// ErrorGrupos naming it, and nothing has changed); the merges go into copies that
// replace the exchange tables only once all of them are done. Without the
// exchange folder only grupos.dbf is rebuilt. A data folder that keeps no
// whole codes changes no exchange row through a code the table does not hold
// as it stands (ResultadoExportacion::FilasDejadas).
ResultadoExportacion Exportar(const fs::path& carpetaDatos, const fs::path& carpetaIntercambio);

}  // namespace vardes::grupos
