#pragma once
// The pixel layout of a timetable grid: column widths, row heights and the
// cell under a point, with the grid scrolled so that a given column and row
// come first after the fixed row 0 and column 0.
#include <functional>
#include <string_view>

#include "core/configuracion.h"

namespace vardes {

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

struct GeometriaRejilla {
  int Columnas = 0;  // column 0 included
  int Filas = 0;     // row 0 included
  int AnchoColumna0 = 0;
  int AnchoColumna = 0;  // every other column
  int AltoFila0 = 0;
  int AltoFila = 0;  // every other row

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
