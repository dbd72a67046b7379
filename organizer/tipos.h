#pragma once
// The student types of a course: students of one course with the same option,
// the same repeater flag and the same subjects form a type (tipos.dbf); the
// types placed in groups are tipgrup.dbf. While the types window is open the
// current course's rows live in the working copies tipos2.dbf and tipgrup2.dbf;
// these routines load them, compute the types from the students and write the
// copies back.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "organizer/organizador_datos.h"
#include "platform/dbf/table.h"

namespace vardes::grupos {

namespace fs = std::filesystem;

// The non-empty ASIG1..ASIG20 of a row, in slot order.
std::vector<std::string> AsignaturasDeFila(const dbf::RowView& fila);

// Two subject lists name the same subjects, each as often, in any order and
// without regard to letter case ({MAT, LEN} = {len, mat}; {A, A} != {A, B}).
bool MismoConjunto(const std::vector<std::string>& a, const std::vector<std::string>& b);
// A text that is equal for two lists exactly when MismoConjunto holds.
std::string ClaveConjunto(std::vector<std::string> asignaturas);

// A student's or a row's type key: its option exactly, its repeater flag and
// its subject set.
std::string ClaveTipo(std::string_view opcion, bool repite, const std::vector<std::string>& asignaturas);
std::string ClaveTipoDeFila(const dbf::RowView& fila);

// Rows numbered from here on are types made by a calculation.
inline constexpr int N_TIPOS_CALCULADOS = 10000;

// The last row numbers handed out (types, types in groups): a row added by a
// transfer takes the next one.
struct ContadoresTipos {
  int UltimoNTipos = 0;
  int UltimoNTipGrup = 0;
};

// Removes every row of a table, whatever other cursors have it open.
void VaciarTabla(dbf::Table& t);
// Takes the rows marked deleted out of a table, so that a table whose rows are
// rewritten at every store does not grow; while another cursor of this
// program holds it they stay, and go at a later store.
void Compactar(dbf::Table& t);
// Removes the rows of conex.dbf of one course (the other courses' connections stay).
void BorrarConexionesCurso(const fs::path& carpetaDatos, const std::string& tnc);

// The course's counts of tipos.dbf and tipgrup.dbf (NALUM of its rows) are
// whole numbers of students, 0 or more: anything else (text, a fraction, a
// negative count) is a damaged table, an ErrorGrupos naming it, the row and
// the field. Nothing is written. (A count above the students the course has
// now is no damage: students deleted since leave it, and AjustarTiposAAlumnos
// takes away the places nobody holds.)
void ComprobarCuentasDeTipos(const fs::path& carpetaDatos, const std::string& tnc);

// The students each subject of the course may hold in a division, by its
// code in upper case (MAXALUM; 0: no limit), and one subject's of them.
std::map<std::string, int> MaximosDeAsignaturas(const fs::path& carpeta, const std::string& tnc);
int Maximo(const std::map<std::string, int>& maximos, const std::string& asig);

// The course's number of groups (NGRUP) and the students a group may hold
// (MAXALUM; 0: no limit), with each group's own maximum (NMAXAL1..; 0: none),
// from its row of cursos.dbf.
struct LimitesCurso {
  int Grupos = 0, MaximoPorGrupo = 0;
  std::vector<int> Propios;
  // The students group `indice` (in the course's numbering) admits: its own
  // maximum when set and below the course's, else the course's (0: no limit).
  int MaximoDelGrupo(int indice) const;
  // Whether that is the group's own maximum.
  bool PropioDelGrupo(int indice) const;
};
LimitesCurso Limites(const fs::path& carpeta, const std::string& tnc);

// The numbering the course's groups, divisions and connections are written
// in, read from its names in tipgrup.dbf (or, for groups and divisions, in
// alum.dbf while it has no types in groups): the numbering belongs to the
// course, set by the run that wrote them. A course with no names yet has the
// numbering of a new one ("A,B,C ...", "a,b,c ...", "a,b,c ...").
Numeracion NumeracionDelCurso(const fs::path& carpetaDatos, const std::string& tnc);

// Renumbers tipos.dbf (1..T in TNC order) and tipgrup.dbf (T+1..T+G), copies
// the course's rows into tipos2.dbf and tipgrup2.dbf (emptied first) and clears
// the course's rows of conex.dbf, which the window rebuilds from the copies.
// The course's counts are checked first (ComprobarCuentasDeTipos).
ContadoresTipos CargarTiposYGrupos(const fs::path& carpetaDatos, const std::string& tnc);

// The N of a row put back into tipgrup2.dbf ("Recuperar línea"): above every
// N of both working copies and of `contadores`, and counted there, since the
// rows are written back by it.
int NuevoNTipGrup(const fs::path& carpetaDatos, ContadoresTipos& contadores);

// Writes the working copies back: the course's rows of tipos.dbf and
// tipgrup.dbf become the working rows, with their N; the other courses' rows
// stay.
void SalvarTiposYGrupos(const fs::path& carpetaDatos, const std::string& tnc);

// Whether the working copies hold any row ("Borrar tipos?" is asked then).
bool HayTiposOGrupos(const fs::path& carpetaDatos);

// "Borrar tipos?": Yes deletes the types, the types in groups and the course's
// connections before counting; No keeps them.
enum class BorrarTipos { Si, No };

// Counts the course's students (ANULAR left out) into types of tipos2.dbf: a
// student joins the first type of its key, else makes a new one numbered from
// 10000 (above every number in use). With No the kept types are counted again
// from zero, less the students their types in groups already hold.
void CalcularTipos(const fs::path& carpetaDatos, const std::string& tnc, BorrarTipos respuesta);

}  // namespace vardes::grupos
