#pragma once
// Reading the dBase tables of the exchange and Import folders as the generator's
// imports take them: each table is read whole into memory first, with the fields
// the import needs checked by name, so that a damaged or incomplete table is
// refused (naming the file and the reason) before anything else changes.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vardes::intercambio {

namespace fs = std::filesystem;

// Why an import was refused: the file at fault and the reason, UTF-8.
struct Rechazo {
  std::string archivo;
  std::string motivo;
  // "ASIGT.DBF: falta el campo CASIG"
  std::string Texto() const;
};

// Thrown by the readers; carries the refusal.
class ErrorImportacion : public std::runtime_error {
 public:
  explicit ErrorImportacion(Rechazo r);
  const Rechazo& rechazo() const { return rechazo_; }

 private:
  Rechazo rechazo_;
};

// One table read into memory: field names (upper case) and every row's values
// as text (Windows-1252, no trailing blanks; logicals "T" or "F").
class TablaLeida {
 public:
  std::string archivo;  // the file name as spelled by the import ("ASIGT.DBF")
  std::vector<std::string> campos;
  std::vector<std::vector<std::string>> filas;

  bool Tiene(std::string_view campo) const { return Indice(campo) >= 0; }
  int Indice(std::string_view campo) const;
  // The value of a field in row i; empty when the table has no such field.
  const std::string& Valor(std::size_t fila, std::string_view campo) const;
  bool Logico(std::size_t fila, std::string_view campo) const;
};

// Reads `nombre` from `carpeta` (matched without regard to case). Absent: no
// value. Throws ErrorImportacion when the file cannot be read as a dBase table
// or lacks one of `obligatorios`.
std::optional<TablaLeida> LeerTabla(const fs::path& carpeta, const std::string& nombre,
                                    const std::vector<std::string>& obligatorios);

// Whether a DIASHORAST table carries period keys (CODDIHO) in some row: then
// it is a school's own day plan as a transfer tool writes it, one row per
// period, numbered by hours.
bool TienePeriodos(const TablaLeida& diashorast);

// Whether `nombre` exists in `carpeta` (any letter case).
bool ExisteTabla(const fs::path& carpeta, const std::string& nombre);

// A whole number as a field text holds it ("3", " 12"); none for anything else.
std::optional<long long> EnteroTexto(std::string_view texto);
// A decimal number ("3.7", "3,5"); none for anything else.
std::optional<double> DecimalTexto(std::string_view texto);

}  // namespace vardes::intercambio
