/*
 * Moves pairs of short key and whole code between memory and a dBase table, and finds the code
 * behind a key. Pairs are made by ParesCortos, written and read back grouped by table name, and
 * then handed to CodigosDeClaves for lookup.
 */
#include "platform/codigos_guardados.h"

#include "platform/codigos.h"

namespace vardes::codigos {

std::vector<dbf::FieldDef> CamposCodigosGuardados(std::size_t anchoClave) {
  return {dbf::charField("TABLA", 8), dbf::charField("CORTO", static_cast<int>(anchoClave)),
          dbf::charField("CODIGO", 50)};
}

ParesCodigos ParesCortos(const std::vector<std::string>& codigos, std::size_t ancho) {
  // The keys come back in the order of the codes, so one index pairs them.
  const std::vector<std::string> claves = ClavesCortas(codigos, ancho);
  ParesCodigos p;
  for (std::size_t i = 0; i < codigos.size(); ++i) p.emplace_back(claves[i], codigos[i]);
  return p;
}

std::map<std::string, ParesCodigos> LeerCodigosGuardados(dbf::Table& t) {
  std::map<std::string, ParesCodigos> p;
  for (t.first(); !t.eof(); t.next())
    p[t.row().asString("TABLA")].emplace_back(t.row().asString("CORTO"), t.row().asString("CODIGO"));
  return p;
}

void EscribirCodigosGuardados(dbf::Table& t, const std::vector<std::pair<std::string, ParesCodigos>>& tablas) {
  dbf::Table::Batch lote(t);
  t.empty();
  for (const auto& [tabla, pares] : tablas)
    for (const auto& [corto, largo] : pares) {
      t.append();
      t.field("TABLA").setString(tabla);
      t.field("CORTO").setString(corto);
      t.field("CODIGO").setString(largo);
      t.post();
    }
}

CodigosDeClaves::CodigosDeClaves(const ParesCodigos& guardados, const std::vector<std::string>& codigos) {
  // Without kept pairs the keys are made anew at the default width of 4: "PACM" and "PACM1" give
  // "PACM" and "PAC1".
  for (const auto& [clave, codigo] : guardados.empty() ? ParesCortos(codigos) : guardados)
    codigos_.try_emplace(clave, codigo);
}

std::optional<std::string> CodigosDeClaves::Codigo(const std::string& clave) const {
  auto it = codigos_.find(clave);
  // An empty code puts an empty key in the map, so finding the key is not enough.
  if (clave.empty() || it == codigos_.end()) return std::nullopt;
  return it->second;
}

}  // namespace vardes::codigos
