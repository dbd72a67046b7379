#pragma once
// The choice of one print run of timetables: which timetables (only the current
// one, a range of running numbers, a list of abbreviations, the teachers of one
// department) and the sheet (paper, margins, columns). It lives for one run; the
// print selection dialog fills it and the timetable reports read it.
#include <string>
#include <string_view>

#include "core/configuracion.h"
#include "core/hoja.h"
#include "reports/papel.h"

namespace vardes::informes {

// Characters kept of the abbreviation list (before the enclosing commas) and of
// the department; longer input is cut.
inline constexpr int kMaxListaAbrev = 97;
inline constexpr int kMaxDepartamento = 99;

struct SeleccionImpresion {
  bool SoloActual = false;
  int Desde = 0, Hasta = 0;
  std::string ListaAbrev;    // Windows-1252, ",A,B," or empty
  std::string Departamento;  // Windows-1252
  std::string AbrevActual;   // Windows-1252
  Orientacion Orienta = Orientacion::Vertical;
  double AnchoPapel = 210, AltoPapel = 297, Columnas = 1;
  double MargenIzq = 10, MargenSup = 10, MargenDer = 10, MargenInf = 10;

  // The list as typed (trailing blanks dropped, cut to its length), enclosed in
  // commas when not empty; the department the same without commas.
  void PonerListaAbrev(std::string_view texto);
  void PonerDepartamento(std::string_view texto);

  // Which timetable a run prints: the running number (from 1, every record
  // counted), its abbreviation and, for teachers, its department. The first rule
  // that applies decides: only the current one; else a range (both ends at
  // least 1); else the list; else the department (`profes`); else all.
  bool Imprime(int numero, std::string_view abrev, std::string_view depart, bool profes) const;

  // The sheet of the run: columns as a whole number (at least 1), 5 mm between
  // columns when there are several.
  Geometria Hoja() const;
  MedidasHoja Medidas() const;
};

// Why a run cannot print on its sheet with the view's layout `conf`: a paper,
// margin or column count no sheet can use, or a letter size too large
// (core/hoja.h); empty when it can. A report refused so prints no page.
std::string ProblemaImpresion(const SeleccionImpresion& sel, const TConfCelda& conf);

// Leading digits of a text as a whole number; 0 when it starts with none.
int EnteroInicial(std::string_view s);

}  // namespace vardes::informes
