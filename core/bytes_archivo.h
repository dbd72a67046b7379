#pragma once
// Little-endian field writing and bounds-checked field reading for the binary
// files of a data set (data-set file, settings files, old solution files).
// Records are always written and read field by field, never as struct images.
//
// Writer and reader share one set of field calls (`io.i32(x.Id)`,
// `io.campo(x.Nombre)`, `io.relleno(2)`): a record's layout is written once, as
// a function template over the two (and over Medidor, which counts its bytes).
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace vardes::archivo {

// A record type, const (writing) or not (reading): `template <class IO,
// De<TSesion> S> void Campos(IO& io, S& s)` serves both.
template <class S, class T>
concept De = std::same_as<std::remove_const_t<S>, T>;

// Appends fields to a byte buffer.
class Escritor {
 public:
  static constexpr bool lee = false;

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
  // A number kept in 32 bits and stored in 16.
  void corto(int32_t v) { i16(static_cast<int16_t>(v)); }
  // A fixed field written as it stands in memory.
  void bytes(const void* p, std::size_t n) { out_.append(static_cast<const char*>(p), n); }
  // A text field of `tam` bytes stored in `ancho` bytes, as it stands in
  // memory (bytes after the terminator included); zeros past the field.
  [[gnu::always_inline]] void campo(const char* texto, std::size_t tam, std::size_t ancho) {
    if (ancho <= tam) return bytes(texto, ancho);
    bytes(texto, tam);
    ceros(ancho - tam);
  }
  template <std::size_t N>
  void campo(const char (&texto)[N], std::size_t ancho = N) {
    campo(texto, N, ancho);
  }
  // A fixed text field of n bytes: the text up to its terminator, zeros after.
  void texto(std::string_view s, std::size_t n) {
    std::size_t k = s.size() < n ? s.size() : (n ? n - 1 : 0);
    out_.append(s.data(), k);
    out_.append(n - k, '\0');
  }
  void ceros(std::size_t n) { out_.append(n, '\0'); }
  // Bytes of no meaning (alignment, pointers): zeros.
  void relleno(std::size_t n) {
    if (n) ceros(n);
  }

  std::size_t tamano() const { return out_.size(); }

 private:
  std::string& out_;
};

// Reads fields from a byte buffer. A read past the end yields zeros and marks
// the reader as failed; callers check `disponible` before a block and `ok`
// after it.
class Lector {
 public:
  static constexpr bool lee = true;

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
  void relleno(std::size_t n) { saltar(n); }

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
    if (disponible(2)) {
      const uint16_t v = static_cast<uint16_t>(byte(0) | (byte(1) << 8));
      pos_ += 2;
      return v;
    }
    uint16_t lo = u8();
    uint16_t hi = u8();
    return static_cast<uint16_t>(lo | (hi << 8));
  }
  int16_t i16() { return static_cast<int16_t>(u16()); }
  uint32_t u32() {
    uint32_t v = 0;
    if (disponible(4)) {
      for (std::size_t k = 0; k < 4; ++k) v |= byte(k) << (8 * k);
      pos_ += 4;
      return v;
    }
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

  // The same reads into their places, matching Escritor's calls.
  void u8(uint8_t& v) { v = u8(); }
  void i8(int8_t& v) { v = i8(); }
  void c(char& v) { v = c(); }
  void i16(int16_t& v) { v = i16(); }
  void i32(int32_t& v) { v = i32(); }
  void f32(float& v) { v = f32(); }
  void f64(double& v) { v = f64(); }
  void corto(int32_t& v) { v = i16(); }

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
  // A text field of `tam` bytes stored in `ancho` bytes: the bytes that fit
  // (the rest of the stored width is skipped), zeros after them in the field,
  // and the last byte taken forced to be a terminator.
  void campo(char* texto, std::size_t tam, std::size_t ancho) {
    const std::size_t k = ancho < tam ? ancho : tam;
    bytes(texto, k);
    if (ancho > k) saltar(ancho - k);
    std::memset(texto + k, 0, tam - k);
    if (k) texto[k - 1] = 0;
  }
  template <std::size_t N>
  void campo(char (&texto)[N], std::size_t ancho = N) {
    campo(texto, N, ancho);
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
  uint32_t byte(std::size_t k) const { return static_cast<uint8_t>(d_[pos_ + k]); }

  std::string_view d_;
  std::size_t pos_;
  bool ok_ = true;
};

// Counts the bytes a layout takes without touching a record; usable in
// constant expressions, so that a layout can be checked against its size.
class Medidor {
 public:
  static constexpr bool lee = false;

  template <class T>
  constexpr void u8(const T&) {
    n_ += 1;
  }
  template <class T>
  constexpr void i8(const T&) {
    n_ += 1;
  }
  template <class T>
  constexpr void c(const T&) {
    n_ += 1;
  }
  template <class T>
  constexpr void i16(const T&) {
    n_ += 2;
  }
  template <class T>
  constexpr void corto(const T&) {
    n_ += 2;
  }
  template <class T>
  constexpr void i32(const T&) {
    n_ += 4;
  }
  template <class T>
  constexpr void f32(const T&) {
    n_ += 4;
  }
  template <class T>
  constexpr void f64(const T&) {
    n_ += 8;
  }
  constexpr void bytes(const void*, std::size_t n) { n_ += n; }
  constexpr void campo(const char*, std::size_t, std::size_t ancho) { n_ += ancho; }
  template <std::size_t N>
  constexpr void campo(const char (&)[N], std::size_t ancho = N) {
    n_ += ancho;
  }
  constexpr void relleno(std::size_t n) { n_ += n; }

  constexpr std::size_t tamano() const { return n_; }

 private:
  std::size_t n_ = 0;
};

}  // namespace vardes::archivo
