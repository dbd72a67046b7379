#pragma once
// The bytes of the binary exports (the spreadsheets and the metafiles): numbers
// little-endian, whatever the machine, and the characters of a UTF-8 text for
// the formats that keep UTF-16 or a code page of their own.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace vardes::informes::binario {

class Bytes {
 public:
  void U8(unsigned v) { b_ += static_cast<char>(v & 0xFF); }
  void U16(unsigned v) {
    U8(v);
    U8(v >> 8);
  }
  void U32(std::uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void I16(int v) { U16(static_cast<unsigned>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)))); }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
  void F64(double v) {
    const auto u = std::bit_cast<std::uint64_t>(v);
    U32(static_cast<std::uint32_t>(u));
    U32(static_cast<std::uint32_t>(u >> 32));
  }
  void Texto(std::string_view bytes) { b_ += bytes; }
  void Ceros(std::size_t n) { b_.append(n, '\0'); }
  // Rewrites a number already written (a length known only at the end).
  void PonerU16(std::size_t en, unsigned v) {
    b_[en] = static_cast<char>(v & 0xFF);
    b_[en + 1] = static_cast<char>((v >> 8) & 0xFF);
  }
  void PonerU32(std::size_t en, std::uint32_t v) {
    PonerU16(en, v & 0xFFFF);
    PonerU16(en + 2, v >> 16);
  }
  std::size_t Tam() const { return b_.size(); }
  std::string& Datos() { return b_; }
  const std::string& Datos() const { return b_; }

 private:
  std::string b_;
};

// The characters of a UTF-8 text, each with its bytes; a malformed byte is a
// character of its own.
std::vector<std::string> Letras(std::string_view utf8);
// The code point of one character's bytes (a malformed byte: its value).
char32_t Codigo(std::string_view letra);
// UTF-16 of a UTF-8 text (surrogate pairs beyond the basic plane).
std::u16string Utf16(std::string_view utf8);

}  // namespace vardes::informes::binario
