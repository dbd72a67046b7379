#pragma once
// Preference codes: ten clauses of four characters (day, code, first and last
// half-slot bound stored as '0' + value) and their display text such as
// "Lx(1,3),Mz(0,2)". Also the reading of hour texts ("2", "1½") as half-slots.
//
// A code buffer is 41 bytes (40 characters and a terminator). Text is
// Windows-1252: "½" is the single byte 0xBD.
#include <cstddef>
#include <string>
#include <string_view>

namespace vardes {

// Characters of a preference code (ten clauses of four) and the width of the
// PREF text field of the working tables.
inline constexpr int kClausulasPref = 10;
inline constexpr std::size_t kLongCodigoPref = 40;
inline constexpr std::size_t kLongTextoPref = 80;

// The byte "½" of Windows-1252.
inline constexpr char kMedio = '\xBD';

// Half-slots given by an hour text of at most three characters: "2" -> 4,
// "12" -> 24, "1½" -> 3, "½" -> 1; reading stops at the first character that
// is neither a digit nor a final "½"; an empty text gives 0.
int LeerHoras(std::string_view texto);

// Reads the display text into a code buffer of 41 bytes (cleared first).
// Up to 80 characters of text are considered; reading stops at the first
// clause it cannot read and keeps the clauses read before. The character taken
// as a day letter is upper-cased in the text itself. `dias` and `horas` are the
// week grid (a number-of-days digit above `dias` means every day; bounds are
// limited to the end of the day).
void TextoAPref(char* codigo, char* texto, int dias, int horas);
void TextoAPref(char* codigo, std::string& texto, int dias, int horas);

// Writes the display text of a code into `texto`, a buffer of `tam` bytes that
// is zero-filled first; three clauses to a line ("\r\n" between lines). The
// text is always zero-terminated. When the whole text does not fit, only the
// leading clauses that fit whole are written (an incompatible pair is kept or
// dropped as one) and the result is false.
bool PrefATexto(const char* codigo, char* texto, std::size_t tam);

// True when the code holds no clause at all (first character zero).
inline bool PrefVacia(const char* codigo) { return codigo == nullptr || codigo[0] == 0; }

// One clause of a code: day, code and the two half-slot bounds ('0' + value).
struct ClausulaPref {
  char dia;
  char cod;
  char desde;
  char hasta;
  int Desde() const { return desde - '0'; }
  int Hasta() const { return hasta - '0'; }
};

// The clauses of a code up to its terminator (at most ten); the characters
// missing from a last, partial clause read as zero. Nothing past the
// terminator or the 40th character is read. Returns the number of clauses.
int ClausulasPref(const char* codigo, ClausulaPref (&clausulas)[kClausulasPref]);

}  // namespace vardes
