#pragma once
// Text at rest is Windows-1252 bytes; text in flight (messages, GUI, terminal) is
// UTF-8. These are the only conversions between the two, plus helpers for the
// fixed-width, zero-terminated character fields of records and files.
#include <cstddef>
#include <string>
#include <string_view>

namespace vardes::text {

// Windows-1252 bytes -> UTF-8. The five bytes 1252 leaves undefined
// (0x81 0x8D 0x8F 0x90 0x9D) map to the C1 controls of the same value.
std::string cp1252ToUtf8(std::string_view bytes);

// UTF-8 -> Windows-1252 bytes; a character 1252 cannot hold, or a malformed
// UTF-8 sequence, becomes '?'.
std::string utf8ToCp1252(std::string_view utf8);

// Offset of the first byte that does not start a well-formed UTF-8 sequence,
// or npos when the whole text is well-formed UTF-8.
std::size_t firstInvalidUtf8(std::string_view utf8);

// Copies src into a fixed field of `size` bytes: at most size-1 bytes of text,
// always zero-terminated, the rest of the field zero-filled. Never writes past
// the field. A size of 0 writes nothing.
void copyToField(char* field, std::size_t size, std::string_view src);
template <std::size_t N>
inline void copyToField(char (&field)[N], std::string_view src) {
  copyToField(field, N, src);
}

// The text of a fixed field: up to the first zero byte or the field's end.
std::string_view fieldView(const char* field, std::size_t size);
template <std::size_t N>
inline std::string_view fieldView(const char (&field)[N]) {
  return fieldView(field, N);
}

// Blanks (space, tab, CR, LF) removed from the ends.
std::string_view trimRight(std::string_view s);
std::string_view trimLeft(std::string_view s);
std::string_view trim(std::string_view s);

// Upper/lower case of Windows-1252 text: ASCII letters and the accented
// Latin letters of the code page (0xE0-0xFE <-> 0xC0-0xDE, except the
// division and multiplication signs; also ÿ/Ÿ, š/Š, œ/Œ, ž/Ž).
char toUpper1252(char c);
char toLower1252(char c);
std::string toUpper1252(std::string_view s);
std::string toLower1252(std::string_view s);
bool equalsNoCase1252(std::string_view a, std::string_view b);
// <0, 0, >0 like strcmp, comparing upper-cased bytes as unsigned.
int compareNoCase1252(std::string_view a, std::string_view b);
// <0, 0, >0 in the order of a Spanish list of names: letters without regard
// to case or accents (Álvarez among the A, Úbeda among the U), ñ after n and
// before o; texts equal so compare by their bytes.
int compareSpanish1252(std::string_view a, std::string_view b);

// Numbers as text: fixed format, '.' as decimal point, never the locale's.
std::string formatFixed(double value, int decimals);
// Parses an integer or decimal with '.' as point; leading/trailing blanks
// allowed. Returns false on anything else (value untouched).
bool parseNumber(std::string_view s, double& value);
bool parseInt(std::string_view s, long long& value);

}  // namespace vardes::text
