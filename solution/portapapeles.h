#pragma once
// The timetables of a solution view as text for the clipboard: one cell per
// TAB-separated column, lines ending with LF, so that pasting into a word
// processor or a spreadsheet gives a table. A one-entity view (1 to 3) writes
// one block per timetable (days as columns, hours as rows), optionally framed
// by the marker lines of a word-processor macro; an all-entity view (4 to 6)
// writes one band of rows per timetable with every day and hour as columns.
// Each cell line lays out the cell's elements as fixed-width text by the
// view's cell layout; an element that copies codes is as wide as the longest
// code of its kind in the data set, so every code is copied whole.
//
// The text is UTF-8 (a "½" of the data comes out as U+00BD); it has no size
// limit.
#include <optional>
#include <string>
#include <vector>

#include "solution/filas.h"

namespace vardes {

class VistaSolucion;

// The choices of the dialog "Selección" (texts in UTF-8).
struct OpcionesPortapapeles {
  bool SoloActual = false;   // "Solo horario actual"
  std::string Desde;         // "Desde horario nº" (a text that is not a number counts as 0)
  std::string Hasta;         // "hasta horario nº"
  std::string Abreviaturas;  // "Solo los siguientes horarios (abreviaturas separadas por comas)"
  std::string Departamento;  // "Departamento:"; teacher views: only that department's teachers (empty: all)
  bool Marcas = true;        // "Añadir marcas de principio y fin de horario (para macro VostRel)"; one-entity views
  bool Ident = false;        // "Incluir identificador de cada horario"; one-entity views
  bool Dias = false;         // "Poner encabezamiento de días"
  bool Horas = false;        // "Poner encabezamiento de horas"
};

// The text of the timetables of `filas` (the entity table's rows in the order
// the data-entry grid shows them) that the options choose, in the view's
// layout. Nothing (the clipboard keeps what it has) for a one-entity view
// without a current entity.
std::optional<std::string> TextoPortapapeles(const VistaSolucion& v, const OpcionesPortapapeles& o,
                                             const std::vector<FilaEntidad>& filas);

// The departments of the teachers (trimmed, each once, sorted), as the
// dialog offers them.
std::vector<std::string> DepartamentosDeProfes(const Modelo& m);

// What the caption "Selección" of the dialog gets appended for a view.
const char* SufijoSeleccion(int vista);

// The line l (from 0) of the half-slot `franja` of a day in the timetable of
// `entidad`, as one cell of the copy (Windows-1252, ending with TAB): the
// elements of the l-th class there, or the l-th line of the cell's free text,
// or a lone TAB.
std::string TextoCeldaPortapapeles(const VistaSolucion& v, int entidad, int dia, int franja, bool segundaMitad,
                                   int linea);

}  // namespace vardes
