#include "solution/filas.h"

#include <algorithm>

#include "platform/dbf/error.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

namespace vardes {

namespace {

bool Digito(char c) {
  return c >= '0' && c <= '9';
}

// Abbreviations in the order a person reads them: runs of digits compare as
// numbers (9 < 10 < 102), the rest without regard to letter case.
bool AntesComoNumeros(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (Digito(a[i]) && Digito(b[j])) {
      // Two numbers: without their leading zeros, the shorter is the smaller.
      std::size_t fi = i, fj = j;
      while (fi < a.size() && Digito(a[fi])) ++fi;
      while (fj < b.size() && Digito(b[fj])) ++fj;
      std::string_view x = a.substr(i, fi - i), y = b.substr(j, fj - j);
      while (x.size() > 1 && x.front() == '0') x.remove_prefix(1);
      while (y.size() > 1 && y.front() == '0') y.remove_prefix(1);
      if (x.size() != y.size()) return x.size() < y.size();
      if (x != y) return x < y;
      i = fi;
      j = fj;
      continue;
    }
    const char x = text::toUpper1252(a[i]), y = text::toUpper1252(b[j]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    ++i;
    ++j;
  }
  return a.size() - i < b.size() - j;
}

// Equal abbreviations keep their order.
void OrdenAbreviaturas(std::vector<FilaEntidad>& filas) {
  std::stable_sort(filas.begin(), filas.end(),
                   [](const FilaEntidad& x, const FilaEntidad& y) { return AntesComoNumeros(x.Abrev, y.Abrev); });
}

// Rows in the plain order of their abbreviations, character by character
// (numbers given in that order: 10, 102, 103, 11), are an order by name: they
// come as a person reads the names. Any other order is the school's own and
// stays.
void OrdenDeLectura(std::vector<FilaEntidad>& filas) {
  if (std::is_sorted(filas.begin(), filas.end(),
                     [](const FilaEntidad& x, const FilaEntidad& y) { return x.Abrev < y.Abrev; }))
    OrdenAbreviaturas(filas);
}

}  // namespace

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
  // In the order of the abbreviation the numbers in them count as numbers.
  if (text::equalsNoCase1252(tag, "ABREV"))
    OrdenAbreviaturas(filas);
  else
    OrdenDeLectura(filas);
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
  OrdenDeLectura(filas);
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
