#pragma once
// The short keys a column of codes was given (codigos::ClavesCortas), kept beside
// the tables that carry them, each with the whole code it stands for: the keys
// read back later name the same codes even when codes have come, gone or been
// renamed since. They are kept in a small dBase table, one row a key: TABLA
// (whose codes), CORTO (the key), CODIGO (the whole code).
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbf/field.h"
#include "platform/dbf/table.h"

namespace vardes::codigos {

// Width of a kept key (the CORTO field) unless a table of kept keys says otherwise.
inline constexpr std::size_t ANCHO_CLAVE = 4;

// Keys with the whole code each stands for, in the order they were made.
using ParesCodigos = std::vector<std::pair<std::string, std::string>>;  // (key, whole code)

// The layout of a table of kept keys whose keys are up to `anchoClave`
// characters (the widest column of keys it keeps).
std::vector<dbf::FieldDef> CamposCodigosGuardados(std::size_t anchoClave = ANCHO_CLAVE);

// The keys ClavesCortas gives `codigos` for a column of `ancho` characters,
// each with its code.
ParesCodigos ParesCortos(const std::vector<std::string>& codigos, std::size_t ancho = ANCHO_CLAVE);

// The pairs an open table of kept keys holds, by table (TABLA), each in record order.
std::map<std::string, ParesCodigos> LeerCodigosGuardados(dbf::Table& t);
// Writes an open table of kept keys (opened exclusive) anew: the pairs of each table.
void EscribirCodigosGuardados(dbf::Table& t, const std::vector<std::pair<std::string, ParesCodigos>>& tablas);

// The whole code behind each key: by the kept pairs, or, without any (data
// older than the kept keys), by the keys ClavesCortas gives the codes as they
// are now. The first pair of a key holds.
class CodigosDeClaves {
 public:
  CodigosDeClaves(const ParesCodigos& guardados, const std::vector<std::string>& codigos);
  // The code `clave` stands for; none for an empty key or one no pair has.
  std::optional<std::string> Codigo(const std::string& clave) const;

 private:
  std::map<std::string, std::string> codigos_;
};

}  // namespace vardes::codigos
