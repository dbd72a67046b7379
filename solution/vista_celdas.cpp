// The cells of the timetable view (VistaSolucion's cell half): the headings,
// the parts of a data cell with their colours, and the lines written in them.
#include <algorithm>
#include <cstring>

#include "core/colocacion.h"
#include "core/medidas.h"
#include "core/semana.h"
#include "generation/anillo.h"
#include "generation/edicion.h"
#include "platform/text.h"
#include "solution/celdas.h"
#include "solution/elementos.h"
#include "solution/vista.h"

namespace vardes {

// One part of a data cell while it is filled.
struct VistaSolucion::Parte {
  int k = 0;  // 0 first, 1 second half
  int entidad = -1;
  int dia = 0;
  int franja = 0;                           // half-slot of the day
  int celda = 0;                            // cell of the week
  // Borrowed from the grid layout passed to Celda, so a Parte must not outlive that call.
  const DisposicionLinea* linea = nullptr;  // where the elements of a line go
};

namespace {

// The colour of connection n, -1 when n is none.
int32_t ColorConexion(const Modelo& m, int16_t n) {
  return n >= 0 && n < MAX_CONEXIONES ? m.ListaConexiones[n].ColorFondo : -1;
}

}  // namespace

const std::array<int, NUM_ELEMENTOS_CELDA>& VistaSolucion::Codigos() const {
  const TConfCelda& c = Conf();
  // The layout record is shared, so its keys can change without this object being told; comparing
  // the raw bytes notices that. The flag forces the first read, before any keys have been copied.
  if (!codigosLeidos_ || std::memcmp(clavesLeidas_, c.ClavesCelda, sizeof clavesLeidas_) != 0) {
    std::memcpy(clavesLeidas_, c.ClavesCelda, sizeof clavesLeidas_);
    for (int j = 0; j < NUM_ELEMENTOS_CELDA; ++j)
      codigos_[static_cast<std::size_t>(j)] = CodigoElemento(text::fieldView(c.ClavesCelda[j]));
    codigosLeidos_ = true;
  }
  return codigos_;
}

std::string VistaSolucion::TextoCabecera(int columna, int fila) const {
  if (columna == 0 && fila == 0) return {};
  const RangoHoras h = Horas();
  std::string t;
  if (fila == 0) {
    const int horasVista = h.Cuantas();
    if (columna < 1 || columna > (General() ? horasVista * M.Dias : M.Dias)) return {};
    const int dia = General() ? (columna - 1) / horasVista : columna - 1;
    if (dia >= MAX_DIAS) return {};
    // The label is assembled in Windows-1252, like the model's own fields, and converted to UTF-8
    // once at the end. The day name therefore has to be brought to that encoding first.
    t = text::utf8ToCp1252(NombreDia(Cfg, dia));
    if (General()) {
      // This must stay the same arithmetic as in Posicion, or the headings would name other hours
      // than the cells below them show.
      const int franja = ((columna - 1) % horasVista + h.Desde - 1) * 2;
      t += '-';
      if (franja < NUM_TEXTOS_HORAS) t += text::fieldView(Cfg.TextosHoras[franja].Etiqueta);
    }
  } else if (General()) {
    const int e = EntidadDeFila(fila);
    if (e < 0 || e >= NumEntidades()) return {};
    const TRecurso& r = M.Lista(tipo_)[e];
    // Teachers are headed by their full name, for which ConfigurarRejilla reserves a much wider
    // column; groups and rooms use their abbreviation.
    t = tipo_ == TipoRecurso::Profe ? text::fieldView(r.Nombre) : text::fieldView(r.Abrev);
  } else {
    // Row 1 is the first hour shown: with Desde = 2, row 3 gives (2 + 3 - 2) x 2 = 6, as in
    // Posicion.
    const int franja = (h.Desde + fila - 2) * 2;
    if (franja < 0 || franja >= NUM_TEXTOS_HORAS) return {};
    t = text::fieldView(Cfg.TextosHoras[franja].Etiqueta);
  }
  return text::cp1252ToUtf8(t);
}

void VistaSolucion::Celda(int columna, int fila, const GeometriaRejilla& g, ContenidoCelda& c) const {
  c.Limpiar();
  c.Columna = columna;
  c.Fila = fila;
  c.Ancho = columna == 0 ? g.AnchoColumna0 : g.AnchoColumna;
  c.Alto = fila == 0 ? g.AltoFila0 : g.AltoFila;
  // The size is already set at this point, so a cell outside the grid comes back with dimensions
  // but no content.
  if (columna < 0 || fila < 0 || columna >= g.Columnas || fila >= g.Filas) return;
  // Without entities even the headings stay blank.
  if (NumEntidades() <= 0) return;
  if (columna == 0 || fila == 0) {
    c.Tipo = columna == 0 && fila == 0 ? TipoCelda::Esquina
             : fila == 0               ? TipoCelda::CabeceraColumna
                                       : TipoCelda::CabeceraFila;
    c.Cabecera = TextoCabecera(columna, fila);
    return;
  }
  CeldaDatos(columna, fila, g.Linea, c);
}

// Reads c.Dia, c.Entidad and parte.Franja, so the caller must set them first. The colours are
// assigned in rising priority, each case overwriting the one before: occupied, fixed, marked, same
// classes as the cursor cell.
void VistaSolucion::ColoresParte(const ContenidoCelda& c, int k, ParteCelda& parte) const {
  const TConfCelda& conf = Conf();
  const int celda = c.Dia * M.CeldasDia() + parte.Franja;
  parte.Sesion = SesionCapa0(c.Entidad, celda);
  parte.Fondo = COLOR_BLANCO;
  parte.Letra = COLOR_NEGRO;
  if (parte.Sesion < 0) return;
  const uint8_t marcas = M.ListaSesiones[parte.Sesion].Marcas;
  parte.Fondo = COLOR_OCUPADA;
  if (marcas & MARCA_FIJA) parte.Fondo = k == 0 ? COLOR_FIJA : COLOR_FIJA2;
  if (marcas & MARCA_MARCADA) {
    parte.Fondo = COLOR_MARCADA;
    parte.Letra = COLOR_BLANCO;
  }
  // A cell holding the same classes as the cursor cell.
  const int cursor = conf.CursorSesion;
  // The cursor session comes from the layout record rather than from the model, so its index and
  // its subject are checked against the model before use.
  if (cursor >= 0 && cursor <= M.UltimaSesion && M.ListaSesiones[cursor].IndAsig >= 0 &&
      M.ListaSesiones[cursor].IndAsig < M.NumAsig) {
    const int celdaCursor = conf.CursorDia * M.CeldasDia() + conf.CursorFranja + (M.MediasHoras ? conf.CursorMedia : 0);
    if (CeldasIgualesGP(M, parte.Sesion, cursor, celda, celdaCursor, tipo_, conf.CursorFila)) {
      parte.Fondo = COLOR_NEGRO;
      parte.Letra = COLOR_BLANCO;
    }
  }
}

void VistaSolucion::CeldaDatos(int columna, int fila, const DisposicionLinea& linea, ContenidoCelda& c) const {
  PosicionCelda p;
  if (!Posicion(columna, fila, p)) return;
  if (p.Entidad < 0 || p.Entidad >= NumEntidades() || M.Lista(tipo_)[p.Entidad].Id == VACIO) return;
  const TConfCelda& conf = Conf();
  c.Tipo = TipoCelda::Datos;
  c.Dia = p.Dia;
  c.Franja = p.Franja;
  c.Entidad = p.Entidad;
  const bool medias = M.MediasHoras != 0;
  const int n = LineasPorHora(conf) * (medias ? 2 : 1);
  // With 3 lines per hour and half hours, n is 6 and each half gets 3 lines; medio is then 3 line
  // heights down, where the second half begins.
  const int lineas1 = medias ? (n + 1) / 2 : n;
  const int medio = medias ? AltoLinea(conf) * lineas1 : c.Alto;
  const int celda = p.Dia * M.CeldasDia() + p.Franja;

  // First part: the hour, or its first half.
  ParteCelda& primera = c.Partes[0];
  // The part needs its Franja before ColoresParte can find its session.
  primera = {true, p.Franja, 0, medio, lineas1};
  ColoresParte(c, 0, primera);
  primera.TextoLibre = TextoEn(p.Entidad, celda);
  // The previous slot is one back with half hours and two back without: half-slot 6 is compared
  // with 5 or with 4. The test on p.Franja below keeps the first slot of a day from being compared
  // with the day before.
  const int unidad = medias ? 1 : 2;
  const int anterior = p.Franja >= unidad ? SesionCapa0(p.Entidad, celda - unidad) : -1;
  // A part that continues the same classes as the slot before is joined to it and not written
  // again. The first hour shown is written in full because the slot before it is not visible: with
  // Desde = 2 it starts at half-slot 2, which is below 4.
  const bool completa = conf.EscribirTodas || General() || primera.Sesion < 0 || p.Franja < Horas().Desde * 2 ||
                        primera.TextoLibre >= 0 ||
                        !CeldasIguales(M, primera.Sesion, anterior, celda, celda - unidad, tipo_, p.Entidad);
  const Parte parte{0, p.Entidad, p.Dia, p.Franja, celda, &linea};
  if (completa) {
    PintarParte(c, 0, parte);
  } else {
    primera.Unida = true;
    // A joined part still shows its availability mark, on its first line.
    EscribirMarca(c, parte, 0);
  }
  primera.NumLineas = static_cast<int>(c.Lineas.size());

  // Second part: the second half of the hour.
  if (medias) {
    ParteCelda& segunda = c.Partes[1];
    segunda = {true, p.Franja + 1, medio, c.Alto, n / 2};
    // Taken before anything is written for this half, so that NumLineas below counts only its own
    // lines.
    segunda.PrimeraLinea = static_cast<int>(c.Lineas.size());
    ColoresParte(c, 1, segunda);
    segunda.TextoLibre = TextoEn(p.Entidad, celda + 1);
    const Parte mitad{1, p.Entidad, p.Dia, p.Franja + 1, celda + 1, &linea};
    // As the first part, nothing is joined in the all-entity views.
    if (!conf.EscribirTodas && !General() && segunda.Sesion >= 0 && segunda.TextoLibre < 0 &&
        CeldasIguales(M, segunda.Sesion, primera.Sesion, celda + 1, celda, tipo_, p.Entidad)) {
      segunda.Unida = true;
      EscribirMarca(c, mitad, 0);
    } else {
      PintarParte(c, 1, mitad);
    }
    segunda.NumLineas = static_cast<int>(c.Lineas.size()) - segunda.PrimeraLinea;
  }

  // The break after this hour.
  if (conf.DibujarLineas)
    for (int corte : M.Cortes)
      if (corte >= 1 && p.Franja + 2 == 2 * corte) {
        // A break numbered 4 falls after hour 4, whose half-slot is 6: 6 + 2 = 2 x 4. In
        // all-entity views the hours run along the columns, so the break goes on the right side.
        c.LineaCorte = true;
        c.CorteDerecha = General();
      }

  // The cursor cell.
  if (conf.CursorDia == p.Dia && conf.CursorFranja == p.Franja && (!General() || conf.CursorFila == p.Entidad)) {
    // One-entity views ignore CursorFila, since every row there belongs to the same entity.
    c.Foco = true;
    c.RectFoco = {2, 2, c.Ancho - 2, c.Alto - 2};
    if (medias) {
      // With half hours the focus frame covers just the half the cursor is in, keeping 2 pixels
      // from the dividing line.
      if (conf.CursorMedia == 0)
        c.RectFoco.Abajo = medio - 2;
      else
        c.RectFoco.Arriba = medio + 2;
    }
  }
}

void VistaSolucion::PintarParte(ContenidoCelda& c, int k, const Parte& p) const {
  ParteCelda& parte = c.Partes[k];
  int32_t sesiones[CAPAS_AULA];
  const int num = SesionesEn(p.entidad, p.dia, p.franja, sesiones);
  int j = 0;
  for (int capa = 0; capa < num && j < parte.Capacidad; ++capa) {
    // The walk starts at the member MenorDelAnillo gives, not at the session found in the table,
    // and follows Siguiente from there. That start is kept as Ancla, which DigitoPermutacion later
    // compares with the marked blocks.
    const int inicio = MenorDelAnillo(M, sesiones[capa]);
    parte.Ancla = inicio;
    int cur = inicio;
    // The step limit ends the walk even if the links never lead back to inicio.
    for (int pasos = 0; pasos <= M.UltimaSesion && j < parte.Capacidad; ++pasos) {
      const TSesion& x = M.ListaSesiones[cur];
      // Members of the ring that start at another cell are passed over without using up a line.
      if (x.IndAsig >= 0 && x.IndAsig < M.NumAsig && x.Inicio == p.celda) {
        const int r = EscribirSesion(c, p, j, cur);
        // -2 leaves only this ring; the outer loop goes on with the next layer. A result of -1
        // keeps j, so the next member is tried on the same line.
        if (r == -2) break;
        if (r == 1) ++j;
      }
      cur = x.Siguiente;
      if (cur < 0 || cur > M.UltimaSesion || cur == inicio) break;
    }
  }
  // j is the number of lines the sessions took. The free text continues from there, and 0 tells it
  // that the part is still empty.
  EscribirTextoLibre(c, p, j);
  if (parte.Ancla >= 0) parte.Digito = DigitoPermutacion(parte.Ancla);
}

void VistaSolucion::EscribirTextoLibre(ContenidoCelda& c, const Parte& p, int primeraLibre) const {
  ParteCelda& parte = c.Partes[p.k];
  const int alto = AltoLinea(Conf());
  int libre = primeraLibre;
  if (parte.TextoLibre >= 0) {
    const TTextoCelda& t = M.ListaTextosCelda[parte.TextoLibre];
    for (int l = primeraLibre; l < parte.Capacidad && l - primeraLibre < LINEAS_TEXTO_CELDA; ++l) {
      const std::string_view texto = text::fieldView(t.Texto[l - primeraLibre]);
      // An empty text line is not written but keeps its place, so the lines after it do not move
      // up.
      if (texto.empty()) continue;
      LineaCelda linea;
      linea.Tipo = TipoLinea::TextoLibre;
      linea.Indice = l;
      linea.Rect = {0, parte.Arriba + alto * l, c.Ancho, parte.Arriba + alto * (l + 1)};
      linea.Texto = text::cp1252ToUtf8(texto);
      linea.X = p.k == 0 ? 20 : 10;
      linea.Y = parte.Arriba + alto * l + (p.k == 0 ? 0 : 1);
      c.Lineas.push_back(std::move(linea));
      libre = l + 1;
    }
  }
  // An empty part shows the availability mark on its first free line.
  if (primeraLibre == 0 && libre < parte.Capacidad) EscribirMarca(c, p, libre);
}

void VistaSolucion::EscribirMarca(ContenidoCelda& c, const Parte& p, int linea) const {
  ParteCelda& parte = c.Partes[p.k];
  const TConfCelda& conf = Conf();
  const char* marcas = Marcas(p.entidad);
  // Without marks no line is added at all.
  if (!marcas) return;
  const int alto = AltoLinea(conf);
  const int arriba = parte.Arriba + alto * linea;
  const int primerElemento = static_cast<int>(c.Elementos.size());
  const auto& codigos = Codigos();
  for (int j = 0; j < NUM_ELEMENTOS_CELDA; ++j) {
    // The mark appears only in slots the layout gives to ElemPref. A layout without that element
    // adds no line, see the check after the loop.
    if (codigos[static_cast<std::size_t>(j)] != ElemPref) continue;
    const TRectangulo& r = p.linea->Rect[static_cast<std::size_t>(j)];
    ElementoEscrito e;
    e.Slot = j;
    e.Codigo = ElemPref;
    // The marks are one code per cell and not separate strings, so exactly one byte is taken.
    e.Texto = text::cp1252ToUtf8(std::string_view(&marcas[p.celda], 1));
    const int izquierda = r.Izquierda + 20;
    // The element moves 20 pixels right and keeps its width unless it meets the cell's edge: from
    // 30 to 90 in a cell 100 wide becomes 50 to 98, not 110.
    e.Rect = {izquierda, arriba + r.Arriba, std::min(izquierda + r.Derecha - r.Izquierda, c.Ancho - 2),
              arriba + r.Abajo};
    e.Fondo = parte.Fondo;
    e.Letra = COLOR_NEGRO;
    c.Elementos.push_back(std::move(e));
  }
  if (static_cast<int>(c.Elementos.size()) == primerElemento) return;
  LineaCelda l;
  l.Tipo = TipoLinea::Disponibilidad;
  l.Indice = linea;
  l.Rect = {0, arriba, c.Ancho, arriba + alto};
  l.PrimerElemento = primerElemento;
  l.NumElementos = static_cast<int>(c.Elementos.size()) - primerElemento;
  c.Lineas.push_back(std::move(l));
}

int VistaSolucion::EscribirSesion(ContenidoCelda& c, const Parte& p, int linea, int s) const {
  const TConfCelda& conf = Conf();
  // With groups accumulated, a teacher's part has a single line, and ctx.Acumular below passes
  // that mode on to the element texts. Any further session ends the walk in PintarParte.
  if (tipo_ == TipoRecurso::Profe && conf.AcumularGrupos && linea > 0) return -2;
  const TSesion& x = M.ListaSesiones[s];
  // A ring can hold sessions of other entities; those are skipped without ending the walk.
  if (EntidadDeSesion(x, tipo_) != p.entidad) return -1;
  const int alto = AltoLinea(conf);
  const int arriba = c.Partes[p.k].Arriba + alto * linea;
  LineaCelda l;
  l.Tipo = TipoLinea::Sesion;
  l.Indice = linea;
  l.Sesion = s;
  l.Rect = {0, arriba, c.Ancho, arriba + alto};
  if (conf.VerEnColor) {
    // The connection fields are 16 bits wide, so VACIO is narrowed the same way before the
    // comparison.
    if (x.NConFlex != static_cast<int16_t>(VACIO)) l.ColorConexFlex = ColorConexion(M, x.NConFlex);
    if (x.NCon != static_cast<int16_t>(VACIO)) l.ColorConex = ColorConexion(M, x.NCon);
  }
  // Black on white is used when colours are off or the session has no valid IndNomAsg, which also
  // guards the two table reads below.
  const bool colores = conf.VerEnColor && x.IndNomAsg >= 0 && x.IndNomAsg < MaxNomAsg;
  const int32_t fondo = colores ? M.ListaNomAsg[x.IndNomAsg].ColorFondo : COLOR_BLANCO;
  const int32_t letra = colores ? M.ListaNomAsg[x.IndNomAsg].ColorFuent : COLOR_NEGRO;

  ContextoElemento ctx;
  ctx.M = &M;
  ctx.Cfg = &Cfg;
  ctx.Tipo = tipo_;
  ctx.Entidad = p.entidad;
  ctx.Acumular = tipo_ == TipoRecurso::Profe && conf.AcumularGrupos;
  ctx.Dia = p.dia;
  ctx.Franja = p.franja;
  ctx.Linea = linea;
  ctx.SegundaParte = p.k == 1;
  ctx.Marcas = Marcas(p.entidad);

  // A line refers to its elements as a range of c.Elementos, so nothing else may be appended there
  // until NumElementos is set.
  l.PrimerElemento = static_cast<int>(c.Elementos.size());
  const auto& codigos = Codigos();
  std::string texto;
  for (int j = 0; j < NUM_ELEMENTOS_CELDA; ++j) {
    const int codigo = codigos[static_cast<std::size_t>(j)];
    if (codigo == ElemNinguno || !TextoElementoCelda(ctx, codigo, s, texto)) continue;
    const TRectangulo& r = p.linea->Rect[static_cast<std::size_t>(j)];
    ElementoEscrito e;
    // Slots without text are skipped, so the slot number is stored: the position in c.Elementos
    // does not tell which slot an element came from.
    e.Slot = j;
    e.Codigo = codigo;
    e.Texto = text::cp1252ToUtf8(texto);
    const int izquierda = r.Izquierda + 20;
    e.Rect = {izquierda, arriba + r.Arriba, std::min(izquierda + r.Derecha - r.Izquierda, c.Ancho - 2),
              arriba + r.Abajo};
    e.Fondo = fondo;
    e.Letra = letra;
    c.Elementos.push_back(std::move(e));
  }
  l.NumElementos = static_cast<int>(c.Elementos.size()) - l.PrimerElemento;
  // Unlike in EscribirMarca, the line is added even when no element gave text, and the 1 returned
  // makes PintarParte count it.
  c.Lineas.push_back(std::move(l));
  return 1;
}

int VistaSolucion::DigitoPermutacion(int ancla) const {
  if (!Permutacion) return 0;
  for (int m = 1; m <= 9; ++m) {
    const int s = (*Permutacion)[static_cast<std::size_t>(m)].Sesion;
    // The marked session may be another member of the block than ancla, hence the MismoBloque
    // test. If several marks fit, the lowest digit wins; 0 means the block is not marked.
    if (s >= 0 && (s == ancla || MismoBloque(M, s, ancla))) return m;
  }
  return 0;
}

}  // namespace vardes
