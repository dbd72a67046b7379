#pragma once
// Small operations over the session array that the search, the mode drivers
// and the manual-move checks share: block equivalence, stepping from block to
// block, the checked span of a session and its one-line description.
//
// Blocks are consecutive runs of the session array: the first session of a
// block links to the last, every other one to the index just before it, and a
// block of one session links to itself.
#include <string>

#include "core/modelo.h"

namespace vardes {

// 1 when both rings have the same number of members and every member of
// each has a member of the other with the same subject line and the same
// length (a = b included); 0 otherwise or when either index is negative or
// past the session array.
int BloquesEquivalentes(const Modelo& m, int a, int b);

// The index just below the first session of i's block (the last session of
// the block below), -1 past the start. A negative i is returned as is.
int BloqueAnterior(const Modelo& m, int i);

// Walking upward from i past every session that links to the index just
// before it, the index after the first session that does not. A negative i is
// returned as is.
int BloqueSiguiente(const Modelo& m, int i);

// The length the placement checks look at for one session: its own length when
// that exceeds a session unit, otherwise the rest of its block from its
// position (in cells).
inline int LongitudComprobada(const Modelo& m, const TSesion& s) {
  const int u = m.UnidadSesion();
  if (s.Duracion > u) return s.Duracion;
  return (s.LongBloque - s.PosBloque) * u;
}

// The one-line description of a session used in the run window, incidents and
// lists: 31 columns (Windows-1252) with the subject abbreviation at column 0,
// group 5, teacher 10, room 15, length in session units 20, type 25 and
// connection number 28; empty for a placeholder. A value longer than its field
// runs into the next one.
std::string TextoSesion(const Modelo& m, int s);

}  // namespace vardes
