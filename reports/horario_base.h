#pragma once
// What the two timetable reports share: the run's model, settings, view and cell
// printer, the view's print fonts, the header items of the print layout and the
// text of a cell for the exports. Private to the reports.
#include <functional>
#include <string>

#include "core/configuracion.h"
#include "core/modelo.h"
#include "reports/celdas_impresas.h"
#include "reports/listados.h"
#include "reports/paginador.h"
#include "reports/seleccion.h"
#include "solution/conf_celda.h"
#include "solution/vista.h"

namespace vardes::informes {

// A fixed field of the model as UTF-8 without trailing blanks.
std::string CampoUtf8(const char* campo, std::size_t n);
template <std::size_t N>
std::string CampoUtf8(const char (&campo)[N]) {
  return CampoUtf8(campo, N);
}

// The title of a timetable report: the printed word for timetable, then " - "
// (one entity) or " x " (overview sheets) and the word for the kind. UTF-8.
std::string TituloInforme(const Configuracion& cfg, TipoRecurso tipo, bool general);

// The message of a layout whose cells are wider than the sheet.
inline constexpr const char* kNoCaben =
    "Las celdas no caben en el ancho del papel: reduzca el ancho de las celdas o los márgenes";

class BaseHorario {
 protected:
  BaseHorario(const Modelo& m, Configuracion& cfg, int vista, const EntornoInforme& e, const SeleccionImpresion& sel,
              const Geometria& geo);

  // A font of the view's layout; black when the run prints without colour.
  FuenteInforme Fuente(int slot) const;
  // Lays the elements of the cells' lines out to the codes of the data, the
  // line no wider than `anchoMaximo` report pixels (nor narrower than the
  // layout draws it, where that fits): where the codes do not fit, the
  // elements print in smaller letters. With `encoger` a layout wider than
  // that is narrowed to it, its boxes and letters alike. Returns the line's
  // width; `escalaLetras` gets the size of the letters, to the layout's.
  int DisponerLineas(int anchoMaximo, bool encoger = false, double* escalaLetras = nullptr);
  // The header items of the print layout, each at its place in its font, with
  // the text `texto` gives for its code (nothing for an empty text); the product
  // label and the school name print at their usual places when the layout has
  // none.
  void ItemsCabecera(Banda& b, const std::function<std::string(int codigo)>& texto) const;
  // The texts added to a band from element `desde` on, joined by blanks.
  static std::string TextoDesde(const Banda& b, std::size_t desde);
  // The header lines of a band's first `hasta` elements as a row for the
  // exports, in reading order (top to bottom, then left to right), leaving
  // out the texts the title row `titulo` already holds.
  static FilaDatos Rotulos(const Banda& b, std::size_t hasta, const FilaDatos& titulo = {});
  // The finished document: the pages laid out and the rows for the exports.
  Documento Documentar(bool general);

  const Modelo& m_;
  Configuracion& cfg_;
  const EntornoInforme& e_;
  const SeleccionImpresion& sel_;
  VistaSolucion vista_;
  TipoRecurso tipo_;
  TConfCelda& conf_;
  Geometria geo_;
  Paginador pag_;
  CeldasImpresas celdas_;
  RangoHoras horas_;
  bool negro_ = false;
  double anchoUtil_ = 0;
  std::vector<FilaDatos> filas_;
};

}  // namespace vardes::informes
