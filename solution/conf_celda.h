#pragma once
// The cell layout record of a timetable view seen from the solution view: the
// element keys a cell can show and the header items a printed timetable can
// carry, with the numbers the editors know them by; and the range of hours a
// view shows.
//
// The record itself, its defaults, its two default models of a cell (small
// and large, ModeloCelda) and its stored form belong to the core
// (core/configuracion.h); field names there: Lineas = NumLineas, AltoCelda =
// AltoLinea, ClavesCelda = Elementos, RectCelda = RectElementos, PrimeraHora =
// HoraDesde, UltimaHora = HoraHasta, DibujarLineas = Lineas, VerEnColor =
// EnColor, EscribirTodas = RepEnCadaCelda, OcultarColumna0 =
// OcultarColumnaHoras, CursorFila = CursorEntidad, CursorFranja =
// CursorMediaHora, CursorMedia = CursorMitad.
#include <array>
#include <string_view>

#include "core/configuracion.h"

namespace vardes {

// The codes of the cell elements (0: a key that names none).
enum CodigoElemento : int {
  ElemNinguno = 0,
  ElemPref = 1,
  ElemAs4 = 2,
  ElemAs8 = 3,
  ElemAs40 = 4,
  ElemPr4 = 5,
  ElemPr40 = 6,
  ElemDep = 7,
  ElemGr = 8,
  ElemTur = 9,
  ElemNiv = 10,
  ElemCur = 11,
  ElemGru = 12,
  ElemAu4 = 13,
  ElemAu40 = 14,
  ElemEdif = 15,
  ElemCon = 16,
  ElemHora = 17,
  ElemDura = 18,
  ElemNAI = 19,
  ElemDG = 20,
  ElemHorD = 21,
};
inline constexpr int NUM_CODIGOS_ELEMENTO = 21;

// One element or header item: its code, its key in the record and the caption
// of its button in the editor (UTF-8).
struct DefinicionElemento {
  int Codigo;
  const char* Clave;
  const char* Titulo;
};
// The 21 cell elements and the 10 header items, in code order.
const std::array<DefinicionElemento, NUM_CODIGOS_ELEMENTO>& ElementosCelda();
const std::array<DefinicionElemento, NUM_ELEMENTOS_CELDA>& ItemsCabecera();

// The code of a key, compared without regard to case; 0 for an unused slot or
// a key that names no element (it shows nothing).
int CodigoElemento(std::string_view clave);
int CodigoCabecera(std::string_view clave);

// The hours a view shows, 1-based and inclusive: the record's range kept
// inside 1..horas and never empty (a first hour past the last shows the last
// one alone).
struct RangoHoras {
  int Desde = 1;
  int Hasta = 1;
  int Cuantas() const { return Hasta - Desde + 1; }
};
RangoHoras HorasMostradas(const TConfCelda& c, int horas);

// Session lines of an hour cell (1 to 10) and the height of one line in
// pixels (at least 1), as the record gives them.
inline int LineasPorHora(const TConfCelda& c) {
  return c.Lineas < 1 ? 1 : c.Lineas > 10 ? 10 : c.Lineas;
}
inline int AltoLinea(const TConfCelda& c) {
  return c.AltoCelda < 1 ? 1 : c.AltoCelda;
}

}  // namespace vardes
