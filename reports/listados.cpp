/*
 * Prints lists in two steps, widths first and bands after. RepartirColumnas finds one letter scale
 * and a width per column; Listado feeds it the measured texts and stores the result in columnas_
 * and escala_. The page header and the detail rows read those members, so the columns must be
 * settled before the first row is printed. OtraBanda sends each band to the paginator and keeps
 * its export row in filas_, and Terminar joins pages and rows into the document.
 */
#include "reports/listados.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "reports/fuentes.h"

namespace vardes::informes {

std::string FechaHoraActual() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char b[64];
  std::snprintf(b, sizeof b, "%02d/%02d/%04d  %02d:%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900, tm.tm_hour,
                tm.tm_min);
  return b;
}

RepartoColumnas RepartirColumnas(const std::vector<double>& diseno,
                                 const std::function<double(std::size_t, double)>& necesario, double ancho) {
  const std::size_t n = diseno.size();
  RepartoColumnas r;
  r.Anchos.assign(n, 0);
  // What the columns print, in letters as large as fit: measured widths round
  // up, so a few steps may be needed.
  for (int paso = 0; paso < 8; ++paso) {
    double total = 0;
    for (std::size_t c = 0; c < n; ++c) total += r.Anchos[c] = necesario(c, r.Escala);
    // The tolerance lets an exact fit pass despite rounding. Stopping on a zero total or a width
    // that is not positive avoids a division by zero and a scale that is zero or negative.
    if (total <= ancho + 1e-6 || total <= 0 || ancho <= 0) break;
    r.Escala *= ancho / total;
  }
  // The room left goes to the columns the layout draws wider, in proportion
  // to what each lacks of its layout width.
  double libre = ancho, falta = 0;
  for (std::size_t c = 0; c < n; ++c) {
    libre -= r.Anchos[c];
    falta += std::max(0.0, diseno[c] - r.Anchos[c]);
  }
  if (libre > 0 && falta > 0) {
    // Needs of 30 and 20 in a width of 80, drawn 60 and 40, leave 30 free for the 50 they lack:
    // the share is 0.6 and the widths become 48 and 32. The cap at 1 keeps columns from growing
    // past their layout width, leaving the rest of the sheet blank.
    const double parte = std::min(1.0, libre / falta);
    for (std::size_t c = 0; c < n; ++c) r.Anchos[c] += std::max(0.0, diseno[c] - r.Anchos[c]) * parte;
  }
  return r;
}

Listado::Listado(const EntornoInforme& e, const Geometria& g, std::string titulo)
    : entorno_(e), titulo_(std::move(titulo)), geo_(g), pag_(g) {
  // Fixed once here, so every page carries the same time however long the report takes.
  if (entorno_.FechaHora.empty()) entorno_.FechaHora = FechaHoraActual();
  altoO_ = entorno_.Medidor->AltoPx(Fuente());
  anchoO_ = entorno_.Medidor->AnchoPx(Fuente(), "O");
  fuenteTitulos_ = EnNegrita(Fuente());
  fuenteDetalle_ = Fuente();
  // The callback holds this object's address; a copied Listado would still call the first one.
  pag_.Cabecera = [this](int pagina) { return CabeceraPagina(pagina); };
}

// Widths are measured in these fonts, so a change after the columns are laid out would leave them
// fitted to the old letters.
void Listado::FuentesColumnas(const FuenteInforme& titulos, const FuenteInforme& detalle) {
  fuenteTitulos_ = titulos;
  fuenteDetalle_ = detalle;
}

Texto Listado::Etiqueta(std::string texto, double izquierdaPx, double arribaPx, double anchoPx, bool negrita) const {
  Texto t;
  t.Caja = {MmDePx(izquierdaPx), MmDePx(arribaPx), MmDePx(anchoPx), MmDePx(altoO_ + 1)};
  t.Cadena = std::move(texto);
  t.Fuente = negrita ? EnNegrita(Fuente()) : Fuente();
  return t;
}

void Listado::AnadirColumna(std::string titulo, double izquierdaPx, double anchoPx, bool enCabecera) {
  columnas_.push_back({std::move(titulo), izquierdaPx, anchoPx});
  tituloEnCabecera_.push_back(enCabecera);
}

FuenteInforme Listado::FuenteTitulos() const {
  return Escalada(fuenteTitulos_, escala_);
}

FuenteInforme Listado::FuenteDetalle() const {
  return Escalada(fuenteDetalle_, escala_);
}

double Listado::AnchoNecesario(std::size_t columna, const std::vector<std::vector<std::string>>& filas,
                               bool titulosEnBandas, double escala) const {
  if (escala <= 0) escala = escala_;
  const Metricas& m = *entorno_.Medidor;
  const FuenteInforme titulos = Escalada(fuenteTitulos_, escala), detalle = Escalada(fuenteDetalle_, escala);
  double ancho = tituloEnCabecera_[columna] || titulosEnBandas ? m.AnchoPx(titulos, columnas_[columna].Titulo) : 0;
  for (const std::vector<std::string>& f : filas)
    if (columna < f.size()) ancho = std::max(ancho, m.AnchoPx(detalle, f[columna]));
  // One scaled "O" parts the column from the next: a text measuring 40.2 at half size, with a
  // full-size "O" of 8, needs 41 + 4 = 45.
  return std::ceil(ancho) + anchoO_ * escala;
}

void Listado::Repartir(const std::vector<std::vector<std::string>>& filas, bool titulosEnBandas, bool conDiseno) {
  if (columnas_.empty()) return;
  const double derecha = AnchoUtilPx();
  double izquierda = columnas_.front().Izquierda;
  std::vector<double> diseno(columnas_.size(), 0);
  // Without the layout widths every target is 0, so columns get just what their texts need. The
  // stored widths are overwritten below, so a later call takes those as the layout.
  if (conDiseno)
    for (std::size_t i = 0; i < columnas_.size(); ++i) diseno[i] = columnas_[i].Ancho;
  const RepartoColumnas r = RepartirColumnas(
      diseno, [&](std::size_t c, double escala) { return AnchoNecesario(c, filas, titulosEnBandas, escala); },
      derecha - izquierda);
  escala_ = r.Escala;
  for (std::size_t i = 0; i < columnas_.size(); ++i) {
    columnas_[i].Izquierda = izquierda;
    // Nothing may pass the right edge: with 20 pixels left a column of 30 is cut to 20, and one
    // beginning at the edge gets 0.
    columnas_[i].Ancho = std::max(0.0, std::min(r.Anchos[i], derecha - izquierda));
    izquierda += columnas_[i].Ancho;
  }
}

void Listado::AjustarColumnas(const std::vector<std::vector<std::string>>& filas, bool titulosEnBandas) {
  Repartir(filas, titulosEnBandas, false);
}

void Listado::EnsancharColumnas(const std::vector<std::vector<std::string>>& filas) {
  Repartir(filas, false, true);
}

Texto Listado::EtiquetaColumna(std::size_t columna, double arribaPx) const {
  Texto t = Etiqueta(columnas_[columna].Titulo, columnas_[columna].Izquierda, arribaPx, columnas_[columna].Ancho);
  t.Fuente = FuenteTitulos();
  t.Caja.alto = MmDePx(entorno_.Medidor->AltoPx(t.Fuente) + 1);
  return t;
}

Banda Listado::CabeceraPagina(int) const {
  Banda b;
  b.Alto = MmDePx(kAltoCabeceraPx);
  double ancho = PxDeMm(geo_.AnchoUtil());
  const Metricas& m = *entorno_.Medidor;
  // First line: the school on the left, the date and time on the right.
  b.Anadir(Etiqueta(entorno_.NombreCentro, 5, 4, ancho / 2, true));
  Texto fecha = Etiqueta(entorno_.FechaHora, ancho / 2, 4, ancho / 2 - 5);
  fecha.Alinear = Alineacion::Derecha;
  b.Anadir(fecha);
  // Second line: the product label on the left, the title centred and larger.
  b.Anadir(Etiqueta(kRotuloProducto, 5, 22, m.AnchoPx(Fuente(), kRotuloProducto) + 4));
  Texto titulo;
  titulo.Fuente = ConPuntos(EnNegrita(Fuente()), Fuente().Puntos + 4);
  titulo.Cadena = titulo_;
  titulo.Caja = {0, MmDePx(20), geo_.AnchoUtil(), m.Alto(titulo.Fuente) + 0.5};
  titulo.Alinear = Alineacion::Centro;
  b.Anadir(titulo);
  // Column titles just above the rule at the bottom of the band.
  const double arriba = kAltoCabeceraPx - m.AltoPx(FuenteTitulos()) - 2;
  // With titles 12 high, the labels start at 75 - 12 - 2 = 61 and their boxes, one pixel taller
  // than the letters, end at 74, just where the rule is drawn.
  for (std::size_t i = 0; i < columnas_.size(); ++i)
    if (tituloEnCabecera_[i]) b.Anadir(EtiquetaColumna(i, arriba));
  b.Anadir(Linea{0, b.Alto - MmDePx(1), geo_.AnchoUtil(), b.Alto - MmDePx(1), Pluma{}});
  return b;
}

void Listado::Fila(const std::vector<std::string>& celdas) {
  Banda b;
  b.Alto = MmDePx(kAltoDetallePx);
  FilaDatos fila{TipoFila::Detalle, {}};
  for (std::size_t i = 0; i < columnas_.size(); ++i) {
    std::string texto = i < celdas.size() ? celdas[i] : std::string();
    // An empty cell prints nothing yet stays in the export row, so later cells keep their column.
    // Cells beyond the last column are dropped.
    if (!texto.empty()) {
      Texto t = Etiqueta(texto, columnas_[i].Izquierda, 2, columnas_[i].Ancho);
      t.Fuente = FuenteDetalle();
      b.Anadir(t);
    }
    fila.Celdas.push_back(std::move(texto));
  }
  OtraBanda(b, std::move(fila));
}

void Listado::OtraBanda(const Banda& b, FilaDatos fila) {
  pag_.Anadir(b);
  filas_.push_back(std::move(fila));
}

Documento Listado::Imprimir(const std::vector<std::vector<std::string>>& filas) {
  EnsancharColumnas(filas);
  for (const std::vector<std::string>& f : filas) Fila(f);
  return Terminar();
}

Documento Listado::Terminar() {
  Documento d;
  d.Titulo = titulo_;
  d.AnchoPapel = geo_.AnchoPapel;
  d.AltoPapel = geo_.AltoPapel;
  d.Paginas = pag_.Terminar();
  // The page header's lines besides the title, for the table exports.
  for (const std::string& t : {std::string(kRotuloProducto), entorno_.NombreCentro, entorno_.FechaHora})
    if (!t.empty()) d.Cabecera.push_back(t);
  d.Filas.push_back({TipoFila::Titulo, {titulo_}});
  FilaDatos titulos{TipoFila::Encabezado, {}};
  for (std::size_t i = 0; i < columnas_.size(); ++i)
    if (tituloEnCabecera_[i]) titulos.Celdas.push_back(columnas_[i].Titulo);
  if (!titulos.Celdas.empty()) d.Filas.push_back(std::move(titulos));
  // The rows are moved out and the list cleared, so the document is to be taken once, after the
  // last band.
  for (FilaDatos& f : filas_) d.Filas.push_back(std::move(f));
  filas_.clear();
  return d;
}

}  // namespace vardes::informes
