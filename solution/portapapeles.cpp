/*
 * Builds a copy as one Windows-1252 string and converts it to UTF-8 once, at the end of
 * TextoPortapapeles. Elegidos turns the options and the grid's rows into entity slots, then
 * UnHorario (one-entity views) or Banda (all-entity views) lays out each slot line by line, and
 * CeldaCopia supplies the text of each cell. The code widths are worked out once per copy and
 * handed down, so all its cells agree on them. CeldaCopia ends its result with a TAB on every
 * path, and the line builders count on that to keep the columns aligned.
 */
#include "solution/portapapeles.h"

#include <algorithm>

#include "core/busquedas.h"
#include "core/semana.h"
#include "generation/anillo.h"
#include "generation/edicion.h"
#include "platform/text.h"
#include "solution/elementos.h"
#include "solution/vista.h"

namespace vardes {

namespace {

constexpr char TAB = '\t';

// The widths of the elements that copy codes: at least those of the
// clipboard's layout (four letters, eight for the long subject code), and as
// wide as the longest code of the kind in the data set, so that every code
// is copied whole and two codes never read the same.
struct AnchosCopia {
  std::size_t Asig = 4, Asig8 = 8, Profe = 4, Grupo = 4, Aula = 4;
};

// The defaults of AnchosCopia are the minimums and can only grow: a longest group code of 6 makes
// Grupo 6, while one of 3 leaves it at 4.
AnchosCopia AnchosDeCopia(const Modelo& m) {
  auto mayor = [](std::size_t minimo, int largo) { return std::max(minimo, static_cast<std::size_t>(largo)); };
  AnchosCopia a;
  a.Asig = mayor(a.Asig, LargoCodigosMaterias(m));
  a.Asig8 = mayor(a.Asig8, LargoCodigosMaterias(m, true));
  a.Profe = mayor(a.Profe, LargoCodigos(m, TipoRecurso::Profe));
  a.Grupo = mayor(a.Grupo, LargoCodigos(m, TipoRecurso::Grupo));
  a.Aula = mayor(a.Aula, LargoCodigos(m, TipoRecurso::Aula));
  return a;
}

// Width of an element in the copy.
std::size_t Ancho(int codigo, bool acumular, const AnchosCopia& codigos) {
  switch (codigo) {
    case ElemPref:
    case ElemTur:
    case ElemDG:
      return 1;
    case ElemHora:
    case ElemNiv:
      return 5;
    case ElemDura:
    case ElemCur:
    case ElemCon:
    case ElemNAI:
      return 3;
    case ElemAs4:
      return codigos.Asig;
    case ElemPr4:
      return codigos.Profe;
    case ElemGr:
      return codigos.Grupo;
    case ElemAu4:
      return codigos.Aula;
    case ElemAs8:
      return codigos.Asig8;
    case ElemGru:
      return acumular ? 10 : 2;
    case ElemEdif:
      return 2;
    default:
      return 40;
  }
}

// The class of line l at a cell: the l-th ring member, over the sessions of
// the cell's layers (each ring walked from its lowest member, as the painted
// cell walks it), that belongs to the entity and takes this cell; -1 none.
int SesionDeLinea(const Modelo& m, TipoRecurso tipo, int entidad, const int32_t* sesiones, int num, int celda,
                  int linea) {
  int cuenta = 0, encontrada = -1;
  for (int capa = 0; capa < num && encontrada < 0; ++capa)
    anillo::Recorrer(m, MenorDelAnillo(m, sesiones[capa]), [&](int i) {
      const TSesion& y = m.ListaSesiones[i];
      if (encontrada >= 0 || EntidadDeSesion(y, tipo) != entidad) return;
      // The range is half-open: a session with Inicio 10 and Duracion 2 takes cells 10 and 11 but
      // not 12. A negative Inicio takes no cell.
      if (y.Inicio < 0 || celda < y.Inicio || celda >= y.Inicio + y.Duracion) return;
      if (cuenta++ == linea) encontrada = i;
    });
  return encontrada;
}

// TextoCeldaPortapapeles with the code widths of the copy.
std::string CeldaCopia(const VistaSolucion& v, const AnchosCopia& codigos, int entidad, int dia, int franja,
                       bool segundaMitad, int linea);

// Callers pass a day count minus one, which is -1 for zero days; the result is then empty instead
// of a huge length from the cast.
std::string Tabs(int n) {
  return std::string(static_cast<std::size_t>(std::max(0, n)), TAB);
}

// Ends a line: its last TAB becomes the line feed.
void Cerrar(std::string& linea) {
  // Replacing the last TAB leaves one separator fewer than there are cells, so no empty column
  // trails the line. A line without a final TAB, even an empty one, still gets its line feed.
  if (!linea.empty() && linea.back() == TAB)
    linea.back() = '\n';
  else
    linea += '\n';
}

// The value is clamped before it is narrowed, so 5000000000 gives 1000000 instead of wrapping. A
// result of 0 or less in either bound switches off the range test in Elegidos.
int Numero(const std::string& texto) {
  long long v = 0;
  return text::parseInt(texto, v) ? static_cast<int>(std::clamp<long long>(v, -1000000, 1000000)) : 0;
}

std::string Etiqueta(const Configuracion& cfg, int hora) {
  // Hours count from 1 and own two half-hour rows each, of which the first holds the label: hour 3
  // reads row 4. An hour outside the table gives an empty label.
  const int fila = (hora - 1) * 2;
  return fila >= 0 && fila < NUM_TEXTOS_HORAS ? std::string(text::fieldView(cfg.TextosHoras[fila].Etiqueta))
                                              : std::string();
}

// Lines of the first and of the second half of an hour.
void LineasMitades(const VistaSolucion& v, int& primera, int& segunda) {
  // The first half gets the odd line: 5 lines per hour split into 3 and 2, and 1 line into 1 and
  // 0. Without half hours all the lines fall in the first half.
  const int n = LineasPorHora(v.Conf());
  primera = v.M.MediasHoras ? n - n / 2 : n;
  segunda = v.M.MediasHoras ? n / 2 : 0;
}

// The timetables the options choose, as slots of the view's kind.
std::vector<int> Elegidos(const VistaSolucion& v, const OpcionesPortapapeles& o, const std::vector<FilaEntidad>& filas,
                          bool saltarVarios) {
  const Modelo& m = v.M;
  const TRecurso* lista = m.Lista(v.Tipo());
  const int desde = Numero(o.Desde), hasta = Numero(o.Hasta);
  std::string abreviaturas(text::trimRight(text::utf8ToCp1252(o.Abreviaturas)));
  // The commas on both ends let the search below match whole abbreviations only: ",A," is not
  // found in ",AB,C,". An empty list applies no filter.
  if (!abreviaturas.empty()) abreviaturas = "," + abreviaturas + ",";
  const std::string departamento =
      v.Tipo() == TipoRecurso::Profe ? std::string(text::trim(text::utf8ToCp1252(o.Departamento))) : std::string();
  const std::string actual = v.EntidadActual >= 0 && v.EntidadActual < v.NumEntidades()
                                 ? std::string(text::fieldView(lista[v.EntidadActual].Abrev))
                                 : std::string();
  std::vector<int> elegidos;
  int numero = 0;
  for (const FilaEntidad& f : filas) {
    if (saltarVarios && f.Id == VARIOS) continue;
    int slot = -1;
    // The grid's rows carry ids while the views work with slots, so each id is looked up. A row
    // whose id is not in the list is skipped.
    for (int i = 0; i < v.NumEntidades() && slot < 0; ++i)
      if (lista[i].Id == f.Id) slot = i;
    if (slot < 0 || lista[slot].Id == VACIO) continue;
    // Numbering comes before the range, abbreviation, department and current-entity filters, so
    // the numbers follow the grid's order whatever else is chosen. Rows skipped above take no
    // number. The range applies only when both ends are at least 1: 2 to 4 keeps the second to the
    // fourth row.
    ++numero;
    if (desde >= 1 && hasta >= 1 && (numero < desde || numero > hasta)) continue;
    const std::string abrev(text::fieldView(lista[slot].Abrev));
    if (!abreviaturas.empty() && abreviaturas.find("," + abrev + ",") == std::string::npos) continue;
    if (!departamento.empty() && text::trim(text::fieldView(lista[slot].Depart)) != departamento) continue;
    if (o.SoloActual && abrev != actual) continue;
    elegidos.push_back(slot);
  }
  return elegidos;
}

// The cells of one line of a timetable for the days and hours shown (each
// ending with TAB).
void Celdas(const VistaSolucion& v, const AnchosCopia& codigos, int entidad, int mitad, int linea, std::string& out) {
  // Days are the outer loop and hours the inner one, the same order in which Cabeceras writes its
  // columns; changing one means changing the other.
  const RangoHoras h = v.Horas();
  for (int d = 0; d < v.M.Dias; ++d)
    for (int k = h.Desde; k <= h.Hasta; ++k)
      out += CeldaCopia(v, codigos, entidad, d, (k - 1) * 2 + mitad, mitad == 1, linea);
}

std::string UnHorario(const VistaSolucion& v, const AnchosCopia& codigos, const OpcionesPortapapeles& o, int entidad) {
  const Modelo& m = v.M;
  const int dias = m.Dias;
  std::string t;
  // The marker and identifier lines are filled up with TABs to one column per day: 5 days give 4
  // TABs.
  if (o.Marcas) t += "VINICIO" + Tabs(dias - 1) + "\n";
  if (o.Ident) t += std::string(text::fieldView(m.Lista(v.Tipo())[entidad].Abrev)) + Tabs(dias - 1) + "\n";
  if (o.Dias) {
    std::string l(1, TAB);
    for (int d = 0; d < dias; ++d) l += text::utf8ToCp1252(NombreDia(v.Cfg, d)) + TAB;
    Cerrar(l);
    t += l;
  }
  int lineas[2];
  LineasMitades(v, lineas[0], lineas[1]);
  const RangoHoras h = v.Horas();
  for (int k = h.Desde; k <= h.Hasta; ++k)
    for (int mitad = 0; mitad < 2; ++mitad)
      for (int l = 0; l < lineas[mitad]; ++l) {
        std::string linea;
        // l starts again at 0 in each half, so when the second half has lines the hour's label
        // stands on the first line of both.
        if (o.Horas) linea += (l == 0 ? Etiqueta(v.Cfg, k) : std::string()) + TAB;
        for (int d = 0; d < dias; ++d) linea += CeldaCopia(v, codigos, entidad, d, (k - 1) * 2 + mitad, mitad == 1, l);
        Cerrar(linea);
        t += linea;
      }
  if (o.Marcas) t += "VFIN" + Tabs(dias - 1) + "\n";
  return t;
}

std::string Cabeceras(const VistaSolucion& v, const OpcionesPortapapeles& o) {
  const RangoHoras h = v.Horas();
  std::string t;
  if (o.Dias) {
    std::string l(1, TAB);
    // The TABs after a day's name carry the next name past this day's hour columns, so Cuantas()
    // has to agree with the Desde to Hasta loop that writes the hours.
    for (int d = 0; d < v.M.Dias; ++d) l += text::utf8ToCp1252(NombreDia(v.Cfg, d)) + Tabs(h.Cuantas());
    Cerrar(l);
    t += l;
  }
  if (o.Horas) {
    std::string l(1, TAB);
    for (int d = 0; d < v.M.Dias; ++d)
      for (int k = h.Desde; k <= h.Hasta; ++k) l += Etiqueta(v.Cfg, k) + TAB;
    Cerrar(l);
    t += l;
  }
  return t;
}

std::string Banda(const VistaSolucion& v, const AnchosCopia& codigos, int entidad) {
  const TRecurso& r = v.M.Lista(v.Tipo())[entidad];
  // The name opens the first line only; later lines start with the TAB added in the loop, which
  // leaves their first column empty. The line feed is appended after the last cell's TAB and does
  // not replace it.
  std::string t(v.Tipo() == TipoRecurso::Profe ? text::fieldView(r.Nombre) : text::fieldView(r.Abrev));
  int lineas[2];
  LineasMitades(v, lineas[0], lineas[1]);
  for (int mitad = 0; mitad < 2; ++mitad)
    for (int l = 0; l < lineas[mitad]; ++l) {
      t += TAB;
      Celdas(v, codigos, entidad, mitad, l, t);
      t += '\n';
    }
  return t;
}

std::string CeldaCopia(const VistaSolucion& v, const AnchosCopia& codigos, int entidad, int dia, int franja,
                       bool segundaMitad, int linea) {
  const Modelo& m = v.M;
  const TConfCelda& conf = v.Conf();
  // Accumulating applies to teacher views only; elsewhere the setting of the cell layout is
  // ignored.
  const bool acumular = v.Tipo() == TipoRecurso::Profe && conf.AcumularGrupos;
  int32_t sesiones[CAPAS_AULA];
  const int num = v.SesionesEn(entidad, dia, franja, sesiones);
  const int celda = dia * m.CeldasDia() + franja;
  if (num == 0) {
    // The free text is consulted only when no session is there, so a class always hides it. Lines
    // beyond the LINEAS_TEXTO_CELDA stored ones come out empty.
    const int t = v.TextoEn(entidad, celda);
    if (t < 0 || linea >= LINEAS_TEXTO_CELDA) return std::string(1, TAB);
    return std::string(text::fieldView(m.ListaTextosCelda[t].Texto[linea])) + TAB;
  }
  if (acumular && linea > 0) return std::string(1, TAB);
  const int s = SesionDeLinea(m, v.Tipo(), entidad, sesiones, num, celda, linea);
  if (s < 0) return std::string(1, TAB);

  ContextoElemento ctx;
  ctx.M = &m;
  ctx.Cfg = &v.Cfg;
  ctx.Tipo = v.Tipo();
  ctx.Entidad = entidad;
  ctx.Acumular = acumular;
  ctx.Dia = dia;
  ctx.Franja = franja;
  ctx.Linea = linea;
  ctx.SegundaParte = segundaMitad;
  ctx.Marcas = v.Marcas(entidad);
  ctx.Portapapeles = true;
  std::string out, texto;
  for (const auto& clave : conf.ClavesCelda) {
    const int codigo = CodigoElemento(text::fieldView(clave));
    // An element without text is left out altogether, without padding, so the elements after it
    // move to the left in that cell.
    if (codigo == ElemNinguno || !TextoElementoCelda(ctx, codigo, s, texto)) continue;
    // "Dura" keeps the whole duration; every other element is cut to its width.
    const std::size_t ancho = Ancho(codigo, acumular, codigos);
    // Cutting and padding count bytes, which equal characters only because the text is still
    // Windows-1252 here; converting to UTF-8 earlier would misalign accented text.
    if (codigo != ElemDura && texto.size() > ancho) texto.resize(ancho);
    texto.resize(std::max(texto.size(), ancho), ' ');
    out += texto;
    out += ' ';
  }
  // The separator after the last element becomes the cell's TAB: "AB" in a width of 4 gives "AB",
  // two spaces and the TAB. With no element written the cell is a lone TAB.
  if (!out.empty())
    out.back() = TAB;
  else
    out = TAB;
  return out;
}

}  // namespace

std::string TextoCeldaPortapapeles(const VistaSolucion& v, int entidad, int dia, int franja, bool segundaMitad,
                                   int linea) {
  // The widths are worked out again on each call; a whole copy avoids that by calling CeldaCopia
  // directly.
  return CeldaCopia(v, AnchosDeCopia(v.M), entidad, dia, franja, segundaMitad, linea);
}

std::optional<std::string> TextoPortapapeles(const VistaSolucion& v, const OpcionesPortapapeles& o,
                                             const std::vector<FilaEntidad>& filas) {
  // A view that is no timetable, or a model for which Reservado() is false, gives no text at all.
  // That differs from options that choose nobody, which still return a string.
  if (!VistaHorario(v.Vista()) || !v.M.Reservado()) return std::nullopt;
  std::string t;
  const AnchosCopia codigos = AnchosDeCopia(v.M);
  if (v.General()) {
    t = Cabeceras(v, o);
    // The entity VARIOS is left out of the all-entity copy, but the one-entity branch below lets
    // it through, so the same row can have a different number in each.
    for (int e : Elegidos(v, o, filas, true)) t += Banda(v, codigos, e);
  } else {
    if (v.EntidadActual < 0) return std::nullopt;
    OpcionesPortapapeles opciones = o;
    for (int e : Elegidos(v, opciones, filas, false)) t += UnHorario(v, codigos, opciones, e);
    // A closing row of empty columns follows the last timetable, and is written even when none was
    // chosen.
    t += Tabs(v.M.Dias - 1) + "\n";
  }
  return text::cp1252ToUtf8(t);
}

std::vector<std::string> DepartamentosDeProfes(const Modelo& m) {
  std::vector<std::string> deps;
  for (int i = 0; i < m.NumProfes; ++i) {
    const TRecurso& p = m.ListaProfes[i];
    const std::string_view d = text::trim(text::fieldView(p.Depart));
    if (p.Id != VACIO && p.Id != VARIOS && !d.empty()) deps.emplace_back(d);
  }
  // unique drops only neighbouring duplicates, so the sort must come first. It orders by
  // Windows-1252 byte, which puts an initial "É" after "Z".
  std::sort(deps.begin(), deps.end());
  deps.erase(std::unique(deps.begin(), deps.end()), deps.end());
  for (std::string& d : deps) d = text::cp1252ToUtf8(d);
  return deps;
}

// Each suffix starts with its own space so that it can be appended directly; an unlisted view adds
// nothing.
const char* SufijoSeleccion(int vista) {
  switch (vista) {
    case VISTA_PROFE:
      return " de profesores";
    case VISTA_GRUPO:
      return " de grupos";
    case VISTA_AULA:
      return " de horarios de aulas";
    case VISTA_PROFES:
      return " de horarios de profesores";
    case VISTA_GRUPOS:
      return " de horarios de grupos";
    case VISTA_AULAS:
      return " de horarios de aulas";
    default:
      return "";
  }
}

}  // namespace vardes
