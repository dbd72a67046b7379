#pragma once
// The department exchange files: a department's planning passed to and from
// the companion department-planning program through four dBase tables in a
// folder (Depart.dbf, Profe.dbf, asigdepart.dbf, AsigDeProf.dbf). The export
// writes them into the program folder's "Departamentos" and copies that folder
// to a folder the user picks; the import takes from a picked folder, for the
// department, what the department changed: the teachers' availability, the
// teachers' group counts of the active planning lines and the lines' group
// counts and hours.
//
// The tables with tags carry them in their dBase IV production index files
// (.mdx), which go along with the tables both ways. The exchange tables key
// teachers, subjects, levels and courses by as many characters as their
// fields hold: each code sent gets a key of its own (codigos::ClavesCortas
// over the codes of its column), which the export keeps with the whole code in
// codigos.dbf beside the tables (platform/codigos_guardados.h) and the import
// reads back to the same code.
//
// Beside them the export keeps what it sent, keyed by whole codes: each
// teacher's availability (enviadoprof.dbf), each active line's values
// (enviadoasig.dbf) and the week it was sent in (enviadosemana.dbf: each day
// with the weekday it is, each hour with the start the school gave it and
// its identity). The
// import takes a field only where the department's value differs from what
// was sent, so that what the school changed after the export on a field the
// department left alone stays; where both changed it, the department's value
// is taken and the field named. Of an availability, each cell is such a
// field, and goes to the day and hour it is in the week as it is now: a day by
// the weekday it is (a day inserted or deleted since moves nothing else), an
// hour by its start time when both weeks give their hours one, else by its
// identity (which the structure editor moves with the hour, so an hour
// inserted or deleted since moves nothing else either). A cell the
// department changed whose day or hour the week no longer has is named, not
// taken; when hours were inserted or deleted since, the cells that go to
// another hour, and those that have none, are asked about first.
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/configuracion.h"
#include "core/incumplimientos.h"
#include "core/modelo.h"
#include "tables/definiciones.h"
#include "tables/marco_tablas.h"
#include "tables/modulo.h"

namespace vardes::setup {

namespace fs = std::filesystem;

// Layouts of the four exchange tables.
const tablas::DefinicionTabla& DepartIntercambio();      // Depart.dbf
const tablas::DefinicionTabla& ProfeIntercambio();       // Profe.dbf
const tablas::DefinicionTabla& AsigDepartIntercambio();  // asigdepart.dbf
const tablas::DefinicionTabla& AsigDeProf();             // AsigDeProf.dbf
// Layouts of what the export kept of what it sent.
const tablas::DefinicionTabla& ProfesEnviados();  // enviadoprof.dbf
const tablas::DefinicionTabla& LineasEnviadas();  // enviadoasig.dbf
const tablas::DefinicionTabla& SemanaEnviada();   // enviadosemana.dbf

struct DatosExportacion {
  std::string Depart;  // Windows-1252, as in the tables
  int Dias = 5, Horas = 6, MediasHoras = 0;
  std::array<std::string, 20> EtiquetasHoras;  // label of hour k (Windows-1252)
  // The data set's settings: its day names and hours' start times (the
  // defaults when none are given).
  const Configuracion* Ajustes = nullptr;
};

// What an export wrote.
struct ResultadoExportacion {
  int Lineas = 0, Profesores = 0, Asignaciones = 0;
};

// Writes the four tables, their index files, the kept keys and what was sent
// into the department database's folder (created when missing) from the
// working tables asigdepart.dbf (active lines of the department), prof.dbf (its
// teachers by abbreviation) and nomasg.dbf, and each teacher's availability as
// the data set `m` has it. The files are made aside and moved in together;
// without an active line of the department nothing is written (Lineas 0).
// Throws dbf::Error.
ResultadoExportacion EscribirIntercambio(TDataMod& dm, const Modelo& m, const DatosExportacion& d);

// Copies the exchange folder's files into `destino` under lower-case names,
// replacing files of those names. Empty on success, else the message (UTF-8);
// the exchange folder itself is refused ("SNoExpCarpeta").
std::string CopiarIntercambio(TDataMod& dm, const fs::path& destino);

struct ResultadoImportacion {
  int Tomados = 0;         // fields taken into the data set
  bool Cancelado = false;  // the question about the week was answered No: nothing changed
  std::string Error;       // UTF-8; set when nothing was changed because of it
  // Teachers of the exchange tables who are no teacher of the department now,
  // each once by the code the key stands for and where the teacher is (UTF-8):
  // what the department changed for them was not taken.
  std::vector<std::string> ProfesDesconocidos;
  // Lines the import changed whose teachers' groups now add up to other than
  // the line's groups, each with both counts (UTF-8).
  std::vector<std::string> Descuadradas;
  // Changes of the department that were not taken, each with its line and
  // why (UTF-8): a line that is no longer an active line of the department, a
  // value that does not fit its field, a line without room for another teacher.
  std::vector<std::string> NoTomados;
  // Fields the school also changed after the export: the department's value
  // was taken (UTF-8, "ANABELLOPE: disponibilidad (MARTES, hora 3)", naming
  // the hours of an availability both changed).
  std::vector<std::string> CambiadosEnAmbos;
  // Placed classes that an availability taken leaves on a cell now forbidden
  // (or breaking another rule of the teacher): they stay placed, and are named.
  std::vector<Incumplimiento> Incumplidas;
};

// The import from `origen` for department `depart`, into the week `ajustes`
// describes (the defaults when null). The folder must be a whole export of
// that department: every exchange table, the kept keys and what was sent
// ("SNoDatosImport", naming the missing table), of this department
// ("SNoDatosDepart") and of a week whose hours can be told in the data set's
// (by their start times, or by identities the data set's week has given). Every table and index file is
// checked before anything changes: a missing or damaged one ends the import
// with its message (Spanish) and nothing changed. Then the folder's tables are
// copied into the exchange folder (unless it is that folder) and what the
// department changed is taken the way typing takes it: planning lines are
// edited and posted through the page's cursor (TablaAsigDepart) and read into
// their model slot; a teacher's availability goes into the model's record
// (and prof.dbf, which mirrors it). The data set is marked changed when
// anything was taken.
// `preguntar`, when given, is asked (its text UTF-8) before anything changes
// when the week's hours were inserted or deleted since the export and the
// department changed availability in hours that are now others or gone,
// naming each; false ends the import with nothing changed (Cancelado).
ResultadoImportacion ImportarIntercambio(MarcoDatosTablas& tablas, const std::string& depart, const fs::path& origen,
                                         const Configuracion* ajustes = nullptr,
                                         const std::function<bool(const std::string&)>& preguntar = {});

}  // namespace vardes::setup
