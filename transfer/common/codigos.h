#pragma once
// Text helpers of the two tools and the lists of codes given out in a run, with
// the search for a free code. Text is Windows-1252 bytes.
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace vardes::transfer {

// Only the letters a to z become capitals; every other byte stays.
std::string MayusculasAZ(std::string_view s);
// Blanks (only the blank character) removed from both ends.
std::string QuitarBlancos(std::string_view s);
// Only the characters "A" to "Z", in order.
std::string SoloMayusculas(std::string_view s);
// For each blank that is not the last character, the character after it.
std::string Iniciales(std::string_view s);
// The first `n` bytes.
std::string Primeros(std::string_view s, std::size_t n);
// A code longer than the ten characters of a code field: its first 8
// characters followed by its last 2; a shorter one as it is.
std::string Ajustar10(std::string_view s);
// A number of at least two digits ("08", "30", "124").
std::string DosCifras(long long v);
// Blanks and control characters removed from both ends.
std::string SinBlancosNiControles(std::string_view s);

// The codes given out in one run of a reader.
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

}  // namespace vardes::transfer
