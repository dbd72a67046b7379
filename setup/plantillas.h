#pragma once
// Curriculum templates: folders of three dBase tables under the program
// folder's "Plantillas" that say what a school teaches in each level and course
// (subject names, levels/courses, and the subjects of each level/course, common
// or optional, with their weekly hours and session pattern).
//
// "Plantillas" itself holds the three base tables, empty; every plain
// sub-folder is one template, named by the folder. Each table has its dBase IV
// production index file (.mdx) with its tags. Texts at rest are
// Windows-1252; the names handed in and out here are UTF-8 (folder names).
#include <filesystem>
#include <string>
#include <vector>

#include "tables/definiciones.h"

namespace vardes {
class TDataMod;
}

namespace vardes::setup {

namespace fs = std::filesystem;

// Layouts of the three template tables.
const tablas::DefinicionTabla& NomAsgPl();   // NomAsgpl.dbf, template subject names
const tablas::DefinicionTabla& NivCurPl();   // NivCurPl.dbf, levels/courses
const tablas::DefinicionTabla& AsigCurPl();  // AsigCurPl.DBF, subjects of each level/course

// Longest template name the settings files can keep (bytes in Windows-1252).
inline constexpr std::size_t LON_NOMBRE_PLANTILLA = 40;

// The program folder's "Plantillas" (found without regard to case; the
// spelling "Plantillas" when there is none yet).
fs::path CarpetaPlantillas(const fs::path& programa);

// The templates: the sub-folders of "Plantillas" that are plain folders (not
// hidden, writable), sorted by name.
std::vector<std::string> ListarPlantillas(const fs::path& programa);

// The template to open: `actual` when listed (letter case ignored), else the
// first one; empty when there is none.
std::string PlantillaElegida(const std::vector<std::string>& lista, const std::string& actual);

// Points the template database at template `nombre`, closing every template
// table first (they are opened again by whoever uses them).
void ApuntarPlantilla(TDataMod& dm, const std::string& nombre);

// Whether a text can name a template: not empty, one folder name (no "/" or
// "\\", not "." or ".."), not hidden (no leading "."), and at most
// LON_NOMBRE_PLANTILLA bytes in Windows-1252. Empty text when it can, else
// what is wrong (UTF-8).
std::string ProblemaNombrePlantilla(const std::string& nombre);

// Creates template `nombre` (a folder under "Plantillas", made with any missing
// folder above it) and copies into it every base table ("*.dbf", "*.mdx") it
// does not hold yet; files already there are kept. False, with the reason in
// `error`, when the name is refused or the folder cannot be made.
bool CrearPlantilla(const fs::path& programa, const std::string& nombre, std::string* error = nullptr);

// --- Reading and writing whole templates.

struct AsignaturaPlantilla {
  std::string Abrev, Abrev8, Nombre;  // UTF-8
  int Pond = 1;
  int ColorFondo = -1;  // -1: the palette colour of its number
};

struct MateriaCurso {
  std::string Abrev;
  char Bloque = 'C';             // 'C' common, 'O' optional
  std::string NHoras, Sesiones;  // "½" in UTF-8 for half hours
};

struct CursoPlantilla {
  std::string Nivel, Curso;
  std::vector<MateriaCurso> Materias;
};

struct Curriculo {
  std::vector<AsignaturaPlantilla> Nombres;
  std::vector<CursoPlantilla> Cursos;
};

// Writes the three tables of a template into `carpeta` (created when missing),
// replacing tables of those names; numbering N follows the order given. The
// tables are made in a temporary folder and moved in only when all are whole.
void EscribirPlantilla(const fs::path& carpeta, const Curriculo& c);
// Writes the empty base tables into `carpeta`.
void EscribirTablasBase(const fs::path& carpeta);
// Reads a template's three tables (subject names by N, courses by NIVCUR and
// their subjects by N). Throws dbf::Error when a table is missing or damaged.
Curriculo LeerPlantilla(const fs::path& carpeta);

// The curriculum delivered as the template "general": the four years of ESO
// and the two of Bachillerato with their usual subjects and weekly hours.
const Curriculo& CurriculoGeneral();

}  // namespace vardes::setup
