// The checks of subject names, groups, teachers, rooms and subjects of
// teachers: a table of cases per check, each breaking one rule of the clean
// data set, with the rows it must write; then the behaviour around them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "prueba_comprobacion.h"

namespace vardes::prueba {
namespace {

// One row of a case table, used by both the subject-name suite and the suite for subjects of
// teachers. An empty `esperadas` also means that the check must return 0; a filled one means it
// must return 1.
struct Caso {
  // Becomes the last part of the gtest name, so it must be unique within its table and made of
  // letters, digits or underscores.
  const char* nombre;
  std::function<void(Modelo&)> preparar;
  std::vector<FilaError> esperadas;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of `Caso`.
// Without it a failing case would be printed as raw bytes instead of by name.
void PrintTo(const Caso& c, std::ostream* os) {
  *os << c.nombre;
}
std::string Nombre(const ::testing::TestParamInfo<Caso>& i) {
  return i.param.nombre;
}

// `linea` is the zero-based slot, while the Spanish texts count from 1: "línea nº 2" goes with
// `linea` 1. Mixing the two is the easy mistake when adding a case.
FilaError F(std::string texto, const char* tabla, int linea, int item) {
  return {std::move(texto), tabla, linea, item};
}

// ---------------------------------------------------------------- subject names

class ReglasNomAsg : public ::testing::TestWithParam<Caso> {};

TEST_P(ReglasNomAsg, WritesExactlyTheRowsOfTheRule) {
  // Each case gets a data set of its own, so what `preparar` breaks cannot leak into the next
  // case.
  Comprobado c;
  GetParam().preparar(*c.m);
  EXPECT_EQ(c.datos.ComprobarNomAsg(), GetParam().esperadas.empty() ? 0 : 1);
  // Vectors are compared element by element, so a missing row, an extra row or another order fails
  // the case.
  EXPECT_EQ(Fallos(c.errores, "NOMASG"), GetParam().esperadas);
}

// Abbreviation faults carry item 0 and weight faults item 2. "MAT  " counts as a repetition of MAT
// because trailing blanks do not distinguish codes, and a repetition is reported on both rows.
// Weights 0 and 6 lie just outside the accepted range of 1 to 5.
const Caso kNomAsg[] = {
    {"Clean", [](Modelo&) {}, {}},
    {"NoAbbreviation",
     [](Modelo& m) { m.ListaNomAsg[1].Abrev[0] = 0; },
     {F("Sin abreviatura en línea nº 2", "NOMASG", 1, 0)}},
    {"RepeatedAbbreviationBothRows",
     [](Modelo& m) { text::copyToField(m.ListaNomAsg[1].Abrev, "MAT  "); },
     {F("Abreviatura repetida en nº 1", "NOMASG", 0, 0), F("Abreviatura repetida en nº 2", "NOMASG", 1, 0)}},
    {"TwoEmptyAbbreviationsAreMissingNotRepeated",
     [](Modelo& m) { m.ListaNomAsg[0].Abrev[0] = m.ListaNomAsg[1].Abrev[0] = 0; },
     {F("Sin abreviatura en línea nº 1", "NOMASG", 0, 0), F("Sin abreviatura en línea nº 2", "NOMASG", 1, 0)}},
    {"CodesDifferingOnlyInLetterCaseBothRows",
     [](Modelo& m) { text::copyToField(m.ListaNomAsg[1].Abrev, "mat"); },
     {F("Nº 1 solo se distingue en mayúsculas o minúsculas del nº 2: se tomaría uno por otro", "NOMASG", 0, 0),
      F("Nº 2 solo se distingue en mayúsculas o minúsculas del nº 1: se tomaría uno por otro", "NOMASG", 1, 0)}},
    {"WeightZero",
     [](Modelo& m) { m.ListaNomAsg[1].Pond = 0; },
     {F("Ponderación errónea en línea nº 2 (entre 1 y 5)", "NOMASG", 1, 2)}},
    {"WeightSix",
     [](Modelo& m) { m.ListaNomAsg[0].Pond = 6; },
     {F("Ponderación errónea en línea nº 1 (entre 1 y 5)", "NOMASG", 0, 2)}},
    {"FreeSlotSkipped",
     [](Modelo& m) {
       // The abbreviation and the weight are spoiled as well: in a slot in use each would write a
       // row, so an empty result shows that the check passes over slots whose `Id` is `VACIO`.
       m.ListaNomAsg[0].Id = VACIO;
       m.ListaNomAsg[0].Abrev[0] = 0;
       m.ListaNomAsg[0].Pond = 0;
     },
     {}},
};
INSTANTIATE_TEST_SUITE_P(Nombres, ReglasNomAsg, ::testing::ValuesIn(kNomAsg), Nombre);

// ---------------------------------------------------------------- groups, teachers, rooms

struct CasoRecurso {
  const char* nombre;
  // The kind handed to the check; `tabla` is the name its rows are filed under. They must be
  // changed together, as "Prof" with "PROFES", or the case looks for its rows under the wrong
  // table.
  const char* tipo;
  const char* tabla;
  std::function<void(Modelo&)> preparar;
  std::vector<FilaError> esperadas;
};
void PrintTo(const CasoRecurso& c, std::ostream* os) {
  *os << c.nombre;
}

class ReglasRecursos : public ::testing::TestWithParam<CasoRecurso> {};

TEST_P(ReglasRecursos, WritesExactlyTheRowsOfTheRule) {
  const CasoRecurso& k = GetParam();
  Comprobado c;
  k.preparar(*c.m);
  // Slot -1 asks for the whole list; `OneSlotOnly` below covers a single slot.
  EXPECT_EQ(c.datos.ComprobarRecursos(k.tipo, -1), k.esperadas.empty() ? 0 : 1);
  // The expected rows leave out the heading, which the check writes even for clean data, so only
  // fault rows are compared here.
  EXPECT_EQ(Fallos(c.errores, k.tabla), k.esperadas);
  // The flag in the model must agree with the returned value when the check starts from a data set
  // without faults.
  EXPECT_EQ(c.m->HayErrores, k.esperadas.empty() ? 0 : 1);
}

// Rows of this check carry item -1, since they point at a slot and not at a field. A lone "*" is
// refused with the text of a repetition but gives one row, having no partner. "T*" beside T1 is
// accepted, so codes are compared literally and not as patterns. In `AllCodes` the length 7 copies
// the seven letters without the terminator, which would itself be a bad cell.
const CasoRecurso kRecursos[] = {
    {"CleanGroups", "Grup", "GRUPOS", [](Modelo&) {}, {}},
    {"CleanTeachers", "Prof", "PROFES", [](Modelo&) {}, {}},
    {"CleanRooms", "Aula", "AULAS", [](Modelo&) {}, {}},
    {"TeacherWithoutAbbreviation",
     "Prof",
     "PROFES",
     [](Modelo& m) { m.ListaProfes[1].Abrev[0] = 0; },
     {F("Nº 2 sin abreviatura", "PROFES", 1, -1)}},
    {"GroupWithoutLevel",
     "Grup",
     "GRUPOS",
     [](Modelo& m) { DatosGrupo(m.ListaGrupos[1], "", "1", "B"); },
     {F("Grupo nº 2 sin nivel", "GRUPOS", 1, -1)}},
    {"GroupWithoutCourse",
     "Grup",
     "GRUPOS",
     [](Modelo& m) { DatosGrupo(m.ListaGrupos[0], "1ESO", " ", "A"); },
     {F("Grupo nº 1 sin curso", "GRUPOS", 0, -1)}},
    {"GroupWithoutLetter",
     "Grup",
     "GRUPOS",
     [](Modelo& m) { DatosGrupo(m.ListaGrupos[1], "1ESO", "1", ""); },
     {F("Grupo nº 2 sin grupo", "GRUPOS", 1, -1)}},
    {"StarIsReserved",
     "Aula",
     "AULAS",
     [](Modelo& m) { text::copyToField(m.ListaAulas[0].Abrev, "*"); },
     {F("Abreviatura repetida en nº 1", "AULAS", 0, -1)}},
    {"TwoTeachersAB",
     "Prof",
     "PROFES",
     [](Modelo& m) {
       // "AB" and "AB " differ only in a trailing blank, which does not count, so both teachers
       // are reported.
       text::copyToField(m.ListaProfes[0].Abrev, "AB");
       text::copyToField(m.ListaProfes[1].Abrev, "AB ");
     },
     {F("Abreviatura repetida en nº 1", "PROFES", 0, -1), F("Abreviatura repetida en nº 2", "PROFES", 1, -1)}},
    {"TeachersDifferingOnlyInLetterCase",
     "Prof",
     "PROFES",
     [](Modelo& m) { text::copyToField(m.ListaProfes[1].Abrev, "t1"); },
     {F("Nº 1 solo se distingue en mayúsculas o minúsculas del nº 2: se tomaría uno por otro", "PROFES", 0, -1),
      F("Nº 2 solo se distingue en mayúsculas o minúsculas del nº 1: se tomaría uno por otro", "PROFES", 1, -1)}},
    {"GroupsDifferingOnlyInLetterCase",
     "Grup",
     "GRUPOS",
     [](Modelo& m) { text::copyToField(m.ListaGrupos[0].Abrev, "g2"); },
     {F("Nº 1 solo se distingue en mayúsculas o minúsculas del nº 2: se tomaría uno por otro", "GRUPOS", 0, -1),
      F("Nº 2 solo se distingue en mayúsculas o minúsculas del nº 1: se tomaría uno por otro", "GRUPOS", 1, -1)}},
    {"RoomsDifferingOnlyInLetterCase",
     "Aula",
     "AULAS",
     [](Modelo& m) { text::copyToField(m.ListaAulas[1].Abrev, "r1"); },
     {F("Nº 1 solo se distingue en mayúsculas o minúsculas del nº 2: se tomaría uno por otro", "AULAS", 0, -1),
      F("Nº 2 solo se distingue en mayúsculas o minúsculas del nº 1: se tomaría uno por otro", "AULAS", 1, -1)}},
    {"PatternMatchIsNoRepetition",
     "Prof",
     "PROFES",
     [](Modelo& m) { text::copyToField(m.ListaProfes[1].Abrev, "T*"); },
     {}},
    {"TeacherAvailabilityDigit",
     "Prof",
     "PROFES",
     [](Modelo& m) { m.ListaProfes[0].Cuadro[3] = '3'; },
     {F("Caracter incorrecto en el cuadro horario Nº 1", "PROFES", 0, -1)}},
    {"OneRowPerBadCell",
     "Grup",
     "GRUPOS",
     [](Modelo& m) {
       // Cells 0 and 59 are the two ends of the range that is read; `CodesOutsideTheWeekNotRead`
       // puts a bad code in cell 60 and expects silence. A zero byte is as wrong as a stray
       // letter, and the two identical rows are not merged.
       m.ListaGrupos[1].Cuadro[0] = 'q';
       m.ListaGrupos[1].Cuadro[59] = 0;
     },
     {F("Caracter incorrecto en el cuadro horario Nº 2", "GRUPOS", 1, -1),
      F("Caracter incorrecto en el cuadro horario Nº 2", "GRUPOS", 1, -1)}},
    {"RoomAvailabilityDigits",
     "Aula",
     "AULAS",
     [](Modelo& m) {
       // Digits are valid for rooms only: the same '3' in the same cell is a fault in
       // `TeacherAvailabilityDigit`.
       m.ListaAulas[0].Cuadro[3] = '3';
       m.ListaAulas[1].Cuadro[4] = '0';
     },
     {}},
    {"CodesOutsideTheWeekNotRead", "Prof", "PROFES", [](Modelo& m) { m.ListaProfes[0].Cuadro[60] = '?'; }, {}},
    {"AllCodes", "Prof", "PROFES", [](Modelo& m) { std::memcpy(m.ListaProfes[1].Cuadro, ".pxzoad", 7); }, {}},
};
// A lambda is needed because `Nombre` takes the parameter info of `Caso`, not of `CasoRecurso`.
INSTANTIATE_TEST_SUITE_P(Entidades, ReglasRecursos, ::testing::ValuesIn(kRecursos),
                         [](const ::testing::TestParamInfo<CasoRecurso>& i) { return std::string(i.param.nombre); });

// The check also alters the model: the unknown '3' is replaced by '.', while the valid 'x' beside
// it stays. A second run would therefore find nothing wrong in that cell.
TEST(ComprobarRecursos, BadCellBecomesFree) {
  Comprobado c;
  c.m->ListaProfes[0].Cuadro[3] = '3';
  c.m->ListaProfes[0].Cuadro[4] = 'x';
  c.datos.ComprobarRecursos("Prof", -1);
  EXPECT_EQ(c.m->ListaProfes[0].Cuadro[3], '.');
  EXPECT_EQ(c.m->ListaProfes[0].Cuadro[4], 'x');
}

TEST(ComprobarRecursos, HeaderRowEvenWithoutFaults) {
  struct Grabado : ListaErrores {
    using ListaErrores::ListaErrores;
    // Keeps the texts as the check passes them, before the list stores them: the headings arrive
    // with a trailing blank that the stored rows no longer have.
    std::vector<std::string> textos;
    void AnadirError(std::string_view t, std::string_view tabla, int linea, int item) override {
      textos.emplace_back(t);
      // Forwarding to the base is what fills `Filas()`, which the last expectation reads.
      ListaErrores::AnadirError(t, tabla, linea, item);
    }
  };
  auto m = ModeloLimpio();
  Grabado errores(*m);
  ComprobacionDatos datos(*m, errores);
  // The kind is recognised whatever its letter case, hence "prof" and "GRUP" here.
  datos.ComprobarRecursos("prof", -1);
  datos.ComprobarRecursos("GRUP", -1);
  datos.ComprobarRecursos("Aula", -1);
  EXPECT_EQ(errores.textos, (std::vector<std::string>{"EN PROFESORES: ", "EN GRUPOS: ", "EN AULAS: "}));
  // Headings belong to no slot or field, so both numbers are -1.
  const std::vector<FilaError> esperadas = {F("EN PROFESORES:", "PROFES", -1, -1), F("EN GRUPOS:", "GRUPOS", -1, -1),
                                            F("EN AULAS:", "AULAS", -1, -1)};
  EXPECT_EQ(errores.Filas(), esperadas);
}

TEST(ComprobarRecursos, OffOrEmptyWritesNothing) {
  Comprobado c;
  c.m->ComprobacionActiva = 0;
  // A fault that would be reported if the check were switched on.
  c.m->ListaProfes[0].Abrev[0] = 0;
  EXPECT_EQ(c.datos.ComprobarRecursos("Prof", -1), 0);
  c.m->ComprobacionActiva = 1;
  // Set beforehand so that the last expectation can tell a flag left alone from one reset to 0.
  c.m->HayErrores = 1;
  // With no room slot in use the check writes not even its heading.
  for (int i = 0; i < c.m->NumAulas; ++i) c.m->ListaAulas[i].Id = VACIO;
  EXPECT_EQ(c.datos.ComprobarRecursos("Aula", -1), 0);
  EXPECT_TRUE(c.errores.Filas().empty());
  EXPECT_EQ(c.m->HayErrores, 1);
}

TEST(ComprobarRecursos, AnotherKindAnswersOneAtOnce) {
  Comprobado c;
  // For a kind it does not handle the check returns 1 without writing a row, so a 1 alone does not
  // prove that the list holds a fault.
  EXPECT_EQ(c.datos.ComprobarRecursos("Asig", -1), 1);
  EXPECT_TRUE(c.errores.Filas().empty());
}

TEST(ComprobarRecursos, OneSlotOnly) {
  Comprobado c;
  for (const char* t : {"T3", "T4", "T5"}) AnadirRecurso(*c.m, TipoRecurso::Profe, t);
  // A fault outside the slot asked for: checking slot 4 must return 0 in spite of it.
  c.m->ListaProfes[0].Abrev[0] = 0;
  EXPECT_EQ(c.datos.ComprobarRecursos("Prof", 4), 0);
  c.m->ListaProfes[4].Cuadro[0] = '!';
  EXPECT_EQ(c.datos.ComprobarRecursos("Prof", 4), 1);
  // Each of the two calls writes its own heading, even the one that found nothing. Slot 4 is named
  // "Nº 5" in the text.
  const std::vector<FilaError> esperadas = {F("EN PROFESORES:", "PROFES", -1, -1),
                                            F("EN PROFESORES:", "PROFES", -1, -1),
                                            F("Caracter incorrecto en el cuadro horario Nº 5", "PROFES", 4, -1)};
  EXPECT_EQ(c.errores.Filas(), esperadas);
}

// A check run on its own must not hide the faults the list still shows.
TEST(ComprobarRecursos, CleanCheckKeepsEarlierFaults) {
  Comprobado c;
  c.m->ListaGrupos[0].Abrev[0] = 0;
  EXPECT_EQ(c.datos.ComprobarRecursos("Grup", -1), 1);
  // The returned value speaks for this call alone, while `HayErrores` stays at 1 from the groups
  // check before it.
  EXPECT_EQ(c.datos.ComprobarRecursos("Prof", -1), 0);
  EXPECT_EQ(c.m->HayErrores, 1);
}

// ---------------------------------------------------------------- subjects of teachers

// The clean data set plus an indeterminate-teacher line of MAT in G1 and the
// row that serves it (T1 takes one group).
std::unique_ptr<Modelo> ConAsigProf() {
  auto m = ModeloLimpio();
  DatosLinea d;
  d.prof = "*";
  d.grup = "G1";
  NuevaLinea(*m, d);
  // One group for T1 against one "*" line: the sums agree, so the data set starts without faults.
  NuevaAsigProf(*m, "MAT", "1ESO", "1", {{"T1", 1}});
  return m;
}

// Adds one more "*" line that counts towards the MAT row when its group has that row's level and
// course. Lines given the same `ncon` share a connection.
void LineaIndeterminada(Modelo& m, const char* grup, int ncon = -1) {
  DatosLinea d;
  d.prof = "*";
  d.grup = grup;
  d.ncon = ncon;
  NuevaLinea(m, d);
}

class ReglasAsigProf : public ::testing::TestWithParam<Caso> {};

TEST_P(ReglasAsigProf, WritesExactlyTheRowsOfTheRule) {
  Comprobado c(ConAsigProf());
  GetParam().preparar(*c.m);
  EXPECT_EQ(c.datos.ComprobarAsigProf(), GetParam().esperadas.empty() ? 0 : 1);
  EXPECT_EQ(Fallos(c.errores, "ASIGPROF"), GetParam().esperadas);
}

// The first number adds up the row's group counts, the second counts the lines that match the row.
// Once its subject, level or course is spoiled the row matches no line, which gives 1 against 0.
const char* kSuma = "Suma de grupos en línea 1 incorrecto (puestos: 1; en asignaturas:0)";

// One broken field can write several rows, in this order: an empty level is reported as missing,
// then as an unknown level and course, and last through the sum.
const Caso kAsigProf[] = {
    {"Clean", [](Modelo&) {}, {}},
    {"NoSubject",
     [](Modelo& m) { m.ListaAsigProf[0].Asig[0] = 0; },
     {F("Sin asignatura en línea nº 1", "ASIGPROF", 0, 0), F(kSuma, "ASIGPROF", 0, 0)}},
    {"NoLevel",
     [](Modelo& m) { m.ListaAsigProf[0].Nivel[0] = 0; },
     {F("Sin nivel en línea nº 1", "ASIGPROF", 0, 1), F("No existe Nivel/Curso de línea nº 1", "ASIGPROF", 0, 1),
      F(kSuma, "ASIGPROF", 0, 0)}},
    {"NoCourse",
     [](Modelo& m) { m.ListaAsigProf[0].Curso[0] = 0; },
     {F("Sin curso en línea nº 1", "ASIGPROF", 0, 2), F("No existe Nivel/Curso de línea nº 1", "ASIGPROF", 0, 1),
      F(kSuma, "ASIGPROF", 0, 0)}},
    {"UnknownSubject",
     [](Modelo& m) {
       // Both counts are 0, so the second row lacks group numbers but its sum is not reported: 0
       // groups against 0 lines.
       NuevaAsigProf(m, "FIS", "1ESO", "1", {{"T2", 0}, {"T1", 0}});
     },
     {F("No existe asignatura de línea nº 2", "ASIGPROF", 1, 0),
      F("No se ha asignado ningún Nº de grupos en línea nº 2", "ASIGPROF", 1, 0)}},
    {"NoGroupOfLevelAndCourse",
     [](Modelo& m) { text::copyToField(m.ListaAsigProf[0].Curso, "2"); },
     {F("No existe Nivel/Curso de línea nº 1", "ASIGPROF", 0, 1), F(kSuma, "ASIGPROF", 0, 0)}},
    {"NoTeacher",
     [](Modelo& m) {
       // The count of column 0 stays at 1, so the sum still fits and only the missing teacher is
       // reported, once for the row and once for the column. The texts number columns from 1.
       m.ListaAsigProf[0].Pr[0][0] = 0;
       m.ListaAsigProf[0].NGr[1] = 0;
     },
     {F("No se ha asignado ningún profesor en línea nº 1", "ASIGPROF", 0, 0),
      F("Sin profesor en columna 1, línea 1.", "ASIGPROF", 0, 0)}},
    {"UnknownTeacherInAColumn",
     [](Modelo& m) { text::copyToField(m.ListaAsigProf[0].Pr[0], "T9"); },
     {F("Profesor desconocido en columna 1 línea 1.", "ASIGPROF", 0, 1)}},
    {"ColumnWithoutGroupsNotChecked", [](Modelo& m) { text::copyToField(m.ListaAsigProf[0].Pr[2], "T9"); }, {}},
    {"TooFewTeachersForAConnection",
     [](Modelo& m) {
       // Two lines in connection 7 need two teachers and the row offers only T1. Connection 4,
       // with a single line, is satisfied. The count of 4 covers the original line and these
       // three, which keeps the sum from adding a row.
       LineaIndeterminada(m, "G1", 7);
       LineaIndeterminada(m, "G2", 7);
       LineaIndeterminada(m, "G1", 4);
       m.ListaAsigProf[0].NGr[0] = 4;
     },
     {F("No hay suficientes profesores para la conexión 7.", "ASIGPROF", 0, 0)}},
    {"GroupCountsBelowTheLines",
     [](Modelo& m) {
       // T2 is named but has no groups, so the sum is 2 + 0 against the single line.
       text::copyToField(m.ListaAsigProf[0].Pr[1], "T2");
       m.ListaAsigProf[0].NGr[0] = 2;
     },
     {F("Suma de grupos en línea 1 incorrecto (puestos: 2; en asignaturas:1)", "ASIGPROF", 0, 0)}},
};
INSTANTIATE_TEST_SUITE_P(AsigProf, ReglasAsigProf, ::testing::ValuesIn(kAsigProf), Nombre);

// Group counts 2 and 1: three lines fill them, two leave one short.
TEST(ComprobarAsigProf, SummaryComparesCountsWithTheLines) {
  for (int lineas : {3, 2}) {
    Comprobado c(ConAsigProf());
    TAsigProf& f = c.m->ListaAsigProf[0];
    f.NGr[0] = 2;
    text::copyToField(f.Pr[1], "T2");
    f.NGr[1] = 1;
    // Starts at 1 because `ConAsigProf` already holds the first line. Lines of G1 and G2 both
    // count, as the two groups share level and course: the counts 2 + 1 match three lines and
    // exceed two by one.
    for (int k = 1; k < lineas; ++k) LineaIndeterminada(*c.m, k == 1 ? "G2" : "G1");
    c.datos.ComprobarAsigProf();
    const std::vector<FilaError> esperadas =
        lineas == 3 ? std::vector<FilaError>{}
                    : std::vector<FilaError>{
                          F("Suma de grupos en línea 1 incorrecto (puestos: 3; en asignaturas:2)", "ASIGPROF", 0, 0)};
    EXPECT_EQ(Fallos(c.errores, "ASIGPROF"), esperadas) << lineas << " lines";
  }
}

TEST(ComprobarAsigProf, FaultsSwitchTheIndeterminateTeacherOn) {
  Comprobado c(ConAsigProf());
  c.datos.ComprobarAsigProf();
  // The clean run comes first to show that running the check does not set the flag by itself.
  EXPECT_EQ(c.m->ProfIndet, 0);
  c.m->ListaAsigProf[0].Nivel[0] = 0;
  c.datos.ComprobarAsigProf();
  EXPECT_EQ(c.m->ProfIndet, 1);
}

TEST(ComprobarAsigProf, TooFewTeachersLeavesTheIndeterminateTeacherAlone) {
  Comprobado c(ConAsigProf());
  for (int k = 0; k < 2; ++k) LineaIndeterminada(*c.m, "G1", 7);
  c.m->ListaAsig[1].NCon = 7;
  // The original line and the two added make 3, so the sum agrees and the shortage of teachers is
  // the only row expected.
  c.m->ListaAsigProf[0].NGr[0] = 3;
  c.datos.ComprobarAsigProf();
  ASSERT_EQ(Fallos(c.errores, "ASIGPROF").size(), 1u);
  // Unlike the missing level in the test above, this fault does not touch `ProfIndet`.
  EXPECT_EQ(c.m->ProfIndet, 0);
}

TEST(ComprobarAsigProf, ShowsThePageWhenTheIndeterminateTeacherIsOn) {
  struct Enlace : EnlaceComprobacion {
    int mostrada = 0;
    void MostrarAsigProf() override { ++mostrada; }
  } enlace;
  auto m = ConAsigProf();
  ListaErrores errores(*m);
  // Built by hand because the check has to be given the link whose calls are counted.
  ComprobacionDatos datos(*m, errores, nullptr, &enlace);
  datos.ComprobarAsigProf();
  EXPECT_EQ(enlace.mostrada, 0);
  // The data stay free of faults, so it is this flag and not a fault that makes the check show the
  // page. The count of 1 also shows that one run asks for it once.
  m->ProfIndet = 1;
  datos.ComprobarAsigProf();
  EXPECT_EQ(enlace.mostrada, 1);
}

}  // namespace
}  // namespace vardes::prueba
