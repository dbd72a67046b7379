#pragma once
// The printed timetable cell, shared by the timetables of one entity and the
// overview sheets: a cell is a stack of lines, each holding one class written
// through the element slots of the view's cell layout (the same element texts the
// screen shows, solution/elementos.h), a line of a free cell text, or the
// availability mark of an empty cell. Every line has a background box that takes
// the subject's colours.
//
// Positions are report pixels (96 per inch) from the band's top-left corner; the
// elements are added to the band already in millimetres.
#include <array>
#include <string>

#include "core/configuracion.h"
#include "core/modelo.h"
#include "reports/metricas.h"
#include "reports/paginador.h"
#include "solution/rejilla.h"
#include "solution/vista.h"

namespace vardes::informes {

// A rectangle in report pixels as a rectangle of the page model.
Rect RectPx(double x, double y, double ancho, double alto);
// A label in report pixels, clipped to `recorte` pixels from the band's left edge
// (nothing when it starts beyond it).
bool EtiquetaPx(Banda& b, std::string texto, double x, double y, double ancho, double alto, const FuenteInforme& f,
                double recorte);

// Where the lines of one cell go: the column's left edge and the offsets the two
// reports give their line boxes, element labels and free-text labels.
struct ColumnaCelda {
  double FondoX = 0, FondoAncho = 0, FondoDy = 0, FondoAlto = 0;  // line box: x, width, top at line 0, height
  double ElementoX = 0;                                           // added to an element rectangle's left
  bool ElementoAltoLinea = false;                                 // element labels one line high and one pixel narrower
  double LibreX = 0, LibreAncho = 0, LibreDy = 0, LibreAlto = 0;
};

class CeldasImpresas {
 public:
  // `vista` gives the kind, the cell layout and the lookups (marks, free texts,
  // room layers). `general`: the overview sheets' rules.
  CeldasImpresas(const VistaSolucion& vista, bool general, double recortePx);

  const TConfCelda& Conf() const { return conf_; }
  // Where the elements of a line go (report pixels of the line), and the size
  // of their letters (`escala` times the layout's); until this is called, the
  // layout's own boxes and fonts.
  void Disponer(const DisposicionLinea& d, double escala = 1) {
    disposicion_ = d;
    escala_ = escala;
  }
  double AltoLinea() const { return altoLinea_; }
  // The highest element slot whose key is in use; -1 none.
  int UltimoElemento() const { return ultimo_; }

  // Cell walk: the classes of `entidad` that start at half-slot `franja` of `dia`,
  // then the free cell text, into lines `primera` up to `limite` (exclusive);
  // an empty cell gets the availability mark on line `primera`. Returns the
  // lines written by classes.
  int Recorrer(Banda& b, const ColumnaCelda& col, int entidad, int dia, int franja, int primera, int limite) const;

  // Classes of `entidad` starting in the cell: how many lines the fullest part
  // of the cell needs.
  int Clases(int entidad, int dia, int franja) const;

  // One class into one line: 1 written, -1 not the entity's, -2 the cell is full
  // (or the call for an empty cell). `base` is the first line of the half hour the
  // line belongs to (first-line elements are written there only).
  int EscribirCelda(Banda& b, const ColumnaCelda& col, int s, int entidad, int dia, int linea, int franja,
                    int base) const;

 private:
  bool EnColor() const;
  void Fondo(Banda& b, const ColumnaCelda& col, int linea, const Relleno& r) const;
  // The label of element slot `slot` on a line; `texto` in Windows-1252.
  void Elemento(Banda& b, const ColumnaCelda& col, int slot, int linea, const std::string& texto, Color tinta) const;

  const VistaSolucion& vista_;
  const TConfCelda& conf_;
  bool general_;
  double recorte_;
  double altoLinea_;
  int ultimo_ = -1;
  DisposicionLinea disposicion_;
  double escala_ = 1;
  std::array<int, NUM_ELEMENTOS_CELDA> codigos_{};
  std::array<FuenteInforme, NUM_ELEMENTOS_CELDA> fuentes_{};
};

}  // namespace vardes::informes
