#pragma once
// Text helpers of the two tools and the lists of codes given out in a run, with
// the search for a free code. Text is Windows-1252 bytes.
#include <string>
#include <string_view>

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

}  // namespace vardes::transfer
