#pragma once
// The imports of a new data set: from the exchange folder (the tables a transfer
// tool, an outside converter or the generator's own export left there), from the
// group organizer's result in that folder, and from the older tables of the
// program folder's "Import". Each import happens in two moves:
//
//  1. Leer...: every source table is read and checked, and the rows of the
//     working tables are worked out in memory. A refusal (ErrorImportacion)
//     names the file and the reason; nothing on disk or in memory has changed.
//  2. EscribirTablasTrabajo: only then, with the week the user has set, are
//     the working tables of the program folder emptied and filled (written
//     beside and moved in together), and the day names and hour rows taken
//     into the settings. What depends on the week (the hour row a DIASHORAST
//     row names, the session pattern of the organizer's lines) is worked out
//     here, so the read does not depend on the week in memory.
//
// The data frame then copies the working tables into the model, as after every
// import.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/configuracion.h"
#include "core/modelo.h"
#include "exchange/tablas_intercambio.h"

namespace vardes::intercambio {

// One working-table field value: text (Windows-1252) or a number.
using Valor = std::variant<std::string, long long>;
// One working-table row: the fields it sets; the others stay empty.
using Fila = std::vector<std::pair<std::string, Valor>>;

// The rows of one working table; `presente` is false when the source table was
// absent (its working table is then left as it was).
struct FilasTabla {
  bool presente = false;
  std::vector<Fila> filas;
};

// An hour row taken from DIASHORAST.DBF.
struct TextoHoraImportado {
  int dia = 0;                          // DIA, the weekday: 1 Monday to 7 Sunday; 0 when it names none
  int hora = 0;                         // HORA, 1 or more
  std::optional<std::string> etiqueta;  // TEXTOHOR
  std::optional<std::string> inicio;    // HORADESDE
  std::optional<std::string> minutos;   // MINUTOS
};

// The working tables of a new data set, worked out in memory.
struct Importacion {
  FilasTabla nomasg, grup, prof, aula, asig;
  // TEXTODIA of each weekday DIASHORAST names (DIA 1 Monday .. 7 Sunday).
  std::array<std::optional<std::string>, 7> nombresDias;
  std::vector<TextoHoraImportado> textosHoras;
  // DIASHORAST carries period keys (CODDIHO): it is a school's own day plan,
  // as a transfer tool writes it, one row per period, and its HORA names an
  // hour of the week grid whether or not it has half hours.
  bool horasPorPeriodo = false;
  // Group organizer's result: the renumbered NCON of each CONEX.DBF row (file
  // order), written back into that table with the working tables.
  std::optional<std::vector<std::optional<long long>>> nconRenumerado;
  // Group organizer's result: the weekly hours of each subject line (by row),
  // from which the write builds SESI (and SESICON of a connected line); none
  // for a line without hours in ASIGCURT.
  std::vector<std::optional<double>> horasPatron;
  // Group organizer's result: what TIPGRUP has that gives no line of its own
  // (UTF-8): a group no GRUPOST row names, a subject or division written in
  // other letter case than the line it joins.
  std::vector<std::string> lineasNoImportadas;
  // The codes longer than the data set keeps, each with the code it became
  // and whose it is: "PROFESOR002 → PROFESOR01 (profesor)" (UTF-8).
  std::vector<std::string> codigosAcortados;
  // The codes another record of their kind has in other letter case, each
  // with the code of its own it became: "REL → REL1 (asignatura)" (UTF-8).
  std::vector<std::string> codigosRepetidos;
  // The groups whose letter is longer than the one character the data set
  // keeps, each with the letter it became: "B1AA (AA → 0)" (UTF-8).
  std::vector<std::string> letrasDeGrupoCambiadas;
};

// Width of the codes of a data set (subjects, groups, teachers, rooms).
inline constexpr std::size_t ANCHO_CODIGO = static_cast<std::size_t>(LON_ABREV - 1);

// The value a row sets in `campo` as text; "<ninguno>" when it sets none.
std::string ValorFila(const Fila& f, const std::string& campo);

// The week grid the import writes for (the general parameters as the user left
// them in the parameters dialog).
struct Rejilla {
  int dias = 5;
  int horas = 6;
  int mediasHoras = 0;
};

// Every import leaves the codes it read ANCHO_CODIGO characters long: a
// longer code becomes its first characters, or, when another code already
// is that, its first characters with a counter ("PROFESOR001" and
// "PROFESOR002" become "PROFESOR00" and "PROFESOR01"); the subject lines,
// the tutors and the rooms of the lines take the same code as the record
// they name, and codigosAcortados names each. Subject codes alike but for
// letter case ("rel", "REL") are two subjects on every road: the later takes
// a code of its own, named in codigosRepetidos; a line naming one subject's
// code in other letter case is that subject's line.
//
// Subject names, groups, teachers and rooms from ASIGNOMT, GRUPOST, PROFT and
// AULAT of `carpeta`.
void LeerTablasBasicas(const fs::path& carpeta, Importacion& imp);
// The whole exchange-folder import: the basic tables, the subject lines of
// ASIGT and the day names and hour rows of DIASHORAST.
Importacion LeerDatosGestion(const fs::path& carpeta);
// The group organizer's result: the basic tables and one subject line per group,
// subject and division of TIPGRUP, with the hours of ASIGCURT and the
// connections of CONEX (renumbered 1, 2, 3 ... by TNCCON). A subject code the
// organizer cut to four characters gives the one ASIGNOMT code it begins;
// several such codes refuse the import.
Importacion LeerDatosGrupos(const fs::path& carpeta);
// The older tables ASIG, NOMASG, GRUP, PROF and AULA of the Import folder.
Importacion LeerDatosGestionT10(const fs::path& carpetaImport);

// The session pattern of `horas` weekly hours over `dias` days: one-hour sessions
// when the days are enough, else two-hour sessions and a last one-hour one.
std::string PatronSesiones(double horas, int dias);

// The row of TextosHoras that HORA `hora` names in `rejilla`: without half
// hours the first half-hour row of that hour, with them that half-hour row;
// none when the day has no such hour.
std::optional<int> FilaTextoHora(int hora, const Rejilla& rejilla);

// The week the exchange folder describes: the hour rows of DIASHORAST (the
// highest HORA, at most 20; half that for half-hour rows, which the
// generator's export writes for a week with half hours) and, when it names
// fewer than seven days, its days: the weekdays it names, in weekday order
// (a table naming all seven, as the Yedra tool writes one day plan for every
// day, says nothing of the school's week). None when it has no row.
struct SemanaDescrita {
  int horas = 0;
  std::optional<int> dias;
  bool mediasHoras = false;
};
std::optional<SemanaDescrita> SemanaDeIntercambio(const Importacion& imp);

// The weekday (0 Monday .. 6 Sunday) of each of the `dias` days of the
// imported week, in weekday order: the weekdays DIASHORAST names (DIA is the
// weekday a day is), then, for a longer week, the first weekdays it does not
// name. A school whose Monday was deleted comes back as Tuesday onward.
std::vector<int> DiasImportados(const Importacion& imp, int dias);

// The DIASHORAST hour rows that fall outside `rejilla` and so are not taken,
// each as its HORA and its label: "7 («6ª hora»)" (UTF-8), in HORA order.
std::vector<std::string> HorasFuera(const Importacion& imp, const Rejilla& rejilla);

// The hours of a school's day plan too short for a class (a recess, and the
// guard that shares it) that fall inside `rejilla`, as HorasFuera names them:
// AplicarCuadrosYPreferencias closes them to the imported groups' classes.
// Only a DIASHORAST with period keys has them; a period is too short when it
// lasts less than three quarters of the plan's class period
// (periodos::SinClase).
std::vector<std::string> HorasDeRecreo(const Importacion& imp, const Rejilla& rejilla);

// Writes the working tables of `carpetaPrograma` whose source was present, and
// (for the organizer's result) the new connection numbers into CONEX.DBF of
// `carpetaIntercambio`; takes the day names and hour rows into `config`: each
// day of the week (DiasImportados) the TEXTODIA of its weekday, or the
// language's name of it; each place past the week the name of a new day. The
// organizer's session patterns and the hour rows follow `rejilla`. Of several
// DIASHORAST rows naming one hour row (periods that start together, such as a
// recess and its guard), the first that gives a text sets it.
// Throws ErrorImportacion when a table cannot be written; the tables written
// before it stay written.
void EscribirTablasTrabajo(const Importacion& imp, const Rejilla& rejilla, const fs::path& carpetaPrograma,
                           const fs::path& carpetaIntercambio, Configuracion& config);

// The availability strings (CUAD1 + CUAD2) and preference texts (PREF) of the
// imported groups, teachers, rooms and lines into the slots their ID names:
// the copy of the working tables into the model does not read them back. The
// recess hours of a school's day plan (HorasDeRecreo, in the model's week)
// become absolutely forbidden ("z") in every imported group's availability.
void AplicarCuadrosYPreferencias(const Importacion& imp, Modelo& m);

// The capacities of the model: a working table with more rows than its array
// takes is refused (naming the source file).
void ComprobarCapacidades(const Importacion& imp, const std::array<std::string, 5>& archivos);

}  // namespace vardes::intercambio
