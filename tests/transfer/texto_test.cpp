// Text rules of the tools: the CSV split, the string helpers, the search for
// a free code, the hidden folder that tables are written into first.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/csv.h"
#include "platform/dbf/table.h"
#include "platform/staged_folder.h"
#include "platform/text.h"
#include "tests/support/temp_dir.h"
#include "transfer/common/codigos.h"
#include "transfer/common/tablas.h"

namespace vardes::transfer::prueba {
namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

// Small inputs with exact expected results pin down the rules that reading and writing the
// exchange files rest on. The CSV and string helpers are checked value by value, while
// PrimeroLibre is checked as a sequence, since its list remembers the codes already handed out and
// each call depends on those before it. The last tests work on real files in a temporary folder:
// StagedFolder is followed through abandoning, committing and cleaning up, and tables made by
// CrearTabla are reopened to compare their stored field names.
TEST(CsvTest, SplitLine) {
  // A line of blanks yields no values at all, but a lone comma yields two empty ones. An unclosed
  // quote runs to the end of the line, commas included, and text after a closing quote joins the
  // value without the blank between them.
  const std::pair<std::string, V> casos[] = {
      {R"(1,"ESO A",x)", {"1", "ESO A", "x"}},
      // Blanks inside an unquoted value are part of it; around it they are not.
      {"1, ESO A ,x", {"1", "ESO A", "x"}},
      {R"("a,b","c""d""",e)", {"a,b", "c\"d\"", "e"}},
      {"a,,b", {"a", "", "b"}},
      {"a,b,", {"a", "b", ""}},
      {",", {"", ""}},
      {"   ", {}},
      {R"("abierta,sin cierre)", {"abierta,sin cierre"}},
      {R"("a" b,c)", {"ab", "c"}},
  };
  for (const auto& [linea, valores] : casos) EXPECT_EQ(csv::splitLine(linea), valores) << linea;
  EXPECT_EQ(csv::quote("O\"N"), "\"O\"\"N\"");
  EXPECT_EQ(csv::splitLine(csv::quote("x,\"y\"") + "," + csv::quote("")), (V{"x,\"y\"", ""}));
}

TEST(CsvTest, ReadFileSkipsBomAndBlankLinesAndRefusesBadText) {
  test::TempDir d;
  // The blank second line is dropped from the result but still counted, so the data lines keep
  // their numbers in the file, 3 and 4. The last one has no line end and must be read all the
  // same.
  test::writeFileBytes(d / "a.csv", "\xEF\xBB\xBF\"h1\",\"h2\"\r\n\r\n\"1\",\"Mércores\"\r\n2,x");
  std::vector<csv::Line> lineas;
  csv::ReadError error;
  ASSERT_TRUE(csv::readFile(d / "a.csv", lineas, error));
  ASSERT_EQ(lineas.size(), 3u);
  EXPECT_EQ(lineas[0].values, (V{"h1", "h2"}));
  EXPECT_EQ(lineas[1].number, 3);
  EXPECT_EQ(lineas[1].values[1], "Mércores");
  EXPECT_EQ(lineas[2].number, 4);

  // A lone E9 byte is é in Windows-1252 but not valid UTF-8.
  test::writeFileBytes(d / "b.csv", "a\nb\nM\xE9rcores\n");
  EXPECT_FALSE(csv::readFile(d / "b.csv", lineas, error));
  EXPECT_EQ(error.kind, csv::ReadError::BadEncoding);
  EXPECT_EQ(error.line, 3);
  // The explicit length of 6 keeps the zero byte and what follows it; without it the string would
  // end at "b".
  test::writeFileBytes(d / "c.csv", std::string("a\nb\0c\n", 6));
  EXPECT_FALSE(csv::readFile(d / "c.csv", lineas, error));
  EXPECT_EQ(error.kind, csv::ReadError::NotText);
  EXPECT_EQ(error.line, 2);
  EXPECT_FALSE(csv::readFile(d / "no.csv", lineas, error));
  EXPECT_EQ(error.kind, csv::ReadError::Unreadable);
  // The same vector went through the three refused reads and still holds the lines of a.csv.
  EXPECT_EQ(lineas.size(), 3u);  // a refused file changes nothing
}

TEST(CodigosTest, StringHelpers) {
  // The accented capitals are dropped, not turned into plain ones: GARCÍA gives GARCA and LÓPEZ
  // gives LPEZ.
  EXPECT_EQ(SoloMayusculas(text::utf8ToCp1252("GARCÍA LÓPEZ, Ana")), "GARCALPEZA");
  EXPECT_EQ(SoloMayusculas("García Pérez, Ana"), "GPA");
  // Only letters that follow a blank are taken, so the first word adds nothing and a trailing
  // blank gives an empty result.
  EXPECT_EQ(Iniciales("Lingua galega e literatura"), "gel");
  EXPECT_EQ(Iniciales("fin "), "");
  EXPECT_EQ(QuitarBlancos("  a b  "), "a b");
  EXPECT_EQ(MayusculasAZ(text::utf8ToCp1252("áb")), text::utf8ToCp1252("áB"));
  // Twelve characters become the first eight plus the last two, which lets a counter at the end
  // survive the cut; exactly ten are left alone.
  EXPECT_EQ(Ajustar10("GIMNASIOCUBI"), "GIMNASIOBI");
  EXPECT_EQ(Ajustar10("0123456789"), "0123456789");
}

TEST(CodigosTest, FirstFreeCodeComparesWhatTheTableKeeps) {
  ListaCodigos sinCaso(false), conCaso(true);
  // Candidate 0 is the base itself; later ones are its first nine characters plus the number,
  // fitted to ten.
  auto contador = [](const std::string& base) {
    return [base](int i) { return i == 0 ? base : Ajustar10(Primeros(base, 9) + std::to_string(i)); };
  };
  EXPECT_EQ(PrimeroLibre(sinCaso, contador("AULA")), "AULA");
  EXPECT_EQ(PrimeroLibre(sinCaso, contador("aula")), "aula1");
  // "AULA" is taken and "AULA1" equals the "aula1" given out just before when case is ignored, so
  // the next free one is 2.
  EXPECT_EQ(PrimeroLibre(sinCaso, contador("AULA")), "AULA2");
  EXPECT_EQ(PrimeroLibre(conCaso, contador("MAT")), "MAT");
  EXPECT_EQ(PrimeroLibre(conCaso, contador("mat")), "mat");
  // Trailing blanks are not kept by a code field.
  EXPECT_EQ(PrimeroLibre(conCaso, contador("ABC ")), "ABC");
  EXPECT_EQ(PrimeroLibre(conCaso, contador("ABC")), "ABC1");
  // Past ten characters the counter keeps the code within the field.
  for (int i = 0; i < 12; ++i) PrimeroLibre(conCaso, contador("ABCDEFGHIJ"));
  EXPECT_EQ(PrimeroLibre(conCaso, contador("ABCDEFGHIJ")), "ABCDEFGH12");
  ListaCodigos llena(true);
  // This generator has only 100 different codes, X0 to X99, so the 101st call finds none free and
  // must throw instead of searching for ever.
  EXPECT_THROW(for (int i = 0; i < 200; ++i) PrimeroLibre(llena, [](int n) { return "X" + std::to_string(n % 100); }),
               std::runtime_error);
}

TEST(StagedFolderTest, FilesMoveInOnlyOnCommit) {
  test::TempDir d;
  // The old files differ in case from the names staged and removed below, so both replacing and
  // deleting have to match without regard to case.
  test::writeFileBytes(d / "asignomt.dbf", "viejo");
  test::writeFileBytes(d / "ASIGNOMT.MDX", "indice");
  test::writeFileBytes(d / "OTRA.DBF", "otra");
  {
    files::StagedFolder s(d.path());
    test::writeFileBytes(s.path() / "ASIGNOMT.DBF", "nuevo");
    test::writeFileBytes(s.path() / "PROFT.DBF", "profes");
    EXPECT_EQ(test::readFileBytes(d / "asignomt.dbf"), "viejo");
  }
  // Abandoned: nothing moved, nothing left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(d.path()), fs::directory_iterator()), 3);
  {
    files::StagedFolder s(d.path());
    test::writeFileBytes(s.path() / "ASIGNOMT.DBF", "nuevo");
    test::writeFileBytes(s.path() / "PROFT.DBF", "profes");
    // The argument names files to delete along with the move, here the index of the replaced
    // table.
    ASSERT_TRUE(s.commit({"asignomt.mdx"}));
  }
  EXPECT_EQ(test::readFileBytes(d / "asignomt.dbf"), "nuevo");
  // Both spellings may exist only where the file system treats them as one file; two separate
  // files would leave an old table beside the new one.
  EXPECT_FALSE(fs::exists(d / "ASIGNOMT.DBF") && fs::exists(d / "asignomt.dbf") &&
               !fs::equivalent(d / "ASIGNOMT.DBF", d / "asignomt.dbf"));
  EXPECT_FALSE(fs::exists(d / "ASIGNOMT.MDX"));
  EXPECT_EQ(test::readFileBytes(d / "PROFT.DBF"), "profes");
  EXPECT_EQ(test::readFileBytes(d / "OTRA.DBF"), "otra");
  // Still three entries: the index went, PROFT.DBF came, and no hidden folder remains.
  EXPECT_EQ(std::distance(fs::directory_iterator(d.path()), fs::directory_iterator()), 3);
  EXPECT_THROW(files::StagedFolder(d / "no-existe"), std::runtime_error);

  // A folder a killed run left goes at once; one of a run going on stays.
  fs::create_directories(d / ".staging-viejo1");
  // Kept alive while the next one is built and destroyed, so that the cleaning has a folder in use
  // to leave alone.
  files::StagedFolder enMarcha(d.path());
  { files::StagedFolder s(d.path()); }
  EXPECT_FALSE(fs::exists(d / ".staging-viejo1"));
  EXPECT_TRUE(fs::exists(enMarcha.path()));
}

// dBase field names hold 10 characters: the longer names of the exchange
// tables are stored cut, as the README lists them for outside readers, and
// the cut names stay distinct.
TEST(TablasTest, LongFieldNamesAreStoredCutAsDocumented) {
  test::TempDir d;
  struct Caso {
    DefinicionTabla tabla;
    std::map<std::string, std::string> cortados;  // name -> stored name
  } casos[] = {
      {TablaGrupost(Herramienta::Xade),
       {{"CODSUBGRUXADE", "CODSUBGRUX"},
        {"CODCURSOXADE", "CODCURSOXA"},
        {"NOMEGRUPOXADE", "NOMEGRUPOX"},
        {"NOMEABREVGRUPXADE", "NOMEABREVG"},
        {"NOMESUBGRUXADE", "NOMESUBGRU"},
        {"NOMEABREVSUBGRUXADE", "NOMEABREVS"},
        {"NOMECURSOXADE", "NOMECURSOX"}}},
      {TablaAsignomt2(Herramienta::Yedra), {{"OFERTAMATRI", "OFERTAMATR"}}},
      {TablaConvocaxade(), {{"CONVOCATORIA", "CONVOCATOR"}, {"DESCRIPCION", "DESCRIPCIO"}}},
      {TablaHorarioxadecsv(), {{"GRUPO_SUBGRU", "GRUPO_SUBG"}}},
  };
  for (const Caso& c : casos) {
    dbf::Table t(CrearTabla(d.path(), c.tabla));
    std::set<std::string> guardados;
    for (int i = 0; i < t.fieldCount(); ++i) guardados.insert(t.fieldInfo(i).name);
    // Two names cut to the same ten characters would merge in the set and make it smaller than the
    // definition. NOMEABREVG and NOMEABREVS differ only in the tenth.
    EXPECT_EQ(guardados.size(), c.tabla.campos.size()) << c.tabla.archivo;
    for (const auto& campo : c.tabla.campos) {
      auto it = c.cortados.find(campo.name);
      // A field not listed above must be stored whole, so a new name that gets cut fails here
      // until it is added to the list.
      const std::string esperado = it == c.cortados.end() ? campo.name : it->second;
      EXPECT_TRUE(guardados.count(esperado)) << c.tabla.archivo << " " << esperado;
      EXPECT_GE(t.fieldIndex(campo.name), 0) << campo.name;  // found by its whole name too
    }
  }
}

}  // namespace
}  // namespace vardes::transfer::prueba
