#pragma once
// What a change of the week's shape does to what the data state by day and
// hour, shared by the general parameters (a week of other days or hours) and
// the structure edits (one hour or day inserted or deleted): every preference
// clause follows its day and hours, and a clause whose day or hours no longer
// exist goes. And how both roads name what such a change takes out (placed
// classes, free cell texts, clauses) before the user agrees to it, so that
// they say it alike.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/archivo_datos.h"
#include "core/modelo.h"

namespace vardes {

// How a change moves a clause: the new day of an old one (-1: the day goes),
// the new half-slot bound of an old one (`fin` for a range's end), and the
// new week.
struct MapaSemana {
  std::function<int(int)> Dia;
  std::function<int(int, bool)> Limite;
  int Dias = 0;
  int Horas = 0;
  // A number of days above the new week's days asks for the whole week.
  bool MenosDias = false;
};

// A week of `dias` days of `horas` hours in place of the model's: every day
// and hour keeps its place; what lies past the new week goes.
MapaSemana MapaRedimension(const Modelo& m, int dias, int horas);

// A week `de` laid on another, `a` (the data set's weeks of two moments):
// a day letter goes to the day of its weekday; a range's bounds go with the
// hours of their identity, so that a range closes up over hours `a` lacks
// and takes in no hour `a` gained at its ends; what has no day or hour in
// `a` goes.
MapaSemana MapaEntreSemanas(const SemanaDatos& de, const SemanaDatos& a);

// A line's own rules written in week `de` (its preference clauses, its
// availability) laid on week `a`, as its sessions are: each cell and each
// clause by its weekday and hour. Returns the display text of each clause
// whose day or hours `a` lacks, which goes. An unknown week `de` lays
// nothing.
std::vector<std::string> ReglasEnOtraSemana(TCodigoPref& pref, TCuadro& cuadro, const SemanaDatos& de,
                                            const SemanaDatos& a);

// A clause taken out: whose ("Profesor ANA", "Línea MAT 1A ANA") and its
// display text (UTF-8).
struct ClausulaQuitada {
  std::string Dueno;
  std::string Clausula;
};

// Every whole clause of one code follows the change: the bounds of a range
// move with their hours (inside the new day), a day letter with its day. A
// clause whose day goes, or whose range lay wholly in hours that go, goes
// (both clauses of an incompatible pair together); the others close up.
// Returns the display text of each clause taken out (a pair as one).
std::vector<std::string> MoverClausulas(TCodigoPref& pref, const MapaSemana& mapa);

// The same over the codes of every group, teacher, room and subject line.
std::vector<ClausulaQuitada> MoverClausulasModelo(Modelo& m, const MapaSemana& mapa);
// What that would take out, without changing anything.
std::vector<ClausulaQuitada> ClausulasQueSeQuitan(const Modelo& m, const MapaSemana& mapa);

// "Profesor ANA: Xx(2,3)", one per clause.
std::vector<std::string> LineasClausulas(const std::vector<ClausulaQuitada>& v);

// One line per placed session ("MAT 1A PEP, LUNES (6.0)"; the sessions of a
// block that starts at one cell once) and per free cell text ("«RECREO»
// 1A, LUNES (4.0)"); `dia` names a day (UTF-8).
std::vector<std::string> LineasSesiones(const Modelo& m, const std::vector<int32_t>& sesiones,
                                        const std::function<std::string(int)>& dia);
std::vector<std::string> LineasTextosCelda(const Modelo& m, const std::vector<int32_t>& textos,
                                           const std::function<std::string(int)>& dia);

// The question before a change of the week takes out classes, free texts or
// clauses, each kind under its heading, ending in "¿Seguir?" (UTF-8).
std::string TextoQuitarDeLaSemana(const std::vector<std::string>& sesiones, const std::vector<std::string>& textos,
                                  const std::vector<std::string>& clausulas);

}  // namespace vardes
