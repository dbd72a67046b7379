// Lookups: star patterns, entity and line searches, the Shell sort, trims and
// the ring matchers of the regeneration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "core/busquedas.h"
#include "modelo_prueba.h"

using namespace vardes;
using namespace vardes::prueba;

namespace {

// One row of the star pattern table. `plegar` is a plain int, cast to `uint8_t` at the call, so
// that a row can be written with bare 0 and 1.
struct CasoComodin {
  const char* patron;
  const char* nombre;
  int plegar;
  int resultado;
  // GoogleTest prints a parameter with this operator when a row fails; without it the report would
  // show the raw bytes of the struct, pointers included.
  friend std::ostream& operator<<(std::ostream& os, const CasoComodin& c) {
    return os << "'" << c.patron << "' ~ '" << c.nombre << "'" << (c.plegar ? " fold" : "");
  }
};

class CoincideComodinCasos : public ::testing::TestWithParam<CasoComodin> {};

TEST_P(CoincideComodinCasos, Matches) {
  const CasoComodin& c = GetParam();
  EXPECT_EQ(CoincideComodin(c.patron, c.nombre, static_cast<uint8_t>(c.plegar)), c.resultado)
      << "'" << c.patron << "' against '" << c.nombre << "' fold " << c.plegar;
}

INSTANTIATE_TEST_SUITE_P(Busquedas, CoincideComodinCasos,
                         ::testing::Values(CasoComodin{"PEPE", "PEPE", 0, 1}, CasoComodin{"PEPE", "PEP", 0, 0},
                                           CasoComodin{"pepe", "PEPE", 0, 0}, CasoComodin{"pepe", "PEPE", 1, 1},
                                           // "*" alone matches everything, the empty name included.
                                           CasoComodin{"*", "ZA", 0, 1}, CasoComodin{"*", "", 0, 1},
                                           // "*x": x anywhere, the end included.
                                           CasoComodin{"*ZA", "ZA", 0, 1}, CasoComodin{"*ZA", "MAZA", 0, 1},
                                           CasoComodin{"*ZA", "ZAPA", 0, 1}, CasoComodin{"*ZA", "ZE", 0, 0},
                                           // "x*": a prefix.
                                           CasoComodin{"ZA*", "ZA", 0, 1}, CasoComodin{"ZA*", "ZAPA", 0, 1},
                                           CasoComodin{"ZA*", "MAZA", 0, 0}, CasoComodin{"za*", "ZAPA", 1, 1},
                                           CasoComodin{"za*", "ZAPA", 0, 0},
                                           // "*x*" is a prefix of the literal "*x".
                                           CasoComodin{"*ZA*", "MAZAS", 0, 0}, CasoComodin{"*ZA*", "*ZAS", 0, 1},
                                           // A star in the middle matches only itself.
                                           CasoComodin{"Z*A", "ZOA", 0, 0}, CasoComodin{"Z*A", "Z*A", 0, 1}));

// Both 128-character strings differ only in their last letter, which the cut drops, so they
// compare equal. With one A fewer (126 plus the letter) they are exactly 127 long, the letter
// survives and the match fails.
TEST(Busquedas, PatternAndNameAreCutTo127Characters) {
  const std::string base(127, 'A');
  EXPECT_EQ(CoincideComodin(base + "X", base + "Y"), 1);
  EXPECT_EQ(CoincideComodin(base.substr(1) + "X", base.substr(1) + "Y"), 0);
}

struct CasoRecurso {
  const char* abrev;
  // -1 leaves no slot out. A slot given here cannot be returned as the exact find, though its name
  // still counts as a pattern match.
  int excluido;
  int numero;     // slots searched
  int resultado;  // slot, or VACIO / VARIOS
  friend std::ostream& operator<<(std::ostream& os, const CasoRecurso& c) {
    return os << "'" << c.abrev << "' excluding " << c.excluido << " over " << c.numero;
  }
};

class BuscarRecursoCasos : public ::testing::TestWithParam<CasoRecurso> {
 protected:
  // The model is built once for the whole table, so rows must only read it: a change made by one
  // would be seen by those that follow. `release` gives the ownership to the static pointer, and
  // TearDownTestSuite deletes it.
  static void SetUpTestSuite() {
    modelo = NuevoModelo().release();
    // The order fixes the slots that the table expects: PEPE 0, ANA 1, ANABEL 2, LUIS 3.
    for (const char* a : {"PEPE", "ANA", "ANABEL", "LUIS"}) AnadirRecurso(*modelo, TipoRecurso::Profe, a);
    // Only the identity goes; the name stays in the slot. That is why searching LUIS gives VARIOS,
    // a match by name, and not slot 3.
    modelo->ListaProfes[3].Id = VACIO;  // a freed slot keeps no identity
  }
  static void TearDownTestSuite() {
    delete modelo;
    modelo = nullptr;
  }
  static Modelo* modelo;
};
Modelo* BuscarRecursoCasos::modelo = nullptr;

TEST_P(BuscarRecursoCasos, Finds) {
  const CasoRecurso& c = GetParam();
  // This overload takes the bare list and the number of slots to search, so a row can stop short
  // of the four that exist.
  EXPECT_EQ(BuscarRecurso(modelo->ListaProfes.get(), c.numero, c.abrev, c.excluido), c.resultado)
      << "'" << c.abrev << "' excluding " << c.excluido << " over " << c.numero;
}

// Three outcomes are told apart: the slot when a name is matched exactly by a usable one, VARIOS
// when names match but no slot can be given, VACIO when nothing matches or the text is empty.
// ANABEL sits in slot 2, so a search over 2 slots (0 and 1) gives VACIO; "*" over 0 slots has
// nothing to match either.
INSTANTIATE_TEST_SUITE_P(Busquedas, BuscarRecursoCasos,
                         ::testing::Values(CasoRecurso{"ANA", -1, 4, 1}, CasoRecurso{"ANABEL", -1, 4, 2},
                                           CasoRecurso{"PEPE", -1, 4, 0},
                                           // Only the excluded slot holds it: a pattern match, not an id.
                                           CasoRecurso{"PEPE", 0, 4, VARIOS}, CasoRecurso{"ANA", 1, 4, VARIOS},
                                           CasoRecurso{"", -1, 4, VACIO}, CasoRecurso{"JUAN", -1, 4, VACIO},
                                           CasoRecurso{"AN*", -1, 4, VARIOS}, CasoRecurso{"*BEL", -1, 4, VARIOS},
                                           CasoRecurso{"*", -1, 4, VARIOS}, CasoRecurso{"*", -1, 0, VACIO},
                                           CasoRecurso{"ANABEL", -1, 2, VACIO},  // beyond the counter
                                           CasoRecurso{"LUIS", -1, 4, VARIOS},   // freed slot: no id
                                           CasoRecurso{"ana", -1, 4, VACIO}));

// "1A" is both a group and a room, and LAB is the second room, hence 1. The same text among the
// groups gives VACIO, and with no teacher added even "*" finds none.
TEST(Busquedas, ResourceSearchUsesTheKindsCounter) {
  auto mp = NuevoModelo();
  Modelo& m = *mp;
  AnadirRecurso(m, TipoRecurso::Grupo, "1A");
  AnadirRecurso(m, TipoRecurso::Aula, "1A");
  AnadirRecurso(m, TipoRecurso::Aula, "LAB");
  EXPECT_EQ(BuscarRecurso(m, TipoRecurso::Aula, "LAB", -1), 1);
  EXPECT_EQ(BuscarRecurso(m, TipoRecurso::Grupo, "LAB", -1), VACIO);
  EXPECT_EQ(BuscarRecurso(m, TipoRecurso::Profe, "*", -1), VACIO);
}

TEST(Busquedas, SubjectNamesAndLines) {
  auto mp = NuevoModelo();
  Modelo& m = *mp;
  const int mat = AnadirNomAsg(m, "MAT");
  const int len = AnadirNomAsg(m, "LEN");
  const int g = AnadirRecurso(m, TipoRecurso::Grupo, "1A");
  const int p = AnadirRecurso(m, TipoRecurso::Profe, "ANA");
  EXPECT_EQ(BuscarNomAsg(m, "LEN", -1), len);
  // Excluding the only LEN gives VACIO here, where the resource search would give VARIOS for an
  // excluded name.
  EXPECT_EQ(BuscarNomAsg(m, "LEN", len), VACIO);
  EXPECT_EQ(BuscarNomAsg(m, "", -1), VACIO);
  EXPECT_EQ(BuscarNomAsg(m, "M*", -1), VACIO) << "no patterns";

  const int sinProfe = AnadirLinea(m, mat, g, -1);
  const int conjunto = AnadirLinea(m, len, g, -1);
  // VARIOS as the teacher index marks a line with a teacher set. Such a line is found whatever
  // teacher text is asked for, the empty one included, as the two LEN searches below check.
  m.ListaAsig[conjunto].IndProfe = VARIOS;
  const int conex7 = AnadirLinea(m, mat, g, p);
  m.ListaAsig[conex7].NCon = 7;
  const int conex9 = AnadirLinea(m, mat, g, p);
  m.ListaAsig[conex9].NCon = 9;
  // An empty teacher text finds the line that has no teacher. Asking for ANA passes over that
  // line, though it comes first, and stops at `conex7`, the earlier of the two that agree.
  EXPECT_EQ(BuscarAsigLinea(m, "MAT", "1A", ""), sinProfe);
  EXPECT_EQ(BuscarAsigLinea(m, "LEN", "1A", "CUALQUIERA"), conjunto);
  EXPECT_EQ(BuscarAsigLinea(m, "LEN", "1A", ""), conjunto);
  EXPECT_EQ(BuscarAsigLinea(m, "MAT", "1A", "ANA"), conex7);
  EXPECT_EQ(BuscarAsigLinea(m, "MAT", "1B", "ANA"), VACIO);
  // The connection number decides between lines equal in subject, group and teacher, so 9 reaches
  // the later one. No line has 3, and the search then falls back to the first that agrees in the
  // other three, `conex7`.
  EXPECT_EQ(BuscarAsigConex(m, "MAT", "1A", "ANA", 9), conex9);
  EXPECT_EQ(BuscarAsigConex(m, "MAT", "1A", "ANA", 3), conex7);
  EXPECT_EQ(BuscarAsigConex(m, "FIS", "1A", "ANA", 3), VACIO);
}

TEST(Busquedas, ShellSortOrdersThroughCallbacks) {
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (int n : {0, 1, 2, 3, 10, 57, 200}) {
    std::vector<int> v(static_cast<std::size_t>(n));
    // With only 50 possible values, the run of 200 is bound to hold duplicates, so the comparison
    // also has to cope with 0.
    for (int& x : v) x = static_cast<int>(rng() % 50);
    int llamadas = 0;
    // The sort never sees the vector: it knows only positions, and a positive comparison means
    // that the element at i belongs after the one at j.
    OrdenarShell(
        n,
        [&](int i, int j) {
          ++llamadas;
          return v[static_cast<std::size_t>(i)] > v[static_cast<std::size_t>(j)]   ? 1
                 : v[static_cast<std::size_t>(i)] < v[static_cast<std::size_t>(j)] ? -1
                                                                                   : 0;
        },
        [&](int i, int j) {
          ++llamadas;
          std::swap(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(j)]);
        });
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end())) << "n " << n;
    // With no element, or only one, there is no pair to compare or swap, so neither callback may
    // run.
    if (n <= 1) {
      EXPECT_EQ(llamadas, 0);
    }
  }
}

TEST(Busquedas, TrimsAndColumnCopy) {
  char a[] = "AB  ";
  EXPECT_STREQ(RTrim(a), "AB");
  char b[] = "  AB";
  EXPECT_STREQ(LTrim(b), "AB");
  char c[] = "";
  EXPECT_STREQ(RTrim(c), "");
  EXPECT_STREQ(LTrim(c), "");
  char d[] = "   ";
  EXPECT_STREQ(LTrim(d), "");
  char linea[] = "..........";
  // Three letters go in from column 4 and no terminator is written: 4 dots, XYZ and the last 3
  // dots still make 10 characters.
  CopiarEn(linea, "XYZ", 4);
  EXPECT_STREQ(linea, "....XYZ...");
}

// Saved rings against freshly stacked sessions.
class Anillos : public ::testing::Test {
 protected:
  void SetUp() override {
    mp = NuevoModelo();
    // The names repeat because these tests refer to groups and teachers by index, 0 to 2.
    for (int k = 0; k < 3; ++k) AnadirRecurso(m(), TipoRecurso::Grupo, "G");
    for (int k = 0; k < 3; ++k) AnadirRecurso(m(), TipoRecurso::Profe, "P");
  }
  Modelo& m() { return *mp; }
  // A ring of two units of line `linea` at consecutive indices.
  int Bloque(Sesiones& ses, int linea, int grupo, int profe) {
    const int a = ses.Anadir(linea, grupo, profe, -1, 2, 0);
    const int b = ses.Anadir(linea, grupo, profe, -1, 2, 1);
    // The line number doubles as the subject index, so rings of different lines differ in subject
    // too.
    m().ListaSesiones[a].IndNomAsg = m().ListaSesiones[b].IndNomAsg = linea;
    Enlazar(m(), {a, b});
    return a;
  }
  std::unique_ptr<Modelo> mp;
  // `asignacion` receives the sessions found and `orden`, at the same position, the saved member
  // each one answers to.
  int asignacion[MAX_MIEMBROS_ANILLO];
  int orden[MAX_MIEMBROS_ANILLO];
};

TEST_F(Anillos, ExactMatchPairsEveryMember) {
  Sesiones ses{m()};
  Bloque(ses, 0, 0, 0);
  const int b = Bloque(ses, 1, 1, 1);
  // Copies, so later changes to the model's sessions leave the saved ring as it was.
  const TSesion guardado[2] = {m().ListaSesiones[b], m().ListaSesiones[b + 1]};
  int miembros = 2;
  EXPECT_EQ(BuscarAnilloIgual(m(), guardado, asignacion, orden, miembros, 1), 15);
  EXPECT_EQ(asignacion[0], b);
  EXPECT_EQ(asignacion[1], b + 1);
  EXPECT_EQ(orden[0], 0);
  EXPECT_EQ(orden[1], 1);
  EXPECT_EQ(miembros, 2);
}

TEST_F(Anillos, PlacedRingIsNoCandidateAndPartialModeAcceptsAChangedTeacher) {
  Sesiones ses{m()};
  const int b = Bloque(ses, 1, 1, 1);
  TSesion guardado[2] = {m().ListaSesiones[b], m().ListaSesiones[b + 1]};
  int miembros = 2;
  // A start of 0 or more makes the ring a placed one, which is not offered even though it agrees
  // in full; the -1 below frees it again.
  m().ListaSesiones[b].Inicio = 0;
  m().ListaSesiones[b + 1].Inicio = 2;
  EXPECT_EQ(BuscarAnilloIgual(m(), guardado, asignacion, orden, miembros, 1), 0);
  m().ListaSesiones[b].Inicio = m().ListaSesiones[b + 1].Inicio = -1;

  guardado[0].IndProfe = guardado[1].IndProfe = 2;
  EXPECT_EQ(BuscarAnilloIgual(m(), guardado, asignacion, orden, miembros, 1), 0);
  // Mode 2 accepts what mode 1 has just refused. The teacher went from 1 to 2, and the sum is 15
  // less the 4 that the teacher is worth, 11.
  EXPECT_EQ(BuscarAnilloIgual(m(), guardado, asignacion, orden, miembros, 2), 1 + 2 + 8);
  EXPECT_EQ(asignacion[0], b);

  // A saved member already paired scores nothing.
  guardado[0].Emparejada = 1;
  EXPECT_EQ(BuscarAnilloIgual(m(), guardado, asignacion, orden, miembros, 2), 0);
}

TEST_F(Anillos, RingOfAnotherSizeIsPassedOver) {
  Sesiones ses{m()};
  const int b = Bloque(ses, 1, 1, 1);
  // One saved member against a ring of two: the count alone rules it out, even in mode 2.
  const TSesion guardado[1] = {m().ListaSesiones[b]};
  int miembros = 1;
  EXPECT_EQ(BuscarAnilloIgual(m(), guardado, asignacion, orden, miembros, 2), 0);
}

TEST_F(Anillos, SplitRingMatchesFollowingSessions) {
  Sesiones ses{m()};
  const int a = ses.Anadir(2, 2, 2, -1, 2);
  TSesion guardado[1] = {m().ListaSesiones[a]};
  guardado[0].Disgregada = 1;
  guardado[0].PosBloque = 3;  // shape differences do not count for split rings
  int miembros = 1;
  EXPECT_EQ(BuscarAnilloIgual(m(), guardado, asignacion, orden, miembros, 1), 15);
  EXPECT_EQ(asignacion[0], a);
}

TEST_F(Anillos, OldFormatPairsUnitsWithTheirBlock) {
  std::strcpy(m().FirmaDatos, "VARDES-VD.00E");
  Sesiones ses{m()};
  const int a = ses.Anadir(1, 1, 1, -1, 2, 0);
  const int b = ses.Anadir(1, 1, 1, -1, 2, 1);
  m().ListaSesiones[a].LongBloque = m().ListaSesiones[b].LongBloque = 2;
  Enlazar(m(), {a, b});
  TSesion guardado[1] = {m().ListaSesiones[a]};
  guardado[0].Duracion = 4;  // one old session covered the whole block
  guardado[0].LongBloque = 1;
  int miembros = 1;
  // The saved length of 4 equals two units of 2, so the single session pairs with both. The result
  // is a plain 1 here, not the sum of 15 seen for full matches.
  EXPECT_EQ(BuscarAnilloIgual(m(), guardado, asignacion, orden, miembros, 1), 1);
  // The count is also an output: it grows from 1 to 2, and both entries of `orden` point to saved
  // member 0.
  EXPECT_EQ(miembros, 2);
  EXPECT_EQ(asignacion[0], a);
  EXPECT_EQ(asignacion[1], b);
  EXPECT_EQ(orden[0], 0);
  EXPECT_EQ(orden[1], 0);
  guardado[0].Duracion = 6;
  // The call above left 2 in the count, so it must go back to 1 before the next search. A length
  // of 6 does not fit a block of 4, and nothing is paired.
  miembros = 1;
  EXPECT_EQ(BuscarAnilloIgual(m(), guardado, asignacion, orden, miembros, 1), 0);
}

}  // namespace
