#pragma once
// Read-only measures over the model: joined timetable cells, session pattern
// elements, gaps and badly placed cells of an entity, weekly loads in
// half-slots and the weighted load of a group. Nothing here changes the model
// or allocates.
#include <string_view>
#include <vector>

#include "core/modelo.h"

namespace vardes {

// 1 when ring a at cell ca and ring b at cell cb show the same classes for
// entity `indice` of the kind: the same subject lines with the same effective
// group, teacher and room. 0 when any argument is negative.
int CeldasIguales(const Modelo& m, int a, int b, int ca, int cb, TipoRecurso tipo, int indice);
// The same comparing the effective group and teacher only.
int CeldasIgualesGP(const Modelo& m, int a, int b, int ca, int cb, TipoRecurso tipo, int indice);

// Element k (from 0) of a session pattern: '(' ')' '.' as themselves, a
// session length in cells for a digit ("2" -> 4, "1\xBD" -> 3); 0 past the end.
int DecodificarSesion(std::string_view patron, int k);
// The sessions a pattern makes, in order: its elements as DecodificarSesion
// gives them, less those of no length (a "0" not followed by "\xBD", a
// character that is none of a pattern's), which make no session and end
// nothing: "101" makes two sessions of an hour.
std::vector<int> ElementosSesion(std::string_view patron);
// Cells of all the lengths of a pattern (marks not counted).
int CeldasPatron(std::string_view patron);

// Counters of HuecosRecurso.
struct ResultadoHuecos {
  int Huecos = 0;      // empty cells between occupied ones within each part of a day
  int Prohibidas = 0;  // occupied cells coded "x" or "z"
  int Evitadas = 0;    // occupied cells coded "p", "x" or "z"
};
// Gaps and badly placed cells of entity i of the kind, measured on its
// availability with its preference code applied.
ResultadoHuecos HuecosRecurso(const Modelo& m, TipoRecurso tipo, int i);

// Weekly load in cells of a group, teacher or room.
int HorasGrupo(const Modelo& m, int g);
int HorasProfe(const Modelo& m, int p);
int HorasAula(const Modelo& m, int a);
// HorasGrupo, HorasProfe or HorasAula for kind 1, 2 or 3; 0 for another kind.
int HorasRecurso(const Modelo& m, int tipo, int indice);

// Cells of the subject's indeterminate-teacher line ("*") in the first group of
// that level and course that has one; 0 when none.
double HorasAsigCurso(const Modelo& m, std::string_view asig, std::string_view nivel, std::string_view curso);

// 1 + (weighted load of group g) / divisor, or 1 when the divisor is not
// positive. The weighted load sums the subject's weight times the line's
// hours in cells, counting only the first line of each connection.
int CargaPonderadaGrupo(const Modelo& m, int g, int divisor);

}  // namespace vardes
