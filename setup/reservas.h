#pragma once
// The model slots a set-up dialog hands out to rows it writes into the working
// tables while the model itself is not updated: a slot is free when the model
// leaves it free (its id is VACIO) and the dialog has not handed it out yet.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace vardes::setup {

class ReservaSlots {
 public:
  // The lowest free slot below `capacidad`, now handed out; -1 when none.
  int Tomar(int capacidad, const std::function<bool(int)>& libreEnModelo) {
    for (int s = 0; s < capacidad; ++s)
      if (libreEnModelo(s) && !Dada(s)) {
        dadas_.push_back(s);
        return s;
      }
    return -1;
  }
  // How many slots below `capacidad` are still free.
  int Libres(int capacidad, const std::function<bool(int)>& libreEnModelo) const {
    int n = 0;
    for (int s = 0; s < capacidad; ++s) n += libreEnModelo(s) && !Dada(s);
    return n;
  }
  bool Dada(int s) const { return std::find(dadas_.begin(), dadas_.end(), s) != dadas_.end(); }
  // A slot given back (its row was deleted): it may be handed out again.
  void Soltar(int s) { dadas_.erase(std::remove(dadas_.begin(), dadas_.end(), s), dadas_.end()); }
  void Vaciar() { dadas_.clear(); }
  const std::vector<int>& Dadas() const { return dadas_; }

 private:
  std::vector<int> dadas_;
};

}  // namespace vardes::setup
