/*
 * Loads a dBase table whole as text and answers questions about it by field name and row number.
 * LeerTabla copies every row before it returns, so its result no longer needs the file. Lookups
 * then go through Valor, and numbers stay text until EnteroTexto or DecimalTexto converts them.
 */
#include "exchange/tablas_intercambio.h"

#include <charconv>
#include <cstdlib>

#include "platform/dbf/table.h"
#include "platform/errores.h"
#include "platform/paths.h"

namespace vardes::intercambio {

std::string Rechazo::Texto() const {
  return archivo.empty() ? motivo : archivo + ": " + motivo;
}

// The base class is initialized before rechazo_, so the text is built while r is still whole; the
// move comes after.
ErrorImportacion::ErrorImportacion(Rechazo r) : std::runtime_error(r.Texto()), rechazo_(std::move(r)) {}

// The comparison is exact, so ask in upper case; of two fields with one name the first wins.
int TablaLeida::Indice(std::string_view campo) const {
  for (std::size_t i = 0; i < campos.size(); ++i)
    if (campos[i] == campo) return static_cast<int>(i);
  return -1;
}

// A missing field, a row past the end and a blank value all give the same empty string; use Tiene
// to tell the first apart. The reference lasts only while the table's rows are unchanged.
const std::string& TablaLeida::Valor(std::size_t fila, std::string_view campo) const {
  static const std::string vacio;
  const int i = Indice(campo);
  if (i < 0 || fila >= filas.size()) return vacio;
  return filas[fila][static_cast<std::size_t>(i)];
}

bool TablaLeida::Logico(std::size_t fila, std::string_view campo) const {
  const std::string& v = Valor(fila, campo);
  return v == "T" || v == "t" || v == "Y" || v == "y";
}

bool ExisteTabla(const fs::path& carpeta, const std::string& nombre) {
  const auto p = paths::findNoCase(carpeta, nombre);
  // A folder with the table's name counts as absent.
  return p && fs::is_regular_file(*p);
}

std::optional<TablaLeida> LeerTabla(const fs::path& carpeta, const std::string& nombre,
                                    const std::vector<std::string>& obligatorios) {
  if (!ExisteTabla(carpeta, nombre)) return std::nullopt;
  const fs::path ruta = *paths::findNoCase(carpeta, nombre);
  TablaLeida r;
  r.archivo = nombre;
  try {
    dbf::Table t(ruta);
    for (int i = 0; i < t.fieldCount(); ++i) r.campos.push_back(t.fieldInfo(i).name);
    // Checked before any row is read, so even an empty table is refused when it lacks a needed
    // field.
    for (const std::string& c : obligatorios)
      if (!r.Tiene(c)) throw ErrorImportacion({nombre, "falta el campo " + c});
    std::vector<bool> logico(r.campos.size());
    for (std::size_t i = 0; i < r.campos.size(); ++i)
      logico[i] = t.fieldInfo(static_cast<int>(i)).type == dbf::FieldType::Logical;
    for (t.first(); !t.eof(); t.next()) {
      const dbf::RowView fila = t.row();
      std::vector<std::string> valores(r.campos.size());
      for (std::size_t i = 0; i < r.campos.size(); ++i) {
        const int k = static_cast<int>(i);
        valores[i] = logico[i] ? (fila.asBool(k) ? "T" : "F") : fila.asString(k);
      }
      r.filas.push_back(std::move(valores));
    }
  } catch (const ErrorImportacion&) {
    // ErrorImportacion is itself a std::exception; without this handler the next one would wrap
    // the refusal in a second.
    throw;
  } catch (const std::exception& e) {
    throw ErrorImportacion({nombre, TextoError(e, false)});
  }
  return r;
}

namespace {
std::string_view Recortar(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}
}  // namespace

bool TienePeriodos(const TablaLeida& diashorast) {
  if (!diashorast.Tiene("CODDIHO")) return false;
  // The column alone is not enough: with CODDIHO blank in every row the answer is false.
  for (std::size_t i = 0; i < diashorast.filas.size(); ++i)
    if (!diashorast.Valor(i, "CODDIHO").empty()) return true;
  return false;
}

std::optional<long long> EnteroTexto(std::string_view texto) {
  texto = Recortar(texto);
  // from_chars takes no leading plus sign, so "+3" would otherwise be rejected.
  if (!texto.empty() && texto.front() == '+') texto.remove_prefix(1);
  if (texto.empty()) return std::nullopt;
  long long v = 0;
  const auto [p, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), v);
  // The whole text must be used up: "12a" and "3.0" give none, as does a number too large for long
  // long.
  if (ec != std::errc() || p != texto.data() + texto.size()) return std::nullopt;
  return v;
}

std::optional<double> DecimalTexto(std::string_view texto) {
  std::string s(Recortar(texto));
  // "3,5" becomes "3.5", but "1.234,5" becomes "1.234.5", where parsing stops at the second point
  // and the result is none.
  for (char& c : s)
    if (c == ',') c = '.';
  if (s.empty()) return std::nullopt;
  double v = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace vardes::intercambio
