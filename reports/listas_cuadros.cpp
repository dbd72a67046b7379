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

std::string Utf8(std::string_view campo) { return text::cp1252ToUtf8(text::trimRight(campo)); }

}  // namespace

// ------------------------------------------------------------------ TFormListasc

TFormListasc::TFormListasc(const EntornoInforme& e, const EleccionPapel& papel, const Modelo& m,
                           const CuadroPGA& cuadro)
    : m_(m), cuadro_(cuadro) {
  titulo_ = TituloDeCuadro(cuadro_.Filas(), cuadro_.Columnas());
  listado_ = std::make_unique<Listado>(e, GeometriaListado(papel), titulo_);
  double celda = 4 * listado_->AnchoO();
  // The row label first, then one column per entity of the column kind: as many as
  // there are, the page showing those that fit.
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
  for (int r = 1; r <= cuadro_.NumFilas(); ++r) {
    std::vector<std::string> celdas{Utf8(CuadroPGA::Abrev(m_, cuadro_.Filas(), cuadro_.EntidadFila(r)))};
    for (int c = 1; c <= cuadro_.NumColumnas(); ++c) celdas.push_back(Utf8(cuadro_.Texto(m_, r, c)));
    listado_->Fila(celdas);
  }
  return listado_->Terminar();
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
