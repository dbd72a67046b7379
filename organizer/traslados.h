#pragma once
// Manual transfers in the types window: students of a sub-type or of a whole
// type group move into a group, and students of a type in group or of a whole
// group move back to the types. Only the counts NALUM of the working copies
// change; the students are placed again afterwards.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "organizer/organizador_datos.h"
#include "organizer/textos_tipos.h"
#include "organizer/tipos.h"

namespace vardes::grupos {

namespace fs = std::filesystem;

// What a view has selected: a row (its N), or a group heading, which stands for
// the first row listed under it (its N).
struct SeleccionVista {
  int N = 0;
  bool Cabecera = false;
};

// What the dialog shows for a transfer: its caption, the text of what moves and
// the most students that can move (the number it offers).
struct PropuestaTraslado {
  std::string Titulo;
  std::string Texto;  // Windows-1252, as stored
  int Maximo = 0;
};

// "No se ha especificado grupo": a transfer into a group needs its name.
extern const char* const SIN_GRUPO;

// "Número de alumnos incorrecto" when the number is below 1 or above the maximum.
std::optional<std::string> ErrorNumeroTraslado(int numero, int maximo);

// Types to a group: nothing when the selected type row does not exist.
std::optional<PropuestaTraslado> ProponerAGrupo(const fs::path& carpetaDatos, SeleccionVista s);
// What a transfer into a group could not settle: students who take a subject
// that the course teaches in divisions but the group has no class of, and
// those subjects (Windows-1252, first appearance).
struct SinDivision {
  int Alumnos = 0;
  std::vector<std::string> Asignaturas;
};
// The message that names them ("" when every moved student has a class).
std::string AvisoSinDivision(const SinDivision& s, const std::string& grupo);

// Moves `numero` students of the sub-type (or of the type group, taking from its
// sub-types in N order) into `grupo`: each joins the first row of the group of
// its option, repeater flag and subject set whose classes have room for them,
// or a new one. A new row takes, for each subject, the division and connection
// of a class the group already has of it, no two of its classes in one
// connection (a student attends one at a time), each with room under its
// subject's MAXALUM. A number the proposal refuses, no group, a group the
// course does not have (past its NGRUP in the numbering `letras`, by default
// the course's own, NumeracionDelCurso; one typed in other letter case is the
// course's), a group that would pass the course's MAXALUM, classes that would pass their
// subject's (named), or subjects whose classes in the group allow no choice, are an ErrorGrupos that says so, and
// nothing changes.
SinDivision TrasladarAGrupo(const fs::path& carpetaDatos, const std::string& tnc, SeleccionVista s, int numero,
                            const std::string& grupo, ContadoresTipos& contadores,
                            std::optional<Alfabeto> letras = std::nullopt);

// Groups to the types: nothing when the selected row does not exist.
std::optional<PropuestaTraslado> ProponerATipos(const fs::path& carpetaDatos, SeleccionVista s);
// Moves `numero` students of the type in group (or of the whole group, taking
// from its rows in N order) back to the type of their option, repeater flag and
// subject set, or a new one; emptied rows are deleted. True when the type texts
// must be written again (a type was added, or a whole group moved).
bool TrasladarATipos(const fs::path& carpetaDatos, const std::string& tnc, SeleccionVista s, int numero,
                     ContadoresTipos& contadores, const ListasTipos& listas);

// A row of the types (tipos2.dbf) or of the types in groups (tipgrup2.dbf) as
// it stands: its N, its students and what tells its type.
struct FilaDeTipos {
  int N = 0;
  int Alumnos = 0;
  std::string Grupo;  // of a type in group
  std::string Opcion;
  bool Repite = false;
  std::vector<std::string> Asignaturas;  // ASIG1..ASIG20 as stored, empty ones included
};
// The rows of TIPOS2 or TIPGRUP2, taken before an edit that may delete some.
std::vector<FilaDeTipos> FilasDeTipos(const fs::path& carpetaDatos, const char* tabla);
// The students of the rows of `antes` (rows of `tabla`) that it no longer has
// go back to the type of their option, repeater flag and subject set (or a new
// one), as a transfer back to the types takes them: unplaced, and counted.
// A row the table has that `antes` had not (put back with "Recuperar línea")
// holds its students again: those of the deleted rows of its kind first, then
// students of its kind still in the types (tipos2.dbf); a row that finds too
// few keeps those it found (none: it goes), each such row named in
// `noRecuperadas` ("grupo A, fila 12: 3 de 5 alumnos", UTF-8). Returns how
// many went back.
int DevolverFilasBorradas(const fs::path& carpetaDatos, const std::string& tnc, const char* tabla,
                          const std::vector<FilaDeTipos>& antes, ContadoresTipos& contadores, const ListasTipos& listas,
                          std::vector<std::string>* noRecuperadas = nullptr);
// "Las filas recuperadas ...": the message naming the rows `noRecuperadas` lists ("" when none).
std::string AvisoFilasNoRecuperadas(const std::vector<std::string>& noRecuperadas);

}  // namespace vardes::grupos
