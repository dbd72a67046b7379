// Reassigning an unplaced block: a clash with another member of the ring asks
// first, No keeps what the session had; a placed session never changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/colocacion.h"
#include "generation/anillo.h"
#include "solution/reasignar.h"
#include "tests/solution/escuela_solucion.h"

namespace vardes::prueba {
namespace {

struct Reasignar : ::testing::Test {
  EscuelaSolucion s;
  std::vector<std::string> preguntas;
  bool respuesta = true;
  bool Hacer(int sesion, std::array<PeticionReasignar, 3> p) {
    return ReasignarSesion(
        s.m, sesion, p,
        [this](const std::string& t) {
          preguntas.push_back(t);
          return respuesta;
        },
        [](const char*, const char* d) { return std::string(d); });
  }
  // 1A's member of the REL connection, unplaced, already reassigned to ANA.
  int Rel1A() {
    QuitarSesion(s.m, s.sRel);
    for (int i : anillo::Miembros(s.m, s.sRel))
      if (s.m.ListaSesiones[i].IndGrupo == s.g1a) return i;
    return -1;
  }
};

TEST_F(Reasignar, AClashAsksAndNoKeepsThePreviousReassignment) {
  const int r = Rel1A();
  ASSERT_GE(r, 0);
  s.m.ListaSesiones[r].IndProfeReasig = s.ana;
  respuesta = false;
  // LUI is nobody's in the ring: no question. PEP teaches 1B's REL in the same session.
  EXPECT_FALSE(Hacer(r, {{{true, "PEP"}, {}, {}}}));
  ASSERT_EQ(preguntas.size(), 1u);
  EXPECT_NE(preguntas[0].find("REL"), std::string::npos);
  EXPECT_EQ(s.m.ListaSesiones[r].IndProfeReasig, s.ana);
  respuesta = true;
  EXPECT_TRUE(Hacer(r, {{{true, "PEP"}, {}, {}}}));
  EXPECT_EQ(s.m.ListaSesiones[r].IndProfeReasig, s.pep);
  EXPECT_TRUE(Hacer(r, {{{true, "LUI"}, {}, {}}}));
  EXPECT_EQ(s.m.ListaSesiones[r].IndProfeReasig, s.lui);
}

TEST_F(Reasignar, APlacedSessionOrAnUnknownNameChangesNothing) {
  EXPECT_FALSE(Hacer(s.sLen, {{{true, "LUI"}, {}, {}}}));
  EXPECT_EQ(s.m.ListaSesiones[s.sLen].IndProfeReasig, VACIO);
  s.m.ListaSesiones[s.sEf].IndGrupoReasig = s.g1b;
  EXPECT_FALSE(Hacer(s.sEf, {{{}, {true, "9Z"}, {}}}));
  EXPECT_EQ(s.m.ListaSesiones[s.sEf].IndGrupoReasig, s.g1b);
  // The box showing the own value removes the reassignment.
  EXPECT_TRUE(Hacer(s.sEf, {{{}, {false, "1A"}, {}}}));
  EXPECT_EQ(s.m.ListaSesiones[s.sEf].IndGrupoReasig, VACIO);
}

}  // namespace
}  // namespace vardes::prueba
