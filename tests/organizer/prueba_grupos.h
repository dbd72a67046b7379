#pragma once
// Shared helpers of the organizer's tests: a program folder with a data folder,
// and short ways to put rows into a table and read a column back.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "organizer/tablas.h"
#include "platform/dbf/table.h"
#include "tests/support/temp_dir.h"

namespace vardes::grupos::prueba {

namespace fs = std::filesystem;

using Valores = std::vector<std::pair<std::string, std::string>>;

// Appends one row (fields given as text) to a table of a folder.
inline void Anadir(const fs::path& carpeta, const std::string& tabla, const Valores& valores) {
  dbf::Table t(dbf::Table::resolve(carpeta / (tabla + ".dbf")));
  t.append();
  for (const auto& [campo, valor] : valores) t.field(campo).setString(valor);
  t.post();
}

// One field of every row, in file order or in the order of a tag.
inline std::vector<std::string> Columna(const fs::path& carpeta, const std::string& tabla, const std::string& campo,
                                        const std::string& tag = "") {
  dbf::Table t;
  AbrirTabla(t, carpeta, tabla);
  t.setTag(tag);
  std::vector<std::string> v;
  for (t.first(); !t.eof(); t.next()) v.push_back(t.row().asString(campo));
  return v;
}

// Puts `texto` as it stands into the column `campo` of every row of a table's
// file from row `desde` (0: the first) on, up to row `hasta` (not included),
// as in a file another program damaged.
inline void EstropearColumna(const fs::path& archivo, const std::string& campo, const std::string& texto,
                             std::size_t desde = 0, std::size_t hasta = SIZE_MAX) {
  std::string b = test::readFileBytes(archivo);
  auto numero = [&](std::size_t i, std::size_t n) {
    std::size_t v = 0;
    for (std::size_t k = n; k-- > 0;) v = v * 256 + static_cast<unsigned char>(b[i + k]);
    return v;
  };
  const std::size_t filas = numero(4, 4), cabecera = numero(8, 2), largo = numero(10, 2);
  std::size_t inicio = 1, ancho = 0;
  for (std::size_t d = 32; b[d] != '\r'; d += 32) {
    ancho = static_cast<unsigned char>(b[d + 16]);
    if (b.compare(d, campo.size() + 1, campo + '\0') == 0) break;
    inicio += ancho;
  }
  for (std::size_t r = desde; r < filas && r < hasta; ++r)
    b.replace(cabecera + r * largo + inicio, ancho, std::string(ancho - texto.size(), ' ') + texto);
  test::writeFileBytes(archivo, b);
}

// Every file below a folder with its bytes: compares a folder before and after.
inline std::map<std::string, std::string> Contenido(const fs::path& carpeta) {
  std::map<std::string, std::string> c;
  for (const auto& e : fs::recursive_directory_iterator(carpeta))
    c[fs::relative(e.path(), carpeta).string()] = e.is_regular_file() ? test::readFileBytes(e.path()) : "<dir>";
  return c;
}

// A program folder holding a data folder "2024-25" with its tables.
class CarpetaGrupos : public ::testing::Test {
 protected:
  void SetUp() override {
    datos = programa.path() / "2024-25";
    fs::create_directories(datos);
    CrearTablas(datos);
  }

  test::TempDir programa;
  fs::path datos;
};

}  // namespace vardes::grupos::prueba
