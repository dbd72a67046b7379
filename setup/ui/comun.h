#pragma once
// Small helpers shared by the set-up windows.
#include <QLabel>
#include <filesystem>
#include <functional>
#include <vector>

#include "entry/ui/marco_comun.h"
#include "entry/ui/rejilla_datos.h"
#include "platform/dbf/table.h"

namespace vardes::ui::setupui {

// A label with its component name.
inline QLabel* Etiqueta(QWidget* padre, const char* nombre, const char* texto) {
  auto* l = new QLabel(QString::fromUtf8(texto), padre);
  l->setObjectName(nombre);
  return l;
}

// A lookup list over a table: each row's `valor` beside its `descripcion`, in
// the order of tag `tag`, the rows `admitir` accepts (all without it).
inline std::vector<ElementoLista> ListaTabla(const std::filesystem::path& archivo, const char* tag, const char* valor,
                                             const char* descripcion,
                                             const std::function<bool(const dbf::RowView&)>& admitir = {}) {
  std::vector<ElementoLista> v;
  if (!dbf::Table::exists(archivo)) return v;
  dbf::Table t(archivo);
  t.setTag(tag);
  for (t.first(); !t.eof(); t.next())
    if (!admitir || admitir(t.row()))
      v.push_back({marco::DesdeTabla(t.row().asString(valor)), marco::DesdeTabla(t.row().asString(descripcion))});
  return v;
}

}  // namespace vardes::ui::setupui
