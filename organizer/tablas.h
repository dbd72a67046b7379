#pragma once
// The tables of an organizer data folder: every column (name, type, width) and
// every index tag, in file order, and the two keys that tie them together. These
// layouts are shared with the generator (the export copies tipgrup.dbf and
// conex.dbf to the exchange folder); this is the only place that spells them.
//
// Column kinds: small integer N(6,0), float N(20,4), logical L(1), memo M
// (platform/dbf/field.h). Tags live in the table's header; no separate index file
// is written, so "the table and its index file exist" is answered by the table's
// own file. Text in the tables is Windows-1252, as everywhere at rest.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/field.h"
#include "platform/dbf/index.h"
#include "platform/dbf/table.h"

namespace vardes::grupos {

namespace fs = std::filesystem;

// Subject slots of a student, a type or a type in a group; group capacities of a course.
inline constexpr int NUM_ASIG = 20;
inline constexpr int NUM_GRUPOS_MAX = 30;

// Widths of the key parts (course key TNC = TURNO + NIVEL + CURSO, group key TNCG = TNC + GRUPO).
inline constexpr int ANCHO_TURNO = 1;
inline constexpr int ANCHO_NIVEL = 5;
inline constexpr int ANCHO_CURSO = 3;
inline constexpr int ANCHO_TNC = 9;
inline constexpr int ANCHO_TNCG = 11;

struct DefinicionTabla {
  std::string Nombre;  // "nomasg": the file is Nombre + ".dbf"
  std::vector<dbf::FieldDef> Campos;
  std::vector<dbf::TagDef> Tags;
  std::string Archivo() const { return Nombre + ".dbf"; }
};

// The thirteen tables of a data folder, in the order they are checked and created.
const std::vector<DefinicionTabla>& TablasOrganizador();
// One of them by name ("alum"); throws std::out_of_range for another name.
const DefinicionTabla& Definicion(std::string_view nombre);

// Names of the tables.
inline constexpr const char* NOMASG = "nomasg";
inline constexpr const char* CURSOS = "cursos";
inline constexpr const char* GRUPOS = "grupos";
inline constexpr const char* PROF = "prof";
inline constexpr const char* AULAS = "aulas";
inline constexpr const char* ASIGCUR = "asigcur";
inline constexpr const char* ALUM = "alum";
inline constexpr const char* TIPOS = "tipos";
inline constexpr const char* TIPOS2 = "tipos2";
inline constexpr const char* TIPGRUP = "tipgrup";
inline constexpr const char* TIPGRUP2 = "tipgrup2";
inline constexpr const char* CONEX = "conex";
// The whole exchange code each short code of the import stands for (TABLA:
// "ASIGNOMT", "PROFT" or "AULAT"; CORTO: the organizer's code; CODIGO: the
// exchange's), in the exchange table's record order at the import. The export
// finds rows by it and copies it beside tipgrup.dbf for the generator.
inline constexpr const char* CODIGOS = "codigos";
// The one-row deposit of the row commands.
inline constexpr const char* DEPOSITO = "deposito";

// The tags of alum.dbf that the wizard's first step adds to a data folder.
std::vector<dbf::TagDef> TagsAlumnosPaso1();

// Field names numbered from 1 ("ASIG" 3 -> "ASIG3").
std::string Campo(const char* prefijo, int k);

// The course key: each part as its field stores it (cut to its width, without
// trailing blanks), joined without blanks.
std::string ConstruirTNC(std::string_view turno, std::string_view nivel, std::string_view curso);

// The file of a table in a folder: an existing file of any letter case, else the
// name as the layouts spell it.
fs::path RutaTabla(const fs::path& carpeta, std::string_view nombre);

// Opens a table of a data folder with the tags of its layout (also when the file
// was written by another program and stores none of them).
void AbrirTabla(dbf::Table& t, const fs::path& carpeta, std::string_view nombre,
                dbf::OpenMode modo = dbf::OpenMode::Shared);

// Refuses, with an ErrorGrupos naming it, a table's file that is there but is no
// regular file: a folder, a pipe, a link to nothing. A missing file passes.
void ComprobarArchivoTabla(const fs::path& archivo);

// Makes sure every table of the list exists in the data folder: a missing table
// is created empty with its layout (a stray index file of an old table is
// removed first); an existing table is left as it is, whatever its layout. A
// table's name that holds no regular file is refused (ComprobarArchivoTabla)
// before anything is created or removed.
void CrearTablas(const fs::path& carpetaDatos);

// The tables of the list the data folder lacks, which CrearTablas would make
// empty, but for the types window's working copies (made from the stored
// tables when it opens): their file names, in the list's order.
std::vector<std::string> TablasQueFaltan(const fs::path& carpetaDatos);
// "Faltaban en la carpeta de datos «X» las tablas «a.dbf» y «b.dbf» ...": what
// an opening that made them empty says ("" for none).
std::string AvisoTablasQueFaltan(const fs::path& carpetaDatos, const std::vector<std::string>& tablas);

// Opens every table of the data folder that exists; the first one that is damaged,
// in use or no regular file is refused with an ErrorGrupos naming it. Nothing is
// written.
void ComprobarTablas(const fs::path& carpetaDatos);

// A number of a column as its text shows it (digits, a sign, a decimal point;
// an empty one is 0), or, with `entero`, a whole number of at most six digits.
// Anything else ("tres", "1e5", "2.5" where a whole number goes) is a damaged
// table: an ErrorGrupos naming the table, the column and the text, and the
// row when `fila` (its record number) is given.
double NumeroDeCampo(const dbf::RowView& f, const std::string& campo, const fs::path& tabla, bool entero,
                     long fila = 0);
// "La tabla «t» está dañada: su campo C tiene "texto", que ..." (with `fila`:
// "el campo C de su fila N tiene ..."), `motivo` ending it.
std::string CampoDanado(const fs::path& tabla, const std::string& campo, long fila, std::string_view texto,
                        const std::string& motivo);

// Removes the files of a table (.dbf, its index .mdx and memo .dbt, any letter case).
void BorrarArchivosTabla(const fs::path& carpeta, std::string_view nombre);

}  // namespace vardes::grupos
