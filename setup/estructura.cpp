#include "setup/estructura.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "core/busquedas.h"
#include "core/clausulas_pref.h"
#include "core/colocacion.h"
#include "core/configuracion.h"
#include "core/nombres_dias.h"
#include "core/preferencias.h"
#include "core/preparacion.h"
#include "core/regenerar.h"
#include "core/semana.h"
#include "core/traduccion.h"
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

  // How the preference clauses follow the edit.
  MapaSemana Mapa() const {
    MapaSemana mapa;
    mapa.Dia = [this](int d) { return MapearDia(d); };
    mapa.Limite = [this](int b, bool fin) { return MapearLimite(b, fin); };
    mapa.Dias = diasDespues;
    mapa.Horas = horasDespues;
    mapa.MenosDias = unidad == Unidad::Dia;
    return mapa;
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

// The labels of the timetables follow their hours and days. Of an hour row,
// each text the user wrote (label, number, start time, minutes) moves with
// its hour, and each that still holds the default of its old place takes the
// default of its new one, as a new hour does; so no two rows keep one number.
// The cell texts of a day work the same way. Day names move with their days;
// a new day, and each place past the week, gets a name no day of the week has.
void RelayEtiquetas(Configuracion& c, const Edicion& e) {
  TTextoHora horas[NUM_TEXTOS_HORAS];
  for (int f = 0; f < NUM_TEXTOS_HORAS; ++f) horas[f] = TextoHoraPorDefecto(f);
  for (int f = 0; f < NUM_TEXTOS_HORAS; ++f) {
    const int n = e.MapearFranja(f);
    if (n >= 0 && n < NUM_TEXTOS_HORAS) horas[n] = TextoHoraMovido(c.TextosHoras[f], f, n);
  }
  std::copy(std::begin(horas), std::end(horas), std::begin(c.TextosHoras));
  // Each hour keeps its identity, so that an exchange sent before the edit
  // comes back to the hour it was sent for.
  if (e.unidad == Unidad::Hora) MoverIdentHoras(c, e.a, e.insertar);

  char dias[MAX_DIAS][LON_NOMBRE_DIA] = {};
  bool movido[MAX_DIAS] = {};
  char celdas[MAX_DIAS][NUM_TEXTOS_HORAS][LON_TEXTO_CELDA_CONF];
  for (int d = 0; d < MAX_DIAS; ++d)
    for (int f = 0; f < NUM_TEXTOS_HORAS; ++f) TextoCeldaPorDefecto(celdas[d][f], d, f);
  for (int d = 0; d < MAX_DIAS; ++d) {
    const int nd = e.MapearDia(d);
    if (nd < 0) continue;
    if (d < e.diasAntes && nd < e.diasDespues) {
      std::memcpy(dias[nd], c.NombresDias[d], LON_NOMBRE_DIA);
      movido[nd] = true;
    }
    for (int f = 0; f < NUM_TEXTOS_HORAS; ++f) {
      const int nf = e.MapearFranja(f);
      if (nf < 0 || nf >= NUM_TEXTOS_HORAS) continue;
      TextoCeldaMovido(celdas[nd][nf], c.TextosCeldas[d][f], d, f, nd, nf);
    }
  }
  // Each day keeps the weekday it is, whatever it is called, so that the
  // exchanges send its classes for that weekday. The new day is the weekday
  // its place in the order of the week makes it, named after it, then the
  // places past the week in order. An hour edit leaves the days as they are.
  if (e.unidad == Unidad::Dia) {
    const std::array<int, 7> antes = DiasDeLaSemana(c, e.diasAntes);
    std::array<int, 7> semana;
    semana.fill(-1);
    for (int d = 0; d < e.diasAntes && d < MAX_DIAS; ++d)
      if (const int nd = e.MapearDia(d); nd >= 0 && nd < e.diasDespues && nd < MAX_DIAS)
        semana[static_cast<std::size_t>(nd)] = antes[static_cast<std::size_t>(d)];
    for (int d = 0; d < e.diasDespues && d < MAX_DIAS; ++d) {
      if (movido[d]) continue;
      semana[static_cast<std::size_t>(d)] = DiaSemanaNuevo(semana, d);
      text::copyToField(dias[d], NombreDeDia(semana[static_cast<std::size_t>(d)], d));
    }
    std::memcpy(c.NombresDias, dias, sizeof dias);
    CompletarSemana(c, semana, e.diasDespues);
  }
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

// Session i is placed and its ring has members on both sides of the edited
// unit (or in it and out of it): the edit tears its block apart.
bool Partida(const Modelo& m, const Edicion& e, int i) {
  const TSesion& s = m.ListaSesiones[i];
  if (s.Inicio < 0 || s.Siguiente == i) return false;
  const int region = e.Region(s.Inicio);
  for (int k = s.Siguiente, n = 0; k != i && k >= 0 && k <= m.UltimaSesion && n <= m.UltimaSesion;
       k = m.ListaSesiones[k].Siguiente, ++n) {
    const TSesion& x = m.ListaSesiones[k];
    if (x.Inicio >= 0 && e.Region(x.Inicio) != region) return true;
  }
  return false;
}

// Pieces of a block that an inserted hour split, that hour now deleted: side
// by side again, they are one block again, as they were before the hour came.
// A run of split sessions of one line outside any connection, on one day,
// each placed where the one before ends or right after the deleted hour that
// ends it, the deleted hour between two of them at least (pieces the user
// split and placed side by side stay split). The run is as long as a block
// of the line's pattern that is not whole on the timetable; where it is
// longer (a piece the user split beside it), the part across the hour that
// is. Pieces of one line are alike, and the rebuild after the insertion may
// have placed them in another order of the records: the run's records are
// first brought to consecutive records of the line's pieces, which a ring
// needs. Returns the lines whose pieces across the hour stay split.
std::vector<int32_t> UnirPiezas(Modelo& m, const Edicion& e) {
  std::vector<int32_t> sinUnir;
  if (e.unidad != Unidad::Hora || e.insertar) return sinUnir;
  TSesion* ses = m.ListaSesiones.get();
  const int porDia = e.horasAntes * 2, hora = 2 * e.a;
  auto suelta = [&](int i) {
    const TSesion& x = ses[i];
    return SesionReal(x) && x.Disgregada && x.Siguiente == i && x.NCon == static_cast<int16_t>(VACIO) &&
           x.NConFlex == static_cast<int16_t>(VACIO);
  };
  auto pieza = [&](int i) {
    const TSesion& x = ses[i];
    return suelta(i) && x.Inicio >= 0 && x.Inicio < e.diasAntes * porDia && e.Region(x.Inicio) != 1;
  };
  // The split sessions and the placed whole blocks (by length in half-slots)
  // of each line: a whole block off the timetable leaves its length free.
  std::map<int32_t, std::vector<int>> piezas, sueltas;
  std::map<std::pair<int32_t, int>, int> enteros;
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    const TSesion& x = ses[i];
    if (suelta(i)) {
      sueltas[x.IndAsig].push_back(i);
      if (pieza(i)) piezas[x.IndAsig].push_back(i);
    } else if (SesionReal(x) && x.PosBloque == 0 && x.Inicio >= 0 && x.NCon == static_cast<int16_t>(VACIO) &&
               x.NConFlex == static_cast<int16_t>(VACIO)) {
      ++enteros[{x.IndAsig, x.LongBloque * x.Duracion}];
    }
  }
  for (auto& [linea, v] : piezas) {
    // The blocks of the line's pattern that are not whole (none known: any).
    std::map<int, int> faltan;
    const TClaveAsig* clave = DameClaveAsig(m, linea);
    if (clave)
      for (int k = 0; k < LON_SESIONES_CLAVE - 1 && clave->Sesiones[k] != 0; ++k)
        if (EsLongitudPatron(clave->Sesiones[k])) ++faltan[clave->Sesiones[k]];
    for (auto& [largo, n] : faltan)
      if (const auto it = enteros.find({linea, largo}); it != enteros.end()) n -= it->second;
    auto cabe = [&](int largo) { return !clave || faltan[largo] > 0; };
    std::sort(v.begin(), v.end(), [&](int a, int b) { return ses[a].Inicio < ses[b].Inicio; });
    std::vector<int>& libres = sueltas[linea];  // records the joined blocks may take
    for (std::size_t i = 0; i < v.size();) {
      // The run from v[i]: where each piece ends, the next begins.
      std::size_t fin = i + 1;
      std::vector<std::size_t> huecos;  // k: the deleted hour lies before v[k]
      for (; fin < v.size(); ++fin) {
        const TSesion &a = ses[v[fin - 1]], &b = ses[v[fin]];
        const int acaba = a.Inicio + a.Duracion;
        if (b.Inicio / porDia != a.Inicio / porDia) break;
        const bool hueco = acaba % porDia == hora && b.Inicio == acaba + 2;
        if (b.Inicio != acaba && !hueco) break;
        if (hueco) huecos.push_back(fin);
      }
      // The longest part of the run across the hour that makes a missing block.
      std::size_t desde = 0, hasta = 0;
      for (std::size_t h : huecos)
        for (std::size_t a = i; a < h; ++a)
          for (std::size_t b = fin; b > h && (hasta - desde) < (b - a); --b) {
            int largo = 0;
            for (std::size_t k = a; k < b; ++k) largo += ses[v[k]].Duracion;
            if (cabe(largo)) desde = a, hasta = b;
          }
      const std::size_t n = hasta - desde;
      i = fin;
      auto quedaPartida = [&] {
        if (!huecos.empty() && std::find(sinUnir.begin(), sinUnir.end(), linea) == sinUnir.end())
          sinUnir.push_back(linea);
      };
      if (n < 2) {
        quedaPartida();
        continue;
      }
      // The first consecutive records of the line's loose pieces hold the
      // block: the rebuild gives saved rings their new ones in the order of
      // the records, so the block finds a ring of its length before any loose
      // piece takes one.
      std::sort(libres.begin(), libres.end());
      int mejor = -1;
      for (std::size_t a = 0; a + n <= libres.size() && mejor < 0; ++a)
        if (libres[a + n - 1] - libres[a] == static_cast<int>(n) - 1) mejor = static_cast<int>(a);
      if (mejor < 0) {
        quedaPartida();
        continue;
      }
      const std::vector<int> run(v.begin() + static_cast<std::ptrdiff_t>(desde),
                                 v.begin() + static_cast<std::ptrdiff_t>(hasta));
      std::vector<int> destino(libres.begin() + mejor, libres.begin() + mejor + static_cast<std::ptrdiff_t>(n));
      // The run's records go to `destino` in the order of their cells; the
      // records found there take the places the run leaves.
      std::vector<TSesion> copia;
      std::vector<int> origen = run;
      for (int d : destino)
        if (std::find(run.begin(), run.end(), d) == run.end()) origen.push_back(d);
      std::vector<int> lugar = destino;
      for (int r : run)
        if (std::find(destino.begin(), destino.end(), r) == destino.end()) lugar.push_back(r);
      for (int o : origen) copia.push_back(ses[o]);
      int32_t editada = m.SesionEditada;
      for (std::size_t k = 0; k < origen.size(); ++k) {
        ses[lugar[k]] = copia[k];
        ses[lugar[k]].Siguiente = lugar[k];
        if (m.SesionEditada == origen[k]) editada = lugar[k];
      }
      m.SesionEditada = editada;
      for (std::size_t k = 0; k < n; ++k) {
        TSesion& x = ses[destino[k]];
        x.PosBloque = static_cast<int16_t>(k);
        x.LongBloque = static_cast<int16_t>(n);
        x.IdBloque = 0;
        x.ColBloque = 0;
        x.Disgregada = 0;
        x.Siguiente = k + 1 < n ? destino[k + 1] : destino[0];
      }
      int largo = 0;
      for (int d : destino) largo += ses[d].Duracion;
      --faltan[largo];
      // The records now in a block are no longer loose; the run's cells moved
      // with its records, so the later pieces of `v` are read afresh.
      for (int d : destino) libres.erase(std::find(libres.begin(), libres.end(), d));
      for (std::size_t k = 0; k < v.size(); ++k)
        for (std::size_t q = 0; q < origen.size(); ++q)
          if (v[k] == origen[q]) {
            v[k] = lugar[q];
            break;
          }
      std::sort(v.begin() + static_cast<std::ptrdiff_t>(i), v.end(),
                [&](int a, int b) { return ses[a].Inicio < ses[b].Inicio; });
    }
  }
  return sinUnir;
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
  if (conSesiones)
    for (int i = 0; i <= m.UltimaSesion; ++i)
      if (Partida(m, e, i)) vardes::DisgregarSesion(m, i);

  // Entities: availability; grids are refilled by the rebuild.
  for (TipoRecurso tipo : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula}) {
    TRecurso* lista = m.Lista(tipo);
    for (int i = 0; i < m.NumRecursos(tipo); ++i) {
      TRecurso& x = lista[i];
      if (x.Ocupacion) std::fill_n(x.Ocupacion, tipo == TipoRecurso::Aula ? CAPAS_AULA * MAX_CELDAS : MAX_CELDAS, -1);
      RelayCuadro(x.Cuadro, e);
    }
  }
  // Subject lines carry their own availability, read on the same grid.
  for (int i = 0; i < m.NumAsig; ++i) {
    TAsig& linea = m.ListaAsig[i];
    if (linea.Id == VACIO) continue;
    RelayCuadro(linea.Cuadro, e);
  }
  // The preference codes of all of them follow their days and hours.
  r.ClausulasQuitadas = MoverClausulasModelo(m, e.Mapa());
  if (config) RelayEtiquetas(*config, e);
  AjustarCortes(m, e);
  m.Dias = e.diasDespues;
  m.Horas = e.horasDespues;

  if (conSesiones) {
    r.SinUnir = UnirPiezas(m, e);
    // Rings with a member whose cell is dropped leave the timetable whole.
    for (int i = 0; i <= m.UltimaSesion; ++i) {
      const TSesion& s = m.ListaSesiones[i];
      if (SesionReal(s) && s.Inicio >= 0 && e.Mapear(s.Inicio) == kDroppedCell) QuitarDelHorario(m, i);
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
    // What an edit set apart from its connection stays apart.
    OpcionesRegenerar o;
    o.ConservarApartadas = true;
    // The session kept aside is found again among the new ones.
    const SesionRecordada guardada = RecordarSesion(m, m.SesionEditada);
    r.Regenerado = Regenerar(m, p, t, nullptr, o) == 1;
    if (r.Regenerado) m.SesionEditada = SesionRecordadaAhora(m, guardada);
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

std::vector<std::string> ResultadoEstructura::LineasLiberadas(const Modelo& m) const {
  std::vector<std::string> v;
  for (const SesionLiberada& l : Liberadas) v.push_back(NombreLinea(m, l.Linea) + ": " + std::to_string(l.Sesiones));
  return v;
}

std::vector<std::string> ResultadoEstructura::LineasClausulas() const {
  return vardes::LineasClausulas(ClausulasQuitadas);
}

std::string ResultadoEstructura::Texto(const Modelo& m) const {
  std::string s;
  auto seccion = [&s](const char* titulo, const std::vector<std::string>& lineas) {
    if (lineas.empty()) return;
    if (!s.empty()) s += "\n";
    s += std::string(titulo) + "\n";
    for (const std::string& l : lineas) s += "  " + l + "\n";
  };
  seccion(kTituloLiberadas, LineasLiberadas(m));
  seccion(kTituloClausulas, LineasClausulas());
  return s;
}

std::vector<BloquePartido> BloquesPartidos(const Modelo& m, int a, bool insertar) {
  std::vector<BloquePartido> v;
  if (!m.ListaSesiones || !m.HaySolucion || a < 0 || a > m.Horas) return v;
  const Edicion e{Unidad::Hora, a, insertar, m.Dias, m.Horas, m.Dias, m.Horas};
  const int u = m.UnidadSesion();
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    const TSesion& s = m.ListaSesiones[i];
    if (!SesionReal(s) || !Partida(m, e, i)) continue;
    const BloquePartido b{s.IndAsig, s.Inicio - s.PosBloque * u};
    if (std::find(v.begin(), v.end(), b) == v.end()) v.push_back(b);
  }
  return v;
}

std::vector<std::string> LineasPartidos(const Modelo& m, const std::vector<BloquePartido>& v,
                                        const std::function<std::string(int)>& dia) {
  std::vector<std::string> lineas;
  const int porDia = m.CeldasDia();
  for (const BloquePartido& b : v)
    lineas.push_back(NombreLinea(m, b.Linea) + ", " + DiaYHoraCelda(dia(b.Inicio / porDia), b.Inicio, porDia));
  return lineas;
}

namespace {

PlanEliminar Planear(const Modelo& m, Unidad unidad, int a) {
  PlanEliminar plan;
  Edicion e{unidad, a, false, m.Dias, m.Horas, m.Dias, m.Horas};
  int& cuenta = unidad == Unidad::Hora ? e.horasDespues : e.diasDespues;
  if (cuenta <= 1 || a < 0 || a >= cuenta) return plan;
  --cuenta;
  if (m.ListaSesiones && m.HaySolucion)
    for (int i = 0; i <= m.UltimaSesion && i < MaxSesiones; ++i) {
      const TSesion& s = m.ListaSesiones[i];
      if (SesionReal(s) && s.Inicio >= 0 && e.Mapear(s.Inicio) == kDroppedCell) plan.Sesiones.push_back(i);
    }
  if (m.ListaTextosCelda)
    for (int i = 0; i < MaxTextosCelda; ++i) {
      const int p = m.ListaTextosCelda[i].Posicion;
      if (p >= 0 && e.Mapear(p) == kDroppedCell) plan.Textos.push_back(i);
    }
  plan.Clausulas = ClausulasQueSeQuitan(m, e.Mapa());
  return plan;
}

}  // namespace

PlanEliminar PlanearEliminarHora(const Modelo& m, int a) {
  return Planear(m, Unidad::Hora, a);
}
PlanEliminar PlanearEliminarDia(const Modelo& m, int a) {
  return Planear(m, Unidad::Dia, a);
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
