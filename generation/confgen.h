#pragma once
// The weight presets table "confgen.DBF": one record per preset, DESCRIP and
// the five weights HUECOS, PROHIB, PREFER, PONDER and ALTER. The program never
// creates it; it is delivered with the four presets of the wizard. Texts are
// Windows-1252 in the table and UTF-8 in RegistroConfGen.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "generation/parametros.h"
#include "platform/dbf/field.h"

namespace vardes {

inline constexpr char ARCHIVO_CONFGEN[] = "confgen.DBF";

// DESCRIP C(200) holds the longest description; the weights are N(11,0).
std::vector<dbf::FieldDef> CamposConfGen();

// Writes a table of these records, replacing `ruta` only when the whole table
// was written. False with `error` otherwise.
bool CrearConfGen(const std::filesystem::path& ruta, const std::vector<RegistroConfGen>& registros,
                  std::string* error = nullptr);

// The records in file order; nullopt with `error` when the table is missing,
// damaged or lacks one of the six fields.
std::optional<std::vector<RegistroConfGen>> LeerConfGen(const std::filesystem::path& ruta,
                                                        std::string* error = nullptr);

// Appends one record (the wizard's preset when the table has none with its
// weights).
bool AnadirConfGen(const std::filesystem::path& ruta, const RegistroConfGen& registro,
                   std::string* error = nullptr);

// The run window's files delivered in the program folder `carpeta`: the
// conditions trees "nodos1.tvw" and "nodos2.tvw" and the presets table
// "confgen.DBF" (names matched without regard to case) replace the window's
// copies, and the presets the wizard adds are appended to that table. A file
// that is missing, or damaged (then left as it is), keeps the built-in copy,
// and the presets the wizard adds then live only in memory. Returns one
// message (UTF-8, for the user) per file not read.
std::vector<std::string> CargarArchivosVentana(VentanaGeneracion& v, const std::filesystem::path& carpeta);

}  // namespace vardes
