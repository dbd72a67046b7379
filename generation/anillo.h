#pragma once
// Ring walks shared by the manual-edit units.
#include <vector>

#include "core/modelo.h"

namespace vardes::anillo {

// Calls f(i) for every member of s's ring, starting with s; stops at a broken
// link and never walks more steps than there are sessions.
template <class F>
void Recorrer(const Modelo& m, int s, F&& f) {
  if (s < 0 || s > m.UltimaSesion) return;
  const TSesion* ses = m.ListaSesiones.get();
  int cur = s;
  for (int pasos = 0; pasos <= m.UltimaSesion; ++pasos) {
    f(cur);
    cur = ses[cur].Siguiente;
    if (cur < 0 || cur > m.UltimaSesion || cur == s) return;
  }
}

// The members of s's ring, s first.
inline std::vector<int> Miembros(const Modelo& m, int s) {
  std::vector<int> v;
  Recorrer(m, s, [&](int i) { v.push_back(i); });
  return v;
}

}  // namespace vardes::anillo
