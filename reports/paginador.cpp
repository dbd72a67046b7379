/*
 * Stacks bands into columns and pages. Breaks are not carried out when asked for: they wait in
 * salto_ until Anadir places the next band, which then opens the column or page it needs. Opening
 * a page lays its header and footer first, since their heights set the top and bottom of the
 * columns. The room and page queries apply the same rules without changing anything.
 */
#include "reports/paginador.h"

#include <algorithm>

namespace vardes::informes {

namespace {

// Tolerance of the comparisons in millimetres, so that a band of exactly the room
// left fits despite rounding.
constexpr double kHolgura = 1e-6;

bool RecortarRect(Rect& r, double ancho) {
  if (r.x >= ancho) return false;
  // In a width of 100, a box at 90 that is 30 wide is left 10 wide.
  if (r.Derecha() > ancho) r.ancho = ancho - r.x;
  return true;
}

}  // namespace

bool RecortarAncho(Elemento& e, double ancho) {
  if (Texto* t = std::get_if<Texto>(&e)) return RecortarRect(t->Caja, ancho);
  if (Caja* c = std::get_if<Caja>(&e)) return RecortarRect(c->Area, ancho);
  Linea& l = std::get<Linea>(e);
  // Strictly beyond the edge, unlike the boxes: a vertical line exactly on it is kept.
  if (l.x1 > ancho && l.x2 > ancho) return false;
  l.x1 = std::min(l.x1, ancho);
  l.x2 = std::min(l.x2, ancho);
  return true;
}

void Desplazar(Elemento& e, double dx, double dy) {
  if (Texto* t = std::get_if<Texto>(&e)) {
    t->Caja.x += dx;
    t->Caja.y += dy;
  } else if (Caja* c = std::get_if<Caja>(&e)) {
    c->Area.x += dx;
    c->Area.y += dy;
  } else {
    Linea& l = std::get<Linea>(e);
    l.x1 += dx;
    l.x2 += dx;
    l.y1 += dy;
    l.y2 += dy;
  }
}

Paginador::Paginador(const Geometria& g) : geo_(g) {}

void Paginador::Colocar(Pagina& p, const Banda& b, double x, double y, double ancho) {
  // Works on a copy, and cuts before moving, because the width is measured from the band's own
  // left edge.
  for (Elemento e : b.Elementos) {
    if (!RecortarAncho(e, ancho)) continue;
    Desplazar(e, x, y);
    p.Elementos.push_back(std::move(e));
  }
}

void Paginador::AbrirPagina() {
  paginas_.emplace_back();
  // The new page is already in the list, so this is its own number, from 1.
  int n = Paginas();
  arribaDetalle_ = geo_.MargenSup;
  abajoDetalle_ = geo_.AltoPapel - geo_.MargenInf;
  if (Cabecera) {
    Banda c = Cabecera(n);
    Colocar(paginas_.back(), c, geo_.MargenIzq, geo_.MargenSup, geo_.AnchoUtil());
    arribaDetalle_ += c.Alto;
  }
  if (Pie) {
    Banda p = Pie(n);
    // The bottom moves up first; the footer then starts where the columns end.
    abajoDetalle_ -= p.Alto;
    Colocar(paginas_.back(), p, geo_.MargenIzq, abajoDetalle_, geo_.AnchoUtil());
  }
  if (geo_.Columnas > 1)
    for (int c = 0; c < geo_.Columnas; ++c)
      paginas_.back().Columnas.push_back(
          {geo_.IzquierdaColumna(c), arribaDetalle_, geo_.AnchoColumna(), abajoDetalle_ - arribaDetalle_});
  AbrirColumna(0);
}

void Paginador::AbrirColumna(int columna) {
  columna_ = columna;
  y_ = arribaDetalle_;
  columnaVacia_ = true;
}

double Paginador::AltoColumnaLibre() const {
  if (salto_ == Salto::Ninguno) return abajoDetalle_ - y_;
  // A fresh column: the room under the header of the page it will be on.
  double arriba = geo_.MargenSup, abajo = geo_.AltoPapel - geo_.MargenInf;
  if (salto_ == Salto::Columna && !paginas_.empty() && columna_ + 1 < std::max(geo_.Columnas, 1)) {
    arriba = arribaDetalle_;
    abajo = abajoDetalle_;
  } else {
    return AltoColumnaNueva();
  }
  return abajo - arriba;
}

double Paginador::AltoColumnaNueva() const {
  // The page is not open yet, hence the + 1. Cabecera and Pie are called here just for their
  // heights and again when the page opens, so they must give the same height each time.
  const int n = Paginas() + 1;
  double arriba = geo_.MargenSup, abajo = geo_.AltoPapel - geo_.MargenInf;
  if (Cabecera) arriba += Cabecera(n).Alto;
  if (Pie) abajo -= Pie(n).Alto;
  return abajo - arriba;
}

double Paginador::Restante() const {
  return AltoColumnaLibre();
}

int Paginador::PaginaPara(double alto) const {
  Salto salto = salto_;
  // Must decide as Anadir does, or the page foretold differs from the one used.
  if (salto == Salto::Ninguno && alto > abajoDetalle_ - y_ + kHolgura && !columnaVacia_) salto = Salto::Columna;
  if (salto == Salto::Ninguno) return Paginas();
  if (salto == Salto::Columna && !paginas_.empty() && columna_ + 1 < std::max(geo_.Columnas, 1)) return Paginas();
  return Paginas() + 1;
}

void Paginador::NuevaPagina() {
  if (salto_ == Salto::Ninguno && !columnaVacia_) salto_ = Salto::Pagina;
}

void Paginador::NuevaColumna() {
  if (salto_ == Salto::Ninguno && !columnaVacia_) salto_ = Salto::Columna;
}

void Paginador::Anadir(const Banda& b) {
  // An empty column takes a band of any height; otherwise one taller than the page would open page
  // after page.
  if (salto_ == Salto::Ninguno && b.Alto > abajoDetalle_ - y_ + kHolgura && !columnaVacia_) salto_ = Salto::Columna;
  if (salto_ == Salto::Columna && !paginas_.empty() && columna_ + 1 < std::max(geo_.Columnas, 1)) {
    AbrirColumna(columna_ + 1);
  } else if (salto_ != Salto::Ninguno) {
    AbrirPagina();
  }
  salto_ = Salto::Ninguno;
  Colocar(paginas_.back(), b, geo_.IzquierdaColumna(columna_), y_, geo_.AnchoColumna());
  y_ += b.Alto;
  columnaVacia_ = false;
}

std::vector<Pagina> Paginador::Terminar() {
  std::vector<Pagina> p = std::move(paginas_);
  paginas_.clear();
  // Back to the starting state: the next band opens page 1.
  salto_ = Salto::Pagina;
  columna_ = 0;
  return p;
}

}  // namespace vardes::informes
