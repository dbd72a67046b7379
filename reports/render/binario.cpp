/*
 * Utf16 splits the text with Letras and decodes each piece with Codigo, which picks its bit layout
 * from the piece's length alone.
 */
#include "reports/render/binario.h"

#include <algorithm>

namespace vardes::informes::binario {

std::vector<std::string> Letras(std::string_view utf8) {
  std::vector<std::string> r;
  for (std::size_t i = 0; i < utf8.size();) {
    auto c = static_cast<unsigned char>(utf8[i]);
    // The lead byte's high bits give the length; anything else counts as 1, so the loop always
    // advances.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // A sequence cut off by the end of the text keeps only the bytes left.
    n = std::min(n, utf8.size() - i);
    r.emplace_back(utf8.substr(i, n));
    i += n;
  }
  return r;
}

char32_t Codigo(std::string_view l) {
  auto b = [&l](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(l[i])); };
  switch (l.size()) {
    case 2:
      // For example, C3 B1 gives (3 << 6) | 0x31 = 0xF1.
      return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3:
      return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    case 4:
      return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    default:
      return l.empty() ? 0 : b(0);
  }
}

std::u16string Utf16(std::string_view utf8) {
  std::u16string r;
  for (const std::string& l : Letras(utf8)) {
    const char32_t c = Codigo(l);
    if (c > 0xFFFF) {
      // U+1F600 leaves 0xF600, split into D83D and DE00.
      r += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      r += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      r += static_cast<char16_t>(c);
    }
  }
  return r;
}

}  // namespace vardes::informes::binario
