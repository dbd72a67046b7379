#include "entry/renumerar.h"

#include <vector>

#include "platform/dbf/field.h"

namespace vardes {

namespace {

// The field a tag's key begins with: the tag's own name for a plain tag, else
// the first name of its expression.
std::string PrimerCampo(const dbf::TagDef& tag) {
  if (tag.expression.empty()) return dbf::upperAscii(tag.name);
  std::string e = dbf::upperAscii(tag.expression);
  const std::size_t fin = e.find_first_of("+-( ");
  return fin == std::string::npos ? e : e.substr(0, fin);
}

}  // namespace

bool OrdenarPor(TablaDatos& t, std::string_view campo) {
  if (!t.Active()) return false;
  const std::string buscado = dbf::upperAscii(campo);
  for (const dbf::TagDef& tag : t->tags()) {
    if (PrimerCampo(tag) != buscado || tag.descending) continue;
    t.SetIndice(tag.name);
    return true;
  }
  return false;
}

void Renumerar(TablaDatos& t) {
  if (!t.Active()) return;
  dbf::Table& tabla = t.T();
  if (tabla.state() != dbf::Table::State::Browse && (!tabla.modified() || !tabla.post())) tabla.cancel();
  const int n = tabla.fieldIndex("N");
  const int n2 = tabla.fieldIndex("N2");
  if (n < 0) return;
  // The rows as they show now: renumbering must not reorder the walk.
  std::vector<dbf::Bookmark> filas;
  for (tabla.first(); !tabla.eof(); tabla.next()) filas.push_back(tabla.bookmark());
  {
    dbf::Table::Batch lote(tabla);
    long long numero = 0;
    for (const dbf::Bookmark& f : filas) {
      if (!tabla.gotoBookmark(f)) continue;
      ++numero;
      if (tabla.row().asInt(n) == numero && (n2 < 0 || tabla.row().asInt(n2) == numero)) continue;
      tabla.edit();
      if (n2 >= 0) tabla.setInt(n2, numero);
      tabla.setInt(n, numero);
      tabla.post();
    }
  }
  t.SetIndice("N");
  tabla.first();
}

}  // namespace vardes
