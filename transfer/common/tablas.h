#pragma once
// The exchange-folder tables the two transfer tools write: each table's file
// name, fields in order and index tags, as each tool creates it. Readers of
// the tables go by field name, never by position.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/dbf/field.h"
#include "platform/dbf/index.h"

namespace vardes::dbf {
class Table;
}

namespace vardes::transfer {

enum class Herramienta { Yedra, Xade };

struct DefinicionTabla {
  std::string archivo;  // file name as created ("ASIGNOMT.DBF")
  std::vector<dbf::FieldDef> campos;
  std::vector<dbf::TagDef> etiquetas;
};

DefinicionTabla TablaAsignomt(Herramienta);
DefinicionTabla TablaAsignomt2(Herramienta);
DefinicionTabla TablaProft(Herramienta);
DefinicionTabla TablaAulat(Herramienta);
DefinicionTabla TablaCursost(Herramienta);
DefinicionTabla TablaGrupost(Herramienta);
DefinicionTabla TablaAsigt(Herramienta);
// Yedra tool only.
DefinicionTabla TablaDiashorast();
DefinicionTabla TablaDiashorast2();
DefinicionTabla TablaPeriodos();
// XADE tool only.
DefinicionTabla TablaConvocaxade();
DefinicionTabla TablaPlantilla();
DefinicionTabla TablaHorarioxadecsv();

// The solution table the generator's export writes into the exchange folder
// and the tools' "importar" direction reads (one row per session).
DefinicionTabla TablaSoluc();

// Creates the table, empty, in `carpeta` (replacing one of that name in any
// letter case); the path of its file.
std::filesystem::path CrearTabla(const std::filesystem::path& carpeta, const DefinicionTabla& definicion);

// Creates the table in `carpeta` and appends `filas` rows, each filled by
// `rellenar(tabla, i)` between the append and the post.
void EscribirTabla(const std::filesystem::path& carpeta, const DefinicionTabla& definicion, std::size_t filas,
                   const std::function<void(dbf::Table&, std::size_t)>& rellenar);

// One field of a table and the member of a row that fills it.
template <class Fila>
struct CampoFila {
  const char* campo;
  std::variant<std::string Fila::*, bool Fila::*, double Fila::*, long long Fila::*> miembro;
};

void PonerCampo(dbf::Table& t, const char* campo, const std::string& valor);
void PonerCampo(dbf::Table& t, const char* campo, bool valor);
void PonerCampo(dbf::Table& t, const char* campo, double valor);
void PonerCampo(dbf::Table& t, const char* campo, long long valor);

// Creates the table and writes one row per element of `filas`, each listed
// field from its member.
template <class Fila>
void EscribirFilas(const std::filesystem::path& carpeta, const DefinicionTabla& definicion,
                   const std::vector<Fila>& filas, const std::vector<CampoFila<Fila>>& campos) {
  EscribirTabla(carpeta, definicion, filas.size(), [&](dbf::Table& t, std::size_t i) {
    for (const CampoFila<Fila>& c : campos)
      std::visit([&](auto miembro) { PonerCampo(t, c.campo, filas[i].*miembro); }, c.miembro);
  });
}

// The production index file of a table file ("ASIGNOMT.DBF" -> "ASIGNOMT.MDX"):
// the replace rule deletes it with the table, since no index file is written.
std::string ArchivoIndice(const std::string& archivo);

}  // namespace vardes::transfer
