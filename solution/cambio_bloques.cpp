/*
 * An undo log for moves of whole rings: the constructor copies the counters and the modified flag,
 * Sacar appends a ring's records before clearing it from the timetable, and Deshacer plays the log
 * back. The object must therefore be built before the first change.
 */
#include "solution/cambio_bloques.h"

#include <algorithm>

#include "core/colocacion.h"
#include "generation/anillo.h"
#include "generation/edicion.h"
#include "generation/generador.h"

namespace vardes {

CambioBloques::CambioBloques(Modelo& m, Generador& g)
    : m_(m), g_(g), usados_(static_cast<std::size_t>(MaxAsigProf)), modificada_(m.SolucionModificada) {
  for (int r = 0; r < MaxAsigProf; ++r)
    std::copy(std::begin(m.ListaAsigProf[r].NGrUsados), std::end(m.ListaAsigProf[r].NGrUsados),
              usados_[static_cast<std::size_t>(r)].begin());
}

void CambioBloques::Sacar(int s) {
  Bloque b{s, g_.CeldaAncla(s), {}};
  anillo::Recorrer(m_, s, [&](int i) { b.anillo.push_back({i, m_.ListaSesiones[i]}); });
  // An unplaced ring is logged too, so that Deshacer can take it out if the change places it
  // later.
  if (b.inicio >= 0) {
    DescontarAnillo(m_, s);
    QuitarSesion(m_, s);
  }
  fuera_.push_back(std::move(b));
}

int CambioBloques::InicioOriginal(int s) const {
  for (const Bloque& b : fuera_)
    for (const auto& [i, x] : b.anillo)
      if (i == s) return b.inicio;
  return -1;
}

void CambioBloques::Deshacer() {
  // What the change placed leaves the cells first, while its records still tell where it stands.
  for (const Bloque& b : fuera_)
    if (m_.ListaSesiones[b.sesion].Inicio >= 0) QuitarSesion(m_, b.sesion);
  // The records as first taken: a block taken out twice keeps its first state.
  for (auto it = fuera_.rbegin(); it != fuera_.rend(); ++it)
    for (const auto& [i, x] : it->anillo) {
      m_.ListaSesiones[i] = x;
      // The ring is in no cell at this point, so the saved start must not count until it is put
      // back below.
      m_.ListaSesiones[i].Inicio = -1;
    }
  std::vector<char> puesto(static_cast<std::size_t>(m_.UltimaSesion + 1), 0);
  for (const Bloque& b : fuera_) {
    if (puesto[static_cast<std::size_t>(b.sesion)]) continue;
    for (const auto& [i, x] : b.anillo) puesto[static_cast<std::size_t>(i)] = 1;
    // Where it stood, whatever its room's cells admit now (a capacity
    // lowered under it since).
    if (b.inicio >= 0) ReponerSesion(m_, b.sesion, b.inicio);
  }
  // Copied last, so that the removals and placements above cannot leave the counters altered.
  for (int r = 0; r < MaxAsigProf; ++r)
    std::copy(usados_[static_cast<std::size_t>(r)].begin(), usados_[static_cast<std::size_t>(r)].end(),
              std::begin(m_.ListaAsigProf[r].NGrUsados));
  m_.SolucionModificada = modificada_;
  fuera_.clear();
}

}  // namespace vardes
