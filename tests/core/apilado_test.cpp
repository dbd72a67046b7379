// Stacking: sessions and rings from the lines' patterns and the connection
// matrices, the capacity of 20,000 sessions, and the state stacking leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "claves_prueba.h"
#include "core/apilado.h"

using namespace vardes;
using namespace vardes::prueba;

namespace {

constexpr int16_t V16 = static_cast<int16_t>(VACIO);

// Checks what stacking promises for sessions 0..UltimaSesion: each ring
// occupies consecutive indices, its first member points to its last and every
// other to the one before; every session unplaced; every grid empty.
::testing::AssertionResult ApiladoCorrecto(const Modelo& m) {
  for (int i = 0; i <= m.UltimaSesion;) {
    const int ultima = m.ListaSesiones[i].Siguiente;
    if (ultima < i || ultima > m.UltimaSesion)
      return ::testing::AssertionFailure() << "ring at " << i << " points to " << ultima;
    for (int k = i + 1; k <= ultima; ++k)
      if (m.ListaSesiones[k].Siguiente != k - 1)
        return ::testing::AssertionFailure() << "session " << k << " does not point back";
    i = ultima + 1;
  }
  for (int i = 0; i <= m.UltimaSesion; ++i)
    if (m.ListaSesiones[i].Inicio != -1) return ::testing::AssertionFailure() << "session " << i << " placed";
  const std::vector<int32_t> celdas = prueba::TodasLasCeldas(m);
  if (std::any_of(celdas.begin(), celdas.end(), [](int32_t c) { return c != -1; }))
    return ::testing::AssertionFailure() << "a grid is not empty";
  return ::testing::AssertionSuccess();
}

TEST(Apila, ABlockAndASingleOfALineWithoutConnection) {
  auto m = ModeloBase();
  Preparacion p;
  TrabajoNumeracion t;
  DatosLinea d;
  d.grup = "G1";
  d.prof = "T2";
  d.aula = "R1";
  d.sesi = "21";
  const int linea = NuevaLinea(*m, d);
  m->ListaAulas[0].Edificio()[0] = 'B';
  ASSERT_EQ(Preparar(*m, p, t), 1);
  ASSERT_EQ(m->UltimaSesion, 2);
  const TSesion* s = m->ListaSesiones.get();
  EXPECT_EQ(s[0].Siguiente, 1);
  EXPECT_EQ(s[1].Siguiente, 0);
  EXPECT_EQ(s[2].Siguiente, 2);
  EXPECT_EQ(s[0].PosBloque, 0);
  EXPECT_EQ(s[1].PosBloque, 1);
  EXPECT_EQ(s[0].LongBloque, 2);
  EXPECT_EQ(s[1].LongBloque, 2);
  EXPECT_EQ(s[0].IdBloque, s[1].IdBloque);
  EXPECT_NE(s[0].IdBloque, V16);
  EXPECT_EQ(s[2].IdBloque, V16);
  EXPECT_EQ(s[2].LongBloque, 1);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(s[k].ColConex, k);
    EXPECT_EQ(s[k].FilaConex, 0);
    EXPECT_EQ(s[k].IndAsig, linea);
    EXPECT_EQ(s[k].IndGrupo, 0);
    EXPECT_EQ(s[k].IndProfe, 1);
    EXPECT_EQ(s[k].IndAula, 0);
    EXPECT_EQ(s[k].Duracion, 2);
    EXPECT_EQ(s[k].Edificio, 'B');  // the room's building: the line has none
    EXPECT_EQ(s[k].NCon, V16);
  }
  EXPECT_TRUE(ApiladoCorrecto(*m));
  EXPECT_EQ(m->HaySolucion, 1);
  EXPECT_TRUE(t.OrdenAsig.empty());
  // The key pattern is consumed only where it paired with the connection's.
  EXPECT_EQ(DameClaveAsig(*m, linea)->Sesiones[0], 4);
}

TEST(Apila, TwoLinesOfAnOrdinaryConnectionMakeOneRing) {
  auto m = ModeloBase();
  Preparacion p;
  TrabajoNumeracion t;
  DatosLinea d;
  d.sesi = d.sesicon = "2";
  d.ncon = 7;
  d.grup = "G1";
  const int a = NuevaLinea(*m, d);
  d.grup = "G2";
  const int b = NuevaLinea(*m, d);
  ASSERT_EQ(Preparar(*m, p, t), 1);
  ASSERT_EQ(m->UltimaSesion, 3);  // no own sessions
  const TSesion* s = m->ListaSesiones.get();
  const int filas[] = {0, 1, 0, 1}, columnas[] = {0, 0, 1, 1};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(s[k].FilaConex, filas[k]);
    EXPECT_EQ(s[k].ColConex, columnas[k]);
    EXPECT_EQ(s[k].IndAsig, filas[k] == 0 ? a : b);
    EXPECT_EQ(s[k].NCon, 7);
    EXPECT_EQ(s[k].PosBloque, columnas[k]);
    EXPECT_EQ(s[k].LongBloque, 2);
  }
  EXPECT_EQ(s[0].Siguiente, 3);
  EXPECT_EQ(s[3].Siguiente, 2);
  EXPECT_TRUE(ApiladoCorrecto(*m));
  EXPECT_EQ(DameClaveAsig(*m, a)->Sesiones[0], '*');
}

TEST(Apila, EmptyCellsOfAColumnGroupBecomePlaceholders) {
  auto m = ModeloBase();
  Preparacion p;
  TrabajoNumeracion t;
  DatosLinea d;
  d.ncon = 7;
  d.sesi = d.sesicon = "111";
  d.grup = "G1";
  const int a = NuevaLinea(*m, d);
  d.sesi = d.sesicon = "1.1";
  d.grup = "G2";
  NuevaLinea(*m, d);
  ASSERT_EQ(Preparar(*m, p, t), 1);
  ASSERT_EQ(m->UltimaSesion, 5);               // three columns of two rows
  const TSesion& hueco = m->ListaSesiones[3];  // row 1 of column 1
  EXPECT_EQ(hueco.IndAsig, VACIO);
  EXPECT_EQ(hueco.NCon, 7);  // from the line met before it
  EXPECT_EQ(hueco.FilaConex, 1);
  EXPECT_EQ(hueco.ColConex, 1);
  EXPECT_EQ(hueco.Siguiente, 2);
  EXPECT_EQ(m->ListaSesiones[2].IndAsig, a);
  EXPECT_EQ(m->ListaSesiones[2].Siguiente, 3);
  EXPECT_TRUE(ApiladoCorrecto(*m));
}

TEST(Apila, AColumnEmptyInEveryRowGivesNoSession) {
  auto m = ModeloBase();
  Preparacion p;
  TrabajoNumeracion t;
  DatosLinea d;
  d.ncon = 7;
  d.sesi = d.sesicon = "1.1";
  NuevaLinea(*m, d);
  NuevaLinea(*m, d);
  ASSERT_EQ(Preparar(*m, p, t), 1);
  EXPECT_EQ(m->UltimaSesion, 3);
  for (int i = 0; i <= 3; ++i) EXPECT_NE(m->ListaSesiones[i].IndAsig, VACIO);
}

struct CasoPatron {
  const char* sesi;
  int mediasHoras;
  int sesiones;
  int duracion;      // of each session
  int largoPrimera;  // LongBloque of the first session
};

class ApilarPatron : public ::testing::TestWithParam<CasoPatron> {};

// Marks ('(' ')' '.') make no session; lengths make one session per unit.
TEST_P(ApilarPatron, MakesOneSessionPerUnitOfEachLength) {
  const CasoPatron& c = GetParam();
  auto m = ModeloBase();
  m->MediasHoras = c.mediasHoras;
  Preparacion p;
  TrabajoNumeracion t;
  DatosLinea d;
  d.sesi = c.sesi;
  NuevaLinea(*m, d);
  ASSERT_EQ(Preparar(*m, p, t), 1);
  // No session leaves the one cleared record (UltimaSesion 0) a data set
  // without sessions keeps.
  int reales = 0;
  for (int i = 0; i <= m->UltimaSesion; ++i) reales += SesionReal(m->ListaSesiones[i]);
  ASSERT_EQ(reales, c.sesiones);
  ASSERT_EQ(m->UltimaSesion, std::max(c.sesiones - 1, 0));
  for (int i = 0; i < c.sesiones; ++i) EXPECT_EQ(m->ListaSesiones[i].Duracion, c.duracion) << i;
  if (c.sesiones > 0) {
    EXPECT_EQ(m->ListaSesiones[0].LongBloque, c.largoPrimera);
  }
  EXPECT_TRUE(ApiladoCorrecto(*m));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ApilarPatron,
    ::testing::Values(CasoPatron{"21", 0, 3, 2, 2}, CasoPatron{"2.1", 0, 3, 2, 2}, CasoPatron{"(1.1)", 0, 2, 2, 1},
                      CasoPatron{"(11)", 0, 2, 2, 1}, CasoPatron{".", 0, 0, 0, 0}, CasoPatron{"1)", 0, 1, 2, 1},
                      CasoPatron{"\xBD", 1, 1, 1, 1}, CasoPatron{"1\xBD", 1, 3, 1, 3}, CasoPatron{"2", 1, 4, 1, 4},
                      // A "0" makes no session; the digits after it make theirs.
                      CasoPatron{"101", 0, 2, 2, 1}, CasoPatron{"0211", 0, 4, 2, 2}, CasoPatron{"1012", 0, 4, 2, 1}));

TEST(Apila, AConnectionComesBeforeItsFirstLinesOwnSessions) {
  auto m = ModeloBase();
  Preparacion p;
  TrabajoNumeracion t;
  DatosLinea d;
  d.ncon = 4;
  d.sesi = "21";
  d.sesicon = "1";
  const int a = NuevaLinea(*m, d);
  d.sesi = "1";
  const int b = NuevaLinea(*m, d);
  ASSERT_EQ(Preparar(*m, p, t), 1);
  // b is easier and comes first: the connection (rows a, b), b has nothing
  // left, then a's own block of two.
  ASSERT_EQ(m->UltimaSesion, 3);
  EXPECT_EQ(m->ListaSesiones[0].IndAsig, a);
  EXPECT_EQ(m->ListaSesiones[1].IndAsig, b);
  EXPECT_EQ(m->ListaSesiones[0].NCon, 4);
  EXPECT_EQ(m->ListaSesiones[2].IndAsig, a);
  EXPECT_EQ(m->ListaSesiones[2].NCon, V16);
  EXPECT_EQ(m->ListaSesiones[2].LongBloque, 2);
  EXPECT_EQ(m->ListaSesiones[3].ColConex, 1);
  EXPECT_TRUE(ApiladoCorrecto(*m));
}

// Lines whose sessions number `total` (lines of "11" and one "1" for an odd total).
std::unique_ptr<Modelo> Sesiones(int total) {
  auto m = ModeloBase();
  DatosLinea d;
  d.sesi = "11";
  for (int k = 0; k < total / 2; ++k) NuevaLinea(*m, d);
  if (total % 2) {
    d.sesi = "1";
    NuevaLinea(*m, d);
  }
  return m;
}

TEST(Apila, TwentyThousandSessionsStack) {
  auto m = Sesiones(MaxSesiones);
  Preparacion p;
  TrabajoNumeracion t;
  ASSERT_EQ(Preparar(*m, p, t), 1);
  EXPECT_EQ(m->UltimaSesion, MaxSesiones - 1);
  EXPECT_TRUE(ApiladoCorrecto(*m));
}

TEST(Apila, OneMoreFailsWithNothingMade) {
  auto m = Sesiones(MaxSesiones);
  m->ListaAsig[0].Sesi[2] = '1';  // the first line has "111"
  Preparacion p;
  AvisosGrabados av;
  p.avisos = &av;
  TrabajoNumeracion t;
  LimpiarSesiones(*m, 1);
  ASSERT_EQ(Claves(*m, p), 1);
  ASSERT_EQ(Numerar(*m, p, t), 1);
  EXPECT_EQ(ContarSesionesApila(*m, t), MaxSesiones + 1);
  EXPECT_EQ(Apila(*m, p, t), 0);
  ASSERT_EQ(av.mensajes.size(), 1u);
  EXPECT_EQ(av.mensajes[0], "MEMORIA INSUFICIENTE EN APILA");
  EXPECT_EQ(m->UltimaSesion, 0);
  EXPECT_EQ(m->ListaSesiones[0].IndAsig, VACIO);
  EXPECT_EQ(m->ListaSesiones[MaxSesiones - 1].IndAsig, VACIO);
  EXPECT_EQ(m->HaySolucion, 0);
  EXPECT_EQ(t.OrdenAsig.size(), std::size_t(MaxSesiones / 2));  // kept
  EXPECT_EQ(DameClaveAsig(*m, 0)->Sesiones[0], 2);              // not consumed
}

TEST(Apila, EasierLinesGetLowerIndices) {
  auto m = ModeloBase();
  Preparacion p;
  TrabajoNumeracion t;
  DatosLinea d;
  d.sesi = "3";
  const int dificil = NuevaLinea(*m, d);
  d.sesi = "1";
  const int facil = NuevaLinea(*m, d);
  ASSERT_EQ(Preparar(*m, p, t), 1);
  EXPECT_EQ(m->ListaSesiones[0].IndAsig, facil);
  EXPECT_EQ(m->ListaSesiones[m->UltimaSesion].IndAsig, dificil);
}

}  // namespace
