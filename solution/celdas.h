#pragma once
// What one cell of a timetable grid shows, as data: the screen paints it, the
// printout lays the same lines on paper. A data cell has one part (an hour)
// or, with half hours, two (its half-hours); each part has its background and
// letter colour and a stack of lines: the classes that start there (one line
// each, written through the element slots of the view's cell layout), the
// lines of a free cell text, or the availability mark of an empty part.
//
// Positions are pixels relative to the cell's top-left corner, laid out as the
// screen grid lays them (the line band starts 20 pixels right of the cell's
// left edge, where the connection colour marks go). Texts are UTF-8.
#include <cstdint>
#include <string>
#include <vector>

#include "core/configuracion.h"

namespace vardes {

// Colours of the cells (0x00BBGGRR).
inline constexpr int32_t COLOR_NEGRO = 0x000000;
inline constexpr int32_t COLOR_BLANCO = 0xFFFFFF;
inline constexpr int32_t COLOR_CABECERA = 0xCDEFFF;    // row 0 and column 0
inline constexpr int32_t COLOR_OCUPADA = 0xE0E0E0;     // an occupied part; the line over a joined part
inline constexpr int32_t COLOR_FIJA = 0xA78B92;        // a fixed session in the first half
inline constexpr int32_t COLOR_FIJA2 = 0xC0C0C0;       // a fixed session in the second half
inline constexpr int32_t COLOR_MARCADA = 0x808080;     // a marked session
inline constexpr int32_t COLOR_MEDIA_HORA = 0xC0C0C0;  // the line between the two halves

enum class TipoCelda { Vacia, Esquina, CabeceraColumna, CabeceraFila, Datos };
enum class TipoLinea { Sesion, TextoLibre, Disponibilidad };

// One element written in a line: the text of slot `Slot`, its rectangle (the
// slot's rectangle moved into the line band and kept 2 pixels inside the
// line's right end), the brush that fills the rectangle and the letter colour.
struct ElementoEscrito {
  int Slot = 0;
  int Codigo = 0;  // CodigoElemento
  std::string Texto;
  TRectangulo Rect{};
  int32_t Fondo = COLOR_BLANCO;
  int32_t Letra = COLOR_NEGRO;
};

struct LineaCelda {
  TipoLinea Tipo = TipoLinea::Sesion;
  int Indice = 0;      // line of its part, from 0
  TRectangulo Rect{};  // the line band
  int Sesion = -1;     // the class written (TipoLinea::Sesion)
  // Colours of the flexible and of the ordinary connection (the 10-pixel marks
  // at the line's left edge), -1 for none.
  int32_t ColorConexFlex = -1;
  int32_t ColorConex = -1;
  // The elements written, Elementos[PrimerElemento .. + NumElementos) of the cell.
  int PrimerElemento = 0;
  int NumElementos = 0;
  // A free text line: its text and where it is written.
  std::string Texto;
  int X = 0, Y = 0;
};

struct ParteCelda {
  bool Existe = false;
  int Franja = 0;             // half-slot of the day
  int Arriba = 0, Abajo = 0;  // vertical extent inside the cell
  int Capacidad = 0;          // lines the part holds
  int32_t Fondo = COLOR_BLANCO;
  int32_t Letra = COLOR_NEGRO;
  // Joined to what is above (the cell above, or the first half): only a line
  // in COLOR_OCUPADA along the top and the availability mark are drawn.
  bool Unida = false;
  int Sesion = -1;       // layer 0 session at the half-slot
  int TextoLibre = -1;   // the entity's free cell text there
  int Ancla = -1;        // lowest member of the ring written last
  int Digito = 0;        // permutation mark 1..9, 0 none
  int PrimeraLinea = 0;  // Lineas[PrimeraLinea .. + NumLineas) of the cell
  int NumLineas = 0;
};

struct ContenidoCelda {
  TipoCelda Tipo = TipoCelda::Vacia;
  int Columna = 0, Fila = 0;
  int Ancho = 0, Alto = 0;
  // Heading cells: the text (written at 5 pixels from the left, at the top).
  std::string Cabecera;
  // Data cells.
  int Dia = -1, Franja = -1, Entidad = -1;
  ParteCelda Partes[2];  // the second only with half hours
  // A black break line after this hour: along the bottom edge (one-entity
  // views) or the right edge (all-entity views).
  bool LineaCorte = false;
  bool CorteDerecha = false;
  // The focus rectangle of the cursor cell (2 pixels inside the cell, or its half).
  bool Foco = false;
  TRectangulo RectFoco{};
  std::vector<LineaCelda> Lineas;
  std::vector<ElementoEscrito> Elementos;

  void Limpiar();
  const LineaCelda* Linea(int parte, int k) const {
    const ParteCelda& p = Partes[parte];
    return k >= 0 && k < p.NumLineas ? &Lineas[static_cast<std::size_t>(p.PrimeraLinea) + static_cast<std::size_t>(k)]
                                     : nullptr;
  }
};

}  // namespace vardes
