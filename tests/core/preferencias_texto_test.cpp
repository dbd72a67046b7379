// Preference codes <-> display text, and hour texts.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "core/preferencias.h"

using namespace vardes;

namespace {

// Stored code as a string (up to the first zero byte).
std::string leer(const std::string& texto, int dias = 5, int horas = 6) {
  char codigo[41];
  // Filled with a visible character, so that a byte TextoAPref fails to write shows up in the
  // returned string or in the check of the last byte.
  std::memset(codigo, '#', sizeof codigo);
  // TextoAPref changes day letters in the text it is given, so it works on a copy.
  std::string t = texto;
  TextoAPref(codigo, t, dias, horas);
  EXPECT_EQ(codigo[40], 0);
  return std::string(codigo);
}

std::string mostrar(const std::string& codigo) {
  char c[41] = {};
  // At most 40 characters are copied into 41 zeroed bytes, which keeps the code terminated
  // whatever its length.
  std::memcpy(c, codigo.data(), std::min<std::size_t>(codigo.size(), 40));
  char texto[200];
  EXPECT_TRUE(PrefATexto(c, texto, sizeof texto));
  return texto;
}

// The expected code has four characters a clause: day, kind, and the two bounds as '0' plus half
// hours. "Lx(1,3)" gives 'A', 'x', '0' + 2 and '0' + 6, that is "Ax26".
struct CasoTexto {
  const char* texto;
  int dias;
  int horas;
  const char* codigo;
};

class TextoAPrefCasos : public ::testing::TestWithParam<CasoTexto> {};

TEST_P(TextoAPrefCasos, StoresClauses) {
  const CasoTexto& c = GetParam();
  EXPECT_EQ(leer(c.texto, c.dias, c.horas), c.codigo) << "text: " << c.texto;
}

INSTANTIATE_TEST_SUITE_P(
    Preferencias, TextoAPrefCasos,
    ::testing::Values(
        CasoTexto{"Lx(1,3)", 5, 6, "Ax26"}, CasoTexto{"x(1,3)", 5, 6, "@x26"}, CasoTexto{"Lx(3,1)", 5, 6, "Ax26"},
        CasoTexto{"Lx(3)", 5, 6, "Ax06"}, CasoTexto{"3z(0,2)", 5, 6, "3z04"}, CasoTexto{"6z(0,2)", 5, 6, "@z04"},
        CasoTexto{"6z(0,2)", 7, 6, "6z04"}, CasoTexto{"L x(1,3)", 5, 6, "@x26"},
        CasoTexto{"LI(1,2)M(3,4)", 5, 6, "AI24Bi68"}, CasoTexto{"LI(1,2)(3,4)", 5, 6, "@I24@i68"},
        CasoTexto{"I(1,2)M(3,4)", 5, 6, "@I24@i68"}, CasoTexto{"LI(1,2)", 5, 6, ""}, CasoTexto{"Alt", 5, 6, "T@@@"},
        CasoTexto{"Alt,Lx(1,2)", 5, 6, "T@@@Ax24"}, CasoTexto{"alt", 5, 6, "T@@@"},
        CasoTexto{"Lx(1,2),ALT", 5, 6, "Ax24T@@@"}, CasoTexto{"Lx(1,2),Mq(1,2),Xx(1,2)", 5, 6, "Ax24"},
        CasoTexto{"Lx(0,9)", 5, 6, "Ax0<"}, CasoTexto{"B(9)", 5, 6, "@B7@"}, CasoTexto{"B()", 5, 6, "@B1@"},
        CasoTexto{"MB(3)", 5, 6, "BB3@"}, CasoTexto{"2B(3)", 5, 6, "2B3@"}, CasoTexto{"lX(1,3)", 5, 6, "Ax26"},
        CasoTexto{"Lp(1\xBD,3)", 5, 6, "Ap36"}, CasoTexto{"x(\xBD,1\xBD)", 5, 6, "@x13"},
        CasoTexto{"D3(0,20)", 7, 20, "G30X"}, CasoTexto{"Lx(19\xBD,20)", 5, 20, "AxWX"}, CasoTexto{"Lx(", 5, 6, "Ax00"},
        CasoTexto{"(1,2)", 5, 6, ""}, CasoTexto{"", 5, 6, ""}, CasoTexto{"Lx(1,2)\r\nMx(1,2)", 5, 6, "Ax24Bx24"},
        // Eleven clauses: the first ten are kept.
        CasoTexto{"x(0,1),x(0,1),x(0,1),x(0,1),x(0,1),x(0,1),x(0,1),x(0,1),x(0,1),x(0,1),z(0,1)", 5, 6,
                  "@x02@x02@x02@x02@x02@x02@x02@x02@x02@x02"},
        // An incompatible pair whose first range is the tenth clause loses its second.
        CasoTexto{"x(0,1),x(0,1),x(0,1),x(0,1),x(0,1),x(0,1),x(0,1),x(0,1),x(0,1),LI(1,2)M(3,4)", 5, 6,
                  "@x02@x02@x02@x02@x02@x02@x02@x02@x02AI24"}));

TEST(TextoAPref, OnlyTheFirst80CharactersAreRead) {
  // Positions count from 0, so 79 is the last one where a clause's parenthesis is seen. The
  // numbers after it lie beyond that limit and are still read.
  EXPECT_EQ(leer(std::string(77, ' ') + "Lx(1,2)"), "Ax24");  // "(" at 79
  EXPECT_EQ(leer(std::string(78, ' ') + "Lx(1,2)"), "");      // "(" at 80
  EXPECT_EQ(leer(std::string(77, ' ') + "Alt"), "T@@@");
  EXPECT_EQ(leer(std::string(80, ' ') + "Alt"), "");
}

TEST(TextoAPref, UpperCasesTheDayLetterInTheText) {
  char codigo[41];
  std::string t = "lx(1,3),mI(1,2)j(3,4)";
  TextoAPref(codigo, t, 5, 6);
  EXPECT_EQ(t, "Lx(1,3),MI(1,2)J(3,4)");
  EXPECT_STREQ(codigo, "Ax26BI24Di68");
}

TEST(TextoAPref, ClearsTheWholeCodeBuffer) {
  char codigo[41];
  std::memset(codigo, 'Q', sizeof codigo);
  char t[] = "Lx(1,2)";
  TextoAPref(codigo, t, 5, 6);
  EXPECT_STREQ(codigo, "Ax24");
  // The single clause takes bytes 0 to 3; the rest must be zero, not just the one after it,
  // because codes are also compared as 40 raw bytes.
  for (int i = 4; i < 41; ++i) EXPECT_EQ(codigo[i], 0) << i;
}

struct CasoCodigo {
  const char* codigo;
  const char* texto;
};

class PrefATextoCasos : public ::testing::TestWithParam<CasoCodigo> {};

TEST_P(PrefATextoCasos, ShowsClauses) {
  EXPECT_EQ(mostrar(GetParam().codigo), GetParam().texto);
}

// Clauses are joined by commas, but the fourth one here starts a new line, and so does a B clause
// after another. The two ranges of a pair are joined without a comma, and a clause with an unknown
// day, such as "Qx24", is left out.
INSTANTIATE_TEST_SUITE_P(
    Preferencias, PrefATextoCasos,
    ::testing::Values(CasoCodigo{"@x13", "x(\xBD,1\xBD)"}, CasoCodigo{"T@@@", "Alt"}, CasoCodigo{"@B3@", "B(3)"},
                      CasoCodigo{"AI24Bi68", "LI(1,2)M(3,4)"}, CasoCodigo{"@I24@i68", "I(1,2)(3,4)"},
                      CasoCodigo{"Ax26Bx26Cx26Dx26", "Lx(1,3),Mx(1,3),Xx(1,3)\r\nJx(1,3)"},
                      CasoCodigo{"Ax24@B2@", "Lx(1,2)\r\nB(2)"}, CasoCodigo{"T@@@Ax24", "Alt,Lx(1,2)"},
                      CasoCodigo{"Ax24T@@@", "Lx(1,2),Alt"}, CasoCodigo{"3z04", "3z(0,2)"}, CasoCodigo{"2B3@", "2B(3)"},
                      CasoCodigo{"G30X", "D3(0,20)"}, CasoCodigo{"AI24Bi68Cx24", "LI(1,2)M(3,4),Xx(1,2)"},
                      CasoCodigo{"Ax24Qx24", "Lx(1,2)"}, CasoCodigo{"", ""}));

TEST(PrefATexto, CodeEndsAtItsTerminator) {
  const char codigo[41] = {'A', 'x', '2', '4', 0, 0, 0, 0, 'C', 'x', '2', '4'};
  char texto[100];
  EXPECT_TRUE(PrefATexto(codigo, texto, sizeof texto));
  EXPECT_STREQ(texto, "Lx(1,2)");
}

// Ten long clauses make a text of well over 80 characters: only whole clauses
// are written, the field never overflows and the text reads back as a prefix.
TEST(PrefATexto, LongTextIsCutAtAClauseInsideTheField) {
  // Clause 6 opens a pair whose second range would end past the field.
  const char* codigo = "1xWX2xWX3xWX4xWX5xWXAxWXBIWXCiWXDxWXExWX";
  char completo[200];
  ASSERT_TRUE(PrefATexto(codigo, completo, sizeof completo));
  // Without this the field of 80 would hold the whole text and the cut would go untested.
  ASSERT_GT(std::strlen(completo), 80u);

  // 81 bytes are the field with its terminator; the 8 after it are guard bytes that must keep
  // their 'Q'.
  char campo[81 + 8];
  std::memset(campo, 'Q', sizeof campo);
  EXPECT_FALSE(PrefATexto(codigo, campo, 81));
  for (std::size_t i = 81; i < sizeof campo; ++i) EXPECT_EQ(campo[i], 'Q') << "overrun at " << i;
  const std::size_t n = std::strlen(campo);
  // Six clauses of 10 characters, four commas and one line break of two make 66. The pair's first
  // range would still fit, ending at 78 at most, but its second needs 9 more, so neither is
  // written.
  EXPECT_EQ(n, 66u);
  EXPECT_EQ(std::string(completo, n), std::string(campo));

  char leido[41];
  TextoAPref(leido, campo, 7, 20);
  const std::size_t k = std::strlen(leido);
  EXPECT_EQ(k, 24u);  // six clauses: the pair is dropped as one
  EXPECT_EQ(std::string(leido), std::string(codigo, k));
}

TEST(PrefATexto, TinyBuffersStayTerminated) {
  char buf[4] = {'Q', 'Q', 'Q', 'Q'};
  // "Lx(1,2)" does not fit in 3 bytes, so the result is an empty string and byte 3, outside the
  // given size, stays as it was.
  EXPECT_FALSE(PrefATexto("Ax24", buf, 3));
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(buf[3], 'Q');
  EXPECT_FALSE(PrefATexto("Ax24", buf, 0));
  EXPECT_EQ(buf[3], 'Q');
}

struct CasoHoras {
  const char* texto;
  int medias;
};

class LeerHorasCasos : public ::testing::TestWithParam<CasoHoras> {};

TEST_P(LeerHorasCasos, HalfSlots) {
  EXPECT_EQ(LeerHoras(GetParam().texto), GetParam().medias) << GetParam().texto;
}

// Results are in half hours, so "12" gives 24 and a half sign adds 1. One leading space is
// skipped, at most three digits count, and a half sign followed by a digit is ignored: "1\xBD"
// then "2" gives 2. Those literals are split because the 2 would otherwise be taken as part of the
// hex escape.
INSTANTIATE_TEST_SUITE_P(Preferencias, LeerHorasCasos,
                         ::testing::Values(CasoHoras{"1\xBD", 3}, CasoHoras{"\xBD", 1}, CasoHoras{"12", 24},
                                           CasoHoras{"1,3", 2}, CasoHoras{",3", 0}, CasoHoras{" 2", 4},
                                           CasoHoras{"2", 4}, CasoHoras{"", 0}, CasoHoras{"2 ", 4},
                                           CasoHoras{"123", 246}, CasoHoras{"1234", 246},
                                           CasoHoras{"\xBD"
                                                     "2",
                                                     0},
                                           CasoHoras{"1\xBD"
                                                     "2",
                                                     2},
                                           CasoHoras{"1\xBD)", 3}, CasoHoras{"19\xBD", 39}, CasoHoras{"x2", 0}));

// Codes as the text reader produces them, whose text fits the 80-character
// field, read back unchanged from their text.
TEST(PreferenciasIdaYVuelta, RandomValidCodesSurviveTextAndBack) {
  std::mt19937 rng(20240611);
  auto azar = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const char kCodigos[] = ".pxzoad123456789";
  int probados = 0;
  for (int vuelta = 0; vuelta < 20000; ++vuelta) {
    const int dias = azar(1, 7);
    const int horas = azar(1, 20);
    // Bounds are drawn in order and within the day because the reader swaps or cuts others, and
    // such a code would not come back unchanged.
    auto cota = [&](char& a, char& b) {
      int x = azar(0, 2 * horas), y = azar(0, 2 * horas);
      if (x > y) std::swap(x, y);
      a = char('0' + x);
      b = char('0' + y);
    };
    auto diaLetra = [&] { return char('A' + azar(0, dias - 1)); };
    char codigo[41] = {};
    const int objetivo = azar(0, 10);
    int n = 0;
    // n counts clauses. A refused draw leaves only the switch, so the loop draws again; a pair may
    // take n one past objetivo, but not past 10.
    while (n < objetivo) {
      char* q = codigo + 4 * n;
      switch (azar(0, 4)) {
        case 0:  // plain
          q[0] = azar(0, 3) ? diaLetra() : '@';
          q[1] = kCodigos[azar(0, 15)];
          cota(q[2], q[3]);
          ++n;
          break;
        case 1:  // number of days
          q[0] = char('0' + azar(1, dias));
          q[1] = kCodigos[azar(0, 15)];
          cota(q[2], q[3]);
          ++n;
          break;
        case 2:  // never two alternations in a row: the reader makes one of them
          // q[-4] is the day character of the clause before, which exists only when n is above 0.
          if (n > 0 && q[-4] == 'T') break;
          std::memcpy(q, "T@@@", 4);
          ++n;
          break;
        case 3:  // minimum free parts
          q[0] = azar(0, 1) ? diaLetra() : (azar(0, 1) ? '@' : char('0' + azar(1, dias)));
          q[1] = 'B';
          q[2] = char('0' + azar(1, 7));
          q[3] = '@';
          ++n;
          break;
        default:  // incompatible pair: needs two places, not the tenth alone
          if (n + 2 > 10) break;
          // Both ranges have a day or neither has: the reader drops the day of a pair that names
          // only the first.
          if (azar(0, 1)) {
            q[0] = q[4] = '@';
          } else {
            q[0] = azar(0, 3) ? diaLetra() : char('0' + azar(1, dias));
            q[4] = diaLetra();
          }
          q[1] = 'I';
          q[5] = 'i';
          cota(q[2], q[3]);
          cota(q[6], q[7]);
          n += 2;
          break;
      }
    }
    char texto[81];
    // A text that was cut lacks clauses and cannot give the same code back, so it is skipped.
    if (!PrefATexto(codigo, texto, sizeof texto)) continue;
    ++probados;
    char leido[41];
    TextoAPref(leido, texto, dias, horas);
    // All 40 bytes are compared, so the zeros after the last clause must match too.
    ASSERT_EQ(std::string(leido, 40), std::string(codigo, 40))
        << "text: " << texto << " dias " << dias << " horas " << horas;
  }
  // Guards against the skip above leaving the test with hardly any codes to compare.
  EXPECT_GT(probados, 5000);
}

}  // namespace
