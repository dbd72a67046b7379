#pragma once
// Regeneration after data edits: rebuilds the sessions from the current data
// (numbering and stacking) and gives every new ring that corresponds to an old
// one the old one's position and user settings (fixed and marked flags,
// chosen and reassigned teachers, groups and rooms, split blocks), so that the
// user keeps the timetable as far as the edited data allow. Sessions of a
// split block that no saved ring claims (an hour taken out of it) stay split,
// the parallel sessions of one connection column in one ring.
//
// Restored positions are taken as candidates and checked before anything is
// written: a ring is placed only when all its members agree on one start cell
// inside the week and the ring fits the grids (group, teacher, room capacity)
// beside the rings placed before it. Rings of a connection go first, then the
// others, each group in index order; a ring that does not fit stays unplaced.
#include <cstdint>
#include <map>
#include <vector>

#include "core/claves.h"
#include "core/modelo.h"
#include "core/numeracion.h"

namespace vardes {

// Returns 1 when the sessions were rebuilt (SesionesAlDia set), 0 otherwise:
// no memory for the saved copy ("SMemInsufRegen"), or numbering or stacking
// failed; in both cases the previous sessions, placement and grids are kept.
// Warns ("SQuitadoSes") when more sessions of real lines are unplaced than
// before. The caller resets the session being dragged in the solution view.
int Regenerar(Modelo& m, Preparacion& p, TrabajoNumeracion& t, Comprobador* comprobador = nullptr);

// What a rebuild after an edit of some lines asks beyond the plain one.
struct OpcionesRegenerar {
  // Lines whose rings are placed after every other ring: the lines just
  // edited, so that where the edit no longer lets two classes keep their
  // cells, it is the edited line's sessions that leave the timetable, never
  // those of a line nobody touched.
  std::vector<int32_t> LineasAlFinal;
  // The warning "SQuitadoSes"; off when the caller names what was taken off.
  bool Avisar = true;
};
int Regenerar(Modelo& m, Preparacion& p, TrabajoNumeracion& t, Comprobador* comprobador, const OpcionesRegenerar& o);

// The placement of the real lines' sessions: by line, the start cells of its
// placed sessions (sorted) and how many of its sessions are unplaced.
struct ColocacionLineas {
  std::map<int32_t, std::vector<int32_t>> Inicios;
  std::map<int32_t, int> SinColocar;
};
ColocacionLineas Colocacion(const Modelo& m);

// A line that has more unplaced sessions than before: how many more, and the
// start cells its sessions held before and hold no longer.
struct SesionesQuitadas {
  int32_t Linea;
  int Sesiones;
  std::vector<int32_t> Inicios;
};
std::vector<SesionesQuitadas> Quitadas(const ColocacionLineas& antes, const ColocacionLineas& despues);

}  // namespace vardes
