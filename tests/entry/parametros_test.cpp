// The general parameters: their checks, the options the lines force, the move
// of a placed data set to a week of another size, and the default session
// pattern.
#include "entry/parametros.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/colocacion.h"
#include "platform/text.h"
#include "tests/core/claves_prueba.h"
#include "tests/core/modelo_prueba.h"

namespace vardes {
namespace {

using prueba::AnadirLinea;
using prueba::AnadirNomAsg;
using prueba::AnadirRecurso;
using prueba::Enlazar;
using prueba::RejillasCoherentes;
using prueba::Sesiones;

// Cell of day d (0-based), hour h (0-based), half hour `media` in a week of
// `horas` hours.
int Celda(int horas, int d, int h, int media = 0) {
  return d * 2 * horas + 2 * h + media;
}

// Groups G1 G2, teachers T1 T2, rooms R1 R2 in a week of 5 days of 6 hours,
// with sessions placed:
//  - a: G1/T1/R1, one hour at day 2, hour 3 (both from 0);
//  - b: G1/T1/R1, one hour at day 1, hour 5 (the last hour);
//  - c1+c2: one ring (a two-hour block of G2/T2/R2 as two one-hour units) at
//    day 0, hours 4 and 5;
//  - d: G2/T2, a two-hour session at day 3, hour 4 (it ends with the day);
//  - e: G2/T1/R1, one hour at day 4, hour 0.
class Redimension : public ::testing::Test {
 protected:
  void SetUp() override {
    m = NuevoModelo();
    m->Dias = 5;
    m->Horas = 6;
    AnadirNomAsg(*m, "MAT");
    for (const char* g : {"G1", "G2"}) AnadirRecurso(*m, TipoRecurso::Grupo, g);
    for (const char* p : {"T1", "T2"}) AnadirRecurso(*m, TipoRecurso::Profe, p);
    for (const char* r : {"R1", "R2"}) AnadirRecurso(*m, TipoRecurso::Aula, r);
    for (int i = 0; i < 2; ++i)
      for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula})
        std::memset(m->Lista(t)[i].Cuadro, '.', MAX_CELDAS);
    const int l0 = AnadirLinea(*m, 0, 0, 0, "3");
    const int l1 = AnadirLinea(*m, 0, 1, 1, "4");
    m->HaySolucion = 1;
    Sesiones s{*m};
    a = s.Anadir(l0, 0, 0, 0);
    b = s.Anadir(l0, 0, 0, 0);
    c1 = s.Anadir(l1, 1, 1, 1, 2, 0);
    c2 = s.Anadir(l1, 1, 1, 1, 2, 1);
    Enlazar(*m, {c1, c2});
    d = s.Anadir(l1, 1, 1, -1, 4);
    e = s.Anadir(l0, 1, 0, 0);
    ASSERT_TRUE(PonerSesion(*m, a, Celda(6, 2, 3)));
    ASSERT_TRUE(PonerSesion(*m, b, Celda(6, 1, 5)));
    ASSERT_TRUE(PonerSesion(*m, c1, Celda(6, 0, 4)));
    ASSERT_TRUE(PonerSesion(*m, d, Celda(6, 3, 4)));
    ASSERT_TRUE(PonerSesion(*m, e, Celda(6, 4, 0)));
    ASSERT_TRUE(RejillasCoherentes(*m));
    // Cell texts on day 1: one in hour 5, one in hour 0.
    m->ListaTextosCelda[0].Posicion = static_cast<int16_t>(Celda(6, 1, 5));
    m->ListaTextosCelda[1].Posicion = static_cast<int16_t>(Celda(6, 1, 0));
    // Availability marks at day 1, hours 0 and 5, of G1; the line of l0 too.
    m->ListaGrupos[0].Cuadro[Celda(6, 1, 0)] = 'x';
    m->ListaGrupos[0].Cuadro[Celda(6, 1, 5)] = 'p';
    m->ListaAsig[l0].Cuadro[Celda(6, 1, 0)] = 'z';
    m->SolucionModificada = 0;
  }
  int Inicio(int s) const { return m->ListaSesiones[s].Inicio; }

  std::unique_ptr<Modelo> m;
  int a = 0, b = 0, c1 = 0, c2 = 0, d = 0, e = 0;
};

TEST_F(Redimension, GrowingTheDayKeepsEverySessionAtItsDayAndHour) {
  const PlanRedimension plan = PlanearRedimension(*m, 5, 8);
  EXPECT_TRUE(plan.SesionesQuitadas.empty());
  EXPECT_TRUE(plan.TextosQuitados.empty());
  EXPECT_EQ(plan.SesionesMovidas, 4);  // every session but the block on day 0
  ASSERT_TRUE(Redimensiona(*m, 5, 8));
  EXPECT_EQ(m->Horas, 8);
  // Day 2, hour 3: half-slot 2 x 12 + 6 = 30 becomes 2 x 16 + 6 = 38.
  EXPECT_EQ(Inicio(a), 38);
  EXPECT_EQ(Inicio(b), Celda(8, 1, 5));
  EXPECT_EQ(Inicio(c1), Celda(8, 0, 4));
  EXPECT_EQ(Inicio(c2), Celda(8, 0, 5));
  EXPECT_EQ(Inicio(d), Celda(8, 3, 4));
  EXPECT_EQ(Inicio(e), Celda(8, 4, 0));
  EXPECT_TRUE(RejillasCoherentes(*m));
  EXPECT_EQ(m->ListaTextosCelda[0].Posicion, Celda(8, 1, 5));
  // The marks stay at their day and hour; the new hours open free.
  EXPECT_EQ(m->ListaGrupos[0].Cuadro[Celda(8, 1, 0)], 'x');
  EXPECT_EQ(m->ListaGrupos[0].Cuadro[Celda(8, 1, 5)], 'p');
  EXPECT_EQ(m->ListaAsig[0].Cuadro[Celda(8, 1, 0)], 'z');
  for (int h = 6; h < 8; ++h) EXPECT_EQ(m->ListaGrupos[0].Cuadro[Celda(8, 1, h)], '.');
  EXPECT_EQ(m->SolucionModificada, 1);
}

TEST_F(Redimension, ShrinkingTheDayTakesOutWholeRingsThatNoLongerFit) {
  // The block and the session that runs past the new day are fixed: taken
  // off, they are fixed no more; a fixed session that stays keeps its mark.
  for (int s : {c1, c2, d, a}) m->ListaSesiones[s].Marcas = MARCA_FIJA;
  const PlanRedimension plan = PlanearRedimension(*m, 5, 5);
  // b lies in the last hour; the block c1+c2 has its second unit there, so
  // both go; d starts inside the new day but would run past its end.
  EXPECT_EQ(plan.SesionesQuitadas, (std::vector<int32_t>{b, c1, c2, d}));
  EXPECT_EQ(plan.TextosQuitados, (std::vector<int32_t>{0}));
  ASSERT_TRUE(Redimensiona(*m, 5, 5));
  for (int s : {b, c1, c2, d}) EXPECT_EQ(Inicio(s), -1) << s;
  for (int s : {c1, c2, d}) EXPECT_EQ(m->ListaSesiones[s].Marcas & MARCA_FIJA, 0) << s;
  EXPECT_EQ(m->ListaSesiones[a].Marcas, MARCA_FIJA);
  EXPECT_EQ(Inicio(a), Celda(5, 2, 3));
  EXPECT_EQ(Inicio(e), Celda(5, 4, 0));
  EXPECT_TRUE(RejillasCoherentes(*m));
  EXPECT_EQ(m->ListaTextosCelda[0].Posicion, -1);
  EXPECT_EQ(m->ListaTextosCelda[1].Posicion, Celda(5, 1, 0));
  // Hour 5 of day 1 is gone: the next cell is day 2's first.
  EXPECT_EQ(m->ListaGrupos[0].Cuadro[Celda(5, 1, 0)], 'x');
  EXPECT_EQ(m->ListaGrupos[0].Cuadro[Celda(5, 2, 0)], '.');
}

TEST_F(Redimension, DroppingADayReportsItsSessionsAndAddingOneOpensItFree) {
  const PlanRedimension plan = PlanearRedimension(*m, 4, 6);
  EXPECT_EQ(plan.SesionesQuitadas, (std::vector<int32_t>{e}));
  ASSERT_TRUE(Redimensiona(*m, 4, 6));
  EXPECT_EQ(Inicio(e), -1);
  EXPECT_EQ(Inicio(a), Celda(6, 2, 3));
  EXPECT_TRUE(RejillasCoherentes(*m));
  ASSERT_TRUE(Redimensiona(*m, 6, 6));
  EXPECT_EQ(m->Dias, 6);
  for (int c = Celda(6, 4, 0); c < Celda(6, 6, 0); ++c) {
    EXPECT_EQ(m->ListaProfes[1].Cuadro[c], '.') << c;
    EXPECT_EQ(m->ListaAulas[0].Ocupacion[c], -1) << c;
  }
  EXPECT_TRUE(RejillasCoherentes(*m));
}

TEST_F(Redimension, PlanningChangesNothingAndBadSizesAreRefused) {
  const prueba::FotoRejillas antes(*m);
  std::vector<int> inicios;
  for (int s = 0; s <= m->UltimaSesion; ++s) inicios.push_back(Inicio(s));
  (void)PlanearRedimension(*m, 2, 2);
  for (auto [dias, horas] : {std::pair{0, 6}, {8, 6}, {5, 0}, {5, 21}}) EXPECT_FALSE(Redimensiona(*m, dias, horas));
  EXPECT_TRUE(antes == prueba::FotoRejillas(*m));
  for (int s = 0; s <= m->UltimaSesion; ++s) EXPECT_EQ(Inicio(s), inicios[static_cast<std::size_t>(s)]);
  EXPECT_EQ(m->Dias, 5);
  EXPECT_EQ(m->Horas, 6);
  EXPECT_EQ(m->SolucionModificada, 0);
}

TEST_F(Redimension, ApplyingParametersResizesAndMarksTheDataChanged) {
  ParametrosGenerales p = ParametrosDe(*m);
  m->DatosModificados = 0;
  AplicarParametros(*m, p);
  EXPECT_EQ(m->DatosModificados, 0) << "nothing changed";
  p.Horas = 5;
  p.Cortes[0] = 3;
  AplicarParametros(*m, p);
  EXPECT_EQ(m->DatosModificados, 1);
  EXPECT_EQ(m->Horas, 5);
  EXPECT_EQ(m->Cortes[0], 3);
  EXPECT_EQ(Inicio(b), -1);
  EXPECT_TRUE(RejillasCoherentes(*m));
  // Half hours change the session unit: the sessions are to be built again.
  m->SesionesAlDia = 1;
  p.Cortes[0] = 2;
  AplicarParametros(*m, p);
  EXPECT_EQ(m->SesionesAlDia, 1);
  p.MediasHoras = 1;
  AplicarParametros(*m, p);
  EXPECT_EQ(m->SesionesAlDia, 0);
}

struct CasoClausulas {
  int dias, horas;
  const char* antes;     // the code of G1 and of the line of a, as stored
  const char* despues;   // after the resize
  std::size_t quitadas;  // clauses taken out of each
  const char* nombrada;  // in the first one's text
};

// A smaller week takes out the clauses of the days and hours it no longer
// has, and names them before it is applied; the others keep inside it.
TEST_F(Redimension, ClausesOfDaysAndHoursThatGoAreTakenOutAndNamed) {
  const CasoClausulas casos[] = {
      {4, 6, "Ex04Ax02", "Ax02", 1, "V"},     // Friday on a week of four days
      {5, 5, "@x:<Ax04", "Ax04", 1, "x"},     // the sixth hour of every day on a day of five
      {5, 5, "@x6<", "@x6:", 0, ""},          // hours 4 to 6 keep 4 and 5
      {4, 6, "5x02", "4x02", 0, ""},          // five days of four become four
      {5, 5, "AI:<Bi02Cx04", "Cx04", 1, ""},  // an incompatible pair goes whole
      {6, 8, "Ex04@x:<", "Ex04@x:<", 0, ""},  // a larger week takes nothing out
  };
  const int linea = m->ListaSesiones[a].IndAsig;
  for (const CasoClausulas& c : casos) {
    SCOPED_TRACE(std::string(c.antes) + " to " + std::to_string(c.dias) + "x" + std::to_string(c.horas));
    SetUp();
    for (char* codigo : {m->ListaGrupos[0].Pref, m->ListaAsig[linea].Pref}) {
      std::memset(codigo, 0, LON_PREF);
      std::strcpy(codigo, c.antes);
    }
    const PlanRedimension plan = PlanearRedimension(*m, c.dias, c.horas);
    ASSERT_EQ(plan.ClausulasQuitadas.size(), 2 * c.quitadas);
    EXPECT_EQ(plan.Cambia(), !plan.SesionesQuitadas.empty() || !plan.TextosQuitados.empty() || c.quitadas > 0);
    if (c.quitadas > 0) {
      EXPECT_EQ(plan.ClausulasQuitadas[0].Dueno, "Grupo G1");
      EXPECT_EQ(plan.ClausulasQuitadas[1].Dueno, "Línea MAT G1 T1");
      EXPECT_NE(plan.ClausulasQuitadas[0].Clausula.find(c.nombrada), std::string::npos)
          << plan.ClausulasQuitadas[0].Clausula;
    }
    EXPECT_EQ(std::string(m->ListaGrupos[0].Pref), c.antes) << "planning changes nothing";
    ASSERT_TRUE(Redimensiona(*m, c.dias, c.horas));
    EXPECT_EQ(std::string(m->ListaGrupos[0].Pref), c.despues);
    EXPECT_EQ(std::string(m->ListaAsig[linea].Pref), c.despues);
  }
}

struct CasoCortes2 {
  std::vector<int32_t> antes, despues;
  int horas;
  std::vector<const char*> bloques;  // "c" the block c1+c2, "d" the two-hour session
};

// The blocks a change of the cuts (and of the day) newly leaves across a cut,
// each by the first session of its block.
TEST_F(Redimension, NewCutsNameTheBlocksTheyLeaveAcrossThem) {
  const CasoCortes2 casos[] = {
      {{}, {5}, 6, {"c", "d"}},     // hours 5 and 6 (from 1) of both split by a cut at hour 5
      {{5}, {5}, 6, {}},            // across it already
      {{5}, {4, 5}, 6, {}},         // a new cut at the start of both
      {{}, {3}, 6, {}},             // a cut at the start of a, an hour
      {{}, {4}, 5, {}},             // c and d leave the shorter day
      {{}, {2, 5}, 6, {"c", "d"}},  // two cuts, one across them
  };
  for (const CasoCortes2& c : casos) {
    SetUp();
    // c1 and c2 make one block of two units.
    m->ListaSesiones[c1].LongBloque = m->ListaSesiones[c2].LongBloque = 2;
    std::fill(std::begin(m->Cortes), std::end(m->Cortes), 0);
    std::copy(c.antes.begin(), c.antes.end(), m->Cortes);
    ParametrosGenerales p = ParametrosDe(*m);
    std::fill(std::begin(p.Cortes), std::end(p.Cortes), 0);
    std::copy(c.despues.begin(), c.despues.end(), p.Cortes);
    p.Horas = c.horas;
    std::vector<int32_t> esperados;
    for (const char* bloque : c.bloques) esperados.push_back(std::string(bloque) == "c" ? c1 : d);
    EXPECT_EQ(BloquesNuevosSobreCorte(*m, p), esperados)
        << "cuts " << (c.despues.empty() ? 0 : c.despues[0]) << ", " << c.horas << " hours";
  }
}

// ------------------------------------------------------------- checks

struct CasoCortes {
  int cortes[NUM_CORTES];
  int horas;
  FalloParametros fallo;
};

TEST(ValidarParametros, CutsMustBePackedToTheLeftInsideTheDayAndRising) {
  auto m = NuevoModelo();
  const CasoCortes casos[] = {
      {{4, 0, 5, 0, 0, 0}, 6, FalloParametros::CortesNoAcumulados},
      {{0, 0, 0, 0, 0, 2}, 6, FalloParametros::CortesNoAcumulados},
      {{4, 5, 0, 0, 0, 0}, 6, FalloParametros::Ninguno},
      {{3, 5, 0, 0, 0, 0}, 6, FalloParametros::Ninguno},
      {{0, 0, 0, 0, 0, 0}, 6, FalloParametros::Ninguno},
      {{1, 2, 3, 4, 5, 6}, 7, FalloParametros::Ninguno},
      {{6, 0, 0, 0, 0, 0}, 6, FalloParametros::CortesFueraDelDia},
      {{7, 0, 0, 0, 0, 0}, 8, FalloParametros::Ninguno},
      {{5, 3, 0, 0, 0, 0}, 6, FalloParametros::CortesFueraDelDia},
      {{3, 3, 0, 0, 0, 0}, 6, FalloParametros::CortesFueraDelDia},
      {{-1, 0, 0, 0, 0, 0}, 6, FalloParametros::CortesFueraDelDia},
  };
  for (const CasoCortes& c : casos) {
    ParametrosGenerales p;
    p.Horas = c.horas;
    std::copy(std::begin(c.cortes), std::end(c.cortes), p.Cortes);
    EXPECT_EQ(ValidarParametros(*m, p), c.fallo)
        << c.cortes[0] << "," << c.cortes[1] << "," << c.cortes[2] << " in " << c.horas << " hours";
  }
}

TEST(ValidarParametros, WeekAndDailyLimitsOutsideTheirRangesAreRefused) {
  auto m = NuevoModelo();
  const std::pair<void (*)(ParametrosGenerales&), FalloParametros> casos[] = {
      {[](ParametrosGenerales& p) { p.Dias = 0; }, FalloParametros::DiasFuera},
      {[](ParametrosGenerales& p) { p.Dias = 8; }, FalloParametros::DiasFuera},
      {[](ParametrosGenerales& p) { p.Horas = 21; }, FalloParametros::HorasFuera},
      {[](ParametrosGenerales& p) { p.MaxHoras = 21; }, FalloParametros::LimitesFuera},
      {[](ParametrosGenerales& p) { p.MinHoras = -1; }, FalloParametros::LimitesFuera},
      {[](ParametrosGenerales& p) { p.Dias = 7, p.Horas = 20; }, FalloParametros::Ninguno},
  };
  for (const auto& [cambio, fallo] : casos) {
    ParametrosGenerales p;
    cambio(p);
    EXPECT_EQ(ValidarParametros(*m, p), fallo);
  }
}

TEST(ValidarParametros, HalfHoursStayOnWhileTheDataUseThem) {
  auto m = NuevoModelo();
  const int l = AnadirLinea(*m, -1, -1, -1, "1\xBD");
  ParametrosGenerales p;
  p.MediasHoras = 0;
  EXPECT_EQ(ValidarParametros(*m, p), FalloParametros::AsigMediasHoras);
  p.MediasHoras = 1;
  EXPECT_EQ(ValidarParametros(*m, p), FalloParametros::Ninguno);
  text::copyToField(m->ListaAsig[l].NHoras, "2");
  p.MediasHoras = 0;
  EXPECT_EQ(ValidarParametros(*m, p), FalloParametros::Ninguno);
  EXPECT_STREQ(TextoDeFallo(FalloParametros::AsigMediasHoras).Clave, "SAsigMediasHoras");
}

TEST(OpcionesDeLineas, OptionsALineUsesCannotBeSwitchedOff) {
  auto m = NuevoModelo();
  AnadirRecurso(*m, TipoRecurso::Aula, "A1");
  const int dosAulas = AnadirLinea(*m, -1, -1, -1);
  text::copyToField(m->ListaAsig[dosAulas].Aula[0], "A1");
  text::copyToField(m->ListaAsig[dosAulas].Aula[2], "A2");
  ParametrosGenerales p;
  OpcionesDeLineas(*m, p);
  EXPECT_EQ(p.AulaIndet, 1);
  EXPECT_EQ(p.ProfIndet, 0);
  EXPECT_EQ(p.ConexFlex, 0);

  text::copyToField(m->ListaAsig[dosAulas].Aula[2], "");
  const int conjunto = AnadirLinea(*m, -1, -1, VARIOS);
  m->ListaAsig[conjunto].NConFlex = 4;
  ParametrosGenerales q;
  OpcionesDeLineas(*m, q);
  EXPECT_EQ(q.AulaIndet, 0) << "one room found by its abbreviation";
  EXPECT_EQ(q.ProfIndet, 1);
  EXPECT_EQ(q.ConexFlex, 1);
  // A room pattern needs the indeterminate room too.
  text::copyToField(m->ListaAsig[dosAulas].Aula[0], "A*");
  const int32_t indice = m->ListaAsig[dosAulas].IndAula;
  ParametrosGenerales r;
  OpcionesDeLineas(*m, r);
  EXPECT_EQ(r.AulaIndet, 1);
  EXPECT_EQ(m->ListaAsig[dosAulas].IndAula, indice) << "the model is only read";
}

// ------------------------------------------------------------- default pattern

TEST(SesionesPorDefecto, HoursBecomeOneHourThenTwoHourSessions) {
  const std::pair<const char*, std::string> casos[] = {
      {"", ""},
      {"0", ""},
      {"\xBD", "\xBD"},
      {"1", "1"},
      {"1\xBD", "1\xBD"},
      {"2\xBD", "11\xBD"},
      {"3", "111"},
      {"14", std::string(14, '1')},
      {"14\xBD", "2222222\xBD"},
      {"15", "22222221"},
      {"15\xBD", "22222221\xBD"},
      {"16", "22222222"},
      {"28", std::string(14, '2')},
      {"29", ""},
      {"30", ""},
      {"2x", "11"},
  };
  for (const auto& [horas, patron] : casos) EXPECT_EQ(SesionesPorDefecto(horas), patron) << '"' << horas << '"';
}

struct CasoRegla {
  const char* asig;
  const char* nhoras;
  const char* sesi;
  bool reglaPatron;
  std::optional<CambioCelda> cambio;
};

TEST(ReglaCelda, ADotSubjectBecomesADashElseHoursWithoutPatternGetTheDefault) {
  const CasoRegla casos[] = {
      {".", "3", "", true, CambioCelda{"ASIG", "-"}},  // rule A first: no pattern in the same move
      {".", "", "", false, CambioCelda{"ASIG", "-"}},
      {"-", "3", "", true, CambioCelda{"SESI", "111"}},
      {"MAT", "1\xBD", "", true, CambioCelda{"SESI", "1\xBD"}},
      {"MAT", "16", "", true, CambioCelda{"SESI", "22222222"}},
      {"MAT", "3", "", false, std::nullopt},   // subjects-of-teachers rows: rule A only
      {"MAT", "3", "21", true, std::nullopt},  // a typed pattern is never replaced
      {"MAT", "", "", true, std::nullopt},     // no hours, no rule
      {"MAT", "0", "", true, CambioCelda{"SESI", ""}},
      {"MAT", "30", "", true, CambioCelda{"SESI", ""}},
      {"..", "3", "", true, CambioCelda{"SESI", "111"}},
  };
  for (const CasoRegla& c : casos)
    EXPECT_EQ(ReglaCelda(c.asig, c.nhoras, c.sesi, c.reglaPatron), c.cambio)
        << c.asig << " " << c.nhoras << " " << c.sesi;
}

}  // namespace
}  // namespace vardes
