#pragma once
// Reading exchange tables whole into memory, and the errors a conversion
// reports to the user.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vardes::transfer {

// A source file or table refused as input; the message (UTF-8) names the file
// and the line, element or row at fault.
class ErrorEntrada : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A table of the exchange folder that cannot be read as needed (missing table
// or field, a value that is not what it should be); the message is UTF-8.
class ErrorTabla : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The rows of a table, each field's value as text without trailing blanks
// (numbers as the table writes them).
class TablaLeida {
 public:
  int Filas() const { return static_cast<int>(valores_.size()); }
  const std::string& Texto(int fila, std::string_view campo) const;
  long long Entero(int fila, std::string_view campo) const;  // rounded to the nearest
  double Real(int fila, std::string_view campo) const;
  bool Logico(int fila, std::string_view campo) const;
  const std::string& Nombre() const { return nombre_; }

 private:
  friend TablaLeida LeerTabla(const std::filesystem::path&, std::string_view, const std::vector<std::string>&);
  int Columna(std::string_view campo) const;
  std::string nombre_;
  std::vector<std::string> campos_;
  std::vector<std::vector<std::string>> valores_;
};

// Reads the named fields of every row of `carpeta`/`archivo` (matched without
// regard to case), in file order. Throws ErrorTabla when the table is missing,
// damaged or lacks one of the fields.
TablaLeida LeerTabla(const std::filesystem::path& carpeta, std::string_view archivo,
                     const std::vector<std::string>& campos);

// The first row of a read table for each key built from a row, for the "first
// row whose ... equals ..." look-ups of the conversions.
class IndicePrimero {
 public:
  template <class ClaveDe>
  IndicePrimero(int filas, ClaveDe clave) {
    for (int i = 0; i < filas; ++i) primero_.emplace(clave(i), i);
  }
  // The row, or -1.
  int Buscar(const std::string& clave) const {
    auto it = primero_.find(clave);
    return it == primero_.end() ? -1 : it->second;
  }

 private:
  std::unordered_map<std::string, int> primero_;
};

// The exchange folder; throws ErrorTabla when it does not exist (the tools
// never create it).
std::filesystem::path CarpetaIntercambio();

// Joins key parts with a separator that does not occur in table text.
std::string Clave2(std::string_view a, std::string_view b);

}  // namespace vardes::transfer
