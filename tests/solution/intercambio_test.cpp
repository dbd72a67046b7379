// Swapping two bands of the week: hours on every day, patterns that pick the
// sessions, bands that do not pair up, and a refusal that restores everything.
#include <gtest/gtest.h>

#include <vector>

#include "generation/manual.h"
#include "solution/intercambio.h"
#include "tests/solution/escuela_solucion.h"

namespace vardes::prueba {
namespace {

struct Intercambio : ::testing::Test {
  EscuelaSolucion s;
  AnfitrionPrueba h;
  Generador g{s.m, h};
  int respuesta = 1;
  int dialogos = 0;
  EdicionManual ed{s.m, g, Dialogos()};

  DialogosManual Dialogos() {
    DialogosManual d;
    d.VerCambios = [this](const MensajesCambios&) {
      ++dialogos;
      return respuesta;
    };
    return d;
  }
  int Inicio(int sesion) { return s.m.ListaSesiones[sesion].Inicio; }
  std::vector<int> Inicios() {
    std::vector<int> v;
    for (int i = 0; i <= s.m.UltimaSesion; ++i) v.push_back(Inicio(i));
    return v;
  }
  static BandasIntercambio Horas(int a, int b) {
    BandasIntercambio x;
    x.Hora1 = a;
    x.Hora2 = b;
    return x;
  }
};

TEST_F(Intercambio, TheFirstAndThirdHoursChangePlaceOnEveryDay) {
  EXPECT_NE(IntercambiarHoras(s.m, ed, Horas(0, 2)), 2);
  EXPECT_EQ(Inicio(s.sMat), s.e.Celda(0, 2));  // a two-hour block keeps its length
  EXPECT_EQ(Inicio(s.sLen), s.e.Celda(0, 0));
  EXPECT_EQ(Inicio(s.sIngB), s.e.Celda(0, 2));
  EXPECT_EQ(Inicio(s.sIngA), s.e.Celda(1, 2));
  EXPECT_EQ(Inicio(s.sRel), s.e.Celda(4, 2));
  EXPECT_EQ(Inicio(s.sFr), s.e.Celda(2, 4));  // outside both bands
  EXPECT_EQ(s.m.SolucionModificada, 1);
}

TEST_F(Intercambio, PatternsPickTheSessionsByEveryTeacherTheyHave) {
  BandasIntercambio b = Horas(0, 2);
  b.Prof = "LUI";  // 1A's ING is LUI's but reassigned to ANA: it stays
  EXPECT_NE(IntercambiarHoras(s.m, ed, b), 2);
  EXPECT_EQ(Inicio(s.sIngB), s.e.Celda(0, 2));
  EXPECT_EQ(Inicio(s.sIngA), s.e.Celda(1, 0));
  EXPECT_EQ(Inicio(s.sMat), s.e.Celda(0, 0));
}

TEST_F(Intercambio, BandsThatDoNotPairUpDoNothing) {
  const auto antes = Inicios();
  BandasIntercambio una = Horas(0, 2);
  una.Dia1 = 1;  // Tuesday's first hour with the third hour of every day
  EXPECT_EQ(IntercambiarHoras(s.m, ed, una), 0);
  EXPECT_EQ(IntercambiarHoras(s.m, ed, Horas(1, 1)), 0);
  EXPECT_EQ(IntercambiarHoras(s.m, ed, Horas(0, 9)), 0);
  EXPECT_EQ(Inicios(), antes);
  EXPECT_EQ(dialogos, 0);
}

TEST_F(Intercambio, AnImpossibleSwapIsExplainedAndLeavesEveryBlockWhereItWas) {
  // PEP's Monday first hour (MAT, two hours) onto the third, where 1A's fixed LEN stays.
  BandasIntercambio b = Horas(0, 2);
  b.Dia1 = b.Dia2 = 0;
  b.Prof = "PEP";
  s.m.SolucionModificada = 0;
  const auto antes = Inicios();
  EXPECT_EQ(IntercambiarHoras(s.m, ed, b), 2);
  EXPECT_EQ(dialogos, 1);
  EXPECT_EQ(Inicios(), antes);
  EXPECT_EQ(s.m.SolucionModificada, 0);
}

}  // namespace
}  // namespace vardes::prueba
