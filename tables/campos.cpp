/*
 * Converts single values between the model's fixed fields and the text columns of the tables. The
 * writers set fields of the row being appended or edited and leave the post to the caller. The
 * readers never fail on odd text: a number falls back to 0 and a colour to kColorLimite, which
 * NormalizarColores then replaces. TextoColor and LeerColor must keep agreeing on the "$" form.
 */
#include "tables/campos.h"

#include <climits>
#include <cstdio>

#include "core/preferencias.h"
#include "tables/definiciones.h"

namespace vardes::campos {

void PonerPref(dbf::Table& t, const char* pref) {
  char texto[tablas::ANCHO_PREF + 1];
  PrefATexto(pref, texto, sizeof texto);
  t.field("PREF").setString(text::fieldView(texto));
}

void PonerCuadro(dbf::Table& t, const char* cuadro, int celdas) {
  std::string_view s(cuadro, static_cast<std::size_t>(std::clamp(celdas, 0, MAX_CELDAS)));
  s = s.substr(0, std::min(s.size(), s.find('\0')));
  const std::size_t corte = tablas::ANCHO_CUAD;
  t.field("CUAD1").setString(s.substr(0, std::min(s.size(), corte)));
  t.field("CUAD2").setString(s.size() > corte ? s.substr(corte) : std::string_view(""));
}

long long NumeroInicial(std::string_view texto) {
  std::size_t i = 0;
  while (i < texto.size() && (texto[i] == ' ' || texto[i] == '\t')) ++i;
  bool negativo = false;
  if (i < texto.size() && (texto[i] == '-' || texto[i] == '+')) negativo = texto[i++] == '-';
  long long v = 0;
  // Capping after each digit keeps v * 10 from overflowing: "99999999999" gives 2147483647, and
  // with a minus sign -2147483647.
  for (; i < texto.size() && texto[i] >= '0' && texto[i] <= '9'; ++i)
    v = std::min<long long>(v * 10 + (texto[i] - '0'), INT_MAX);
  return negativo ? -v : v;
}

bool NumeroEntero(std::string_view texto, long long& valor) {
  texto = text::trim(texto);
  std::size_t i = texto.empty() || (texto[0] != '-' && texto[0] != '+') ? 0 : 1;
  // A lone sign or an empty text has no digits and is refused.
  if (i == texto.size() || texto.size() > 12) return false;
  for (std::size_t k = i; k < texto.size(); ++k)
    if (texto[k] < '0' || texto[k] > '9') return false;
  valor = NumeroInicial(texto);
  return true;
}

std::string TextoColor(int32_t color) {
  std::string s = std::to_string(color);
  // -2147483643 takes 11 characters in decimal, so it is stored as "$80000005".
  if (s.size() <= 10) return s;
  char hex[16];
  std::snprintf(hex, sizeof hex, "$%08X", static_cast<uint32_t>(color));
  return hex;
}

int32_t LeerColor(const dbf::RowView& r, std::string_view campo) {
  const std::string s(text::trim(r.asString(campo)));
  // At most eight hex digits are let through, so stoul neither throws nor exceeds 32 bits; the
  // cast turns "$80000005" back into -2147483643.
  if (s.size() > 1 && s.size() <= 9 && s[0] == '$' &&
      s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos)
    return static_cast<int32_t>(std::stoul(s.substr(1), nullptr, 16));
  long long v = 0;
  if (!NumeroEntero(s, v) || v > INT32_MAX || v < INT32_MIN) return kColorLimite;
  return static_cast<int32_t>(v);
}

void Volcar(TablaDatos& t) {
  if (!t.Active()) return;
  dbf::Table& c = t.T();
  if (c.state() == dbf::Table::State::Edit || c.state() == dbf::Table::State::Insert) {
    if (c.modified())
      c.post();
    else
      c.cancel();
  }
  c.flush();
}

}  // namespace vardes::campos
