// Department planning lines into subject lines: the expansion order, the
// checks as a table of cases, one error stopping the whole run, the
// indeterminate teacher, and existing lines keeping their hours.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/text.h"
#include "setup/planificacion_depart.h"
#include "tests/core/modelo_prueba.h"

using namespace vardes;
using namespace vardes::prueba;
using namespace vardes::setup;

namespace {

// Tests how a department's planning lines and the timetable's subject lines are made from each
// other. The fixture holds one subject, LEN, three groups of ESO 1 (E1A, E1B, E1C at indexes 0 to
// 2) and two teachers. A test adds a planning line with Linea, changes it through the returned
// reference if need be, runs Crear, and reads the outcome back as "group/teacher" texts through
// Lineas or as messages through Textos. The tests on DesdeAsig go the other way, from subject
// lines to planning lines. Both directions work on the one model m, so a second run in a test sees
// what the first left.
struct Plan : ::testing::Test {
  std::unique_ptr<Modelo> m = NuevoModelo();
  int T1, T2, LEN;
  Plan() {
    LEN = AnadirNomAsg(*m, "LEN");
    for (const char* letra : {"A", "B", "C"}) {
      const int g = AnadirRecurso(*m, TipoRecurso::Grupo, (std::string("E1") + letra).c_str());
      TRecurso& r = m->ListaGrupos[g];
      text::copyToField(r.Nivel(), TRecurso::LON_NIVEL_G, "ESO");
      text::copyToField(r.Curso(), TRecurso::LON_CURSO_G, "1");
      text::copyToField(r.Grupo(), TRecurso::LON_GRUPO, letra);
    }
    T1 = AnadirRecurso(*m, TipoRecurso::Profe, "T1");
    T2 = AnadirRecurso(*m, TipoRecurso::Profe, "T2");
  }
  // The edge-case line: 3 groups, T1 with 2, T2 with group B.
  TAsigDepart& Linea(const char* grupos = "", int ngrupos = 3, const char* gr1 = "", const char* sesi = "1111",
                     const char* nhoras = "4") {
    // The line takes the next free slot and its Id is that slot, so the first line of a test is
    // slot 0 and the messages call it "línea nº 1".
    const int i = m->NumAsigDepart++;
    TAsigDepart& l = m->ListaAsigDepart[i];
    l.Id = i;
    l.Marca = 1;
    text::copyToField(l.Depart, "Lengua");
    l.IndNomAsg = LEN;
    text::copyToField(l.Asig, "LEN");
    text::copyToField(l.Nivel, "ESO");
    text::copyToField(l.Curso, "1");
    text::copyToField(l.NHoras, nhoras);
    text::copyToField(l.Sesi, sesi);
    l.NGrupos = ngrupos;
    text::copyToField(l.TextoGrupos, grupos);
    // The teacher slots are emptied before two of them are filled; the teachers' counts, 2 and 1,
    // then add up to the default 3 groups. A test that passes another ngrupos breaks that sum.
    for (int k = 0; k < NUM_PR; ++k) l.IndProfes[k] = VACIO;
    l.IndProfes[0] = T1;
    text::copyToField(l.Pr[0], "T1");
    l.NGr[0] = 2;
    text::copyToField(l.Gr[0], gr1);
    l.IndProfes[1] = T2;
    text::copyToField(l.Pr[1], "T2");
    l.NGr[1] = 1;
    text::copyToField(l.Gr[1], "B");
    return l;
  }
  ResultadoCrearDepart Crear() {
    return CrearAsignaturasDepart(*m, "Lengua", [](int slot) { return slot + 1; });
  }
  std::vector<std::string> Lineas() {
    std::vector<std::string> v;
    // Slots whose Id is VACIO are skipped, so the result holds the lines in use, in slot order.
    // The tests rely on that order to check which group was given out first.
    for (int i = 0; i < m->NumAsig; ++i)
      if (m->ListaAsig[i].Id != VACIO)
        v.push_back(std::string(text::fieldView(m->ListaAsig[i].Grup)) + "/" +
                    std::string(text::fieldView(m->ListaAsig[i].Prof)));
    return v;
  }
  std::vector<std::string> Textos(const ResultadoCrearDepart& r) {
    std::vector<std::string> v;
    for (const auto& e : r.Errores) v.push_back(e.Texto);
    return v;
  }
};

TEST_F(Plan, NamedGroupsFirstThenThePoolInSlotOrder) {
  Linea();
  const ResultadoCrearDepart r = Crear();
  ASSERT_FALSE(r.HayErrores) << Textos(r).back();
  // T2 names group B and gets it first, although T1 comes before in the line. T1 names none and
  // wants 2, so it takes what is left of A, B, C in order: A, then C.
  EXPECT_EQ(Lineas(), (std::vector<std::string>{"E1B/T2", "E1A/T1", "E1C/T1"}));
  EXPECT_EQ(r.LineasCreadas, 3);
  EXPECT_EQ(m->ListaAsig[0].IndGrupo, 1);
  EXPECT_EQ(m->ListaAsig[0].IndProfe, T2);
  EXPECT_EQ(m->ListaAsig[0].NCon, static_cast<int16_t>(VACIO));
}

// One wrong line and the messages expected for it. The cases are built by position, so the order
// of these fields matters; textos leaves out the heading and the closing message, which the test
// adds itself.
struct CasoError {
  const char *grupos, *gr1, *sesi, *nhoras;
  int ngrupos;
  std::vector<std::string> textos;
};
struct Errores : Plan, ::testing::WithParamInterface<CasoError> {};

TEST_P(Errores, AnyErrorCreatesNothing) {
  const CasoError& c = GetParam();
  Linea(c.grupos, c.ngrupos, c.gr1, c.sesi, c.nhoras);
  const ResultadoCrearDepart r = Crear();
  EXPECT_TRUE(r.HayErrores);
  std::vector<std::string> esperados{"EN DEPARTAMENTOS"};
  esperados.insert(esperados.end(), c.textos.begin(), c.textos.end());
  esperados.push_back("Hay errores. No se han creado las asignaturas.");
  EXPECT_EQ(Textos(r), esperados);
  // The messages alone would not show that the run stopped in time: no subject line may be left
  // behind, not even for a teacher whose part was correct.
  EXPECT_TRUE(Lineas().empty());
}

// Each case breaks one rule. T1 wants 2 groups but names just B; the line lists A,C, two groups
// against 3; a ½ opens the sessions with no number before it; sessions 111 add up to 3 hours, not
// 4; the hours are 0. The byte \xBD is the ½, and its literal is split from the "2" after it
// because a hex escape would otherwise take that digit in as well.
INSTANTIATE_TEST_SUITE_P(
    Casos, Errores,
    ::testing::Values(CasoError{"", "B", "1111", "4", 3, {"Nº de grupos erróneo en un profesor en línea nº 1"}},
                      CasoError{"A,C", "", "1111", "4", 3, {"Nº de grupos erróneo en línea nº 1"}},
                      CasoError{"",
                                "",
                                "\xBD"
                                "2",
                                "2\xBD",
                                3,
                                {"En sesiones. Antes del '½' debe haber un número (0,1,2..)"}},
                      CasoError{"", "", "111", "4", 3, {"Total de sesiones diferente de nº de horas. Línea nº 1"}},
                      CasoError{"", "", "", "0", 3, {"Nº de horas incorrecto en línea nº 1"}}));

TEST_F(Plan, HalfHoursPassTheirChecks) {
  // The same ½ is accepted here because a 2 stands before it, and the sessions match the hours, 2½
  // on both sides.
  Linea("", 3, "", "2\xBD", "2\xBD");
  EXPECT_FALSE(Crear().HayErrores);
}

TEST_F(Plan, AnIndeterminateTeacherFillsTheCandidatesRow) {
  Linea().ProfIndeterminado = 1;
  ASSERT_FALSE(Crear().HayErrores);
  // The groups come out in the same order as with known teachers, B first, but each line carries
  // "*" and the index VARIOS in place of a teacher.
  EXPECT_EQ(Lineas(), (std::vector<std::string>{"E1B/*", "E1A/*", "E1C/*"}));
  EXPECT_EQ(m->ListaAsig[0].IndProfe, VARIOS);
  // The three subject lines share a single candidates row, which keeps the planning line's
  // teachers with the number of groups each one is to get: T1 two, T2 one.
  ASSERT_EQ(m->NumAsigProf, 1);
  const TAsigProf& p = m->ListaAsigProf[0];
  EXPECT_EQ(text::fieldView(p.Pr[0]), "T1");
  EXPECT_EQ(p.NGr[0], 2);
  EXPECT_EQ(text::fieldView(p.Pr[1]), "T2");
  EXPECT_EQ(p.NGr[1], 1);
}

TEST_F(Plan, AnExistingLineOnlyChangesItsTeacher) {
  // A subject line for LEN in E1A is already there, with 3 hours as 2+1, while the planning line
  // asks for 4 as 1+1+1+1. The run gives it T1 and leaves its sessions alone, then creates the
  // missing lines for B and C: one changed, two created.
  const int i = m->NumAsig++;
  TAsig& a = m->ListaAsig[i];
  a.Id = i;
  a.IndNomAsg = LEN;
  a.IndGrupo = 0;  // E1A
  text::copyToField(a.Grup, "E1A");
  text::copyToField(a.NHoras, "3");
  text::copyToField(a.Sesi, "21");
  Linea();
  const ResultadoCrearDepart r = Crear();
  EXPECT_EQ(r.LineasCambiadas, 1);
  EXPECT_EQ(r.LineasCreadas, 2);
  EXPECT_EQ(text::fieldView(m->ListaAsig[i].Prof), "T1");
  EXPECT_EQ(text::fieldView(m->ListaAsig[i].Sesi), "21");
  // Inactive lines and other departments are neither checked nor used.
  m->ListaAsigDepart[0].Marca = 0;
  const int antes = m->NumAsig;
  EXPECT_EQ(Crear().LineasCreadas, 0);
  EXPECT_EQ(m->NumAsig, antes);
}

// Two groups of the line's level and course with one letter: the line is
// refused naming that, not the group counts.
TEST_F(Plan, TwoGroupsOfOneLetterAreNamed) {
  // Group 0 keeps its name E1A but now has the letter B, the same as group 1, so the letter B that
  // T2 asks for no longer points to one group.
  text::copyToField(m->ListaGrupos[0].Grupo(), TRecurso::LON_GRUPO, "B");
  Linea();
  const ResultadoCrearDepart r = Crear();
  EXPECT_TRUE(r.HayErrores);
  EXPECT_EQ(Textos(r), (std::vector<std::string>{"EN DEPARTAMENTOS",
                                                 "Dos grupos del nivel y curso con la misma letra en línea nº 1",
                                                 "Hay errores. No se han creado las asignaturas."}));
}

// A line whose subject left the data set makes nothing and says why.
TEST_F(Plan, ALineWhoseSubjectIsGoneIsAnError) {
  TAsigDepart& l = Linea();
  // The subject is taken away both as text and as index, so neither can be used to find it.
  text::copyToField(l.Asig, "-");
  l.IndNomAsg = VACIO;
  const ResultadoCrearDepart r = Crear();
  EXPECT_TRUE(r.HayErrores);
  EXPECT_EQ(Textos(r), (std::vector<std::string>{"EN DEPARTAMENTOS", "No existe asignatura de línea nº 1",
                                                 "Hay errores. No se han creado las asignaturas."}));
  EXPECT_TRUE(Lineas().empty());
}

// Run again over lines it already made, nothing is created nor changed, and
// the counts say so.
TEST_F(Plan, ASecondRunChangesNothingAndCountsNothing) {
  Linea();
  ASSERT_EQ(Crear().LineasCreadas, 3);
  const ResultadoCrearDepart r = Crear();
  EXPECT_FALSE(r.HayErrores);
  EXPECT_EQ(r.LineasCreadas, 0);
  EXPECT_EQ(r.LineasCambiadas, 0);
}

TEST_F(Plan, GroupListsAndTotals) {
  // The indexes follow the order of the list, not that of the groups: C is 2 and A is 0. An empty
  // list gives no groups rather than all of them, and an unknown letter such as Z is dropped
  // without stopping the rest.
  EXPECT_EQ(GruposDeLista(*m, "ESO", "1", "C,A"), (std::vector<int>{2, 0}));
  EXPECT_TRUE(GruposDeLista(*m, "ESO", "1", "").empty());
  EXPECT_EQ(GruposDeLista(*m, "ESO", "1", "A,Z"), (std::vector<int>{0}));
  Linea("", 3, "", "2\xBD", "2\xBD");
  // The total counts the hours once per group: 3 groups of 2½ hours make 7.5.
  EXPECT_DOUBLE_EQ(TotalHorasDepart(*m, "Lengua"), 7.5);
}

}  // namespace

namespace {

// Adds subject lines with the index and the text of group and teacher both filled in, as the
// source for building planning lines.
struct DesdeAsig : Plan {
  int LineaAsig(int grupo, int profe) {
    const int i = m->NumAsig++;
    TAsig& a = m->ListaAsig[i];
    a.Id = i;
    a.IndNomAsg = LEN;
    text::copyToField(a.Asig, "LEN");
    a.IndGrupo = grupo;
    // The whole fixed-size field is copied, so Abrev must be at least as long as Grup; the same
    // holds for Prof below.
    std::memcpy(a.Grup, m->ListaGrupos[grupo].Abrev, sizeof a.Grup);
    a.IndProfe = profe;
    std::memcpy(a.Prof, m->ListaProfes[profe].Abrev, sizeof a.Prof);
    text::copyToField(a.NHoras, "4");
    text::copyToField(a.Sesi, "22");
    return i;
  }
};

TEST_F(DesdeAsig, SendingTwoGroupsOfOneTeacherMakesOneLine) {
  // A braced list is evaluated from left to right, so group A gets the first slot and B the
  // second.
  const std::vector<int> sel{LineaAsig(0, T1), LineaAsig(1, T1)};
  EXPECT_EQ(LineasDepartDesdeAsig(*m, "Lengua", &sel), 0);
  ASSERT_EQ(m->NumAsigDepart, 1);
  const TAsigDepart& l = m->ListaAsigDepart[0];
  EXPECT_EQ(l.NGrupos, 2);
  EXPECT_EQ(text::fieldView(l.TextoGrupos), "A,B");
  EXPECT_EQ(l.NGr[0], 2);
  EXPECT_EQ(text::fieldView(l.Gr[0]), "A,B");
  EXPECT_EQ(l.THoras, 8);  // two groups of 4 hours
  // The new line starts inactive, so creating subject lines would pass over it until it is marked.
  EXPECT_EQ(l.Marca, 0);
}

TEST_F(DesdeAsig, RebuildingTwiceChangesNothingTheSecondTime) {
  // With no selection passed, the teacher's department decides which lines count. T1's groups A
  // and B are joined though T2's line for C stands between them, and C stays out.
  text::copyToField(m->ListaProfes[T1].Depart, "Lengua");
  LineaAsig(0, T1);
  LineaAsig(2, T2);  // T2 belongs to no department
  LineaAsig(1, T1);
  EXPECT_EQ(LineasDepartDesdeAsig(*m, "Lengua", nullptr), 0);
  ASSERT_EQ(m->NumAsigDepart, 1);
  EXPECT_EQ(m->DatosModificados, 1);
  const TAsigDepart antes = m->ListaAsigDepart[0];
  // Saved: the second time leaves nothing to save.
  m->DatosModificados = 0;
  LineasDepartDesdeAsig(*m, "Lengua", nullptr);
  EXPECT_EQ(m->DatosModificados, 0);
  EXPECT_EQ(m->NumAsigDepart, 1);
  // Comparing the bytes of the whole line also catches a change in a field that no other check
  // here names.
  EXPECT_EQ(std::memcmp(&antes, &m->ListaAsigDepart[0], sizeof antes), 0);
  EXPECT_EQ(text::fieldView(m->ListaAsigDepart[0].TextoGrupos), "A,B");
}

}  // namespace
