#pragma once
// The department planning lines turned into subject lines: the marked lines
// of one department are checked (levels, courses, group counts, teachers'
// groups, hours, session patterns, types) and, when none has an error, each
// is expanded into one subject line per group, with its teacher; lines that
// exist for the same subject and group only take the new teacher. Lines with
// an indeterminate teacher also fill the subjects-of-teachers row of their
// subject, level and course. Everything works on the model; the caller
// rebuilds asig.dbf and asigprof.dbf afterwards.
#include <functional>
#include <string>
#include <vector>

#include "core/modelo.h"

namespace vardes::setup {

// The slots of the groups of a level and course, in slot order.
std::vector<int> GruposDeNivelCurso(const Modelo& m, std::string_view nivel, std::string_view curso);
// The groups a list of letters ("A,C") names in a level and course, in list
// order (at most 20); an empty text names none.
std::vector<int> GruposDeLista(const Modelo& m, std::string_view nivel, std::string_view curso, std::string_view lista);

// One row of the error list: TABLA "DEPART", LINEA (the line's number - 1, or
// -1 for the header and the closing row), ITEM; the text in UTF-8.
struct ErrorDepart {
  std::string Texto;
  int Linea, Item;
};

struct ResultadoCrearDepart {
  std::vector<ErrorDepart> Errores;  // header first when the run checked lines
  bool HayErrores = false;
  int LineasCreadas = 0;    // new subject lines
  int LineasCambiadas = 0;  // existing lines that took a new teacher
};

// `numero(slot)`: the display number N of a planning slot. Nothing changes
// when any line has an error, or when more lines would be made than the model
// can hold (reported as an error too).
ResultadoCrearDepart CrearAsignaturasDepart(Modelo& m, const std::string& depart,
                                            const std::function<int(int slot)>& numero);

// Planning lines built from subject lines, into department `depart`: with
// `seleccion` those subject-line slots whatever their teacher (sending a
// selection); without it every line whose single teacher belongs to `depart`
// (rebuilding). A line of the department with the same subject, level, course
// and pattern takes the group (and its teacher) when it lacks it; otherwise a
// new, inactive line is made. Rebuilding leaves a group that such a line of
// any department holds already. Existing lines are kept; doing it twice changes
// nothing the second time. The data set is marked changed only when a line
// was made or took a group. Returns the number of subject lines that found no
// free planning slot.
int LineasDepartDesdeAsig(Modelo& m, const std::string& depart, const std::vector<int>* seleccion);

// Total hours of the department's lines (active or not): NGRUPOS x hours per group.
double TotalHorasDepart(const Modelo& m, const std::string& depart);
// Total hours of one line (its THORAS): `ngrupos` x the hours per group `nhoras` ("2½").
double TotalHorasLinea(long long ngrupos, std::string_view nhoras);

}  // namespace vardes::setup
