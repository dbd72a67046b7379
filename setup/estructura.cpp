#include "setup/estructura.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "core/busquedas.h"
#include "core/clausulas_pref.h"
#include "core/colocacion.h"
#include "core/configuracion.h"
#include "core/preparacion.h"
#include "core/regenerar.h"
#include "platform/text.h"
#include "solution/disgregar.h"

namespace vardes::setup {

namespace {

constexpr int kDroppedCell = -1;

enum class Unidad { Hora, Dia };

// The edit: which unit, where, and whether it is inserted.
struct Edicion {
  Unidad unidad;
  int a;
  bool insertar;
  int diasAntes, horasAntes;  // the grid before the edit
  int diasDespues, horasDespues;

  // The new place of half-slot s of a day (0 .. 2 x MAX_HORAS - 1), or -1
  // when it goes; positions past the grid move too, as far as they fit.
  int MapearFranja(int s) const {
    if (unidad == Unidad::Hora) {
      if (insertar) {
        if (s >= 2 * a) s += 2;
      } else {
        if (s == 2 * a || s == 2 * a + 1) return -1;
        if (s >= 2 * a + 2) s -= 2;
      }
    }
    return s >= 0 && s < 2 * MAX_HORAS ? s : -1;
  }

  // The new place of day d (0 .. MAX_DIAS - 1), or -1 when it goes.
  int MapearDia(int d) const {
    if (unidad == Unidad::Dia) {
      if (insertar) {
        if (d >= a) d += 1;
      } else {
        if (d == a) return -1;
        if (d > a) d -= 1;
      }
    }
    return d >= 0 && d < MAX_DIAS ? d : -1;
  }

  // The new cell of an old one, or kDroppedCell.
  int Mapear(int celda) const {
    const int porDiaAntes = horasAntes * 2;
    if (celda < 0 || celda >= diasAntes * porDiaAntes) return kDroppedCell;
    const int d = MapearDia(celda / porDiaAntes), s = MapearFranja(celda % porDiaAntes);
    if (d < 0 || d >= diasDespues || s < 0 || s >= horasDespues * 2) return kDroppedCell;
    return d * horasDespues * 2 + s;
  }

  // A half-slot bound of a range (0 .. 2 x Horas, the end exclusive) after
  // an hour edit. A range that starts where an hour is inserted moves with
  // what follows; one that ends there does not take the new hour in. A bound
  // inside a deleted hour falls to its start.
  int MapearLimite(int b, bool esFin) const {
    if (unidad != Unidad::Hora) return b;
    const int h = 2 * a;
    if (insertar) return b > h || (b == h && !esFin) ? b + 2 : b;
    return b <= h ? b : b >= h + 2 ? b - 2 : h;
  }

  // Where a cell stands relative to the edited unit: 0 before, 1 in it, 2 after.
  int Region(int celda) const {
    const int porDia = horasAntes * 2;
    const int d = celda / porDia, s = celda % porDia;
    if (unidad == Unidad::Hora) {
      if (s < 2 * a) return 0;
      if (!insertar && s < 2 * a + 2) return 1;
      return 2;
    }
    if (d < a) return 0;
    if (!insertar && d == a) return 1;
    return 2;
  }
};

// Re-lays one availability string on the new grid.
void RelayCuadro(TCuadro& cuadro, const Edicion& e) {
  TCuadro antes;
  std::memcpy(antes, cuadro, sizeof antes);
  std::fill(std::begin(cuadro), std::end(cuadro), '.');
  for (int c = 0; c < MAX_CELDAS; ++c) {
    const int n = e.Mapear(c);
    if (n >= 0 && n < MAX_CELDAS) cuadro[n] = antes[c];
  }
}

// Every clause of a preference code follows the edit: the hour bounds of a
// range move with their hours, a day letter with its day. A clause whose day
// goes, or whose range lay wholly in a deleted hour, goes (both clauses of an
// incompatible pair together); the others close up.
void RelayPref(TCodigoPref& pref, const Edicion& e) {
  if (PrefVacia(pref)) return;
  ClausulaPref c[kClausulasPref];
  ClausulasPref(pref, c);
  // Whole clauses; a piece of one after them is kept as it stands.
  const std::size_t largo = strnlen(pref, kLongCodigoPref);
  const int n = static_cast<int>(largo / sizeof(ClausulaPref));
  bool quitar[kClausulasPref] = {};
  const int limite = e.horasDespues * 2;
  for (int k = 0; k < n; ++k) {
    ClausulaPref& x = c[k];
    if (x.dia >= 'A' && x.dia <= 'G') {
      const int d = e.MapearDia(x.dia - 'A');
      if (d < 0) quitar[k] = true;
      x.dia = static_cast<char>('A' + std::max(d, 0));
    }
    // Clauses with an hour range: a day letter, every day or a number of days.
    const bool conRango =
        (x.dia == '@' || (x.dia >= 'A' && x.dia <= 'G') || (x.dia >= '1' && x.dia <= '9')) && x.cod != 'B';
    if (!conRango) continue;
    const int desde = std::clamp(e.MapearLimite(x.Desde(), false), 0, limite);
    const int hasta = std::clamp(e.MapearLimite(x.Hasta(), true), 0, limite);
    if (desde >= hasta && x.Desde() < x.Hasta()) quitar[k] = true;
    x.desde = static_cast<char>('0' + desde);
    x.hasta = static_cast<char>('0' + hasta);
  }
  for (int k = 0; k + 1 < n; ++k)
    if (c[k].cod == 'I' && c[k + 1].cod == 'i' && (quitar[k] || quitar[k + 1])) quitar[k] = quitar[k + 1] = true;
  TCodigoPref nuevo{};
  std::size_t pos = 0;
  for (int k = 0; k < n; ++k) {
    if (quitar[k]) continue;
    std::memcpy(nuevo + pos, &c[k], sizeof c[k]);
    pos += sizeof c[k];
  }
  const std::size_t resto = largo % sizeof(ClausulaPref);
  std::memcpy(nuevo + pos, pref + largo - resto, resto);
  std::memcpy(pref, nuevo, sizeof nuevo);
}

// The labels of the timetables follow their hours and days: an hour row or a
// cell text the user wrote moves with its hour (and day); one that still
// holds the numbering it started with numbers its new place, as every new
// hour does. Day names always move with their days.
bool MismoTextoHora(const TTextoHora& x, const TTextoHora& y) {
  return text::fieldView(x.Hora) == text::fieldView(y.Hora) &&
         text::fieldView(x.Etiqueta) == text::fieldView(y.Etiqueta) &&
         text::fieldView(x.Inicio) == text::fieldView(y.Inicio) &&
         text::fieldView(x.Minutos) == text::fieldView(y.Minutos);
}

void RelayEtiquetas(Configuracion& c, const Edicion& e) {
  TTextoHora horas[NUM_TEXTOS_HORAS];
  for (int f = 0; f < NUM_TEXTOS_HORAS; ++f) horas[f] = TextoHoraPorDefecto(f);
  for (int f = 0; f < NUM_TEXTOS_HORAS; ++f) {
    const int n = e.MapearFranja(f);
    if (n >= 0 && n < NUM_TEXTOS_HORAS && !MismoTextoHora(c.TextosHoras[f], TextoHoraPorDefecto(f)))
      horas[n] = c.TextosHoras[f];
  }
  std::copy(std::begin(horas), std::end(horas), std::begin(c.TextosHoras));

  char dias[MAX_DIAS][LON_NOMBRE_DIA];
  bool movido[MAX_DIAS] = {};
  char celdas[MAX_DIAS][NUM_TEXTOS_HORAS][LON_TEXTO_CELDA_CONF];
  char defecto[LON_TEXTO_CELDA_CONF];
  for (int d = 0; d < MAX_DIAS; ++d) {
    NombreDiaPorDefecto(dias[d], d);
    for (int f = 0; f < NUM_TEXTOS_HORAS; ++f) TextoCeldaPorDefecto(celdas[d][f], d, f);
  }
  for (int d = 0; d < MAX_DIAS; ++d) {
    const int nd = e.MapearDia(d);
    if (nd < 0) continue;
    std::memcpy(dias[nd], c.NombresDias[d], LON_NOMBRE_DIA);
    movido[nd] = true;
    for (int f = 0; f < NUM_TEXTOS_HORAS; ++f) {
      const int nf = e.MapearFranja(f);
      TextoCeldaPorDefecto(defecto, d, f);
      if (nf >= 0 && nf < NUM_TEXTOS_HORAS && text::fieldView(c.TextosCeldas[d][f]) != text::fieldView(defecto))
        std::memcpy(celdas[nd][nf], c.TextosCeldas[d][f], LON_TEXTO_CELDA_CONF);
    }
  }
  // A new day takes the name of its place unless a day already has it.
  for (int d = 0; d < MAX_DIAS; ++d)
    for (int o = 0; o < MAX_DIAS && !movido[d]; ++o)
      if (movido[o] && text::fieldView(dias[o]) == text::fieldView(dias[d])) std::memset(dias[d], 0, LON_NOMBRE_DIA);
  std::memcpy(c.NombresDias, dias, sizeof dias);
  std::memcpy(c.TextosCeldas, celdas, sizeof celdas);
}

// Cuts of the day follow an inserted or deleted hour; the cuts stay packed to
// the left (a cut that falls to 0 is taken out and the later ones move up).
void AjustarCortes(Modelo& m, const Edicion& e) {
  if (e.unidad != Unidad::Hora) return;
  std::vector<int32_t> cortes;
  for (int32_t& c : m.Cortes) {
    int v = c;
    // An hour inserted at a break joins the part before it; a deleted hour
    // moves the break only when it lay before the break.
    if (e.insertar && v > 0 && v >= e.a) v += 1;
    if (!e.insertar && v > e.a) v -= 1;
    if (v > 0 && v < e.horasDespues) cortes.push_back(v);
  }
  std::sort(cortes.begin(), cortes.end());
  cortes.erase(std::unique(cortes.begin(), cortes.end()), cortes.end());
  for (std::size_t k = 0; k < NUM_CORTES; ++k) m.Cortes[k] = k < cortes.size() ? cortes[k] : 0;
}

// Placed sessions of each real line.
std::map<int32_t, int32_t> ColocadasPorLinea(const Modelo& m) {
  std::map<int32_t, int32_t> v;
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    const TSesion& s = m.ListaSesiones[i];
    if (SesionReal(s) && s.Inicio >= 0) ++v[s.IndAsig];
  }
  return v;
}

ResultadoEstructura Editar(Modelo& m, Preparacion& p, TrabajoNumeracion& t, Configuracion* config, Unidad unidad, int a,
                           bool insertar) {
  ResultadoEstructura r;
  Edicion e{unidad, a, insertar, m.Dias, m.Horas, m.Dias, m.Horas};
  int& cuenta = unidad == Unidad::Hora ? e.horasDespues : e.diasDespues;
  const int actual = cuenta, maximo = unidad == Unidad::Hora ? 20 : 7;
  if (insertar ? (actual >= maximo || a < 0 || a > actual) : (actual <= 1 || a < 0 || a >= actual)) return r;
  cuenta += insertar ? 1 : -1;
  r.Cambiado = true;
  const bool conSesiones = m.ListaSesiones && m.HaySolucion;
  const auto antes = conSesiones ? ColocadasPorLinea(m) : std::map<int32_t, int32_t>{};

  // Blocks torn apart by the edit become one-session blocks first; the
  // sessions of a connection that run at one time stay one ring.
  if (conSesiones) {
    for (int i = 0; i <= m.UltimaSesion; ++i) {
      const TSesion& s = m.ListaSesiones[i];
      if (s.Inicio < 0 || s.Siguiente == i) continue;
      const int region = e.Region(s.Inicio);
      bool partido = false;
      for (int k = s.Siguiente, n = 0; k != i && k >= 0 && k <= m.UltimaSesion && n <= m.UltimaSesion;
           k = m.ListaSesiones[k].Siguiente, ++n) {
        const TSesion& x = m.ListaSesiones[k];
        if (x.Inicio >= 0 && e.Region(x.Inicio) != region) partido = true;
      }
      if (partido) vardes::DisgregarSesion(m, i);
    }
  }

  // Entities: availability and preference code; grids are refilled by the rebuild.
  for (TipoRecurso tipo : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula}) {
    TRecurso* lista = m.Lista(tipo);
    for (int i = 0; i < m.NumRecursos(tipo); ++i) {
      TRecurso& x = lista[i];
      if (x.Ocupacion) std::fill_n(x.Ocupacion, tipo == TipoRecurso::Aula ? CAPAS_AULA * MAX_CELDAS : MAX_CELDAS, -1);
      RelayCuadro(x.Cuadro, e);
      RelayPref(x.Pref, e);
    }
  }
  // Subject lines carry their own availability and code, read on the same grid.
  for (int i = 0; i < m.NumAsig; ++i) {
    TAsig& linea = m.ListaAsig[i];
    if (linea.Id == VACIO) continue;
    RelayCuadro(linea.Cuadro, e);
    RelayPref(linea.Pref, e);
  }
  if (config) RelayEtiquetas(*config, e);
  AjustarCortes(m, e);
  m.Dias = e.diasDespues;
  m.Horas = e.horasDespues;

  if (conSesiones) {
    // Rings with a member whose cell is dropped leave the timetable whole.
    for (int i = 0; i <= m.UltimaSesion; ++i) {
      const TSesion& s = m.ListaSesiones[i];
      if (SesionReal(s) && s.Inicio >= 0 && e.Mapear(s.Inicio) == kDroppedCell) QuitarSesion(m, i);
    }
    for (int i = 0; i <= m.UltimaSesion; ++i) {
      TSesion& s = m.ListaSesiones[i];
      if (s.Inicio >= 0) s.Inicio = e.Mapear(s.Inicio);
    }
  }
  // Cell texts, in every slot.
  for (int i = 0; i < MaxTextosCelda; ++i) {
    TTextoCelda& x = m.ListaTextosCelda[i];
    if (x.Posicion >= 0) x.Posicion = static_cast<int16_t>(e.Mapear(x.Posicion));
  }
  m.NumTextosCelda = ContarTextosCelda(m);
  m.DatosModificados = 1;

  if (conSesiones) {
    m.ClavesPendientes = 1;
    r.Regenerado = Regenerar(m, p, t) == 1;
    const auto despues = ColocadasPorLinea(m);
    for (const auto& [linea, n] : antes) {
      const auto it = despues.find(linea);
      const int ahora = it == despues.end() ? 0 : it->second;
      if (ahora < n) r.Liberadas.push_back({linea, n - ahora});
    }
  }
  return r;
}

}  // namespace

std::string ResultadoEstructura::Texto(const Modelo& m) const {
  if (Liberadas.empty()) return {};
  std::string s = "Sesiones que han quedado sin colocar:\n";
  for (const SesionLiberada& l : Liberadas)
    s += "  " + NombreLinea(m, l.Linea) + ": " + std::to_string(l.Sesiones) + "\n";
  return s;
}

ResultadoEstructura InsertarHora(Modelo& m, Preparacion& p, TrabajoNumeracion& t, int a, Configuracion* c) {
  return Editar(m, p, t, c, Unidad::Hora, a, true);
}
ResultadoEstructura EliminarHora(Modelo& m, Preparacion& p, TrabajoNumeracion& t, int a, Configuracion* c) {
  return Editar(m, p, t, c, Unidad::Hora, a, false);
}
ResultadoEstructura InsertarDia(Modelo& m, Preparacion& p, TrabajoNumeracion& t, int a, Configuracion* c) {
  return Editar(m, p, t, c, Unidad::Dia, a, true);
}
ResultadoEstructura EliminarDia(Modelo& m, Preparacion& p, TrabajoNumeracion& t, int a, Configuracion* c) {
  return Editar(m, p, t, c, Unidad::Dia, a, false);
}

int ContarTextosCelda(const Modelo& m) {
  int n = 0;
  for (int i = 0; i < MaxTextosCelda; ++i) n += m.ListaTextosCelda[i].Posicion != -1;
  return n;
}

}  // namespace vardes::setup
