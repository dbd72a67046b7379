#pragma once
// Lookups the data checks make for every row, built once per check so that a
// check stays linear in the number of rows: names by abbreviation (trailing
// blanks ignored), with the answers of the model's own lookups.
#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/busquedas.h"
#include "core/modelo.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

namespace vardes::comprobacion {

// The text of a fixed field without its trailing blanks.
template <std::size_t N>
std::string_view Campo(const char (&campo)[N]) {
  return text::trimRight(text::fieldView(campo, N));
}
inline std::string_view Campo(const char* campo, std::size_t n) {
  return text::trimRight(text::fieldView(campo, n));
}

// Removes the trailing blanks of a fixed field in the model.
template <std::size_t N>
void Recortar(char (&campo)[N]) {
  campo[N - 1] = '\0';
  RTrim(campo);
}

// Walks the table by the tag `indice` when it has one of that name (letter
// case aside), else by "N", else in file order.
inline void OrdenarPor(dbf::Table& t, std::string_view indice) {
  std::string elegido;
  for (const dbf::TagDef& tag : t.tags()) {
    if (text::equalsNoCase1252(tag.name, indice)) elegido = tag.name;
    if (elegido.empty() && text::equalsNoCase1252(tag.name, "N")) elegido = tag.name;
  }
  t.setTag(elegido);
}

// A subject with a level and a course, as one key.
inline std::string ClaveAsignatura(std::string_view asig, std::string_view nivel, std::string_view curso) {
  std::string k(asig);
  k += '\x01';
  k += nivel;
  k += '\x01';
  k += curso;
  return k;
}

// Codes by their letters with case folded: two codes that differ only in
// letter case read as one on every list and printout.
class CodigosPlegados {
 public:
  void Anadir(std::string_view abrev, int slot) {
    if (!abrev.empty()) slots_[text::toUpper1252(abrev)].push_back({abrev, slot});
  }
  // The first used slot whose code is this one in other letter case; -1 none.
  int OtraMayuscula(std::string_view abrev) const {
    if (abrev.empty()) return -1;
    const auto it = slots_.find(text::toUpper1252(abrev));
    if (it == slots_.end()) return -1;
    for (const auto& [codigo, slot] : it->second)
      if (codigo != abrev) return slot;
    return -1;
  }

 private:
  std::unordered_map<std::string, std::vector<std::pair<std::string_view, int>>> slots_;
};

// Subject names by abbreviation: the first used slot of each.
class NombresAsignaturas {
 public:
  explicit NombresAsignaturas(const Modelo& m) {
    const int n = std::clamp(m.NumNomAsg, 0, MaxNomAsg);
    for (int i = 0; i < n; ++i)
      if (m.ListaNomAsg[i].Id != VACIO) {
        auto [it, nuevo] = slots_.try_emplace(Campo(m.ListaNomAsg[i].Abrev), i);
        if (!nuevo) repetidas_.insert_or_assign(it->first, true);
        plegados_.Anadir(Campo(m.ListaNomAsg[i].Abrev), i);
      }
  }
  // The first used slot with the abbreviation; VACIO for none or an empty text.
  int Buscar(std::string_view abrev) const {
    if (abrev.empty()) return VACIO;
    const auto it = slots_.find(abrev);
    return it == slots_.end() ? VACIO : it->second;
  }
  // Two or more used slots have the abbreviation.
  bool Repetida(std::string_view abrev) const { return repetidas_.count(abrev) != 0; }
  // The first used slot with this abbreviation in other letter case; -1 none.
  int OtraMayuscula(std::string_view abrev) const { return plegados_.OtraMayuscula(abrev); }

 private:
  std::unordered_map<std::string_view, int> slots_;
  std::unordered_map<std::string_view, bool> repetidas_;
  CodigosPlegados plegados_;
};

// Groups, teachers or rooms of one kind by abbreviation.
class NombresRecursos {
 public:
  NombresRecursos(const Modelo& m, TipoRecurso t) : m_(m), t_(t) {
    const TRecurso* lista = m.Lista(t);
    const int n = std::clamp(m.NumRecursos(t), 0, Modelo::MaxRecursos(t));
    for (int i = 0; i < n; ++i)
      if (lista[i].Id != VACIO) {
        slots_[Campo(lista[i].Abrev)].push_back(i);
        plegados_.Anadir(Campo(lista[i].Abrev), i);
      }
  }
  // The used slots with exactly this abbreviation, in slot order.
  const std::vector<int>& Todos(std::string_view abrev) const {
    static const std::vector<int> ninguno;
    const auto it = slots_.find(abrev);
    return it == slots_.end() ? ninguno : it->second;
  }
  int Primero(std::string_view abrev) const {
    const std::vector<int>& v = Todos(abrev);
    return v.empty() ? VACIO : v.front();
  }
  // The first used slot with this abbreviation in other letter case; -1 none.
  int OtraMayuscula(std::string_view abrev) const { return plegados_.OtraMayuscula(abrev); }
  // What BuscarRecurso finds for a text: some entity, exactly or as a "*"
  // pattern. False for an empty text.
  bool Conocido(std::string_view abrev) const {
    if (abrev.empty()) return false;
    if (!Todos(abrev).empty()) return true;
    auto [it, nuevo] = patrones_.try_emplace(std::string(abrev), false);
    if (nuevo) it->second = BuscarRecurso(m_, t_, abrev, -1) != VACIO;
    return it->second;
  }

 private:
  const Modelo& m_;
  TipoRecurso t_;
  std::unordered_map<std::string_view, std::vector<int>> slots_;
  CodigosPlegados plegados_;
  mutable std::unordered_map<std::string, bool> patrones_;
};

}  // namespace vardes::comprobacion
