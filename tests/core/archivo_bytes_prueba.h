#pragma once
// Records laid out by hand for the file tests: a zero-filled record of a given
// size whose fields are poked in at their offsets, little-endian, so that the
// tests state the file layouts independently of the writer and the reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "tests/support/temp_dir.h"

namespace vardes::prueba {

class Registro {
 public:
  explicit Registro(std::size_t tam) : b_(tam, '\0') {}

  Registro& i8(std::size_t off, int v) { return put(off, static_cast<uint32_t>(v), 1); }
  Registro& i16(std::size_t off, int v) { return put(off, static_cast<uint32_t>(v), 2); }
  Registro& i32(std::size_t off, int32_t v) { return put(off, static_cast<uint32_t>(v), 4); }
  // Text without its terminator (the record is zero-filled).
  Registro& str(std::size_t off, const std::string& s) {
    if (off + s.size() > b_.size()) throw std::out_of_range("field past the record");
    std::memcpy(&b_[off], s.data(), s.size());
    return *this;
  }
  Registro& fill(std::size_t off, std::size_t n, char c) {
    if (off + n > b_.size()) throw std::out_of_range("field past the record");
    std::memset(&b_[off], c, n);
    return *this;
  }
  const std::string& bytes() const { return b_; }
  operator const std::string&() const { return b_; }

 private:
  Registro& put(std::size_t off, uint32_t v, int n) {
    if (off + static_cast<std::size_t>(n) > b_.size()) throw std::out_of_range("field past the record");
    for (int k = 0; k < n; ++k) b_[off + static_cast<std::size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xFF);
    return *this;
  }
  std::string b_;
};

// The text header "%s %d ... %d ".
inline std::string Cabecera(const std::string& firma, std::initializer_list<int> enteros) {
  std::string s = firma + " ";
  for (int v : enteros) s += std::to_string(v) + " ";
  return s;
}

// A fixture file of tests/fixtures/datos: with VARDES_ESCRIBIR_FIXTURES set the
// bytes built by the test are stored; otherwise the stored file must hold them.
inline std::filesystem::path RutaFixture(const std::string& nombre) {
  return std::filesystem::path(VARDES_FIXTURES) / "datos" / nombre;
}

inline ::testing::AssertionResult FixtureIgual(const std::string& nombre, const std::string& bytes) {
  auto ruta = RutaFixture(nombre);
  if (std::getenv("VARDES_ESCRIBIR_FIXTURES")) {
    std::filesystem::create_directories(ruta.parent_path());
    test::writeFileBytes(ruta, bytes);
  }
  std::string guardado = test::readFileBytes(ruta);
  if (guardado == bytes) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "fixture " << nombre << " differs from the bytes the test builds ("
                                       << guardado.size() << " stored, " << bytes.size() << " built)";
}

}  // namespace vardes::prueba
