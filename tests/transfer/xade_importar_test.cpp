// The solution into XADE's timetable file HORARIO.CSV: the class-hour
// template, one quoted line per class hour, sessions that cannot be written
// reported, and the round trip of the fixture school (CSV -> tables -> CSV
// carries XADE's own group, subject, teacher and room names back).
#include <gtest/gtest.h>

#include <csignal>

#include "platform/csv.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "tests/transfer/apoyo.h"
#include "transfer/common/respuestas.h"

namespace vardes::transfer::prueba {
namespace {

using Lineas = std::vector<std::vector<std::string>>;
const fs::path kCsv = kFixtures / "xade";

class XadeImportarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(kCsv, Carpeta());
    ASSERT_EQ(ExportarXadeFixture(io, Carpeta()), Resultado::Hecho);
    io.informados.clear();
  }
  fs::path Carpeta() const { return e.Raiz() / "csv"; }
  Resultado Importar() { return xade::ImportarXade(Carpeta(), io, false); }
  // HORARIO.CSV as values (UTF-8), each line checked to be eight quoted values and CRLF.
  Lineas Horario() {
    std::string bytes = test::readFileBytes(Carpeta() / "HORARIO.CSV");
    Lineas r;
    std::size_t i = 0;
    while (i < bytes.size()) {
      std::size_t fin = bytes.find("\r\n", i);
      EXPECT_NE(fin, std::string::npos);
      std::string linea = bytes.substr(i, fin - i);
      EXPECT_EQ(linea.front(), '"');
      EXPECT_EQ(linea.back(), '"');
      auto valores = csv::splitLine(text::cp1252ToUtf8(linea));
      EXPECT_EQ(valores.size(), 8u) << linea;
      r.push_back(valores);
      i = fin + 2;
    }
    return r;
  }
  Entorno e;
  RespuestasXade io;
};

TEST_F(XadeImportarTest, RoundTripWritesXadesOwnNames) {
  EscribirSoluc(e.Vtemp(), {{"MAT", "GARCALPEZA", "ESO1A", "A101", "", 1, 3, 2},
                            {"LINGUAGARA", "GPA", "ESO1A1", "LAB", "", 3, 1, 1},
                            {"MAT", "GPA1", "ESO2A", "", "", 5, 6, 1},
                            {"FIL", "GPA1", "BAC1A", "NINGUNA", "", 2, 20, 1}});
  ASSERT_EQ(Importar(), Resultado::Hecho);
  EXPECT_EQ(io.plantillasVistas, 1);
  EXPECT_EQ(Horario(), (Lineas{{"1", "Luns", "10:00", "1ºESO-A", "MAT1", "GARCÍA LÓPEZ, Ana", "", "Aula 101"},
                               {"2", "Luns", "11:00", "1ºESO-A", "MAT1", "GARCÍA LÓPEZ, Ana", "", "Aula 101"},
                               {"3", "Mércores", "08:00", "1ºESO-A1", "LGL1", "García Pérez, Ana", "", "Laboratorio"},
                               {"4", "Venres", "13:00", "2ºESO-A", "MAT2", "Gil Pardo, Alba", "", ""}}));
  // The table holds the same lines.
  auto tabla = Filas(e.Vtemp() / "HORARIOXADECSV.DBF", {"NLIN", "DIASEM", "GRUPO_SUBGRU"});
  ASSERT_EQ(tabla.size(), 4u);
  EXPECT_EQ(tabla[2], (std::vector<std::string>{"3", "Mércores", "1ºESO-A1"}));
  // The default template stops at midnight: hour 20 has no time to go to.
  ASSERT_EQ(io.informados.size(), 1u);
  EXPECT_EQ(io.informados[0],
            "Proceso finalizado\n\nNo se han escrito 1 horas de clase:\n- FIL de BAC1A con GPA1 (día 2, hora 20): la "
            "hora 20 no tiene hora de comienzo en la plantilla horaria");
}

// A double quote inside a value is doubled, so the line keeps its eight values.
TEST_F(XadeImportarTest, QuotesInValuesAreDoubled) {
  {
    dbf::Table t(e.Vtemp() / "PROFT.DBF");
    t.first();
    t.edit();
    t.field("NOMBRE").setString("O'Neill \"Ana\"");
    t.post();
  }
  EscribirSoluc(e.Vtemp(), {{"MAT", "GARCALPEZA", "ESO1A", "", "", 2, 1, 1}});
  ASSERT_EQ(Importar(), Resultado::Hecho);
  EXPECT_NE(test::readFileBytes(Carpeta() / "HORARIO.CSV").find("\"O'Neill \"\"Ana\"\"\""), std::string::npos);
  EXPECT_EQ(Horario()[0][5], "O'Neill \"Ana\"");
}

// Sessions that cannot be written are left out and listed; the others are
// written. Half-hour starts and lengths cover each class hour they touch.
TEST_F(XadeImportarTest, UnwritableSessionsAreReportedAndTheRestWritten) {
  EscribirSoluc(e.Vtemp(), {{"MAT", "NADIE", "ESO1A", "", "", 1, 1, 1},
                            {"MAT", "GPA", "NINGUNO", "", "", 1, 2, 1},
                            {"FIL", "GPA", "ESO1A", "", "", 1, 3, 1},
                            {"MAT", "GPA", "ESO1A", "", "", 2, 20, 2},
                            {"MAT", "GPA", "ESO1A", "", "", 0, 0, 1},
                            {"MAT", "GPA", "ESO1A", "", "", 4, 2.5, 1},
                            {"MAT", "GPA", "ESO1A", "", "", 4, 5, 0.5}});
  ASSERT_EQ(Importar(), Resultado::Hecho);
  Lineas h = Horario();
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(h[0][1] + " " + h[0][2], "Xoves 09:00");
  const std::string& m = io.informados.at(0);
  EXPECT_EQ(m.rfind("Proceso finalizado", 0), 0u);
  EXPECT_NE(m.find("No se han escrito 6 horas de clase"), std::string::npos) << m;
  EXPECT_NE(m.find("la hora 20 no tiene hora de comienzo en la plantilla horaria"), std::string::npos) << m;
  EXPECT_NE(m.find("(día 4, hora 5): dura menos de una hora"), std::string::npos) << m;
  EXPECT_NE(m.find("MAT de ESO1A con NADIE (día 1, hora 1): el profesor no está en PROFT.DBF"), std::string::npos) << m;
  EXPECT_NE(m.find("el grupo no tiene abreviatura de XADE"), std::string::npos);
  EXPECT_NE(m.find("FIL de ESO1A con GPA (día 1, hora 3): la materia no se ofrece"), std::string::npos);
  EXPECT_NE(m.find("la hora 21 no está en la plantilla horaria"), std::string::npos);
  EXPECT_NE(m.find("2 sesiones empiezan o acaban a media hora"), std::string::npos);
}

// A session is written in as many class hours as whole hours it lasts, from
// the class hour it starts in; one shorter than an hour is named instead.
TEST_F(XadeImportarTest, HalfHourSessionsBookNoMoreClassHoursThanTheyLast) {
  EscribirSoluc(e.Vtemp(), {{"MAT", "GPA", "ESO1A", "", "", 4, 2.5, 0.5},
                            {"MAT", "GPA", "ESO1A", "", "", 4, 4.5, 1},
                            {"MAT", "GPA", "ESO1A", "", "", 4, 6.5, 1.5},
                            {"MAT", "GPA", "ESO1A", "", "", 5, 1, 1.5},
                            {"MAT", "GPA", "ESO1A", "", "", 5, 3, 2}});
  ASSERT_EQ(Importar(), Resultado::Hecho);
  std::vector<std::string> horas;
  for (const auto& l : Horario()) horas.push_back(l[1] + " " + l[2]);
  EXPECT_EQ(horas,
            (std::vector<std::string>{"Xoves 11:00", "Xoves 13:00", "Venres 08:00", "Venres 10:00", "Venres 11:00"}));
  const std::string& m = io.informados.at(0);
  EXPECT_NE(m.find("No se han escrito 1 horas de clase"), std::string::npos) << m;
  EXPECT_NE(m.find("MAT de ESO1A con GPA (día 4, hora 2.5): dura menos de una hora"), std::string::npos) << m;
  EXPECT_NE(m.find("4 sesiones empiezan o acaban a media hora"), std::string::npos) << m;
}

// A data set with half hours writes each half hour of a session as a row of
// its own: the rows that follow each other are one session again, written
// in each of its class hours.
TEST_F(XadeImportarTest, HalfHourRowsOfOneSessionAreJoined) {
  EscribirSoluc(e.Vtemp(), {{"MAT", "GPA", "ESO1A", "LAB", "", 1, 2, 0.5},
                            {"MAT", "GPA", "ESO1A", "LAB", "", 1, 2.5, 0.5},
                            {"MAT", "GPA", "ESO1A", "LAB", "", 1, 3, 0.5},
                            {"MAT", "GPA", "ESO1A", "LAB", "", 1, 3.5, 0.5},
                            {"MAT", "GPA", "ESO1A", "", "", 2, 1, 0.5},
                            {"MAT", "GPA", "ESO1A", "LAB", "", 2, 1.5, 0.5}});
  ASSERT_EQ(Importar(), Resultado::Hecho);
  std::vector<std::string> horas;
  for (const auto& l : Horario()) horas.push_back(l[1] + " " + l[2]);
  EXPECT_EQ(horas, (std::vector<std::string>{"Luns 09:00", "Luns 10:00"}));
  // Rows of different rooms are different sessions, each of half an hour.
  const std::string& m = io.informados.at(0);
  EXPECT_NE(m.find("No se han escrito 2 horas de clase"), std::string::npos) << m;
}

// A number out of the week refuses the table before anything is written.
TEST_F(XadeImportarTest, NumbersOutOfTheWeekRefuseTheTable) {
  struct Caso {
    Sesion sesion;
    const char* mensaje;
  } casos[] = {
      {{"MAT", "GPA", "ESO1A", "", "", 1, 1, 1e7}, "fila 2: el campo SESIONES vale «10000000"},
      {{"MAT", "GPA", "ESO1A", "", "", 1, 1e14, 1}, "fila 2: el campo HORA vale «100000000000000"},
      {{"MAT", "GPA", "ESO1A", "", "", 1, 2.25, 1}, "fila 2: el campo HORA vale «2.25"},
      {{"MAT", "GPA", "ESO1A", "", "", 1, 0, 1}, "fila 2: el campo HORA vale «0"},
      {{"MAT", "GPA", "ESO1A", "", "", 8, 1, 1}, "fila 2: el campo DIA vale «8»"},
      {{"MAT", "GPA", "ESO1A", "", "", 1, 1, -1}, "fila 2: el campo SESIONES vale «-1"},
  };
  test::writeFileBytes(Carpeta() / "HORARIO.CSV", "anterior");
  for (const auto& c : casos) {
    io.avisos.clear();
    EscribirSoluc(e.Vtemp(), {{"MAT", "GPA", "ESO1A", "", "", 1, 1, 1}, c.sesion});
    EXPECT_EQ(Importar(), Resultado::EntradaErronea) << c.mensaje;
    ASSERT_EQ(io.avisos.size(), 1u) << c.mensaje;
    EXPECT_NE(io.avisos[0].find(std::string("La tabla «SOLUC.DBF», ") + c.mensaje), std::string::npos) << io.avisos[0];
    EXPECT_EQ(test::readFileBytes(Carpeta() / "HORARIO.CSV"), "anterior");
  }
}

// The template is made once with the default hours; a correction stays for
// the next run, and a second run replaces the file.
TEST_F(XadeImportarTest, TemplateMadeOnceAndKept) {
  EscribirSoluc(e.Vtemp(), {{"MAT", "GPA", "ESO1A", "", "", 1, 1, 1}});
  ASSERT_EQ(Importar(), Resultado::Hecho);
  auto plantilla = Filas(e.Vtemp() / "PLANTILLA.DBF", {"HORA", "HORAINI", "HORAFIN"});
  ASSERT_EQ(plantilla.size(), 20u);
  EXPECT_EQ(plantilla[0], (std::vector<std::string>{"1", "08:00", "09:00"}));
  EXPECT_EQ(plantilla[15], (std::vector<std::string>{"16", "23:00", "24:00"}));
  // The next hours would run past midnight: left for the school to fill in.
  EXPECT_EQ(plantilla[16], (std::vector<std::string>{"17", "", ""}));
  EXPECT_EQ(plantilla[19], (std::vector<std::string>{"20", "", ""}));
  io.editar = [](const fs::path& p) {
    dbf::Table t(p);
    t.first();
    t.edit();
    t.field("HORAINI").setString("08:30");
    t.post();
  };
  EscribirSoluc(e.Vtemp(), {{"MAT", "GPA", "ESO1A", "", "", 2, 1, 1}});
  ASSERT_EQ(Importar(), Resultado::Hecho);
  io.editar = nullptr;
  ASSERT_EQ(Importar(), Resultado::Hecho);
  EXPECT_EQ(Horario(), (Lineas{{"1", "Martes", "08:30", "1ºESO-A", "MAT1", "García Pérez, Ana", "", ""}}));
}

TEST_F(XadeImportarTest, MissingFolderOrTablesWriteNothing) {
  EXPECT_EQ(xade::ImportarXade(e.Raiz() / "no-existe", io, false), Resultado::FaltaEntrada);
  EXPECT_EQ(io.avisos, std::vector<std::string>{"No existe la carpeta"});
  const auto antes = Instantanea(e.Vtemp());
  EXPECT_EQ(Importar(), Resultado::EntradaErronea);  // no SOLUC.DBF
  EXPECT_NE(io.avisos.back().find("Falta la tabla «SOLUC.DBF»"), std::string::npos);
  EXPECT_FALSE(fs::exists(Carpeta() / "HORARIO.CSV"));
  // Not even the template is made, nor shown, for a solution that is refused.
  EXPECT_EQ(Instantanea(e.Vtemp()), antes);
  EXPECT_EQ(io.plantillasVistas, 0);
}

// A damaged or out-of-range solution table is refused before the exchange
// folder changes: no template is made in it.
TEST_F(XadeImportarTest, RefusedSolutionLeavesTheExchangeFolder) {
  // "cortada": a header of nine rows and nothing more.
  const std::pair<const char*, std::string> casos[] = {
      {"vacía", ""},
      {"otra cosa", "no es una tabla"},
      {"cortada", std::string("\x03\x7c\x01\x01\x09", 5) + std::string(27, '\0')}};
  for (const auto& [que, bytes] : casos) {
    test::writeFileBytes(e.Vtemp() / "SOLUC.DBF", bytes);
    const auto antes = Instantanea(e.Vtemp());
    EXPECT_EQ(Importar(), Resultado::EntradaErronea) << que;
    EXPECT_EQ(Instantanea(e.Vtemp()), antes) << que;
  }
  EscribirSoluc(e.Vtemp(), {{"MAT", "GPA", "ESO1A", "", "", 9, 1, 1}});
  const auto antes = Instantanea(e.Vtemp());
  EXPECT_EQ(Importar(), Resultado::EntradaErronea);
  EXPECT_EQ(Instantanea(e.Vtemp()), antes);
  EXPECT_EQ(io.plantillasVistas, 0);
}

// The template, the timetable table and HORARIO.CSV go in together: a run
// stopped (SIGINT) while the user checks the template, or one that cannot
// write HORARIO.CSV, leaves every file as it was and says so.
TEST_F(XadeImportarTest, StoppedOrFailedRunWritesNoFile) {
  EscribirSoluc(e.Vtemp(), {{"MAT", "GPA", "ESO1A", "", "", 1, 1, 1}});
  const auto antes = Instantanea(e.Vtemp());
  test::writeFileBytes(e.Raiz() / "respuestas.ini", "[Xade]\n");
  const LineaOrdenes linea = LeerLineaOrdenes({"importar", "--respuestas", (e.Raiz() / "respuestas.ini").string()});
  io.editar = [](const fs::path&) { std::raise(SIGINT); };
  testing::internal::CaptureStderr();
  EXPECT_EQ(EjecutarSinVentanas(linea, "transvardesxadecsv",
                                [&](const std::string&, const Respuestas&) { return Importar(); }),
            1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no se ha escrito ningún archivo nuevo"), std::string::npos);
  EXPECT_EQ(Instantanea(e.Vtemp()), antes);
  EXPECT_FALSE(fs::exists(Carpeta() / "HORARIO.CSV"));

  io.editar = nullptr;
  test::writeFileBytes(Carpeta() / "HORARIO.CSV", "anterior");
  fs::permissions(Carpeta() / "HORARIO.CSV", fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(Importar(), Resultado::Fallo);
  ASSERT_EQ(io.avisos.size(), 1u);
  EXPECT_EQ(io.avisos[0].rfind("No se ha escrito ningún archivo: ", 0), 0u) << io.avisos[0];
  EXPECT_NE(io.avisos[0].find("HORARIO.CSV\": es de solo lectura"), std::string::npos) << io.avisos[0];
  EXPECT_EQ(Instantanea(e.Vtemp()), antes);
  EXPECT_EQ(test::readFileBytes(Carpeta() / "HORARIO.CSV"), "anterior");
}

// A level check that failed earlier in the program's run: only the template.
TEST_F(XadeImportarTest, IncompleteLevelsShowOnlyTheTemplate) {
  EscribirSoluc(e.Vtemp(), {{"MAT", "GPA", "ESO1A", "", "", 1, 1, 1}});
  EXPECT_EQ(xade::ImportarXade(Carpeta(), io, true), Resultado::EnCurso);
  EXPECT_EQ(io.plantillasVistas, 1);
  EXPECT_FALSE(fs::exists(Carpeta() / "HORARIO.CSV"));
}

}  // namespace
}  // namespace vardes::transfer::prueba
