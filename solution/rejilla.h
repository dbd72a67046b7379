#pragma once
// The pixel layout of a timetable grid: column widths, row heights and the
// cell under a point, with the grid scrolled so that a given column and row
// come first after the fixed row 0 and column 0.
#include <array>
#include <functional>
#include <string_view>

#include "core/configuracion.h"

namespace vardes {

struct Modelo;

// The window's text measurement: pixels per inch of the screen and the width
// of a UTF-8 text in a font. Without a width function the width is estimated
// from the font size (three fifths of the font height per character).
struct MedidorTexto {
  int PixelsPorPulgada = 96;
  std::function<int(std::string_view, const Fuente&)> Ancho;
  int AnchoTexto(std::string_view utf8, const Fuente& f) const;
};

// Height in pixels of row 0 for a grid font: the font's pixel height (size in
// points at the screen's resolution) taken once more through the resolution,
// or for a negative size, minus the size through the resolution.
int AltoFuente(const Fuente& f, int pixelsPorPulgada);

// Where the elements of one line of a cell go, in pixels of the line (as the
// record's boxes), laid out to what they show: an element that shows codes
// (the abbreviation of a subject, teacher, group or room) is at least as wide
// as the widest code it can show in its font, the elements to its right on
// the same line move along, and the line widens by as much.
struct DisposicionLinea {
  std::array<TRectangulo, NUM_ELEMENTOS_CELDA> Rect{};
  int AnchoCelda = 0;  // the line's width (the record's AnchoCelda, widened)
  bool operator==(const DisposicionLinea&) const = default;
};

// The width each element slot needs for the codes it shows: the widest code
// of its kind in the model, in the slot's font, and a pixel on each side; 0
// for a slot that shows no codes.
std::array<int, NUM_ELEMENTOS_CELDA> AnchosCodigos(const TConfCelda& c, const Modelo& m, const MedidorTexto& medidor);

// The record's line laid out with the widths `necesarios` asks for. With
// `anchoMaximo` above 0 the line grows no wider than that (nor than the
// record's own width, when that is wider): the elements then share the room
// there is in proportion to what each lacks.
DisposicionLinea DisponerLinea(const TConfCelda& c, const std::array<int, NUM_ELEMENTOS_CELDA>& necesarios,
                               int anchoMaximo = 0);

struct GeometriaRejilla {
  int Columnas = 0;  // column 0 included
  int Filas = 0;     // row 0 included
  int AnchoColumna0 = 0;
  int AnchoColumna = 0;  // every other column
  int AltoFila0 = 0;
  int AltoFila = 0;  // every other row
  // The elements of a cell's lines, laid out to the data (the data cells are
  // AnchoColumna wide: the line and 20 pixels for the connection colours).
  DisposicionLinea Linea;
  bool operator==(const GeometriaRejilla&) const = default;

  int AnchoTotal() const { return AnchoColumna0 + (Columnas - 1) * AnchoColumna; }
  int AltoTotal() const { return AltoFila0 + (Filas - 1) * AltoFila; }
  // The rectangle of a cell (right and bottom exclusive) when `primeraColumna`
  // and `primeraFila` are the first columns and rows shown after the fixed
  // ones; a scrolled-out cell gets an empty rectangle.
  TRectangulo RectCelda(int columna, int fila, int primeraColumna = 1, int primeraFila = 1) const;
  // The cell under a point of the grid; false outside every cell.
  bool CeldaEn(int x, int y, int& columna, int& fila, int primeraColumna = 1, int primeraFila = 1) const;
};

}  // namespace vardes
