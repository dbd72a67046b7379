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
inline constexpr std::size_t ANCHO_CODIGO = 4;

// The codes of one exchange table (COD of ASIGNOMT, ABREV of PROFT or AULAT) and
// the organizer's code of each row: the codes made short and unique in record
// order (codigos::ClavesCortas). The import gives the organizer these codes; the
// export, reading the same table again, finds by them the row each organizer
// row came from, and no other.
class CodigosIntercambio {
 public:
  CodigosIntercambio() = default;
  CodigosIntercambio(dbf::Table& t, const char* campo);
  // The organizer's code of each row, in record order.
  const std::vector<std::string>& Cortos() const { return cortos_; }
  // The row an organizer code stands for.
  std::optional<dbf::Bookmark> Fila(const std::string& corto) const;
  // The exchange code an organizer code stands for (itself when none).
  std::string Largo(const std::string& corto) const;
  // The organizer code of a code another exchange table (`tabla`) names: that of
  // the same code, else, for a code of four characters (a table whose field
  // keeps four), that of the one longer code it is the start of (among several,
  // the one of `delCurso` when only one of them is), else its first characters.
  // The start of several codes names no one subject: an ErrorGrupos naming them.
  std::string Corto(const std::string& largo, const fs::path& tabla,
                    const std::set<std::string>* delCurso = nullptr) const;
  // The codes the organizer keeps otherwise than the exchange: (exchange code, organizer code).
  std::vector<std::pair<std::string, std::string>> Cambios() const;

 private:
  std::vector<std::string> largos_, cortos_;
  std::vector<dbf::Bookmark> filas_;
  std::map<std::string, std::size_t> porCorto_, porLargo_;
};

// ASIG1..ASIG20 (and DIV1..DIV20) appended to a field list.
std::vector<std::string> ConAsignaturas(std::vector<std::string> campos, bool divisiones);

}  // namespace vardes::grupos
