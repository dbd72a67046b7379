#pragma once
// The week of a data set as its settings describe it: the weekday each day
// is, from its name, and the minute of the day each hour starts at, from its
// start text. Exchanges with other programs and other data sets place a class
// by the day it is and the time it starts, never by the position of either in
// the grid: a school whose Monday was deleted has Tuesday in its first place.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/archivo_datos.h"
#include "core/configuracion.h"

namespace vardes {

// The weekday (0 Monday .. 6 Sunday) of each of the days 0..dias-1, whatever
// the day is called: the one the settings keep for it when the week was
// changed (-1 for a day kept as none); else, in a week whose days are all
// named after weekdays, each a later one than the day before and the week
// going round at most once (a week changed before its weekdays were kept:
// "MARTES" to "VIERNES", "DOMINGO" to "JUEVES"), the one its name stands for (DiaDeLaSemana, with the open language's
// names); else its place in the week ("Luns", "L", "Dilluns" are Monday in the first place). -1 past `dias`.
std::array<int, 7> DiasDeLaSemana(const Configuracion& c, int dias);

// Whether the settings keep the weekdays of a changed week.
bool SemanaCambiada(const Configuracion& c);

// Keeps `semana` (the weekday of each of the seven places, -1 none) as the
// weekdays of the week: it was changed. A week that a week never changed
// would be taken for (each place its weekday) keeps none.
void PonerDiasDeLaSemana(Configuracion& c, const std::array<int, 7>& semana);

// The week's first `dias` places have the weekdays `semana` gives them (-1
// none) and their names in the settings; each place past the week takes, in
// order, the weekday a new day there is (DiaSemanaNuevo: after a Tuesday-to-
// Friday week, Saturday, Sunday, Monday) and its name (NombreDeDia), and the
// weekdays of all seven are kept (PonerDiasDeLaSemana).
void CompletarSemana(Configuracion& c, std::array<int, 7> semana, int dias);

// Minute of the day of a start text "H:MM" or "HH:MM" (0:00 to 23:59); none
// for anything else.
std::optional<int> MinutoDelDia(std::string_view texto);

// The minute of the day hour row `fila` (two rows an hour) starts at, when
// its start text is a time the school gave it; none when the text is empty,
// not a time, or still the default of its row, which only numbers the row
// ("03:00" for the third hour) and moves with it.
std::optional<int> InicioPropio(const Configuracion& c, int fila);

// An hour row or a cell label taken from its place to another (a day or an
// hour inserted or deleted, a data set merged into a longer day): each text
// the user wrote moves with it, and each that still holds the default of its
// old place takes the default of its new one, as a new hour has; so no two
// rows keep one number. Rows (`fila`) count two an hour.
TTextoHora TextoHoraMovido(const TTextoHora& x, int filaAntes, int filaNueva);
void TextoCeldaMovido(char (&destino)[LON_TEXTO_CELDA_CONF], const char (&antes)[LON_TEXTO_CELDA_CONF], int diaAntes,
                      int filaAntes, int diaNuevo, int filaNueva);

// The identity of hour `hora` (from 0): its own, or its number (from 1)
// when the settings give none. Hours of one week have different ones.
int IdentHora(const Configuracion& c, int hora);
// The hours' identities after one hour was inserted at or deleted from
// `hora` (from 0): each moves with its hour, and the new hour (or the place
// a deletion frees at the end of the day) gets one that no hour of this
// week had before, as the week's last identity given records.
void MoverIdentHoras(Configuracion& c, int hora, bool insertar);

// The cell of the week `a` that cell `celda` (two an hour) of the week `de`
// stands for: the day of the same weekday (a day of no weekday: the same
// place, when that is of none too), the hour of the same identity, the same
// half of it; -1 when `a` has no such day or hour. So what is held apart from
// the data set (a line cut or deleted) follows the week as placed classes do.
int CeldaEnOtraSemana(const SemanaDatos& de, const SemanaDatos& a, int celda);
// The day (from 0) of the week `a` that day `dia` of the week `de` stands
// for, and the hour of the same identity that hour `hora` stands for, as
// CeldaEnOtraSemana takes them; -1 when `a` has none.
int DiaEnOtraSemana(const SemanaDatos& de, const SemanaDatos& a, int dia);
int HoraEnOtraSemana(const SemanaDatos& de, const SemanaDatos& a, int hora);
// An availability (one character a cell, `tam` of them) of the week `de`
// laid on the week `a`: each cell goes where CeldaEnOtraSemana takes it; a
// cell no cell of `de` stands for (a new day or hour) is free ('.'), as the
// structure editor leaves it.
void CuadroEnOtraSemana(const SemanaDatos& de, const SemanaDatos& a, char* cuadro, int tam);
// How a message names cell `celda` of a week of `horas` hours by the
// settings' day names, as the lists of sessions give it: "Miércoles (3.0)"
// (a day without a name by its place, "día 3"), UTF-8.
std::string NombreCelda(const Configuracion& c, int horas, int celda);
// "Miércoles (3.0)": cell `celda` of a week of `porDia` cells a day, named by
// the name `dia` gives its day (DiaNombrado) and the start of its hour, as
// every message names a cell.
std::string DiaYHoraCelda(const std::string& dia, int celda, int porDia);

// How a message names day `d` (from 0) whose name is `nombre` (UTF-8): the
// name, or, when the user left it empty, the day's place ("día 3"), so that
// the message still says which day it means.
std::string DiaNombrado(const std::string& nombre, int d);
// How a message names day `d` by the settings' day names (DiaNombrado), UTF-8.
std::string NombreDia(const Configuracion& c, int d);

// How a message names day `dia` and hour `hora` (from 0) of the week: the
// day's name, the hour's number and its own label ("MARTES, hora 3 (3ª)"),
// UTF-8.
std::string NombreDiaHora(const Configuracion& c, int dia, int hora);

// The week the settings give a data set of `dias` days and `horas` hours:
// the weekday of each day (DiasDeLaSemana) and the identity of each hour
// (IdentHora). A data-set file is written with it (SemanaDatos).
SemanaDatos SemanaDeAjustes(const Configuracion& c, int dias, int horas);
// The week of a data set without settings of its own: each day the weekday
// of its place, each hour its number.
SemanaDatos SemanaPorDefecto(int dias, int horas);
// Whether every day and hour of the week `s` is, in the settings, the
// weekday and the hour it is in `s`.
bool SemanaDeAjustesEs(const Configuracion& c, const SemanaDatos& s);

// Where laying settings on another week took each day's and hour's texts
// from: the settings' place (from 0) of its weekday or of its hour, -1 where
// the settings had none (its defaults).
struct SemanaReubicada {
  std::array<int, 7> Dias{};
  std::array<int, NUM_HORAS_CONF> Horas{};
};
// Lays the day names, hour rows and cell labels of `c`, settings written for
// another week, on the week `s` (a data set's): each day takes those of the
// place the settings give its weekday, each hour those of the hour of its
// identity, never those of its place; a day or hour the settings lack takes
// its defaults. The places past the week take the weekdays a new day there
// would be and the hours the settings have left. The settings then keep the
// week `s`.
SemanaReubicada AjustarASemana(Configuracion& c, const SemanaDatos& s);

}  // namespace vardes
