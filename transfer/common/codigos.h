#pragma once
// Text helpers of the two tools and the lists of codes given out in a run, with
// the search for a free code. Text is Windows-1252 bytes.
#include <string>
#include <string_view>
#include <vector>

#include "platform/codigos.h"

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

// The codes given out in one run of a reader, and the search for a free one.
using codigos::ListaCodigos;
using codigos::PrimeroLibre;

// The characters of a code field of the exchange tables.
inline constexpr std::size_t kAnchoCodigo = 10;

// The codes of a run longer than a code field: each gets a code of its own,
// and each is named, in the message shown before anything is written.
class CodigosLargos {
 public:
  // The code a code longer than kAnchoCodigo takes among those `dados` holds
  // (added to it): its first 8 characters followed by its last 2 (which tell
  // apart codes numbered at their end: LABORATORIO1, LABORATORIO2), else, when
  // that is taken, its first characters followed by a counter; named with
  // `que` ("aula"). A code that fits is not for this.
  std::string Dar(ListaCodigos& dados, std::string_view codigo, const char* que);
  // Names a long code that another rule gave `dado`.
  void Nombrar(std::string_view codigo, std::string_view dado, const char* que);
  // Names a code that fits but that another of its table already has, in
  // this or another letter case ("a103" beside "A103"), and the one it was
  // given instead.
  void NombrarRepetido(std::string_view codigo, std::string_view dado, const char* que);
  // Names a name longer than the `ancho` characters its table keeps, which
  // goes on cut ("profesor").
  void NombrarCortado(std::string_view nombre, std::size_t ancho, const char* que);
  // Names a name longer than its table keeps that goes on as `dado`.
  void NombrarCortado(std::string_view nombre, std::string_view dado, const char* que);
  bool Vacio() const { return nombrados_.empty() && repetidos_.empty() && cortados_.empty(); }
  // What the user is told (UTF-8): "Estos códigos ...: LABORATORIO2 →
  // LABORATOO2 (aula), ..."; empty when none.
  std::string Aviso() const;

 private:
  std::vector<std::string> nombrados_, repetidos_, cortados_;
};

// The keys a tool keeps whole in the exchange tables (Yedra's keys, which go
// back to Yedra as they came): at most this many characters.
inline constexpr std::size_t kAnchoClave = 40;

}  // namespace vardes::transfer
