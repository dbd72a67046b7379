#include "setup/estructura.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "core/colocacion.h"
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

  // The new cell of an old one, or kDroppedCell.
  int Mapear(int celda) const {
    const int porDiaAntes = horasAntes * 2;
    if (celda < 0 || celda >= diasAntes * porDiaAntes) return kDroppedCell;
    int d = celda / porDiaAntes, s = celda % porDiaAntes;
    if (unidad == Unidad::Hora) {
      if (insertar) {
        if (s >= 2 * a) s += 2;
      } else {
        if (s == 2 * a || s == 2 * a + 1) return kDroppedCell;
        if (s >= 2 * a + 2) s -= 2;
      }
    } else {
      if (insertar) {
        if (d >= a) d += 1;
      } else {
        if (d == a) return kDroppedCell;
        if (d > a) d -= 1;
      }
    }
    if (d < 0 || d >= diasDespues || s < 0 || s >= horasDespues * 2) return kDroppedCell;
    return d * horasDespues * 2 + s;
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

// The first clause of a preference code: its from and to half-slots (the
// value plus '0', to exclusive) follow the inserted or deleted hour.
void AjustarPref(TCodigoPref& pref, const Edicion& e) {
  if (e.unidad != Unidad::Hora || pref[0] == '\0' || pref[1] == '\0' || pref[2] == '\0' || pref[3] == '\0') return;
  int desde = pref[2] - '0', hasta = pref[3] - '0';
  const int h = 2 * e.a;
  if (e.insertar) {
    if (desde >= h) {
      desde += 2;
      hasta += 2;
    } else if (hasta > h) {
      hasta += 2;
    }
  } else {
    if (desde < h && hasta >= h) hasta = std::max(h, hasta - 2);
    if (desde >= h) {
      desde = std::max(h, desde - 2);
      hasta = std::max(desde, hasta - 2);
    }
  }
  const int limite = e.horasDespues * 2;
  desde = std::clamp(desde, 0, limite);
  hasta = std::clamp(hasta, 0, limite);
  pref[2] = static_cast<char>('0' + desde);
  pref[3] = static_cast<char>('0' + hasta);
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

ResultadoEstructura Editar(Modelo& m, Preparacion& p, TrabajoNumeracion& t, Unidad unidad, int a, bool insertar) {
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
      AjustarPref(x.Pref, e);
    }
  }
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
  for (const SesionLiberada& l : Liberadas) {
    const TAsig& a = m.ListaAsig[l.Linea];
    s += "  " + text::cp1252ToUtf8(text::fieldView(a.Asig)) + " " + text::cp1252ToUtf8(text::fieldView(a.Grup)) + " " +
         text::cp1252ToUtf8(text::fieldView(a.Prof)) + ": " + std::to_string(l.Sesiones) + "\n";
  }
  return s;
}

ResultadoEstructura InsertarHora(Modelo& m, Preparacion& p, TrabajoNumeracion& t, int a) {
  return Editar(m, p, t, Unidad::Hora, a, true);
}
ResultadoEstructura EliminarHora(Modelo& m, Preparacion& p, TrabajoNumeracion& t, int a) {
  return Editar(m, p, t, Unidad::Hora, a, false);
}
ResultadoEstructura InsertarDia(Modelo& m, Preparacion& p, TrabajoNumeracion& t, int a) {
  return Editar(m, p, t, Unidad::Dia, a, true);
}
ResultadoEstructura EliminarDia(Modelo& m, Preparacion& p, TrabajoNumeracion& t, int a) {
  return Editar(m, p, t, Unidad::Dia, a, false);
}

int ContarTextosCelda(const Modelo& m) {
  int n = 0;
  for (int i = 0; i < MaxTextosCelda; ++i) n += m.ListaTextosCelda[i].Posicion != -1;
  return n;
}

}  // namespace vardes::setup
