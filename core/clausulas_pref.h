#pragma once
// The clauses of a preference code: ten clauses of four characters (day,
// code, first and last half-slot bound stored as '0' + value). Read by the
// availability strings and by the preference evaluation alike.
#include <cstddef>
#include <cstring>

namespace vardes {

// Clauses and characters of a preference code (a buffer of 41 bytes).
inline constexpr int kClausulasPref = 10;
inline constexpr std::size_t kLongCodigoPref = 40;

// True when the code holds no clause at all (first character zero).
inline bool PrefVacia(const char* codigo) {
  return codigo == nullptr || codigo[0] == 0;
}

// One clause of a code: day, code and the two half-slot bounds ('0' + value).
struct ClausulaPref {
  char dia;
  char cod;
  char desde;
  char hasta;
  int Desde() const { return desde - '0'; }
  int Hasta() const { return hasta - '0'; }
};
static_assert(sizeof(ClausulaPref) == 4);

// The clauses of a code up to its terminator (at most ten); the characters
// missing from a last, partial clause read as zero. Nothing past the
// terminator or the 40th character is read. Returns the number of clauses.
inline int ClausulasPref(const char* codigo, ClausulaPref (&clausulas)[kClausulasPref]) {
  std::memset(clausulas, 0, sizeof clausulas);
  if (codigo == nullptr) return 0;
  const std::size_t n = strnlen(codigo, kLongCodigoPref);
  std::memcpy(clausulas, codigo, n);
  return static_cast<int>((n + 3) / 4);
}

// A number of days ('1'..'9') above the days of a shorter week becomes that
// week's whole number of days: "5x(2,3)" on a week of four days reads
// "4x(2,3)", a clause that can still hold.
inline void LimitarNumeroDeDias(ClausulaPref& x, int dias) {
  if (dias >= 1 && x.dia >= '1' && x.dia <= '9' && x.dia - '0' > dias) x.dia = static_cast<char>('0' + dias);
}

// Every whole clause of a code limited so; true when one changed.
inline bool LimitarNumerosDeDias(char* codigo, int dias) {
  if (codigo == nullptr) return false;
  bool cambiado = false;
  const std::size_t n = strnlen(codigo, kLongCodigoPref) / sizeof(ClausulaPref);
  for (std::size_t k = 0; k < n; ++k) {
    ClausulaPref x;
    std::memcpy(&x, codigo + k * sizeof x, sizeof x);
    const char antes = x.dia;
    LimitarNumeroDeDias(x, dias);
    codigo[k * sizeof x] = x.dia;
    cambiado = cambiado || x.dia != antes;
  }
  return cambiado;
}

}  // namespace vardes
