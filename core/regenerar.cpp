#include "core/regenerar.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <new>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/apilado.h"
#include "core/aulas_lineas.h"
#include "core/busquedas.h"
#include "core/colocacion.h"
#include "core/comprobaciones_previas.h"
#include "core/recolocar.h"
#include "core/semana.h"
#include "core/sueltas.h"
#include "core/traduccion.h"
#include "platform/text.h"

namespace vardes {

namespace {

constexpr int16_t kVacio16 = static_cast<int16_t>(VACIO);
// Spare saved records after the last one (ring matchers may read past it).
constexpr int kReservaGuardadas = 100;

int Ultima(const Modelo& m) {
  return std::min(m.UltimaSesion, MaxSesiones - 1);
}

// Everything the rebuild changes, kept so that a failed rebuild leaves the
// previous placement as it was.
struct Respaldo {
  std::vector<TSesion> sesiones;  // UltimaSesion + 1 records and spare ones
  int numSesiones = 0;
  int32_t ultimaSesion = 0;
  std::vector<int32_t> grupos, profes, aulas;
  std::vector<uint8_t> usados;  // NGrUsados of every subjects-of-teachers row
  int32_t marcadores[4] = {};
  uint8_t haySolucion = 0, solucionModificada = 0;

  void Guardar(const Modelo& m) {
    numSesiones = std::clamp(m.UltimaSesion + 1, 0, MaxSesiones);
    ultimaSesion = m.UltimaSesion;
    sesiones.assign(m.ListaSesiones.get(), m.ListaSesiones.get() + numSesiones);
    sesiones.resize(static_cast<std::size_t>(numSesiones) + kReservaGuardadas);
    for (int i = numSesiones; i < int(sesiones.size()); ++i) {
      sesiones[static_cast<std::size_t>(i)] = SesionVacia(i);
      sesiones[static_cast<std::size_t>(i)].Emparejada = 1;  // never matched
    }
    // The prepared rows of the entities in use; the others hold no cell.
    grupos.assign(m.OcupacionGrupos.get(),
                  m.OcupacionGrupos.get() + std::size_t(FilasEntidades(m, TipoRecurso::Grupo)) * MAX_CELDAS);
    profes.assign(m.OcupacionProfes.get(),
                  m.OcupacionProfes.get() + std::size_t(FilasEntidades(m, TipoRecurso::Profe)) * MAX_CELDAS);
    aulas.assign(m.OcupacionAulas.get(),
                 m.OcupacionAulas.get() + std::size_t(FilasEntidades(m, TipoRecurso::Aula)) * CAPAS_AULA * MAX_CELDAS);
    usados.resize(std::size_t(MaxAsigProf + RESERVA_LISTAS) * NUM_PR);
    for (int k = 0; k < MaxAsigProf + RESERVA_LISTAS; ++k)
      std::copy_n(m.ListaAsigProf[k].NGrUsados, NUM_PR,
                  usados.begin() + static_cast<std::ptrdiff_t>(std::size_t(k) * NUM_PR));
    marcadores[0] = m.SesionEditada;
    marcadores[1] = m.IndTextoEditado;
    marcadores[2] = m.SesionActual;
    marcadores[3] = m.IndTextoActual;
    haySolucion = m.HaySolucion;
    solucionModificada = m.SolucionModificada;
  }

  void Restaurar(Modelo& m) const {
    VaciarOcupacion(m);
    std::copy(sesiones.begin(), sesiones.begin() + numSesiones, m.ListaSesiones.get());
    for (int i = numSesiones; i < MaxSesiones + RESERVA_LISTAS; ++i) m.ListaSesiones[i] = SesionVacia(i);
    m.UltimaSesion = ultimaSesion;
    std::copy(grupos.begin(), grupos.end(), m.OcupacionGrupos.get());
    std::copy(profes.begin(), profes.end(), m.OcupacionProfes.get());
    std::copy(aulas.begin(), aulas.end(), m.OcupacionAulas.get());
    m.FilasRejilla[0] = int32_t(grupos.size() / MAX_CELDAS);
    m.FilasRejilla[1] = int32_t(profes.size() / MAX_CELDAS);
    m.FilasRejilla[2] = int32_t(aulas.size() / (std::size_t(CAPAS_AULA) * MAX_CELDAS));
    for (int k = 0; k < MaxAsigProf + RESERVA_LISTAS; ++k)
      std::copy_n(usados.begin() + static_cast<std::ptrdiff_t>(std::size_t(k) * NUM_PR), NUM_PR,
                  m.ListaAsigProf[k].NGrUsados);
    m.SesionEditada = marcadores[0];
    m.IndTextoEditado = marcadores[1];
    m.SesionActual = marcadores[2];
    m.IndTextoActual = marcadores[3];
    m.HaySolucion = haySolucion;
    m.SolucionModificada = solucionModificada;
  }
};

// Progress of a loop over the sessions, shown at even percentages.
struct Medidor {
  Avisos& avisos;
  int total;
  int ultimo = -1;
  void Mostrar(int i) {
    const int pct = total > 0 ? int(int64_t(i) * 100 / total) : 0;
    if (pct % 2 == 0 && pct != ultimo) {
      ultimo = pct;
      avisos.Progreso(pct);
    }
  }
};

class Regeneracion {
 public:
  Regeneracion(Modelo& m, Avisos& av, Respaldo& r, const OpcionesRegenerar& o)
      : editadas_(o.LineasEditadas.begin(), o.LineasEditadas.end()),
        movidas_(o.LineasMovidas.begin(), o.LineasMovidas.end()),
        anteriores_(o.SesionesAnteriores),
        apartadas_(o.ConservarApartadas || !o.LineasEditadas.empty()),
        m_(m),
        av_(av),
        guardadas_(r.sesiones.data()),
        numGuardadas_(r.numSesiones),
        unidad_(m.UnidadSesion()),
        semana_(m.Dias * m.Horas * 2),
        letra_(m.FirmaDatos[8]) {}

  void Ejecutar(const std::string& trabajando) {
    const int ultima = Ultima(m_);
    for (int j = 0; j < numGuardadas_; ++j) guardadas_[j].Emparejada = 0;
    for (TSesion& s : anteriores_) s.Emparejada = 0;
    for (int i = 0; i <= ultima; ++i) m_.ListaSesiones[i].Emparejada = 0;
    MoverLineas();
    Fase(1, trabajando + " 1/4");
    Fase(2, trabajando + " 2/4");
    RepararAnillos();
    PartirComoSalieron();
    PorMiembros();
    for (int i = 0; i <= ultima; ++i) m_.ListaSesiones[i].Emparejada = 0;
    Etapa(trabajando + " 3/4");
    Flexibles();
    Etapa(trabajando + " 4/4");
    Colocar();
    ReasignadasSinColocar();
  }

  bool HuboRetiradas() const { return retiradas_; }

 private:
  void Etapa(const std::string& texto) {
    av_.Estado(texto);
    av_.Progreso(0);
  }

  // Phases 1 (exact) and 2 (partial): pairs each saved ring with a ring of
  // new sessions and gives the new members the saved position and settings.
  void Fase(int modo, const std::string& texto) {
    Etapa(texto);
    Medidor medidor{av_, m_.UltimaSesion};
    for (int j = 0; j < numGuardadas_;) {
      medidor.Mostrar(j);
      const TSesion& s0 = guardadas_[j];
      if (s0.Emparejada == 1 || (SesionReal(s0) && s0.Inicio < 0)) {
        ++j;
        continue;
      }
      const int tamano = TamanoGuardado(j);
      int asignacion[MAX_MIEMBROS_ANILLO], orden[MAX_MIEMBROS_ANILLO];
      int miembros = tamano;
      const int r = BuscarAnilloIgual(m_, &guardadas_[j], asignacion, orden, miembros, modo);
      const int base = j;
      j += tamano;
      if (modo == 1 ? r != 15 : r <= 0) continue;
      if (!GuardadoConReales(base, tamano) && NuevosConReales(asignacion, miembros)) continue;
      for (int p = 0; p < miembros && p < MAX_MIEMBROS_ANILLO; ++p) {
        const int n = asignacion[p], o = orden[p];
        if (n < 0 || n > Ultima(m_) || o < 0 || base + o >= numGuardadas_) continue;
        Restaurar(n, p, miembros, guardadas_[base + o]);
      }
    }
  }

  // A saved ring of placeholders only (the pieces of a split block a cut or
  // deleted line left, a connection column with no line) carries no line,
  // cell or setting: its shape goes only onto new rings of placeholders
  // only. Another line's ring that holds a placeholder (a connection row
  // with no line in that block) keeps its members, or it would be split into
  // pieces of its subject on one day.
  bool GuardadoConReales(int base, int tamano) const {
    for (int q = base; q < base + tamano && q < numGuardadas_; ++q)
      if (SesionReal(guardadas_[q])) return true;
    return false;
  }
  bool NuevosConReales(const int* asignacion, int miembros) const {
    const int ultima = Ultima(m_);
    const TSesion* ses = m_.ListaSesiones.get();
    for (int p = 0; p < miembros && p < MAX_MIEMBROS_ANILLO; ++p) {
      int cur = asignacion[p];
      for (int paso = 0; cur >= 0 && cur <= ultima && paso <= ultima; ++paso) {
        if (SesionReal(ses[cur])) return true;
        cur = ses[cur].Siguiente;
        if (cur == asignacion[p]) break;
      }
    }
    return false;
  }

  void Reenlazar(TSesion& x, int n, int p, int tamano) { x.Siguiente = p == 0 ? n + tamano - 1 : n - 1; }

  // What the user set on a session, which its counterpart takes. A line
  // given a list or pattern of rooms keeps its class in the room it chose or
  // stood in, when the line admits it; a line of one room or none keeps no
  // chosen room.
  void Ajustes(TSesion& x, const TSesion& s) const {
    x.Marcas = s.Marcas;
    x.IndProfeElegido = s.IndProfeElegido;
    x.IndProfeGuardado = s.IndProfeGuardado;
    x.IndAulaElegida = s.IndAulaElegida;
    x.IndAulaGuardada = s.IndAulaGuardada;
    x.IndProfeReasig = s.IndProfeReasig;
    x.IndGrupoReasig = s.IndGrupoReasig;
    x.IndAulaReasig = s.IndAulaReasig;
    if (const TAsig* l = DameAsig(m_, x.IndAsig)) {
      x.IndAulaElegida = AulaElegidaSegunLinea(m_, *l, s);
      if (l->IndAula != VARIOS) x.IndAulaGuardada = VACIO;
    }
  }

  // The saved sessions of a line that now stands in another slot are its.
  void MoverLineas() {
    if (movidas_.empty()) return;
    for (int j = 0; j < numGuardadas_; ++j) {
      const auto it = movidas_.find(guardadas_[j].IndAsig);
      if (it != movidas_.end()) guardadas_[j].IndAsig = it->second;
    }
  }

  // A line that comes back (recovered, pasted, a duplicate's copy) whose
  // block had been split on the timetable comes back split: each new block
  // of it that took no saved cell, and whose members the line's split
  // sessions of the same length account for, is split again, so that each
  // piece can go back to the cell it held. The blocks it left with whole
  // keep new blocks of their shape whole first: a line with blocks of
  // several lengths splits the one that was split, not the first that its
  // pieces could make. Connections split as a whole and are left to the
  // saved rings.
  void PartirComoSalieron() {
    if (anteriores_.empty()) return;
    auto suelta = [](const TSesion& s) {
      return SesionReal(s) && s.Disgregada && s.NCon == kVacio16 && s.NConFlex == kVacio16;
    };
    std::map<std::pair<int32_t, int>, int> sueltas;  // (line, length): split sessions it left with
    // (line, members, length): sessions of the whole blocks it left with
    std::map<std::tuple<int32_t, int, int>, int> enteras;
    for (const TSesion& s : anteriores_) {
      if (suelta(s))
        ++sueltas[{s.IndAsig, int(s.Duracion)}];
      else if (SesionReal(s) && s.NCon == kVacio16 && s.NConFlex == kVacio16 && s.LongBloque > 1)
        ++enteras[{s.IndAsig, int(s.LongBloque), int(s.Duracion)}];
    }
    if (sueltas.empty()) return;
    for (auto& [clave, n] : enteras) n /= std::get<1>(clave);  // sessions -> blocks
    const int ultima = Ultima(m_);
    TSesion* ses = m_.ListaSesiones.get();
    std::vector<char> visto(static_cast<std::size_t>(ultima + 1), 0);
    std::vector<int> miembros;
    for (int i = 0; i <= ultima; ++i) {
      if (visto[static_cast<std::size_t>(i)]) continue;
      const TSesion& x0 = ses[i];
      if (!SesionReal(x0) || x0.Disgregada || x0.Siguiente == i || !sueltas.count({x0.IndAsig, int(x0.Duracion)}))
        continue;
      miembros.clear();
      bool partir = true;
      for (int cur = i; cur >= 0 && cur <= ultima && !visto[static_cast<std::size_t>(cur)]; cur = ses[cur].Siguiente) {
        visto[static_cast<std::size_t>(cur)] = 1;
        miembros.push_back(cur);
        const TSesion& x = ses[cur];
        partir = partir && SesionReal(x) && x.IndAsig == x0.IndAsig && x.Inicio < 0 && x.NCon == kVacio16 &&
                 x.NConFlex == kVacio16;
      }
      if (!partir) continue;
      // A block of the shape of one the line left with whole stays whole.
      if (auto e = enteras.find({x0.IndAsig, int(miembros.size()), int(x0.Duracion)});
          e != enteras.end() && e->second > 0) {
        --e->second;
        continue;
      }
      std::map<std::pair<int32_t, int>, int> piden;
      for (int k : miembros) ++piden[{ses[k].IndAsig, int(ses[k].Duracion)}];
      for (const auto& [clave, n] : piden) partir = partir && sueltas[clave] >= n;
      if (!partir) continue;
      for (const auto& [clave, n] : piden) sueltas[clave] -= n;
      for (int k : miembros) EnlazarSueltas(m_, {k});
    }
  }

  // Sessions whose ring found no saved ring of its lines and shape (a
  // connection that gained or lost a line, a line whose pattern makes other
  // blocks, a line back from the clipboard) take, in index order, the cell
  // of a placed saved session of their line of the same length that no ring
  // took: first one at the same place of a block as long (in the same
  // column of its connection first), so that a block comes back in its
  // order, then any. Whether their rings can stand there is decided when
  // placing.
  void PorMiembros() {
    const int ultima = Ultima(m_);
    std::unordered_map<int32_t, std::vector<int>> libres;
    for (int i = 0; i <= ultima; ++i) {
      const TSesion& x = m_.ListaSesiones[i];
      if (SesionReal(x) && x.Inicio < 0) libres[x.IndAsig].push_back(i);
    }
    if (libres.empty()) return;
    // Pass 0: the same place of a block as long in the same column of the
    // same connection (a connection laid out anew keeps each session with
    // those it ran beside); 1: the same place of a block; 2: any.
    auto dar = [&](TSesion& s, int pasada) {
      if (s.Emparejada == 1 || !SesionReal(s) || s.Inicio < 0 || s.Inicio >= semana_) return;
      const auto it = libres.find(s.IndAsig);
      if (it == libres.end()) return;
      for (int& n : it->second) {
        if (n < 0) continue;
        TSesion& x = m_.ListaSesiones[n];
        if (x.Duracion != s.Duracion || (pasada < 2 && (x.PosBloque != s.PosBloque || x.LongBloque != s.LongBloque)) ||
            (pasada == 0 && (x.NCon == kVacio16 || x.NCon != s.NCon || x.ColConex != s.ColConex)))
          continue;
        x.Inicio = s.Inicio;
        Ajustes(x, s);
        s.Emparejada = 1;
        n = -1;
        return;
      }
    };
    for (const int pasada : {0, 1, 2}) {
      for (int j = 0; j < numGuardadas_; ++j) dar(guardadas_[j], pasada);
      for (TSesion& s : anteriores_) dar(s, pasada);
    }
  }

  // An unplaced session keeps the teacher, group or room it was reassigned:
  // each saved unplaced session with a reassignment gives it to an unplaced
  // session of its line and block shape that has none, the one of its own
  // index first.
  void ReasignadasSinColocar() {
    const int ultima = Ultima(m_);
    TSesion* ses = m_.ListaSesiones.get();
    auto reasignada = [](const TSesion& x) {
      return IndiceReal(x.IndProfeReasig, MaxProfes) || IndiceReal(x.IndGrupoReasig, MaxGrupos) ||
             IndiceReal(x.IndAulaReasig, MaxAulas);
    };
    auto libre = [&](int i, const TSesion& s) {
      const TSesion& x = ses[i];
      return SesionReal(x) && x.Inicio < 0 && !reasignada(x) && x.IndAsig == s.IndAsig && x.Duracion == s.Duracion &&
             x.LongBloque == s.LongBloque && x.PosBloque == s.PosBloque;
    };
    auto dar = [&](const TSesion& s, int propia) {
      if (!SesionReal(s) || s.Inicio >= 0 || !reasignada(s)) return;
      int elegida = propia >= 0 && propia <= ultima && libre(propia, s) ? propia : -1;
      for (int i = 0; i <= ultima && elegida < 0; ++i)
        if (libre(i, s)) elegida = i;
      if (elegida < 0) return;
      ses[elegida].IndProfeReasig = s.IndProfeReasig;
      ses[elegida].IndGrupoReasig = s.IndGrupoReasig;
      ses[elegida].IndAulaReasig = s.IndAulaReasig;
    };
    for (int j = 0; j < numGuardadas_; ++j) dar(guardadas_[j], j);
    for (const TSesion& s : anteriores_) dar(s, -1);
  }

  // Members of the saved ring that starts at j. A ring occupies consecutive
  // indices from its first member; its links may run either way round (a
  // split connection column is linked in storage order), so the walk decides.
  // Anything else counts as a ring of one.
  int TamanoGuardado(int j) const {
    int cuenta = 0, mayor = j;
    for (int cur = j; cuenta < MAX_MIEMBROS_ANILLO;) {
      ++cuenta;
      mayor = std::max(mayor, cur);
      cur = guardadas_[cur].Siguiente;
      if (cur < j || cur >= numGuardadas_) return 1;
      if (cur == j) return mayor == j + cuenta - 1 ? cuenta : 1;
    }
    return 1;
  }

  void Restaurar(int n, int p, int tamano, TSesion& s) {
    TSesion& x = m_.ListaSesiones[n];
    if (!SesionReal(x)) {
      x.Disgregada = s.Disgregada;
      if (x.Disgregada) Reenlazar(x, n, p, tamano);
      s.Emparejada = 1;
      return;
    }
    x.Inicio = s.Inicio;
    Ajustes(x, s);
    if (static_cast<unsigned char>(letra_) >= 'E') {
      if (s.Disgregada) Reenlazar(x, n, p, tamano);
      x.IdBloque = s.IdBloque;
      x.PosBloque = s.PosBloque;
      x.LongBloque = s.LongBloque;
      x.Disgregada = s.Disgregada;
      x.ColBloque = s.ColBloque;
      // The matrix the session was stacked from keeps its block shape.
      int c = NumeroConexion(x.NConFlex);
      if (c < 0) c = NumeroConexion(x.NCon);
      if (c >= 0)
        if (TCeldaConex* celda = DameCeldaConex(m_, c, x.FilaConex, x.ColConex)) {
          celda->PosBloque = x.PosBloque;
          celda->LongBloque = x.LongBloque;
        }
    } else if (s.Duracion > unidad_) {
      x.Inicio += x.PosBloque * unidad_;
    }
    if (x.Inicio < 0 || x.Inicio >= semana_) {
      x.Inicio = -1;
      return;
    }
    s.Emparejada = 1;
  }

  // Members whose walk never comes back to them (their stacked ring was
  // broken up by relinking split rings to their saved shape) are what the
  // saved split rings did not claim, such as the sessions of an hour taken
  // out of a split block. They stay split: the members of one connection
  // column, which run at one time, form one ring; any other member is a ring
  // of its own. Their matrix cells are split too, as the view draws and the
  // file keeps them.
  void RepararAnillos() {
    const int ultima = Ultima(m_);
    if (ultima < 0) return;
    TSesion* ses = m_.ListaSesiones.get();
    std::vector<int> estado(static_cast<std::size_t>(ultima + 1), 0);  // 0 new, >0 walk id, -1 on a ring, -2 not
    std::vector<int> camino;
    for (int w = 0; w <= ultima; ++w) {
      if (estado[static_cast<std::size_t>(w)] != 0) continue;
      camino.clear();
      int cur = w;
      const int id = w + 1;
      while (cur >= 0 && cur <= ultima && estado[static_cast<std::size_t>(cur)] == 0) {
        estado[static_cast<std::size_t>(cur)] = id;
        camino.push_back(cur);
        cur = ses[cur].Siguiente;
      }
      // The walk closed on itself: the members from `cur` on form a ring.
      std::size_t enAnillo = camino.size();
      if (cur >= 0 && cur <= ultima && estado[static_cast<std::size_t>(cur)] == id)
        enAnillo = static_cast<std::size_t>(std::find(camino.begin(), camino.end(), cur) - camino.begin());
      for (std::size_t k = 0; k < camino.size(); ++k)
        estado[static_cast<std::size_t>(camino[k])] = k >= enAnillo ? -1 : -2;
    }
    // Loose members by connection column, in index order.
    std::map<std::pair<int, int>, std::vector<int>> columnas;
    for (int w = 0; w <= ultima; ++w) {
      if (estado[static_cast<std::size_t>(w)] != -2) continue;
      const TSesion& x = ses[w];
      const bool conexion = x.NCon != kVacio16 && x.NCon != int16_t(VARIOS);
      columnas[conexion ? std::pair{int(x.NCon), int(x.ColConex)} : std::pair{-1, w}].push_back(w);
    }
    for (const auto& columna : columnas) EnlazarSueltas(m_, columna.second);
  }

  // Sessions of a flexible connection take the settings of the saved session
  // that sat in the same matrix cell with the same subject, group and teacher.
  void Flexibles() {
    auto clave = [](const TSesion& s) {
      uint64_t h = uint16_t(s.NConFlex);
      h = h * 256 + s.FilaConex;
      h = h * 256 + s.ColConex;
      h = h * 1000003u + uint32_t(s.IndNomAsg);
      h = h * 1000003u + uint32_t(s.IndGrupo);
      h = h * 1000003u + uint32_t(s.IndProfe);
      return h;
    };
    auto iguales = [](const TSesion& a, const TSesion& b) {
      return a.NConFlex == b.NConFlex && a.FilaConex == b.FilaConex && a.ColConex == b.ColConex &&
             a.IndNomAsg == b.IndNomAsg && a.IndGrupo == b.IndGrupo && a.IndProfe == b.IndProfe;
    };
    std::unordered_multimap<uint64_t, int> indice;
    for (int j = 0; j < numGuardadas_; ++j)
      if (guardadas_[j].NConFlex != kVacio16) indice.emplace(clave(guardadas_[j]), j);
    if (indice.empty()) return;
    const int ultima = Ultima(m_);
    for (int i = 0; i <= ultima; ++i) {
      TSesion& o = m_.ListaSesiones[i];
      if (!SesionReal(o) || o.Inicio < 0 || o.NConFlex == kVacio16) continue;
      int primera = -1;
      auto [a, b] = indice.equal_range(clave(o));
      for (auto it = a; it != b; ++it)
        if (iguales(guardadas_[it->second], o) && (primera < 0 || it->second < primera)) primera = it->second;
      if (primera < 0) continue;
      const TSesion& s = guardadas_[primera];
      Ajustes(o, s);
      if (s.Inicio >= 0 && s.Inicio < semana_) o.Inicio = s.Inicio;
    }
  }

  struct Anillo {
    int primera;        // lowest member index
    int miembro;        // a real member to place the ring by
    int inicio;         // start cell of the ring
    bool conexion;      // a real member has an ordinary connection
    bool editada;       // a real member belongs to an edited line
    bool soloEditadas;  // no member of a line not edited has a cell: it goes by an edited one's
    bool fija;          // a real member is fixed
    std::vector<int> reales;
    std::vector<int> sinCelda;  // real members of lines not edited that had no cell
    std::vector<int> noVienen;  // members of edited lines without a cell that cannot come along
  };

  int Desplazamiento(const TSesion& s) const { return (s.ColBloque + s.PosBloque) * unidad_; }

  // The rings with a restored position, each checked on its own: every real
  // member restored, all agreeing on one start cell; a set of teachers with
  // none chosen, or two teachers of the ring sharing a chosen room at the same
  // time, keeps the ring out. In a rebuild after an edit, the members of the
  // edited lines follow the others: the ring starts where the members of the
  // lines not edited did (all of them restored: nothing of theirs that was
  // unplaced is placed), else where its edited member of the smallest offset
  // that has a cell did, and its edited members without a cell (new ones)
  // come along.
  std::vector<Anillo> Candidatos() {
    const int ultima = Ultima(m_);
    TSesion* ses = m_.ListaSesiones.get();
    std::vector<char> visto(static_cast<std::size_t>(ultima + 1), 0);
    std::vector<Anillo> anillos;
    for (int i = 0; i <= ultima; ++i) {
      if (visto[static_cast<std::size_t>(i)]) continue;
      Anillo a{i, -1, -1, false, false, false, false, {}, {}, {}};
      bool valido = true, alguno = false, faltaIntacta = false;
      int editada = -1, inicioEditada = -1, desplEditada = 0;
      int cur = i;
      for (int paso = 0; paso <= ultima; ++paso) {
        visto[static_cast<std::size_t>(cur)] = 1;
        a.primera = std::min(a.primera, cur);
        const TSesion& x = ses[cur];
        if (SesionReal(x)) {
          a.reales.push_back(cur);
          const bool deEditada = editadas_.count(x.IndAsig) > 0;
          a.editada = a.editada || deEditada;
          a.fija = a.fija || (x.Marcas & MARCA_FIJA) != 0;
          if (x.NCon != kVacio16) a.conexion = true;
          const int inicio = x.Inicio - Desplazamiento(x);
          if (x.Inicio < 0) {
            faltaIntacta = faltaIntacta || !deEditada;
            if (!deEditada) a.sinCelda.push_back(cur);
          } else if (deEditada) {
            alguno = true;
            if (editada < 0 || Desplazamiento(x) < desplEditada) {
              editada = cur;
              inicioEditada = inicio;
              desplEditada = Desplazamiento(x);
            }
          } else {
            alguno = true;
            if (a.miembro < 0) {
              a.miembro = cur;
              a.inicio = inicio;
            } else if (inicio != a.inicio) {
              valido = false;
            }
          }
        }
        cur = x.Siguiente;
        if (cur < 0 || cur > ultima || visto[static_cast<std::size_t>(cur)]) break;
      }
      if (!alguno) continue;
      // In a rebuild after an edit (or one that keeps what edits set apart),
      // the members of lines not edited that were off the timetable (a
      // session an earlier edit set apart from its connection) stay off,
      // apart, and the others keep their cells, those of the edited lines
      // too when no other member has one; else the ring is placed whole or
      // not at all.
      if (faltaIntacta && !apartadas_) valido = false;
      if (a.miembro < 0) {
        a.miembro = editada;
        a.inicio = inicioEditada;
        a.soloEditadas = true;
      }
      NoVienen(a);
      if (valido) valido = ProfeIndeterminadoElegido(a) && AulasElegidasCompatibles(a) && AulasDeSusLineas(a);
      if (!valido) {
        retiradas_ = true;
        continue;
      }
      anillos.push_back(std::move(a));
    }
    return anillos;
  }

  // A member of an edited line with no cell of its own (a copy, a line
  // recovered again) comes along with the ring's other members only where it
  // can stand: in a room its line admits, when the line has a list of rooms.
  // Else it stays apart, unplaced, and the others keep their cells: placed
  // with no room of its line, it would take the whole ring off at the next
  // rebuild. So does a member of an edited line that had a cell where the
  // edit leaves it no room of its line (a list given that holds none it
  // stood in), when the ring holds other lines' members that keep theirs.
  void NoVienen(Anillo& a) const {
    const TSesion* ses = m_.ListaSesiones.get();
    for (int i : a.reales) {
      const TSesion& x = ses[i];
      if (!editadas_.count(x.IndAsig) || (x.Inicio >= 0 && a.soloEditadas)) continue;
      TSesion puesta = x;
      puesta.Inicio = 0;
      if (SinAulaDeSuLinea(m_, puesta)) a.noVienen.push_back(i);
    }
  }

  bool ProfeIndeterminadoElegido(const Anillo& a) const {
    for (int i : a.reales) {
      const TSesion& x = m_.ListaSesiones[i];
      const TAsig* l = DameAsig(m_, x.IndAsig);
      if (l && l->IndProfe == VARIOS && x.IndProfeElegido == VACIO) return false;
    }
    return true;
  }

  // Every member of a line with a list or pattern of rooms goes with a room
  // the line admits: one with none is not placed (a line of one room given a
  // pattern that leaves its room out). In a rebuild after an edit (or one
  // that keeps what edits set apart) a member of a line not edited goes back
  // as it stood, with no room too (a copy that came along so in an earlier
  // version): the edit did not touch it, and its ring's partners stay.
  bool AulasDeSusLineas(const Anillo& a) const {
    for (int i : a.reales) {
      const TSesion& x = m_.ListaSesiones[i];
      if (apartadas_ && !editadas_.count(x.IndAsig)) continue;
      if (std::find(a.noVienen.begin(), a.noVienen.end(), i) != a.noVienen.end()) continue;
      if (SinAulaDeSuLinea(m_, x)) return false;
    }
    return true;
  }

  // Two members of one ring at overlapping cells with different teachers may
  // not share a chosen room; the ring's chosen rooms are then cleared.
  bool AulasElegidasCompatibles(const Anillo& a) {
    auto profe = [&](const TSesion& x) {
      for (int32_t p : {x.IndProfe, x.IndProfeElegido})
        if (p >= 0 && p < MaxProfes && m_.ListaProfes[p].Id != VACIO) return p;
      return int32_t(VACIO);
    };
    for (std::size_t u = 0; u < a.reales.size(); ++u) {
      const TSesion& x = m_.ListaSesiones[a.reales[u]];
      if (profe(x) == VACIO || x.IndAulaElegida >= VARIOS) continue;
      for (std::size_t v = 0; v < a.reales.size(); ++v) {
        const TSesion& y = m_.ListaSesiones[a.reales[v]];
        if (u == v || y.IndAulaElegida != x.IndAulaElegida || profe(y) == VACIO || profe(y) == profe(x)) continue;
        if (y.Inicio < x.Inicio + x.Duracion && x.Inicio < y.Inicio + y.Duracion) {
          for (int i : a.reales) m_.ListaSesiones[i].IndAulaElegida = VACIO;
          return false;
        }
      }
    }
    return true;
  }

  // Places the candidate rings: fixed ones first, then those of a
  // connection, then the rest, each in index order, the rings of the edited
  // lines after all of them (in the same order among themselves); a ring that
  // does not fit beside the rings already placed (or that would start a
  // second session of its line in a cell) stays out.
  void Colocar() {
    std::vector<Anillo> anillos = Candidatos();
    const int ultima = Ultima(m_);
    for (int i = 0; i <= ultima; ++i) m_.ListaSesiones[i].Inicio = -1;
    std::stable_sort(anillos.begin(), anillos.end(), [](const Anillo& a, const Anillo& b) {
      if (a.editada != b.editada) return b.editada;
      if (a.fija != b.fija) return a.fija;
      if (a.conexion != b.conexion) return a.conexion;
      return a.primera < b.primera;
    });
    std::unordered_set<uint64_t> inicios;  // (line, cell) of placed members
    // An edited line that had sessions places no more of them than it had
    // placed: a ring of its own whose new members would come along into
    // cells that were free (two singles made one block, of which one was
    // placed) stays out. Where it rides with other lines' placed sessions (a
    // connection) it goes with them; a new line has no count.
    std::unordered_map<int32_t, int> cupo;
    auto contar = [&](const TSesion& x) {
      if (!SesionReal(x) || !editadas_.count(x.IndAsig)) return;
      int& n = cupo[x.IndAsig];
      if (x.Inicio >= 0 && x.Inicio < semana_) ++n;
    };
    for (int j = 0; j < numGuardadas_; ++j) contar(guardadas_[j]);
    for (const TSesion& x : anteriores_) contar(x);
    auto cabe = [&](const Anillo& a) {
      if (!a.soloEditadas) return true;
      std::unordered_map<int32_t, int> miembros;
      for (int i : a.reales) ++miembros[m_.ListaSesiones[i].IndAsig];
      for (const auto& [linea, n] : miembros)
        if (const auto it = cupo.find(linea); it != cupo.end() && it->second < n) return false;
      return true;
    };
    auto clave = [&](int i, int inicio) {
      const TSesion& x = m_.ListaSesiones[i];
      return (uint64_t(uint32_t(x.IndAsig)) << 32) | uint32_t(inicio + Desplazamiento(x));
    };
    // (line, cell) of every half-hour cell an edited line's sessions covered
    // before: its rings go only onto those, never onto an hour the line
    // never had (another edited line's freed hour included).
    std::unordered_set<uint64_t> tenia;
    auto cubrir = [&](const TSesion& x) {
      if (!SesionReal(x) || !editadas_.count(x.IndAsig) || x.Inicio < 0 || x.Inicio >= semana_) return;
      for (int c = x.Inicio; c < x.Inicio + std::max<int>(x.Duracion, 1); ++c)
        tenia.insert((uint64_t(uint32_t(x.IndAsig)) << 32) | uint32_t(c));
    };
    for (int j = 0; j < numGuardadas_; ++j) cubrir(guardadas_[j]);
    for (const TSesion& x : anteriores_) cubrir(x);
    auto suyas = [&](const Anillo& a) {
      for (int i : a.reales) {
        const TSesion& x = m_.ListaSesiones[i];
        // A new line (a copy) had nothing: it comes along with a connection.
        if (!editadas_.count(x.IndAsig) || !cupo.count(x.IndAsig)) continue;
        const int desde = a.inicio + Desplazamiento(x);
        for (int c = desde; c < desde + std::max<int>(x.Duracion, 1); ++c)
          if (!tenia.count((uint64_t(uint32_t(x.IndAsig)) << 32) | uint32_t(c))) return false;
      }
      return true;
    };
    // (line, room, start cell) of every session on the timetable before,
    // and of those of the lines that come back as they stood when they left.
    std::set<std::tuple<int32_t, int, int>> estaban;
    for (int j = 0; j < numGuardadas_; ++j)
      if (SesionReal(guardadas_[j]) && guardadas_[j].Inicio >= 0)
        estaban.insert({guardadas_[j].IndAsig, AulaEfectiva(guardadas_[j]), guardadas_[j].Inicio});
    std::unordered_set<int32_t> vuelven;
    for (const TSesion& x : anteriores_)
      if (SesionReal(x) && x.Inicio >= 0 && x.Inicio < semana_) {
        estaban.insert({x.IndAsig, AulaEfectiva(x), x.Inicio});
        vuelven.insert(x.IndAsig);
      }
    auto poner = [&](const Anillo& a) {
      bool repetida = false;
      for (int i : a.reales) repetida = repetida || inicios.count(clave(i, a.inicio)) > 0;
      // A ring no edit touched goes back where it stood, in a room cell made
      // forbidden or smaller since too: the user kept that edit. So does the
      // ring of a line that comes back unchanged (recovered, pasted, a
      // duplicate's copy) where it stood when it left; the caller then takes
      // off what breaks a rule the user had not let stand.
      bool estaba = true;
      for (int i : a.reales) {
        const TSesion& x = m_.ListaSesiones[i];
        const bool intacta = !editadas_.count(x.IndAsig) || vuelven.count(x.IndAsig);
        estaba = estaba && intacta && estaban.count({x.IndAsig, AulaEfectiva(x), a.inicio + Desplazamiento(x)}) > 0;
      }
      return !repetida && cabe(a) && suyas(a) &&
             (estaba ? ReponerSesion(m_, a.miembro, a.inicio) : PonerSesion(m_, a.miembro, a.inicio));
    };
    Medidor medidor{av_, int(anillos.size())};
    for (std::size_t k = 0; k < anillos.size(); ++k) {
      medidor.Mostrar(int(k));
      Anillo& a = anillos[k];
      if (!a.sinCelda.empty()) Apartar(a, a.sinCelda);
      if (!a.noVienen.empty()) Apartar(a, a.noVienen);
      bool puesto = poner(a);
      // A ring that joins an edited line's sessions to other lines' placed
      // ones (a line that joins a connection, a copy of a connected line):
      // where the edited ones cannot stand with them, they are set apart,
      // unplaced, and the others keep their cells.
      if (!puesto && a.editada && !a.soloEditadas) {
        auto editados = [&](bool soloNuevas) {
          std::vector<int> v;
          for (int i : a.reales) {
            const int32_t l = m_.ListaSesiones[i].IndAsig;
            if (editadas_.count(l) && (!soloNuevas || !cupo.count(l))) v.push_back(i);
          }
          return v;
        };
        // The members of a new line (a copy of a connected line) leave
        // first, and the edited lines that had cells keep them; failing
        // that, every edited member leaves.
        if (const std::vector<int> nuevas = editados(true); !nuevas.empty() && nuevas.size() < editados(false).size()) {
          Apartar(a, nuevas);
          puesto = poner(a);
        }
        if (!puesto) {
          Apartar(a, editados(false));
          a.editada = false;
          puesto = poner(a);
        }
      }
      if (!puesto || !a.sinCelda.empty()) retiradas_ = true;
      if (!puesto) continue;
      for (int i : a.reales) {
        inicios.insert(clave(i, a.inicio));
        if (const auto it = cupo.find(m_.ListaSesiones[i].IndAsig); it != cupo.end()) --it->second;
      }
    }
  }

  // Takes `fuera` (real members of ring a) out of it into a ring of their
  // own, unplaced: the other members stay linked in their order.
  void Apartar(Anillo& a, const std::vector<int>& fuera) {
    if (fuera.empty()) return;
    ApartarDelAnillo(m_, a.miembro, fuera);
    const std::unordered_set<int> quitar(fuera.begin(), fuera.end());
    std::erase_if(a.reales, [&](int i) { return quitar.count(i) > 0; });
  }

  const std::unordered_set<int32_t> editadas_;
  const std::unordered_map<int32_t, int32_t> movidas_;
  std::vector<TSesion> anteriores_;
  const bool apartadas_;
  Modelo& m_;
  Avisos& av_;
  TSesion* guardadas_;
  int numGuardadas_;
  int unidad_, semana_;
  char letra_;
  bool retiradas_ = false;
};

}  // namespace

int Regenerar(Modelo& m, Preparacion& p, TrabajoNumeracion& t, Comprobador* comprobador) {
  return Regenerar(m, p, t, comprobador, OpcionesRegenerar{});
}

int Regenerar(Modelo& m, Preparacion& p, TrabajoNumeracion& t, Comprobador* comprobador, const OpcionesRegenerar& o) {
  if (!m.Reservado()) return 0;
  Avisos& av = p.Av();
  Respaldo respaldo;
  try {
    respaldo.Guardar(m);
  } catch (const std::bad_alloc&) {
    av.Mensaje(av.Traducir("SMemInsufRegen", "Memoria insuficiente para regenerar."), IconoMensaje::Error);
    return 0;
  }

  m.HacerComprobaciones = 0;
  LimpiarSesiones(m, 0);
  const bool hecho = Numerar(m, p, t, comprobador) && Apila(m, p, t);
  m.HacerComprobaciones = 1;
  if (!hecho) {
    respaldo.Restaurar(m);
    m.ClavesPendientes = 1;  // the key records were cleared
    av.Estado({});
    return 0;
  }

  const std::string trabajando = av.Traducir("STrabajando", " - Trabajando . . .");
  const uint8_t modificada = respaldo.solucionModificada;
  Regeneracion regeneracion(m, av, respaldo, o);
  regeneracion.Ejecutar(trabajando);
  // Sessions built in another unit (half hours switched on or off) pair
  // with none of the old ones: each line's rings go back onto its cells.
  if (OtraUnidad(m, respaldo.sesiones.data(), respaldo.numSesiones)) {
    RecolocarEnSusCeldas(m, respaldo.sesiones.data(), respaldo.numSesiones);
    ReasignadasEnOtraUnidad(m, respaldo.sesiones.data(), respaldo.numSesiones);
  }
  // Placing rings again is not a change of the solution; dropping one is.
  m.SolucionModificada = modificada || regeneracion.HuboRetiradas() ? 1 : 0;

  av.Progreso(0);
  av.Estado({});
  const int ultima = Ultima(m);
  for (int i = 0; i <= ultima; ++i)
    if (m.ListaSesiones[i].Inicio < 0) m.ListaSesiones[i].Inicio = -1;
  // A fixed ring that could not go back to its cells is fixed no more.
  SoltarFijasSinColocar(m);
  ContarProfeAsigProfTodas(m);

  // The saved copy names the lines by the slots they have now.
  const ColocacionLineas antes = Colocacion(respaldo.sesiones.data(), respaldo.numSesiones);
  const ColocacionLineas ahora = Colocacion(m.ListaSesiones.get(), ultima + 1);
  const std::vector<SesionesQuitadas> quitadas = Quitadas(antes, ahora);
  if (o.Avisar && respaldo.ultimaSesion > 0 && m.UltimaSesion > 0 && !quitadas.empty()) {
    // The box names what left, as the boxes of an edit do.
    std::string texto =
        av.Traducir("SQuitadoSes",
                    "Se han quitado algunas sesiones debido a los cambios efectuados en los datos.\n\n") +
        ListaQuitadas(m, quitadas, [&](int d) { return av.NombreDia(d); });
    if (m.ReorganizarAutomat)
      texto += "\n" + av.Traducir("STengaEnCuenta",
                                  "Tenga en cuenta que est\xC3\xA1 activada la reorganizaci\xC3\xB3n "
                                  "autom\xC3\xA1tica.");
    av.Mensaje(texto, IconoMensaje::Exclamacion);
  }
  m.SesionesAlDia = 1;
  if (static_cast<unsigned char>(m.FirmaDatos[8]) < 'K') m.FirmaDatos[8] = 'K';
  return 1;
}

ColocacionLineas Colocacion(const TSesion* sesiones, int n) {
  ColocacionLineas c;
  for (int i = 0; i < n; ++i) {
    const TSesion& x = sesiones[i];
    if (!SesionReal(x)) continue;
    if (x.Inicio >= 0)
      c.Inicios[x.IndAsig].push_back(x.Inicio);
    else
      ++c.SinColocar[x.IndAsig];
  }
  for (auto& [linea, inicios] : c.Inicios) std::sort(inicios.begin(), inicios.end());
  return c;
}

bool SesionesDeOtrosRegistros(const Modelo& m) {
  const int ultima = Ultima(m);
  for (int i = 0; i <= ultima; ++i) {
    const TSesion& x = m.ListaSesiones[i];
    const TAsig* a = SesionReal(x) ? DameAsig(m, x.IndAsig) : nullptr;
    if (!a || a->Id == VACIO) continue;
    if (x.IndNomAsg != a->IndNomAsg || x.IndGrupo != a->IndGrupo || x.IndProfe != a->IndProfe ||
        x.IndAula != a->IndAula)
      return true;
  }
  return false;
}

ColocacionLineas Colocacion(const Modelo& m) {
  if (!m.Reservado()) return {};
  return Colocacion(m.ListaSesiones.get(), Ultima(m) + 1);
}

std::vector<SesionesQuitadas> Quitadas(const ColocacionLineas& antes, const ColocacionLineas& despues) {
  std::vector<SesionesQuitadas> v;
  auto sinColocar = [](const ColocacionLineas& c, int32_t linea) {
    const auto it = c.SinColocar.find(linea);
    return it == c.SinColocar.end() ? 0 : it->second;
  };
  auto colocadas = [](const ColocacionLineas& c, int32_t linea) {
    const auto it = c.Inicios.find(linea);
    return it == c.Inicios.end() ? 0 : int(it->second.size());
  };
  for (const auto& [linea, n] : despues.SinColocar) {
    // Sessions the line makes anew were never placed: they are no loss.
    const int nuevas = std::max(0, n + colocadas(despues, linea) - sinColocar(antes, linea) - colocadas(antes, linea));
    const int mas = n - sinColocar(antes, linea) - nuevas;
    if (mas <= 0) continue;
    SesionesQuitadas q{linea, mas, {}};
    const auto a = antes.Inicios.find(linea), d = despues.Inicios.find(linea);
    if (a != antes.Inicios.end()) {
      static const std::vector<int32_t> ninguno;
      const std::vector<int32_t>& ahora = d == despues.Inicios.end() ? ninguno : d->second;
      std::set_difference(a->second.begin(), a->second.end(), ahora.begin(), ahora.end(),
                          std::back_inserter(q.Inicios));
    }
    v.push_back(std::move(q));
  }
  return v;
}

std::string ListaQuitadas(const Modelo& m, const std::vector<SesionesQuitadas>& quitadas,
                          const std::function<std::string(int)>& nombreDia,
                          const std::map<int32_t, std::string>* nombres, std::string* todas) {
  const int celdasDia = m.CeldasDia();
  std::string lista;
  for (std::size_t k = 0; k < quitadas.size(); ++k) {
    const SesionesQuitadas& q = quitadas[k];
    std::string donde;
    for (int32_t inicio : q.Inicios) {
      if (celdasDia <= 0) break;
      // As the lists of placed sessions name a cell: the day and the hour.
      donde += (donde.empty() ? "" : ", ") + DiaYHoraCelda(nombreDia(inicio / celdasDia), inicio, celdasDia);
    }
    if (donde.empty()) donde = std::to_string(q.Sesiones);
    std::string nombre = NombreLinea(m, q.Linea);
    if (nombres)
      if (const auto it = nombres->find(q.Linea); it != nombres->end()) nombre = it->second;
    const std::string fila = "  " + nombre + ": " + donde + "\n";
    if (k < kLineasQuitadasNombradas) lista += fila;
    if (todas) *todas += fila;
  }
  if (quitadas.size() > kLineasQuitadasNombradas) {
    int sesiones = 0;
    for (std::size_t k = kLineasQuitadasNombradas; k < quitadas.size(); ++k) sesiones += quitadas[k].Sesiones;
    lista += "  " +
             FormatearMensaje(Mensaje("SOtrasLineasQuitadas", "y %d sesiones de otras %d líneas"),
                              {sesiones, static_cast<int>(quitadas.size() - kLineasQuitadasNombradas)}) +
             "\n";
  }
  return lista;
}

}  // namespace vardes

namespace vardes {

bool SesionAlmacenada(const Modelo& m, int32_t s) {
  return s >= 0 && s <= Ultima(m) && SesionReal(m.ListaSesiones[s]) && m.ListaSesiones[s].Inicio < 0;
}

bool DeLaForma(const TSesion& x, const SesionRecordada& r) {
  return x.IndAsig == r.Linea && x.Inicio < 0 && x.LongBloque * x.Duracion == r.Largo &&
         x.PosBloque * x.Duracion <= r.Posicion && r.Posicion < (x.PosBloque + 1) * x.Duracion;
}

SesionRecordada RecordarSesion(const Modelo& m, int32_t s) {
  SesionRecordada r;
  if (s < 0 || s > Ultima(m)) return r;
  const TSesion& x = m.ListaSesiones[s];
  if (!SesionReal(x) || x.Inicio >= 0) return r;
  r.Linea = x.IndAsig;
  r.Largo = x.LongBloque * x.Duracion;
  r.Posicion = x.PosBloque * x.Duracion;
  for (int i = 0; i < s; ++i) r.Orden += DeLaForma(m.ListaSesiones[i], r) ? 1 : 0;
  return r;
}

int32_t SesionRecordadaAhora(const Modelo& m, const SesionRecordada& r) {
  if (r.Linea < 0) return -1;
  int32_t ultima = -1;
  int orden = 0;
  for (int i = 0; i <= Ultima(m); ++i) {
    if (!SesionReal(m.ListaSesiones[i]) || !DeLaForma(m.ListaSesiones[i], r)) continue;
    if (orden++ == r.Orden) return i;
    ultima = i;
  }
  // Fewer of that shape now: the last one stands for it.
  return ultima;
}

}  // namespace vardes
