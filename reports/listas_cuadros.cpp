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

std::string Campo1252(const char* campo, std::size_t tam) {
  return text::cp1252ToUtf8(text::trimRight(text::fieldView(campo, tam)));
}

}  // namespace

// ------------------------------------------------------------------ TFormListasc

TFormListasc::TFormListasc(const EntornoInforme& e, const EleccionPapel& papel, const Modelo& m, CuadroPGA cuadro)
    : m_(m), cuadro_(std::move(cuadro)) {
  titulo_ = TituloDeCuadro(cuadro_.Filas, cuadro_.Columnas);
  listado_ = std::make_unique<Listado>(e, GeometriaListado(papel), titulo_);
  double celda = 4 * listado_->AnchoO();
  // The row label first, then one column per entity of the column kind: as many as
  // there are, the page showing those that fit.
  listado_->AnadirColumna("", 0, celda);
  double izquierda = 5 * listado_->AnchoO();
  for (int slot : Lista(cuadro_.Columnas)) {
    listado_->AnadirColumna(Abreviatura(cuadro_.Columnas, slot), izquierda, celda);
    izquierda += celda;
  }
}

TFormListasc::~TFormListasc() = default;

const std::vector<int>& TFormListasc::Lista(char tipo) const {
  return tipo == 'P' ? cuadro_.Profes : tipo == 'G' ? cuadro_.Grupos : cuadro_.NomAsg;
}

std::string TFormListasc::Abreviatura(char tipo, int slot) const {
  if (slot < 0) return {};
  if (tipo == 'A') {
    if (slot >= MaxNomAsg) return {};
    const TNomAsg& n = m_.ListaNomAsg[slot];
    return Campo1252(n.Abrev, sizeof n.Abrev);
  }
  TipoRecurso t = tipo == 'P' ? TipoRecurso::Profe : TipoRecurso::Grupo;
  if (slot >= Modelo::MaxRecursos(t)) return {};
  const TRecurso& r = m_.Lista(t)[slot];
  return Campo1252(r.Abrev, sizeof r.Abrev);
}

// The crossing shows the line's entity of the third kind, as the line writes it.
std::string TFormListasc::TextoCruce(int linea) const {
  const TAsig* a = linea == VACIO ? nullptr : DameAsig(m_, linea);
  if (!a || a->Id == VACIO) return {};
  auto es = [this](char k) { return cuadro_.Filas == k || cuadro_.Columnas == k; };
  if (!es('P')) return Campo1252(a->Prof, sizeof a->Prof);
  if (!es('G')) return Campo1252(a->Grup, sizeof a->Grup);
  return Campo1252(a->Asig, sizeof a->Asig);
}

Documento TFormListasc::Preparar() {
  const std::vector<int>& filas = Lista(cuadro_.Filas);
  std::size_t columnas = Lista(cuadro_.Columnas).size();
  for (std::size_t r = 0; r < filas.size(); ++r) {
    std::vector<std::string> celdas{Abreviatura(cuadro_.Filas, filas[r])};
    for (std::size_t c = 0; c < columnas; ++c)
      celdas.push_back(cuadro_.CeldaPGA ? TextoCruce(cuadro_.CeldaPGA(static_cast<int>(r) + 1, static_cast<int>(c) + 1))
                                        : std::string());
    listado_->Fila(celdas);
  }
  return listado_->Terminar();
}

// ------------------------------------------------------------------ TFormListasb

TFormListasb::TFormListasb(const EntornoInforme& e, const EleccionPapel& papel, RejillaTextos rejilla)
    : rejilla_(std::move(rejilla)) {
  listado_ = std::make_unique<Listado>(e, GeometriaListado(papel), Mensaje("SRecPref", "Recuento de preferencias"));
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
