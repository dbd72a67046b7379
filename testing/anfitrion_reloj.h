#pragma once
// The generation host of the benchmarks: the wall clock, nothing shown, every
// question answered by the defaults.
#include <chrono>

#include "generation/anfitrion.h"

namespace vardes::sintetica {

struct AnfitrionReloj : AnfitrionGeneracion {
  std::chrono::steady_clock::time_point cero = std::chrono::steady_clock::now();
  double Ahora() override { return std::chrono::duration<double>(std::chrono::steady_clock::now() - cero).count(); }
};

}  // namespace vardes::sintetica
