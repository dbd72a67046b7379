#pragma once
// Text helpers of the manual-edit units: abbreviations of the model as UTF-8,
// hours and cuts of message lines.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/modelo.h"
#include "generation/bloques.h"
#include "platform/text.h"

namespace vardes::manual {

// The abbreviation of slot i of a list of `max` entries (Windows-1252), empty
// when i is not a real slot.
inline std::string_view Abrev(const TRecurso* lista, int32_t i, int32_t max) {
  return IndiceReal(i, max) ? text::fieldView(lista[i].Abrev) : std::string_view{};
}
inline std::string_view AbrevMateria(const Modelo& m, int32_t i) {
  return IndiceReal(i, MaxNomAsg) ? text::fieldView(m.ListaNomAsg[i].Abrev) : std::string_view{};
}
inline std::string U8(std::string_view cp1252) {
  return text::cp1252ToUtf8(cp1252);
}

// Fills a message template: each conversion ("%s", "%d", "%1.1f" ...) takes
// the next argument as it is, already formatted; "%%" is a percent sign and a
// conversion without argument becomes empty. Templates come from the language
// file, so they are never handed to printf.
inline std::string Formato(std::string_view plantilla, std::initializer_list<std::string> args) {
  std::string out;
  auto arg = args.begin();
  for (std::size_t i = 0; i < plantilla.size(); ++i) {
    const char c = plantilla[i];
    if (c != '%' || i + 1 >= plantilla.size()) {
      out += c;
      continue;
    }
    if (plantilla[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < plantilla.size() && std::string_view("0123456789.-+ #lh").find(plantilla[j]) != std::string_view::npos)
      ++j;
    if (j < plantilla.size() && std::string_view("sdifu").find(plantilla[j]) != std::string_view::npos) {
      if (arg != args.end()) out += *arg++;
      i = j;
    } else {
      out += c;
    }
  }
  return out;
}

// The first n characters of a UTF-8 text (whole characters).
inline std::string Primeros(std::string_view utf8, std::size_t n) {
  std::size_t i = 0, cuenta = 0;
  while (i < utf8.size() && cuenta < n) {
    ++i;
    while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
    ++cuenta;
  }
  return std::string(utf8.substr(0, i));
}

// The hour of a cell as the timetables show it: slot 0 is 1.0, slot 1 is 1.5.
inline std::string HoraCelda(const Modelo& m, int celda) {
  const int d = m.CeldasDia() > 0 ? m.CeldasDia() : 1;
  return text::formatFixed((celda % d + 2) * 0.5, 1);
}
inline int DiaCelda(const Modelo& m, int celda) {
  const int d = m.CeldasDia() > 0 ? m.CeldasDia() : 1;
  return celda / d;
}

// The one-line description of a session (TextoSesion) as UTF-8, cut to n
// characters of the Windows-1252 text first when n is given.
inline std::string TextoSesionU8(const Modelo& m, int s, std::size_t n = std::string::npos) {
  const std::string t = TextoSesion(m, s);
  return U8(std::string_view(t).substr(0, n));
}

}  // namespace vardes::manual
