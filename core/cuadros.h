#pragma once
// Availability strings (TCuadro): one code per half-hour cell of the week.
//   "." free            "p" avoid if possible   "x" forbidden
//   "z" absolutely forbidden   "a"/"d" place at the start/end of the interval
//   "o" the session must go here   "1".."9" (rooms) sessions taken at once
// Only the first Dias x Horas x 2 cells are meaningful; every routine here
// works on exactly those (the week grid is passed as `dias`, `horas`, or taken
// from the model). Nothing allocates.
#include "core/modelo.h"

namespace vardes {

// Writes each plain clause of a preference code over its range (later clauses
// overwrite earlier ones). With flag 0 the marks "a", "d", "o" are not written.
// Number-of-days, alternation, "B", "I" and "i" clauses are skipped.
void AplicarPref(char* cuadro, const char* codigo, int flag, int dias, int horas);

// Merges `origen` into `destino` cell by cell:
//   mode 0: ".", "p", "x", "z" of the source win when their character code is
//           greater than the target's; other source codes are ignored;
//   mode 1: marks only: "a" over "." or "d"; "d" over "a"; "o" over ".", "p",
//           "a", "d";
//   mode 2: mode 0 for ".", "p", "x", "z"; "a" over "." or "d"; "d" over ".";
//           "o" over ".", "p", "a", "d"; room digits ignored.
// Any other mode changes nothing.
void MezclarCuadro(char* destino, const char* origen, int modo, int dias, int horas);

// Applies the code (flag = mode) to an all-"." string and merges that into
// `destino` with the same mode.
void MezclarPref(char* destino, const char* codigo, int modo, int dias, int horas);

// Sessions a room takes at once over cells [primera, primera + num): the
// minimum over the span of "z" and "0" -> 0, "1".."9" -> the digit, and the
// other codes -> 1; 9 for an empty span. Cells outside the string are not read.
int CapacidadCuadro(const char* cuadro, int primera, int num);

// Available cells of the string after merging the code (mode 0) into a copy:
// ".", "p", "o", "a", "d" count 1 and "1".."9" their digit; less what the
// code's number-of-days clauses reserve. `codigo` may be null.
int CeldasDisponibles(const char* cuadro, const char* codigo, int dias, int horas);

// The same with the week grid of the model.
inline void AplicarPref(const Modelo& m, char* cuadro, const char* codigo, int flag) {
  AplicarPref(cuadro, codigo, flag, m.Dias, m.Horas);
}
inline void MezclarCuadro(const Modelo& m, char* destino, const char* origen, int modo) {
  MezclarCuadro(destino, origen, modo, m.Dias, m.Horas);
}
inline void MezclarPref(const Modelo& m, char* destino, const char* codigo, int modo) {
  MezclarPref(destino, codigo, modo, m.Dias, m.Horas);
}
inline int CeldasDisponibles(const Modelo& m, const char* cuadro, const char* codigo) {
  return CeldasDisponibles(cuadro, codigo, m.Dias, m.Horas);
}

// Merges into `destino` (prepared by the caller, as a rule all ".") the
// combined availability of the line: its own string and code, those of its
// teacher, group and room (when they name a real slot), and its own code once
// more so that its marks come last. A line in a connection (NCon not VACIO)
// merges every line of that connection in slot order.
void CuadroAsig(const Modelo& m, const TAsig& asig, char* destino, int modo);

}  // namespace vardes
