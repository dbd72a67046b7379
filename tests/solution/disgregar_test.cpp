// Splitting blocks: a plain block becomes single sessions in place; a
// connection keeps the parallel sessions of one time unit in one ring; a
// flexible connection alone is left as it is.
#include <gtest/gtest.h>

#include <algorithm>

#include "generation/anillo.h"
#include "solution/disgregar.h"
#include "tests/solution/escuela_solucion.h"

namespace vardes::prueba {
namespace {

TEST(Disgregar, APlainBlockBecomesSingleSessionsInPlace) {
  EscuelaSolucion s;
  const auto miembros = anillo::Miembros(s.m, s.sMat);
  ASSERT_EQ(miembros.size(), 2u);
  s.m.SolucionModificada = 0;
  ASSERT_TRUE(DisgregarSesion(s.m, s.sMat));
  for (int i : miembros) {
    const TSesion& x = s.m.ListaSesiones[i];
    EXPECT_EQ(x.Siguiente, i);
    EXPECT_EQ(x.LongBloque, 1);
    EXPECT_EQ(x.PosBloque, 0);
    EXPECT_EQ(x.Disgregada, 1);
    EXPECT_EQ(s.m.ListaGrupos[s.g1a].Ocupacion[x.Inicio], i);
  }
  EXPECT_EQ(s.m.SolucionModificada, 1);
}

TEST(Disgregar, AConnectionKeepsEachTimeUnitInOneRingWhateverTheStorageOrder) {
  EscuelaSolucion s;
  // FR of 1A and 1B run together: after the split they still do.
  const auto antes = anillo::Miembros(s.m, s.sFr);
  ASSERT_GE(antes.size(), 2u);
  ASSERT_TRUE(DisgregarSesion(s.m, s.sFr));
  auto despues = anillo::Miembros(s.m, s.sFr);
  std::sort(despues.begin(), despues.end());
  auto esperados = antes;
  std::sort(esperados.begin(), esperados.end());
  EXPECT_EQ(despues, esperados);
  for (int i : despues) EXPECT_EQ(s.m.ListaSesiones[i].Disgregada, 1);
}

TEST(Disgregar, AFlexibleConnectionAloneAndNoSessionAreLeftAlone) {
  EscuelaSolucion s;
  s.m.ListaSesiones[s.sLen].NConFlex = 3;
  const TSesion antes = s.m.ListaSesiones[s.sLen];
  EXPECT_FALSE(DisgregarSesion(s.m, s.sLen));
  EXPECT_EQ(s.m.ListaSesiones[s.sLen].Disgregada, antes.Disgregada);
  EXPECT_FALSE(DisgregarSesion(s.m, -1));
}

}  // namespace
}  // namespace vardes::prueba
