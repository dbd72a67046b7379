// A short seeded walk through the main window on every run of the tests:
// commands of the menus and tool buttons and edits of the data, each through
// the real widgets, with the wholeness of the data set checked after every
// step (bench/bench_paseo.cpp walks as long as asked).
#include <gtest/gtest.h>

#include <iostream>
#include <ostream>
#include <string>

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

struct Recorrido {
  uint32_t semilla;
  int pasos;
};

void PrintTo(const Recorrido& r, std::ostream* os) {
  *os << "semilla " << r.semilla << ", " << r.pasos << " pasos";
}

class PaseoDeOrdenes : public ::testing::TestWithParam<Recorrido> {};

TEST_P(PaseoDeOrdenes, CadaPasoDejaLosDatosEnteros) {
  Andar(GetParam().semilla, GetParam().pasos);
}

// Seeds 1-3 walk every kind of step; 11009 ends in a full run whose checks
// (answered Sí) stop it over sessions left to rebuild by the data-entry guide.
INSTANTIATE_TEST_SUITE_P(Semillas, PaseoDeOrdenes,
                         ::testing::Values(Recorrido{1, 150}, Recorrido{2, 150}, Recorrido{3, 150},
                                           Recorrido{11009, 179}),
                         [](const ::testing::TestParamInfo<Recorrido>& i) {
                           return "Semilla" + std::to_string(i.param.semilla);
                         });

}  // namespace
}  // namespace vardes::ui::paseo
