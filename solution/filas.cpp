#include "solution/filas.h"

#include <algorithm>

#include "platform/dbf/error.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

namespace vardes {

std::vector<FilaEntidad> LeerFilasTabla(const std::filesystem::path& tabla, std::string_view tag, std::string* error) {
  std::vector<FilaEntidad> filas;
  try {
    dbf::Table t(tabla);
    if (!tag.empty()) t.setTag(tag);
    const int id = t.fieldIndex("ID"), abrev = t.fieldIndex("ABREV");
    if (id < 0 || abrev < 0) throw dbf::Error(tabla.filename().string() + ": faltan los campos ID y ABREV");
    for (t.first(); !t.eof(); t.next()) {
      const dbf::RowView r = t.row();
      filas.push_back({static_cast<int32_t>(r.asInt(id)), r.asString(abrev)});
    }
  } catch (const dbf::Error& e) {
    filas.clear();
    if (error) *error = e.what();
  }
  return filas;
}

std::vector<FilaEntidad> FilasDelModelo(const Modelo& m, TipoRecurso tipo) {
  const TRecurso* lista = m.Lista(tipo);
  std::vector<int> slots;
  for (int i = 0; i < m.NumRecursos(tipo); ++i)
    if (lista[i].Id != VACIO) slots.push_back(i);
  std::stable_sort(slots.begin(), slots.end(), [&](int a, int b) { return lista[a].N < lista[b].N; });
  std::vector<FilaEntidad> filas;
  filas.reserve(slots.size());
  for (int i : slots) filas.push_back({lista[i].Id, std::string(text::trimRight(text::fieldView(lista[i].Abrev)))});
  return filas;
}

std::vector<int32_t> ConstruirFilasVista(TipoRecurso tipo, const std::vector<FilaEntidad>& filas) {
  constexpr std::size_t kMaxFilas = 1000;
  std::vector<int32_t> ids;
  const int32_t capacidad = Modelo::MaxRecursos(tipo);
  for (const FilaEntidad& f : filas) {
    if (ids.size() >= kMaxFilas) break;
    if (tipo != TipoRecurso::Grupo && f.Abrev == "*") continue;
    if (f.Id >= 0 && f.Id < capacidad) ids.push_back(f.Id);
  }
  return ids;
}

}  // namespace vardes
