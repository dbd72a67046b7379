/*
 * Converts text between Windows-1252 and UTF-8, moves it in and out of fixed-size fields, and
 * compares, trims, formats and parses it. The two conversions meet in the kHigh table: toCodePoint
 * reads it by index and fromCodePoint searches it backwards. Case folding works byte by byte on
 * Windows-1252, and the comparisons build on toUpper1252, so UTF-8 text must be converted before
 * it is compared. Nothing here keeps state or depends on the locale.
 */
#include "platform/text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace vardes::text {

namespace {

// Code points of bytes 0x80-0x9F; 0 marks the five bytes the code page leaves
// undefined, which travel as the C1 control of the same value.
constexpr char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t toCodePoint(unsigned char b) {
  if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0) return kHigh[b - 0x80];
  return b;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // Three bytes are enough, since the largest code point toCodePoint gives is 0x2122. The euro
    // sign, 0x20AC, becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The inverse of toCodePoint, or -1 when the code page has no such character. U+0081 returns 0x81
// because that byte is undefined, but U+0080 returns -1, as byte 0x80 is the euro sign. ASCII
// leaves at the first test, so a code point of 0 never meets the zero marks in the table.
int fromCodePoint(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == cp) return 0x80 + i;
    if (kHigh[i] == 0 && cp == static_cast<char32_t>(0x80 + i)) return 0x80 + i;
  }
  return -1;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char c : bytes) appendUtf8(out, toCodePoint(static_cast<unsigned char>(c)));
  return out;
}

namespace {

// Decodes the UTF-8 sequence at s[i]: its code point and length, or false when
// it is malformed (bad lead or continuation byte, cut short, overlong,
// surrogate, beyond U+10FFFF).
bool decodeUtf8At(std::string_view s, std::size_t i, char32_t& cp, std::size_t& len) {
  unsigned char b = static_cast<unsigned char>(s[i]);
  // The lead byte's top bits give the length; 0 stands for a continuation byte or a lead byte that
  // cannot start a sequence.
  len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > s.size()) return false;
  cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (std::size_t k = 1; k < len; ++k) {
    unsigned char c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (c & 0x3F);
  }
  // These sequences have the right bit pattern but a forbidden value: C1 81 decodes to 0x41, which
  // fits in one byte, so it is refused.
  return !((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
           (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF);
}

}  // namespace

std::string utf8ToCp1252(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {  // plain ASCII, the common case
      out += s[i++];
      continue;
    }
    char32_t cp = 0;
    std::size_t len = 0;
    if (!decodeUtf8At(s, i, cp, len)) {
      // One '?' stands for the whole broken sequence: E2 82 followed by "A" gives "?A".
      out += '?';
      ++i;  // resynchronise on the next byte
      while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
      continue;
    }
    int byte = fromCodePoint(cp);
    // A valid character with no Windows-1252 byte also becomes a single '?'.
    out += byte < 0 ? '?' : static_cast<char>(byte);
    i += len;
  }
  return out;
}

// The offset is that of the sequence's first byte, even when a later byte is the bad one; npos
// means all of it is valid, as for empty text.
std::size_t firstInvalidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    char32_t cp = 0;
    std::size_t len = 0;
    if (!decodeUtf8At(s, i, cp, len)) return i;
    i += len;
  }
  return std::string_view::npos;
}

// Fills the field completely and leaves at least one zero at the end: "ABCDE" in a field of 4
// becomes "ABC" and a zero. `src` must not overlap the field, because the bytes go through memcpy.
void copyToField(char* field, std::size_t size, std::string_view src) {
  if (size == 0) return;
  std::size_t n = src.size() < size - 1 ? src.size() : size - 1;
  // Text stops at an embedded zero, as it would in a C string.
  if (n > 0) {  // an empty view may have no data at all
    if (const void* z = std::memchr(src.data(), 0, n))
      n = static_cast<std::size_t>(static_cast<const char*>(z) - src.data());
    std::memcpy(field, src.data(), n);
  }
  // Clearing the whole tail, not just one byte, leaves nothing of a longer earlier value behind.
  std::memset(field + n, 0, size - n);
}

// A field with no zero in it is taken at its full size. The view points into the field and is good
// only while those bytes stay in place.
std::string_view fieldView(const char* field, std::size_t size) {
  const void* z = std::memchr(field, 0, size);
  return std::string_view(field, z ? static_cast<std::size_t>(static_cast<const char*>(z) - field) : size);
}

std::string_view trimRight(std::string_view s) {
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}
std::string_view trimLeft(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  return s;
}
std::string_view trim(std::string_view s) {
  return trimLeft(trimRight(s));
}

char toUpper1252(char ch) {
  unsigned char c = static_cast<unsigned char>(ch);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
  // Accented letters lie 32 above their capitals, as in ASCII. 0xF7 is the division sign, not a
  // letter, and the switch holds the pairs that break the pattern.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char>(c - 32);
  switch (c) {
    case 0x9A:
      return static_cast<char>(0x8A);
    case 0x9C:
      return static_cast<char>(0x8C);
    case 0x9E:
      return static_cast<char>(0x8E);
    case 0xFF:
      return static_cast<char>(0x9F);
    default:
      return ch;
  }
}

char toLower1252(char ch) {
  unsigned char c = static_cast<unsigned char>(ch);
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
  // 0xD7 is the multiplication sign and stays as it is; 0xDF has no capital in this code page, so
  // the range ends at 0xDE.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char>(c + 32);
  switch (c) {
    case 0x8A:
      return static_cast<char>(0x9A);
    case 0x8C:
      return static_cast<char>(0x9C);
    case 0x8E:
      return static_cast<char>(0x9E);
    case 0x9F:
      return static_cast<char>(0xFF);
    default:
      return ch;
  }
}

std::string toUpper1252(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = toUpper1252(c);
  return out;
}

std::string toLower1252(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = toLower1252(c);
  return out;
}

// Bytes are compared unsigned after folding, so accented letters come after Z: Ñ is 0xD1 and Z is
// 0x5A. When one text begins the other, the shorter comes first.
int compareNoCase1252(std::string_view a, std::string_view b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(toUpper1252(a[i]));
    unsigned char y = static_cast<unsigned char>(toUpper1252(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

namespace {

// A character's weight in a Spanish list: its base letter, upper case, twice
// (Ñ one above N), or twice its byte for anything else.
int pesoEspanol(char c) {
  // Folding first means that the ranges below need only list capitals, plus 0xDF, which has none.
  // Doubling leaves a gap for Ñ: N weighs 156, Ñ 157 and O 158.
  const unsigned char u = static_cast<unsigned char>(toUpper1252(c));
  char base = static_cast<char>(u);
  if (u >= 0xC0 && u <= 0xC5)
    base = 'A';
  else if (u == 0xC7)
    base = 'C';
  else if (u >= 0xC8 && u <= 0xCB)
    base = 'E';
  else if (u >= 0xCC && u <= 0xCF)
    base = 'I';
  else if (u == 0xD1)
    return 'N' * 2 + 1;
  else if ((u >= 0xD2 && u <= 0xD6) || u == 0xD8 || u == 0x8C)
    base = 'O';
  else if (u >= 0xD9 && u <= 0xDC)
    base = 'U';
  else if (u == 0xDD || u == 0x9F)
    base = 'Y';
  else if (u == 0x8A || u == 0xDF)
    base = 'S';
  else if (u == 0x8E)
    base = 'Z';
  return static_cast<unsigned char>(base) * 2;
}

}  // namespace

int compareSpanish1252(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const int x = pesoEspanol(a[i]), y = pesoEspanol(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // Texts of equal weight, such as "MARIA" and "MARÍA", are ordered by their bytes, so 0 comes
  // back only for identical text and a sorted list has one definite order.
  return a.compare(b) < 0 ? -1 : (a.compare(b) > 0 ? 1 : 0);
}

bool equalsNoCase1252(std::string_view a, std::string_view b) {
  return a.size() == b.size() && compareNoCase1252(a, b) == 0;
}

std::string formatFixed(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  // A number too long for the buffer gives an empty string, not a shortened number.
  if (r.ec != std::errc()) return std::string();
  std::string out(buf, r.ptr);
  // A small negative can round to zero: -0.001 with 2 decimals prints as "-0.00" and loses its
  // sign here.
  if (out.size() > 1 && out[0] == '-' && out.find_first_not_of("0.", 1) == std::string::npos)
    out.erase(0, 1);  // no "-0.00"
  return out;
}

bool parseNumber(std::string_view s, double& value) {
  s = trim(s);
  if (s.empty()) return false;
  // from_chars does not accept a leading '+', so it is taken off first; a lone "+" then fails as
  // empty.
  if (s.front() == '+') s.remove_prefix(1);
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
  // The whole text must be used up: "1,5" stops at the comma and "1e3" at the e, since the fixed
  // format takes no exponent. from_chars does read "inf" and "nan", which isfinite turns away.
  // `value` is left untouched on failure.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

bool parseInt(std::string_view s, long long& value) {
  s = trim(s);
  if (s.empty()) return false;
  if (s.front() == '+') s.remove_prefix(1);
  long long v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, 10);
  // "12.5" fails because the point is left over, and a number beyond long long fails through r.ec;
  // `value` then keeps what it had.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  value = v;
  return true;
}

}  // namespace vardes::text
