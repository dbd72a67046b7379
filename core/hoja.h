#pragma once
// What a printed sheet can hold: the paper's size, its margins, the timetables
// side by side and the size of the letters. The print selection dialog refuses
// a value outside these limits with its reason, the timetable reports print
// nothing on a sheet outside them, and reading a settings file puts a stored
// value outside them back to its default, naming it.
#include <string>
#include <vector>

namespace vardes {

struct TConfCelda;

// Millimetres of a paper side: the paper table goes from 26 to 2378.
inline constexpr double kPapelMinimo = 10, kPapelMaximo = 2400;
// Timetables side by side on a sheet.
inline constexpr int kColumnasMaximas = 10;
// Points of the letters (the sizes the print dialogs offer go up to 72).
inline constexpr int kLetraMinima = 1, kLetraMaxima = 72;

// A sheet as the dialog and the reports take it.
struct MedidasHoja {
  double Ancho = 210, Alto = 297;
  double Columnas = 1;
  double MargenSup = 10, MargenIzq = 10, MargenInf = 10, MargenDer = 10;
};

// The value of a sheet that cannot be printed on: which one (the fields in
// the dialog's order) and why.
enum class CampoHoja { Ancho, Alto, Columnas, MargenSup, MargenIzq, MargenInf, MargenDer };
struct FaltaHoja {
  CampoHoja Campo = CampoHoja::Ancho;
  std::string Motivo;  // UTF-8
};

// The first value the sheet cannot hold, or nothing (Motivo empty) when it is
// printable: each side a finite number of millimetres within the limits, the
// columns a whole number from 1 to kColumnasMaximas, each margin a finite
// number not below 0, and both pairs of margins leaving room on the paper.
FaltaHoja ProblemaHoja(const MedidasHoja& h);
// The reason a letter size cannot print; empty when it can.
std::string ProblemaLetra(int puntos);
// A number as the messages show it ("inf", "1e+30", "7.5").
std::string TextoNumero(double v);

// The values of the cell layout `c` (view `vista`, VistaGrupo ...) that no
// sheet can use (the paper, margins and columns of its print half, the size
// of each font) set to their defaults (ConfCeldaPorDefecto for a day of
// `horas` hours); one text for each, naming the view, the value read and the
// one used. Reading a settings file applies it (core/configuracion.cpp).
std::vector<std::string> CorregirImpresion(TConfCelda& c, int vista, int horas);

}  // namespace vardes
