#pragma once
// Permuting marked blocks round a cycle: up to nine blocks are marked in
// turn; a permutation moves the first into the cell of the second, the second
// into the third's ... and the last into the first's, each through the manual
// placement checks, the later ones against the timetable as the earlier ones
// left it. The change dialog shows what it violates and displaces; a refused
// or impossible permutation puts every block, moved or displaced, back as it
// stood.
#include "generation/manual.h"
#include "solution/vista.h"

namespace vardes {

// Marks the block of session s (its ring), remembering the block's first
// cell; a block already marked loses its mark (the later marks move down
// one place). A tenth mark is ignored. False when nothing changed.
bool MarcarPermutacion(const Modelo& m, ListaPermutacion& lista, int s);

// Empties the list.
void LimpiarPermutacion(ListaPermutacion& lista);

// Entries in use (packed from entry 1).
int EntradasPermutacion(const ListaPermutacion& lista);

// Permutes the marked blocks. Returns 0 when fewer than two are marked or
// the change went through without a dialog, 2 when it was impossible or
// refused (everything back as it was), otherwise the dialog's answer (200
// placed, 6 placed and the displaced blocks are to be generated). The list
// is emptied when the change went through.
int Permutar(Modelo& m, EdicionManual& ed, ListaPermutacion& lista);

}  // namespace vardes
