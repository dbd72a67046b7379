#pragma once
// Sessions built again in another unit (half hours switched on or off) have
// another shape than those they replace: a one-hour class is one session of
// two half-slots in whole hours and two sessions of one half-slot in half
// hours, so no new ring pairs with an old one. The cells a timetable keeps
// are half-slots in both, so each line's new rings go back onto the cells
// the line held: a ring is placed where every real member's cells were its
// own line's, not yet taken, and the grids take it, first where they were
// one old block as long (two blocks side by side are not one longer block); the fixed and marked
// flags and the chosen and reassigned members of the sessions that held
// those cells come with it.
#include "core/modelo.h"

namespace vardes {

// Whether the `n` sessions `anteriores` were built in another session unit
// than the model's now (a real one of another length than a unit allows).
bool OtraUnidad(const Modelo& m, const TSesion* anteriores, int n);

// Places the model's rings that have no member placed onto the cells their
// lines held among the `n` sessions `anteriores`, longest rings first.
// Returns how many rings it placed.
int RecolocarEnSusCeldas(Modelo& m, const TSesion* anteriores, int n);

// The reassignments of the unplaced sessions among the `n` sessions
// `anteriores`, given to the unplaced sessions of the same lines built in
// another unit: each line's old unplaced sessions, in order, cover as many
// half-slots as its new ones, and each new session takes what the old one
// covering its first half-slot had (a one-hour class reassigned gives it to
// both its half hours).
void ReasignadasEnOtraUnidad(Modelo& m, const TSesion* anteriores, int n);

}  // namespace vardes
