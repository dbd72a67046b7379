/*
 * Draws timetable cells into a report band, one line per class. The constructor resolves the
 * layout's element slots to codes and fonts once, and the drawing methods then only read them.
 * Recorrer walks the classes of a cell and hands each to EscribirCelda, which adds the line's
 * background and then its labels through Elemento and EtiquetaPx. Clases makes the same walk
 * without drawing, so its count can be taken beforehand. Disponer, when used, has to come before
 * the drawing calls, as they take boxes and letter scale from it.
 */
#include "reports/celdas_impresas.h"

#include <algorithm>
#include <cstdio>

#include "platform/text.h"
#include "reports/fuentes.h"
#include "solution/conf_celda.h"
#include "solution/elementos.h"

namespace vardes::informes {

// Negative sizes become 0, so a width obtained by subtraction cannot give an inverted box.
Rect RectPx(double x, double y, double ancho, double alto) {
  return {MmDePx(x), MmDePx(y), MmDePx(std::max(0.0, ancho)), MmDePx(std::max(0.0, alto))};
}

bool EtiquetaPx(Banda& b, std::string texto, double x, double y, double ancho, double alto, const FuenteInforme& f,
                double recorte) {
  // With recorte 700, a label at 650 that is 80 wide is cut to 50, and one at 701 is not added at
  // all.
  if (x > recorte) return false;
  if (x + ancho > recorte) ancho = recorte - x;
  Texto t;
  t.Caja = RectPx(x, y, ancho, alto);
  t.Cadena = std::move(texto);
  t.Fuente = f;
  b.Anadir(std::move(t));
  return true;
}

CeldasImpresas::CeldasImpresas(const VistaSolucion& vista, bool general, double recortePx)
    : vista_(vista),
      conf_(vista.Conf()),
      general_(general),
      recorte_(recortePx),
      altoLinea_(vardes::AltoLinea(conf_)),
      disposicion_(DisponerLinea(conf_, {})) {
  // A slot without a key gets code 0 but keeps its place, since slot numbers also index the
  // layout's rectangles. ultimo_ ends on the highest slot in use, where the drawing loops stop.
  for (int i = 0; i < NUM_ELEMENTOS_CELDA; ++i) {
    const auto k = static_cast<std::size_t>(i);
    codigos_[k] = ClaveEnUso(conf_.ClavesCelda[i]) ? CodigoElemento(text::fieldView(conf_.ClavesCelda[i])) : 0;
    fuentes_[k] = FuenteDeConfig(conf_.Fuentes[i]);
    if (ClaveEnUso(conf_.ClavesCelda[i])) ultimo_ = i;
  }
}

// The draft setting takes the colours away from the entity timetables only; the overview sheets
// follow VerEnColor alone.
bool CeldasImpresas::EnColor() const {
  return conf_.VerEnColor && (general_ || !conf_.Borrador);
}

void CeldasImpresas::Fondo(Banda& b, const ColumnaCelda& col, int linea, const Relleno& r) const {
  Caja c;
  c.Area = RectPx(col.FondoX, col.FondoDy + altoLinea_ * linea, col.FondoAncho, col.FondoAlto);
  c.Fondo = r;
  c.ConMarco = false;
  b.Anadir(c);
}

void CeldasImpresas::Elemento(Banda& b, const ColumnaCelda& col, int slot, int linea, const std::string& texto,
                              Color tinta) const {
  const TRectangulo& r = disposicion_.Rect[static_cast<std::size_t>(slot)];
  FuenteInforme f = Escalada(fuentes_[static_cast<std::size_t>(slot)], escala_);
  f.Tinta = tinta;
  const double alto = col.ElementoAltoLinea ? altoLinea_ : r.Abajo - r.Arriba;
  // The label reaches to a blank short of the next element beside it, or to
  // the cell's right edge, however narrow the layout drew it; never past the
  // cell.
  constexpr double kBlanco = 3;
  const double x = col.ElementoX + r.Izquierda;
  double hasta = col.FondoX + col.FondoAncho;
  for (int j = 0; j <= ultimo_; ++j) {
    const TRectangulo& o = disposicion_.Rect[static_cast<std::size_t>(j)];
    // Only a slot in use that starts further right and shares some height with this one limits the
    // label; elements stacked above or below it do not.
    if (j != slot && codigos_[static_cast<std::size_t>(j)] != 0 && o.Izquierda > r.Izquierda && o.Arriba < r.Abajo &&
        o.Abajo > r.Arriba)
      hasta = std::min(hasta, col.ElementoX + o.Izquierda - kBlanco);
  }
  // A box drawn 40 wide whose neighbour starts 60 to the right of it gets max(40, 57) = 57. With
  // the neighbour at 30 it keeps its 40, because the drawn width is the minimum. The outer min
  // then holds it inside the cell.
  const double ancho = std::min(std::max<double>(r.Derecha - r.Izquierda - (col.ElementoAltoLinea ? 1 : 0), hasta - x),
                                col.FondoX + col.FondoAncho - x);
  EtiquetaPx(b, text::cp1252ToUtf8(texto), x, r.Arriba + altoLinea_ * linea + 4, ancho, alto, f, recorte_);
}

int CeldasImpresas::Clases(int entidad, int dia, int franja) const {
  const Modelo& m = vista_.M;
  int32_t capas[CAPAS_AULA];
  const int n = vista_.SesionesEn(entidad, dia, franja, capas);
  const int celda = dia * m.CeldasDia() + franja;
  int total = 0;
  for (int k = 0; k < n; ++k) {
    const int inicio = MenorDelAnillo(m, capas[k]);
    int cur = inicio;
    // The classes of a ring are linked through Siguiente. The walk ends on coming back to the
    // start or on an index out of range, and the step limit ends it too if the links loop without
    // passing the start again.
    for (int pasos = 0; pasos <= m.UltimaSesion; ++pasos) {
      const TSesion& x = m.ListaSesiones[cur];
      // A ring can also hold classes of other entities or with another start, so both are checked
      // for each member.
      if (x.IndAsig >= 0 && x.IndAsig < MaxAsig && x.Inicio == celda && EntidadDeSesion(x, vista_.Tipo()) == entidad)
        ++total;
      cur = x.Siguiente;
      if (cur < 0 || cur > m.UltimaSesion || cur == inicio) break;
    }
  }
  return total;
}

int CeldasImpresas::Recorrer(Banda& b, const ColumnaCelda& col, int entidad, int dia, int franja, int primera,
                             int limite) const {
  const Modelo& m = vista_.M;
  int32_t capas[CAPAS_AULA];
  const int n = vista_.SesionesEn(entidad, dia, franja, capas);
  const int celda = dia * m.CeldasDia() + franja;
  int escritas = primera;
  for (int k = 0; k < n && escritas < limite; ++k) {
    const int inicio = MenorDelAnillo(m, capas[k]);
    int cur = inicio;
    for (int pasos = 0; pasos <= m.UltimaSesion && escritas < limite; ++pasos) {
      const TSesion& x = m.ListaSesiones[cur];
      if (x.IndAsig >= 0 && x.IndAsig < MaxAsig && x.Inicio == celda) {
        // A class of another entity returns -1 and uses up no line. A -2 leaves this ring only;
        // the outer loop still goes on to the next layer.
        const int r = EscribirCelda(b, col, cur, entidad, dia, escritas, franja, primera);
        if (r == -2) break;
        if (r == 1) ++escritas;
      }
      cur = x.Siguiente;
      if (cur < 0 || cur > m.UltimaSesion || cur == inicio) break;
    }
  }
  const int texto = vista_.TextoEn(entidad, celda);
  if (texto >= 0) {
    // The free text fills the lines left, one text line each.
    const TTextoCelda& t = m.ListaTextosCelda[texto];
    FuenteInforme negra = FuenteDeConfig(conf_.Fuentes[FUENTE_OTROS]);
    negra.Tinta = NEGRO;
    for (int g = escritas; g < limite && g - escritas < LINEAS_TEXTO_CELDA; ++g) {
      const std::string_view linea = text::fieldView(t.Texto[g - escritas]);
      if (linea.empty()) continue;
      EtiquetaPx(b, text::cp1252ToUtf8(linea), col.LibreX, col.LibreDy + altoLinea_ * g, col.LibreAncho, col.LibreAlto,
                 negra, recorte_);
    }
  } else if (escritas == primera) {
    // Session -1 stands for the empty cell, reached when there is neither a free text nor a
    // written class.
    EscribirCelda(b, col, -1, entidad, dia, primera, franja, primera);
  }
  return escritas - primera;
}

int CeldasImpresas::EscribirCelda(Banda& b, const ColumnaCelda& col, int s, int entidad, int dia, int linea, int franja,
                                  int base) const {
  const Modelo& m = vista_.M;
  const bool acumular = vista_.Tipo() == TipoRecurso::Profe && conf_.AcumularGrupos;
  // With a teacher's groups accumulated, one line stands for the cell, so any line after the base
  // is refused.
  if (acumular && linea > base) return -2;
  // On the last day a half-slot from CeldasDia() on would lie past the end of the week.
  if (general_ && dia == m.Dias - 1 && franja >= m.CeldasDia()) return -2;

  ContextoElemento ctx;
  ctx.M = &m;
  ctx.Cfg = &vista_.Cfg;
  ctx.Tipo = vista_.Tipo();
  ctx.Entidad = entidad;
  ctx.Acumular = acumular;
  ctx.Dia = dia;
  ctx.Franja = franja;
  ctx.Linea = linea - base;
  ctx.Marcas = vista_.Marcas(entidad);

  std::string texto;
  if (s < 0) {
    // An empty cell: a white line and, on its first line, the availability mark.
    if (!general_ || linea == 0) Fondo(b, col, linea, Relleno{});
    // Lines after the base get their background at most; the availability mark goes on the base
    // line alone.
    if (linea != base) return -2;
    for (int i = 0; i <= ultimo_; ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (codigos_[k] != ElemPref || !TextoElementoCelda(ctx, ElemPref, -1, texto)) continue;
      Elemento(b, col, i, linea, texto, NEGRO);
    }
    // An empty cell also answers -2, so it never counts as a written class.
    return -2;
  }

  const TSesion& x = m.ListaSesiones[s];
  const int suya = EntidadDeSesion(x, vista_.Tipo());
  // This test comes before anything is drawn, and Recorrer relies on it, as it does not compare
  // entities itself.
  if (suya != entidad) return -1;

  // In the overview the subjects from VARIOS on are printed without colours. The second comparison
  // with MaxNomAsg keeps the index inside ListaNomAsg whatever the first limit is.
  const bool materia = x.IndNomAsg >= 0 && x.IndNomAsg < (general_ ? VARIOS : MaxNomAsg);
  const bool colores = EnColor() && materia && x.IndNomAsg < MaxNomAsg;
  Relleno r;
  if (colores) {
    r.Tinta = ColorDeTColor(m.ListaNomAsg[x.IndNomAsg].ColorFondo);
    r.Estilo = TramaDeEstilo(m.ListaNomAsg[x.IndNomAsg].EstiloFond);
  }
  Fondo(b, col, linea, r);
  const Color letra = colores ? ColorDeTColor(m.ListaNomAsg[x.IndNomAsg].ColorFuent) : NEGRO;

  for (int i = 0; i <= ultimo_; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const int codigo = codigos_[k];
    if (codigo == ElemNinguno) continue;
    if (general_ && codigo == ElemHorD) continue;
    if (general_ && codigo == ElemDura) {
      // The overview gives the minutes of the cell itself (both halves with half hours).
      if (ctx.Linea != 0) continue;
      // With half hours, rows of 30 and 25 minutes give "[55m]"; otherwise the row of franja
      // counts alone. A row beyond the hour texts adds 0.
      int minutos = franja < NUM_TEXTOS_HORAS ? MinutosFila(vista_.Cfg.TextosHoras[franja]) : 0;
      if (m.MediasHoras && franja + 1 < NUM_TEXTOS_HORAS) minutos += MinutosFila(vista_.Cfg.TextosHoras[franja + 1]);
      char buf[32];
      std::snprintf(buf, sizeof buf, "[%dm]", minutos);
      texto = buf;
    } else if (!TextoElementoCelda(ctx, codigo, s, texto)) {
      continue;
    }
    Elemento(b, col, i, linea, texto, letra);
  }
  return 1;
}

}  // namespace vardes::informes
