#pragma once
// Little-endian field writing and bounds-checked field reading for the binary
// files of a data set (data-set file, settings files, old solution files).
// Records are always written and read field by field, never as struct images.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vardes::archivo {

// Appends fields to a byte buffer.
class Escritor {
 public:
  explicit Escritor(std::string& salida) : out_(salida) {}

  void u8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void i8(int8_t v) { u8(static_cast<uint8_t>(v)); }
  void c(char v) { out_.push_back(v); }
  void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
  void u16(uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out_.append(b, 2);
  }
  void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
  void u32(uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
    out_.append(b, 4);
  }
  void f32(float v) {
    uint32_t b;
    std::memcpy(&b, &v, 4);
    u32(b);
  }
  void f64(double v) {
    uint64_t b;
    std::memcpy(&b, &v, 8);
    for (int k = 0; k < 8; ++k) u8(static_cast<uint8_t>((b >> (8 * k)) & 0xFF));
  }
  // A fixed field written as it stands in memory.
  void bytes(const void* p, std::size_t n) { out_.append(static_cast<const char*>(p), n); }
  // A fixed text field of n bytes: the text up to its terminator, zeros after.
  void texto(std::string_view s, std::size_t n) {
    std::size_t k = s.size() < n ? s.size() : (n ? n - 1 : 0);
    out_.append(s.data(), k);
    out_.append(n - k, '\0');
  }
  void ceros(std::size_t n) { out_.append(n, '\0'); }

  std::size_t tamano() const { return out_.size(); }

 private:
  std::string& out_;
};

// Reads fields from a byte buffer. A read past the end yields zeros and marks
// the reader as failed; callers check `disponible` before a block and `ok`
// after it.
class Lector {
 public:
  explicit Lector(std::string_view datos, std::size_t pos = 0) : d_(datos), pos_(pos) {}

  std::size_t pos() const { return pos_; }
  std::size_t restante() const { return pos_ < d_.size() ? d_.size() - pos_ : 0; }
  bool disponible(std::size_t n) const { return restante() >= n; }
  bool ok() const { return ok_; }
  bool fin() const { return pos_ >= d_.size(); }
  void saltar(std::size_t n) {
    if (!disponible(n)) {
      ok_ = false;
      pos_ = d_.size();
    } else {
      pos_ += n;
    }
  }

  uint8_t u8() {
    if (!disponible(1)) {
      ok_ = false;
      pos_ = d_.size();
      return 0;
    }
    return static_cast<uint8_t>(d_[pos_++]);
  }
  int8_t i8() { return static_cast<int8_t>(u8()); }
  char c() { return static_cast<char>(u8()); }
  uint16_t u16() {
    uint16_t lo = u8();
    uint16_t hi = u8();
    return static_cast<uint16_t>(lo | (hi << 8));
  }
  int16_t i16() { return static_cast<int16_t>(u16()); }
  uint32_t u32() {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(u8()) << (8 * k);
    return v;
  }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  float f32() {
    uint32_t b = u32();
    float v;
    std::memcpy(&v, &b, 4);
    return v;
  }
  double f64() {
    uint64_t b = 0;
    for (int k = 0; k < 8; ++k) b |= static_cast<uint64_t>(u8()) << (8 * k);
    double v;
    std::memcpy(&v, &b, 8);
    return v;
  }
  // n bytes into p; what is missing at the end of the data is zero-filled.
  void bytes(void* p, std::size_t n) {
    char* dst = static_cast<char*>(p);
    std::size_t k = restante() < n ? restante() : n;
    std::memcpy(dst, d_.data() + pos_, k);
    if (k < n) {
      std::memset(dst + k, 0, n - k);
      ok_ = false;
    }
    pos_ += k;
  }
  // A fixed text field of n bytes: the text up to its first zero byte.
  std::string texto(std::size_t n) {
    std::string s(n, '\0');
    bytes(s.data(), n);
    std::size_t z = s.find('\0');
    if (z != std::string::npos) s.resize(z);
    return s;
  }

 private:
  std::string_view d_;
  std::size_t pos_;
  bool ok_ = true;
};

// Forces a zero terminator at the last byte of a fixed text field.
template <std::size_t N>
inline void terminar(char (&campo)[N]) {
  campo[N - 1] = '\0';
}

}  // namespace vardes::archivo
