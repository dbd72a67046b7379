#pragma once
// The rules of the data that the placed timetable breaks: a block on a cell
// forbidden ('x' or 'z') to its line, group, teacher or room; a block that
// takes part in breaking a special clause that binds as a prohibition (a
// number of days coded 'x' or 'z', incompatible ranges, free parts of the
// day) of its group, teacher, room or line; a teacher with more hours on a day
// than the daily maximum allows (as the run keeps it, a maximum of 0 admits
// no class); a
// block of a subject on a day its group already has that subject in another
// block (as a drag judges it: unless both are of type 'B', or both of type
// 'G'); a block across a cut of the day, where a part of the day could hold
// it; a room holding more classes at once than its cells admit (each class
// over its own cells); a class of a line with a room list or pattern, or a
// teacher set, with no room or teacher chosen. An edit of the data (a cell marked, a limit
// lowered, a line's teacher replaced) compares the breaks before and after
// it, so that it can name what it leaves newly broken and the user decides.
//
// Reads the model only: the occupancy grids, the session records, the
// availability strings and preference codes. Texts are UTF-8.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/modelo.h"

namespace vardes {

enum class ReglaIncumplida : uint8_t {
  CeldaProhibida,
  Clausula,
  HorasDiaProfesor,
  MateriaRepetida,
  Corte,
  CapacidadAula,  // a room holds more classes at once than its cells admit
  SinAula,        // a class of a line with a room list or pattern has no room chosen
  SinProfesor,    // a class of a line with a teacher set has no teacher chosen
};
// Whose rule: the block's own line, or its group, teacher or room.
enum class DuenoRegla : uint8_t { Linea, Grupo, Profe, Aula };

struct Incumplimiento {
  ReglaIncumplida Regla = ReglaIncumplida::CeldaProhibida;
  DuenoRegla Dueno = DuenoRegla::Linea;
  int32_t Indice = -1;      // the line's slot, or the group's, teacher's or room's
  int32_t Linea = -1;       // the block's line; -1 for a teacher's day
  int32_t Celda = -1;       // the block's first cell; a teacher's day: the day
  int32_t Sesion = -1;      // a session of the block, to name it; -1 for a teacher's day
  int32_t Medias = 0;       // a teacher's day: the half-hour cells taught that day; a room: its classes at once
  int32_t Asignatura = -1;  // the subject the group has twice that day; -1 for the other rules
  int32_t Admite = -1;      // a room: the classes it admits at once over the block's cells

  // Two breaks are the same when they are of one rule, one owner and one
  // block (or day), and, for a subject twice a day, of one subject; the
  // session numbers and the hours do not count.
  bool MismaClave(const Incumplimiento& o) const {
    return Regla == o.Regla && Dueno == o.Dueno && Indice == o.Indice && Linea == o.Linea && Celda == o.Celda &&
           Asignatura == o.Asignatura;
  }
  bool operator<(const Incumplimiento& o) const;
};

// Whether a block of `largo` half-slots from half-slot `franja` of a day of
// `horas` hours runs across one of `cortes` (a cut c starts a part of the day
// at hour c; cuts outside the day count for nothing). A block longer than
// every part of the day cannot help crossing one: it crosses none.
bool CruzaCorte(const int32_t (&cortes)[NUM_CORTES], int horas, int franja, int largo);

// Whether placed session x starts a block that crosses a cut of its data
// set's day.
bool SobreCorte(const Modelo& m, const TSesion& x);

// The first session of every placed block of `m` that crosses a cut of
// `cortes` in a day of `horas` hours, each block at its day and hour (blocks
// that would no longer fit in such a day are left out).
std::vector<int32_t> BloquesSobreCortes(const Modelo& m, const int32_t (&cortes)[NUM_CORTES], int horas);

// Which sessions take part: null for all of them.
using FiltroSesiones = std::function<bool(const TSesion&)>;

// Every break of the placed timetable, sorted by owner, rule and block; only
// the blocks (and the teachers' days) the filter lets through when given.
std::vector<Incumplimiento> Incumplimientos(const Modelo& m, const FiltroSesiones& filtro = {});

// What `despues` holds that `antes` did not: a new break, or a teacher's day
// that got more hours over its maximum.
std::vector<Incumplimiento> NuevosIncumplimientos(const std::vector<Incumplimiento>& antes,
                                                  const std::vector<Incumplimiento>& despues);

// Adds to `a` the breaks of `b` it does not hold (a teacher's day keeps the
// larger count).
void JuntarIncumplimientos(std::vector<Incumplimiento>& a, const std::vector<Incumplimiento>& b);

// One line per break, for the messages that name them: "MAT 1A PEP, LUNES
// (2.0): celda prohibida para el profesor PEP", "Profesor PEP, MARTES: 6
// horas, más de las 5 por día". `dia` names a day (the data set's names).
std::vector<std::string> LineasIncumplimientos(const Modelo& m, const std::vector<Incumplimiento>& v,
                                               const std::function<std::string(int)>& dia);

// The lines of a message that names sessions, each indented, one a line; past
// `maximo` lines the rest is counted ("... y 12 más"), so that the box fits
// the screen (UTF-8).
inline constexpr std::size_t kLineasAcotadas = 20;
std::string ListaAcotada(const std::vector<std::string>& lineas, std::size_t maximo = kLineasAcotadas);

// The special clause that session x, covering `largo` cells from `celda`,
// takes part in breaking (its span covers a cell of the clause's ranges):
// 2 one that binds as a prohibition, 1 one coded 'p', 0 none. The clauses are
// those of its group, teacher and room (reassigned, own or chosen) and of its
// line.
int ClausulaRotaEnSpan(const Modelo& m, const TSesion& x, int celda, int largo);

}  // namespace vardes
