/*
 * Treats the week's hours as one run of cells, cuts it into strips and writes, strip by strip, a
 * band and an export row for each selected entity. Preparar comes first: it turns fonts and layout
 * into pixel sizes and strip counts and gives the paginator its header callback. Imprimir then
 * steps the member tira_, which Cabecera and Fila read to find the day and hour of each column.
 * The same cell numbering is worked out in Cabecera, Fila and Imprimir, so a change to it must
 * reach all three.
 */
#include "reports/horarios_generales.h"

#include <algorithm>
#include <cmath>

#include "core/colocacion.h"
#include "core/semana.h"
#include "platform/text.h"
#include "reports/fuentes.h"
#include "reports/horario_base.h"
#include "reports/horarios.h"
#include "reports/paginador.h"
#include "solution/conf_celda.h"
#include "solution/vista.h"
#include "solution/vistas.h"

namespace vardes::informes {

namespace {

template <std::size_t N>
std::string Utf8(const char (&campo)[N]) {
  return CampoUtf8(campo);
}

class Generales : BaseHorario {
 public:
  Generales(const Modelo& m, Configuracion& cfg, int vista, const EntornoInforme& e, const SeleccionImpresion& sel)
      : BaseHorario(m, cfg, vista, e, sel, Hoja(sel)) {}

  bool Preparar(std::string* error);
  void Imprimir(const std::vector<FilaEntidad>& filas);
  Documento Terminar();

 private:
  static Geometria Hoja(const SeleccionImpresion& sel) {
    Geometria g = sel.Hoja();
    g.Columnas = 1;
    g.EspacioColumnas = 0;
    return g;
  }
  // Preparar measures this text to size the name column and Fila prints it, so both must keep
  // going through here.
  std::string Etiqueta(int entidad) const {
    const TRecurso& r = m_.Lista(tipo_)[entidad];
    return tipo_ == TipoRecurso::Profe ? Utf8(r.Nombre) : Utf8(r.Abrev);
  }
  Texto Rotulo(double x, double y, double ancho, double alto, std::string t, const FuenteInforme& f) const;
  // The page header of page `pagina`; `items`, when given, gets how many of
  // its elements are the header items (the headings of the strip follow).
  Banda Cabecera(int pagina, std::size_t* items = nullptr) const;
  Banda Fila(int entidad, FilaDatos& datos) const;

  bool medias_ = false;
  double altoNombre_ = 0, altoEncabezado_ = 0, altoFila_ = 0, anchoColumna_ = 0, anchoNombres_ = 0;
  double altoCabecera_ = 0;
  int horasVisibles_ = 1, celdasPorTira_ = 0, numTiras_ = 0, lineasPrimera_ = 0, lineasSegunda_ = 0;
  int tira_ = 0;
};

bool Generales::Preparar(std::string* error) {
  const Metricas& med = *e_.Medidor;
  medias_ = m_.MediasHoras != 0;
  altoNombre_ = med.AltoPx(Fuente(FUENTE_COLUMNA0)) + 2;
  altoEncabezado_ = med.AltoPx(Fuente(FUENTE_FILA0)) + 2;
  lineasPrimera_ = LineasPorHora(conf_);
  lineasSegunda_ = medias_ ? lineasPrimera_ : 0;
  // With 2 lines per hour, a line height of 12 and half hours, a row is 12 * 2 * 2 + 4 = 52 pixels
  // high; without half hours it is 28.
  altoFila_ = celdas_.AltoLinea() * lineasPrimera_ * (medias_ ? 2 : 1) + 4;
  anchoColumna_ = conf_.AnchoCelda + 4 > 0 ? conf_.AnchoCelda + 4 : 100;
  // The name column fits the longest label of every entity of the kind.
  double ancho = 10;
  for (int i = 0; i < m_.NumRecursos(tipo_); ++i)
    ancho = std::max(ancho, med.AnchoPx(Fuente(FUENTE_COLUMNA0), Etiqueta(i)));
  anchoNombres_ = 10 + ancho;
  // The cells widen for the codes they print; the hours that no longer fit
  // across the sheet go to further strips.
  if (conf_.AnchoCelda + 4 > 0)
    anchoColumna_ = DisponerLineas(static_cast<int>(std::floor(anchoUtil_ - anchoNombres_)) - 4) + 4;
  horasVisibles_ = horas_.Cuantas();
  // Only whole columns count: 850 pixels beside the names with columns of 80 give 10 cells. Fewer
  // than one is refused below, which also keeps a zero or negative divisor out of the strip count.
  celdasPorTira_ = static_cast<int>(std::floor((anchoUtil_ - anchoNombres_) / anchoColumna_));
  if (celdasPorTira_ < 1) {
    if (error) *error = kNoCaben;
    return false;
  }
  // Rounds up so that a partial last strip still prints: 5 days of 6 hours with 8 cells per strip
  // give (30 + 7) / 8 = 4 strips, the last holding 6 cells.
  numTiras_ = (m_.Dias * horasVisibles_ + celdasPorTira_ - 1) / celdasPorTira_;
  altoCabecera_ = std::floor(conf_.AltoCabecera + 2 * altoEncabezado_);
  // The callback reads tira_ when it is called, so the headings follow the strip current at that
  // moment. It captures this, so the object must outlive its use.
  pag_.Cabecera = [this](int pagina) { return Cabecera(pagina); };
  return true;
}

Texto Generales::Rotulo(double x, double y, double ancho, double alto, std::string t, const FuenteInforme& f) const {
  Texto r;
  r.Caja = RectPx(x, y, ancho, alto);
  r.Cadena = std::move(t);
  r.Fuente = f;
  r.Opaco = true;
  r.Fondo = conf_.Borrador ? BLANCO : PLATA;
  r.Marco = conf_.Borrador || !conf_.DibujarLineas ? 0 : MmDePx(1);
  return r;
}

Banda Generales::Cabecera(int pagina, std::size_t* items) const {
  Banda b;
  b.Alto = MmDePx(altoCabecera_);
  ItemsCabecera(b, [&](int codigo) {
    return codigo == 3 ? TituloInforme(cfg_, tipo_, true) : codigo == 4 ? "P.: " + std::to_string(pagina) : "";
  });
  if (items) *items = b.Elementos.size();
  // The day and hour headings of the strip; a day heading reaches over the hours
  // of its day that the strip holds.
  const FuenteInforme f0 = Fuente(FUENTE_FILA0);
  for (int p = 0; p < celdasPorTira_; ++p) {
    // Numbers the hours through the week. With 8 cells per strip and 6 hours a day, the first cell
    // of strip 1 is u = 8, that is day 1, hour 2, both counted from 0.
    const int u = tira_ * celdasPorTira_ + p;
    const int dia = u / horasVisibles_, hora = u % horasVisibles_;
    if (dia >= m_.Dias) break;
    const double L = p * anchoColumna_ + anchoNombres_ + 2;
    if (p == 0 || hora == 0) {
      // The heading stops at the end of the day or of the strip, whichever comes first: starting
      // at hour 2 of 6 with 8 cells left, it covers 4.
      const int horas = std::min(horasVisibles_ - hora, celdasPorTira_ - p);
      b.Anadir(Rotulo(L, altoCabecera_ - 2 * altoEncabezado_ - 4, horas * anchoColumna_ - 4, altoEncabezado_ - 2,
                      " " + NombreDia(cfg_, dia), f0));
    }
    // Slots are half hours, two per hour, and Desde counts from 1: with Desde at 1, hour 2 has
    // slot 4. A slot past the label table gets a blank heading.
    const int franja = 2 * (horas_.Desde + hora - 1);
    b.Anadir(Rotulo(L, altoCabecera_ - altoEncabezado_ - 2, anchoColumna_ - 4, altoEncabezado_ - 2,
                    " " + (franja < NUM_TEXTOS_HORAS ? Utf8(cfg_.TextosHoras[franja].Etiqueta) : std::string()), f0));
  }
  return b;
}

Banda Generales::Fila(int entidad, FilaDatos& datos) const {
  Banda b;
  b.Alto = MmDePx(std::floor(altoFila_ + 3));
  const std::string etiqueta = Etiqueta(entidad);
  b.Anadir(Rotulo(0, 2, anchoNombres_ - 4, altoNombre_, " " + etiqueta, Fuente(FUENTE_COLUMNA0)));
  // The label leads the row and each printed cell adds one text, even an empty one, so the export
  // row keeps in step with the heading row that Imprimir builds.
  datos.Celdas.push_back(etiqueta);
  const double altoLinea = celdas_.AltoLinea();
  for (int w = 0; w < celdasPorTira_; ++w) {
    const int u = tira_ * celdasPorTira_ + w;
    const int dia = u / horasVisibles_;
    if (dia >= m_.Dias) break;
    const int franja = 2 * (u % horasVisibles_ + horas_.Desde - 1);
    const double L = w * anchoColumna_ + anchoNombres_ + 2;
    const int celda = dia * m_.CeldasDia() + franja;
    // The cell's box, or its two halves with half hours; a class filling the
    // whole hour, without a free text in its second half, is one cell.
    const bool dosMitades = medias_ && !(MismasAsignaturas(m_, vista_.SesionCapa0(entidad, celda + 1),
                                                           vista_.SesionCapa0(entidad, celda), celda + 1, celda) &&
                                         vista_.TextoEn(entidad, celda + 1) < 0);
    Caja fondo;
    fondo.Trazo.Estilo = conf_.Borrador ? EstiloPluma::Punteada : EstiloPluma::Solida;
    fondo.ConMarco = conf_.DibujarLineas != 0;
    // A row 52 high gives halves of 25: the first box runs from 2 to 27 and the second from 27 to
    // 52.
    const double medio = (altoFila_ - 2) * 0.5;
    fondo.Area = RectPx(L, 2, anchoColumna_ - 2, dosMitades ? medio : altoFila_ - 2);
    b.Anadir(fondo);
    if (dosMitades) {
      fondo.Area = RectPx(L, medio + 2, anchoColumna_ - 2, medio);
      b.Anadir(fondo);
    }
    ColumnaCelda col;
    col.FondoX = L + 1;
    col.FondoAncho = anchoColumna_ - 5;
    col.FondoDy = 3;
    col.FondoAlto = altoLinea;
    col.ElementoX = L + 5;
    col.ElementoAltoLinea = true;
    col.LibreX = L + 3;
    col.LibreAncho = anchoColumna_ - 7;
    col.LibreDy = 5;
    col.LibreAlto = altoLinea;
    const std::size_t desde = b.Elementos.size();
    celdas_.Recorrer(b, col, entidad, dia, franja, 0, lineasPrimera_);
    if (dosMitades) celdas_.Recorrer(b, col, entidad, dia, franja + 1, lineasPrimera_, lineasPrimera_ + lineasSegunda_);
    datos.Celdas.push_back(TextoDesde(b, desde));
  }
  return b;
}

void Generales::Imprimir(const std::vector<FilaEntidad>& filas) {
  vista_.ConstruirFilas(filas);
  for (tira_ = 0; tira_ < numTiras_; ++tira_) {
    pag_.NuevaPagina();
    // Each strip starts a page: the table gives it the lines of that page's
    // header before its headings.
    std::size_t items = 0;
    const Banda c = Cabecera(pag_.PaginaPara(0), &items);
    filas_.push_back(Rotulos(c, items));
    FilaDatos cabeza{TipoFila::Encabezado, {""}};
    for (int p = 0; p < celdasPorTira_; ++p) {
      const int u = tira_ * celdasPorTira_ + p;
      if (u / horasVisibles_ >= m_.Dias) break;
      const int franja = 2 * (u % horasVisibles_ + horas_.Desde - 1);
      cabeza.Celdas.push_back(NombreDia(cfg_, u / horasVisibles_) + " " +
                              (franja < NUM_TEXTOS_HORAS ? Utf8(cfg_.TextosHoras[franja].Etiqueta) : ""));
    }
    filas_.push_back(std::move(cabeza));
    // Rows left out count too, so a range means positions in the view, and restarting at 0 makes
    // every strip pick the same rows.
    int contador = 0;
    for (const int32_t entidad : vista_.FilasVista) {
      ++contador;
      const TRecurso& r = m_.Lista(tipo_)[entidad];
      SeleccionImpresion sel = sel_;
      sel.SoloActual = false;
      if (!sel.Imprime(contador, text::fieldView(r.Abrev), text::fieldView(r.Depart), tipo_ == TipoRecurso::Profe))
        continue;
      FilaDatos datos;
      pag_.Anadir(Fila(entidad, datos));
      filas_.push_back(std::move(datos));
    }
  }
}

Documento Generales::Terminar() {
  Documento d = Documentar(true);
  // The title goes in front of the rows already gathered, and only when a page was printed.
  if (!d.Paginas.empty()) d.Filas.insert(d.Filas.begin(), FilaDatos{TipoFila::Titulo, {d.Titulo}});
  return d;
}

}  // namespace

Documento InformeHorariosGenerales(const Modelo& m, Configuracion& cfg, int vista, const EntornoInforme& e,
                                   const SeleccionImpresion& sel, const std::vector<FilaEntidad>& filas,
                                   std::string* error) {
  // Views 1 to 3 map to their all-entity counterparts: 1 becomes 4.
  const int general = VistaGeneral(vista) ? vista : vista + 3;
  // A sheet no page can be laid on prints nothing, named.
  if (std::string problema = ProblemaImpresion(sel, cfg.ConfCelda[ConfDeVista(general)]); !problema.empty()) {
    if (error) *error = std::move(problema);
    return {};
  }
  Generales g(m, cfg, general, e, sel);
  if (!g.Preparar(error)) return {};
  g.Imprimir(filas);
  return g.Terminar();
}

}  // namespace vardes::informes
