#pragma once
// Codes given out so that no two meet: the list of those already given and the
// search for a free one, and the short keys of a column of longer ones (a table
// whose code field is narrower than the one the codes come from).
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vardes::codigos {

// The codes given out so far.
class ListaCodigos {
 public:
  explicit ListaCodigos(bool distingueMayusculas) : distingue_(distingueMayusculas) {}
  bool Contiene(std::string_view codigo) const { return codigos_.count(Clave(codigo)) > 0; }
  void Anadir(std::string_view codigo) { codigos_.insert(Clave(codigo)); }

 private:
  std::string Clave(std::string_view codigo) const;
  bool distingue_;
  std::set<std::string> codigos_;
};

// The first of candidato(0), candidato(1), ... that the list does not hold,
// added to the list. The candidates are the values as stored (already cut to
// their field), so two codes given out never meet in the table. Throws
// std::runtime_error (a message for the user) when no candidate is free.
std::string PrimeroLibre(ListaCodigos& lista, const std::function<std::string(int)>& candidato);

// The key of at most `ancho` characters of each of `claves`, in the same order,
// no two alike (compared exactly): first every key that fits keeps itself (the
// first of equal ones), then each longer or repeated key in order becomes its
// first `ancho` characters, or when those are taken its first characters
// followed by a counter 1, 2, ... ("PACM1" -> "PAC1"). An empty key stays empty.
// The same keys in the same order always give the same result, so the table the
// keys came from can be matched again row by row. With `distingueMayusculas`
// false two keys that differ only in letter case are alike too: the later one
// takes a key of its own ("REL" after "rel" -> "REL1").
std::vector<std::string> ClavesCortas(const std::vector<std::string>& claves, std::size_t ancho,
                                      bool distingueMayusculas = true);

// Whether ClavesCortas may have given `codigo` the key `clave` (its first
// characters, or its first characters and a counter), whatever the codes
// beside it were: a code whose key is known no more may be found by it.
bool PuedeSerClaveDe(const std::string& clave, const std::string& codigo, std::size_t ancho);

}  // namespace vardes::codigos
