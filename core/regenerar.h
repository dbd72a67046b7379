#pragma once
// Regeneration after data edits: rebuilds the sessions from the current data
// (numbering and stacking) and gives every new ring that corresponds to an old
// one of the same subject line the old one's position and user settings
// (fixed and marked flags, chosen and reassigned teachers, groups and rooms,
// split blocks), so that the user keeps the timetable as far as the edited
// data allow. An old ring never passes its cells to another line's sessions.
// Sessions of a split block that no saved ring claims (an hour taken out of
// it) stay split, the parallel sessions of one connection column in one ring.
// A session whose ring changed shape (a connection that gained or lost a
// line, a pattern of other blocks) takes the cell of an old session of its
// line of the same length.
//
// Restored positions are taken as candidates and checked before anything is
// written: a ring is placed only when all its members agree on one start cell
// inside the week and the ring fits the grids (group, teacher, room capacity)
// beside the rings placed before it. Fixed rings go first, then those of a
// connection, then the others, each group in index order; a ring that does
// not fit stays unplaced.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/claves.h"
#include "core/modelo.h"
#include "core/numeracion.h"

namespace vardes {

// Returns 1 when the sessions were rebuilt (SesionesAlDia set), 0 otherwise:
// no memory for the saved copy ("SMemInsufRegen"), or numbering or stacking
// failed; in both cases the previous sessions, placement and grids are kept.
// Warns ("SQuitadoSes") when a line's placed sessions left the timetable
// (Quitadas). The caller resets the session being dragged in the solution view.
int Regenerar(Modelo& m, Preparacion& p, TrabajoNumeracion& t, Comprobador* comprobador = nullptr);

// What a rebuild after an edit of some lines asks beyond the plain one.
struct OpcionesRegenerar {
  // The lines the edit touched, by the slots they have now (a new line, a
  // line back from the clipboard, a line moved to another slot included).
  // With any, the rebuild changes those lines only: every other line's
  // placed sessions keep their cells (their rings are placed first, fixed
  // ones before the rest) and nothing of theirs that was unplaced is placed;
  // the edited lines' rings go last, so that where the edit no longer lets
  // two classes keep their cells it is an edited line's that leaves. An
  // edited line's sessions go only onto cells the line covered before. A ring
  // that joins an edited line's session to other lines' (a connection) takes
  // the cell those other lines' sessions had; where the edited line's
  // sessions cannot stand there, they are set apart in a ring of their own,
  // unplaced, and the others keep the cell (so do they in later rebuilds
  // after an edit). An edited line places no more sessions on rings of its
  // own than it had placed.
  std::vector<int32_t> LineasEditadas;
  // Lines whose sessions carry another slot than the line has now (a line
  // moved to another cell of the cross table): the old slot and the new one.
  std::vector<std::pair<int32_t, int32_t>> LineasMovidas;
  // Sessions of lines that come back (a line cut and pasted, deleted and
  // recovered), as they were, IndAsig the slot the line has now: each placed
  // one gives its cell to a session of its line of the same length.
  std::vector<TSesion> SesionesAnteriores;
  // The warning "SQuitadoSes"; off when the caller names what was taken off.
  bool Avisar = true;
  // Sessions an earlier edit set apart from their connection (unplaced while
  // their partners kept their cell) stay apart in this rebuild too, and the
  // partners keep their cells, as after an edit. Off, such a ring is placed
  // whole or not at all: a run of the generator, which places it whole.
  bool ConservarApartadas = false;
};
int Regenerar(Modelo& m, Preparacion& p, TrabajoNumeracion& t, Comprobador* comprobador, const OpcionesRegenerar& o);

// Whether a real session of a line in use names another subject, group,
// teacher or room than its line does now (its keys assigned): the line's
// codes came to name other records (a merge, a code read anew), and its
// sessions are to be built again.
bool SesionesDeOtrosRegistros(const Modelo& m);

// The placement of the real lines' sessions: by line, the start cells of its
// placed sessions (sorted) and how many of its sessions are unplaced.
struct ColocacionLineas {
  std::map<int32_t, std::vector<int32_t>> Inicios;
  std::map<int32_t, int> SinColocar;
};
ColocacionLineas Colocacion(const Modelo& m);
// The same of the first n records of a session array.
ColocacionLineas Colocacion(const TSesion* sesiones, int n);

// A line whose placed sessions left the timetable: how many (sessions the
// line no longer makes, or makes anew, do not count), and the start cells its
// sessions held before and hold no longer.
struct SesionesQuitadas {
  int32_t Linea;
  int Sesiones;
  std::vector<int32_t> Inicios;
};
std::vector<SesionesQuitadas> Quitadas(const ColocacionLineas& antes, const ColocacionLineas& despues);
// The lines of a message that says what left the timetable, one a line:
// its name (from `nombres` where it has one) and the cells it left, by
// `nombreDia` and the hour, or how many sessions. The first
// kLineasQuitadasNombradas lines are named and the rest counted, so that a
// box stays within the screen; `todas`, when given, gets every line.
inline constexpr std::size_t kLineasQuitadasNombradas = 15;
std::string ListaQuitadas(const Modelo& m, const std::vector<SesionesQuitadas>& quitadas,
                          const std::function<std::string(int)>& nombreDia,
                          const std::map<int32_t, std::string>* nombres = nullptr, std::string* todas = nullptr);

// The session the user keeps aside ("Sesión almacenada": taken off the
// timetable, to be put back by hand), told by its line, its block's length
// and the cell it begins at in its block (in cells, which a change of the
// half hours leaves as they were) and its rank among its line's unplaced
// sessions of that shape, so that it is found again after a rebuild numbers
// the sessions anew.
struct SesionRecordada {
  int32_t Linea = -1;
  int Largo = 0, Posicion = 0;
  int Orden = 0;
};
// Whether `s` is a real session off the timetable: the one kept aside stays
// kept while it is (a rebuild, a new window, a change of the week).
bool SesionAlmacenada(const Modelo& m, int32_t s);
// Whether `x` is an unplaced session of the remembered line whose block is
// as long and holds the remembered cell of it.
bool DeLaForma(const TSesion& x, const SesionRecordada& r);
// `s` as such (Linea -1 when it is no unplaced session of a line).
SesionRecordada RecordarSesion(const Modelo& m, int32_t s);
// The unplaced session that stands for it now; -1 when its line has no
// unplaced session of that shape any more.
int32_t SesionRecordadaAhora(const Modelo& m, const SesionRecordada& r);

}  // namespace vardes
