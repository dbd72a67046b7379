// The Yedra XML file into exchange tables: every table of the fixture school
// row by row, the day-plan choice, and files refused without touching the
// exchange folder.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "tests/transfer/apoyo.h"

namespace vardes::transfer::prueba {
namespace {

using Tabla = std::vector<std::vector<std::string>>;
// The tests refer to this file by exact pieces of text and by line number, so a change to its
// layout means changing the replacements and messages expected below.
const fs::path kXml = kFixtures / "yedra" / "horario.xml";

// An export is a single call here, with io answering the one question it may ask, the day plan,
// and recording what was shown: planesVistos for the plans offered, avisos for problems,
// informados for notices. Runs inside one test share io and the exchange folder, so their messages
// add up until they are cleared.
class YedraExportarTest : public ::testing::Test {
 protected:
  // Values come back as text in the order of `campos` and rows in table order, so the comparisons
  // below check the order too.
  Tabla Leer(const char* tabla, const std::vector<std::string>& campos) { return Filas(e.Vtemp() / tabla, campos); }
  Resultado Exportar(const fs::path& xml) { return yedra::ExportarYedra(xml, io); }
  // A copy of the fixture with one text replaced.
  fs::path Variante(const std::string& de, const std::string& a, const std::string& nombre = "variante.xml") {
    // Works on the bytes as they are, so `a` may hold text that is not valid UTF-8.
    std::string x = test::readFileBytes(kXml);
    // Just the first match is replaced, so `de` must be long enough to meet the intended record
    // first.
    auto p = x.find(de);
    EXPECT_NE(p, std::string::npos) << de;
    x.replace(p, de.size(), a);
    // The file is written beside the exchange folder and not into it, or the snapshots of Vtemp()
    // would differ through the test's own doing. Calls with the same name overwrite one another.
    fs::path r = e.Raiz() / nombre;
    test::writeFileBytes(r, x);
    return r;
  }
  Entorno e;
  RespuestasYedra io;
};

// Codes longer than COD keeps (LENGUACAST1, LENGUACAST2) each get one of
// their own that keeps their end, named before the tables are written; it is
// their long abbreviation (CODLARGO) too, unique as the code.
TEST_F(YedraExportarTest, SubjectsGetUniqueCodesAndOneOfferRowPerCourseOffer) {
  ASSERT_EQ(Exportar(kXml), Resultado::Hecho);
  ASSERT_EQ(io.informados.size(), 2u);
  // A plain cut at ten characters would make both codes LENGUACAST. The first eight and the last
  // two keep them apart: LENGUACA and T1, LENGUACA and T2. In the same way GIMNASIOCUBI gives
  // GIMNASIO and BI.
  EXPECT_NE(io.informados[0].find(": LENGUACAST1 → LENGUACAT1 (asignatura), LENGUACAST2 → LENGUACAT2 (asignatura), "
                                  "GIMNASIOCUBI → GIMNASIOBI (aula)."),
            std::string::npos)
      << io.informados[0];
  // A code another subject or room has in other letter case gets one of its
  // own too, named: on every other road "mat" and "MAT" are twins.
  EXPECT_NE(io.informados[0].find(": mat → mat1 (asignatura), aula1 → aula11 (aula)."), std::string::npos)
      << io.informados[0];
  EXPECT_EQ(io.informados[1], "Proceso finalizado");
  // The activities follow the subjects, with their number as both COD and CODTAREA. Their CODLARGO
  // is the name cut to ten characters, í counting as one: "Tutoría le".
  EXPECT_EQ(Leer("ASIGNOMT.DBF", {"COD", "CODLARGO", "NOMBRE", "CODTAREA", "ESTAREA"}),
            (Tabla{{"MAT", "MAT", "Matemáticas", "", "F"},
                   {"mat1", "mat1", "Matemáticas aplicadas", "", "F"},
                   {"Educación", "Educación", "Educación Física", "", "F"},
                   {"LENGUACAT1", "LENGUACAT1", "Lengua castellana I", "", "F"},
                   {"LENGUACAT2", "LENGUACAT2", "Lengua castellana II", "", "F"},
                   {"TEATRO", "TEATRO", "Taller de teatro", "", "F"},
                   {"513", "Horario re", "Horario regular", "513", "T"},
                   {"600", "Tutoría le", "Tutoría lectiva", "600", "T"}}));
  // MAT has one row in ASIGNOMT but two here, as it is offered in 1001 and 1002. The activities
  // have no row in this table.
  EXPECT_EQ(Leer("ASIGNOMT2.DBF", {"COD", "MATERIA", "OFERTAMATRI"}), (Tabla{{"MAT", "501", "1001"},
                                                                             {"MAT", "502", "1002"},
                                                                             {"mat1", "503", "1001"},
                                                                             {"Educación", "504", "1001"},
                                                                             {"LENGUACAT1", "505", "1002"},
                                                                             {"LENGUACAT2", "506", "1002"},
                                                                             {"TEATRO", "507", "9999"}}));
}

TEST_F(YedraExportarTest, TeachersRoomsCoursesAndGroups) {
  ASSERT_EQ(Exportar(kXml), Resultado::Hecho);
  // Two teachers come to GLA, and the later one gets the counter. A teacher without a start date
  // is kept, with F_TOMAPOS empty.
  EXPECT_EQ(Leer("PROFT.DBF", {"ABREV", "NOMBRE", "DEPART", "DNI", "X_EMPLEADO", "F_TOMAPOS"}),
            (Tabla{{"GLA", "García López, Ana", "Matemáticas", "", "7001", "01/09/2010"},
                   {"JPR", "Jiménez Pérez, Rosa", "Lengua", "", "7002", "15/09/2012"},
                   {"GLA1", "Gómez Lara, Alberto", "Educación Física", "", "7003", "01/10/2018"},
                   {"NOP", "Núñez Ortiz, Pablo", "Lengua", "", "7004", ""}}));
  // A 12-character code keeps its first 8 and last 2; case does not make a room new.
  EXPECT_EQ(Leer("AULAT.DBF", {"ABREV", "NOMBRE"}), (Tabla{{"AULA1", "Aula 1"},
                                                           {"Laboratori", "Laboratorio de Física"},
                                                           {"GIMNASIOBI", "Gimnasio cubierto"},
                                                           {"aula11", "Aula 1 bis"}}));
  // ABREV is the first letter of NIVEL with CURSO, so ESO and 1 give E1. "1º Ciclo especial" is no
  // ESO course and gets the level Niv, hence N1, and still takes part in the groups below.
  EXPECT_EQ(Leer("CURSOST.DBF", {"ABREV", "TURNO", "NIVEL", "CURSO", "CLAVE", "ESTUD"}),
            (Tabla{{"E1", "", "ESO", "1", "1001", "1º ESO (Educación Secundaria Obligatoria)"},
                   {"E2", "", "ESO", "2", "1002", "2º ESO (Educación Secundaria Obligatoria)"},
                   {"N1", "", "Niv", "1", "9999", "1º Ciclo especial"}}));
  // ABREV is the group's name without its spaces, so "1º ESO A" becomes 1ºESOA. DESCRIP puts that
  // name in brackets before the ESTUD of its course, which CLAVECURSO points to.
  EXPECT_EQ(Leer("GRUPOST.DBF", {"ABREV", "NIVEL", "CURSO", "GRUPO", "CLAVE", "CLAVECURSO", "DESCRIP"}),
            (Tabla{{"1ºESOA", "ESO", "1", "A", "8001", "1001", "(1º ESO A) 1º ESO (Educación Secundaria Obligatoria)"},
                   {"1ºESOB", "ESO", "1", "B", "8002", "1001", "(1º ESO B) 1º ESO (Educación Secundaria Obligatoria)"},
                   {"2ºESOA", "ESO", "2", "A", "8003", "1002", "(2º ESO A) 2º ESO (Educación Secundaria Obligatoria)"},
                   {"1ºCEA", "Niv", "1", "A", "8004", "9999", "(1º CE A) 1º Ciclo especial"}}));
}

// Minutes a week become hours and a session pattern; the repeated record of
// MAT adds no second set of lines.
// Departments longer than PROFT keeps (40 characters) are cut, named; two
// that share their first 40 characters stay two.
TEST_F(YedraExportarTest, LongDepartmentsAreNamedAndKeptApart) {
  const std::string base = "Departamento de Ciencias Naturales y Experimentales";
  std::string x = test::readFileBytes(kXml);
  // Each search text runs on into the teacher's surname, because a department such as Matemáticas
  // is also the name of a subject and the bare word could match elsewhere.
  for (const auto& [de, a] :
       {std::pair<std::string, std::string>{"<dato>Matemáticas</dato><dato>García",
                                            "<dato>" + base + " I</dato><dato>García"},
        {"<dato>Educación Física</dato><dato>Gómez", "<dato>" + base + " II</dato><dato>Gómez"}}) {
    const auto p = x.find(de);
    ASSERT_NE(p, std::string::npos) << de;
    x.replace(p, de.size(), a);
  }
  test::writeFileBytes(e.Raiz() / "departamentos.xml", x);
  ASSERT_EQ(Exportar(e.Raiz() / "departamentos.xml"), Resultado::Hecho);
  const std::string primero = base.substr(0, 40), segundo = base.substr(0, 39) + "1";
  std::vector<std::string> departamentos;
  for (const auto& f : Leer("PROFT.DBF", {"DEPART"})) departamentos.push_back(f[0]);
  // Lengua stands twice without a counter: teachers of the same department share its name, and
  // only different names that would become alike are told apart.
  EXPECT_EQ(departamentos, (std::vector<std::string>{primero, "Lengua", segundo, "Lengua"}));
  ASSERT_FALSE(io.informados.empty());
  const std::string& aviso = io.informados.front();
  EXPECT_NE(aviso.find(base + " I → " + primero + " (departamento)"), std::string::npos) << aviso;
  EXPECT_NE(aviso.find(base + " II → " + segundo + " (departamento)"), std::string::npos) << aviso;
}

TEST_F(YedraExportarTest, SubjectLinesForEveryGroupOfTheCourseOffer) {
  ASSERT_EQ(Exportar(kXml), Resultado::Hecho);
  // Offer 1001 has two groups, so each of its subjects has two lines, with the same HORAS and
  // SESIONES. The 960 minutes of LENGUACAT2 are 16 hours. The fixture also has subjects of 30 and
  // 90 minutes, yet the HORAS here are whole numbers.
  EXPECT_EQ(
      Leer("ASIGT.DBF", {"CASIG", "CGRUP", "NIVEL", "CURSO", "GRUPO", "HORAS", "SESIONES", "CLAVE", "CLAVECURSO",
                         "CTAREA", "CPROF", "CAULA", "TURNO"}),
      (Tabla{{"MAT", "1ºESOA", "ESO", "1", "A", "4.0000", "1111", "501", "1001", "513", "", "", ""},
             {"MAT", "1ºESOB", "ESO", "1", "B", "4.0000", "1111", "501", "1001", "513", "", "", ""},
             {"MAT", "2ºESOA", "ESO", "2", "A", "4.0000", "1111", "502", "1002", "513", "", "", ""},
             {"mat1", "1ºESOA", "ESO", "1", "A", "2.0000", "11", "503", "1001", "513", "", "", ""},
             {"mat1", "1ºESOB", "ESO", "1", "B", "2.0000", "11", "503", "1001", "513", "", "", ""},
             {"Educación", "1ºESOA", "ESO", "1", "A", "4.0000", "1111", "504", "1001", "513", "", "", ""},
             {"Educación", "1ºESOB", "ESO", "1", "B", "4.0000", "1111", "504", "1001", "513", "", "", ""},
             {"LENGUACAT1", "2ºESOA", "ESO", "2", "A", "1.0000", "1", "505", "1002", "513", "", "", ""},
             {"LENGUACAT2", "2ºESOA", "ESO", "2", "A", "16.0000", "31111111111111", "506", "1002", "513", "", "", ""},
             {"TEATRO", "1ºCEA", "Niv", "1", "A", "2.0000", "11", "507", "9999", "513", "", "", ""}}));
}

TEST_F(YedraExportarTest, SessionPatternStaysFourteenDigitsPastTwentyTwoHours) {
  // Up to 14 hours there is a 1 for each hour. Beyond that the surplus goes onto the first digit
  // until it reaches 9, then onto the next: 16 is 3 and thirteen ones, 22 is 9 and thirteen ones,
  // 23 is 9, 2 and twelve ones. The digits add up to the hours in each case.
  const std::pair<long long, std::string> casos[] = {{1, "1"},
                                                     {4, "1111"},
                                                     {13, "1111111111111"},
                                                     {14, "11111111111111"},
                                                     {16, "31111111111111"},
                                                     {22, "91111111111111"},
                                                     {23, "92111111111111"},
                                                     {25, "94111111111111"}};
  for (const auto& [horas, patron] : casos) EXPECT_EQ(yedra::PatronSesiones(horas), patron) << horas;
}

// The chosen plan's periods, for seven days, numbered by start; periods of
// one start share an hour.
TEST_F(YedraExportarTest, PeriodsOfTheChosenPlanNumberedByStart) {
  ASSERT_EQ(Exportar(kXml), Resultado::Hecho);
  // The fixture has two plans, so the user is asked. PERIODOS below shows that the answer io gives
  // by default is JOR1.
  ASSERT_EQ(io.planesVistos.size(), 2u);
  EXPECT_EQ(io.planesVistos[0].nombre, "Jornada ordinaria");
  // The plan is shown with its periods in this order, the third before the second; the numbering
  // by start comes later, in the tables. The texts are in Windows-1252, so the expected ones are
  // converted.
  EXPECT_EQ(io.planesVistos[0].horas,
            (std::vector<std::string>{text::utf8ToCp1252("1ª hora"), text::utf8ToCp1252("3ª hora"),
                                      text::utf8ToCp1252("2ª hora")}));
  Tabla d = Leer("DIASHORAST.DBF",
                 {"DIHO", "CODDIHO", "DIA", "HORA", "TEXTOHOR", "HORADESDE", "HORAHASTA", "MINUTOS", "TEXTODIA"});
  // Three periods for seven days. Rows go period by period and, inside one, day by day, so index 6
  // is the first period on day 7 and index 7 the second period on day 1. DIHO is DIA followed by
  // HORA.
  ASSERT_EQ(d.size(), 21u);
  EXPECT_EQ(d[0], (std::vector<std::string>{"11", "T1", "1", "1", "1ª hora", "08:30", "09:30", "60", ""}));
  EXPECT_EQ(d[6][0], "71");
  EXPECT_EQ(d[7], (std::vector<std::string>{"12", "T2", "1", "2", "2ª hora", "09:30", "10:30", "60", ""}));
  EXPECT_EQ(d[20], (std::vector<std::string>{"73", "T3", "7", "3", "3ª hora", "11:00", "12:00", "60", ""}));
  Tabla d2 = Leer("DIASHORAST2.DBF", {"DIHO", "HORA", "ORDEN"});
  EXPECT_EQ(d2[7], (std::vector<std::string>{"12", "2", "660"}));
  EXPECT_EQ(Leer("PERIODOS.DBF", {"CJORNADA", "JORNADA", "FECINI", "FECFIN"}),
            (Tabla{{"JOR1", "Jornada ordinaria", "09/09/2024", "20/06/2025"}}));

  io.plan = "JOR2";
  ASSERT_EQ(Exportar(kXml), Resultado::Hecho);
  d = Leer("DIASHORAST.DBF", {"DIHO", "CODDIHO", "HORA", "HORADESDE"});
  // Two periods for seven days. T9 and T10 both start at 09:00, so both are hour 1 and share the
  // DIHO 11; CODDIHO is what tells their rows apart.
  ASSERT_EQ(d.size(), 14u);
  EXPECT_EQ(d[0], (std::vector<std::string>{"11", "T9", "1", "09:00"}));
  EXPECT_EQ(d[7], (std::vector<std::string>{"11", "T10", "1", "09:00"}));
}

TEST_F(YedraExportarTest, OnePlanNeedsNoChoice) {
  std::string x = test::readFileBytes(kXml);
  auto a = x.find("<grupo_datos><dato>JOR2</dato>");
  // Erases from the start of the JOR2 record through its closing tag, so the XML stays well
  // formed.
  x.erase(a, x.find("</grupo_datos>", a) + std::string("</grupo_datos>").size() - a);
  test::writeFileBytes(e.Raiz() / "un_plan.xml", x);
  ASSERT_EQ(Exportar(e.Raiz() / "un_plan.xml"), Resultado::Hecho);
  // With one plan left the question is skipped and that plan is used.
  EXPECT_TRUE(io.planesVistos.empty());
  EXPECT_EQ(Leer("PERIODOS.DBF", {"CJORNADA"}), (Tabla{{"JOR1"}}));
}

// A file declared ISO-8859-1 reads as the same school.
TEST_F(YedraExportarTest, SingleByteFileGivesTheSameTables) {
  std::string x = test::readFileBytes(kXml);
  // The declaration has to change along with the bytes: a file that says UTF-8 and holds
  // single-byte accents is refused, as the test below shows.
  x.replace(x.find("UTF-8"), 5, "ISO-8859-1");
  test::writeFileBytes(e.Raiz() / "latin1.xml", text::utf8ToCp1252(x));
  ASSERT_EQ(Exportar(kXml), Resultado::Hecho);
  // Read before the second export, which replaces the table.
  auto utf8 = Leer("PROFT.DBF", {"ABREV", "NOMBRE"});
  ASSERT_EQ(Exportar(e.Raiz() / "latin1.xml"), Resultado::Hecho);
  EXPECT_EQ(Leer("PROFT.DBF", {"ABREV", "NOMBRE"}), utf8);
}

// A refused file: a message naming the file and where, the flag's outcome,
// and the exchange folder byte for byte as it was.
TEST_F(YedraExportarTest, RefusedFilesLeaveTheExchangeFolderAsItWas) {
  struct Caso {
    std::string de, a, mensaje;
  };
  // The teacher's record has seven values, so taking out three leaves the four reported. The limit
  // of 7560 minutes is 126 hours, as much as a pattern of fourteen digits can hold, 14 times 9.
  // The values 660 and 720 are minutes from midnight, 11:00 and 12:00; swapped, the period would
  // end before it starts. The added line breaks move the bad value below the start of its record,
  // and the message must give the line of the value.
  const Caso casos[] = {
      {"<dato>Aula 1</dato>", "<dato>Aula 1</datos>", "no es un XML válido (línea 28)"},
      {"", "<?xml version=\"1.0\"?>\n<horario><grupo_datos/></horario>\n", "no es un archivo XML de Yedra"},
      {"<dato>Taller de teatro</dato>", "<dato>Taller de teatro \xE9</dato>", "línea 14: el texto no está en UTF-8"},
      {"<dato>Ortiz</dato><dato>Pablo</dato><dato>NOP</dato>", "",
       "línea 25 (registro de EMPLEADOS): tiene 4 datos y se necesitan 6"},
      {"<dato>9999</dato><dato>1º Ciclo especial</dato>", "<dato>99x</dato><dato>1º Ciclo especial</dato>",
       "(registro de CURSOS_DEL_CENTRO): el dato 0 («99x») no es un número entero"},
      {"<dato>240</dato>", "<dato>4 horas</dato>", "(registro de MATERIAS): el dato 4 («4 horas») no es un número"},
      // Minutes a week that no subject line holds.
      {"<dato>960</dato>", "<dato>100000</dato>",
       "línea 13 (registro de MATERIAS): los minutos a la semana («100000») no están entre 1 y 7560"},
      {"<dato>90</dato>", "<dato>0</dato>", "línea 10 (registro de MATERIAS): los minutos a la semana («0»)"},
      {"<dato>30</dato>", "<dato>-240</dato>", "línea 12 (registro de MATERIAS): los minutos a la semana («-240»)"},
      {"<dato>660</dato><dato>720</dato>", "<dato>720</dato><dato>660</dato>", "(registro de TRAMOS_HORARIOS)"},
      // A record written over several lines is refused at the line of the bad value.
      {"<dato>9999</dato><dato>1º Ciclo especial</dato>", "\n<dato>99x</dato>\n<dato>1º Ciclo especial</dato>",
       "línea 37 (registro de CURSOS_DEL_CENTRO): el dato 0"},
      {"<dato>660</dato><dato>720</dato>", "<dato>720</dato>\n<dato>660</dato>",
       "línea 51 (registro de TRAMOS_HORARIOS)"},
  };
  SembrarIntercambio(e.Vtemp());
  auto antes = Instantanea(e.Vtemp());
  for (const Caso& c : casos) {
    io.avisos.clear();
    fs::path xml = e.Raiz() / "variante.xml";
    // An empty `de` means that `a` is the whole file. Variante would not do here: an empty text is
    // found at position 0, and `a` would be put in front of the fixture.
    if (c.de.empty())
      test::writeFileBytes(xml, c.a);
    else
      xml = Variante(c.de, c.a);
    EXPECT_EQ(Exportar(xml), Resultado::EntradaErronea) << c.a;
    ASSERT_EQ(io.avisos.size(), 1u) << c.a;
    EXPECT_NE(io.avisos[0].find("«variante.xml»"), std::string::npos) << io.avisos[0];
    EXPECT_NE(io.avisos[0].find(c.mensaje), std::string::npos) << io.avisos[0];
    EXPECT_EQ(Instantanea(e.Vtemp()), antes) << c.a;
  }
  // informados is not cleared in the loop, so this covers all the cases at once: no refused run
  // got as far as a notice.
  EXPECT_TRUE(io.informados.empty());
}

// A file cut short anywhere before its root closes is refused whole.
TEST_F(YedraExportarTest, TruncatedFilesAreRefused) {
  std::string x = test::readFileBytes(kXml);
  fs::path corto = e.Raiz() / "corto.xml";
  // Tries a cut every 97 bytes, starting with an empty file, which counts as a bad input and not
  // as a missing one. The last lengths are left out because a cut after the closing tag would lose
  // nothing but blank space and leave a whole document.
  for (std::size_t n = 0; n + 14 < x.size(); n += 97) {
    test::writeFileBytes(corto, x.substr(0, n));
    EXPECT_EQ(Exportar(corto), Resultado::EntradaErronea) << n;
  }
  // This test seeds nothing, so one table written by any of the cut files would show here.
  EXPECT_TRUE(fs::is_empty(e.Vtemp()));
}

TEST_F(YedraExportarTest, MissingFileAndMissingLevelTable) {
  EXPECT_EQ(Exportar(e.Raiz() / "no-existe.xml"), Resultado::FaltaEntrada);
  // An empty path is treated as a file that does not exist, and adds the same message a second
  // time.
  EXPECT_EQ(Exportar(""), Resultado::FaltaEntrada);
  EXPECT_EQ(io.avisos, (std::vector<std::string>{"No existe archivo", "No existe archivo"}));
  // This table belongs to the program's own folder, not to the exchange folder, so the message
  // asks for a new installation instead of another file.
  fs::remove(e.Programa() / "NIVELCAN.DBF");
  io.avisos.clear();
  EXPECT_EQ(Exportar(kXml), Resultado::FaltaTabla);
  EXPECT_EQ(io.avisos, std::vector<std::string>{"ATENCIÓN - NIVELCAN.DBF No encontrado - Reinstale TRANSVARDESYEDRA"});
  EXPECT_TRUE(fs::is_empty(e.Vtemp()));
}

// The run replaces the tables of an earlier run (in whatever letter case),
// drops their index files and the old day-plan table, and leaves nothing of
// its own work behind.
TEST_F(YedraExportarTest, ReplacesTablesOfAnyCaseAndRemovesIndexFiles) {
  SembrarIntercambio(e.Vtemp());
  // Where letter case counts, writing ASIGNOMT.DBF without looking for this name would leave two
  // tables that a reader ignoring case could not tell apart.
  fs::rename(e.Vtemp() / "ASIGNOMT.DBF", e.Vtemp() / "AsigNomt.dbf");
  test::writeFileBytes(e.Vtemp() / "jornadas.dbf", "x");
  ASSERT_EQ(Exportar(kXml), Resultado::Hecho);
  // An index left from the earlier table would not match the rows of the new one.
  EXPECT_FALSE(fs::exists(e.Vtemp() / "ASIGNOMT.MDX"));
  EXPECT_FALSE(fs::exists(e.Vtemp() / "jornadas.dbf"));
  int asignomt = 0, ocultos = 0;
  for (const auto& f : fs::directory_iterator(e.Vtemp())) {
    if (text::equalsNoCase1252(f.path().filename().string(), "ASIGNOMT.DBF")) ++asignomt;
    // Names with a leading dot are the run's own working files, which must be gone once its tables
    // are in.
    if (f.path().filename().string()[0] == '.') ++ocultos;
  }
  EXPECT_EQ(asignomt, 1);
  EXPECT_EQ(ocultos, 0);
  // The new content is read through the old name, so the table was replaced under the letter case
  // it already had.
  EXPECT_EQ(Leer("AsigNomt.dbf", {"COD"}).front(), std::vector<std::string>{"MAT"});
}

TEST_F(YedraExportarTest, MissingExchangeFolderIsReported) {
  fs::remove_all(e.Vtemp());
  EXPECT_EQ(Exportar(kXml), Resultado::Fallo);
  ASSERT_EQ(io.avisos.size(), 1u);
  EXPECT_NE(io.avisos[0].find("No existe la carpeta de intercambio"), std::string::npos);
  // The run must not create the folder itself: its tables would then lie in a place that the
  // message says does not exist.
  EXPECT_FALSE(fs::exists(e.Vtemp()));
}

}  // namespace
}  // namespace vardes::transfer::prueba
