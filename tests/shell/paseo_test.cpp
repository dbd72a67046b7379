// A short seeded walk through the main window on every run of the tests:
// commands of the menus and tool buttons and edits of the data, each through
// the real widgets, with the wholeness of the data set checked after every
// step (bench/bench_paseo.cpp walks as long as asked).
#include <gtest/gtest.h>

#include <iostream>

#include "tests/shell/paseo/paseo.h"
#include "tests/support/temp_dir.h"

namespace vardes::ui::paseo {
namespace {

void Andar(uint32_t semilla, int pasos) {
  test::TempDir programa, datos;
  OpcionesPaseo o;
  o.Semilla = semilla;
  o.Pasos = pasos;
  std::string registro;
  o.Registro = [&](int n, const std::string& texto) { registro += std::to_string(n) + ": " + texto + "\n"; };
  const ResultadoPaseo r = Pasear(o, programa.path(), datos.path());
  if (r.Fallo) ADD_FAILURE() << registro << "\n" << TextoFallo(o, *r.Fallo);
  EXPECT_EQ(r.Pasos, pasos);
}

TEST(PaseoDeOrdenes, Semilla1) {
  Andar(1, 150);
}

TEST(PaseoDeOrdenes, Semilla2) {
  Andar(2, 150);
}

TEST(PaseoDeOrdenes, Semilla3) {
  Andar(3, 150);
}

}  // namespace
}  // namespace vardes::ui::paseo
