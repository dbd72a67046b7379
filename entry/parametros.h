#pragma once
// The general parameters of a data set (ParametrosGenerales, core/modelo.h:
// the week grid, the cuts of the day, the daily limits of new teachers and the
// seven options) as one value that the parameters dialog edits, checks and
// applies at once; the move of a
// placed data set to a week grid of another size; and the default session
// pattern of a line's hours.
//
// The dialog works on a copy: nothing reaches the model until the whole input
// was checked and, when sessions or cell texts fall outside a smaller week,
// the user agreed. A resize keeps every session whose ring still fits at the
// same day and hour, and takes out whole rings (never part of a block or of a
// connection column) that do not.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cambio_semana.h"
#include "core/modelo.h"

namespace vardes {

// The parameters the model holds now.
ParametrosGenerales ParametrosDe(const Modelo& m);

// Ticks the options that some line of the model uses, whatever p says: a
// line with two or more rooms (or a room pattern) needs the indeterminate
// room, a teacher pattern the indeterminate teacher, a flexible connection
// number the flexible connections. Reads the model only.
void OpcionesDeLineas(const Modelo& m, ParametrosGenerales& p);

// What is wrong with a set of parameters, in the order the checks run.
enum class FalloParametros {
  Ninguno,
  DiasFuera,           // days not 1..7
  HorasFuera,          // hours not 1..20
  LimitesFuera,        // daily maximum or minimum not 0..20
  CortesNoAcumulados,  // a cut after an empty one
  CortesFueraDelDia,   // a cut not inside the day, or not after the one before
  AsigMediasHoras,     // half hours switched off while a line's hours use them
  SesionesEnMedio,     // ... while a session starts on a half hour
  TextosEnMedio,       // ... while a cell text sits on a half hour
};
FalloParametros ValidarParametros(const Modelo& m, const ParametrosGenerales& p);
// The message key and built-in text of a fault (empty for Ninguno).
struct TextoFallo {
  const char* Clave;
  const char* Texto;
};
TextoFallo TextoDeFallo(FalloParametros f);

// What a move to a week of `dias` days of `horas` hours does to the placed
// sessions and the cell texts. Reads the model only.
struct PlanRedimension {
  int32_t Dias = 0;
  int32_t Horas = 0;
  // Real sessions that are taken out: every member of each ring that has a
  // member outside the new week (or crossing the new end of the day).
  std::vector<int32_t> SesionesQuitadas;
  // Placed sessions that stay at their day and hour under a new cell index.
  int32_t SesionesMovidas = 0;
  // Cell-text slots that lie outside the new week and are freed.
  std::vector<int32_t> TextosQuitados;
  // Preference clauses whose day or hours lie outside the new week.
  std::vector<ClausulaQuitada> ClausulasQuitadas;
  bool Cambia() const { return !SesionesQuitadas.empty() || !TextosQuitados.empty() || !ClausulasQuitadas.empty(); }
};
PlanRedimension PlanearRedimension(const Modelo& m, int dias, int horas);

// Moves the model to a week of `dias` days (1..7) of `horas` hours (1..20) and
// sets Dias and Horas; other sizes change nothing and give false. Every cell
// keeps its day and hour: availability strings (entities and lines) and every
// layer of the occupancy grids move, the new cells open free ("." and -1); the
// rings of the plan are taken out first, the cell texts of the plan freed,
// the clauses of the plan taken out (the others keep inside the new day; on
// fewer days, a number-of-days clause above them asks for every day).
bool Redimensiona(Modelo& m, int dias, int horas);

// The placed blocks that parameters `p` would leave across a cut of the day
// (their first sessions): blocks that stay on the timetable and crossed no
// cut before.
std::vector<int32_t> BloquesNuevosSobreCorte(const Modelo& m, const ParametrosGenerales& p);

// Stores checked parameters into the model: resizes first when the week
// changes, then every value. DatosModificados is set when anything changed;
// a change of the half hours (the session unit) clears SesionesAlDia so that
// the sessions are built again.
void AplicarParametros(Modelo& m, const ParametrosGenerales& p);

// The session pattern proposed for a line's hours ("2", "12", "1\xBD"): up to
// 14 hours one-hour sessions (and a half hour), up to 28 hours two-hour
// sessions and the rest, beyond that nothing.
std::string SesionesPorDefecto(std::string_view nhoras);

// The rules the line grids apply to the row under the cursor each time it
// moves: a subject typed as "." becomes "-" (rule A); otherwise, when asked
// for (the subject-line grids), hours given without a pattern get the default
// pattern (rule B). The field to write and its value, or nothing.
struct CambioCelda {
  std::string Campo;
  std::string Valor;
  bool operator==(const CambioCelda&) const = default;
};
std::optional<CambioCelda> ReglaCelda(std::string_view asig, std::string_view nhoras, std::string_view sesi,
                                      bool reglaPatron);

}  // namespace vardes
