/*
 * Sorts a column, by its field name, into a class of input and answers three questions from that
 * class: what a key turns into, whether a whole text fits, and how to put the rule in words. The
 * key filter and the mask share one character test, so they agree on the characters, but only the
 * mask checks length. Nothing is kept between calls.
 */
#include "entry/teclas.h"

#include <algorithm>

namespace vardes {

namespace {

constexpr char32_t MEDIA = 0x00BD;  // "½"

enum class Clase { Libre, Numero, Horas, Sesiones, SesionesConex };

// Names are compared exactly, so a lower-case "nhoras" lands in Libre and is not restricted.
Clase ClaseDe(std::string_view campo) {
  if (campo == "NALUM" || campo == "NCON" || campo == "NCONFLEX") return Clase::Numero;
  if (campo == "NHORAS") return Clase::Horas;
  if (campo == "SESI") return Clase::Sesiones;
  if (campo == "SESICON") return Clase::SesionesConex;
  return Clase::Libre;
}

bool Digito(char32_t c) {
  return c >= U'0' && c <= U'9';
}

bool Admite(Clase clase, char32_t c) {
  switch (clase) {
    case Clase::Libre:
      return true;
    case Clase::Numero:
      return Digito(c);
    case Clase::Horas:
      return Digito(c) || c == MEDIA;
    case Clase::Sesiones:
      return Digito(c) || c == MEDIA || c == U'.';
    case Clase::SesionesConex:
      return Digito(c) || c == MEDIA || c == U'.' || c == U'(' || c == U')';
  }
  return true;
}

// Limits count code points, not bytes: "½½½" takes six bytes in UTF-8 yet fits the three of
// NHORAS.
std::size_t Largo(Clase clase) {
  switch (clase) {
    case Clase::Numero:
    case Clase::Horas:
      return 3;
    case Clase::Sesiones:
    case Clase::SesionesConex:
      return 28;
    case Clase::Libre:
      break;
  }
  return std::string::npos;
}

// The code points of a UTF-8 text (bytes that do not decode count as one each).
std::u32string Puntos(std::string_view s) {
  std::u32string r;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: for "½" (C2 BD), C2 >> 5 is 6, so n is 2; masking leaves 2,
    // and 2 << 6 | 3D gives BD.
    int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    // A sequence cut short by the end of the text has its lead byte taken alone, which keeps the
    // loop below inside the text.
    if (i + static_cast<std::size_t>(n) > s.size()) n = 1;
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
    r.push_back(c);
    i += static_cast<std::size_t>(n);
  }
  return r;
}

}  // namespace

char32_t FiltrarTecla(std::string_view campo, char32_t tecla) {
  if (tecla == 0x0008) return tecla;
  const Clase clase = ClaseDe(campo);
  if (clase == Clase::Libre) return tecla;
  // Must come before Admite, which refuses the quote in every restricted class.
  if (tecla == U'"' && clase != Clase::Numero) return MEDIA;
  if (tecla == MEDIA) return 0;  // typed directly it is not a digit: the quote is the way in
  return Admite(clase, tecla) ? tecla : 0;
}

bool CumpleMascara(std::string_view campo, std::string_view texto) {
  const Clase clase = ClaseDe(campo);
  if (clase == Clase::Libre) return true;
  const std::u32string puntos = Puntos(texto);
  if (puntos.size() > Largo(clase)) return false;
  return std::all_of(puntos.begin(), puntos.end(), [clase](char32_t c) { return Admite(clase, c); });
}

std::string DescripcionMascara(std::string_view campo) {
  switch (ClaseDe(campo)) {
    case Clase::Numero:
      return "de uno a tres dígitos";
    case Clase::Horas:
      return "hasta tres caracteres, cada uno un dígito o «½»";
    case Clase::Sesiones:
      return "hasta 28 caracteres, cada uno un dígito, «½» o «.»";
    case Clase::SesionesConex:
      return "hasta 28 caracteres, cada uno un dígito, «(», «)», «½» o «.»";
    case Clase::Libre:
      break;
  }
  return {};
}

}  // namespace vardes
