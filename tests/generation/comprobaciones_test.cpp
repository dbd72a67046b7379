// Constraint checks: preferences and prohibitions, contiguity, minimum and
// maximum hours a day, ponderation.
#include <gtest/gtest.h>

#include "tests/generation/apoyo_generacion.h"

namespace vardes::prueba {
namespace {

// ---------------------------------------------------------------------------
// Preferences and prohibitions

struct CasoPref {
  // Becomes the suffix of the test name through the lambda at the instantiation, so it must be
  // unique within the table and hold only letters, digits and underscores.
  const char* nombre;
  char quien;  // 'L' line, 'G' group, 'T' teacher, 'A' room
  // Written into one cell, day 1 hour 2, of the grid that quien picks; '.' is the free cell. The
  // neighbouring cell keeps its initial code.
  char codigo;
  // Only 0 and 1 are used. Turning it off lets a teacher's 'x' through (0 becomes 1) and reduces
  // an 'o' from 2 to 1, but a 'z' still gives 0.
  int prohibiciones;
  int avanzada;
  int nivel;
  // 0 refuses the cell and 1 accepts it; 2 is the answer for an 'o' while prohibitions are
  // respected.
  int esperado;
};

class Preferencias : public ::testing::TestWithParam<CasoPref> {};

// One line ties a group, a teacher and a room together, so the same block is subject to all four
// grids and a single code in any one of them can decide the answer.
TEST_P(Preferencias, CodigoDeLaCeldaDecide) {
  const CasoPref& c = GetParam();
  Escenario e;
  const int g = e.Grupo("1A"), t = e.Profe("PEP"), a = e.Aula("A1"), mat = e.Materia("MAT");
  const int l = e.Linea(mat, g, t, a);
  const int s = e.Bloque(l);
  // Any letter other than 'L', 'G' and 'T' ends at the room's grid, so a new kind of owner needs
  // its own branch here.
  char* cuadro = c.quien == 'L'   ? e.m.ListaAsig[l].Cuadro
                 : c.quien == 'G' ? e.m.ListaGrupos[g].Cuadro
                 : c.quien == 'T' ? e.m.ListaProfes[t].Cuadro
                                  : e.m.ListaAulas[a].Cuadro;
  e.Codigo(cuadro, 1, 2, c.codigo);
  AnfitrionPrueba h;
  Generador gen(e.m, h);
  gen.Ajustes.Parametros.RespetarProhibiciones = uint8_t(c.prohibiciones);
  gen.Ajustes.Parametros.GeneracionAvanzada = c.avanzada;
  EXPECT_EQ(gen.ComprobarPreferencias(s, e.Celda(1, 2), c.nivel), c.esperado) << c.nombre;
  // The cell beside it is free whatever the case.
  EXPECT_GE(gen.ComprobarPreferencias(s, e.Celda(1, 3), c.nivel), 1) << c.nombre;
}

// The pairs of rows isolate one factor each. A 'p' at level 1 refuses the cell for group, teacher
// and room but not for the line, and at level 0 the group's 'p' passes as well. In advanced
// generation a teacher's 'x' passes, while a line's 'z' still refuses.
INSTANTIATE_TEST_SUITE_P(
    Casos, Preferencias,
    ::testing::Values(
        CasoPref{"free", 'T', '.', 1, 0, 0, 1}, CasoPref{"free_level1", 'T', '.', 1, 0, 1, 1},
        CasoPref{"teacher_x_prohibitions_on", 'T', 'x', 1, 0, 0, 0},
        CasoPref{"teacher_x_prohibitions_off", 'T', 'x', 0, 0, 0, 1},
        CasoPref{"teacher_z_prohibitions_off", 'T', 'z', 0, 0, 0, 0},
        CasoPref{"teacher_x_advanced", 'T', 'x', 1, 1, 0, 1}, CasoPref{"line_z_advanced", 'L', 'z', 1, 1, 0, 0},
        CasoPref{"line_p_level1", 'L', 'p', 1, 0, 1, 1}, CasoPref{"group_p_level1", 'G', 'p', 1, 0, 1, 0},
        CasoPref{"teacher_p_level1", 'T', 'p', 1, 0, 1, 0}, CasoPref{"room_p_level1", 'A', 'p', 1, 0, 1, 0},
        CasoPref{"group_p_level0", 'G', 'p', 1, 0, 0, 1}, CasoPref{"line_x_prohibitions_on", 'L', 'x', 1, 0, 1, 0},
        CasoPref{"teacher_o", 'T', 'o', 1, 0, 0, 2}, CasoPref{"line_o", 'L', 'o', 1, 0, 1, 2},
        CasoPref{"room_o", 'A', 'o', 1, 0, 0, 2}, CasoPref{"teacher_o_prohibitions_off", 'T', 'o', 0, 0, 0, 1}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---------------------------------------------------------------------------
// Contiguity of the teacher's day

struct CasoContig {
  const char* nombre;
  // Hours count from 0, and each gets a line of its own, so the teacher is what these sessions
  // share with the candidate.
  std::vector<int> horasProfe;  // hours of day 0 the teacher already teaches
  int dia, hora;                // candidate
  // With a cut of 3, hours 4 and 5 belong to the same part of the day, while hours 0 and 4 do not,
  // and a session in the other part does not count as a neighbour.
  int corte;                    // cut position in hours, 0 none
  int horasExtra;               // unplaced hours of the teacher (weekly load)
  // Level 0 accepts even hour 5 beside a lone hour 0. At level 100 that kind of gap is refused
  // even with 12 unplaced hours; level 2 accepts it with 12 and refuses it with none.
  int nivel;
  int esperado;
};

class Contiguidad : public ::testing::TestWithParam<CasoContig> {};

// Builds the teacher's day 0 from the row, then asks about one further block that is never placed,
// so the model stays as the row describes it.
TEST_P(Contiguidad, HuecosDelProfesor) {
  const CasoContig& c = GetParam();
  Escenario e;
  e.m.Cortes[0] = c.corte;
  const int t = e.Profe("PEP"), mat = e.Materia("MAT");
  for (int h : c.horasProfe) {
    const int l = e.Linea(mat, e.Grupo("G"), t);
    e.Poner(e.Bloque(l), 0, h);
  }
  const int l = e.Linea(mat, e.Grupo("C"), t);
  const int s = e.Bloque(l);
  // This line gets no block, so its hours count in the weekly load without occupying any cell.
  // With 0 the line is left out altogether.
  if (c.horasExtra) e.Linea(mat, e.Grupo("X"), t, -1, std::to_string(c.horasExtra).c_str());
  AnfitrionPrueba h;
  Generador gen(e.m, h);
  // Fixed for the whole table, so rows that share a layout differ only by level and load.
  gen.Ajustes.Parametros.ContiguidadDesde = 2;
  EXPECT_EQ(gen.ComprobarContiguidad(s, e.Celda(c.dia, c.hora), c.nivel), c.esperado) << c.nombre;
}

// Closing a gap is treated differently from widening one: with hours 0 and 3 taken, hour 1 passes
// at levels 1 and 2 without any spare load, but with hours 0 and 2 taken, hour 4 fails at level 1.
// A day with no session of the teacher passes even at level 100.
INSTANTIATE_TEST_SUITE_P(Casos, Contiguidad,
                         ::testing::Values(CasoContig{"level0_always", {0}, 0, 5, 0, 0, 0, 1},
                                           CasoContig{"adjacent_level100", {0}, 0, 1, 0, 0, 100, 1},
                                           CasoContig{"gap_level100", {0}, 0, 3, 0, 12, 100, 0},
                                           CasoContig{"gap_level2_room_in_load", {0}, 0, 3, 0, 12, 2, 1},
                                           CasoContig{"gap_level2_tight_load", {0}, 0, 3, 0, 0, 2, 0},
                                           CasoContig{"gap_level1_tight_load", {0}, 0, 3, 0, 0, 1, 0},
                                           CasoContig{"empty_day_passes", {0}, 1, 4, 0, 0, 100, 1},
                                           CasoContig{"other_part_of_day_fails", {0}, 0, 4, 3, 12, 1, 0},
                                           CasoContig{"same_part_after_cut", {4}, 0, 5, 3, 12, 100, 1},
                                           CasoContig{"closes_gap_level2", {0, 3}, 0, 1, 0, 0, 2, 1},
                                           CasoContig{"closes_gap_level1", {0, 3}, 0, 1, 0, 0, 1, 1},
                                           CasoContig{"widens_gap_level1", {0, 2}, 0, 4, 0, 0, 1, 0}),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// With half hours on, slots 0 and 1 make up the first hour and slots 2 and 3 the second. The two
// sessions share the group but not the teacher, so the answer can only come from the group's side.
TEST(ContiguidadMediaHora, CompletaLaHoraJuntoAlGrupo) {
  Escenario e;
  e.m.MediasHoras = 1;
  const int g = e.Grupo("1A"), mat = e.Materia("MAT");
  const int antes = e.Bloque(e.Linea(mat, g, e.Profe("A")));
  // Durations count half-slots, so 1 is half an hour. It is set before placing, which leaves slot
  // 1 free for the second session.
  e.m.ListaSesiones[antes].Duracion = 1;
  ASSERT_EQ(PonerSesion(e.m, antes, 0), 1);  // the group's first half-slot
  const int s = e.Bloque(e.Linea(mat, g, e.Profe("B")));
  e.m.ListaSesiones[s].Duracion = 1;
  AnfitrionPrueba h;
  Generador gen(e.m, h);
  gen.Ajustes.Parametros.ContiguidadDesde = 2;
  EXPECT_EQ(gen.ComprobarContiguidad(s, 1, 1), 1);  // completes the hour
  EXPECT_EQ(gen.ComprobarContiguidad(s, 3, 1), 0);  // alone in its hour
  // Slot 2 opens the second hour, where the group has nothing, so following the first hour closely
  // is not enough.
  EXPECT_EQ(gen.ComprobarContiguidad(s, 2, 1), 0);
}

// ---------------------------------------------------------------------------
// Minimum and maximum hours a day

struct CasoMinimo {
  const char* nombre;
  // Daily limits of the teacher in hours, handed to Profe in this order, maximum first.
  int maxHDia, minHDia;
  int horasExtra;  // weekly load beyond the four hours of the line
  int dia;         // day of the fourth hour
  int esperado;
};

class MinimoSesiones : public ::testing::TestWithParam<CasoMinimo> {};

// Three of the line's four hours fill hours 0 to 2 of day 0 and the fourth is the candidate at
// hour 3. The check must look at what remains of the weekly load, not just at the day being
// filled.
TEST_P(MinimoSesiones, RestoDeLaCarga) {
  const CasoMinimo& c = GetParam();
  Escenario e;
  const int t = e.Profe("PEP", c.maxHDia, c.minHDia), mat = e.Materia("MAT");
  const int l = e.Linea(mat, e.Grupo("1A"), t, -1, "4");
  for (int h = 0; h < 3; ++h) e.Poner(e.Bloque(l), 0, h);
  const int s = e.Bloque(l);
  e.Linea(mat, e.Grupo("X"), t, -1, std::to_string(c.horasExtra).c_str());
  AnfitrionPrueba h;
  Generador gen(e.m, h);
  EXPECT_EQ(gen.ComprobarMinimoSesiones(-1, s, e.Celda(c.dia, 3), 1), c.esperado) << c.nombre;
  // Level 0 accepts every row, even the one that exceeds the daily maximum.
  EXPECT_EQ(gen.ComprobarMinimoSesiones(-1, s, e.Celda(c.dia, 3), 0), 1) << c.nombre;
}

// With a minimum of 3, a fourth hour on day 0 leaves 12 extra hours for four other days, 3 each,
// which passes; 11 would leave one of them short. The same 11 pass when the fourth hour goes to
// day 1, since day 0 keeps its 3. In the last row day 0 would reach 4 hours against a maximum of
// 3.
INSTANTIATE_TEST_SUITE_P(Casos, MinimoSesiones,
                         ::testing::Values(CasoMinimo{"rest_keeps_minimum", 6, 3, 12, 0, 1},
                                           CasoMinimo{"rest_short_of_minimum", 6, 3, 11, 0, 0},
                                           CasoMinimo{"other_day_below_minimum", 6, 3, 11, 1, 1},
                                           CasoMinimo{"over_daily_maximum", 3, 0, 0, 0, 0}),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// ---------------------------------------------------------------------------
// Ponderation

struct CasoPond {
  const char* nombre;
  // 'P' accepts heavy subjects early and light ones late, and 'F' the reverse. 'A' wants
  // neighbours of different weight, looking both ways: a heavy session at hour 1 fails beside a
  // heavy one at hour 0 or at hour 2. '?' stands for no rule and accepts.
  char regla;
  bool pesadaAntes;  // a session at hour `horaAntes` before the check
  // When false, pesadaAntes and horaAntes are ignored.
  bool hayAntes;
  int horaAntes;
  bool pesada;  // the session checked
  int hora;
  int esperado;
};

class Ponderacion : public ::testing::TestWithParam<CasoPond> {};

TEST_P(Ponderacion, ReglaDeAsignaturasPesadas) {
  const CasoPond& c = GetParam();
  Escenario e;
  const int g = e.Grupo("1A");
  const int pesada = e.Materia("MAT", 5), ligera = e.Materia("MUS", 1);
  const int lp = e.Linea(pesada, g, e.Profe("P1"), -1, "2");
  const int ll = e.Linea(ligera, g, e.Profe("P2"), -1, "2");
  // Two blocks of each weight, so the session placed before and the one checked are distinct even
  // when both are heavy or both light.
  const int p1 = e.Bloque(lp), p2 = e.Bloque(lp), l1 = e.Bloque(ll), l2 = e.Bloque(ll);
  if (c.hayAntes) e.Poner(c.pesadaAntes ? p1 : l1, 0, c.horaAntes);
  const int s = c.pesada ? p2 : l2;
  AnfitrionPrueba h;
  Generador gen(e.m, h);
  gen.Ajustes.Parametros.AsigPondAlta = c.regla;
  EXPECT_EQ(gen.ComprobarPonderacion(s, e.Celda(0, c.hora), 1), c.esperado) << c.nombre;
  EXPECT_EQ(gen.ComprobarPonderacion(s, e.Celda(0, c.hora), 0), 1) << c.nombre;
}

// Weights 5 and 1 over 4 hours each give the group the factor 4; with 12
// half-slots a day the limit t is 9.
INSTANTIATE_TEST_SUITE_P(Casos, Ponderacion,
                         ::testing::Values(CasoPond{"P_heavy_early", 'P', false, false, 0, true, 0, 1},
                                           CasoPond{"P_heavy_late", 'P', false, false, 0, true, 5, 0},
                                           CasoPond{"P_light_early", 'P', false, false, 0, false, 0, 0},
                                           CasoPond{"P_light_late", 'P', false, false, 0, false, 5, 1},
                                           CasoPond{"F_heavy_early", 'F', false, false, 0, true, 0, 0},
                                           CasoPond{"F_heavy_late", 'F', false, false, 0, true, 5, 1},
                                           CasoPond{"F_light_late", 'F', false, false, 0, false, 5, 0},
                                           CasoPond{"A_light_after_heavy", 'A', true, true, 0, false, 1, 1},
                                           CasoPond{"A_light_after_light", 'A', false, true, 0, false, 1, 0},
                                           CasoPond{"A_heavy_after_heavy", 'A', true, true, 0, true, 1, 0},
                                           CasoPond{"A_heavy_before_heavy", 'A', true, true, 2, true, 1, 0},
                                           CasoPond{"A_heavy_alone", 'A', false, false, 0, true, 1, 1},
                                           CasoPond{"none_rule", '?', true, true, 0, true, 1, 1}),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// Under 'A' a heavy neighbour refuses a heavy session, so a placed block would refuse its own
// position if its own cells were counted as neighbours.
TEST(PonderacionAlterna, UnaSesionColocadaNoEsSuPropiaVecina) {
  Escenario e;
  const int g = e.Grupo("1A");
  const int pesada = e.Materia("MAT", 5), ligera = e.Materia("MUS", 1);
  const int lp = e.Linea(pesada, g, e.Profe("P1"), -1, "2");
  // No block is made from it; it gives the group a light subject, without which the heavy one
  // would have nothing to be weighed against.
  e.Linea(ligera, g, e.Profe("P2"), -1, "2");
  const int s = e.Bloque(lp, 2);  // a two-hour heavy block
  e.Poner(s, 0, 2);
  AnfitrionPrueba h;
  Generador gen(e.m, h);
  gen.Ajustes.Parametros.AsigPondAlta = 'A';
  // As the move walk checks a placed block at its own start.
  EXPECT_EQ(gen.ComprobarPonderacion(s, e.Celda(0, 2), 1), 1);
  // The second session of the block must get the same answer as the first when checked at the
  // block's start.
  EXPECT_EQ(gen.ComprobarPonderacion(s + 1, e.Celda(0, 2), 1), 1);
}

TEST(PonderacionPeso, DiaDemasiadoCargado) {
  Escenario e;
  const int g = e.Grupo("1A");
  const int pesada = e.Materia("MAT", 5), ligera = e.Materia("MUS", 1);
  const int lp = e.Linea(pesada, g, e.Profe("P1"), -1, "2");
  e.Linea(ligera, g, e.Profe("P2"), -1, "2");
  const int s = e.Bloque(lp);
  // Only one hour of the day is available to the group: 4 x 2 < 5 x 2.
  for (int h = 1; h < 6; ++h) e.Codigo(e.m.ListaGrupos[g].Cuadro, 0, h, 'x');
  AnfitrionPrueba h;
  Generador gen(e.m, h);
  EXPECT_EQ(gen.ComprobarPonderacion(s, e.Celda(0, 0), 1), 0);
  // Day 1 keeps all its 12 half-slots: 4 x 12 = 48 is well above the 10 that the heavy hour needs.
  EXPECT_EQ(gen.ComprobarPonderacion(s, e.Celda(1, 0), 1), 1);
}

}  // namespace
}  // namespace vardes::prueba
