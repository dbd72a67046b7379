// Preference evaluation against a timetable: special clauses, violation score,
// alternation and the preference count.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>

#include "core/preferencias.h"

using namespace vardes;

namespace {

// A model of 5 days x 6 hours; sessions are written into group 0's grid by hand.
class Evaluacion : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(m), 1);
    m.NumGrupos = 1;
    m.ListaGrupos[0].Id = 0;
    std::strcpy(m.ListaGrupos[0].Abrev, "1A");
  }
  int32_t* grupo() { return m.ListaGrupos[0].Ocupacion; }
  // Session `k` of line `linea` (subject `nomAsg`, group 0) alone in its ring,
  // over the given cells.
  TSesion& sesion(int k, int linea, int nomAsg, std::initializer_list<int> celdas) {
    TSesion& s = m.ListaSesiones[k];
    s.IndAsig = linea;
    s.IndNomAsg = nomAsg;
    s.IndGrupo = 0;
    s.Siguiente = k;
    s.Inicio = celdas.size() ? *celdas.begin() : -1;
    for (int c : celdas) grupo()[c] = k;
    m.UltimaSesion = std::max(m.UltimaSesion, k);
    return s;
  }
  Modelo m;
};

struct CasoEvaluar {
  const char* codigo;
  int candidata;
  char minimo;
  int faltan;
};

class EvaluarPrefCasos : public Evaluacion, public ::testing::WithParamInterface<CasoEvaluar> {};

// Monday's first two hours are occupied.
TEST_P(EvaluarPrefCasos, ShortfallOfTheFirstFailingClause) {
  sesion(0, 0, 0, {0, 1, 2, 3});
  const CasoEvaluar& c = GetParam();
  EXPECT_EQ(EvaluarPref(m, grupo(), c.codigo, c.candidata, c.minimo), c.faltan) << c.codigo;
}

INSTANTIATE_TEST_SUITE_P(Preferencias, EvaluarPrefCasos,
                         ::testing::Values(
                             // Number of days: Wednesday to Friday stay free.
                             CasoEvaluar{"2x04", 12, 'x', 0}, CasoEvaluar{"4x04", 12, 'x', 1},
                             CasoEvaluar{"4x04", 12, 'z', 0}, CasoEvaluar{"4x04", 12, 'p', 1},
                             CasoEvaluar{"4p04", 12, 'x', 0}, CasoEvaluar{"5z04", 4, 'z', 1},
                             CasoEvaluar{"", 12, 'p', 0},
                             // Incompatible pair every day: first hour and last two hours.
                             CasoEvaluar{"@I02@i8<", 10, 'x', 2}, CasoEvaluar{"@I02@i8<", 22, 'x', 0},
                             // Pair with days: Monday's first hour and Tuesday's last hour.
                             CasoEvaluar{"AI02Bi:<", 22, 'x', 2}, CasoEvaluar{"AI02Bi:<", 34, 'x', 0},
                             CasoEvaluar{"AI02Bi:<", 10, 'x', 0},
                             // Free parts without cuts: the one part is used by the candidate; a
                             // minimum above the parts becomes parts - 1.
                             CasoEvaluar{"@B1@", 14, 'x', 1}, CasoEvaluar{"@B2@", 14, 'x', 0},
                             // The first failing clause decides.
                             CasoEvaluar{"2x04@I02@i8<", 10, 'x', 2}, CasoEvaluar{"5x04@I02@i8<", 10, 'x', 1}));

TEST_F(Evaluacion, FreePartsOfTheCandidatesDay) {
  m.Cortes[0] = 3;  // two parts: hours 1-3 and 4-6
  sesion(0, 0, 0, {0, 1});
  sesion(1, 0, 0, {8, 9});
  EXPECT_EQ(EvaluarPref(m, grupo(), "@B1@", 4, 'x'), 1);   // Monday, both parts used
  EXPECT_EQ(EvaluarPref(m, grupo(), "@B1@", 14, 'x'), 0);  // Tuesday
  EXPECT_EQ(EvaluarPref(m, grupo(), "BB1@", 4, 'x'), 0);   // a Tuesday clause
  EXPECT_EQ(EvaluarPref(m, grupo(), "AB1@", 4, 'x'), 1);
  // m above the parts of the day becomes parts - 1.
  EXPECT_EQ(EvaluarPref(m, grupo(), "@B7@", 4, 'x'), 1);
  EXPECT_EQ(EvaluarPref(m, grupo(), "@B7@", 16, 'x'), 0);  // Tuesday: one part stays free
  // A number of days with "B" is no free-parts clause.
  EXPECT_EQ(EvaluarPref(m, grupo(), "2B1@", 4, 'x'), 0);
}

TEST_F(Evaluacion, SessionEvaluationCountsOnlyItsOwnLine) {
  sesion(0, 5, 0, {0, 1, 2, 3});     // another line on Monday
  sesion(1, 7, 1, {12, 13});         // the line's own session on Tuesday
  TSesion& s = sesion(2, 7, 1, {});  // the session being placed
  // Wednesday candidate: Monday does not count, Tuesday does.
  EXPECT_EQ(EvaluarPrefSesion(m, s, "4x04", 24, 'x'), 1);
  EXPECT_EQ(EvaluarPref(m, grupo(), "4x04", 24, 'x'), 2);
  // Without any entity the session is not judged.
  TSesion suelta = s;
  suelta.IndGrupo = VACIO;
  EXPECT_EQ(EvaluarPrefSesion(m, suelta, "4x04", 24, 'x'), 0);
}

TEST_F(Evaluacion, SessionEvaluationFallsBackToTeacherAndChosenRoom) {
  m.NumAulas = 1;
  m.ListaAulas[0].Id = 0;
  TSesion s{};
  s.IndAsig = 3;
  s.IndGrupo = s.IndGrupoReasig = s.IndProfeReasig = s.IndAulaReasig = VACIO;
  s.IndProfe = VACIO;
  s.IndProfeElegido = 0;  // taken only for a teacher set
  s.IndAula = VARIOS;
  s.IndAulaElegida = 0;
  TSesion& otra = m.ListaSesiones[0];
  otra.IndAsig = 3;
  for (int c = 0; c < 4; ++c) m.ListaAulas[0].Ocupacion[c] = 0;
  EXPECT_EQ(EvaluarPrefSesion(m, s, "5x04", 12, 'x'), 2);
}

TEST_F(Evaluacion, ViolationScoreNeverNegative) {
  // First two hours free every day: three days asked, five free.
  EXPECT_EQ(ContarIncumplePref(m, grupo(), "3x04"), 0);
  EXPECT_EQ(ContarIncumplePref(m, grupo(), ""), 0);
  sesion(0, 0, 0, {0, 1});    // Monday first hour
  sesion(1, 0, 0, {22, 23});  // Tuesday last hour
  // A pair with days whose two ranges are both used is worth 2, and the free
  // days of another clause do not cancel it.
  EXPECT_EQ(ContarIncumplePref(m, grupo(), "AI02Bi:<"), 2);
  EXPECT_EQ(ContarIncumplePref(m, grupo(), "3x04AI02Bi:<"), 2);
  // Days missing from a number-of-days clause.
  EXPECT_EQ(ContarIncumplePref(m, grupo(), "5x04"), 1);
  // Pair every day: the ranges in use, day by day.
  EXPECT_EQ(ContarIncumplePref(m, grupo(), "@I02@i8<"), 2);
}

TEST_F(Evaluacion, ViolationScoreOfFreePartsCountsEachDay) {
  m.Cortes[0] = 3;
  sesion(0, 0, 0, {0, 1});
  sesion(1, 0, 0, {8, 9});  // Monday: both parts used
  EXPECT_EQ(ContarIncumplePref(m, grupo(), "@B1@"), 1);
  EXPECT_EQ(ContarIncumplePref(m, grupo(), "AB1@"), 1);
  EXPECT_EQ(ContarIncumplePref(m, grupo(), "BB1@"), 0);
  EXPECT_EQ(ContarIncumplePref(m, grupo(), "@B2@"), 2);
  EXPECT_EQ(ContarIncumplePref(m, grupo(), "@B3@"), 1);  // m limited to parts - 1
}

// Alternation: line 0 with key records, subject 4 in group 0.
class Alternancia : public Evaluacion {
 protected:
  void SetUp() override {
    Evaluacion::SetUp();
    m.ListaClavesAsig = std::make_unique<TClaveAsig[]>(MaxAsig + RESERVA_LISTAS);
    m.NumAsig = 1;
    m.ListaAsig[0].Id = 0;
    m.ListaAsig[0].IndGrupo = 0;
    semanales(2);
  }
  void semanales(int n) { m.ListaClavesAsig[0].SesionesSemana = n; }
  // A placed session of the subject on day d, first hour.
  void enDia(int k, int d) { sesion(k, 0, 4, {12 * d, 12 * d + 1}); }
  int estado(int dia, int nivel) {
    TSesion& s = sesion(9, 0, 4, {});
    return EstadoAlternancia(m, s, 12 * dia + 2, nivel);
  }
};

TEST_F(Alternancia, TwoSessionsOnNeighbouringDays) {
  enDia(0, 1);  // Tuesday
  EXPECT_EQ(estado(0, 2), 0);
  EXPECT_EQ(estado(0, 3), 0);
  EXPECT_EQ(estado(0, 1), 1);
  EXPECT_EQ(estado(0, 0), 3);
  EXPECT_EQ(estado(3, 2), 3);  // Thursday: no neighbour
  std::strcpy(m.ListaAsig[0].Pref, "T@@@");
  EXPECT_EQ(estado(0, 0), -1);
  EXPECT_EQ(estado(3, 0), 2);
}

TEST_F(Alternancia, LevelOneBreaksOnThreeDaysInARow) {
  semanales(3);
  enDia(0, 1);                 // Tuesday
  enDia(1, 2);                 // Wednesday
  EXPECT_EQ(estado(0, 1), 0);  // Monday before both
  EXPECT_EQ(estado(3, 1), 0);  // Thursday after both
  EXPECT_EQ(estado(4, 1), 1);
  EXPECT_EQ(estado(4, 2), 3);
}

TEST_F(Alternancia, LevelOneBreaksBetweenTwoDays) {
  semanales(3);
  enDia(0, 0);                 // Monday
  enDia(1, 2);                 // Wednesday
  EXPECT_EQ(estado(1, 1), 0);  // Tuesday between them
  EXPECT_EQ(estado(3, 1), 1);  // Thursday after Wednesday only
  EXPECT_EQ(estado(3, 2), 0);  // which level 2 does not allow
}

TEST_F(Alternancia, OddWeekAlternatesOnEvenDays) {
  semanales(3);
  std::strcpy(m.ListaAsig[0].Pref, "Ax02T@@@");
  EXPECT_EQ(estado(1, 0), -1);  // Tuesday
  EXPECT_EQ(estado(3, 2), -1);  // Thursday
  EXPECT_EQ(estado(2, 0), 2);   // Wednesday: a correct day
  EXPECT_EQ(estado(0, 0), 2);
  enDia(0, 3);  // a session misplaced on Thursday
  EXPECT_EQ(estado(2, 0), -1);
  EXPECT_EQ(estado(4, 0), -1);
  EXPECT_EQ(estado(0, 0), 2);
}

TEST_F(Alternancia, NoTestApplies) {
  enDia(0, 1);
  m.ListaAsig[0].Tipo = 'G';
  EXPECT_EQ(estado(0, 2), 3);
  m.ListaAsig[0].Tipo = 0;
  semanales(1);
  EXPECT_EQ(estado(0, 2), 3);
  semanales(4);  // 5 - 4 days to spare: too few
  EXPECT_EQ(estado(0, 2), 3);
  semanales(2);
  m.Dias = 3;
  EXPECT_EQ(estado(0, 2), 0);
  semanales(3);
  EXPECT_EQ(estado(0, 2), 3);
  m.Dias = 2;
  semanales(2);
  EXPECT_EQ(estado(0, 2), 3);
  m.Dias = 5;
  m.ListaClavesAsig.reset();  // no keys: no weekly count
  EXPECT_EQ(estado(0, 2), 3);
}

TEST_F(Alternancia, NeighbourFoundThroughItsRing) {
  // Tuesday holds a connection ring: session 0 (another subject) whose ring
  // also holds session 1, of the same subject and group.
  sesion(0, 1, 8, {12, 13});
  sesion(1, 2, 4, {});
  m.ListaSesiones[0].Siguiente = 1;
  m.ListaSesiones[1].Siguiente = 0;
  EXPECT_EQ(estado(0, 2), 0);
  m.ListaSesiones[1].IndGrupo = 3;  // another group's session
  EXPECT_EQ(estado(0, 2), 3);
}

TEST_F(Alternancia, BrokenRingDoesNotHang) {
  sesion(0, 1, 8, {12, 13});
  sesion(1, 1, 8, {});
  m.ListaSesiones[0].Siguiente = 1;
  m.ListaSesiones[1].Siguiente = 1;  // never returns to 0
  EXPECT_EQ(estado(0, 2), 3);
  m.ListaSesiones[1].Siguiente = 50000;  // out of the array
  EXPECT_EQ(estado(0, 2), 3);
}

// The count: teacher PEPE forbids Monday's first half-hour; line 0 alone and
// lines 1 and 2 in connection 7.
class Recuento : public Evaluacion {
 protected:
  void SetUp() override {
    Evaluacion::SetUp();
    m.NumProfes = 2;
    m.ListaProfes[0].Id = 0;
    std::strcpy(m.ListaProfes[0].Abrev, "PEPE");
    m.ListaProfes[0].Cuadro[0] = 'x';
    m.ListaProfes[1].Id = 1;
    std::strcpy(m.ListaProfes[1].Abrev, "ANA");
    m.NumAsig = 3;
    const char* profes[] = {"PEPE", "PEPE", "ANA"};
    for (int i = 0; i < 3; ++i) {
      TAsig& a = m.ListaAsig[i];
      a.Id = i;
      std::strcpy(a.Asig, "MAT");
      std::strcpy(a.Grup, "1A");
      std::strcpy(a.Prof, profes[i]);
      a.IndGrupo = 0;
      a.IndProfe = i < 2 ? 0 : 1;
    }
    m.ListaAsig[1].NCon = m.ListaAsig[2].NCon = 7;
    std::strcpy(m.ListaAsig[2].Pref, "Bz02");
  }
  TRecuentoHora tabla[MAX_RECUENTO];
};

TEST_F(Recuento, ConnectionCountsOnceAsAWhole) {
  RecuentoPreferencias(m, "*", "*", "*", "*", TipoRecuento::Asignaturas, tabla);
  // Two strings: line 0, and the connection.
  EXPECT_EQ(tabla[0].LibresPrimera, 0);
  EXPECT_EQ(tabla[0].ProhibidasPrimera, 2);
  EXPECT_EQ(tabla[0].LibresSegunda, 2);
  EXPECT_EQ(tabla[6].LibresPrimera, 1);  // Tuesday first hour: the connection forbids it
  EXPECT_EQ(tabla[6].ProhibidasPrimera, 1);
  EXPECT_EQ(tabla[29].LibresSegunda, 2);
  EXPECT_EQ(tabla[29].ProhibidasSegunda, 0);
  EXPECT_EQ(tabla[30].LibresPrimera, 0);  // beyond the week: cleared, untouched
}

TEST_F(Recuento, PatternsChooseTheLines) {
  // Only ANA's line matches; it brings its whole connection.
  RecuentoPreferencias(m, "*", "*", "ANA", "*", TipoRecuento::Asignaturas, tabla);
  EXPECT_EQ(tabla[0].ProhibidasPrimera, 1);
  EXPECT_EQ(tabla[6].ProhibidasPrimera, 1);
  EXPECT_EQ(tabla[1].LibresPrimera, 1);
  RecuentoPreferencias(m, "LEN", "*", "*", "*", TipoRecuento::Asignaturas, tabla);
  EXPECT_EQ(tabla[1].LibresPrimera, 0);
}

TEST_F(Recuento, EntitiesCountTheirStringsAsTheyStand) {
  std::strcpy(m.ListaProfes[1].Pref, "@x0<");  // not applied by the count
  RecuentoPreferencias(m, "*", "*", "*", "*", TipoRecuento::Profes, tabla);
  EXPECT_EQ(tabla[0].ProhibidasPrimera, 1);
  EXPECT_EQ(tabla[0].LibresPrimera, 1);
  EXPECT_EQ(tabla[0].LibresSegunda, 2);
  RecuentoPreferencias(m, "*", "*", "P*", "*", TipoRecuento::Profes, tabla);
  EXPECT_EQ(tabla[0].LibresSegunda, 1);
  RecuentoPreferencias(m, "*", "*", "*", "*", TipoRecuento::Grupos, tabla);
  EXPECT_EQ(tabla[0].LibresPrimera, 1);
}

TEST_F(Recuento, RoomDigitsCountInNeither) {
  m.NumAulas = 1;
  m.ListaAulas[0].Id = 0;
  m.ListaAulas[0].Cuadro[0] = '3';
  m.ListaAulas[0].Cuadro[1] = 'z';
  RecuentoPreferencias(m, "*", "*", "*", "*", TipoRecuento::Aulas, tabla);
  EXPECT_EQ(tabla[0].LibresPrimera + tabla[0].ProhibidasPrimera, 0);
  EXPECT_EQ(tabla[0].ProhibidasSegunda, 1);
  EXPECT_EQ(tabla[1].LibresPrimera, 1);
}

}  // namespace
