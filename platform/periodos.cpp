#include "platform/periodos.h"

#include <map>

namespace vardes::periodos {

int MinutosDeClase(const std::vector<int>& minutos) {
  std::map<int, int> veces;
  for (int m : minutos)
    if (m > 0) ++veces[m];
  int clase = 0, mas = 0;
  for (const auto& [m, n] : veces)  // ascending: the longest of equally common ones stays
    if (n >= mas) {
      clase = m;
      mas = n;
    }
  return clase;
}

bool SinClase(int minutos, int minutosClase) {
  return minutos > 0 && minutosClase > 0 && 4 * minutos < 3 * minutosClase;
}

}  // namespace vardes::periodos
