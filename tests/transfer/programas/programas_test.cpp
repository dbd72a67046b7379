// The two tool programs run as the generator's wizard starts them (verb and
// window handle) or from a script, in a scratch program folder and exchange
// folder, their choices in an answers file: the tables they leave, the answer
// in Vardewin.ini, the exit status.
#include <gtest/gtest.h>

#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/text.h"
#include "tests/transfer/apoyo.h"
#include "transfer/common/tablas.h"

namespace vardes::transfer::prueba {
namespace {

struct Salida {
  int codigo = -1;
  std::string texto;  // standard output and error together
};

// Runs `programa` with `args` in `carpeta`, VARDES_ROOT at `raiz`, without a display.
Salida Ejecutar(const fs::path& programa, const std::vector<std::string>& args, const fs::path& carpeta,
                const fs::path& raiz) {
  fs::path registro = raiz / "salida.txt";
  int codigo = process::run(programa, args, {carpeta, {{"VARDES_ROOT", raiz.string()}}, {"DISPLAY"}, registro});
  return {codigo, test::readFileBytes(registro)};
}

class ProgramasTest : public ::testing::Test {
 protected:
  Salida Yedra(const std::vector<std::string>& args) {
    return Ejecutar(TRANSVARDESYEDRA, args, e.Programa(), e.Raiz());
  }
  Salida Xade(const std::vector<std::string>& args) {
    return Ejecutar(TRANSVARDESXADECSV, args, e.Programa(), e.Raiz());
  }
  fs::path Respuestas(const std::string& texto) {
    fs::path r = e.Raiz() / "respuestas.ini";
    test::writeFileBytes(r, texto);
    return r;
  }
  // The answer in the program folder's Vardewin.ini; empty when none was written.
  std::optional<long> Transformado() {
    fs::path ini = e.Programa() / "Vardewin.ini";
    if (!fs::exists(ini)) return std::nullopt;
    return IniFile(ini).readInteger("Transformadores", "Transformado", 99);
  }
  fs::path Xml() {
    fs::path x = e.Raiz() / "horario.xml";
    if (!fs::exists(x)) fs::copy_file(kFixtures / "yedra" / "horario.xml", x);
    return x;
  }
  std::string RespuestasYedra(const std::string& extra = "") {
    return Respuestas("[Yedra]\nArchivo=horario.xml\nPlan=JOR1\n" + extra).string();
  }
  std::string RespuestasXade(const std::string& niveles = "30001=M,ESO,1\n30002=M,ESO,2\n30003=T,BAC,1\n") {
    fs::copy(kFixtures / "xade", e.Raiz() / "csv", fs::copy_options::recursive | fs::copy_options::skip_existing);
    return Respuestas("[Xade]\nCarpeta=csv\nConvocatoria=2024\n[Niveles]\n" + niveles).string();
  }
  Entorno e;
};

// "--help" and "-h" print the verbs and the answers file's keys, run nothing
// and open no window.
TEST_F(ProgramasTest, HelpListsTheVerbsAndTheAnswersKeys) {
  struct Caso {
    bool yedra;
    std::vector<std::string> claves;
  } casos[] = {
      {true, {"[Yedra] Archivo=", "[Yedra] Plan=", "[Profesores]"}},
      {false, {"[Xade] Carpeta=", "[Xade] Convocatoria=", "[Niveles]", "[Plantilla]"}},
  };
  for (const Caso& c : casos) {
    for (const char* opcion : {"--help", "-h"}) {
      const Salida s = c.yedra ? Yedra({opcion}) : Xade({opcion});
      EXPECT_EQ(s.codigo, 0) << opcion << s.texto;
      for (const char* texto : {"Uso: ", "exportar", "importar", "--respuestas ARCHIVO", "Estado de salida"})
        EXPECT_NE(s.texto.find(texto), std::string::npos) << opcion << ": " << texto;
      for (const std::string& clave : c.claves) EXPECT_NE(s.texto.find(clave), std::string::npos) << clave;
      EXPECT_EQ(s.texto.find("desconocida"), std::string::npos) << s.texto;
    }
  }
  EXPECT_FALSE(Transformado().has_value());
  EXPECT_TRUE(fs::is_empty(e.Vtemp()));
}

// The transfer benchmark pointed at a folder without the tools names what is
// missing and how to point at them, instead of failing half way.
TEST_F(ProgramasTest, BenchmarkWithoutTheToolsSaysWhatIsMissing) {
  const Salida s =
      Ejecutar(BENCH_TRANSFER, {"--programas", e.Raiz().string(), "--repeticiones", "1"}, e.Programa(), e.Raiz());
  EXPECT_EQ(s.codigo, 2) << s.texto;
  EXPECT_NE(s.texto.find((e.Raiz() / "apps/transvardesyedra/transvardesyedra").string() + " not found"),
            std::string::npos)
      << s.texto;
  EXPECT_NE(s.texto.find("transvardesxadecsv not found"), std::string::npos) << s.texto;
  EXPECT_NE(s.texto.find("--programas BUILD_DIR"), std::string::npos) << s.texto;
}

TEST_F(ProgramasTest, YedraBothDirectionsAsTheWizardStartsThem) {
  Xml();
  Salida s = Yedra({"exportar", "0012ABCD", "--respuestas", RespuestasYedra("[Profesores]\nNOP=7004,01/09/2019\n")});
  EXPECT_EQ(s.codigo, 0) << s.texto;
  // The codes longer than the tables keep are named first.
  EXPECT_TRUE(s.texto.starts_with("Estos códigos tienen más de 10 caracteres")) << s.texto;
  EXPECT_TRUE(s.texto.ends_with("(aula).\nProceso finalizado\n")) << s.texto;
  EXPECT_EQ(Transformado(), 1);
  EXPECT_EQ(Filas(e.Vtemp() / "GRUPOST.DBF", {"ABREV"}),
            (std::vector<std::vector<std::string>>{{"1ºESOA"}, {"1ºESOB"}, {"2ºESOA"}, {"1ºCEA"}}));
  EXPECT_EQ(Filas(e.Vtemp() / "CURSOST.DBF", {"NIVEL"}).front().front(), "ESO");  // the delivered level table

  EscribirSoluc(e.Vtemp(), {{"MAT", "GLA", "1ºESOA", "AULA1", "", 1, 1, 1}});
  fs::remove(e.Programa() / "Vardewin.ini");
  s = Yedra({"importar", "0012ABCD", "--respuestas", RespuestasYedra("[Profesores]\nNOP=7004,01/09/2019\n")});
  EXPECT_EQ(s.codigo, 0) << s.texto;
  EXPECT_EQ(Transformado(), 1);
  std::string resultado = test::readFileBytes(e.Raiz() / "ResultadoVardeshorario.xml");
  EXPECT_NE(resultado.find("<dato nombre_dato=\"X_UNIDAD\">8001</dato>"), std::string::npos) << resultado;
  EXPECT_EQ(Filas(e.Vtemp() / "PROFT.DBF", {"F_TOMAPOS"}).back().front(), "01/09/2019");
}

TEST_F(ProgramasTest, YedraRefusedFileAnswersMinusOneAndLeavesTheFolder) {
  std::string x = test::readFileBytes(Xml());
  x.replace(x.find("</SERVICIO>"), 11, "</SERVICI>");
  test::writeFileBytes(Xml(), x);
  SembrarIntercambio(e.Vtemp());
  auto antes = Instantanea(e.Vtemp());
  Salida s = Yedra({"exportar", "0012ABCD", "--respuestas", RespuestasYedra()});
  EXPECT_EQ(s.codigo, 1);
  EXPECT_NE(s.texto.find("El archivo «horario.xml» no es un XML válido (línea"), std::string::npos) << s.texto;
  EXPECT_EQ(Transformado(), -1);
  EXPECT_EQ(Instantanea(e.Vtemp()), antes);
}

// Without the wizard's two arguments the tool writes no answer; another verb
// runs nothing and answers 0.
TEST_F(ProgramasTest, AnswerOnlyWhenTheWizardStartedTheTool) {
  Xml();
  Salida s = Yedra({"exportar", "--respuestas", RespuestasYedra()});
  EXPECT_EQ(s.codigo, 0) << s.texto;
  EXPECT_FALSE(Transformado());
  EXPECT_TRUE(fs::exists(e.Vtemp() / "ASIGNOMT.DBF"));
  s = Yedra({"IMPORTAR", "0012ABCD", "--respuestas", RespuestasYedra()});  // verb in capitals: accepted
  EXPECT_NE(s.texto.find("SOLUC.DBF"), std::string::npos) << s.texto;
  EXPECT_EQ(Transformado(), -1);  // no solution table: input missing
  s = Yedra({"convertir", "0012ABCD", "--respuestas", RespuestasYedra()});
  EXPECT_EQ(s.codigo, 2);
  EXPECT_EQ(Transformado(), 0);
  EXPECT_EQ(Yedra({"exportar", "--respuestas", (e.Raiz() / "no.ini").string()}).codigo, 2);
  EXPECT_EQ(Yedra({"--otra"}).codigo, 2);
}

// A tool installed without its level table says so and answers 0.
TEST_F(ProgramasTest, YedraWithoutItsLevelTable) {
  fs::path solo = e.Raiz() / "instalada";
  fs::create_directories(solo);
  fs::copy_file(TRANSVARDESYEDRA, solo / "transvardesyedra");
  fs::permissions(solo / "transvardesyedra", fs::perms::owner_all);
  fs::remove(e.Programa() / "NIVELCAN.DBF");
  Xml();
  Salida s = Ejecutar(solo / "transvardesyedra", {"exportar", "0012ABCD", "--respuestas", RespuestasYedra()},
                      e.Programa(), e.Raiz());
  EXPECT_EQ(s.codigo, 1);
  EXPECT_EQ(s.texto, "ATENCIÓN - NIVELCAN.DBF No encontrado - Reinstale TRANSVARDESYEDRA\n");
  EXPECT_EQ(Transformado(), 0);
  EXPECT_TRUE(fs::is_empty(e.Vtemp()));
}

TEST_F(ProgramasTest, YedraTeachersLeftIncompleteAnswerZero) {
  Xml();
  ASSERT_EQ(Yedra({"exportar", "--respuestas", RespuestasYedra()}).codigo, 0);
  EscribirSoluc(e.Vtemp(), {{"MAT", "GLA", "1ºESOA", "", "", 1, 1, 1}});
  Salida s = Yedra({"importar", "0012ABCD", "--respuestas", RespuestasYedra("[Profesores]\nNOP=7004,1/9/2019\n")});
  EXPECT_EQ(s.codigo, 1);
  EXPECT_NE(s.texto.find("Profesor NOP"), std::string::npos) << s.texto;
  EXPECT_NE(s.texto.find("Sigue habiendo algún Profesor sin todos los DATOS"), std::string::npos);
  EXPECT_EQ(Transformado(), 0);
  EXPECT_FALSE(fs::exists(e.Raiz() / "ResultadoVardeshorario.xml"));
}

TEST_F(ProgramasTest, XadeBothDirectionsAsTheWizardStartsThem) {
  Salida s = Xade({"exportar", "0012ABCD", "--respuestas", RespuestasXade()});
  EXPECT_EQ(s.codigo, 0) << s.texto;
  EXPECT_EQ(Transformado(), 1);
  EXPECT_EQ(Filas(e.Vtemp() / "PROFT.DBF", {"ABREV"}),
            (std::vector<std::vector<std::string>>{{"GARCALPEZA"}, {"GPA"}, {"GPA1"}}));
  EXPECT_TRUE(fs::exists(e.Vtemp() / "CONVOCAXADE.DBF"));

  EscribirSoluc(e.Vtemp(), {{"MAT", "GPA", "ESO1A", "A101", "", 1, 3, 2}});
  fs::remove(e.Programa() / "Vardewin.ini");
  test::writeFileBytes(e.Raiz() / "respuestas.ini",
                       test::readFileBytes(e.Raiz() / "respuestas.ini") + "[Plantilla]\n3=09:50\n");
  s = Xade({"importar", "0012ABCD", "--respuestas", (e.Raiz() / "respuestas.ini").string()});
  EXPECT_EQ(s.codigo, 0) << s.texto;
  EXPECT_EQ(Transformado(), 1);
  EXPECT_EQ(
      test::readFileBytes(e.Raiz() / "csv" / "HORARIO.CSV"),
      text::utf8ToCp1252("\"1\",\"Luns\",\"09:50\",\"1ºESO-A\",\"MAT1\",\"García Pérez, Ana\",\"\",\"Aula 101\"\r\n"
                         "\"2\",\"Luns\",\"11:00\",\"1ºESO-A\",\"MAT1\",\"García Pérez, Ana\",\"\",\"Aula 101\"\r\n"));
}

TEST_F(ProgramasTest, XadeMissingFileAnswersMinusOne) {
  RespuestasXade();
  fs::remove(e.Raiz() / "csv" / "aulasCentro.csv");
  Salida s = Xade({"exportar", "0012ABCD", "--respuestas", (e.Raiz() / "respuestas.ini").string()});
  EXPECT_EQ(s.codigo, 1);
  EXPECT_NE(s.texto.find("No existe archivo de Aulas (aulasCentro.CSV)"), std::string::npos) << s.texto;
  EXPECT_EQ(Transformado(), -1);
  EXPECT_TRUE(fs::is_empty(e.Vtemp()));
}

TEST_F(ProgramasTest, XadeCourseWithoutLevelStopsTheRun) {
  Salida s = Xade({"exportar", "0012ABCD", "--respuestas", RespuestasXade("30001=M,ESO,1\n30003=T,BAC,1\n")});
  EXPECT_EQ(s.codigo, 1);
  EXPECT_NE(s.texto.find("Existe algún NIVEL o CURSO, sin contenido"), std::string::npos) << s.texto;
  EXPECT_NE(s.texto.find("30002 2º ESO"), std::string::npos) << s.texto;
  EXPECT_EQ(Transformado(), 0);
  EXPECT_TRUE(fs::is_empty(e.Vtemp()));
}

// A solution table the tool refuses, or one with no session it can write,
// answers -1 (input refused), so that the wizard stops waiting.
TEST_F(ProgramasTest, RefusedSolutionAnswersMinusOne) {
  Xml();
  const struct {
    bool yedra;
    Sesion sesion;
    const char* mensaje;
  } casos[] = {
      {true, {"MAT", "GLA", "1ºESOA", "", "", 9, 1, 1}, "el campo DIA vale «9»"},
      {true, {"MAT", "", "1ºESOA", "", "", 1, 1, 1}, "No se ha escrito «ResultadoVardeshorario.xml»"},
      {false, {"MAT", "GPA", "ESO1A", "", "", 1, 1, 0.75}, "el campo SESIONES vale «0.75"},
  };
  const std::string xade = RespuestasXade();
  const std::string yedra = (e.Raiz() / "yedra.ini").string();
  test::writeFileBytes(yedra, "[Yedra]\nArchivo=horario.xml\n[Profesores]\nNOP=7004,01/09/2019\n");
  for (const auto& c : casos) {
    ASSERT_EQ((c.yedra ? Yedra({"exportar", "--respuestas", yedra}) : Xade({"exportar", "--respuestas", xade})).codigo,
              0);
    EscribirSoluc(e.Vtemp(), {c.sesion});
    fs::remove(e.Programa() / "Vardewin.ini");
    Salida s = c.yedra ? Yedra({"importar", "0012ABCD", "--respuestas", yedra})
                       : Xade({"importar", "0012ABCD", "--respuestas", xade});
    EXPECT_EQ(s.codigo, 1) << c.mensaje;
    EXPECT_NE(s.texto.find(c.mensaje), std::string::npos) << s.texto;
    EXPECT_EQ(Transformado(), -1) << c.mensaje;
  }
}

// The answers file's problems name it by its path: one not in UTF-8 (with
// its line), and the values it gives that do not fit the school.
TEST_F(ProgramasTest, AnswersFileProblemsNameItsPathAndEncoding) {
  Xml();
  const std::string ruta = (e.Raiz() / "respuestas.ini").string();
  Respuestas(
      "[Yedra]\nArchivo=horario.xml\n; jornada de ma\xF1"
      "ana\nPlan=JOR1\n");
  Salida s = Yedra({"exportar", "--respuestas", ruta});
  EXPECT_EQ(s.codigo, 2);
  EXPECT_EQ(s.texto,
            "El archivo de respuestas «" + ruta + "», línea 3, no está en UTF-8: guárdelo con esa codificación.\n");
  EXPECT_TRUE(fs::is_empty(e.Vtemp()));
  Respuestas("[Yedra]\nArchivo=horario.xml\nPlan=JOR9\n");
  s = Yedra({"exportar", "--respuestas", ruta});
  EXPECT_EQ(s.codigo, 1);
  EXPECT_NE(s.texto.find("El plan «JOR9» del archivo de respuestas «" + ruta + "»"), std::string::npos) << s.texto;
  Respuestas("[Yedra]\nPlan=JOR1\n");
  s = Yedra({"exportar", "--respuestas", ruta});
  EXPECT_NE(s.texto.find("Falta la clave Archivo de [Yedra] en el archivo de respuestas «" + ruta + "»"),
            std::string::npos)
      << s.texto;
  RespuestasXade("30001=M,ESO,1\n30002=M,ESO,2\n30003=T,BAC,1\n39999=M,ESO,4\n");
  s = Xade({"exportar", "--respuestas", ruta});
  EXPECT_NE(s.texto.find("El curso 39999 de [Niveles] del archivo de respuestas «" + ruta + "»"), std::string::npos)
      << s.texto;
}

// An "importar" run with no class hour it can write refuses, as the wizard
// started it: status 1, answer -1, the school's HORARIO.CSV and the timetable
// table as they were, and each session named with its own reason (one
// without a teacher is not said to have one that PROFT.DBF lacks).
TEST_F(ProgramasTest, XadeWithNothingToWriteKeepsTheOldTimetable) {
  const struct {
    const char* que;
    std::vector<Sesion> sesiones;
    std::vector<std::string> dice, noDice;
  } casos[] = {
      {"nothing placed",
       {{"MAT", "GPA", "ESO1A", "", "", 0, 0, 1}, {"FIL", "GPA1", "BAC1A", "", "", 0, 0, 2}},
       {"No se ha escrito «HORARIO.CSV»: SOLUC.DBF no tiene ninguna sesión colocada."},
       {"Proceso finalizado"}},
      {"teachers PROFT.DBF lacks",
       {{"MAT", "NADIE", "ESO1A", "", "", 1, 1, 1}, {"MAT", "GPAX", "ESO1A", "", "", 2, 3, 2}},
       {"No se ha escrito «HORARIO.CSV»: ninguna de las 2 sesiones colocadas de SOLUC.DBF se puede pasar a XADE.",
        "MAT de ESO1A con NADIE (día 1, hora 1): el profesor no está en PROFT.DBF",
        "MAT de ESO1A con GPAX (día 2, hora 3): el profesor no está en PROFT.DBF"},
       {"Proceso finalizado"}},
      {"sessions without a teacher",
       {{"MAT", "", "ESO1A", "", "", 1, 1, 1}, {"LGL1", "", "ESO1A1", "", "", 3, 2, 1}},
       {"ninguna de las 2 sesiones colocadas de SOLUC.DBF se puede pasar a XADE.",
        "MAT de ESO1A sin profesor (día 1, hora 1): XADE escribe cada hora de clase con su profesor",
        "LGL1 de ESO1A1 sin profesor (día 3, hora 2): XADE escribe cada hora de clase con su profesor"},
       {"Proceso finalizado", "no está en PROFT.DBF"}},
      {"class hours the template gives no start",
       {{"MAT", "GPA", "ESO1A", "", "", 1, 18, 2}},
       {"ninguna de las 1 sesiones colocadas de SOLUC.DBF se puede pasar a XADE.",
        "(día 1, hora 18): la hora 18 no tiene hora de comienzo en la plantilla horaria",
        "(día 1, hora 18): la hora 19 no tiene hora de comienzo en la plantilla horaria"},
       {"Proceso finalizado"}},
  };
  const std::string respuestas = RespuestasXade();
  ASSERT_EQ(Xade({"exportar", "--respuestas", respuestas}).codigo, 0);
  const fs::path horario = e.Raiz() / "csv" / "HORARIO.CSV";
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    test::writeFileBytes(horario, "\"1\",\"Luns\",\"08:00\",\"anterior\"\r\n");
    xade::FilaHorario anterior{"Luns", "08:00", "1ºESO-A", "MAT1", "GPA", ""};
    EscribirFilas(e.Vtemp(), xade::FilasHorarioxadecsv(), std::vector<xade::FilaHorario>{anterior});
    const std::string tabla = test::readFileBytes(e.Vtemp() / "HORARIOXADECSV.DBF");
    EscribirSoluc(e.Vtemp(), c.sesiones);
    fs::remove(e.Programa() / "Vardewin.ini");
    const Salida s = Xade({"importar", "0012ABCD", "--respuestas", respuestas});
    EXPECT_EQ(s.codigo, 1) << s.texto;
    EXPECT_EQ(Transformado(), -1);
    for (const std::string& texto : c.dice)
      EXPECT_NE(s.texto.find(texto), std::string::npos) << texto << "\n" << s.texto;
    for (const std::string& texto : c.noDice)
      EXPECT_EQ(s.texto.find(texto), std::string::npos) << texto << "\n" << s.texto;
    EXPECT_EQ(test::readFileBytes(horario), "\"1\",\"Luns\",\"08:00\",\"anterior\"\r\n");
    EXPECT_EQ(test::readFileBytes(e.Vtemp() / "HORARIOXADECSV.DBF"), tabla);
  }
  // The template the school checked is kept for the next run.
  EXPECT_TRUE(fs::exists(e.Vtemp() / "PLANTILLA.DBF"));
}

// "exportar" brings in a school: the solution of the one the exchange folder
// held goes with its tables (whichever tool brings the next school in), so
// that "importar" run on its own writes no timetable of the other school but
// says the solution is missing.
TEST_F(ProgramasTest, ExportarClearsThePreviousSchoolsSolution) {
  Xml();
  const std::string xade = RespuestasXade();
  const std::string yedra = (e.Raiz() / "yedra.ini").string();
  test::writeFileBytes(yedra, "[Yedra]\nArchivo=horario.xml\nPlan=JOR1\n[Profesores]\nNOP=7004,01/09/2019\n");
  const struct {
    bool yedra;
    Sesion sesion;
    fs::path salida;
  } casos[] = {
      {true, {"MAT", "GLA", "1ºESOA", "AULA1", "", 1, 1, 1}, e.Raiz() / "ResultadoVardeshorario.xml"},
      {false, {"MAT", "GPA", "ESO1A", "A101", "", 1, 3, 2}, e.Raiz() / "csv" / "HORARIO.CSV"},
  };
  auto ejecutar = [&](bool conYedra, std::vector<std::string> args) {
    args.insert(args.end(), {"--respuestas", conYedra ? yedra : xade});
    return conYedra ? Yedra(args) : Xade(args);
  };
  auto sinSolucion = [&] {
    for (const char* archivo : {"SOLUC.DBF", "SOLUC.MDX", "HORARIOXADECSV.DBF", "HORARIOXADECSV.MDX"})
      EXPECT_FALSE(paths::findNoCase(e.Vtemp(), archivo)) << archivo;
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.yedra ? "Yedra" : "XADE");
    // A school, its timetable written back.
    ASSERT_EQ(ejecutar(c.yedra, {"exportar"}).codigo, 0);
    EscribirSoluc(e.Vtemp(), {c.sesion});
    ASSERT_EQ(ejecutar(c.yedra, {"importar"}).codigo, 0);
    ASSERT_TRUE(paths::findNoCase(e.Vtemp(), "SOLUC.DBF"));
    test::writeFileBytes(c.salida, "anterior");
    // The next school through the same tool.
    ASSERT_EQ(ejecutar(c.yedra, {"exportar"}).codigo, 0);
    sinSolucion();
    fs::remove(e.Programa() / "Vardewin.ini");
    const Salida s = ejecutar(c.yedra, {"importar", "0012ABCD"});
    EXPECT_EQ(s.codigo, 1) << s.texto;
    EXPECT_NE(s.texto.find("Falta la tabla «SOLUC.DBF»"), std::string::npos) << s.texto;
    EXPECT_EQ(Transformado(), -1);
    EXPECT_EQ(test::readFileBytes(c.salida), "anterior");
    // And through the other.
    EscribirSoluc(e.Vtemp(), {c.sesion});
    ASSERT_EQ(ejecutar(!c.yedra, {"exportar"}).codigo, 0);
    sinSolucion();
  }
}

// A convocatoria no line of gruposCentro.csv belongs to is refused by name,
// as a file of groups without rows is: no school of 0 courses and 0 groups,
// and the exchange folder as it was.
TEST_F(ProgramasTest, XadeConvocatoriaWithoutGroupsIsRefused) {
  RespuestasXade();
  const fs::path csv = e.Raiz() / "csv";
  test::writeFileBytes(csv / "convocatoriasCentro.csv",
                       test::readFileBytes(csv / "convocatoriasCentro.csv") + "\"2022\",\"Convocatoria 2022/23\"\n");
  SembrarIntercambio(e.Vtemp());
  const auto antes = Instantanea(e.Vtemp());
  const fs::path r = Respuestas("[Xade]\nCarpeta=csv\nConvocatoria=2022\n[Niveles]\n30001=M,ESO,1\n");
  const Salida s = Xade({"exportar", "0012ABCD", "--respuestas", r.string()});
  EXPECT_EQ(s.codigo, 1) << s.texto;
  EXPECT_NE(s.texto.find("El archivo «gruposCentro.csv» no tiene ningún grupo de la convocatoria «2022»"),
            std::string::npos)
      << s.texto;
  EXPECT_EQ(s.texto.find("Proceso finalizado"), std::string::npos) << s.texto;
  EXPECT_EQ(Transformado(), -1);
  EXPECT_EQ(Instantanea(e.Vtemp()), antes);
}

TEST_F(ProgramasTest, XadeMissingFolderAnswersMinusOne) {
  Respuestas("[Xade]\nCarpeta=no-existe\n");
  Salida s = Xade({"importar", "0012ABCD", "--respuestas", (e.Raiz() / "respuestas.ini").string()});
  EXPECT_EQ(s.codigo, 1);
  EXPECT_EQ(s.texto, "No existe la carpeta\n");
  EXPECT_EQ(Transformado(), -1);
}

}  // namespace
}  // namespace vardes::transfer::prueba
