#pragma once
// Page breaking. A report is a run of bands (strips of a report column holding
// elements placed from the band's own top-left corner) that the paginator stacks
// down the column; a band that does not fit in what is left of the column goes to
// the top of the next column, or of a new page after the last column. Every page
// gets the page header band at its top (across the whole printable width) and the
// footer band, when there is one, at its bottom.
//
// Pages are opened by the first band that lands on them: a report without bands
// has no pages, and a break asked for before anything is printed, or twice in a
// row, makes no empty page.
//
// What lies beyond the right edge of the column is cut off, as on paper: an
// element that starts past the edge is dropped, one that crosses it is shortened.
#include <functional>
#include <vector>

#include "reports/pagina.h"
#include "reports/papel.h"

namespace vardes::informes {

struct Banda {
  double Alto = 0;  // millimetres
  std::vector<Elemento> Elementos;

  void Anadir(Elemento e) { Elementos.push_back(std::move(e)); }
};

class Paginador {
 public:
  explicit Paginador(const Geometria& g);

  // The page header and footer of page n (from 1); either may be left unset.
  std::function<Banda(int pagina)> Cabecera;
  std::function<Banda(int pagina)> Pie;

  const Geometria& Geo() const { return geo_; }

  // Stacks a band below the previous one, breaking column or page when needed.
  void Anadir(const Banda& b);
  // The next band starts a new page, or the next column (a new page after the last).
  void NuevaPagina();
  void NuevaColumna();

  // Room left for bands in the current column; the room of a fresh column when the
  // next band will open one.
  double Restante() const;
  // The room of a column on a new page, under its header and over its footer.
  double AltoColumnaNueva() const;
  // Pages opened so far; the number of the page the last band went to.
  int Paginas() const { return static_cast<int>(paginas_.size()); }
  // The page (from 1) a band of this height added next would land on.
  int PaginaPara(double alto) const;

  // The pages laid out; the paginator is empty afterwards.
  std::vector<Pagina> Terminar();

 private:
  enum class Salto { Ninguno, Columna, Pagina };
  void AbrirPagina();
  void AbrirColumna(int columna);
  double AltoColumnaLibre() const;
  void Colocar(Pagina& p, const Banda& b, double x, double y, double ancho);

  Geometria geo_;
  std::vector<Pagina> paginas_;
  Salto salto_ = Salto::Pagina;  // nothing is open yet
  int columna_ = 0;
  double y_ = 0;              // where the next band goes on the open page
  double arribaDetalle_ = 0;  // top of the columns on the open page (below the header)
  double abajoDetalle_ = 0;   // bottom of the columns (above the footer)
  bool columnaVacia_ = true;
};

// Cuts an element at the right edge `ancho` of a band; false when nothing is left.
bool RecortarAncho(Elemento& e, double ancho);
// Moves an element by (dx, dy).
void Desplazar(Elemento& e, double dx, double dy);

}  // namespace vardes::informes
