#pragma once
// The teacher reports of the solution window, one row per teacher: "Info.
// prof" (infoprof.dbf: loads placed and unplaced, gaps, time at school, free
// hours outside it, daily maximum and minimum met) and "Prof. disp"
// (profdisp.dbf: the hours in which each teacher is free); and the comments
// page: the solution's private comment and the comment of one timetable,
// copied to every timetable whose abbreviation matches a pattern.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/modelo.h"

namespace vardes {

class TDataMod;

struct FilaInfoProf {
  int32_t Num = 0;                                             // teacher slot + 1
  std::string Prof, NomProf;                                   // Windows-1252
  double Puestas = 0, SinPoner = 0, Huecos = 0, Permanen = 0;  // hours
  double HDispExt = 0;                                         // hours of the week outside the time at school
  std::string MaxMin;                                          // "Si / No": daily maximum met / daily minimum met
};
// The rows of every teacher in use, in slot order. The daily loads count the
// occupied half-slots of sessions not of type "G", against MAXHDIA and
// MINHDIA in hours.
std::vector<FilaInfoProf> FilasInfoProf(const Modelo& m);

struct FilaProfDisp {
  int32_t Num = 0;
  std::string Prof, NomProf;
  // Day d, hour h (from 0) at d * MAX_HORAS + h: the teacher has neither half of that hour.
  std::array<bool, std::size_t{MAX_DIAS} * MAX_HORAS> Libre{};
};
std::vector<FilaProfDisp> FilasProfDisp(const Modelo& m);
// The column of day d and hour h of profdisp.dbf ("L1" ... "D20").
std::string ColumnaProfDisp(int dia, int hora);

// Rebuild the report's table from the rows (as EscribirListaSoluc does).
void EscribirInfoProf(TDataMod& dm, const std::vector<FilaInfoProf>& filas);
void EscribirProfDisp(TDataMod& dm, const std::vector<FilaProfDisp>& filas);

// The texts of the comments page (UTF-8, lines separated by "\n").
struct PaginaComentarios {
  std::string Solucion;    // the private comment of the whole solution
  std::string Individual;  // the comment of the timetable shown
  std::string Aplicar;     // the abbreviations that receive it ("*" patterns)
};
// What the page shows for the timetable of entity `entidad` of the kind.
// Each entity is left with one comment record on the way.
PaginaComentarios LeerComentarios(Modelo& m, TipoRecurso tipo, int entidad);
// Stores the page: the solution comment (its first 1190 characters) and the
// individual comment (its first 299) for every entity of the kind whose
// abbreviation matches the first 10 characters of Aplicar. An empty
// individual comment stores nothing: the comments of the matching entities
// stay. A page
// that stores other text than the data set had marks it modified. The
// window stores the page when it is left, before the data set is saved and
// before a command asks whether to save it.
void GuardarComentarios(Modelo& m, TipoRecurso tipo, const PaginaComentarios& p);

}  // namespace vardes
