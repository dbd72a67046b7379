#pragma once
// Splitting a block into single sessions: every member of the block (or, for
// a session of a connection, every block of that connection) becomes a
// session of one unit; the parallel sessions of one time unit of a
// connection stay one ring. Positions and occupancy do not change. A session
// with only a flexible connection is left as it is.
#include "core/modelo.h"

namespace vardes {

// Splits the block of session s; false when nothing was split (-1, outside
// the sessions, or a flexible connection only). Sets SolucionModificada.
bool DisgregarSesion(Modelo& m, int s);

}  // namespace vardes
