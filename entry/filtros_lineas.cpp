/*
 * Builds row filters for the subject lines, each pairing a predicate that decides with an
 * expression text that describes it. Simple comparisons share one condition type, the single-room
 * filter counts filled fields, and the combo filter joins its conditions with AND. The predicates
 * hold copies of their values, so they stay valid after the caller's texts are gone.
 */
#include "entry/filtros_lineas.h"

#include <cstdio>
#include <vector>

#include "platform/text.h"

namespace vardes {

namespace {

// Fixed-width fields come padded with blanks, so both sides of a comparison pass through here;
// leading blanks still count.
std::string_view SinBlancosFinales(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// FIELD='value' on a text field.
struct Condicion {
  std::string campo;
  std::string valor;
  bool Cumple(const dbf::RowView& r) const {
    return SinBlancosFinales(r.view(r.fieldIndex(campo))) == SinBlancosFinales(valor);
  }
  std::string Texto() const { return campo + "='" + valor + "'"; }
};

FiltroLineas Igual(const std::string& campo, std::string_view valor) {
  Condicion c{campo, std::string(valor)};
  return {c.Texto(), [c](const dbf::RowView& r) { return c.Cumple(r); }};
}

FiltroLineas Ninguna(const std::string& campo) {
  return {campo + "='####'", [](const dbf::RowView&) { return false; }};
}

// The lines whose only room is `a`, in whichever of the five fields it stands.
FiltroLineas SolaAula(std::string_view a) {
  std::string texto;
  for (int k = 0; k < 5; ++k) {
    texto += "(";
    for (int j = 0; j < 5; ++j) {
      if (j) texto += j == 2 || j == 4 ? "  AND " : " AND ";
      texto += "(AULA" + std::to_string(j) + "='" + (j == k ? std::string(a) : std::string()) + "')";
    }
    texto += k < 4 ? ") OR " : ")";
  }
  const std::string aula(SinBlancosFinales(a));
  // With room "A1", a line with only AULA2 filled by "A1" passes. AULA0 "A1" plus AULA3 "B2"
  // fails, and so does "A1" in two fields, since filled fields are counted and not distinct rooms.
  return {texto, [aula](const dbf::RowView& r) {
            int llenas = 0;
            bool esta = false;
            for (int j = 0; j < 5; ++j) {
              std::string_view v = SinBlancosFinales(r.view(r.fieldIndex("AULA" + std::to_string(j))));
              if (v.empty()) continue;
              ++llenas;
              esta = esta || v == aula;
            }
            return llenas == 1 && esta;
          }};
}

}  // namespace

std::string TextoConexion(int n) {
  char b[16];
  // Three digits are a minimum width: 4 gives "004" and 1234 stays "1234". The buffer holds any
  // 32-bit int with its sign.
  std::snprintf(b, sizeof b, "%03d", n);
  return b;
}

FiltroLineas FiltroRecurso(TipoRecurso tipo, std::string_view abrev, bool sinFilas) {
  switch (tipo) {
    case TipoRecurso::Profe:
      return sinFilas ? Ninguna("PROF") : Igual("PROF", abrev);
    case TipoRecurso::Grupo:
      return sinFilas ? Ninguna("GRUP") : Igual("GRUP", abrev);
    case TipoRecurso::Aula:
      break;
  }
  if (sinFilas) return Ninguna("AULA0");
  if (SinBlancosFinales(abrev) == "*")
    return {"AULAN='29998'", [](const dbf::RowView& r) { return r.asInt(r.fieldIndex("AULAN")) == VARIOS; }};
  return SolaAula(abrev);
}

FiltroLineas FiltroConexion(std::string_view abrev, bool flexible) {
  return Igual(flexible ? "NCONFLEX" : "NCON", abrev);
}

// Nullopt and an empty filter mean different things to the caller: the first keeps the filter in
// force, the second removes all conditions.
std::optional<FiltroLineas> FiltroCombos(const TextosFiltro& textos, const std::function<bool(int)>& flexible) {
  std::vector<Condicion> condiciones;
  const std::pair<const char*, const std::string*> combos[] = {
      {"ASIG", &textos.Asig}, {"PROF", &textos.Prof}, {"GRUP", &textos.Grup}, {"AULA0", &textos.Aula}};
  for (const auto& [campo, texto] : combos)
    if (!text::trim(*texto).empty()) condiciones.push_back({campo, *texto});
  const std::string conex(text::trim(textos.Conex));
  if (!conex.empty()) {
    long long n = 0;
    std::size_t usados = 0;
    try {
      // stoll throws on "abc" and on a number too large for it, but accepts "12a" after reading 2
      // characters; the length comparison below rejects that one.
      n = std::stoll(conex, &usados);
    } catch (const std::exception&) {
      return std::nullopt;
    }
    if (usados != conex.size()) return std::nullopt;
    // The range test precedes the narrowing to int. 0 or 1000 adds no condition, yet the other
    // combos still apply.
    if (n > 0 && n < 1000) {
      const int numero = static_cast<int>(n);
      condiciones.push_back({flexible && flexible(numero) ? "NCONFLEX" : "NCON", TextoConexion(numero)});
    }
  }
  if (condiciones.empty()) return FiltroLineas{};
  FiltroLineas f;
  // Subject "MAT" with connection "4", not flexible, reads ASIG='MAT' AND NCON='004'.
  for (const Condicion& c : condiciones) f.Expresion += (f.Expresion.empty() ? "" : " AND ") + c.Texto();
  f.Predicado = [condiciones](const dbf::RowView& r) {
    for (const Condicion& c : condiciones)
      if (!c.Cumple(r)) return false;
    return true;
  };
  return f;
}

}  // namespace vardes
