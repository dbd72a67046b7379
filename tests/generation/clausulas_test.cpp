// A block keeps the special clauses of its group, teacher, room and line on
// every cell it covers: a two-hour block whose second hour falls into a
// clause's range is judged by that hour too, at every level the runs use
// (the presets' preference level, prohibitions off, the advanced search), and
// a timetable that breaks a group's or a room's clause scores it.
#include <gtest/gtest.h>

#include <string>

#include "core/preferencias.h"
#include "tests/generation/apoyo_generacion.h"

namespace vardes::prueba {
namespace {

// Whose clause: 'G' group, 'T' teacher, 'A' room, 'L' the block's own line.
struct CasoClausula {
  const char* nombre;
  char quien;
  const char* texto;
  int prohibiciones;
  int avanzada;
  int nivel;
};

// A week of five days of five hours. The block is a two-hour class of line
// `l` (group 7A, teacher PEP, room A1). Other classes of 7A, PEP or A1 (by
// whose clause it is) hold the last hour on days 0, 1 and 2, and PEP the
// first hour of day 3: "2z(4,5)" (the last hour free on two days) holds with
// days 3 and 4, "I(0,1)(4,5)" (never the first and the last hour on one day)
// holds too, and so does the line's own "5z(4,5)".
struct EscuelaClausula {
  Escenario e{5, 5};
  int g = e.Grupo("7A"), g2 = e.Grupo("7B"), t = e.Profe("PEP"), t2 = e.Profe("ANA"), a = e.Aula("A1"),
      a2 = e.Aula("A2"), mat = e.Materia("MAT"), len = e.Materia("LEN");
  int l = e.Linea(mat, g, t, a, "2");
  int bloque = e.Bloque(l, 2);

  explicit EscuelaClausula(char quien, const char* texto) {
    // The classes that keep the clause just holding.
    const int otra = quien == 'G'   ? e.Linea(len, g, t2, a2)
                     : quien == 'T' ? e.Linea(len, g2, t, a2)
                     : quien == 'A' ? e.Linea(len, g2, t2, a)
                                    : e.Linea(len, g2, t2, a2);
    for (int dia = 0; dia < 3; ++dia) e.Poner(e.Bloque(otra), dia, 4);
    if (quien == 'T') e.Poner(e.Bloque(otra), 3, 0);
    char* codigo = quien == 'G'   ? e.m.ListaGrupos[g].Pref
                   : quien == 'T' ? e.m.ListaProfes[t].Pref
                   : quien == 'A' ? e.m.ListaAulas[a].Pref
                                  : e.m.ListaAsig[l].Pref;
    std::string s = texto;
    TextoAPref(codigo, s, e.m.Dias, e.m.Horas);
  }
};

class ClausulasEnCadaCelda : public ::testing::TestWithParam<CasoClausula> {};

TEST_P(ClausulasEnCadaCelda, ElBloqueSeJuzgaEnCadaHora) {
  const CasoClausula& c = GetParam();
  EscuelaClausula x(c.quien, c.texto);
  AnfitrionPrueba h;
  Generador gen(x.e.m, h);
  gen.Ajustes.Parametros.RespetarProhibiciones = uint8_t(c.prohibiciones);
  gen.Ajustes.Parametros.GeneracionAvanzada = c.avanzada;
  // Hours 4 and 5 of day 4: the second hour is the last one.
  EXPECT_EQ(gen.ComprobarPreferencias(x.bloque, x.e.Celda(3, 3), c.nivel), 0) << c.nombre;
  // Hours 3 and 4 of the same day leave the last hour free.
  EXPECT_GE(gen.ComprobarPreferencias(x.bloque, x.e.Celda(3, 2), c.nivel), 1) << c.nombre;
}

INSTANTIATE_TEST_SUITE_P(Casos, ClausulasEnCadaCelda,
                         ::testing::Values(CasoClausula{"group_days_preferences", 'G', "2z(4,5)", 1, 0, 1},
                                           CasoClausula{"group_days_prohibitions_off", 'G', "2z(4,5)", 0, 0, 0},
                                           CasoClausula{"group_days_advanced", 'G', "2z(4,5)", 1, 1, 0},
                                           CasoClausula{"teacher_pair_preferences", 'T', "I(0,1)(4,5)", 1, 0, 1},
                                           CasoClausula{"teacher_pair_prohibitions_off", 'T', "I(0,1)(4,5)", 0, 0, 0},
                                           CasoClausula{"room_days_preferences", 'A', "2z(4,5)", 1, 0, 1},
                                           CasoClausula{"line_days_level0", 'L', "5z(4,5)", 1, 0, 0},
                                           CasoClausula{"line_days_advanced", 'L', "5z(4,5)", 1, 1, 0}),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// A timetable that leaves a group's or a room's clause broken says so in its
// score, as a teacher's does.
TEST_F(ClausulasEnCadaCelda, ClausulaRotaDeGrupoOAulaCuentaEnLaPuntuacion) {
  for (const char quien : {'G', 'A'}) {
    EscuelaClausula x(quien, "2z(4,5)");
    AnfitrionPrueba h;
    Generador gen(x.e.m, h);
    gen.PuntuacionHorario();
    EXPECT_EQ(gen.Estado.Combinaciones[COMB_ACTUAL].Especiales, 0.0f) << quien;
    x.e.Poner(x.bloque, 3, 3);
    gen.PuntuacionHorario();
    EXPECT_EQ(gen.Estado.Combinaciones[COMB_ACTUAL].Especiales, 1.0f) << quien;
    EXPECT_GE(gen.Estado.Combinaciones[COMB_ACTUAL].Total, 100.0f) << quien;
  }
}

}  // namespace
}  // namespace vardes::prueba
