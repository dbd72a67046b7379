#pragma once
// Sorting of items that live elsewhere (model arrays, parallel lists), shared by
// the generator and the group organizer.

namespace vardes {

// Sorts items 0..n-1 addressed by the callbacks: comparar(i, j) > 0 when item i
// must come after item j; intercambiar(i, j) swaps them. Not stable; n of 0
// or 1 makes no call.
template <class Comparar, class Intercambiar>
void OrdenarShell(int n, Comparar&& comparar, Intercambiar&& intercambiar) {
  for (int salto = n / 2; salto > 0; salto /= 2) {
    for (int i = 1; i <= n - salto; ++i) {
      for (int j = i; j >= 1 && comparar(j - 1, j - 1 + salto) > 0; j -= salto) intercambiar(j - 1, j - 1 + salto);
    }
  }
}

}  // namespace vardes
