#pragma once
// The weight presets table "confgen.DBF": one record per preset, DESCRIP and
// the five weights HUECOS, PROHIB, PREFER, PONDER and ALTER. The program never
// creates it; it is delivered with the four presets of the wizard. Texts are
// Windows-1252 in the table and UTF-8 in RegistroConfGen.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dbf/field.h"

namespace vardes {

inline constexpr char ARCHIVO_CONFGEN[] = "confgen.DBF";

// The five weights of the advanced search.
struct PesosGen {
  int32_t Huecos = 100;  // gaps
  int32_t Prohib = 0;    // prohibited cells
  int32_t Prefer = 0;    // undesired cells
  int32_t Ponder = 0;    // ponderation failures
  int32_t Alter = 0;     // alternation
  bool operator==(const PesosGen&) const = default;
};

struct RegistroConfGen {
  std::string Descrip;  // UTF-8
  PesosGen Pesos;
};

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
bool AnadirConfGen(const std::filesystem::path& ruta, const RegistroConfGen& registro, std::string* error = nullptr);

}  // namespace vardes
