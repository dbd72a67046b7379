// Placing the edited session or free cell text into a cell: diagnosis, the
// user's consent in the change dialog, then the change itself. A refused or
// impossible change leaves the model exactly as the caller left it.
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/colocacion.h"
#include "core/preparacion.h"
#include "generation/anillo.h"
#include "generation/edicion.h"
#include "generation/manual.h"
#include "generation/manual_texto.h"

namespace vardes {

namespace {

bool EntidadEnUso(const Modelo& m, const EntidadVista& v) {
  switch (v.Tipo) {
    case TipoRecurso::Grupo:
    case TipoRecurso::Profe:
    case TipoRecurso::Aula:
      return v.Indice >= 0 && v.Indice < Modelo::MaxRecursos(v.Tipo) && m.Lista(v.Tipo)[v.Indice].Id != VACIO;
  }
  return false;
}

// A text owned by the shown entity only.
void PropietarioVista(const Modelo& m, const EntidadVista& v, TTextoCelda& t) {
  t.IndProfe = t.IndGrupo = t.IndAula = VACIO;
  const int32_t id = m.Lista(v.Tipo)[v.Indice].Id;
  switch (v.Tipo) {
    case TipoRecurso::Grupo:
      t.IndGrupo = id;
      break;
    case TipoRecurso::Profe:
      t.IndProfe = id;
      break;
    case TipoRecurso::Aula:
      t.IndAula = id;
      break;
  }
}

}  // namespace

namespace {

// The cell of (day, slot) in the week, or -1 outside it.
int CeldaDe(const Modelo& m, int dia, int franja) {
  return dia >= 0 && dia < m.Dias && franja >= 0 && franja < m.CeldasDia() ? dia * m.CeldasDia() + franja : -1;
}

// An unplaced session identical to placed session `s` (of its connection, or
// of its subject line without one); -1 when all are placed.
int OtraSinColocar(const Modelo& m, int s) {
  const TSesion* ses = m.ListaSesiones.get();
  const TSesion& e = ses[s];
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    const TSesion& y = ses[i];
    if (!SesionReal(y) || y.Inicio >= 0) continue;
    if (e.NCon != int16_t(VACIO) ? y.NCon == e.NCon : y.IndAsig == e.IndAsig) return i;
  }
  return -1;
}

// A session an edit set apart from its connection column (left off the
// timetable while the column's other sessions kept their cell) runs with
// them: their rings join its own, off the timetable, so that the column is
// placed as one ring, at one time, and never at two. `Deshacer` puts
// everything back as it stood.
class Reunion {
 public:
  explicit Reunion(Modelo& m) : m_(m), modificada_(m.SolucionModificada) {}

  // False when a partner is fixed (a fixed ring does not move by hand).
  bool Reunir(int s) {
    const std::vector<int> propios = anillo::Miembros(m_, s);
    std::set<std::pair<int, int>> columnas;
    for (int i : propios) {
      const TSesion& x = m_.ListaSesiones[i];
      if (!SesionReal(x)) continue;
      if (x.Inicio >= 0) return true;
      if (const auto k = Columna(x); k.first >= 0) columnas.insert(k);
    }
    if (columnas.empty()) return true;
    std::set<int> miembros(propios.begin(), propios.end());
    std::vector<int> otros;
    for (int i = 0; i <= m_.UltimaSesion; ++i) {
      const TSesion& x = m_.ListaSesiones[i];
      if (!SesionReal(x) || miembros.count(i) || x.Inicio < 0 || !columnas.count(Columna(x))) continue;
      for (int j : anillo::Miembros(m_, i)) {
        if (m_.ListaSesiones[j].Marcas & MARCA_FIJA) return false;
        miembros.insert(j);
      }
      otros.push_back(i);
    }
    if (otros.empty()) return true;
    for (int o : otros) {
      const TSesion& x = m_.ListaSesiones[o];
      puestas_.push_back({o, x.Inicio - (x.ColBloque + x.PosBloque) * m_.UnidadSesion()});
      QuitarSesion(m_, o);
      DescontarAnillo(m_, o);
    }
    // One ring, linked as stacking links one: the first to the last, every
    // other member to the one before it.
    const std::vector<int> v(miembros.begin(), miembros.end());
    for (std::size_t k = 0; k < v.size(); ++k) {
      TSesion& x = m_.ListaSesiones[v[k]];
      enlaces_.push_back({v[k], x.Siguiente});
      x.Siguiente = k == 0 ? v.back() : v[k - 1];
    }
    return true;
  }

  void Deshacer() {
    if (enlaces_.empty()) return;
    if (m_.ListaSesiones[enlaces_.front().first].Inicio >= 0) {
      QuitarSesion(m_, enlaces_.front().first);
      DescontarAnillo(m_, enlaces_.front().first);
    }
    for (const auto& [i, siguiente] : enlaces_) m_.ListaSesiones[i].Siguiente = siguiente;
    for (const auto& [o, inicio] : puestas_)
      if (ReponerSesion(m_, o, inicio)) ContarAnillo(m_, o);
    enlaces_.clear();
    m_.SolucionModificada = modificada_;
  }

 private:
  // The connection column a session stands in: its flexible connection's,
  // else its ordinary one's; -1 for none.
  static std::pair<int, int> Columna(const TSesion& x) {
    const int c = NumeroConexion(x.NConFlex != int16_t(VACIO) ? x.NConFlex : x.NCon);
    return {c, c >= 0 ? int(x.ColConex) : -1};
  }

  Modelo& m_;
  const uint8_t modificada_;
  std::vector<std::pair<int, int>> enlaces_, puestas_;
};

}  // namespace

// The steps of ColocarEditada after the item and the cell are known.
struct EdicionManual::PasosColocacion {
  // Diagnoses the cell and asks for consent when something is broken or
  // pushed out: the change dialog's result (0 when not asked), or 2 with the
  // model put back as it was in `antes` when refused or impossible.
  static int Consentir(EdicionManual& ed, int celda, ListaDesplazadas& lista, const Copia& antes) {
    Modelo& M = ed.M;
    TSesion* ses = M.ListaSesiones.get();
    if (ed.Dialogos.Trabajando) ed.Dialogos.Trabajando(ed.Tr("STrabajando", " - Trabajando . . ."));
    lista.fill(-1);
    MensajesCambios dialogo;
    for (int i = 0; i <= M.UltimaSesion; ++i) ses[i].Marcas &= uint8_t(~MARCA_BUSQUEDA);
    int imposible = 0, aviso = 0;
    ed.DiagnosticoCelda(dialogo, celda, imposible, aviso, lista);
    if (imposible) ed.AnadirMensajeCambios(dialogo, ed.Tr("SImposibleColocar", "¡¡¡Imposible colocar la sesión!!!"));
    int resultado = 0;
    if (aviso || imposible) resultado = ed.VerCambios(dialogo);
    if (ed.Dialogos.Trabajando) ed.Dialogos.Trabajando("");
    ed.antesDiagnostico_.tomada = false;
    if (imposible || resultado == 2) {
      Restaurar(M, antes);
      return 2;
    }
    return resultado;
  }

  // Puts the edited session at the cell, the displaced blocks out.
  static int PonerSesion(EdicionManual& ed, int celda, const ListaDesplazadas& lista, const Copia& antes,
                         int resultado) {
    Modelo& M = ed.M;
    const int s = ed.SesionMostrada;
    // The members chosen by the diagnosis are counted once the ring stands,
    // not when they were chosen.
    for (int r = 0; r < MaxAsigProf; ++r)
      std::copy(antes.usados[std::size_t(r)].begin(), antes.usados[std::size_t(r)].end(),
                std::begin(M.ListaAsigProf[r].NGrUsados));
    std::vector<std::pair<int32_t, int>> quitadas;
    for (int32_t e : lista) {
      if (e < 0 || e > M.UltimaSesion) continue;
      const int ancla = ed.G.CeldaAncla(e);
      QuitarSesion(M, e);
      DescontarAnillo(M, e);
      quitadas.push_back({e, ancla});
    }
    if (!vardes::PonerSesion(M, s, celda)) {
      // The diagnosis let it through but the grids refuse it: everything goes
      // back rather than leaving the displaced blocks out for nothing.
      for (auto it = quitadas.rbegin(); it != quitadas.rend(); ++it)
        if (it->second >= 0) vardes::PonerSesion(M, it->first, it->second);
      Restaurar(M, antes);
      ed.Aviso(IconoGeneracion::Exclamacion, ed.Tr("SImposibleColocar", "¡¡¡Imposible colocar la sesión!!!"));
      return 2;
    }
    ContarAnillo(M, s);
    M.SolucionModificada = 1;
    return resultado;
  }

  // Puts the edited text at the cell in place of the texts of its owner there.
  static int PonerTexto(EdicionManual& ed, int celda, const EntidadVista& vista, int resultado) {
    Modelo& M = ed.M;
    for (int i = 0; i < MaxTextosCelda; ++i) {
      TTextoCelda& o = M.ListaTextosCelda[i];
      if (o.Posicion == celda && CompartenPropietario(o, ed.TextoMostrado)) LimpiarTextoCelda(o);
    }
    const int k = NuevoTextoLibre(M);
    if (k < 0) {
      // Only possible when nothing was replaced: no record was freed above.
      ed.Aviso(IconoGeneracion::Exclamacion,
               manual::Formato(ed.Tr("SLimTextLib", "Se ha alcanzado el límite de textos libres disponible (%d)"),
                               {std::to_string(MaxTextosCelda)}));
      return 2;
    }
    TTextoCelda& nuevo = M.ListaTextosCelda[k];
    nuevo = ed.TextoMostrado;
    nuevo.Posicion = static_cast<int16_t>(celda);
    PropietarioVista(M, vista, nuevo);
    M.SolucionModificada = 1;
    return resultado;
  }
};

int EdicionManual::ColocarEditada(int dia, int franja, const EntidadVista& vista) {
  const int celda = CeldaDe(M, dia, franja);
  const bool sesion = SesionMostrada >= 0 && SesionMostrada <= M.UltimaSesion;
  const bool texto = SesionMostrada < 0 && TextoMostrado.Posicion != -1;
  if (!sesion && !texto) return 1;
  if (texto) {
    // The text goes into the shown timetable: the texts it replaces and the
    // cell codes it meets are that entity's. A text without lines, or with no
    // timetable to go to, is nothing to place.
    if (!EntidadEnUso(M, vista) || TextoVacio(TextoMostrado)) return 1;
    PropietarioVista(M, vista, TextoMostrado);
  }
  if (celda < 0) return 2;
  // A placed session stands for an identical unplaced one.
  if (sesion && M.ListaSesiones[SesionMostrada].Inicio >= 0) {
    const int otra = OtraSinColocar(M, SesionMostrada);
    if (otra < 0) {
      Aviso(IconoGeneracion::Exclamacion,
            Tr("STodasColoc", "Todas las sesiones idénticas a la editada\n o de la misma conexión están colocadas"));
      return 0;
    }
    SesionMostrada = otra;
  }

  Reunion reunion(M);
  if (sesion && !reunion.Reunir(SesionMostrada)) {
    Aviso(IconoGeneracion::Exclamacion, Tr("SImposibleColocar", "¡¡¡Imposible colocar la sesión!!!"));
    return 2;
  }
  Copia antes;
  Tomar(M, antes);
  if (sesion) anillo::Recorrer(M, SesionMostrada, [&](int i) { M.ListaSesiones[i].IndAulaElegida = VACIO; });
  ListaDesplazadas lista;
  const int resultado = PasosColocacion::Consentir(*this, celda, lista, antes);
  if (resultado == 2) {
    reunion.Deshacer();
    return 2;
  }
  if (!sesion) return PasosColocacion::PonerTexto(*this, celda, vista, resultado);
  const int r = PasosColocacion::PonerSesion(*this, celda, lista, antes, resultado);
  if (r == 2) reunion.Deshacer();
  return r;
}

}  // namespace vardes
