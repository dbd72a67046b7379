// Swapping two bands of the week: hours on every day, patterns that pick the
// sessions, bands that do not pair up, and a refusal that restores everything.
#include <gtest/gtest.h>

#include <vector>

#include "generation/anillo.h"
#include "generation/manual.h"
#include "platform/text.h"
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

namespace vardes::prueba {
namespace {

TEST_F(Intercambio, TwoClassesChangeTeachersWithoutMovingAndOnlyTheirOwnLines) {
  // 1A's MAT (PEP, Monday 1-2) and 1B's ING (LUI, Monday 1): each takes the other's teacher.
  ClasesIntercambio c{"MAT", "1A", "PEP", "ING", "1B", "LUI"};
  std::vector<int> lineas;
  respuesta = 1;
  EXPECT_NE(IntercambiarClases(s.m, ed, c, &lineas), 2);
  for (int i : anillo::Miembros(s.m, s.sMat)) EXPECT_EQ(s.m.ListaSesiones[i].IndProfe, s.lui);
  EXPECT_EQ(s.m.ListaSesiones[s.sIngB].IndProfe, s.pep);
  EXPECT_EQ(Inicio(s.sMat), s.e.Celda(0, 0));
  EXPECT_EQ(Inicio(s.sIngB), s.e.Celda(0, 0));
  EXPECT_EQ(s.m.ListaProfes[s.lui].Ocupacion[s.e.Celda(0, 1)], s.m.ListaGrupos[s.g1a].Ocupacion[s.e.Celda(0, 1)]);
  EXPECT_EQ(std::string(text::fieldView(s.m.ListaAsig[s.lMat].Prof)), "LUI");
  EXPECT_EQ(s.m.ListaAsig[s.lIngB].IndProfe, s.pep);
  EXPECT_EQ(lineas.size(), 2u);
  // 1A's ING line (LUI too) is not one of the classes.
  EXPECT_EQ(s.m.ListaAsig[s.lIngA].IndProfe, s.lui);
  EXPECT_EQ(s.m.DatosModificados, 1);
}

TEST_F(Intercambio, AClassWithoutSessionsStopsTheSwapWithItsMessage) {
  ClasesIntercambio c{"MAT", "1B", "PEP", "ING", "1B", "LUI"};
  EXPECT_EQ(IntercambiarClases(s.m, ed, c), -1);
  EXPECT_EQ(s.m.ListaSesiones[s.sIngB].IndProfe, s.lui);
}

}  // namespace
}  // namespace vardes::prueba

namespace vardes::prueba {
namespace {

// A school of half hours (eight hours, a cut at hour 4): each hour of a class
// is two half-hour sessions of one ring. Swapping the third hour with the
// sixth on every day moves each block by the bands' distance, so that what
// started at the third hour starts at the sixth, and the reverse.
struct CasoMediasHoras {
  const char* caso;
  int medias;      // half-hour sessions of the block
  int conexion;    // lines of the block running at once (1: a plain block)
  int dia, hueco;  // where the block starts: day and half-slot of the day
  int destino;     // the half-slot of the day it starts at after the swap
};

void PrintTo(const CasoMediasHoras& c, std::ostream* os) {
  *os << c.caso;
}

class IntercambioMediasHoras : public ::testing::TestWithParam<CasoMediasHoras> {};

TEST_P(IntercambioMediasHoras, EachBlockMovesByTheBandsDistance) {
  const CasoMediasHoras& c = GetParam();
  Escenario e(5, 8);
  Modelo& m = e.m;
  m.MediasHoras = 1;
  m.Cortes[0] = 4;
  const int materia = e.Materia("MAT");
  const int profe = e.Profe("PEP");
  std::vector<int> lineas;
  for (int k = 0; k < c.conexion; ++k) {
    const int grupo = e.Grupo(k == 0 ? "1A" : "1B");
    lineas.push_back(e.Linea(materia, grupo, k == 0 ? profe : e.Profe("ANA")));
    if (c.conexion > 1) m.ListaAsig[lineas.back()].NCon = 1;
  }
  int s = -1;
  if (c.conexion == 1) {
    s = e.Bloque(lineas[0], c.medias);
  } else {
    // A connection of one hour: a column per half hour, linked as one ring.
    s = e.sesiones;
    for (int pos = 0; pos < c.medias; ++pos)
      for (int k = 0; k < c.conexion; ++k) {
        TSesion& x = e.Nueva(lineas[std::size_t(k)], pos, c.medias, 1);
        x.FilaConex = static_cast<uint8_t>(k);
      }
    e.Cerrar(s, c.medias * c.conexion);
  }
  ASSERT_EQ(PonerSesion(m, s, c.dia * m.CeldasDia() + c.hueco), 1);

  AnfitrionPrueba h;
  Generador g{m, h};
  DialogosManual d;
  d.VerCambios = [](const MensajesCambios&) { return 1; };
  EdicionManual ed{m, g, d};
  BandasIntercambio b;
  b.Hora1 = 2;
  b.Hora2 = 5;
  ASSERT_NE(IntercambiarHoras(m, ed, b), 2);
  int inicio = -1;
  for (int i : anillo::Miembros(m, s)) {
    const int x = m.ListaSesiones[i].Inicio;
    ASSERT_GE(x, 0) << "sesión " << i << " sin colocar";
    if (inicio < 0 || x < inicio) inicio = x;
  }
  EXPECT_EQ(inicio, c.dia * m.CeldasDia() + c.destino);
}

INSTANTIATE_TEST_SUITE_P(Bloques, IntercambioMediasHoras,
                         ::testing::Values(CasoMediasHoras{"UnaHoraALaSexta", 2, 1, 0, 4, 10},
                                           CasoMediasHoras{"DosHorasALaSextaYSeptima", 4, 1, 3, 4, 10},
                                           CasoMediasHoras{"DeLaSextaALaTercera", 2, 1, 1, 10, 4},
                                           CasoMediasHoras{"MediaHoraEnLaSegundaMitadAlComienzo", 1, 1, 2, 5, 10},
                                           CasoMediasHoras{"HoraYMediaQueEmpiezaAntesDeLaBanda", 3, 1, 4, 3, 9},
                                           CasoMediasHoras{"ConexionDeUnaHora", 2, 2, 2, 4, 10}),
                         [](const ::testing::TestParamInfo<CasoMediasHoras>& i) { return std::string(i.param.caso); });

}  // namespace
}  // namespace vardes::prueba
