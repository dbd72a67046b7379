// The XADE CSV files into exchange tables, step by step: convocatorias, the
// courses of the one chosen with the levels the user types, then groups,
// subgroups, subjects, teachers, rooms and subject lines.
#include <gtest/gtest.h>

#include <csignal>

#include "platform/dbf/table.h"
#include "tests/transfer/apoyo.h"
#include "transfer/common/respuestas.h"

namespace vardes::transfer::prueba {
namespace {

using Tabla = std::vector<std::vector<std::string>>;
// Tests read this folder in place, so nothing may write to it; a test that needs a changed input
// works on the folder Copia() makes.
const fs::path kCsv = kFixtures / "xade";

class XadeExportarTest : public ::testing::Test {
 protected:
  // Gives one vector per table row, its values in the order of `campos`. Comparing the result with
  // a Tabla therefore checks the order of the rows as well as their values.
  Tabla Leer(const char* tabla, const std::vector<std::string>& campos) { return Filas(e.Vtemp() / tabla, campos); }
  // A copy of the fixture folder, one file changed by `cambio` (or removed
  // when it returns false).
  fs::path Copia(const std::string& archivo = "", const std::function<bool(std::string&)>& cambio = {}) {
    // The copy has one fixed place, so a second call replaces the first and a path returned
    // earlier then leads to the new content.
    fs::path c = e.Raiz() / "csv";
    // Without this, fs::copy would meet the files of an earlier copy and throw, as its default
    // options do not overwrite.
    fs::remove_all(c);
    fs::copy(kCsv, c);
    if (!archivo.empty()) {
      std::string bytes = test::readFileBytes(c / archivo);
      // `cambio` is called whenever a file is named, so a name needs a function with it: calling
      // an empty std::function throws.
      if (cambio(bytes))
        test::writeFileBytes(c / archivo, bytes);
      else
        fs::remove(c / archivo);
    }
    return c;
  }
  Entorno e;
  RespuestasXade io;
};

TEST_F(XadeExportarTest, ConvocatoriasThenCoursesOfTheOneChosen) {
  // The run goes in steps on one object: Empezar reads the folder and offers the convocatorias,
  // Continuar takes the code of one and offers its courses, Aceptar checks the levels and writes
  // the tables. EnCurso means that another step is still to come.
  xade::ExportacionXade x(io);
  ASSERT_EQ(x.Empezar(kCsv), Resultado::EnCurso);
  EXPECT_EQ(Filas(x.TablaConvocatorias(), {"CONVOCATORIA", "DESCRIPCION"}),
            (Tabla{{"2024", "Convocatoria ordinaria 2024/25"}, {"2023", "Convocatoria 2023/24"}}));
  // Nothing reaches the exchange folder before the last step.
  for (const auto& f : fs::directory_iterator(e.Vtemp())) EXPECT_EQ(f.path().filename().string()[0], '.');
  ASSERT_EQ(x.Continuar("2024"), Resultado::EnCurso);
  // The last four fields start empty because they are what the user types; PonerNiveles plays that
  // part in the tests below.
  EXPECT_EQ(Filas(x.TablaCursos(), {"CODCURSO", "NOMECURSO", "TURNO", "NIVEL", "CURSO", "ABREV"}),
            (Tabla{{"30001", "1º ESO", "", "", "", ""},
                   {"30002", "2º ESO", "", "", "", ""},
                   {"30003", "1º Bacharelato", "", "", "", ""}}));
}

TEST_F(XadeExportarTest, LevelCheckHoldsTheRunUntilEveryCourseHasOne) {
  xade::ExportacionXade x(io);
  ASSERT_EQ(x.Empezar(kCsv), Resultado::EnCurso);
  x.Continuar("2024");
  // The three values are TURNO, NIVEL and CURSO, set in the row with that CODCURSO. Here 30002
  // lacks its CURSO and 30003 has nothing at all, so the check has two reasons to hold the run.
  PonerNiveles(x.TablaCursos(), {{"30001", {"M", "ESO", "1"}}, {"30002", {"M", "ESO", ""}}});
  // A failed check does not end the run: the same object takes another Aceptar once the table is
  // filled in, as happens below.
  EXPECT_EQ(x.Aceptar(), Resultado::EnCurso);
  EXPECT_TRUE(x.NivelesIncompletos());
  EXPECT_FALSE(fs::exists(e.Vtemp() / "GRUPOST.DBF"));
  // TURNO may stay empty.
  PonerNiveles(x.TablaCursos(), {{"30002", {"M", "ESO", "2"}}, {"30003", {"", "BAC", "1"}}});
  EXPECT_EQ(x.Aceptar(), Resultado::Hecho);
  EXPECT_FALSE(x.NivelesIncompletos());
  // The one code longer than the tables keep gets one that keeps its end, as
  // the rooms' do; it and the code another subject has in other letter case
  // are named before the tables are written.
  ASSERT_EQ(io.informados.size(), 2u);
  // The new code is the first eight characters and the last two: LINGUAGA from the start and RA
  // from the end make the ten of LINGUAGARA.
  EXPECT_NE(io.informados[0].find(": LINGUAGALEGAELITERATURA → LINGUAGARA (asignatura)."), std::string::npos)
      << io.informados[0];
  // MAT and A101 keep their codes, and the later mat and a101 give way, since they differ from
  // them in letter case alone.
  EXPECT_NE(io.informados[0].find(": mat → mat1 (asignatura), a101 → a102 (aula)."), std::string::npos)
      << io.informados[0];
  EXPECT_EQ(io.informados[1], "Proceso finalizado");
}

TEST_F(XadeExportarTest, GroupsAndSubgroups) {
  ASSERT_EQ(ExportarXadeFixture(io, kCsv), Resultado::Hecho);
  // ABREV joins NIVEL, CURSO and GRUPO, as ESO, 1 and A give ESO1A. The subgroups come after the
  // four groups: they add their number to the group's abbreviation (ESO1A1), keep the group's
  // CODGRUXADE and are told apart from a whole group by a filled CODSUBGRUXADE.
  EXPECT_EQ(
      Leer("GRUPOST.DBF", {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "DESCRIP", "CODGRUXADE", "CODSUBGRUXADE",
                           "CODCURSOXADE", "NOMEGRUPOXADE", "NOMEABREVGRUPXADE", "NOMESUBGRUXADE",
                           "NOMEABREVSUBGRUXADE", "NOMECURSOXADE", "NUMALUMN", "TUTOR"}),
      (Tabla{{"ESO1A", "M", "ESO", "1", "A", "1º ESO / A", "G1", "", "30001", "A", "1ºESO-A", "", "", "1º ESO", "", ""},
             {"ESO1B", "M", "ESO", "1", "B", "1º ESO / B", "G2", "", "30001", "B", "1ºESO-B", "", "", "1º ESO", "", ""},
             {"ESO2A", "M", "ESO", "2", "A", "2º ESO / A", "G3", "", "30002", "A", "2ºESO-A", "", "", "2º ESO", "", ""},
             {"BAC1A", "T", "BAC", "1", "A", "1º Bacharelato / A", "G4", "", "30003", "A", "1ºBAC-A", "", "",
              "1º Bacharelato", "", ""},
             {"ESO1A1", "M", "ESO", "1", "1", "Desdobre de inglés (A1)", "G1", "S1", "30001", "A", "1ºESO-A", "A1",
              "1ºESO-A1", "1º ESO", "", ""},
             {"ESO1A2", "M", "ESO", "1", "2", "Desdobre de inglés (A2)", "G1", "S2", "30001", "A", "1ºESO-A", "A2",
              "1ºESO-A2", "1º ESO", "", ""}}));
}

// Two courses typed with the same level and course: their groups A get a
// letter each; a ten-character abbreviation loses its last character first,
// and its subgroups stay within ten characters and apart from it.
TEST_F(XadeExportarTest, GroupAbbreviationsMadeUniqueWithALetter) {
  xade::ExportacionXade x(io);
  ASSERT_EQ(x.Empezar(kCsv), Resultado::EnCurso);
  x.Continuar("2024");
  PonerNiveles(x.TablaCursos(),
               {{"30001", {"", "ESO", "1"}}, {"30002", {"", "ESO", "1"}}, {"30003", {"", "BAC", "1"}}});
  ASSERT_EQ(x.Aceptar(), Resultado::Hecho);
  // G1 takes ESO1A first. G3, the group A of the other course, finds it taken and gets a letter
  // more, ESO1AA, while the subgroups of G1 still build on ESO1A.
  EXPECT_EQ(Leer("GRUPOST.DBF", {"ABREV"}),
            (Tabla{{"ESO1A"}, {"ESO1B"}, {"ESO1AA"}, {"BAC1A"}, {"ESO1A1"}, {"ESO1A2"}}));

  fs::path carpeta = Copia("gruposCentro.csv", [](std::string& b) {
    // The first seven characters end just after the A, so adding B and a quote turns the name A of
    // G1 and G3 into AB and leaves the rest of the line alone.
    for (std::string g : {"\"G1\",\"A\"", "\"G3\",\"A\""}) b.replace(b.find(g), g.size(), g.substr(0, 7) + "B\"");
    return true;
  });
  xade::ExportacionXade y(io);
  ASSERT_EQ(y.Empezar(carpeta), Resultado::EnCurso);
  y.Continuar("2024");
  // BACHI, 123 and AB fill the ten characters exactly, so there is no room for a further letter
  // when G1 and G3 collide.
  PonerNiveles(y.TablaCursos(),
               {{"30001", {"", "BACHI", "123"}}, {"30002", {"", "BACHI", "123"}}, {"30003", {"", "B", "1"}}});
  ASSERT_EQ(y.Aceptar(), Resultado::Hecho);
  // G3 drops the B of BACHI123AB and takes an A, giving BACHI123AA, while its GRUPO stays AB. The
  // subgroup BACHI123AB1 would have eleven characters; its first eight and last two give
  // BACHI123B1, which differs from the BACHI123B of G2.
  EXPECT_EQ(Leer("GRUPOST.DBF", {"ABREV", "GRUPO"}), (Tabla{{"BACHI123AB", "AB"},
                                                            {"BACHI123B", "B"},
                                                            {"BACHI123AA", "AB"},
                                                            {"B1A", "A"},
                                                            {"BACHI123B1", "1"},
                                                            {"BACHI123B2", "2"}}));
}

TEST_F(XadeExportarTest, SubjectsActivitiesAndOffers) {
  ASSERT_EQ(ExportarXadeFixture(io, kCsv), Resultado::Hecho);
  // One row per code, however many courses offer it, with the activities (ESTAREA T) after the
  // subjects. CODLARGO2 keeps the full code where COD and CODLARGO had to change. The activity
  // GARDARECREO simply loses its last letter in CODLARGO, unlike a long subject code, which keeps
  // its end.
  EXPECT_EQ(Leer("ASIGNOMT.DBF", {"COD", "CODLARGO", "NOMBRE", "ESTAREA", "CODTAREA", "CODLARGO2"}),
            (Tabla{{"MAT", "MAT", "Matemáticas", "F", "", "MAT"},
                   {"LINGUAGARA", "LINGUAGARA", "Lingua \"galega\" e literatura", "F", "", "LINGUAGALEGAELITERATURA"},
                   {"XEO", "XEO", "Xeografía e historia", "F", "", "XEO"},
                   {"FIL", "FIL", "Filosofía", "F", "", "FIL"},
                   {"mat1", "mat1", "Matemáticas aplicadas", "F", "", "mat"},
                   {"TITOR", "TITOR", "Titoría", "F", "AC1", "TITOR"},
                   {"EF", "EF", "Educación física", "F", "", "EF"},
                   {"GARDA", "GARDA", "Garda", "F", "AC2", "GARDA"},
                   {"AC1", "TITORIA", "Titoría", "T", "AC1", "TITORIA"},
                   {"AC2", "GARDARECRE", "Garda de recreo", "T", "AC2", "GARDARECREO"}}));
  // Here the rows follow the offers, so MAT has two, one for each course. GARDA stays although its
  // course 39999 is not among those of the convocatoria, and each activity has a row without
  // CODMATERIA or CODCURSO.
  EXPECT_EQ(Leer("ASIGNOMT2.DBF", {"COD", "CODMATERIA", "CODCURSO", "ESTAREA", "CODTAREA", "ABREVXADE"}),
            (Tabla{{"MAT", "M1", "30001", "F", "", "MAT1"},
                   {"MAT", "M2", "30002", "F", "", "MAT2"},
                   {"LINGUAGARA", "M3", "30001", "F", "", "LGL1"},
                   {"XEO", "M4", "30001", "F", "", "XH1"},
                   {"FIL", "M5", "30003", "F", "", "FIL1"},
                   {"mat1", "M6", "30001", "F", "", "MATAP"},
                   {"TITOR", "M7", "30001", "F", "AC1", "TIT1"},
                   {"EF", "X1", "30002", "F", "", "EF2"},
                   {"GARDA", "X3", "39999", "F", "AC2", "GAR"},
                   {"AC1", "", "", "T", "AC1", ""},
                   {"AC2", "", "", "T", "AC2", ""}}));
}

TEST_F(XadeExportarTest, TeachersRoomsAndSubjectLines) {
  ASSERT_EQ(ExportarXadeFixture(io, kCsv), Resultado::Hecho);
  // Accented capitals are dropped; a second GPA gets a counter.
  EXPECT_EQ(Leer("PROFT.DBF", {"ABREV", "NOMBRE", "X_EMPLEADO", "DEPART", "DNI"}),
            (Tabla{{"GARCALPEZA", "GARCÍA LÓPEZ, Ana", "E1", "", ""},
                   {"GPA", "García Pérez, Ana", "E2", "", ""},
                   {"GPA1", "Gil Pardo, Alba", "E3", "", ""}}));
  // When a101 gives way to A101 its ABREV changes to a102, but CODAULA keeps the code of the CSV
  // file.
  EXPECT_EQ(Leer("AULAT.DBF", {"ABREV", "NOMBRE", "CODAULA"}),
            (Tabla{{"A101", "Aula 101", "A101"}, {"LAB", "Laboratorio", "LAB"}, {"a102", "Aula 101 anexa", "a101"}}));
  Tabla asigt = Leer("ASIGT.DBF", {"CASIG", "CGRUP", "TURNO", "NIVEL", "CURSO", "GRUPO", "HORAS", "SESIONES", "CLAVE",
                                   "CLAVECURSO", "CTAREA", "CPROF", "CAULA"});
  // Five subjects for each of the two groups of 30001 make ten lines, the two of 30002 for ESO2A
  // make twelve, and FIL for BAC1A is the thirteenth. Subgroups add none, nor does GARDA, whose
  // course has no group. The size is asserted because the indexes below go up to 12.
  ASSERT_EQ(asigt.size(), 13u);
  // The digits of SESIONES add up to HORAS: 1111 is four sessions of one hour. CPROF and CAULA are
  // still empty.
  EXPECT_EQ(asigt[0], (std::vector<std::string>{"MAT", "ESO1A", "M", "ESO", "1", "A", "4.0000", "1111", "G1", "30001",
                                                "", "", ""}));
  // Lines go group by group, so index 4 is the fifth subject of ESO1A. CTAREA carries the activity
  // that ASIGNOMT gives for TITOR.
  EXPECT_EQ(asigt[4], (std::vector<std::string>{"TITOR", "ESO1A", "M", "ESO", "1", "A", "4.0000", "1111", "G1", "30001",
                                                "AC1", "", ""}));
  EXPECT_EQ(asigt[11][0] + "/" + asigt[11][1], "EF/ESO2A");
  EXPECT_EQ(asigt[12][0] + "/" + asigt[12][1], "FIL/BAC1A");
}

// A course row the user deletes in the level grid takes its groups along.
TEST_F(XadeExportarTest, DeletedCourseTakesNoPart) {
  xade::ExportacionXade x(io);
  ASSERT_EQ(x.Empezar(kCsv), Resultado::EnCurso);
  x.Continuar("2024");
  {
    // The inner block ends the life of this table object before PonerNiveles and Aceptar work on
    // the same file.
    dbf::Table t(x.TablaCursos());
    t.first();
    // first() stands on 30001, the course of G1, G2 and both subgroups.
    t.deleteRow();
  }
  PonerNiveles(x.TablaCursos(), {{"30002", {"M", "ESO", "2"}}, {"30003", {"T", "BAC", "1"}}});
  // No level was typed for 30001, yet the check passes: a deleted row is not asked for one.
  ASSERT_EQ(x.Aceptar(), Resultado::Hecho);
  EXPECT_EQ(Leer("GRUPOST.DBF", {"ABREV"}), (Tabla{{"ESO2A"}, {"BAC1A"}}));
}

TEST_F(XadeExportarTest, MissingFilesAreReportedAndNothingIsMovedIn) {
  SembrarIntercambio(e.Vtemp());
  auto antes = Instantanea(e.Vtemp());
  // A missing file of rooms does not stop the run at once. It goes on to its end, so that other
  // absent files could be reported too, but then HechoConFaltas means that its tables were not
  // moved in.
  EXPECT_EQ(ExportarXadeFixture(io, Copia("aulasCentro.csv", [](std::string&) { return false; })),
            Resultado::HechoConFaltas);
  EXPECT_EQ(io.avisos, std::vector<std::string>{"No existe archivo de Aulas (aulasCentro.CSV)"});
  EXPECT_NE(io.informados.back().find("la carpeta de intercambio no se ha modificado"), std::string::npos);
  EXPECT_EQ(Instantanea(e.Vtemp()), antes);

  io.avisos.clear();
  // Without convocatorias there is nothing to choose from, so the outcome is FaltaArchivo instead
  // of HechoConFaltas.
  EXPECT_EQ(ExportarXadeFixture(io, Copia("convocatoriasCentro.csv", [](std::string&) { return false; })),
            Resultado::FaltaArchivo);
  EXPECT_EQ(io.avisos, std::vector<std::string>{"No existe archivo de Convocatorias(convocatoriasCentro.CSV)"});
  EXPECT_EQ(Instantanea(e.Vtemp()), antes);

  // Subgroups are optional: the run goes on and moves its tables in.
  io.avisos.clear();
  EXPECT_EQ(ExportarXadeFixture(io, Copia("subgruposCentro.csv", [](std::string&) { return false; })),
            Resultado::Hecho);
  EXPECT_EQ(io.avisos, std::vector<std::string>{"No existe archivo de Sub-Grupos (subgruposCentro.CSV)"});
  // Four rows are the groups alone, against six when the subgroups are there.
  EXPECT_EQ(Leer("GRUPOST.DBF", {"ABREV"}).size(), 4u);
}

// Files the tool cannot use are refused before anything is written, naming
// the file and the line.
TEST_F(XadeExportarTest, RefusedFilesNameFileAndLine) {
  struct Caso {
    std::string archivo, de, a, mensaje;
  };
  const Caso casos[] = {
      {"gruposCentro.csv", "\"G2\",\"B\",", "\"G2\",",
       "«gruposCentro.csv», línea 3: tiene 5 columnas y se necesitan 6"},
      {"aulasCentro.csv", "Laboratorio", "Laborator\xEDo", "«aulasCentro.csv», línea 3: el texto no está en UTF-8"},
      {"profesoresGrupoCentro.csv", "Gil", std::string("G\0l", 3),
       "«profesoresGrupoCentro.csv», línea 4: no es un archivo de texto"},
  };
  SembrarIntercambio(e.Vtemp());
  auto antes = Instantanea(e.Vtemp());
  for (const Caso& c : casos) {
    io.avisos.clear();
    fs::path carpeta = Copia(c.archivo, [&](std::string& b) {
      b.replace(b.find(c.de), c.de.size(), c.a);
      return true;
    });
    xade::ExportacionXade x(io);
    // Empezar itself refuses the file, before any convocatoria is offered, so a bad file of rooms
    // is not left to be found after the user has typed the levels.
    EXPECT_EQ(x.Empezar(carpeta), Resultado::EntradaErronea) << c.mensaje;
    ASSERT_EQ(io.avisos.size(), 1u);
    EXPECT_NE(io.avisos[0].find(c.mensaje), std::string::npos) << io.avisos[0];
    EXPECT_EQ(Instantanea(e.Vtemp()), antes);
  }
  // A file of another kind altogether.
  io.avisos.clear();
  std::string basura;
  // The values run from 1 to 251, so there is no zero byte to give the file away. The second one
  // is 139, which cannot begin a UTF-8 character.
  for (int i = 0; i < 4096; ++i) basura += static_cast<char>((i * 7919) % 251 + 1);
  fs::path carpeta0 = Copia("aulasCentro.csv", [&](std::string& b) {
    b = basura;
    return true;
  });
  xade::ExportacionXade x0(io);
  EXPECT_EQ(x0.Empezar(carpeta0), Resultado::EntradaErronea);
  EXPECT_NE(io.avisos.at(0).find("«aulasCentro.csv», línea 1"), std::string::npos) << io.avisos[0];
  EXPECT_EQ(Instantanea(e.Vtemp()), antes);
  // The file names are matched without regard to case.
  fs::path carpeta = Copia();
  // On a file system that tells letter case apart, an exact name would now miss this file.
  fs::rename(carpeta / "gruposCentro.csv", carpeta / "GRUPOSCENTRO.CSV");
  EXPECT_EQ(ExportarXadeFixture(io, carpeta), Resultado::Hecho);
}

// An empty file is a broken export, not a school without groups or teachers.
TEST_F(XadeExportarTest, EmptyFilesAreRefusedByName) {
  SembrarIntercambio(e.Vtemp());
  const auto antes = Instantanea(e.Vtemp());
  // The subgroups are in this list on purpose: their file may be absent, but one that is there and
  // empty is refused like the others.
  for (const char* archivo : {"gruposCentro.csv", "profesoresGrupoCentro.csv", "subgruposCentro.csv"}) {
    // The second content has bytes but no text, and blank lines must count as empty too.
    for (const char* contenido : {"", "\r\n  \r\n"}) {
      io.avisos.clear();
      io.informados.clear();
      const fs::path carpeta = Copia(archivo, [&](std::string& b) {
        b = contenido;
        return true;
      });
      EXPECT_EQ(ExportarXadeFixture(io, carpeta), Resultado::EntradaErronea) << archivo;
      ASSERT_EQ(io.avisos.size(), 1u) << archivo;
      EXPECT_NE(io.avisos[0].find(std::string("«") + archivo + "» está vacío"), std::string::npos) << io.avisos[0];
      EXPECT_TRUE(io.informados.empty()) << archivo;
      EXPECT_EQ(Instantanea(e.Vtemp()), antes) << archivo;
    }
  }
}

// A file holding its header line and no row is a cut export too, refused by
// name with the exchange folder as it was; only the subgroups may have none.
TEST_F(XadeExportarTest, HeaderWithoutRowsIsRefusedByName) {
  SembrarIntercambio(e.Vtemp());
  const auto antes = Instantanea(e.Vtemp());
  auto soloCabecera = [](std::string& b) {
    // Keeps the text up to and including the first line break. In a file without one, npos + 1
    // wraps to 0 and the result would be empty, which gives the other message.
    b = b.substr(0, b.find('\n') + 1);
    return true;
  };
  for (const char* archivo :
       {"convocatoriasCentro.csv", "gruposCentro.csv", "materiasHorarioOfertaCentro.csv",
        "materiasHorarioOfertaXeral.csv", "actividadesProfesor.csv", "aulasCentro.csv", "profesoresGrupoCentro.csv"}) {
    io.avisos.clear();
    io.informados.clear();
    EXPECT_EQ(ExportarXadeFixture(io, Copia(archivo, soloCabecera)), Resultado::EntradaErronea) << archivo;
    ASSERT_EQ(io.avisos.size(), 1u) << archivo;
    EXPECT_NE(io.avisos[0].find(std::string("«") + archivo + "» solo tiene la línea de cabecera"), std::string::npos)
        << io.avisos[0];
    EXPECT_TRUE(io.informados.empty()) << archivo;
    EXPECT_EQ(Instantanea(e.Vtemp()), antes) << archivo;
  }
  // This goes last because it succeeds and replaces the seeded tables, after which `antes` no
  // longer describes the folder.
  EXPECT_EQ(ExportarXadeFixture(io, Copia("subgruposCentro.csv", soloCabecera)), Resultado::Hecho);
}

// SIGINT or SIGTERM during a run without windows ends it at the next table
// row: the staged tables go and the exchange folder stays as it was.
TEST_F(XadeExportarTest, SignalStopsARunWithoutWindowsAndLeavesTheFolder) {
  SembrarIntercambio(e.Vtemp());
  const auto antes = Instantanea(e.Vtemp());
  test::writeFileBytes(e.Raiz() / "respuestas.ini", "[Xade]\n");
  for (int senal : {SIGINT, SIGTERM}) {
    const LineaOrdenes linea = LeerLineaOrdenes({"exportar", "--respuestas", (e.Raiz() / "respuestas.ini").string()});
    const int salida = EjecutarSinVentanas(linea, "transvardesxadecsv", [&](const std::string&, const Respuestas&) {
      // Raised inside the callback, when EjecutarSinVentanas has its handlers in place; with the
      // default action the signal would end the test program. raise returns after the handler has
      // run, so the export starts with the stop already asked for.
      std::raise(senal);
      return ExportarXadeFixture(io, kCsv);
    });
    EXPECT_EQ(salida, 1) << senal;
    EXPECT_EQ(Instantanea(e.Vtemp()), antes) << senal;
  }
  // The handlers go with the run: the next one is not stopped.
  EXPECT_EQ(ExportarXadeFixture(io, kCsv), Resultado::Hecho);
}

TEST_F(XadeExportarTest, MissingFolder) {
  xade::ExportacionXade x(io);
  // A folder that is not there gives FaltaEntrada, apart from the FaltaArchivo of a folder that
  // lacks a file.
  EXPECT_EQ(x.Empezar(e.Raiz() / "no-existe"), Resultado::FaltaEntrada);
  EXPECT_EQ(io.avisos, std::vector<std::string>{"No existe la carpeta"});
}

}  // namespace
}  // namespace vardes::transfer::prueba
