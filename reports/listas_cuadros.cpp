// The two grid reports of the data pages: the teacher / group / subject cross table
// and the preference counts.
#include <algorithm>

#include "core/traduccion.h"
#include "platform/text.h"
#include "reports/listas_datos.h"

namespace vardes::informes {

namespace {

struct TituloCuadro {
  char filas, columnas;
  const char* clave;
  const char* titulo;
};

constexpr TituloCuadro kTitulosCuadro[] = {
    {'P', 'G', "SAsigProfGrup", "Cuadro de asignaturas por profesor y grupo"},
    {'P', 'A', "SGrupProfAsig", "Cuadro de grupos por profesor y asignatura"},
    {'G', 'P', "SAsigGrupProf", "Cuadro de asignaturas por grupo y profesor"},
    {'G', 'A', "SProfGrupAsig", "Cuadro de profesores por grupo y asignatura"},
    {'A', 'P', "SGrupAsigProf", "Cuadro de grupos por asignatura y profesor"},
    {'A', 'G', "SProfAsigGrup", "Cuadro de profesores por asignatura y grupo"},
};

std::string TituloDeCuadro(char filas, char columnas) {
  for (const TituloCuadro& t : kTitulosCuadro)
    if (t.filas == filas && t.columnas == columnas) return Mensaje(t.clave, t.titulo);
  return {};
}

std::string Utf8(std::string_view campo) {
  return text::cp1252ToUtf8(text::trimRight(campo));
}

}  // namespace

// ------------------------------------------------------------------ TFormListasc

TFormListasc::TFormListasc(const EntornoInforme& e, const EleccionPapel& papel, const Modelo& m,
                           const CuadroPGA& cuadro)
    : m_(m), cuadro_(cuadro), papel_(papel) {
  titulo_ = TituloDeCuadro(cuadro_.Filas(), cuadro_.Columnas());
  listado_ = std::make_unique<Listado>(e, GeometriaListado(papel), titulo_);
  double celda = 4 * listado_->AnchoO();
  // The row label first, then one column per entity of the column kind;
  // Preparar lays them out to what they print.
  listado_->AnadirColumna("", 0, celda);
  double izquierda = 5 * listado_->AnchoO();
  for (int c = 1; c <= cuadro_.NumColumnas(); ++c) {
    listado_->AnadirColumna(Utf8(CuadroPGA::Abrev(m_, cuadro_.Columnas(), cuadro_.EntidadColumna(c))), izquierda,
                            celda);
    izquierda += celda;
  }
}

TFormListasc::~TFormListasc() = default;

Documento TFormListasc::Preparar() {
  std::vector<std::vector<std::string>> filas;
  for (int r = 1; r <= cuadro_.NumFilas(); ++r) {
    std::vector<std::string>& celdas = filas.emplace_back();
    celdas.push_back(Utf8(CuadroPGA::Abrev(m_, cuadro_.Filas(), cuadro_.EntidadFila(r))));
    for (int c = 1; c <= cuadro_.NumColumnas(); ++c) celdas.push_back(Utf8(cuadro_.Texto(m_, r, c)));
  }
  // Every column as wide as what it prints; the columns that do not fit across
  // the sheet go to further strips of pages, each led by the row labels.
  const std::vector<ColumnaListado> columnas = listado_->Columnas();
  std::vector<double> anchos;
  for (std::size_t c = 0; c < columnas.size(); ++c) anchos.push_back(listado_->AnchoNecesario(c, filas));
  const double pagina = listado_->AnchoUtilPx();
  std::vector<std::pair<std::size_t, std::size_t>> tiras;  // columns [first, last) of each strip
  for (std::size_t c = 1; c < columnas.size() || tiras.empty();) {
    const std::size_t primera = c;
    double x = anchos[0];
    while (c < columnas.size() && (c == primera || x + anchos[c] <= pagina)) x += anchos[c++];
    tiras.push_back({primera, c});
  }
  listado_->AjustarColumnas(filas);
  for (const auto& celdas : filas) listado_->Fila(celdas);
  Documento d = listado_->Terminar();
  if (tiras.size() == 1) return d;
  // The exported rows stay whole; the pages are those of the strips.
  d.Paginas.clear();
  for (const auto& [primera, ultima] : tiras) {
    Listado tira(listado_->Entorno(), GeometriaListado(papel_), titulo_);
    tira.AnadirColumna("", 0, anchos[0]);
    for (std::size_t c = primera; c < ultima; ++c) tira.AnadirColumna(columnas[c].Titulo, 0, 0);
    std::vector<std::vector<std::string>> trozos;
    for (const auto& f : filas) {
      std::vector<std::string>& t = trozos.emplace_back(1, f[0]);
      t.insert(t.end(), f.begin() + static_cast<long>(primera), f.begin() + static_cast<long>(ultima));
    }
    tira.AjustarColumnas(trozos);
    for (const auto& t : trozos) tira.Fila(t);
    for (Pagina& p : tira.Terminar().Paginas) d.Paginas.push_back(std::move(p));
  }
  return d;
}

// ------------------------------------------------------------------ TFormListasb

TFormListasb::TFormListasb(const EntornoInforme& e, const EleccionPapel& papel, RejillaTextos rejilla)
    : rejilla_(std::move(rejilla)) {
  listado_ = std::make_unique<Listado>(e, GeometriaListado(papel), Mensaje("SRecPref", "Recuento de preferencias"));
  // A column the grid hides (no width) keeps a sliver of 3 pixels but prints
  // blank, so that its texts do not run over the next column's.
  for (std::size_t c = 0; c < rejilla_.AnchosPx.size(); ++c)
    if (rejilla_.AnchosPx[c] <= 0)
      for (std::vector<std::string>& fila : rejilla_.Celdas)
        if (c < fila.size()) fila[c].clear();
  double izquierda = 5;
  for (std::size_t c = 0; c < rejilla_.AnchosPx.size(); ++c) {
    double ancho = std::max(rejilla_.AnchosPx[c], 3.0);
    std::string titulo = rejilla_.Celdas.empty() || c >= rejilla_.Celdas[0].size() ? "" : rejilla_.Celdas[0][c];
    listado_->AnadirColumna(titulo, izquierda, ancho);
    izquierda += ancho;
  }
}

TFormListasb::~TFormListasb() = default;

Documento TFormListasb::Preparar() {
  std::size_t ultima = 0;
  for (std::size_t r = 1; r < rejilla_.Celdas.size(); ++r)
    if (!rejilla_.Celdas[r].empty() && !rejilla_.Celdas[r][0].empty()) ultima = r;
  for (std::size_t r = 1; r <= ultima; ++r) listado_->Fila(rejilla_.Celdas[r]);
  return listado_->Terminar();
}

}  // namespace vardes::informes
