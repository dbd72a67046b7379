/*
 * Tests rooms against the room fields of a subject line and brings the sessions' stored room
 * indexes back in step with those fields. The single-session functions only read the model and
 * rest on one membership test, which compares codes through CoincideComodin. The whole-model pass
 * works in three stages: it collects the new room indexes, takes the affected placed sessions off
 * the timetable, then writes the indexes. That order matters, because removal needs the sessions
 * as the grids still hold them.
 */
#include "core/aulas_lineas.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/busquedas.h"
#include "core/colocacion.h"
#include "platform/text.h"

namespace vardes {

bool AulaPermitida(const Modelo& m, const TAsig& a, int32_t aula) {
  if (aula < 0 || aula >= MaxAulas || m.ListaAulas[aula].Id == VACIO) return false;
  const std::string_view codigo = text::fieldView(m.ListaAulas[aula].Abrev);
  for (const auto& patron : a.Aula) {
    // Letter case counts here: the 0 passed as plegar leaves pattern and code unfolded, so "a*"
    // does not admit "A1".
    const std::string_view p = text::fieldView(patron);
    if (!p.empty() && CoincideComodin(p, codigo, 0)) return true;
  }
  return false;
}

int32_t AulaElegidaAdmitida(const Modelo& m, const TAsig& a, const TSesion& antes) {
  if (AulaPermitida(m, a, antes.IndAulaElegida)) return antes.IndAulaElegida;
  const int32_t estaba = AulaEfectiva(antes);
  // The room it stood in counts only for a placed session; an unplaced one stood nowhere.
  return antes.Inicio >= 0 && AulaPermitida(m, a, estaba) ? estaba : VACIO;
}

int32_t AulaElegidaSegunLinea(const Modelo& m, const TAsig& a, const TSesion& antes) {
  return a.IndAula == VARIOS ? AulaElegidaAdmitida(m, a, antes) : VACIO;
}

bool SinAulaDeSuLinea(const Modelo& m, const TSesion& x) {
  if (!SesionReal(x) || x.Inicio < 0 || x.IndAsig >= std::clamp<int>(m.NumAsig, 0, MaxAsig)) return false;
  const TAsig& a = m.ListaAsig[x.IndAsig];
  // A reassigned room from 0 up to below VARIOS settles the matter, whatever the line names.
  if (a.Id == VACIO || a.IndAula != VARIOS || (x.IndAulaReasig >= 0 && x.IndAulaReasig < VARIOS)) return false;
  return !AulaPermitida(m, a, x.IndAulaElegida);
}

int SesionesSegunAulasDeLineas(Modelo& m) {
  if (!m.Reservado()) return 0;
  const int numAsig = std::clamp<int>(m.NumAsig, 0, MaxAsig);
  const int ultima = std::min<int>(m.UltimaSesion, MaxSesiones - 1);
  auto colocadas = [&] {
    int n = 0;
    for (int i = 0; i <= ultima; ++i) n += SesionReal(m.ListaSesiones[i]) && m.ListaSesiones[i].Inicio >= 0 ? 1 : 0;
    return n;
  };
  const int antes = colocadas();
  // What every session takes now, and which placed ones change room.
  std::vector<std::pair<int, TSesion>> cambios;
  std::vector<char> sale(static_cast<std::size_t>(std::max(ultima + 1, 0)), 0);
  for (int i = 0; i <= ultima; ++i) {
    const TSesion& x = m.ListaSesiones[i];
    if (!SesionReal(x) || x.IndAsig < 0 || x.IndAsig >= numAsig) continue;
    const TAsig& a = m.ListaAsig[x.IndAsig];
    if (a.Id == VACIO) continue;
    TSesion nueva = x;
    nueva.IndAula = a.IndAula;
    const bool lista = a.IndAula == VARIOS;
    // Only a real slot index is tested against the line; on a list line a negative value or one
    // from VARIOS up stays as it is.
    if (!lista ||
        (nueva.IndAulaElegida >= 0 && nueva.IndAulaElegida < VARIOS && !AulaPermitida(m, a, nueva.IndAulaElegida)))
      nueva.IndAulaElegida = VACIO;
    if (!lista ||
        (nueva.IndAulaGuardada >= 0 && nueva.IndAulaGuardada < VARIOS && !AulaPermitida(m, a, nueva.IndAulaGuardada)))
      nueva.IndAulaGuardada = VACIO;
    if (nueva.IndAula == x.IndAula && nueva.IndAulaElegida == x.IndAulaElegida &&
        nueva.IndAulaGuardada == x.IndAulaGuardada)
      continue;
    sale[static_cast<std::size_t>(i)] =
        x.Inicio >= 0 && (AulaEfectiva(nueva) != AulaEfectiva(x) || AulaSesion(nueva) != AulaSesion(x));
    cambios.emplace_back(i, nueva);
  }
  // Off the timetable while the grids still hold it where it stood: its
  // room changes as the views show it or as the grids hold it. Only its
  // line's members of its ring leave: the partners of a connection whose
  // rooms stand keep their cells.
  for (int i = 0; i <= ultima; ++i)
    if (sale[static_cast<std::size_t>(i)] && m.ListaSesiones[i].Inicio >= 0)
      QuitarLineasDelHorario(m, i, [&](int j) { return j <= ultima && sale[static_cast<std::size_t>(j)]; });
  // Only the three room fields are copied: the rest of the saved copy predates the removal, and
  // its old Inicio would mark a removed session as placed again.
  for (const auto& [i, nueva] : cambios) {
    TSesion& x = m.ListaSesiones[i];
    x.IndAula = nueva.IndAula;
    x.IndAulaElegida = nueva.IndAulaElegida;
    x.IndAulaGuardada = nueva.IndAulaGuardada;
  }
  // Counting again, not summing the marks, gives the sessions that really lost their place.
  return antes - colocadas();
}

}  // namespace vardes
