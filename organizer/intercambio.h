#pragma once
// The exchange-folder tables the organizer reads (import) and merges into
// (export): their names and the fields each side needs. The tables belong to the
// transfer tools and to converters outside the suite; readers and writers go by
// field name, never by position, and match file names without regard to case.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/codigos_guardados.h"
#include "platform/dbf/table.h"

namespace vardes::grupos {

namespace fs = std::filesystem;

struct TablaIntercambio {
  const char* Nombre;                // "ASIGNOMT": the file ASIGNOMT.DBF, any letter case
  std::vector<std::string> Lectura;  // fields the import reads
  std::vector<std::string> Mezcla;   // fields the export's merge reads or writes
};

const TablaIntercambio& AsigNomT();
const TablaIntercambio& CursosT();
const TablaIntercambio& AsigCurT();
const TablaIntercambio& GrupT();
const TablaIntercambio& GruposT();
const TablaIntercambio& ProfT();
const TablaIntercambio& AulaT();
const TablaIntercambio& AlumnosT();

// The file of an exchange table in a folder (an existing one of any case, else
// NAME.DBF).
fs::path RutaIntercambio(const fs::path& carpeta, const TablaIntercambio& tabla);
bool ExisteIntercambio(const fs::path& carpeta, const TablaIntercambio& tabla);

// Opens an exchange table and checks that it has every field of `campos`; a
// table that is missing, damaged, in use or short of a field is an ErrorGrupos
// naming it (and the field).
void AbrirIntercambio(dbf::Table& t, const fs::path& carpeta, const TablaIntercambio& tabla,
                      const std::vector<std::string>& campos, dbf::OpenMode modo = dbf::OpenMode::Shared);

// The organizer keeps four characters of the code of a subject, a teacher or a
// room, where the exchange tables keep ten.
inline constexpr std::size_t ANCHO_CODIGO = codigos::ANCHO_CLAVE;

// A short code of the organizer and the whole exchange code it stands for.
using ParesCodigos = codigos::ParesCodigos;  // (organizer code, exchange code)

// The codes of one exchange table (COD of ASIGNOMT, ABREV of PROFT or AULAT) and
// the organizer's code of each: the import makes the codes short and unique in
// record order (codigos::ClavesCortas) and keeps, in codigos.dbf, the whole code
// each short one stands for. The export finds by the whole code the row each
// organizer row came from, and no other, whatever the table's order now.
class CodigosIntercambio {
 public:
  CodigosIntercambio() = default;
  // The import: the table's codes made short, one per row in record order.
  CodigosIntercambio(dbf::Table& t, const char* campo);
  // The export: the codes the import kept, each with the first row of its whole
  // code in `t` (none when the table no longer has it). Without kept codes (a
  // data folder older than codigos.dbf) they are made again from `t` as the
  // import made them.
  CodigosIntercambio(dbf::Table& t, const char* campo, const ParesCodigos& guardados);
  // The organizer's code of each row, in record order (the import).
  const std::vector<std::string>& Cortos() const { return cortos_; }
  // Every organizer code with its exchange code.
  ParesCodigos Pares() const;
  // Whether the organizer code stands for an exchange code.
  bool Conoce(const std::string& corto) const { return !corto.empty() && porCorto_.count(corto) > 0; }
  // The row an organizer code stands for; none for an unknown code or one
  // whose whole code the table no longer has.
  std::optional<dbf::Bookmark> Fila(const std::string& corto) const;
  // The exchange code an organizer code stands for (itself when none).
  std::string Largo(const std::string& corto) const;
  // The organizer code of a code another exchange table (`tabla`) names: that of
  // the same code, else, for a code of four characters (a table whose field
  // keeps four), that of the one longer code it is the start of (among several,
  // the one of `delCurso` when only one of them is), else its first characters.
  // The start of several codes names no one subject: an ErrorGrupos naming them,
  // which says what the school can do.
  std::string Corto(const std::string& largo, const fs::path& tabla,
                    const std::set<std::string>* delCurso = nullptr) const;
  // The codes the organizer keeps otherwise than the exchange: (exchange code, organizer code).
  std::vector<std::pair<std::string, std::string>> Cambios() const;

 private:
  void Indexar();
  std::vector<std::string> largos_, cortos_;
  std::vector<std::optional<dbf::Bookmark>> filas_;
  std::map<std::string, std::size_t> porCorto_, porLargo_;
};

// The codes codigos.dbf of a data folder keeps, by exchange table ("ASIGNOMT",
// "PROFT", "AULAT"), read in one pass; empty when it keeps none.
std::map<std::string, ParesCodigos> CodigosGuardados(const fs::path& carpetaDatos);
// Those it keeps for one exchange table; empty when it keeps none.
ParesCodigos CodigosGuardados(const fs::path& carpetaDatos, const std::string& tabla);
// Writes codigos.dbf of a data folder anew: the codes of each exchange table.
void GuardarCodigos(const fs::path& carpetaDatos, const std::vector<std::pair<std::string, ParesCodigos>>& tablas);

// ASIG1..ASIG20 (and DIV1..DIV20) appended to a field list.
std::vector<std::string> ConAsignaturas(std::vector<std::string> campos, bool divisiones);

}  // namespace vardes::grupos
