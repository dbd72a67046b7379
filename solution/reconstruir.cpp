/*
 * Refills a working table from scratch through a callback that appends its rows.
 */
#include "solution/reconstruir.h"

namespace vardes {

void ReconstruirTabla(TDataMod& dm, TablaDatos& t, const tablas::DefinicionTabla& def,
                      const std::function<void(dbf::Table&)>& escribir, const char* indice) {
  t.Close();
  const std::filesystem::path ruta = t.Ruta();
  if (dbf::Table::exists(ruta))
    dm.VaciarTabla(t);
  else
    dbf::Table::create(ruta, def.Campos, def.Tags);
  t.SetIndice(indice);
  t.Open();
  {
    // Leaving this scope ends the batch first and the copying guard second, both before the table
    // is closed.
    auto copiando = dm.Copiando();
    dbf::Table::Batch lote(t.T());
    escribir(t.T());
  }
  t.Close();
  t.Open();
  t->first();
}

}  // namespace vardes
