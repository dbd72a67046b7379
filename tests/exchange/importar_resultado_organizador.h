#pragma once
// The generator's import of the group organizer's result, as a check for the
// organizer's walk: the exchange folder read and the working tables written
// in a scratch program folder, every group of TIPGRUP.DBF giving its lines.
#include <filesystem>
#include <set>
#include <string>

#include "core/configuracion.h"
#include "exchange/importar.h"
#include "platform/dbf/table.h"
#include "tests/support/temp_dir.h"

namespace vardes::intercambio {

// "" when the import went well, else what is wrong (UTF-8).
inline std::string ImportarResultadoOrganizador(const std::filesystem::path& intercambio) {
  try {
    const Importacion imp = LeerDatosGrupos(intercambio);
    if (!imp.lineasNoImportadas.empty()) return "sin línea: " + imp.lineasNoImportadas.front();
    if (!imp.asig.presente) return "no hay líneas de asignaturas";
    std::set<std::string> grupos;
    for (const Fila& f : imp.grup.filas) grupos.insert(ValorFila(f, "ABREV"));
    for (const Fila& f : imp.asig.filas)
      if (!grupos.count(ValorFila(f, "GRUP")))
        return "la línea de " + ValorFila(f, "ASIG") + " nombra el grupo " + ValorFila(f, "GRUP") +
               ", que no se importa";
    test::TempDir programa;
    Configuracion cfg;
    EscribirTablasTrabajo(imp, {5, 6, 0}, programa.path(), intercambio, cfg);
    return {};
  } catch (const std::exception& e) {
    return e.what();
  }
}

}  // namespace vardes::intercambio
