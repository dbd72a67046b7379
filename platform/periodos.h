#pragma once
// The periods of a school's day plan, as the Yedra tool writes them into
// DIASHORAST and the generator reads them back: which of them are too short
// to hold a class. A recess (and the guard that shares it) is such a period:
// the generator's import closes it to the groups' classes, and the way back
// to the school's system never books a class into it.
#include <vector>

namespace vardes::periodos {

// The length in minutes of a class period of a plan whose periods last
// `minutos` (one value a period; lengths of 0 or less are unknown and not
// counted): the most common length, the longest of equally common ones; 0
// when no length is known.
int MinutosDeClase(const std::vector<int>& minutos);

// A period of `minutos` holds no class when it lasts less than three quarters
// of a class period of `minutosClase` (30 minutes beside 55 or 60 do; 45 beside
// 60 do not). An unknown length (0 or less) holds one.
bool SinClase(int minutos, int minutosClase);

}  // namespace vardes::periodos
