#pragma once
// A change of several blocks at once (a permutation, a swap of bands): each
// block taken out of the timetable is remembered with where it stood and its
// records as they were, and the teacher-set counters are kept from the start,
// so that a refused change puts every block back exactly.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/modelo.h"

namespace vardes {

class Generador;

class CambioBloques {
 public:
  CambioBloques(Modelo& m, Generador& g);

  // Takes the ring of s out (when placed) and remembers it.
  void Sacar(int s);
  // The start cell the ring of s had when it was taken out first; -1 none.
  int InicioOriginal(int s) const;
  // Every remembered ring back at its first start, with its records, the
  // counters and the solution's modified flag as they were.
  void Deshacer();

 private:
  struct Bloque {
    int sesion;
    int inicio;
    std::vector<std::pair<int, TSesion>> anillo;
  };
  Modelo& m_;
  Generador& g_;
  std::vector<Bloque> fuera_;
  std::vector<std::array<uint8_t, NUM_PR>> usados_;
  uint8_t modificada_;
};

}  // namespace vardes
