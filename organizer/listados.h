#pragma once
// The student lists of the current course: the rows, their order and numbering,
// the subjects text and the title, ready for whatever prints them.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dbf/row.h"

namespace vardes::grupos {

namespace fs = std::filesystem;

// What the selection dialog asks (texts as stored, Windows-1252).
struct FiltroListado {
  std::string Grupo;       // empty: every group
  std::string Asignatura;  // empty: no subject filter
  std::string Division;    // only together with a subject
  bool MostrarAsignaturas = true;
  bool SepararGrupos = true;  // one group per page, or one list by name with a group column
};

struct FilaListado {
  int Numero = 0;  // running count of the printed rows, across groups
  std::string Grupo, Nombre, Asignaturas;
};

struct ListadoAlumnos {
  std::string Titulo;
  bool SepararGrupos = true;
  std::vector<FilaListado> Filas;  // grouped: by group then name; plain: by name
};

// Longest subjects text of a row.
inline constexpr std::size_t ANCHO_ASIGS = 100;

// "Listado de alumnos de <TNC>[ del grupo G][ con la asignatura A[ división D]]",
// as stored text (Windows-1252).
std::string TituloListado(const std::string& tnc, const FiltroListado& filtro);
// ASIG1 as it is, then each further non-empty ASIGk preceded by ", "; cut at 100
// characters; empty when subjects are not shown.
std::string TextoAsignaturas(const dbf::RowView& alumno, bool mostrar);
// Whether a student is printed: in the group asked for (when one is), and taking
// the subject (in the division) asked for, when one is; a division alone selects nobody.
bool AlumnoSeleccionado(const dbf::RowView& alumno, const FiltroListado& filtro);

// The list of the course's students as the filter asks.
ListadoAlumnos PrepararListado(const fs::path& carpetaDatos, const std::string& tnc, const FiltroListado& filtro);

}  // namespace vardes::grupos
