// The tables of a data folder: their creation, layouts, keys and the checks of
// damaged tables.
#include <gtest/gtest.h>

#include "organizer/error.h"
#include "organizer/tablas.h"
#include "tests/organizer/prueba_grupos.h"

namespace vardes::grupos::prueba {
namespace {

using TablasTest = CarpetaGrupos;

// Checks how a data folder's tables are created, opened and refused when damaged. The folder tests
// work on `datos`, where the tables already stand when a test begins; they change its files or
// rows, then run CrearTablas or ComprobarTablas, or read columns back. The expected layout pairs a
// table's field count with its tags in order. The course key is tested apart, since ConstruirTNC
// needs no folder.
TEST_F(TablasTest, UnaCarpetaNuevaRecibeSusTablasVaciasConSusCamposYTags) {
  const std::map<std::string, std::pair<int, std::vector<std::string>>> esperado = {
      {"nomasg", {4, {"N", "ABREV"}}},
      {"cursos", {38, {"N", "TNC", "ABREV"}}},
      {"grupos", {8, {"N", "TNC", "TNCG"}}},
      {"prof", {4, {"N", "ABREV"}}},
      {"aulas", {4, {"N", "ABREV"}}},
      {"asigcur", {43, {"N", "TNC", "ASIG", "CONTADOR"}}},
      {"alum", {48, {"N", "EXPED", "NOMBRE", "TNC"}}},
      {"tipos", {25, {"N", "TNC", "NALUM"}}},
      {"tipos2", {30, {"N", "TNC", "NALUM"}}},
      {"tipgrup", {67, {"N", "TNC", "TNCG", "NALUM"}}},
      {"tipgrup2", {71, {"N", "TNC", "TNCG", "NALUM"}}},
      {"conex", {8, {"TNC", "TNCCON"}}},
      {"codigos", {3, {}}},
  };
  // The loop below walks the expected map alone, so a table added to TablasOrganizador without an
  // entry here would go unnoticed but for this count.
  ASSERT_EQ(TablasOrganizador().size(), esperado.size());
  for (const auto& [nombre, forma] : esperado) {
    SCOPED_TRACE(nombre);
    dbf::Table t(RutaTabla(datos, nombre));  // stored tags only
    EXPECT_EQ(t.fieldCount(), forma.first);
    EXPECT_EQ(t.recordCount(), 0);
    std::vector<std::string> tags;
    for (const dbf::TagDef& d : t.tags()) tags.push_back(d.name);
    // The order counts too: the next test finds NALUM and CONTADOR as tag 3 of their tables.
    EXPECT_EQ(tags, forma.second);
  }
  EXPECT_TRUE(fs::exists(datos / "tipgrup2.dbt"));  // memo fields
}

TEST_F(TablasTest, LosTagsDescendentesYElOrdenDeLosCamposDeTiposEnGrupos) {
  dbf::Table t(RutaTabla(datos, TIPGRUP));
  EXPECT_TRUE(t.tags()[3].descending);
  std::vector<std::string> campos;
  for (int i = 0; i < 10; ++i) campos.push_back(t.fieldInfo(i).name);
  EXPECT_EQ(campos, (std::vector<std::string>{"N", "NALUM", "TNC", "TNCG", "GRUPO", "OPCION", "REPITE", "ASIG1", "DIV1",
                                              "CON1"}));
  dbf::Table asigcur(RutaTabla(datos, ASIGCUR));
  EXPECT_TRUE(asigcur.tags()[3].descending);
  dbf::Table tipos2(RutaTabla(datos, TIPOS2));
  EXPECT_EQ(tipos2.fieldInfo(tipos2.fieldIndex("ASIGS")).width, 254);
}

TEST_F(TablasTest, UnaTablaPerdidaSeCreaVaciaYLasDemasConservanSusFilas) {
  Anadir(datos, "cursos", {{"ABREV", "1E"}});
  Anadir(datos, "alum", {{"NOMBRE", "Ana"}});
  fs::remove(datos / "alum.dbf");
  // The name differs in case from alum.dbf and the content is no index, so CrearTablas has to
  // match it regardless of case and remove it without reading it as an index.
  test::writeFileBytes(datos / "ALUM.MDX", "an index of another program");
  CrearTablas(datos);
  EXPECT_EQ(Columna(datos, "cursos", "ABREV"), std::vector<std::string>{"1E"});
  EXPECT_TRUE(Columna(datos, "alum", "NOMBRE").empty());
  EXPECT_FALSE(fs::exists(datos / "ALUM.MDX"));
}

TEST_F(TablasTest, UnaLetraDeGrupoDeDosCaracteresSeCortaSoloEnGrupos) {
  Anadir(datos, "grupos", {{"GRUPO", "AB"}});
  Anadir(datos, "alum", {{"GRUPO", "AB"}});
  Anadir(datos, "tipgrup", {{"GRUPO", "AB"}});
  EXPECT_EQ(Columna(datos, "grupos", "GRUPO"), std::vector<std::string>{"A"});
  EXPECT_EQ(Columna(datos, "alum", "GRUPO"), std::vector<std::string>{"AB"});
  EXPECT_EQ(Columna(datos, "tipgrup", "GRUPO"), std::vector<std::string>{"AB"});
}

// The cases fix the cuts: "DM", "ESOBACH" and "1234" keep 1, 5 and 3 characters and give
// "DESOBA123". A trailing blank goes ("ESO " gives "ESO") while one inside stays ("E O"), and
// empty parts add nothing.
TEST(ClaveCurso, SeUnenLasPartesTalComoSeGuardan) {
  struct Caso {
    const char *turno, *nivel, *curso, *tnc;
  } casos[] = {
      {"D", "ESO", "1", "DESO1"},
      {"", "BAC", "2", "BAC2"},
      {"D", "ESO ", "1", "DESO1"},
      {"DM", "ESOBACH", "1234", "DESOBA123"},
      {"", "", "", ""},
      {"D", "E O", "1", "DE O1"},
  };
  for (const Caso& c : casos) EXPECT_EQ(ConstruirTNC(c.turno, c.nivel, c.curso), c.tnc) << c.tnc;
}

TEST_F(TablasTest, UnaTablaDanadaSeRechazaConSuNombre) {
  std::string bytes = test::readFileBytes(datos / "prof.dbf");
  // Offset 4 is the low byte of the little-endian record count in a dBase header, so the empty
  // table now claims 127 rows.
  bytes[4] = '\x7F';  // a record count far beyond the file's size
  test::writeFileBytes(datos / "prof.dbf", bytes);
  try {
    ComprobarTablas(datos);
    // FAIL leaves the test at once; an exception of another type is not caught below and fails the
    // test as well.
    FAIL() << "a damaged table was accepted";
  } catch (const ErrorGrupos& e) {
    EXPECT_NE(std::string(e.what()).find("«prof.dbf»"), std::string::npos) << e.what();
  }
  // Checking must not repair or rewrite: the damaged file has to come out byte for byte as it went
  // in.
  EXPECT_EQ(test::readFileBytes(datos / "prof.dbf"), bytes);
}

// A table copied without its memo file: the folder is refused naming the
// file that is missing (as the window and grupos-org open it), and the table
// stays as it is.
TEST_F(TablasTest, UnaTablaSinSuMemoNombraElArchivoQueFalta) {
  const std::string bytes = test::readFileBytes(datos / "tipgrup2.dbf");
  fs::remove(datos / "tipgrup2.dbt");
  try {
    ComprobarTablas(datos);
    FAIL() << "a table without its memo file was accepted";
  } catch (const ErrorGrupos& e) {
    EXPECT_NE(std::string(e.what()).find("Falta el archivo «tipgrup2.dbt» de la tabla «tipgrup2.dbf»"),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(test::readFileBytes(datos / "tipgrup2.dbf"), bytes);
}

TEST_F(TablasTest, LasTablasDeOtroProgramaSeAbrenConLosTagsDeSuForma) {
  // The stored table goes first, so that the one in capitals, created without tags, is what "prof"
  // finds.
  fs::remove(datos / "prof.dbf");
  dbf::Table::create(datos / "PROF.DBF", Definicion(PROF).Campos);  // no stored tags, as dBase writes them
  Anadir(datos, "prof", {{"N", "2"}, {"ABREV", "ZZ"}});
  Anadir(datos, "prof", {{"N", "1"}, {"ABREV", "AA"}});
  // The rows went in as ZZ, AA; reading AA first shows that the order by N works although the file
  // stores no tag.
  EXPECT_EQ(Columna(datos, "prof", "ABREV", "N"), (std::vector<std::string>{"AA", "ZZ"}));
}

}  // namespace
}  // namespace vardes::grupos::prueba
