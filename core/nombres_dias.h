#pragma once
// The names of the days of a data set's week. They belong to the data set:
// its settings file keeps them, and they move with their days when a day is
// inserted or deleted. The language gives them to a week that has none of its
// own (a new data set, one read without its settings file), and a change of
// language renames each day that carries one of the old language's weekday
// names; a name of the school's own stays as it is.
#include <array>
#include <string>
#include <string_view>

#include "core/configuracion.h"

namespace vardes {

// The seven weekday names of a language, Monday first, in Windows-1252.
using NombresSemana = std::array<std::string, 7>;

// The names the open language file gives ("SLunes" .. "SDomingo"; the Spanish
// ones where it has none), cut to a day-name field.
NombresSemana NombresDelIdioma();

// The weekday (0 Monday .. 6 Sunday) a day name stands for: one of `idioma`'s
// names, or a Spanish weekday name as the program writes them, in any letter
// case, with or without accents; -1 for a name of the school's own.
int DiaDeLaSemana(std::string_view nombre, const NombresSemana& idioma);

// Every day takes the open language's name of its place.
void PonerNombresDelIdioma(Configuracion& c);

// After the language changed from `antes` to the open one: a day named after
// a weekday whose name the language changed takes the open language's name
// of that weekday. The same language again renames nothing.
void TraducirNombresDias(Configuracion& c, const NombresSemana& antes);

// The four words printed on timetables in a language, in the order of
// TituloImpresion (teacher, group, room, timetable), in Windows-1252.
using TitulosIdioma = std::array<std::string, 4>;
TitulosIdioma TitulosDelIdioma();

// After the language changed from `antes` to the open one: a printed word
// that is the former language's (or the program's own default) in any letter
// case takes the open language's, when the language changed it; a word of
// the school's own stays.
void TraducirTitulos(Configuracion& c, const TitulosIdioma& antes);

// The weekday (0 Monday .. 6 Sunday) a new day at place `dia` is, the other
// places having the weekdays `semana` gives them (-1 none, or not yet): the
// weekday it is in the order of the week, from the weekdays the places
// around it do not take: its own place's, when that falls between the
// weekday before it and the one after it and no place takes it; else the
// first weekday between them that none takes; after the last weekday of the
// week, the first that none takes (the week goes on); else -1, with no
// weekday between its neighbours. A Tuesday-to-Friday week makes a day
// inserted before Tuesday Monday, the places after it Saturday, Sunday,
// Monday.
int DiaSemanaNuevo(const std::array<int, 7>& semana, int dia);

// The name of a day of weekday `w` at place `dia`: the open language's name
// of the weekday; for none (-1), "Día" and the place's number.
std::string NombreDeDia(int w, int dia);

// The name of a new day at place `dia` (or of a place past the week), the
// other places named in `nombres` (an empty one not yet): NombreDeDia of the
// weekday DiaSemanaNuevo gives it among the weekdays the names stand for.
std::string NombreDiaNuevo(const char (&nombres)[7][LON_NOMBRE_DIA], int dia);

}  // namespace vardes
