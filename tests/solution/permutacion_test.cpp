// Permuting marked blocks: marks toggle and stop at nine, blocks marked on a
// later hour move from their first cell, a refused permutation restores every
// block it moved or displaced, an accepted one leaves the displaced out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "generation/manual.h"
#include "solution/permutacion.h"
#include "tests/solution/escuela_solucion.h"

namespace vardes::prueba {
namespace {

struct Permutacion : ::testing::Test {
  EscuelaSolucion s;
  AnfitrionPrueba h;
  Generador g{s.m, h};
  int respuesta = 1;
  std::vector<MensajesCambios> vistos;
  EdicionManual ed{s.m, g, Dialogos()};
  ListaPermutacion lista{};

  DialogosManual Dialogos() {
    DialogosManual d;
    d.VerCambios = [this](const MensajesCambios& m) {
      vistos.push_back(m);
      return respuesta;
    };
    return d;
  }
  int Inicio(int sesion) { return s.m.ListaSesiones[sesion].Inicio; }
  std::vector<int32_t> Ocupacion() {
    std::vector<int32_t> v;
    for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe})
      for (int e = 0; e < s.m.NumRecursos(t); ++e)
        v.insert(v.end(), s.m.Lista(t)[e].Ocupacion, s.m.Lista(t)[e].Ocupacion + MAX_CELDAS);
    return v;
  }
};

TEST_F(Permutacion, MarkingTheSameBlockTwiceUnmarksItAndATenthMarkIsIgnored) {
  EXPECT_TRUE(MarcarPermutacion(s.m, lista, s.sLen));
  EXPECT_TRUE(MarcarPermutacion(s.m, lista, s.sMat));
  EXPECT_TRUE(MarcarPermutacion(s.m, lista, s.sLen));  // unmarked; MAT moves to entry 1
  EXPECT_EQ(lista[1].Sesion, s.sMat);
  EXPECT_EQ(lista[2].Sesion, -1);
  // Nine blocks of group 2A, one an hour; the tenth mark changes nothing.
  std::vector<int> bloques;
  for (int k = 0; k < 10; ++k) {
    const int b = s.e.Bloque(s.e.Linea(s.len, s.g2a, s.pep));
    s.e.Poner(b, k / 6 + 2, k % 6);
    bloques.push_back(b);
  }
  LimpiarPermutacion(lista);
  for (int k = 0; k < 9; ++k) EXPECT_TRUE(MarcarPermutacion(s.m, lista, bloques[static_cast<std::size_t>(k)]));
  EXPECT_FALSE(MarcarPermutacion(s.m, lista, bloques[9]));
  EXPECT_EQ(EntradasPermutacion(lista), 9);
  EXPECT_EQ(lista[9].Sesion, bloques[8]);
  // An unplaced block cannot be marked.
  EXPECT_FALSE(MarcarPermutacion(s.m, lista, s.sEf));
}

TEST_F(Permutacion, TwoBlocksSwapMeasuredFromTheirFirstCells) {
  // MAT (Monday 1-2) marked through its second hour, LEN (Monday 3).
  const int segundaHora = s.m.ListaGrupos[s.g1a].Ocupacion[s.e.Celda(0, 1)];
  ASSERT_GE(segundaHora, 0);
  ASSERT_TRUE(MarcarPermutacion(s.m, lista, segundaHora));
  ASSERT_TRUE(MarcarPermutacion(s.m, lista, s.sLen));
  EXPECT_EQ(lista[1].Celda, s.e.Celda(0, 0));
  const int r = Permutar(s.m, ed, lista);
  EXPECT_NE(r, 2);
  EXPECT_EQ(Inicio(s.sMat), s.e.Celda(0, 2));
  EXPECT_EQ(Inicio(s.sLen), s.e.Celda(0, 0));
  EXPECT_EQ(EntradasPermutacion(lista), 0);
}

TEST_F(Permutacion, ARefusedPermutationPutsBackTheMarkedAndTheDisplacedBlocks) {
  // LEN (1A, Monday 3) to 1B's ING cell (Monday 1): MAT of 1A is displaced.
  ASSERT_TRUE(MarcarPermutacion(s.m, lista, s.sLen));
  ASSERT_TRUE(MarcarPermutacion(s.m, lista, s.sIngB));
  const auto antes = Ocupacion();
  s.m.SolucionModificada = 0;
  respuesta = 2;
  EXPECT_EQ(Permutar(s.m, ed, lista), 2);
  ASSERT_EQ(vistos.size(), 1u);
  EXPECT_EQ(Ocupacion(), antes);
  EXPECT_EQ(Inicio(s.sMat), s.e.Celda(0, 0));
  EXPECT_EQ(s.m.SolucionModificada, 0);
  EXPECT_EQ(EntradasPermutacion(lista), 2);  // the marks stay for another try

  respuesta = 1;
  EXPECT_EQ(Permutar(s.m, ed, lista), COMB_TRABAJO);
  EXPECT_EQ(Inicio(s.sLen), s.e.Celda(0, 0));
  EXPECT_EQ(Inicio(s.sIngB), s.e.Celda(0, 2));
  EXPECT_EQ(Inicio(s.sMat), -1);
  EXPECT_EQ(EntradasPermutacion(lista), 0);
}

// LEN of 1A with another teacher, Thursday 1, permuted with MAT (Monday
// 1-2): it comes to the day of LEN/ANA (Monday 3), whose block breaks the
// rule of one block of a subject a day as well; the change dialog names both
// before the change is kept.
TEST_F(Permutacion, APermutationNamesTheBlockOfTheSubjectAlreadyOnTheDay) {
  const int otra = s.e.Bloque(s.e.Linea(s.len, s.g1a, s.lui));
  s.e.Poner(otra, 3, 0);
  ASSERT_TRUE(MarcarPermutacion(s.m, lista, otra));
  ASSERT_TRUE(MarcarPermutacion(s.m, lista, s.sMat));
  EXPECT_EQ(Permutar(s.m, ed, lista), COMB_TRABAJO);
  EXPECT_EQ(Inicio(otra), s.e.Celda(0, 0));
  ASSERT_EQ(vistos.size(), 1u);
  const std::vector<std::string>& l = vistos[0].LineasMensaje;
  auto nombra = [&](const std::string& t) { return std::find(l.begin(), l.end(), t) != l.end(); };
  EXPECT_TRUE(nombra("LEN 1A ANA, LUNES (3.0): la asignatura LEN ya existe en ese día en el grupo 1A"))
      << ::testing::PrintToString(l);
}

// A room's capacity lowered under its classes after they were placed (A1
// takes one class on Monday's first hours, where MAT and ING of 1B stand): a
// refused permutation puts them back there all the same, as they stood.
TEST_F(Permutacion, ARefusedPermutationPutsBackBlocksInARoomNowTooSmall) {
  for (int c = s.e.Celda(0, 0); c < s.e.Celda(0, 2); ++c) s.m.ListaAulas[s.a1].Cuadro[c] = '1';
  ASSERT_TRUE(MarcarPermutacion(s.m, lista, s.sLen));
  ASSERT_TRUE(MarcarPermutacion(s.m, lista, s.sIngB));
  const auto antes = Ocupacion();
  respuesta = 2;
  EXPECT_EQ(Permutar(s.m, ed, lista), 2);
  EXPECT_EQ(Ocupacion(), antes);
  EXPECT_EQ(Inicio(s.sMat), s.e.Celda(0, 0));
  EXPECT_EQ(Inicio(s.sIngB), s.e.Celda(0, 0));
  EXPECT_EQ(Inicio(s.sLen), s.e.Celda(0, 2));
}

}  // namespace
}  // namespace vardes::prueba
