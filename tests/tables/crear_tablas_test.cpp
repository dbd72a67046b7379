// Creation of the working tables: the layouts read back by the layer and by an
// independent dBase reader against a golden list written from the table layouts,
// the work copies through the exchange folder, the import templates, failures that
// do not stop the other tables, and the two file copies.
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

#include "platform/dbf/table.h"
#include "platform/paths.h"
#include "tests/tables/entorno_tablas.h"

namespace fs = std::filesystem;
using namespace vardes;
using vardes::test::readFileBytes;
using vardes::test::TempDir;
using vardes::test::writeFileBytes;

namespace {

// ---------------------------------------------------------------- golden list
// One line per table: "file|columns|tags". Column types: s small integer (N6.0),
// i integer (N11.0), f float (N20.4), L logical, Cn text of n characters. Tags: a
// name keyed by the column of that name, "NAME=EXPR" keyed by an expression, a
// leading "-" for a descending tag.

std::string Serie(const std::string& prefijo, const std::string& sufijo, int desde, int hasta) {
  std::string s;
  // Every item carries its own leading comma, so the result can only be appended to a list that
  // already has an entry. Serie("L", " C1", 1, 3) gives ",L1 C1,L2 C1,L3 C1", and a range with
  // hasta below desde gives an empty string.
  for (int k = desde; k <= hasta; ++k) s += "," + prefijo + std::to_string(k) + sufijo;
  return s;
}

// Three fixed columns are followed by 7 letters times 20 one-character columns, 143 in all. Tags
// are far fewer: S and D get none and the other five letters only 1 to 8, so 40 descending tags
// join the three plain ones.
std::string ProfDisp() {
  std::string cols = "NUM s,PROF C10,NOMPROF C40";
  for (const char* d : {"L", "M", "X", "J", "V", "S", "D"}) cols += Serie(d, " C1", 1, 20);
  std::string tags = "NUM,PROF,NOMPROF";
  for (const char* d : {"L", "M", "X", "J", "V"}) tags += Serie(std::string("-") + d, "", 1, 8);
  return "profdisp.dbf|" + cols + "|" + tags;
}

std::string AsigProf() {
  std::string cols = "N s,N2 s,ID s,ASIG C10,NIVEL C5,CURSO C3";
  // PR and NGR alternate (PR1, NGR1, PR2, NGR2 and so on). The layouts are compared as whole
  // strings, so grouping all the PR columns first would count as a different table.
  for (int k = 1; k <= 10; ++k) cols += ",PR" + std::to_string(k) + " C10,NGR" + std::to_string(k) + " C2";
  return "asigprof.dbf|" + cols + "|N,N2,ASIG,NIVEL,CURSO";
}

std::string AsigDepart() {
  std::string cols =
      "N s,N2 s,ID s,DEPART C40,MARCA L,ASIG C10,NIVEL C5,CURSO C3,NHORAS C3,SESI C28,TIPO C1,"
      "NGRUPOS s,THORAS f,GRUPOS C40,PROFINDET L";
  // Three columns per round, added to the 15 fixed ones, make 45. None of the repeated columns has
  // a tag.
  for (int k = 1; k <= 10; ++k) {
    const std::string n = std::to_string(k);
    cols += ",PR" + n + " C10,NGR" + n + " C2,GR" + n + " C20";
  }
  return "asigdepart.dbf|" + cols + "|N,N2,DEPART,ASIG,NIVEL,CURSO";
}

// Adjacent literals are joined by the compiler, so each piece has to end with the comma or bar
// that separates it from the next. The same layout serves asig.dbf and asigtemp.dbf.
const std::string kAsig =
    "N s,N2 s,ID s,ASIG C10,GRUP C10,PROF C10,AULA0 C10,AULA1 C10,AULA2 C10,AULA3 C10,AULA4 C10,"
    "ACTIV C10,NALUM C4,NHORAS C3,SESI C28,TIPO C1,NCON C3,SESICON C28,NCONFLEX C3,NIVELCON C2,"
    "EDIFICIO C1,PREF C80,PROFN s,GRUPN s,AULAN s,CUAD1 C200,CUAD2 C200|N,N2,ID,ASIG,GRUP,PROF,"
    "AULA0,AULA1,AULA2,AULA3,AULA4,ACTIV,NCON,NCONFLEX,NIVELCON,EDIFICIO,PROFN,GRUPN,AULAN";
const std::string kProf =
    "N s,ID s,NOMBRE C80,ABREV C10,MAXHDIA s,MINHDIA s,DEPART C40,PREF C80,CUAD1 C200,CUAD2 C200|"
    "N,NOMBRE,ABREV,DEPART";
// TNCG is the one tag here keyed by an expression: four text columns of 1, 5, 3 and 1 characters,
// giving a 10-character key. The expression text is compared literally, without spaces.
const std::string kGrup =
    "N s,ID s,ABREV C10,TURNO C1,NIVEL C5,CURSO C3,GRUPO C1,MAXALUM s,DESCRIP C80,TUTOR C10,"
    "PREF C80,CUAD1 C200,CUAD2 C200|N,ABREV,TNCG=TURNO+NIVEL+CURSO+GRUPO";
const std::string kAula =
    "N s,ID s,ABREV C10,NOMBRE C80,MAXALUM s,EDIFICIO C1,PREF C80,CUAD1 C200,CUAD2 C200|"
    "N,ABREV,NOMBRE,EDIFICIO";
const std::string kNomAsg =
    "N s,N2 s,ID s,ABREV C10,ABREV8 C10,NOMBRE C80,POND s,ACTIV s,COLORFUENT C10,COLORFONDO C10,"
    "ESTILOFOND s|N,N2,ABREV,ABREV8,NOMBRE,POND,ACTIV";
// Tag order is part of the comparison and does not follow the columns: CONFLEX comes before
// NIVELCON among the columns but after it among the tags.
const std::string kLista =
    "POSICION s,NUM s,ASIG C10,PROF C10,PROFR C10,GRUP C10,GRUPR C10,AULA C10,AULAR C10,SESION C4,"
    "TIPO C1,CON C3,CONFLEX C3,NIVELCON C2,DIAHORA C15|POSICION,NUM,ASIG,PROF,PROFR,GRUP,GRUPR,"
    "AULA,AULAR,SESION,TIPO,CON,NIVELCON,CONFLEX,DIAHORA";

// The 28 working tables, in creation order.
std::vector<std::string> Golden() {
  // A line always has two bars, even when the table has no tags: errores.dbf ends in a bare bar
  // because EsquemaCapa writes the separator whether or not tags follow.
  std::vector<std::string> g{"nomasg.dbf|" + kNomAsg,
                             "asig.dbf|" + kAsig,
                             "asigtemp.dbf|" + kAsig,
                             "prof.dbf|" + kProf,
                             "proftemp.dbf|" + kProf,
                             "grup.dbf|" + kGrup,
                             "gruptemp.dbf|" + kGrup,
                             "aula.dbf|" + kAula,
                             "aulatemp.dbf|" + kAula,
                             "stocup.dbf|N s,ID s,OCUP C4,ABREV C4,NOMBRE C40|N,ABREV,NOMBRE,OCUP",
                             "conex.dbf|ABREV C4,COLORFUENT C10,COLORFONDO C10,ESTILOFOND s|ABREV",
                             "errores.dbf|TEXTO C100,TABLA C20,LINEA s,ITEM s|",
                             AsigProf(),
                             "soluc.dbf|ASIG C10,PROF C10,CODGRUPO C10,TURNO C1,NIVEL C5,CURSO C3,GRUPO C1,AULA C10,"
                             "TAREA C4,DIA s,HORA f,SESIONES f|ASIG,PROF"};
  // Eight tables share one layout. Their capitals matter, since the folder listing is compared
  // with these names letter by letter.
  for (const char* l : {"SinColoc.dbf", "Coloc.dbf", "Fijas.dbf", "Marcadas.dbf", "Reasig.dbf", "noprohib.dbf",
                        "noprefer.dbf", "noalter.dbf"})
    g.push_back(std::string(l) + "|" + kLista);
  // The six descending tags are spelled with a leading minus. MAXMIN is a text column, so its
  // descending order goes by characters and not by numeric value.
  g.push_back(
      "infoprof.dbf|NUM s,PROF C10,NOMPROF C80,PUESTAS f,SINPONER f,HUECOS f,PERMANEN f,HDISPEXT f,"
      "MAXMIN C10|NUM,PROF,NOMPROF,-PUESTAS,-SINPONER,-HUECOS,-PERMANEN,-HDISPEXT,-MAXMIN");
  g.push_back(ProfDisp());
  g.push_back("textocel.dbf|TEXTO C25|TEXTO");
  g.push_back("Depart.dbf|DEP C40,NPROFES s,THORAS f,CLAVE C20|DEP");
  g.push_back(AsigDepart());
  // NASIG is the only working column in the list with the wider N11.0 integer; writing s here
  // would demand N6.0.
  g.push_back("inciden.dbf|NASIG i,TEXTO C200|NASIG");
  return g;
}

// This line template differs from kAsig: a single AULA column instead of AULA0 to AULA4, an extra
// TIPOCON, and no N2 or ID. It has no file name in front, so its first bar already ends the
// columns.
const std::string kAsigImport =
    "N s,ASIG C10,GRUP C10,PROF C10,AULA C10,NALUM C4,NHORAS C3,SESI C28,TIPO C1,NCON C3,"
    "SESICON C28,TIPOCON C1,NIVELCON C2,EDIFICIO C1,PREF C80|N,ASIG,GRUP,PROF,AULA,NCON,EDIFICIO";

// Both readers pass through this function, so their results share the notation of the golden list.
// A type outside the known shapes is spelled out, for example a number of width 8 with 2 decimals
// as "N8.2", so a mismatch shows what was actually found.
std::string Tipo(char t, int ancho, int decimales) {
  if (t == 'C') return "C" + std::to_string(ancho);
  if (t == 'L' && ancho == 1) return "L";
  if (t == 'N' && ancho == 6 && decimales == 0) return "s";
  if (t == 'N' && ancho == 11 && decimales == 0) return "i";
  if (t == 'N' && ancho == 20 && decimales == 4) return "f";
  return std::string(1, t) + std::to_string(ancho) + "." + std::to_string(decimales);
}

// "columns|tags" of a table as the layer reads it back.
std::string EsquemaCapa(const fs::path& archivo) {
  dbf::Table t(archivo);
  std::string s;
  for (int i = 0; i < t.fieldCount(); ++i) {
    const dbf::FieldInfo& f = t.fieldInfo(i);
    s += (i ? "," : "") + f.name + " " + Tipo(static_cast<char>(f.type), f.width, f.decimals);
  }
  s += "|";
  bool primero = true;
  for (const dbf::TagDef& d : t.tags()) {
    s += (primero ? "" : ",") + std::string(d.descending ? "-" : "") + d.name;
    // An expression is written only when it differs from the tag's name. A tag ABREV keyed by
    // ABREV becomes "ABREV", while TNCG keeps its "=TURNO+NIVEL+CURSO+GRUPO", which is the same
    // convention the golden list uses.
    if (!d.expression.empty() && d.expression != d.name) s += "=" + d.expression;
    primero = false;
  }
  return s;
}

std::string Ejecutar(const std::string& orden) {
  return vardes::test::runCommand(orden);
}

// The shell's "command -v" exits with 0 only if the tool is found. Its output is discarded so that
// nothing leaks into the test log.
bool HayDbfdump() {
  return std::system("command -v dbfdump >/dev/null 2>&1") == 0;
}

// The columns of a table as shapelib's dbfdump reads them.
std::string ColumnasDbfdump(const fs::path& archivo) {
  std::istringstream in(Ejecutar("dbfdump -h -m '" + archivo.string() + "'"));
  std::string linea, s;
  while (std::getline(in, linea)) {
    // Only lines that begin with "Field " describe columns; the search is anchored at position 0,
    // so the same text further along a line does not count.
    if (linea.rfind("Field ", 0) != 0) continue;
    // The fixed offsets skip the labels themselves: 5 for "Type=", 6 for "Width=" and 9 for
    // "Decimals=". A line such as "Field 0: Type=C/String, Title=`ABREV', Width=10, Decimals=0"
    // becomes "ABREV C10".
    const char tipo = linea[linea.find("Type=") + 5];
    // The title is enclosed between a backquote and an apostrophe, so the name is what lies
    // between them. The closing mark is searched from t onwards.
    const std::size_t t = linea.find('`') + 1;
    const std::string nombre = linea.substr(t, linea.find('\'', t) - t);
    const int ancho = std::stoi(linea.substr(linea.find("Width=") + 6));
    const int decimales = std::stoi(linea.substr(linea.find("Decimals=") + 9));
    s += (s.empty() ? "" : ",") + nombre + " " + Tipo(tipo, ancho, decimales);
  }
  return s;
}

// A set makes the comparison independent of the order in which the system lists entries.
// Subfolders are listed too but not entered, and a folder that does not exist makes the iterator
// throw.
std::set<std::string> Archivos(const fs::path& carpeta) {
  std::set<std::string> s;
  for (const auto& e : fs::directory_iterator(carpeta)) s.insert(e.path().filename().string());
  return s;
}

std::string ArchivoDe(const std::string& linea) {
  return linea.substr(0, linea.find('|'));
}
// Cuts at the first bar only, so the bar between columns and tags stays in the result and it can
// be compared directly with EsquemaCapa.
std::string EsquemaDe(const std::string& linea) {
  return linea.substr(linea.find('|') + 1);
}

// Each test gets its own temporary folder with two siblings inside: the program folder, where the
// tables are made, and the root under which the exchange folder goes. Warnings are collected in
// avisos so that tests can count and read them.
class CrearTablasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    programa = dir / "HORARIOS";
    raiz = dir / "raiz";
    fs::create_directories(programa);
    fs::create_directories(raiz);
    // Points the exchange folder into the temporary directory for this test. A test may call it
    // again later to choose another root, as the one with an unusable root does.
    prueba::RaizIntercambio(raiz);
    dm = std::make_unique<TDataMod>(programa);
    dm->Avisos = &avisos;
  }

  // Every file of the program folder and its schema, for comparing two runs.
  std::map<std::string, std::string> Estado() {
    // The import folder has to exist, so this is called only after a creation run. The "Import/"
    // prefix keeps a template apart from the working table of the same name. Record counts are not
    // included, so emptiness needs its own check.
    std::map<std::string, std::string> e;
    for (const std::string& f : Archivos(programa))
      e[f] = fs::is_directory(programa / f) ? "<carpeta>" : EsquemaCapa(programa / f);
    for (const std::string& f : Archivos(programa / "Import")) e["Import/" + f] = EsquemaCapa(programa / "Import" / f);
    return e;
  }

  // Members are destroyed in reverse order, so dm goes first, while the recorder it points to and
  // the folder holding its tables still exist. Keep dir at the top and dm at the bottom.
  TempDir dir;
  fs::path programa, raiz;
  prueba::AvisosPrueba avisos;
  std::unique_ptr<TDataMod> dm;
};

}  // namespace

// ---------------------------------------------------------------- layouts

TEST_F(CrearTablasTest, EveryWorkingTableHasTheGoldenLayoutAsTheLayerReadsIt) {
  ASSERT_TRUE(CrearTablas(*dm));
  EXPECT_TRUE(avisos.advertencias.empty());
  // The listing includes folders, so Import is expected beside the 28 tables.
  std::set<std::string> esperados{"Import"};
  for (const std::string& g : Golden()) {
    SCOPED_TRACE(ArchivoDe(g));
    esperados.insert(ArchivoDe(g));
    const fs::path p = programa / ArchivoDe(g);
    ASSERT_TRUE(fs::exists(p));
    EXPECT_EQ(EsquemaCapa(p), EsquemaDe(g));
    dbf::Table t(p);
    EXPECT_EQ(t.recordCount(), 0);
  }
  // No index files and nothing else: the tags live in the tables' headers.
  EXPECT_EQ(Archivos(programa), esperados);
}

TEST_F(CrearTablasTest, AnIndependentDbaseReaderSeesTheGoldenColumns) {
  if (!HayDbfdump()) GTEST_SKIP() << "shapelib's dbfdump is not installed";
  ASSERT_TRUE(CrearTablas(*dm));
  for (const std::string& g : Golden()) {
    SCOPED_TRACE(ArchivoDe(g));
    const std::string esquema = EsquemaDe(g);
    // dbfdump reports columns and knows nothing of tags, so only the part before the second bar of
    // the golden line is compared.
    EXPECT_EQ(ColumnasDbfdump(programa / ArchivoDe(g)), esquema.substr(0, esquema.find('|')));
  }
  const std::string import = kAsigImport.substr(0, kAsigImport.find('|'));
  EXPECT_EQ(ColumnasDbfdump(programa / "Import" / "asig.dbf"), import);
}

TEST_F(CrearTablasTest, ImportTemplatesCopyTheEntityTablesAndTheOlderLineLayout) {
  ASSERT_TRUE(CrearTablas(*dm));
  const fs::path import = programa / "Import";
  EXPECT_EQ(Archivos(import), (std::set<std::string>{"asig.dbf", "aula.dbf", "grup.dbf", "nomasg.dbf", "prof.dbf"}));
  EXPECT_EQ(EsquemaCapa(import / "prof.dbf"), kProf);
  EXPECT_EQ(EsquemaCapa(import / "nomasg.dbf"), kNomAsg);
  EXPECT_EQ(EsquemaCapa(import / "asig.dbf"), kAsigImport);
}

TEST_F(CrearTablasTest, RunningTwiceGivesTheSameTablesEmptiedAgain) {
  ASSERT_TRUE(CrearTablas(*dm));
  const auto antes = Estado();
  {
    // Rows go into both the table and its work copy, so the second run has to empty each of them.
    // The enclosing block closes both handles first; a table still held open would make the run
    // fail.
    dbf::Table t(programa / "prof.dbf");
    t.append();
    t.field("ABREV").setString("X");
    t.post();
    dbf::Table c(programa / "proftemp.dbf");
    c.append();
    c.field("ABREV").setString("X");
    c.post();
  }
  ASSERT_TRUE(CrearTablas(*dm));
  EXPECT_EQ(Estado(), antes);
  EXPECT_EQ(dbf::Table(programa / "prof.dbf").recordCount(), 0);
  EXPECT_EQ(dbf::Table(programa / "proftemp.dbf").recordCount(), 0);
}

TEST_F(CrearTablasTest, StaleIndexFilesAndOtherSpellingsAreReplaced) {
  writeFileBytes(programa / "nomasg.mdx", "stale");
  // On a case-sensitive file system this would remain as a second file beside prof.dbf. Its
  // content is not a dBase table either, so the old file has to go without being read
  // successfully.
  writeFileBytes(programa / "PROF.DBF", "not a table");
  ASSERT_TRUE(CrearTablas(*dm));
  EXPECT_FALSE(fs::exists(programa / "nomasg.mdx"));
  EXPECT_FALSE(fs::exists(programa / "PROF.DBF"));
  EXPECT_EQ(EsquemaCapa(programa / "prof.dbf"), kProf);
}

// ---------------------------------------------------------------- work copies

TEST_F(CrearTablasTest, WorkCopiesAreEmptyCopiesDerivedThroughTheExchangeFolder) {
  // Checked beforehand, so that finding the folder after the run proves the run created it.
  ASSERT_FALSE(fs::exists(raiz / "VTEMP"));
  ASSERT_TRUE(CrearTablas(*dm));
  // A missing exchange folder is created, not a reason to stop.
  EXPECT_TRUE(fs::is_directory(raiz / "VTEMP"));
  EXPECT_TRUE(avisos.advertencias.empty());
  for (const char* base : {"asig", "prof", "grup", "aula"}) {
    SCOPED_TRACE(base);
    // Comparing bytes is stricter than comparing layouts: it covers the whole header, tags
    // included, and the absence of any rows.
    EXPECT_EQ(readFileBytes(programa / (std::string(base) + "temp.dbf")),
              readFileBytes(programa / (std::string(base) + ".dbf")));
  }
  // The copies stay in the exchange folder under their own spellings, with a capital A only in
  // AsigTemp.dbf, while the program folder has them in lower case.
  EXPECT_EQ(Archivos(raiz / "VTEMP"),
            (std::set<std::string>{"AsigTemp.dbf", "aulaTemp.dbf", "grupTemp.dbf", "profTemp.dbf"}));
  // The next run replaces the copies left there.
  ASSERT_TRUE(CrearTablas(*dm));
  EXPECT_EQ(Archivos(raiz / "VTEMP"),
            (std::set<std::string>{"AsigTemp.dbf", "aulaTemp.dbf", "grupTemp.dbf", "profTemp.dbf"}));
}

TEST_F(CrearTablasTest, AnExchangeFolderThatCannotBeMadeStillLeavesEveryTable) {
  // The root of the exchange folder is a plain file: no folder can go there.
  writeFileBytes(dir / "archivo", "x");
  prueba::RaizIntercambio(dir / "archivo");
  // The result is still true: losing the exchange folder costs one warning but no table, and the
  // work copies are made all the same. A failing templates folder, by contrast, makes the result
  // false.
  EXPECT_TRUE(CrearTablas(*dm));
  ASSERT_EQ(avisos.advertencias.size(), 1u);
  EXPECT_NE(avisos.advertencias[0].find("carpeta de intercambio"), std::string::npos);
  for (const std::string& g : Golden()) {
    SCOPED_TRACE(ArchivoDe(g));
    EXPECT_EQ(EsquemaCapa(programa / ArchivoDe(g)), EsquemaDe(g));
  }
}

// A templates folder that cannot be made is named with the system's reason,
// not as a fault of the program; every working table is still made.
TEST_F(CrearTablasTest, ATemplatesFolderThatCannotBeMadeIsNamedWithItsReason) {
  writeFileBytes(programa / "Import", "x");  // a file in the folder's way
  EXPECT_FALSE(CrearTablas(*dm));
  ASSERT_EQ(avisos.advertencias.size(), 1u);
  const std::string& aviso = avisos.advertencias[0];
  EXPECT_NE(aviso.find("No se ha podido crear la carpeta " + (programa / "Import").string()), std::string::npos)
      << aviso;
  EXPECT_NE(aviso.find("no es una carpeta"), std::string::npos) << aviso;
  // Here the search must find nothing: the warning may not present the obstacle as an internal
  // error.
  EXPECT_EQ(aviso.find("error interno"), std::string::npos) << aviso;
  for (const std::string& g : Golden()) {
    SCOPED_TRACE(ArchivoDe(g));
    EXPECT_EQ(EsquemaCapa(programa / ArchivoDe(g)), EsquemaDe(g));
  }
}

TEST_F(CrearTablasTest, ATableHeldOpenIsReportedAndTheOthersAreStillCreated) {
  ASSERT_TRUE(CrearTablas(*dm));
  // This handle is opened outside the data module and stays open until the test ends, so the
  // second run meets a table it cannot replace.
  dbf::Table abierta(programa / "conex.dbf");
  // errores.dbf comes right after conex.dbf in creation order. Removing it first means that its
  // return proves the run went on past the failure.
  fs::remove(programa / "errores.dbf");
  EXPECT_FALSE(CrearTablas(*dm));
  ASSERT_EQ(avisos.advertencias.size(), 1u);
  EXPECT_NE(avisos.advertencias[0].find("conex.dbf"), std::string::npos);
  EXPECT_TRUE(fs::exists(programa / "errores.dbf"));
  EXPECT_TRUE(fs::exists(programa / "inciden.dbf"));
}

// ---------------------------------------------------------------- import templates

TEST_F(CrearTablasTest, ExistingTemplatesAreKeptAndALineTemplateWithoutTipoconReplaced) {
  fs::create_directories(programa / "Import");
  // This layout matches no real template, so keeping its bytes shows that an existing prof.dbf is
  // not judged by its columns.
  dbf::Table::create(programa / "Import" / "prof.dbf", {dbf::charField("OTRA", 3)});
  const std::string prof = readFileBytes(programa / "Import" / "prof.dbf");
  dbf::Table::create(programa / "Import" / "ASIG.DBF", {dbf::charField("ASIG", 10)});
  ASSERT_TRUE(CrearTablas(*dm));
  EXPECT_EQ(readFileBytes(programa / "Import" / "prof.dbf"), prof);
  // Either spelling is accepted, but the two together must count exactly one: the replacement may
  // not leave the old file beside the new one. The layout is then read through a lookup that
  // ignores case.
  EXPECT_EQ(Archivos(programa / "Import").count("ASIG.DBF") + Archivos(programa / "Import").count("asig.dbf"), 1u);
  EXPECT_EQ(EsquemaCapa(paths::resolveNoCase(programa / "Import", "asig.dbf")), kAsigImport);
}

TEST_F(CrearTablasTest, ALineTemplateWithTipoconIsLeftAsItIs) {
  fs::create_directories(programa / "Import");
  // TIPOCON is present but most other columns are missing and X is foreign to the layout. The file
  // is kept nevertheless, so the presence of TIPOCON is enough.
  dbf::Table::create(programa / "Import" / "asig.dbf",
                     {dbf::charField("ASIG", 10), dbf::charField("TIPOCON", 1), dbf::charField("X", 2)});
  const std::string antes = readFileBytes(programa / "Import" / "asig.dbf");
  ASSERT_TRUE(CrearTablas(*dm));
  EXPECT_EQ(readFileBytes(programa / "Import" / "asig.dbf"), antes);
}

// ---------------------------------------------------------------- file copies

TEST(CopiarArchivo, CopiesExactlyTheBytesOfTheSource) {
  TempDir dir;
  // Three sources: an empty one, five bytes with a zero, an end-of-file mark and a line end that
  // text handling could alter, and 70000 bytes, more than a 64 KiB block. The explicit length 5 is
  // needed because the string would otherwise stop at the leading zero byte.
  for (const std::string& bytes : {std::string(), std::string("\x00\xBD\x1A\r\n", 5), std::string(70000, 'z')}) {
    writeFileBytes(dir / "origen", bytes);
    writeFileBytes(dir / "destino", "old longer content that must go");
    // The destination comes first here, whereas CopiarFicheroNuevo takes the source first. Both
    // are paths, so swapped arguments would compile unnoticed.
    EXPECT_EQ(CopiarArchivo(dir / "destino", dir / "origen"), 1);
    EXPECT_EQ(readFileBytes(dir / "destino"), bytes);
  }
}

TEST(CopiarArchivo, AMissingSourceLeavesTheDestinationUntouched) {
  TempDir dir;
  writeFileBytes(dir / "destino", "kept");
  EXPECT_EQ(CopiarArchivo(dir / "destino", dir / "no-existe"), 0);
  EXPECT_EQ(readFileBytes(dir / "destino"), "kept");
  // With no previous destination, the failed copy must not leave an empty file behind.
  EXPECT_EQ(CopiarArchivo(dir / "nuevo", dir / "no-existe"), 0);
  EXPECT_FALSE(fs::exists(dir / "nuevo"));
}

TEST(CopiarFicheroNuevo, RefusesToOverwrite) {
  TempDir dir;
  writeFileBytes(dir / "origen", "new");
  writeFileBytes(dir / "destino", "old");
  EXPECT_FALSE(CopiarFicheroNuevo(dir / "origen", dir / "destino"));
  EXPECT_EQ(readFileBytes(dir / "destino"), "old");
  EXPECT_TRUE(CopiarFicheroNuevo(dir / "origen", dir / "otro"));
  EXPECT_EQ(readFileBytes(dir / "otro"), "new");
}

// ---------------------------------------------------------------- data module

TEST_F(CrearTablasTest, TheModuleStartsClosedWithItsGuardsAndFolders) {
  EXPECT_EQ(dm->Database.Nombre, "Vardes");
  EXPECT_EQ(dm->Database.Carpeta, programa);
  EXPECT_EQ(dm->DatabasePlanti.Nombre, "VardesPl");
  EXPECT_EQ(dm->DatabasePlanti.Carpeta, programa / "plantillas" / "general");
  EXPECT_EQ(dm->DatabaseDepart.Nombre, "VardesDepart");
  EXPECT_EQ(dm->DatabaseDepart.Carpeta, programa / "Departamentos");
  // Covers the tables of all three databases, so constructing the module needs none of their files
  // to exist.
  for (TablaDatos* t : dm->Tablas()) EXPECT_FALSE(t->Active()) << t->Nombre();
  EXPECT_EQ(dm->CopiandoTablas, 0);
  EXPECT_EQ(dm->Comprobando, 0);
  EXPECT_EQ(dm->Sincronizando, 0);
  EXPECT_EQ(dm->RegistroNuevo, -1);
  EXPECT_EQ(dm->NRegistroNuevo, 0);
}

TEST_F(CrearTablasTest, EveryComponentOfTheProgramFolderOpensAfterCreationAndIsClosedAgain) {
  ASSERT_TRUE(CrearTablas(*dm));
  for (TablaDatos* t : dm->Tablas()) {
    // Databases are compared by address. The tables of the other two look in folders that creation
    // does not make, so they could not be opened here.
    if (&t->Base() != &dm->Database || t == &dm->TablaConfGen) continue;
    SCOPED_TRACE(t->Nombre());
    EXPECT_NO_THROW(t->Open());
    EXPECT_TRUE(t->Active());
  }
  // The components are still open at this point. Unlike a handle from outside the module, they do
  // not block the run: CrearTablas closes them and leaves them closed.
  ASSERT_TRUE(CrearTablas(*dm));
  for (TablaDatos* t : dm->Tablas()) EXPECT_FALSE(t->Active()) << t->Nombre();
}

TEST_F(CrearTablasTest, TemplateTablesAreFoundWhateverTheCaseOfTheirFolder) {
  // The module's path is written "plantillas/general", so opening has to match both folder levels
  // and the file name without regard to case.
  fs::create_directories(programa / "Plantillas" / "General");
  dbf::Table::create(programa / "Plantillas" / "General" / "NIVCURPL.DBF", {dbf::charField("NIVCUR", 8)},
                     {dbf::tag("NIVCUR")});
  EXPECT_NO_THROW(dm->TablaNivCurPl.Open());
  EXPECT_TRUE(dm->TablaNivCurPl.Active());
}

TEST_F(CrearTablasTest, GuardsComeBackOnEveryWayOut) {
  try {
    // The guard must be held in a variable; a discarded temporary would end at once and the
    // counter would be back at 0 before the next line. Unwinding from the throw destroys g, which
    // lowers the counter.
    auto g = dm->Copiando();
    EXPECT_EQ(dm->CopiandoTablas, 1);
    throw std::runtime_error("x");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(dm->CopiandoTablas, 0);
}

TEST_F(CrearTablasTest, EmptyingATableKeepsItsLayoutAndTagsButNotWhileItIsOpen) {
  ASSERT_TRUE(CrearTablas(*dm));
  dm->TablaAula.Open();
  for (const char* a : {"B", "A"}) {
    dm->TablaAula->append();
    dm->TablaAula->field("ABREV").setString(a);
    dm->TablaAula->post();
  }
  EXPECT_THROW(dm->VaciarTabla(dm->TablaAula), dbf::Error);
  // The refusal has to come before any change, so both rows are still there.
  EXPECT_EQ(dm->TablaAula->recordCount(), 2);
  dm->TablaAula.Close();
  dm->VaciarTabla(dm->TablaAula);
  dm->TablaAulaList.Open();
  EXPECT_EQ(dm->TablaAulaList->recordCount(), 0);
  dm->TablaAulaList->append();
  dm->TablaAulaList->field("ABREV").setString("C");
  dm->TablaAulaList->post();
  // Finding the new row by key shows that indexing still works after the emptying, beyond the tags
  // merely being listed in the header.
  EXPECT_TRUE(dm->TablaAulaList->findKey({"C"}));
  EXPECT_EQ(EsquemaCapa(programa / "aula.dbf"), kAula);
}
