#pragma once
// The page model every report is laid out on, without windows or printers: pages of
// texts, lines and boxes placed in millimetres from the sheet's top-left corner, drawn
// in the order they were added (a later element covers an earlier one). A document
// also keeps its rows of data (one per band printed) for the exports that are tables
// rather than pictures: CSV, HTML, Excel, RTF, DIF and SYLK.
//
// Texts are UTF-8. Colours are red, green and blue bytes; the model's colours
// (0x00BBGGRR values) come in through ColorDeTColor.
//
// A timetable cell is laid out of these: a frame (Caja without fill) whose sides
// follow the joined rows, per line a background Caja in the subject's colour and
// brush style, a Texto per element in its own rectangle and font, a dotted pen
// for drafts, silver opaque labels for the headings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace vardes::informes {

// Report pixels: the layouts of the reports are given in screen pixels of 96 dots
// per inch; a report converts them once, here.
inline constexpr double PX_POR_PULGADA = 96.0;
inline constexpr double MM_POR_PULGADA = 25.4;
inline constexpr double MmDePx(double px) {
  return px * MM_POR_PULGADA / PX_POR_PULGADA;
}
inline constexpr double PxDeMm(double mm) {
  return mm * PX_POR_PULGADA / MM_POR_PULGADA;
}

struct Color {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Color&, const Color&) = default;
};
inline constexpr Color NEGRO{0, 0, 0};
inline constexpr Color BLANCO{255, 255, 255};
inline constexpr Color PLATA{192, 192, 192};  // 12632256, the silver of the headings

// A colour of the model (0x00BBGGRR). A system colour (top bit set) is black: the
// reports print the window text colour as black.
Color ColorDeTColor(std::int32_t tcolor);

struct Rect {
  double x = 0, y = 0, ancho = 0, alto = 0;  // millimetres
  double Derecha() const { return x + ancho; }
  double Abajo() const { return y + alto; }
};

// A font as a report names it: the family the settings or the layout give
// ("Arial"); the back end maps it to an installed one (fuentes.h).
struct FuenteInforme {
  std::string Familia = "Arial";
  double Puntos = 8;
  bool Negrita = false, Cursiva = false, Subrayado = false, Tachado = false;
  Color Tinta = NEGRO;
  friend bool operator==(const FuenteInforme&, const FuenteInforme&) = default;
};

enum class EstiloPluma { Solida, Punteada };
struct Pluma {
  Color Tinta = NEGRO;
  double Grosor = 0.2;  // millimetres
  EstiloPluma Estilo = EstiloPluma::Solida;
};

// The eight brush styles of a subject's print background, in the numbering the
// subject names keep (ESTILOFOND 0 to 7).
enum class Trama : int {
  Solida = 0,
  Vacia = 1,
  Horizontal = 2,
  Vertical = 3,
  Diagonal = 4,
  DiagonalInversa = 5,
  Cruz = 6,
  CruzDiagonal = 7,
};
// A stored style number; anything outside 0 to 7 is solid.
Trama TramaDeEstilo(int estilo);

struct Relleno {
  Color Tinta = BLANCO;
  Trama Estilo = Trama::Solida;
};

enum class Alineacion { Izquierda, Centro, Derecha };

// A label: its text written from the top-left corner of its rectangle.
struct Texto {
  Rect Caja;
  std::string Cadena;
  FuenteInforme Fuente;
  Alineacion Alinear = Alineacion::Izquierda;
  bool Recortar = true;  // nothing is drawn outside the rectangle
  bool Ajustar = false;  // word wrap inside the rectangle (memos)
  bool Opaco = false;    // the rectangle is filled with Fondo first
  Color Fondo = BLANCO;
  double Marco = 0;  // frame line width in mm around the rectangle; 0 none
};

struct Linea {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Pluma Trazo;
};

// Sides of a box's frame.
enum Lado : unsigned { LADO_ARRIBA = 1, LADO_ABAJO = 2, LADO_IZQUIERDA = 4, LADO_DERECHA = 8, LADOS_TODOS = 15 };

// A rectangle with a fill and a frame; a frame drawn only on some sides, or none.
struct Caja {
  Rect Area;
  bool Rellenar = true;
  Relleno Fondo;
  bool ConMarco = true;
  Pluma Trazo;
  unsigned Lados = LADOS_TODOS;
};

using Elemento = std::variant<Texto, Linea, Caja>;

struct Pagina {
  std::vector<Elemento> Elementos;
  // The report columns of the page (their areas below the page header), when
  // the sheet holds more than one: what each holds is read apart from the
  // others (the plain text writes one column after the other).
  std::vector<Rect> Columnas;
};

// What a row of the exported tables stands for: the report's title, the column
// titles, a master row (a connection, a teacher) heading the detail rows under it,
// a detail row, or the lines printed over a table besides its title, one a
// cell (the product label, the school name, the date, the page, a timetable's
// number, department or tutor).
enum class TipoFila { Titulo, Encabezado, Grupo, Detalle, Rotulos };
struct FilaDatos {
  TipoFila Tipo = TipoFila::Detalle;
  std::vector<std::string> Celdas;
};

struct Documento {
  std::string Titulo;
  double AnchoPapel = 210, AltoPapel = 297;  // millimetres, as the sheet lies
  std::vector<Pagina> Paginas;
  std::vector<FilaDatos> Filas;
  // The lines of the page header that no row holds (the list reports'
  // product label, school name, date and time), as printed.
  std::vector<std::string> Cabecera;
};

// The rows of the table exports: the page header's lines first, as a row of
// lines, when the document has them; then its rows.
std::vector<FilaDatos> FilasDeTabla(const Documento& d);

// The words of a title row as one heading: its cells without blanks around
// them, the empty ones left out, joined by " - ".
std::string TextoTitulo(const FilaDatos& f);

// The texts of a page in reading order (top to bottom, then left to right); for
// tests and the plain-text export.
std::vector<const Texto*> TextosEnOrden(const Pagina& p);
// The same of the first `hasta` elements of a list.
std::vector<const Texto*> TextosEnOrden(const std::vector<Elemento>& elementos, std::size_t hasta = SIZE_MAX);

}  // namespace vardes::informes
