// The short keys of a column of longer ones: unique, a counter where the cut
// ones meet, and the same result for the same column.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/codigos.h"

using vardes::codigos::ClavesCortas;
using vardes::codigos::PuedeSerClaveDe;
using V = std::vector<std::string>;

// Each row gives a column and the keys expected at width 4, position by position. Codes that fit
// keep their own text wherever they stand, so a long one gives way: in {"PACM1", "PACM"} the first
// becomes PAC1. The counter eats into the letters as it grows: PROFE10 gets PRO9, PROFE11 gets
// PR10.
TEST(ClavesCortas, UnicasConContadorDondeLasCortadasCoinciden) {
  struct Caso {
    const char* nombre;
    V claves;
    V cortas;
    // When false, a key taken in either case blocks the other, accented letters included, yet each
    // key keeps its own code's letters: for Rel, REL, rel the third skips rel1, alike to REL1, and
    // gets rel2.
    bool distingueMayusculas = true;  // false: "rel" and "REL" are alike
  } casos[] = {
      {"una que cabe y otra que se corta en ella", {"PACM", "PACM1"}, {"PACM", "PAC1"}},
      {"la que cabe se queda aunque venga después", {"PACM1", "PACM"}, {"PAC1", "PACM"}},
      {"tres que se cortan igual", {"PROYA", "PROYB", "PROYC"}, {"PROY", "PRO1", "PRO2"}},
      {"el contador salta los códigos que ya hay", {"LAB-1", "LAB1", "LAB-2"}, {"LAB-", "LAB1", "LAB2"}},
      {"una repetida que cabe", {"AB", "AB"}, {"AB", "AB1"}},
      {"un corte que acaba en blanco", {"ABC", "ABC DE"}, {"ABC", "ABC1"}},
      {"las vacías se quedan vacías", {"", "", "X"}, {"", "", "X"}},
      {"dos cifras",
       {"P01", "PROFE1", "PROFE2", "PROFE3", "PROFE4", "PROFE5", "PROFE6", "PROFE7", "PROFE8", "PROFE9", "PROFE10",
        "PROFE11", "PROFE12"},
       {"P01", "PROF", "PRO1", "PRO2", "PRO3", "PRO4", "PRO5", "PRO6", "PRO7", "PRO8", "PRO9", "PR10", "PR11"}},
      {"mayúsculas y minúsculas son distintas", {"Aula1", "AULA1"}, {"Aula", "AULA"}},
      {"la segunda en otras letras", {"rel", "REL"}, {"rel", "REL1"}, false},
      {"tres gemelas", {"Rel", "REL", "rel"}, {"Rel", "REL1", "rel2"}, false},
      {"acentos en otras letras", {"m\xFAs", "M\xDAS"}, {"m\xFAs", "M\xDAS1"}, false},
      {"el contador salta las que hay en otras letras", {"ab", "ab1", "AB"}, {"ab", "ab1", "AB2"}, false},
      {"una larga cortada en otra que ya hay en otras letras", {"aula", "AULA1"}, {"aula", "AUL1"}, false},
      {"sin distinguir, las distintas se quedan", {"ANA", "ANO"}, {"ANA", "ANO"}, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(ClavesCortas(c.claves, 4, c.distingueMayusculas), c.cortas);
    EXPECT_EQ(ClavesCortas(c.claves, 4, c.distingueMayusculas), ClavesCortas(c.claves, 4, c.distingueMayusculas));
    // Each key given is one its code may have.
    for (std::size_t i = 0; i < c.claves.size(); ++i) {
      // An empty code keeps an empty key, so there is nothing to check for it.
      if (!c.cortas[i].empty()) {
        EXPECT_TRUE(PuedeSerClaveDe(c.cortas[i], c.claves[i], 4)) << c.claves[i];
      }
    }
  }
}

// A key a code cannot be given, whatever codes are beside it, is not taken for its.
TEST(ClavesCortas, SoloLasClavesQueUnCodigoPuedeTener) {
  // The counter starts at 1, has no leading zeros and shortens the code only as far as the width
  // demands: for MUSICA, MUS1 and MU10 can occur, but MUS0, MU01 and MU1 cannot. MUS1 can belong
  // to MUS too, as a repeated code that fits also gets a counter.
  const struct {
    const char* clave;
    const char* codigo;
    bool puede;
  } casos[] = {
      {"MUSI", "MUSICA", true},  {"MUS1", "MUSICA", true}, {"MU10", "MUSICA", true},   {"MUS", "MUS", true},
      {"MUS1", "MUS", true},     {"MUSI", "MATE", false},  {"MU1", "MUSICA", false},   {"MUS0", "MUSICA", false},
      {"MU01", "MUSICA", false}, {"", "MUSICA", false},    {"MUSIC", "MUSICA", false}, {"MUS1", "MUS1", true},
  };
  for (const auto& c : casos) EXPECT_EQ(PuedeSerClaveDe(c.clave, c.codigo, 4), c.puede) << c.clave << " " << c.codigo;
}

TEST(ClavesCortas, NingunaSeRepiteEnUnaColumnaLarga) {
  V claves;
  // Only seven different codes, all cut to PROF, so nearly every key needs a counter. PROF and the
  // counters 1 to 999 cover 1000 rows; the other 200 need four digits, the full width.
  for (int i = 0; i < 1200; ++i) claves.push_back("PROFESOR" + std::to_string(i % 7));
  const V cortas = ClavesCortas(claves, 4);
  // Checked first, since a result with rows missing could still pass the two checks below.
  ASSERT_EQ(cortas.size(), claves.size());
  for (const std::string& c : cortas) EXPECT_LE(c.size(), 4u);
  // The set drops duplicates, so equal sizes mean that no key repeats.
  EXPECT_EQ(std::set<std::string>(cortas.begin(), cortas.end()).size(), cortas.size());
}
