#pragma once
// The family of list reports: a page header with the product label, the school
// name, the date and time, the report's title in bold and the column titles over a
// rule; then one detail band per row, 20 report pixels high, with one cell per
// column. The reports place their columns in report pixels, measured with the
// report font (the program font the user chose), as their layouts say.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "reports/metricas.h"
#include "reports/pagina.h"
#include "reports/paginador.h"
#include "reports/papel.h"

namespace vardes::informes {

// What every report takes from the program: the measuring back end, the school
// name, the program font and the date printed in the header.
struct EntornoInforme {
  const Metricas* Medidor = nullptr;  // required
  std::string NombreCentro;           // UTF-8
  FuenteInforme FuenteGeneral;
  std::string FechaHora;  // empty: the current date and time
};

// The product label of every report header.
inline constexpr const char* kRotuloProducto = "VardeWin T12";

// "dd/mm/aaaa  hh:mm" of the current local time.
std::string FechaHoraActual();

// How a row of columns shares the room across the sheet: each column as wide
// as its layout draws it (`diseno`, report pixels; 0 for none) where there is
// room, and never narrower than what it prints (`necesario(c, escala)`: the
// width column c needs for its texts in its fonts made `escala` times their
// size). When not even what the columns print fits in `ancho`, their letters
// get smaller, all alike, until it does: no text is cut at the sheet's edge.
struct RepartoColumnas {
  std::vector<double> Anchos;
  double Escala = 1;
};
RepartoColumnas RepartirColumnas(const std::vector<double>& diseno,
                                 const std::function<double(std::size_t, double)>& necesario, double ancho);

struct ColumnaListado {
  std::string Titulo;
  double Izquierda = 0, Ancho = 0;  // report pixels
};

class Listado {
 public:
  static constexpr double kAltoCabeceraPx = 75;
  static constexpr double kAltoDetallePx = 20;

  Listado(const EntornoInforme& e, const Geometria& g, std::string titulo);
  Listado(const Listado&) = delete;
  Listado& operator=(const Listado&) = delete;

  const EntornoInforme& Entorno() const { return entorno_; }
  const FuenteInforme& Fuente() const { return entorno_.FuenteGeneral; }
  // Height and width of "O" in the report font, in report pixels.
  double AltoTexto() const { return altoO_; }
  double AnchoO() const { return anchoO_; }

  // Fonts of the column titles and of the detail cells, when the layout gives
  // them others than the report font.
  void FuentesColumnas(const FuenteInforme& titulos, const FuenteInforme& detalle);

  // A column of the detail band; with `enCabecera` its title is printed on the
  // page header, over the column.
  void AnadirColumna(std::string titulo, double izquierdaPx, double anchoPx, bool enCabecera = true);
  const std::vector<ColumnaListado>& Columnas() const { return columnas_; }
  // The width a column needs for its title and its texts in `filas` (report
  // pixels, with room to part it from the next), in the columns' fonts made
  // `escala` times their size (0: as the columns print now). A title printed
  // in the report's own bands (`titulosEnBandas`) counts as one in the page
  // header.
  double AnchoNecesario(std::size_t columna, const std::vector<std::vector<std::string>>& filas,
                        bool titulosEnBandas = false, double escala = 0) const;
  // Lays the columns out again to what they print, side by side from the left
  // edge of the first one: each as wide as AnchoNecesario; when they do not
  // fit across the sheet, in smaller letters (RepartirColumnas).
  void AjustarColumnas(const std::vector<std::vector<std::string>>& filas, bool titulosEnBandas = false);
  // The same, each column keeping at least the width it was added with where
  // the sheet has room for it.
  void EnsancharColumnas(const std::vector<std::vector<std::string>>& filas);
  // The fonts the column titles and the detail cells print in.
  FuenteInforme FuenteTitulos() const;
  FuenteInforme FuenteDetalle() const;
  // The title of a column as a label for a band of the report (the connections
  // print them over their lines), `arribaPx` from the band's top.
  Texto EtiquetaColumna(std::size_t columna, double arribaPx) const;
  // The printable width of the sheet, in report pixels.
  double AnchoUtilPx() const { return PxDeMm(geo_.AnchoUtil()); }

  // A detail band holding one text per column (missing ones blank).
  void Fila(const std::vector<std::string>& celdas);
  // Any other band (a master row), with its row for the exports.
  void OtraBanda(const Banda& b, FilaDatos fila);
  // A row for the exports only (what a band printed along with another row).
  void SoloDatos(FilaDatos fila) { filas_.push_back(std::move(fila)); }
  // A label of the report font for a band, clipped to its width.
  Texto Etiqueta(std::string texto, double izquierdaPx, double arribaPx, double anchoPx, bool negrita = false) const;

  // Detail rows under columns widened to what they print (EnsancharColumnas),
  // then the finished document.
  Documento Imprimir(const std::vector<std::vector<std::string>>& filas);

  Paginador& Pag() { return pag_; }
  // The finished document: no pages when no band was printed.
  Documento Terminar();

 private:
  Banda CabeceraPagina(int pagina) const;
  void Repartir(const std::vector<std::vector<std::string>>& filas, bool titulosEnBandas, bool conDiseno);

  EntornoInforme entorno_;
  std::string titulo_;
  Geometria geo_;
  double altoO_ = 0, anchoO_ = 0;
  FuenteInforme fuenteTitulos_, fuenteDetalle_;
  double escala_ = 1;  // of the columns' fonts, when they had to get smaller to fit
  std::vector<ColumnaListado> columnas_;
  std::vector<bool> tituloEnCabecera_;
  std::vector<FilaDatos> filas_;
  Paginador pag_;
};

}  // namespace vardes::informes
