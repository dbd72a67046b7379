#pragma once
// Small helpers of the table copies: reading and writing a row's columns from and
// into the model's fixed, zero-terminated Windows-1252 fields.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/modelo.h"
#include "platform/dbf/guard.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "tables/marco_tablas.h"
#include "tables/modulo.h"

namespace vardes::campos {

// --- Writing the current row (being appended or edited).

inline void Poner(dbf::Table& t, std::string_view campo, std::string_view valor) {
  t.field(campo).setString(valor);
}
template <std::size_t N>
inline void Poner(dbf::Table& t, std::string_view campo, const char (&valor)[N]) {
  t.field(campo).setString(text::fieldView(valor));
}
inline void PonerEntero(dbf::Table& t, std::string_view campo, long long valor) {
  t.field(campo).setInt(valor);
}
// One character, or an empty column for a zero byte.
inline void PonerCaracter(dbf::Table& t, std::string_view campo, char c) {
  t.field(campo).setString(c ? std::string_view(&c, 1) : std::string_view(""));
}
// PREF: the display text of the preference code, as much as the column holds.
void PonerPref(dbf::Table& t, const char* pref);
// CUAD1 and CUAD2: the first `celdas` cells of an availability string, split at
// 200 (a zero byte ends the string early).
void PonerCuadro(dbf::Table& t, const char* cuadro, int celdas);

// --- Reading a row.

template <std::size_t N>
inline void Leer(char (&destino)[N], const dbf::RowView& r, std::string_view campo) {
  text::copyToField(destino, r.asString(campo));
}
inline char LeerCaracter(const dbf::RowView& r, std::string_view campo) {
  std::string s = r.asString(campo);
  return s.empty() ? '\0' : s[0];
}
// The decimal integer at the start of a text: leading blanks and a sign allowed,
// anything after the digits ignored, 0 when there are no digits.
long long NumeroInicial(std::string_view texto);
// A text that is a whole number and nothing else (blanks at the ends allowed).
bool NumeroEntero(std::string_view texto, long long& valor);

// --- Subject lines.

// Packs the rooms of a line (non-empty ones first, in their order) and sets
// IndAula as the file's reader and the key assignment do (IndiceAulaLinea).
void ResolverAulas(const Modelo& m, TAsig& a);

// --- Colours of subject names and connections: the same normalisation both ways.

inline constexpr int32_t kColorLimite = 16777215;
inline void NormalizarColores(int32_t& fondo, int32_t& estilo, int32_t& fuente, int paleta) {
  if (fondo >= kColorLimite) fondo = ColorPaleta(paleta);
  if (estilo >= 8) estilo = 0;
  if (fuente >= kColorLimite) fuente = 0;
}
// A colour as the text of its 10-character column: decimal, or "$" and eight hex
// digits for a system colour (0x80000000 and up), whose decimal text would not fit.
std::string TextoColor(int32_t color);
// A colour column read as a number (decimal or "$" hex); text that is neither
// reads as the limit, which the normalisation turns into the default colour.
int32_t LeerColor(const dbf::RowView& r, std::string_view campo);

// --- Cursor state kept while code walks a table.

// The table's grids stop repainting for the scope.
class SinControles {
 public:
  SinControles(EnlaceMarco& enlace, TablaDatos& t) : enlace_(enlace), t_(t) { enlace_.DesactivarControles(t_); }
  ~SinControles() { enlace_.ActivarControles(t_); }
  SinControles(const SinControles&) = delete;
  SinControles& operator=(const SinControles&) = delete;

 private:
  EnlaceMarco& enlace_;
  TablaDatos& t_;
};

// Empties the component's file and fills it again through `llenar(table)`: the
// component is reopened, its grids held still and the new-row rules kept out
// while rows are appended; it ends on the first row.
template <class F>
void Reconstruir(TDataMod& dm, EnlaceMarco& enlace, TablaDatos& tabla, F&& llenar) {
  tabla.Close();
  dm.VaciarTabla(tabla);
  tabla.Open();
  dbf::Table& t = tabla.T();
  {
    SinControles controles(enlace, tabla);
    auto copiando = dm.Copiando();
    dbf::Table::Batch lote(t);
    llenar(t);
  }
  t.first();
}

// Posts a pending edit of the component (drops an unmodified one) and writes
// what is buffered.
void Volcar(TablaDatos& t);

// Opens the component when it is closed.
inline void Abrir(TablaDatos& t) {
  if (!t.Active()) t.Open();
}

}  // namespace vardes::campos
