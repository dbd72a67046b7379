#pragma once
// Stacking: turns the subject lines, in the difficulty order of numbering,
// into the session array that the generator places. One session per session
// unit; sessions that move together are linked into rings over consecutive
// indices (the first member points to the last, every other to the one made
// before it). A connection's sessions are made all at once from its matrix,
// one ring per column group, at the turn of the first of its lines in the
// order; then every line adds the sessions of its pattern that are not part
// of the connection. All sessions start unplaced and the grids end empty.
#include "core/claves.h"
#include "core/modelo.h"
#include "core/numeracion.h"

namespace vardes {

// The number of sessions Apila would make from the current keys, matrices and
// order (nothing changes).
int ContarSesionesApila(const Modelo& m, const TrabajoNumeracion& t);

// Makes sessions 0..UltimaSesion (UltimaSesion = count - 1), consumes the
// paired elements of the key patterns ('*'), frees OrdenAsig, empties every
// occupancy grid and sets HaySolucion. Returns 1, or 0 when the sessions would
// number more than MaxSesiones ("EN APILA"; then nothing changes).
int Apila(Modelo& m, Preparacion& p, TrabajoNumeracion& t);

// Sets every cell of every group, teacher and room grid (all ten room layers)
// to -1 (VaciarRejillas: the rows that may hold a cell are written).
void VaciarOcupacion(Modelo& m);

}  // namespace vardes
