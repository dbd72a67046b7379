#pragma once
// What the types window shows besides the rows themselves: the subject lists of
// the course (taken, common, counting, connections in use), the texts of every
// type and type in group, the two summaries and the connection rows of conex.dbf.
// The transfers and the automatic organizer read the lists.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vardes::grupos {

namespace fs = std::filesystem;

// Membership in these lists ignores letter case.
struct ListasTipos {
  std::vector<std::string> AsigAlumnos;         // taken by a student of the course (first appearance)
  std::vector<std::string> Comunes, NoComunes;  // ... taken by every student, or not
  std::vector<std::string> AsigAlumnosActivos;  // taken by a student not marked ANULAR
  std::vector<std::string> ComunesActivos, NoComunesActivos;
  std::vector<std::string> AsigCuentan;       // counting subjects some type has, by descending CONTADOR
  std::vector<std::string> OptativasCuentan;  // ... that are optional
  std::vector<std::string> ConexUsadas;       // connection letters of the types in groups, alphabetical
};

// Position of a subject in a list without regard to case; -1 when absent.
int Posicion(const std::vector<std::string>& lista, std::string_view s);
bool EnLista(const std::vector<std::string>& lista, std::string_view s);

// The window's three check boxes.
struct OpcionesTextos {
  bool MostrarComunes = false;  // "Mostrar comunes"
  bool TenerOpcion = false;     // "Tener en cuenta OPCION al agrupar por tipos"
  bool TenerRepite = false;     // "Tener en cuenta REPITE al agrupar por tipos"
};

// Recounts CONTADOR of the course's subjects (asigcur.dbf) from the types and
// fills the lists.
ListasTipos CalcularListas(const fs::path& carpetaDatos, const std::string& tnc);
// Writes the four type texts of every tipos2.dbf row and the four memo texts of
// every tipgrup2.dbf row.
void EscribirTextos(const fs::path& carpetaDatos, const ListasTipos& listas, const OpcionesTextos& opciones);
// Both, as the window runs them after every change.
ListasTipos ActualizarTextosTipos(const fs::path& carpetaDatos, const std::string& tnc, const OpcionesTextos& opciones);

// Pieces of the texts, for the window and the tests.
std::string PiezaOpcion(std::string_view opcion);  // "Op:A " or "Op:  "
std::string PiezaRepite(bool repite);              // "Rep:SI" or "Rep:NO"

// One line of a summary grid.
struct FilaResumen {
  std::string Clave;  // subject ("MAT") or subject and division ("MAT .A")
  int Alumnos = 0;
  int Horas = 0;
};
struct Resumen {
  int Alumnos = 0;
  int Horas = 0;  // groups: the group's weekly hours, each connection costing its longest member
  std::vector<FilaResumen> Filas;
};

// The types summary: students per subject over the types (common subjects left
// out unless shown); nothing when there are no types.
std::optional<Resumen> ResumenTipos(const fs::path& carpetaDatos, const ListasTipos& listas, bool mostrarComunes);
// The summary of one group of the course: students and hours per subject and
// division. Nothing when there are no types in groups.
std::optional<Resumen> ResumenGrupos(const fs::path& carpetaDatos, const std::string& tnc, const std::string& grupo,
                                     const ListasTipos& listas, bool mostrarComunes);

// Rebuilds the course's rows of conex.dbf from tipgrup2.dbf: one row for every
// subject slot with a division or a connection (blanks trimmed, and the trimmed
// connection written back). Other courses' rows are kept.
void RecontarConex(const fs::path& carpetaDatos, const std::string& tnc);

}  // namespace vardes::grupos
