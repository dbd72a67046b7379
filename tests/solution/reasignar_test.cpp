// Reassigning an unplaced block: a clash with another member of the ring asks
// first, No keeps what the session had; a placed session never changes. The
// rooms offered for a placed block: those with a free layer at every
// half-slot from the session to the end of its block come first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/colocacion.h"
#include "generation/anillo.h"
#include "platform/dbf/table.h"
#include "solution/reasignar.h"
#include "tables/modulo.h"
#include "tests/solution/escuela_solucion.h"
#include "tests/support/temp_dir.h"

namespace vardes::prueba {
namespace {

struct Reasignar : ::testing::Test {
  EscuelaSolucion s;
  std::vector<std::string> preguntas, avisos;
  bool respuesta = true;
  bool Hacer(int sesion, std::array<PeticionReasignar, 3> p) {
    return ReasignarSesion(
        s.m, sesion, p,
        [this](const std::string& t) {
          preguntas.push_back(t);
          return respuesta;
        },
        [](const char*, const char* d) { return std::string(d); },
        [this](const std::string& t) { avisos.push_back(t); });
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
  EXPECT_EQ(avisos, std::vector<std::string>{"Grupo desconocido: 9Z"});
  // The box showing the own value removes the reassignment.
  EXPECT_TRUE(Hacer(s.sEf, {{{}, {false, "1A"}, {}}}));
  EXPECT_EQ(s.m.ListaSesiones[s.sEf].IndGrupoReasig, VACIO);
}

// An unknown code in one box is named and keeps its kind as it was; the
// boxes after it are still done.
TEST_F(Reasignar, AnUnknownCodeIsNamedAndTheOtherBoxesAreKept) {
  struct Caso {
    std::array<PeticionReasignar, 3> p;
    const char* aviso;
  } casos[] = {
      {{{{true, "LUI"}, {true, "ZZZZ"}, {true, "LAB"}}}, "Grupo desconocido: ZZZZ"},
      {{{{true, "QQQ"}, {true, "1B"}, {true, "LAB"}}}, "Profesor desconocido: QQQ"},
      {{{{true, "LUI"}, {true, "1B"}, {true, "A9"}}}, "Aula desconocida: A9"},
  };
  for (const Caso& c : casos) {
    avisos.clear();
    TSesion& x = s.m.ListaSesiones[s.sEf];
    x.IndProfeReasig = x.IndGrupoReasig = x.IndAulaReasig = VACIO;
    EXPECT_FALSE(Hacer(s.sEf, c.p)) << c.aviso;
    EXPECT_EQ(avisos, std::vector<std::string>{c.aviso});
    EXPECT_EQ(x.IndProfeReasig, c.p[0].abrev == "LUI" ? s.lui : VACIO) << c.aviso;
    EXPECT_EQ(x.IndGrupoReasig, c.p[1].abrev == "1B" ? s.g1b : VACIO) << c.aviso;
    EXPECT_EQ(x.IndAulaReasig, c.p[2].abrev == "LAB" ? s.lab : VACIO) << c.aviso;
  }
}

// The rows of the room list as "ABREV" or "ABREV X" for a busy room.
std::vector<std::string> Lista(const Modelo& m, int s) {
  std::vector<std::string> v;
  for (const FilaAulaLibre& f : FilasAulasLibres(m, s)) v.push_back(f.Abrev + (f.Ocupada ? " X" : ""));
  return v;
}

TEST(AulasLibres, ARoomIsBusyWhenEveryLayerItTakesIsHeldSomewhereInTheRestOfTheBlock) {
  EscuelaSolucion s;
  // Monday 1st hour: A1 (two at once) holds 1A's MAT and 1B's ING; 2nd hour MAT alone.
  struct Caso {
    const char* que;
    int sesion;
    std::vector<std::string> lista;
  } casos[] = {
      {"the block from its start: A1 full in its first hour", s.sMat, {"LAB", "A1 X"}},
      {"its second session: only the 2nd hour counts", s.sMat + 1, {"A1", "LAB"}},
      {"an unplaced session strikes nothing", s.sEf, {"A1", "LAB"}},
      {"no session", -1, {"A1", "LAB"}},
  };
  for (const Caso& c : casos) EXPECT_EQ(Lista(s.m, c.sesion), c.lista) << c.que;
  // A room that takes no session at the start ("z") is always busy.
  s.m.ListaAulas[s.lab].Cuadro[s.e.Celda(0, 1)] = 'z';
  EXPECT_EQ(Lista(s.m, s.sMat + 1), (std::vector<std::string>{"A1", "LAB X"}));
  // A freed layer frees the room.
  QuitarSesion(s.m, s.sIngB);
  EXPECT_EQ(Lista(s.m, s.sMat), (std::vector<std::string>{"A1", "LAB"}));
}

TEST(AulasLibres, TheListIsNumberedInSlotOrderAndWrittenUnderTheOcupIndex) {
  EscuelaSolucion s;
  text::copyToField(s.m.ListaAulas[s.lab].Nombre, "Laboratorio");
  const std::vector<FilaAulaLibre> filas = FilasAulasLibres(s.m, s.sMat);
  ASSERT_EQ(filas.size(), 2u);
  EXPECT_EQ(filas[0].N, 2);  // LAB, second room slot, listed first
  EXPECT_EQ(filas[0].Id, s.lab);
  EXPECT_EQ(filas[1].N, 1);
  test::TempDir dir;
  TDataMod dm(dir.path());
  EscribirAulasLibres(dm, filas);
  EscribirAulasLibres(dm, filas);  // rebuilt, not appended to
  TablaDatos& t = dm.TablaSTOcup;
  ASSERT_TRUE(t.Active());
  EXPECT_EQ(t.Indice(), "OCUP");
  EXPECT_EQ(t->rowCount(), 2);
  std::vector<std::string> vistas;
  for (t->first(); !t->eof(); t->next()) {
    const dbf::RowView r = t->row();
    vistas.push_back(std::to_string(r.asInt("N")) + " " + std::to_string(r.asInt("ID")) + " " + r.asString("ABREV") +
                     " [" + r.asString("OCUP") + "] " + r.asString("NOMBRE"));
  }
  EXPECT_EQ(vistas, (std::vector<std::string>{"2 " + std::to_string(s.lab) + " LAB [] Laboratorio",
                                              "1 " + std::to_string(s.a1) + " A1 [X] Aula uno"}));
}

}  // namespace
}  // namespace vardes::prueba
