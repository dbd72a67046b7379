#pragma once
// The department exchange files: a department's planning passed to and from
// the companion department-planning program through four dBase tables in a
// folder (Depart.dbf, Profe.dbf, asigdepart.dbf, AsigDeProf.dbf). The export
// writes them into the program folder's "Departamentos" and copies that folder
// to a folder the user picks; the import copies the tables of a picked folder
// back and takes from them, for the department, the teachers' group counts of
// the active planning lines and the teachers' availability.
//
// The tables with tags carry them in their dBase IV production index files
// (.mdx), which go along with the tables both ways. The exchange tables key a
// teacher by four characters: each teacher of the department gets a key of its
// own (codigos::ClavesCortas over the department's abbreviations in order),
// which the export keeps with the teacher's abbreviation in a fifth table of
// the folder, codigos.dbf (platform/codigos_guardados.h), and the import reads
// back to that teacher.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tables/definiciones.h"
#include "tables/modulo.h"

namespace vardes::setup {

namespace fs = std::filesystem;

// Layouts of the four exchange tables.
const tablas::DefinicionTabla& DepartIntercambio();      // Depart.dbf
const tablas::DefinicionTabla& ProfeIntercambio();       // Profe.dbf
const tablas::DefinicionTabla& AsigDepartIntercambio();  // asigdepart.dbf
const tablas::DefinicionTabla& AsigDeProf();             // AsigDeProf.dbf

struct DatosExportacion {
  std::string Depart;  // Windows-1252, as in the tables
  int Dias = 5, Horas = 6, MediasHoras = 0;
  std::array<std::string, 20> EtiquetasHoras;  // label of hour k (Windows-1252)
};

// What an export wrote.
struct ResultadoExportacion {
  int Lineas = 0, Profesores = 0, Asignaciones = 0;
};

// Writes the four tables, their index files and the kept teacher keys into the
// department database's folder (created when missing) from the working tables
// asigdepart.dbf (active lines of the department), prof.dbf (its teachers by
// abbreviation, with their availability as the data set has it) and nomasg.dbf. The files are made aside
// and moved in together; without an active line of the department nothing is
// written (Lineas 0). Throws dbf::Error.
ResultadoExportacion EscribirIntercambio(TDataMod& dm, const DatosExportacion& d);

// Copies the exchange folder's files into `destino` under lower-case names,
// replacing files of those names. Empty on success, else the message (UTF-8);
// the exchange folder itself is refused ("SNoExpCarpeta").
std::string CopiarIntercambio(TDataMod& dm, const fs::path& destino);

struct ResultadoImportacion {
  int Tomados = 0;    // planning lines updated plus teachers updated
  std::string Error;  // UTF-8; set when nothing was changed because of it
  // Teacher keys of the exchange tables that name no teacher of the department
  // (UTF-8, each once): their rows were not taken.
  std::vector<std::string> ProfesDesconocidos;
};

// The import. With `origen` the folder must hold AsigDeProf.dbf
// ("SNoDatosImport"); its tables and index files are checked and then copied
// into the exchange folder (a folder that is the exchange folder itself is read
// where it is). Without it the tables already in the exchange folder are read.
// Every table and index file is checked before anything changes: a missing or
// damaged one ends the import with its message (Spanish) and nothing changed.
// A teacher key is read back by the keys the export kept (a key whose teacher
// is no longer of the department is unknown), or, from a folder without them,
// by the keys the department's teachers get now.
// Updates asigdepart.dbf (PRk, NGRk of the department's active lines) and
// prof.dbf (CUAD1, CUAD2 of a teacher whose availability came back other than
// the data set has it; the others keep theirs); the caller reads them into the
// model.
ResultadoImportacion ImportarIntercambio(TDataMod& dm, const std::string& depart,
                                         const std::optional<fs::path>& origen);

}  // namespace vardes::setup
