#pragma once
// Preference codes: ten clauses of four characters (day, code, first and last
// half-slot bound stored as '0' + value) and their display text such as
// "Lx(1,3),Mz(0,2)". Also the reading of hour texts ("2", "1½") as half-slots.
//
// A code buffer is 41 bytes (40 characters and a terminator). Text is
// Windows-1252: "½" is the single byte 0xBD.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/clausulas_pref.h"
#include "core/modelo.h"

namespace vardes {

// The width of the PREF text field of the working tables.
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

// ---------------------------------------------------------------------------
// Evaluation against a timetable. Grids are read, never written.
//
// A clause's range is "used" on a day, for a candidate span of `largo` cells
// from c, when a cell of the range on that day is occupied, or when none is
// and the span covers a cell of it: a block is judged on every cell it covers.

// Alternation state of session s (of a real subject line) if it sat at `celda`,
// with the caller's level 0 to 3:
//    3  no test applies, or level 2/3 met (no neighbouring day holds the subject)
//    2  the line's alternation clause ("Alt") is met
//    1  level 1 met (the subject is not on three days in a row)
//    0  level 1, 2 or 3 broken
//   -1  the alternation clause is broken
int EstadoAlternancia(const Modelo& m, const TSesion& s, int celda, int nivel);

// Shortfall of the special clauses of a code on an occupancy grid (280 session
// indices, -1 free) for a session about to cover `largo` cells from `celda`:
// 0 when every clause holds, else the shortfall of the first that does not.
// `minimo` ("p", "x" or "z") is the least code of the number-of-days clauses
// that take part. With `soloTocadas` only the clauses whose ranges the span
// covers count: for a placed session, those it takes part in breaking.
int EvaluarPref(const Modelo& m, const int32_t* ocupacion, const char* codigo, int celda, char minimo, int largo = 1,
                bool soloTocadas = false);

// As EvaluarPref on the grid of the session's group (else teacher, else room,
// first layer), counting as occupied only the cells held by sessions of the
// session's own subject line. 0 when the session has no such entity.
int EvaluarPrefSesion(const Modelo& m, const TSesion& s, const char* codigo, int celda, char minimo, int largo = 1,
                      bool soloTocadas = false);

// Violation score of a whole grid against a code, 0 or more: per number-of-days
// clause the days missing, per incompatible pair the ranges in use, per
// minimum-free-parts clause the parts missing on each day. A clause's surplus
// never offsets another's shortfall.
int ContarIncumplePref(const Modelo& m, const int32_t* ocupacion, const char* codigo);

// ---------------------------------------------------------------------------
// Preference count: per hour of the week, how many lines, groups, teachers or
// rooms are free or forbidden there.

// One hour's counters: free and forbidden cells of its first half, then of its
// second half. Free: ".", "a", "d", "o", "p"; forbidden: "x", "z".
struct TRecuentoHora {
  int32_t LibresPrimera;
  int32_t ProhibidasPrimera;
  int32_t LibresSegunda;
  int32_t ProhibidasSegunda;
};
// Records of a count table: day x Horas + hour.
inline constexpr int MAX_RECUENTO = MAX_DIAS * MAX_HORAS;

// What RecuentoPreferencias counts.
enum class TipoRecuento : int { Asignaturas = 0, Grupos = 1, Profes = 2, Aulas = 3 };

// Clears `tabla` (MAX_RECUENTO records) and fills its first Dias x Horas
// records. Patterns match as in CoincideComodin, case kept. Subject lines are
// counted through their combined availability, a connection once as a whole;
// groups, teachers and rooms through their strings as they stand.
void RecuentoPreferencias(const Modelo& m, std::string_view patAsig, std::string_view patGrupo,
                          std::string_view patProfe, std::string_view patAula, TipoRecuento tipo, TRecuentoHora* tabla);

// Adds the week's cells of a string to the table.
void SumarRecuento(const Modelo& m, const char* cuadro, TRecuentoHora* tabla);

// The combined availability used by the count for line `indAsig` into
// `cuadro` (280 cells); sets contados[i] for the lines it counted (MaxAsig
// flags).
void CuadroRecuento(const Modelo& m, int indAsig, std::string_view patGrupo, std::string_view patProfe,
                    std::string_view patAula, char* cuadro, uint8_t* contados);

}  // namespace vardes
