// Availability strings: applying codes, merging, room capacity, free cells and
// the combined availability of a subject line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/cuadros.h"

using namespace vardes;

namespace {

// A string of 280 cells filled with `relleno`.
std::string cuadro(char relleno = '.') {
  return std::string(MAX_CELDAS, relleno);
}

struct CasoMezcla {
  int modo;
  char destino;
  char origen;
  char resultado;
};

class MezclarCuadroCasos : public ::testing::TestWithParam<CasoMezcla> {};

TEST_P(MezclarCuadroCasos, OneCell) {
  const CasoMezcla& c = GetParam();
  std::string d = cuadro(), o = cuadro();
  d[7] = c.destino;
  o[7] = c.origen;
  MezclarCuadro(d.data(), o.data(), c.modo, 5, 6);
  EXPECT_EQ(d[7], c.resultado) << "mode " << c.modo << " target " << c.destino << " source " << c.origen;
}

INSTANTIATE_TEST_SUITE_P(Cuadros, MezclarCuadroCasos,
                         ::testing::Values(
                             // Mode 0: severity by character code; marks and digits of the source ignored.
                             CasoMezcla{0, 'o', 'p', 'p'}, CasoMezcla{0, 'z', 'x', 'z'}, CasoMezcla{0, '3', 'p', 'p'},
                             CasoMezcla{0, '.', 'x', 'x'}, CasoMezcla{0, 'x', 'z', 'z'}, CasoMezcla{0, 'p', '.', 'p'},
                             CasoMezcla{0, '.', 'a', '.'}, CasoMezcla{0, '.', 'o', '.'}, CasoMezcla{0, '.', '3', '.'},
                             CasoMezcla{0, 'a', 'p', 'p'}, CasoMezcla{0, 'p', 'o', 'p'},
                             // Mode 1: marks only.
                             CasoMezcla{1, '.', 'd', '.'}, CasoMezcla{1, 'a', 'd', 'd'}, CasoMezcla{1, '.', 'a', 'a'},
                             CasoMezcla{1, 'd', 'a', 'a'}, CasoMezcla{1, 'p', 'a', 'p'}, CasoMezcla{1, 'p', 'o', 'o'},
                             CasoMezcla{1, 'x', 'o', 'x'}, CasoMezcla{1, '.', 'x', '.'}, CasoMezcla{1, '.', 'p', '.'},
                             // Mode 2: everything but room digits.
                             CasoMezcla{2, '.', 'd', 'd'}, CasoMezcla{2, 'a', 'd', 'a'}, CasoMezcla{2, 'd', 'a', 'a'},
                             CasoMezcla{2, '.', 'x', 'x'}, CasoMezcla{2, 'o', 'p', 'p'}, CasoMezcla{2, 'p', 'o', 'o'},
                             CasoMezcla{2, 'z', 'o', 'z'}, CasoMezcla{2, '.', '4', '.'},
                             // Other modes change nothing.
                             CasoMezcla{3, '.', 'x', '.'}, CasoMezcla{-1, '.', 'x', '.'}));

TEST(MezclarCuadro, TouchesOnlyTheWeeksCells) {
  std::string d = cuadro(), o = cuadro('z');
  MezclarCuadro(d.data(), o.data(), 0, 5, 6);
  EXPECT_EQ(d.substr(0, 60), std::string(60, 'z'));
  EXPECT_EQ(d.substr(60), std::string(220, '.'));
}

TEST(AplicarPref, WritesPlainClausesOverTheirRanges) {
  std::string c = cuadro();
  // Monday 2nd-3rd hours forbidden; every day first hour avoided; Tuesday
  // first half-hour a start mark; number of days, alternation, pair and "B"
  // clauses write nothing.
  AplicarPref(c.data(), "Ax26@p02Ba013x04T@@@@B2@AI02Bi24", 1, 5, 6);
  EXPECT_EQ(c.substr(0, 12), "ppxxxx......");
  EXPECT_EQ(c.substr(12, 12), "ap..........");
  for (std::size_t d = 2; d < 5; ++d) EXPECT_EQ(c.substr(12 * d, 12), "pp..........") << d;
  EXPECT_EQ(c.substr(60), std::string(220, '.'));
}

TEST(AplicarPref, FlagZeroLeavesMarksOut) {
  std::string c = cuadro();
  AplicarPref(c.data(), "Ao02Ax24Ba02", 0, 5, 6);
  EXPECT_EQ(c.substr(0, 12), "..xx........");
  EXPECT_EQ(c.substr(12, 12), std::string(12, '.'));
}

TEST(AplicarPref, LaterClausesWinAndBoundsAreLimited) {
  std::string c = cuadro();
  AplicarPref(c.data(), "Ax0<Ap24", 1, 5, 6);
  EXPECT_EQ(c.substr(0, 12), "xxppxxxxxxxx");
  // A day beyond the week and a range past the end of the day write nothing
  // outside the week's cells.
  std::string e = cuadro();
  AplicarPref(e.data(), "Fx02Ax0h", 1, 5, 6);
  EXPECT_EQ(e.substr(0, 12), std::string(12, 'x'));
  EXPECT_EQ(e.substr(12), std::string(268, '.'));
}

TEST(AplicarPref, RoomDigitsAreWritten) {
  std::string c = cuadro();
  AplicarPref(c.data(), "@302", 0, 2, 6);
  EXPECT_EQ(c.substr(0, 2), "33");
  EXPECT_EQ(c.substr(12, 2), "33");
}

TEST(MezclarPref, AppliesWithTheModeAsFlag) {
  std::string c = cuadro();
  c[0] = 'x';
  MezclarPref(c.data(), "Ap04Bo02", 0, 5, 6);
  EXPECT_EQ(c.substr(0, 4), "xppp");
  EXPECT_EQ(c.substr(12, 2), "..");  // mode 0: no marks
  MezclarPref(c.data(), "Ap04Bo02", 2, 5, 6);
  EXPECT_EQ(c.substr(12, 2), "oo");
}

struct CasoCapacidad {
  const char* celdas;
  int capacidad;
};

class CapacidadCuadroCasos : public ::testing::TestWithParam<CasoCapacidad> {};

TEST_P(CapacidadCuadroCasos, MinimumOverTheSpan) {
  std::string c = cuadro();
  const std::string s = GetParam().celdas;
  c.replace(10, s.size(), s);
  EXPECT_EQ(CapacidadCuadro(c.data(), 10, static_cast<int>(s.size())), GetParam().capacidad) << GetParam().celdas;
}

INSTANTIATE_TEST_SUITE_P(Cuadros, CapacidadCuadroCasos,
                         ::testing::Values(CasoCapacidad{"345", 3}, CasoCapacidad{"33.", 1}, CasoCapacidad{"9z9", 0},
                                           CasoCapacidad{"", 9}, CasoCapacidad{"9", 9}, CasoCapacidad{"pxado", 1},
                                           // A room marked "0" takes no session.
                                           CasoCapacidad{"505", 0}, CasoCapacidad{"0", 0}));

TEST(CapacidadCuadro, SpanIsKeptInsideTheString) {
  std::string c = cuadro('5');
  c[279] = '2';
  EXPECT_EQ(CapacidadCuadro(c.data(), 270, 100), 2);
  EXPECT_EQ(CapacidadCuadro(c.data(), -5, 6), 5);
  EXPECT_EQ(CapacidadCuadro(c.data(), 300, 4), 9);
  EXPECT_EQ(CapacidadCuadro(c.data(), 3, -4), 9);
}

TEST(CeldasDisponibles, CountsCellsAndDigits) {
  std::string c = cuadro();
  EXPECT_EQ(CeldasDisponibles(c.data(), nullptr, 5, 6), 60);
  c[0] = 'x';
  c[1] = 'z';
  c[2] = '3';
  c[3] = 'o';
  c[59] = 'p';
  c[60] = 'x';  // outside the week
  EXPECT_EQ(CeldasDisponibles(c.data(), nullptr, 5, 6), 60 - 2 + 2);
  EXPECT_EQ(CeldasDisponibles(c.data(), "", 5, 6), 60);
  // Plain clauses of the code are merged first (mode 0).
  EXPECT_EQ(CeldasDisponibles(c.data(), "Ex0<", 5, 6), 48);  // Friday forbidden
}

TEST(CeldasDisponibles, NumberOfDaysClausesReserveTheirRange) {
  const std::string c = cuadro();
  EXPECT_EQ(CeldasDisponibles(c.data(), "3x04", 5, 6), 48);
  // A digit above the week counts the week's days only.
  EXPECT_EQ(CeldasDisponibles(c.data(), "9x04", 5, 6), 40);
  // Forbidden cells inside the range are not reserved twice, up to the reserve.
  EXPECT_EQ(CeldasDisponibles(c.data(), "Ax023x04", 5, 6), 60 - 2 - 12 + 2);
  EXPECT_EQ(CeldasDisponibles(c.data(), "@x023x04", 5, 6), 60 - 10 - 12 + 10);
  std::string todo = cuadro('z');
  EXPECT_EQ(CeldasDisponibles(todo.data(), "1x04", 5, 6), 0);
}

// A small model: teacher 0, group 0, room 0 and three lines, two of them in
// connection 7.
class CuadroAsigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(m), 1);
    m.NumProfes = m.NumGrupos = m.NumAulas = 1;
    m.ListaProfes[0].Id = 0;
    m.ListaGrupos[0].Id = 0;
    m.ListaAulas[0].Id = 0;
    m.NumAsig = 3;
    for (int i = 0; i < 3; ++i) {
      TAsig& a = m.ListaAsig[i];
      a.Id = i;
      a.IndProfe = 0;
      a.IndGrupo = 0;
      a.IndAula = VACIO;
    }
    m.ListaAsig[1].NCon = 7;
    m.ListaAsig[2].NCon = 7;
  }
  std::string combinado(int linea, int modo) {
    std::string d = cuadro();
    CuadroAsig(m, m.ListaAsig[linea], d.data(), modo);
    return d;
  }
  Modelo m;
};

TEST_F(CuadroAsigTest, MergesLineTeacherGroupAndRoom) {
  m.ListaProfes[0].Cuadro[0] = 'x';
  std::strcpy(m.ListaGrupos[0].Pref, "Ap24");
  m.ListaAsig[0].Cuadro[5] = 'z';
  m.ListaAsig[0].IndAula = 0;
  m.ListaAulas[0].Cuadro[6] = 'p';
  const std::string d = combinado(0, 0);
  EXPECT_EQ(d.substr(0, 8), "x.pp.zp.");
  EXPECT_EQ(d.substr(8), std::string(272, '.'));
}

TEST_F(CuadroAsigTest, LinesOwnMarksComeLast) {
  // The teacher's "p" wins over the line's "a" but not over its "o", which
  // the line's code writes again after the teacher's.
  std::strcpy(m.ListaProfes[0].Pref, "Ap02");
  std::strcpy(m.ListaAsig[0].Pref, "Aa02");
  EXPECT_EQ(combinado(0, 2).substr(0, 2), "pp");
  std::strcpy(m.ListaAsig[0].Pref, "Ao02");
  EXPECT_EQ(combinado(0, 2).substr(0, 2), "oo");
}

TEST_F(CuadroAsigTest, ConnectionMergesEveryMemberLine) {
  m.ListaAsig[0].Cuadro[0] = 'z';  // not in the connection
  m.ListaAsig[1].Cuadro[1] = 'x';
  std::strcpy(m.ListaAsig[2].Pref, "Bz02");
  m.ListaAsig[2].IndProfe = VARIOS;  // no teacher grid of its own
  const std::string d = combinado(1, 0);
  EXPECT_EQ(d.substr(0, 2), ".x");
  EXPECT_EQ(d.substr(12, 2), "zz");
  EXPECT_EQ(combinado(2, 0), d);
  EXPECT_EQ(combinado(0, 0).substr(0, 2), "z.");
}

TEST_F(CuadroAsigTest, StrayIndicesAreNotFollowed) {
  m.ListaAsig[0].IndProfe = 5000;  // beyond the capacity, below VARIOS
  m.ListaAsig[0].IndGrupo = -3;
  EXPECT_EQ(combinado(0, 0), cuadro());
}

}  // namespace
