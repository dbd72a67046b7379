#pragma once
// Sessions split out of their blocks: each is a block of one unit, and the
// sessions of one connection column, which run at one time, stay one ring.
// Shared by splitting a block by hand and by regeneration.
#include <vector>

#include "core/modelo.h"

namespace vardes {

// Makes the sessions `miembros` one ring of split sessions, linked as
// stacking links a ring: the first to the last, every other member to the one
// before it. Each becomes a block of one unit (no block id, Disgregada set),
// and so does its cell in the connection matrix that holds it, if any.
void EnlazarSueltas(Modelo& m, const std::vector<int>& miembros);

}  // namespace vardes
