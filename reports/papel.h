#pragma once
// Paper: the table of named sheet sizes the print selection offers, the two sheets
// of the list reports, and the printable area of a sheet with its margins and
// columns.
#include <string>
#include <vector>

namespace vardes::informes {

enum class Orientacion { Vertical = 0, Apaisada = 1 };

// One named sheet. Width and height as the table gives them.
struct TamanoPapel {
  std::string Nombre;  // UTF-8 ("A4 210 × 297")
  double Ancho = 0, Alto = 0;
};

// The 43 sheets of the print selection, in the order offered (entry 0 is the one
// the user defines).
const std::vector<TamanoPapel>& TamPapel();

struct Medidas {
  double Ancho = 0, Alto = 0;  // millimetres, as the sheet lies
};

// The sheet `indice` of TamPapel laid in the orientation: portrait gives the
// shorter side as width, landscape the longer one. The table keeps Letter, Legal
// and Tabloid wider than high, as their names say; they are turned here so that
// "portrait" is portrait for every sheet. An index outside the table gives nothing
// (both zero).
Medidas MedidasPapel(int indice, Orientacion o);

// The choice of the list reports' paper dialog: A4 or A3, either way round.
struct EleccionPapel {
  bool A3 = false;
  Orientacion Orienta = Orientacion::Vertical;
};
Medidas MedidasPapel(const EleccionPapel& e);

// A sheet with its margins and its columns side by side (a report column; the
// space between two columns is fixed by the report).
struct Geometria {
  double AnchoPapel = 210, AltoPapel = 297;
  double MargenIzq = 10, MargenSup = 10, MargenDer = 10, MargenInf = 10;
  int Columnas = 1;
  double EspacioColumnas = 0;

  double AnchoUtil() const { return AnchoPapel - MargenIzq - MargenDer; }
  double AltoUtil() const { return AltoPapel - MargenSup - MargenInf; }
  // Width of one report column.
  double AnchoColumna() const;
  // Left edge of column c (from 0).
  double IzquierdaColumna(int c) const;
};

// The list reports' sheet: the paper of the dialog, margins of 10 mm, one column.
Geometria GeometriaListado(const EleccionPapel& e);

}  // namespace vardes::informes
