#pragma once
// The hand-over to the generator and the school-administration side: the groups
// rebuilt from the types placed in groups, merged with the subject names,
// courses and their subjects, teachers, rooms and students into the exchange
// tables that exist, and tipgrup.dbf, conex.dbf and codigos.dbf (the whole
// code of each short one) beside them as TIPGRUP.DBF, CONEX.DBF and
// CODIGOS.DBF: copies byte for byte, unless a class is left out or another
// export's courses are kept beside this folder's.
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
  std::vector<std::string> Copias;           // the files of the organizer's result written there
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
  // The classes (group, subject, division) the generator does not get because
  // no code proves which exchange subject is theirs: "OPTA «Francés» de E1A,
  // división A". TIPGRUP.DBF carries them without that subject.
  std::vector<std::string> ClasesDejadas;
  // The exchange tables without which the generator cannot import the
  // organizer's groups ("GRUPOST.DBF", "ASIGCURT.DBF"): when one is missing
  // TIPGRUP.DBF, CONEX.DBF and CODIGOS.DBF are not written, and the rest is
  // exported.
  std::vector<std::string> FaltanParaElGenerador;
  // Courses whose groups the exchange folder already had from another export
  // (another data folder, or courses this one no longer organizes), kept
  // beside this folder's: "D BAC 1".
  std::vector<std::string> CursosConservados;
  // Of those, the courses this data folder has without any student (deleted
  // with its students and put back with "Recuperar línea", or never given any).
  std::vector<std::string> CursosConservadosSinAlumnos;
  // Courses of the exchange folder (CURSOST.DBF) this data folder does not
  // have, whose TURNO, NIVEL and CURSO a course of this folder took (renamed or
  // new): they left the exchange folder with their students, groups and
  // subjects under that name: "D ESO 2 (E2)".
  std::vector<std::string> CursosSustituidos;
  // Courses whose types still count students without a group (a run not
  // made, stopped, or students taken out of their groups): the generator
  // gets no group of them: "D ESO 1 (119 alumnos)".
  std::vector<std::string> PorColocar;
  // Whether the generator gets every class this data folder organized, and
  // every student of its types a group.
  bool Completa() const { return ClasesDejadas.empty() && FaltanParaElGenerador.empty() && PorColocar.empty(); }
};

// The export. Every organizer table it reads and every exchange table it will
// change is opened and checked first (a damaged or incomplete table is an
// ErrorGrupos naming it, and nothing has changed); the merges and the
// organizer's result (TIPGRUP.DBF, CONEX.DBF, CODIGOS.DBF) are made in a hidden
// folder of the exchange folder and moved in together, all or none. Without
// the exchange folder only grupos.dbf is rebuilt.
//
// Nothing goes to the exchange folder through a code the export cannot prove
// is the organizer's: a data folder that keeps no whole codes proves a code by
// the name of its subject, teacher or room, which one exchange row alone has
// (a code written like the organizer's short one proves nothing). A row it
// cannot prove is left as it was (FilasDejadas), and the classes of such a
// subject do not go to the generator (ClasesDejadas).
//
// The groups of the courses this folder does not organize that an earlier
// export left (another data folder's) are kept, with the whole codes they
// came with; a short code the two folders give different whole codes is
// refused (an ErrorGrupos naming both), with nothing changed.
ResultadoExportacion Exportar(const fs::path& carpetaDatos, const fs::path& carpetaIntercambio);

}  // namespace vardes::grupos
