#pragma once
// Ring walks shared by the manual-edit units.
#include <vector>

#include "core/modelo.h"

namespace vardes::anillo {

// Whether some member of s's ring meets pred, walking from s and stopping at
// the first; the walk stops at a broken link and never takes more steps than
// there are sessions. Inlined: it runs inside the run's conflict checks.
template <class P>
[[gnu::always_inline]] inline bool Alguno(const Modelo& m, int s, P&& pred) {
  if (s < 0 || s > m.UltimaSesion) return false;
  const TSesion* ses = m.ListaSesiones.get();
  int cur = s;
  for (int pasos = 0; pasos <= m.UltimaSesion; ++pasos) {
    if (pred(cur)) return true;
    cur = ses[cur].Siguiente;
    if (cur < 0 || cur > m.UltimaSesion || cur == s) return false;
  }
  return false;
}

// Calls f(i) for every member of s's ring, starting with s, as Alguno walks it.
template <class F>
void Recorrer(const Modelo& m, int s, F&& f) {
  Alguno(m, s, [&](int i) {
    f(i);
    return false;
  });
}

// The members of s's ring, s first.
inline std::vector<int> Miembros(const Modelo& m, int s) {
  std::vector<int> v;
  Recorrer(m, s, [&](int i) { v.push_back(i); });
  return v;
}

}  // namespace vardes::anillo
