// The organizer's walk with fixed seeds: every step of the organizer in the
// order the seed draws, the data folder checked whole after each, no student
// placed moved by a step that does not name it, and each export read by the
// generator's import. bench_organizer --walk walks any length and seed.
#ifdef VARDES_CON_ORGANIZADOR
#include <gtest/gtest.h>

#include "tests/exchange/importar_resultado_organizador.h"
#include "tests/organizer/apoyo/paseo_organizador.h"
#include "tests/support/temp_dir.h"

namespace vardes::intercambio {
namespace {

TEST(PaseoDelOrganizador, CadaPasoDejaLaCarpetaEnteraYNoMueveANadieSinNombrarlo) {
  for (const uint32_t semilla : {1u, 2u, 3u}) {
    SCOPED_TRACE(semilla);
    test::TempDir dir;
    grupos::prueba::OpcionesPaseo o;
    o.Semilla = semilla;
    o.Pasos = 60;
    o.ImportarEnGenerador = ImportarResultadoOrganizador;
    const grupos::prueba::ResultadoPaseo r = grupos::prueba::Pasear(dir.path(), o);
    EXPECT_EQ(r.Fallo, "") << "semilla " << semilla << ", paso " << r.Pasos << ": " << r.PasoFallido;
    EXPECT_EQ(r.Pasos, o.Pasos);
    EXPECT_GE(r.PorClase.size(), 8u) << "the walk takes most kinds of step";
  }
}

}  // namespace
}  // namespace vardes::intercambio
#endif
