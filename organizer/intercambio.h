#pragma once
// The exchange-folder tables the organizer reads (import) and merges into
// (export): their names and the fields each side needs. The tables belong to the
// transfer tools and to converters outside the suite; readers and writers go by
// field name, never by position, and match file names without regard to case.
#include <filesystem>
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

// ASIG1..ASIG20 (and DIV1..DIV20) appended to a field list.
std::vector<std::string> ConAsignaturas(std::vector<std::string> campos, bool divisiones);

}  // namespace vardes::grupos
