/*
 * Translates between the grid of a timetable view and the model: grid rows to entities, columns
 * and rows to days and hours, points to cells, and cells to sessions, free texts and marks. The
 * constructor settles the view and its entity kind, builds the rows of an all-entity view and then
 * prepares the caches. Actualizar rebuilds the text index at once but only resets the marks, which
 * Marcas computes when an entity is first asked for. Posicion turns grid coordinates into day and
 * half-slot for both CeldaDelRaton and CeldaActual. Whole hours sit on even half-slots, even when
 * the model has no half hours.
 */
#include "solution/vista.h"

#include <algorithm>
#include <cstring>

#include "core/cuadros.h"
#include "platform/text.h"

namespace vardes {

// tipo_ is computed from vista_, so vista_ must stay declared before it in the class.
VistaSolucion::VistaSolucion(const Modelo& m, Configuracion& cfg, int vista)
    : M(m), Cfg(cfg), vista_(VistaHorario(vista) ? vista : VISTA_PROFE), tipo_(TipoDeVista(vista_)) {
  if (General()) ConstruirFilas(FilasDelModelo(m, tipo_));
  Actualizar();
}

void VistaSolucion::ConstruirFilas(const std::vector<FilaEntidad>& filas) {
  FilasVista = ConstruirFilasVista(tipo_, filas);
  // With no entities in use, 0 is itself out of range, so the lookups still check the index.
  if (EntidadActual < 0 || EntidadActual >= NumEntidades()) EntidadActual = 0;
}

void VistaSolucion::SeguirFila(std::string_view abrev) {
  EntidadActual = 0;
  const TRecurso* lista = M.Lista(tipo_);
  for (int i = 0; i < NumEntidades(); ++i)
    if (lista[i].Id != VACIO && text::fieldView(lista[i].Abrev) == abrev) {
      EntidadActual = i;
      return;
    }
}

void VistaSolucion::Actualizar() {
  textos_.clear();
  if (M.Reservado()) {
    for (int i = 0; i < MaxTextosCelda; ++i) {
      const TTextoCelda& t = M.ListaTextosCelda[i];
      const int32_t duenio = tipo_ == TipoRecurso::Grupo   ? t.IndGrupo
                             : tipo_ == TipoRecurso::Profe ? t.IndProfe
                                                           : t.IndAula;
      if (t.Posicion < 0 || t.Posicion >= M.CeldasSemana() || duenio < 0 || duenio >= VARIOS) continue;
      // The key packs owner and cell: owner 3 at cell 12 gives 3 x 280 + 12 = 852. The owner is an
      // id, not a table index, so TextoEn converts its entity before searching.
      textos_.push_back({duenio * MAX_CELDAS + t.Posicion, i});
    }
  }
  // The first text in slot order wins where an owner has several at one cell.
  std::stable_sort(textos_.begin(), textos_.end(), [](auto& a, auto& b) { return a.first < b.first; });
  // unique only drops adjacent duplicates and keeps the first, so it depends on the sort above.
  textos_.erase(std::unique(textos_.begin(), textos_.end(), [](auto& a, auto& b) { return a.first == b.first; }),
                textos_.end());
  // The marks are only sized and flagged as not computed here. The max keeps a negative count from
  // becoming a huge size.
  marcas_.assign(static_cast<std::size_t>(std::max(0, NumEntidades())), {});
  marcasHechas_.assign(marcas_.size(), 0);
}

// ---------------------------------------------------------------------------
// Model lookups

const char* VistaSolucion::Marcas(int entidad) const {
  // The limit is the entity count at the last Actualizar. The pointer returned leads into the
  // cache, so it must not be kept past the next Actualizar.
  if (entidad < 0 || static_cast<std::size_t>(entidad) >= marcas_.size()) return nullptr;
  std::array<char, MAX_CELDAS>& c = marcas_[static_cast<std::size_t>(entidad)];
  if (!marcasHechas_[static_cast<std::size_t>(entidad)]) {
    const TRecurso& r = M.Lista(tipo_)[entidad];
    std::memset(c.data(), '.', MAX_CELDAS);
    AplicarPref(M, c.data(), r.Pref, 1);
    for (int i = 0; i < MAX_CELDAS; ++i)
      if (c[static_cast<std::size_t>(i)] == '.') c[static_cast<std::size_t>(i)] = r.Cuadro[i];
    marcasHechas_[static_cast<std::size_t>(entidad)] = 1;
  }
  return c.data();
}

int VistaSolucion::TextoEn(int entidad, int celda) const {
  if (textos_.empty() || entidad < 0 || entidad >= NumEntidades() || celda < 0 || celda >= MAX_CELDAS) return -1;
  const int32_t id = M.Lista(tipo_)[entidad].Id;
  if (id < 0 || id >= VARIOS) return -1;
  const int32_t clave = id * MAX_CELDAS + celda;
  auto it = std::lower_bound(textos_.begin(), textos_.end(), clave, [](auto& a, int32_t k) { return a.first < k; });
  // lower_bound stops at the first key not below clave, which may belong to another cell or owner,
  // hence the equality test.
  return it != textos_.end() && it->first == clave ? it->second : -1;
}

int VistaSolucion::SesionesEn(int entidad, int dia, int franja, int32_t (&sesiones)[CAPAS_AULA]) const {
  if (entidad < 0 || entidad >= NumEntidades() || dia < 0 || dia >= M.Dias || franja < 0 || franja >= M.CeldasDia())
    return 0;
  const int32_t* o = M.Lista(tipo_)[entidad].Ocupacion;
  const int celda = dia * M.CeldasDia() + franja;
  const int capas = tipo_ == TipoRecurso::Aula ? CAPAS_AULA : 1;
  int n = 0;
  // Layers lie MAX_CELDAS apart: layer 1 of cell 43 is at 280 + 43 = 323. Free layers are skipped,
  // so an index in sesiones is not a layer number, and entries past n are left untouched.
  for (int k = 0; k < capas; ++k)
    if (o[k * MAX_CELDAS + celda] >= 0) sesiones[n++] = o[k * MAX_CELDAS + celda];
  return n;
}

int VistaSolucion::SesionCapa0(int entidad, int celda) const {
  if (entidad < 0 || entidad >= NumEntidades() || celda < 0 || celda >= M.CeldasSemana()) return -1;
  const int32_t s = M.Lista(tipo_)[entidad].Ocupacion[celda];
  return s >= 0 ? s : -1;
}

// ---------------------------------------------------------------------------
// Grid layout and hit tests

GeometriaRejilla VistaSolucion::ConfigurarRejilla(const MedidorTexto& medidor) const {
  const TConfCelda& c = Conf();
  const int horasVista = Horas().Cuantas();
  GeometriaRejilla g;
  if (General()) {
    // Six hours shown over 5 days give 31 columns here, but 6 columns and 7 rows in a one-entity
    // view.
    g.Columnas = horasVista * M.Dias + 1;
    g.Filas = static_cast<int>(FilasVista.size()) + 1;
  } else {
    g.Columnas = M.Dias + 1;
    g.Filas = horasVista + 1;
  }
  g.Linea = DisponerLinea(c, AnchosCodigos(c, M, medidor));
  g.AnchoColumna = g.Linea.AnchoCelda + 20 > 0 ? g.Linea.AnchoCelda + 20 : 100;
  g.AltoFila0 = AltoFuente(c.Fuentes[FUENTE_OTROS], medidor.PixelsPorPulgada);
  g.AltoFila = AltoLinea(c) * LineasPorHora(c) * (M.MediasHoras + 1);
  if (General()) {
    g.AnchoColumna0 = g.AltoFila0 * (tipo_ == TipoRecurso::Profe ? 15 : 4);
    // Groups and rooms head their rows with their codes: the column holds the
    // longest one whole (drawn 5 pixels in), so no two rows read the same.
    if (tipo_ != TipoRecurso::Profe)
      for (const int32_t e : FilasVista)
        if (e >= 0 && e < NumEntidades())
          g.AnchoColumna0 =
              std::max(g.AnchoColumna0, medidor.AnchoTexto(text::cp1252ToUtf8(text::fieldView(M.Lista(tipo_)[e].Abrev)),
                                                           c.Fuentes[FUENTE_OTROS]) +
                                            10);
  } else if (c.OcultarColumna0) {
    // Column 0 remains in the grid without width, so the data columns keep their numbers.
    g.AnchoColumna0 = 0;
  } else {
    int ancho = 10;
    // Labels are stored per half-slot, so hour h is at index 2h. All hours are measured, not just
    // those shown, so the width does not depend on the shown range.
    for (int h = 0; h < M.Horas && 2 * h < NUM_TEXTOS_HORAS; ++h) {
      const std::string etiqueta = text::cp1252ToUtf8(text::fieldView(Cfg.TextosHoras[std::ptrdiff_t{h} * 2].Etiqueta));
      ancho = std::max(ancho, medidor.AnchoTexto(etiqueta, c.Fuentes[FUENTE_OTROS]));
    }
    g.AnchoColumna0 = ancho + 10;
  }
  return g;
}

int VistaSolucion::EntidadDeFila(int fila) const {
  if (!General()) return EntidadActual;
  if (fila < 1 || fila > static_cast<int>(FilasVista.size())) return -1;
  return FilasVista[static_cast<std::size_t>(fila - 1)];
}

bool VistaSolucion::Posicion(int columna, int fila, PosicionCelda& p) const {
  const RangoHoras h = Horas();
  const int horasVista = h.Cuantas();
  if (columna < 1 || fila < 1) return false;
  if (General()) {
    // An empty hour range returns here too, which keeps the divisions below from dividing by zero.
    if (columna > horasVista * M.Dias || fila > static_cast<int>(FilasVista.size())) return false;
    p.Dia = (columna - 1) / horasVista;
    // With 6 hours shown from hour 2, column 9 is day 8 / 6 = 1 and half-slot (2 + 2 - 1) x 2 = 6,
    // the start of hour 4.
    p.Franja = ((columna - 1) % horasVista + h.Desde - 1) * 2;
  } else {
    if (columna > M.Dias || fila > horasVista) return false;
    p.Dia = columna - 1;
    p.Franja = (h.Desde + fila - 2) * 2;
  }
  p.Entidad = EntidadDeFila(fila);
  return true;
}

int VistaSolucion::CeldaDelRaton(const GeometriaRejilla& g, int x, int y, int ancho, int alto, int primeraColumna,
                                 int primeraFila) {
  int columna = 0, fila = 0;
  if (!g.CeldaEn(x, y, columna, fila, primeraColumna, primeraFila)) return 0;
  const TRectangulo r = g.RectCelda(columna, fila, primeraColumna, primeraFila);
  // A cell partly hidden at the right or at the bottom does not count.
  if (r.Derecha > ancho || r.Abajo > alto) return 0;
  PosicionCelda p;
  if (!Posicion(std::max(columna, 1), std::max(fila, 1), p)) return 0;
  TConfCelda& c = Conf();
  c.CursorDia = p.Dia;
  c.CursorFranja = p.Franja;
  if (General()) {
    // A row past the entities in use picks the last one; with none in use this gives -1, rejected
    // below.
    EntidadActual = p.Entidad >= NumEntidades() ? NumEntidades() - 1 : p.Entidad;
  }
  c.CursorFila = EntidadActual;
  if (EntidadActual < 0 || EntidadActual >= NumEntidades()) return 0;
  // The exact middle belongs to the upper half: in a cell from 100 to 140, y = 120 gives 0 and y =
  // 121 gives 1.
  c.CursorMedia = y > r.Arriba + (r.Abajo - r.Arriba) / 2 ? 1 : 0;
  c.CursorSesion = SesionCapa0(EntidadActual, p.Dia * M.CeldasDia() + p.Franja + c.CursorMedia);
  return 1;
}

int VistaSolucion::CeldaActual(int columna, int fila, int& dia, int& franja, int& entidad) const {
  PosicionCelda p;
  if (!Posicion(columna, fila, p)) return 0;
  if (p.Entidad < 0 || p.Entidad >= NumEntidades() || M.Lista(tipo_)[p.Entidad].Id == VACIO) return 0;
  const RangoHoras h = Horas();
  const int hora = p.Franja / 2;
  // Desde and Hasta count hours from 1 and hora from 0, hence the - 1. The output arguments are
  // written only on success.
  if (hora < h.Desde - 1 || hora > h.Hasta - 1 || p.Dia < 0 || p.Dia >= M.Dias) return 0;
  dia = p.Dia;
  franja = hora * 2 + (M.MediasHoras ? Conf().CursorMedia : 0);
  entidad = p.Entidad;
  return 1;
}

}  // namespace vardes
