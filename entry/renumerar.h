#pragma once
// The display order of a working table: ordering a component by a field (its
// index whose key begins with that field) and numbering its visible rows 1, 2,
// 3 ... in the order they show (N, and the scratch N2 where the table has it).
#include <string_view>

#include "tables/modulo.h"

namespace vardes {

// Switches the component to its index whose key begins with `campo`; false
// (order unchanged) when it has none.
bool OrdenarPor(TablaDatos& t, std::string_view campo);

// Gives the visible rows of the component N = 1, 2, 3 ... in their current
// order (rows hidden by its filter keep theirs); the component then walks by
// "N" and stands on its first row. A pending edit is posted first.
void Renumerar(TablaDatos& t);

}  // namespace vardes
