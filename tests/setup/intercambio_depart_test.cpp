// Department exchange files: a department's page goes out as the four tables,
// the companion program fills in group counts and availability, and another
// data set takes them back; bad folders change nothing.
#include <gtest/gtest.h>

#include <fstream>

#include <algorithm>
#include <map>

#include "platform/dbf/production_index.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "setup/intercambio_depart.h"
#include "tests/setup/etiquetas_mdx.h"
#include "tests/support/temp_dir.h"
#include "tests/tables/entorno_tablas.h"

using namespace vardes;
using namespace vardes::setup;
namespace fs = std::filesystem;

namespace {

// A data set's working tables with a department "Lengua": teachers P1, P2, P3
// (and one of another department), four active and two inactive planning lines.
void LlenarDepartamento(TDataMod& dm) {
  dbf::Table n(dm.TablaNomAsg.Ruta());
  n.append();
  n.field("ABREV").setString("LEN");
  n.field("NOMBRE").setString("Lengua");
  n.post();
  dbf::Table p(dm.TablaProf.Ruta());
  for (const char* a : {"P3", "P1", "P2", "M1"}) {
    p.append();
    p.field("ABREV").setString(a);
    p.field("NOMBRE").setString(std::string("Profe ") + a);
    p.field("DEPART").setString(a[0] == 'M' ? "Matemáticas" : "Lengua");
    p.field("CUAD1").setString(std::string(200, 'x'));
    p.post();
  }
  dbf::Table l(dm.TablaAsigDepart.Ruta());
  struct {
    const char *asig, *curso, *nhoras;
    bool marca;
    int ngrupos;
    const char *pr1, *pr2, *pr3;
  } lineas[] = {
      {"LEN", "1", "4", true, 3, "", "", ""},       {"LEN", "2", "2\xBD", true, 3, "", "P1", ""},
      {"LIT", "3", "3", true, 2, "X1", "X2", "X3"}, {"LEN", "4", "3", true, 1, "", "", ""},
      {"LEN", "3", "3", false, 2, "", "", ""},      {"TAL", "1", "1", false, 1, "", "", ""},
  };
  int i = 0;
  for (const auto& x : lineas) {
    l.append();
    l.field("N").setInt(++i);
    l.field("ID").setInt(i - 1);
    l.field("DEPART").setString("Lengua");
    l.field("MARCA").setBool(x.marca);
    l.field("ASIG").setString(x.asig);
    l.field("NIVEL").setString("ESO");
    l.field("CURSO").setString(x.curso);
    l.field("NHORAS").setString(x.nhoras);
    l.field("NGRUPOS").setInt(x.ngrupos);
    l.field("PR1").setString(x.pr1);
    l.field("PR2").setString(x.pr2);
    l.field("PR3").setString(x.pr3);
    l.post();
  }
}

struct Intercambio : prueba::EntornoTablas {
  DatosExportacion datos;
  void SetUp() override {
    EntornoTablas::SetUp();
    LlenarDepartamento(*dm);
    datos.Depart = "Lengua";
    datos.EtiquetasHoras[0] = "8:30";
  }
  std::vector<std::string> Filas(const fs::path& tabla, const char* campo) {
    std::vector<std::string> v;
    dbf::Table t(tabla);
    for (t.first(); !t.eof(); t.next()) v.push_back(t.row().asString(campo));
    return v;
  }
  // An export copied into the folder "memoria", as the department program gets it.
  fs::path Exportar() {
    EscribirIntercambio(*dm, datos);
    const fs::path memoria = dir / "memoria";
    EXPECT_EQ(CopiarIntercambio(*dm, memoria), "");
    return memoria;
  }
  // The department program gives the first assignment `n` groups (and another
  // teacher key when `prof` is given).
  void PrimeraAsignacion(const fs::path& memoria, int n, const char* prof = nullptr) {
    dbf::Table t(memoria / "asigdeprof.dbf");
    t.first();
    t.edit();
    if (prof) t.field("PROF").setString(prof);
    t.field("NGRUPOSPROF").setInt(n);
    t.post();
  }
  // A planning line's PRk and NGRk, as "PR=NGR" texts for k = 1..4.
  std::vector<std::string> Profes(TDataMod& d, int n) {
    dbf::Table t(d.TablaAsigDepart.Ruta());
    t.setTag("N");
    EXPECT_TRUE(t.findKey({n}));
    std::vector<std::string> v;
    for (int k = 1; k <= 4; ++k)
      v.push_back(t.row().asString("PR" + std::to_string(k)) + "=" + t.row().asString("NGR" + std::to_string(k)));
    return v;
  }
};

TEST_F(Intercambio, ExportWritesTheActiveLinesForEveryTeacher) {
  const ResultadoExportacion r = EscribirIntercambio(*dm, datos);
  EXPECT_EQ(r.Lineas, 4);
  EXPECT_EQ(r.Profesores, 3);
  EXPECT_EQ(r.Asignaciones, 12);
  const fs::path c = dm->DatabaseDepart.Carpeta;
  EXPECT_EQ(Filas(c / "asigdeprof.dbf", "PROF").size(), 12u);
  EXPECT_EQ(Filas(c / "profe.dbf", "ABREV"), (std::vector<std::string>{"P1", "P2", "P3"}));
  const auto textos = Filas(c / "asigdepart.dbf", "ASIGTEXT");
  EXPECT_EQ(textos[0], "Lengua (ESO - 1 )");
  EXPECT_EQ(textos[2], "LIT (ESO - 3 )");  // no subject name: the abbreviation
  dbf::Table a(c / "asigdepart.dbf");
  a.first();
  a.next();
  EXPECT_DOUBLE_EQ(a.row().asDouble("NHORAS"), 2.5);
  EXPECT_DOUBLE_EQ(a.row().asDouble("THORAS"), 7.5);
  dbf::Table d(c / "depart.dbf");
  d.first();
  EXPECT_EQ(d.row().asString("DEPART"), "Lengua");
  EXPECT_EQ(d.row().asInt("NHORAS"), 6);
  EXPECT_EQ(d.row().asString("HORA1"), "8:30");

  // Copied under lower-case names; never onto the exchange folder itself.
  const fs::path destino = dir / "memoria";
  EXPECT_EQ(CopiarIntercambio(*dm, destino), "");
  for (const char* f : {"depart.dbf", "profe.dbf", "asigdepart.dbf", "asigdeprof.dbf"})
    EXPECT_TRUE(fs::exists(destino / f)) << f;
  EXPECT_EQ(CopiarIntercambio(*dm, c), "No se puede exportar a esta carpeta.");

  // The three tables with tags carry them in their production index files.
  const std::map<std::string, std::vector<std::string>> indices = {
      {"profe.mdx", {"NOMBRE", "ABREV"}}, {"asigdepart.mdx", {"ASIGTEXT"}}, {"asigdeprof.mdx", {"PROF", "ASIGTEXT"}}};
  for (const auto& [f, tags] : indices) {
    SCOPED_TRACE(f);
    ASSERT_TRUE(fs::exists(destino / f));
    EXPECT_EQ(test::EtiquetasMdx(destino / f), tags);
    const fs::path tabla = destino / (fs::path(f).stem().string() + ".dbf");
    EXPECT_EQ(test::readFileBytes(tabla)[28], 1);  // the table says it has one
    EXPECT_NO_THROW(
        dbf::detail::checkProductionIndex(destino / f, static_cast<std::uint32_t>(dbf::Table(tabla).recordCount())));
  }
  EXPECT_FALSE(fs::exists(destino / "depart.mdx"));
  EXPECT_EQ(test::readFileBytes(destino / "depart.dbf")[28], 0);
}

TEST_F(Intercambio, RoundTripIntoAnotherDataSet) {
  EscribirIntercambio(*dm, datos);
  const fs::path memoria = dir / "memoria";
  ASSERT_EQ(CopiarIntercambio(*dm, memoria), "");
  // The companion program: P1 takes 2 groups of LEN 1 and of LEN 2, P2 one of
  // LIT 3; P1 is away on Monday morning.
  {
    dbf::Table t(memoria / "asigdeprof.dbf");
    for (t.first(); !t.eof(); t.next()) {
      const std::string prof = t.row().asString("PROF"), curso = t.row().asString("CURSO");
      const int n = prof == "P1" && curso != "3" && curso != "4" ? 2 : prof == "P2" && curso == "3" ? 1 : 0;
      if (n == 0) continue;
      t.edit();
      t.field("NGRUPOSPROF").setInt(n);
      t.post();
    }
    dbf::Table p(memoria / "profe.dbf");
    p.setTag("ABREV");
    ASSERT_TRUE(p.findKey({"P1"}));
    p.edit();
    p.field("CUAD1").setString("xxxx" + std::string(196, '.'));
    p.post();
  }
  fs::rename(memoria / "asigdeprof.dbf", memoria / "AsigDeProf.DBF");

  // Another program folder with the same department.
  const fs::path otro = dir / "otro";
  fs::create_directories(otro);
  TDataMod dm2(otro);
  ASSERT_TRUE(CrearTablas(dm2));
  LlenarDepartamento(dm2);
  const ResultadoImportacion r = ImportarIntercambio(dm2, "Lengua", memoria);
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Tomados, 3 + 1);  // three planning updates, the one teacher changed
  EXPECT_EQ(Profes(dm2, 1), (std::vector<std::string>{"P1=2", "=", "=", "="}));
  EXPECT_EQ(Profes(dm2, 2), (std::vector<std::string>{"=", "P1=2", "=", "="}));
  // Ten-teacher lines aside, a line full of others takes P2 in its first free place.
  EXPECT_EQ(Profes(dm2, 3), (std::vector<std::string>{"X1=", "X2=", "X3=", "P2=1"}));
  dbf::Table p(dm2.TablaProf.Ruta());
  p.setTag("ABREV");
  ASSERT_TRUE(p.findKey({"P1"}));
  EXPECT_EQ(p.row().asString("CUAD1"), "xxxx" + std::string(196, '.'));
  ASSERT_TRUE(p.findKey({"P2"}));
  EXPECT_EQ(p.row().asString("CUAD1"), std::string(200, 'x'));  // left as exported: kept
  ASSERT_TRUE(p.findKey({"M1"}));
  EXPECT_EQ(p.row().asString("CUAD1"), std::string(200, 'x'));  // another department
  EXPECT_TRUE(fs::exists(dm2.DatabaseDepart.Carpeta / "asigdeprof.dbf"));
}

TEST_F(Intercambio, AnUntouchedExportKeepsTheDataSetAndUnknownTeachersAreNamed) {
  const fs::path memoria = Exportar();
  // Teachers the data set does not have: Z9 with groups, Z8 with availability.
  PrimeraAsignacion(memoria, 1, "Z9");
  {
    dbf::Table p(memoria / "profe.dbf");
    for (const char* z : {"Z8", "Z9"}) {
      p.append();
      p.field("ABREV").setString(z);
      p.field("DEPART").setString("Lengua");
      p.field("CUAD1").setString(std::string(z) == "Z8" ? "x" + std::string(199, '.') : std::string(200, '.'));
      p.post();
    }
  }
  const ResultadoImportacion r = ImportarIntercambio(*dm, "Lengua", memoria);
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Tomados, 0);
  EXPECT_EQ(r.ProfesDesconocidos, (std::vector<std::string>{"Z9", "Z8"}));
  EXPECT_EQ(Filas(dm->TablaProf.Ruta(), "CUAD1"), std::vector<std::string>(4, std::string(200, 'x')));
  EXPECT_EQ(Profes(*dm, 1), (std::vector<std::string>{"=", "=", "=", "="}));
}

TEST_F(Intercambio, ADepartmentWithoutAnActiveLineExportsNothing) {
  {
    dbf::Table l(dm->TablaAsigDepart.Ruta());
    for (l.first(); !l.eof(); l.next()) {
      l.edit();
      l.field("MARCA").setBool(false);
      l.post();
    }
  }
  const ResultadoExportacion r = EscribirIntercambio(*dm, datos);
  EXPECT_EQ(r.Lineas, 0);
  EXPECT_EQ(r.Profesores, 0);
  EXPECT_FALSE(fs::exists(dm->DatabaseDepart.Carpeta / "asigdeprof.dbf"));
}

TEST_F(Intercambio, BadFoldersChangeNothing) {
  const fs::path vacia = dir / "vacia";
  fs::create_directories(vacia);
  EXPECT_EQ(ImportarIntercambio(*dm, "Lengua", vacia).Error, "No hay datos para importar");
  // A damaged table in the folder: refused before anything is copied or read.
  const fs::path rota = dir / "rota";
  fs::create_directories(rota);
  std::ofstream(rota / "AsigDeProf.dbf") << "no es una tabla";
  const ResultadoImportacion r = ImportarIntercambio(*dm, "Lengua", rota);
  EXPECT_NE(r.Error, "");
  EXPECT_EQ(r.Tomados, 0);
  EXPECT_FALSE(fs::exists(dm->DatabaseDepart.Carpeta / "asigdeprof.dbf"));
  // A table of another layout under the right name: refused, nothing changed.
  EscribirIntercambio(*dm, datos);
  const fs::path ajena = dir / "ajena";
  ASSERT_EQ(CopiarIntercambio(*dm, ajena), "");
  dbf::Table::create(ajena / "profe.dbf", {dbf::charField("NOMBRE", 40)});
  {
    dbf::Table t(ajena / "asigdeprof.dbf");
    t.first();
    t.edit();
    t.field("NGRUPOSPROF").setInt(2);
    t.post();
  }
  EXPECT_NE(ImportarIntercambio(*dm, "Lengua", ajena).Error, "");
  EXPECT_EQ(Profes(*dm, 1), (std::vector<std::string>{"=", "=", "=", "="}));
  EXPECT_EQ(dbf::Table(dm->DatabaseDepart.Carpeta / "profe.dbf").fieldIndex("ABREV"), 1);  // not copied over
  for (const char* f : {"depart.dbf", "profe.dbf", "asigdepart.dbf", "asigdeprof.dbf"})
    fs::remove(dm->DatabaseDepart.Carpeta / f);

  // No tables at all in the exchange folder: its message, nothing changed.
  EXPECT_NE(ImportarIntercambio(*dm, "Lengua", std::nullopt).Error, "");
  EXPECT_EQ(Profes(*dm, 1), (std::vector<std::string>{"=", "=", "=", "="}));
}

// A school whose teachers have ten-letter codes and accented names: the
// department program sees each under a four-letter key of its own, and what it
// sends back reaches the right teacher. Teacher MATEMÁTIC2 has 200 restricted
// half-hours; the department frees one of them.
TEST_F(Intercambio, LongTeacherCodesComeBackToTheirTeachersWithTheirAvailability) {
  {
    dbf::Table p(dm->TablaProf.Ruta());
    for (const char* a : {"MATEM\xC1TIC2", "MATEM\xC1TIC1", "MATEM\xC1TIC3"}) {
      p.append();
      p.field("ABREV").setString(a);
      p.field("NOMBRE").setString(std::string("Pe\xF1"
                                              "a ") +
                                  a);
      p.field("DEPART").setString("Lengua");
      p.field("CUAD1").setString(std::string(200, a[9] == '2' ? 'x' : 'p'));
      p.field("CUAD2").setString(a[9] == '2' ? std::string(40, 'x') : "");
      p.post();
    }
  }
  const fs::path memoria = Exportar();
  const std::vector<std::string> claves = Filas(memoria / "profe.dbf", "ABREV");
  EXPECT_EQ(claves, (std::vector<std::string>{"MATE", "MAT1", "MAT2", "P1", "P2", "P3"}));
  // The export sends each teacher's availability as it is.
  EXPECT_EQ(Filas(memoria / "profe.dbf", "CUAD1")[1], std::string(200, 'x'));
  // The department head: MATEMÁTIC2 (key MAT1) takes 2 groups of LEN 1 and is
  // free in the fifth half-hour; a key nobody has takes a group too.
  {
    dbf::Table t(memoria / "asigdeprof.dbf");
    for (t.first(); !t.eof(); t.next()) {
      if (t.row().asString("CURSO") != "1") continue;
      const std::string prof = t.row().asString("PROF");
      if (prof != "MAT1" && prof != "P3") continue;
      t.edit();
      if (prof == "P3") t.field("PROF").setString("QQQQ");
      t.field("NGRUPOSPROF").setInt(2);
      t.post();
    }
    dbf::Table p(memoria / "profe.dbf");
    p.setTag("ABREV");
    ASSERT_TRUE(p.findKey({"MAT1"}));
    std::string cuad = p.row().asString("CUAD1");
    cuad[4] = '.';
    p.edit();
    p.field("CUAD1").setString(cuad);
    p.post();
  }
  const ResultadoImportacion r = ImportarIntercambio(*dm, "Lengua", memoria);
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.ProfesDesconocidos, (std::vector<std::string>{"QQQQ"}));
  EXPECT_EQ(r.Tomados, 2);  // one planning line, one teacher's availability
  EXPECT_EQ(Profes(*dm, 1), (std::vector<std::string>{"MATEM\xC1TIC2=2", "=", "=", "="}));
  dbf::Table p(dm->TablaProf.Ruta());
  p.setTag("ABREV");
  ASSERT_TRUE(p.findKey({"MATEM\xC1TIC2"}));
  const std::string cuad1 = p.row().asString("CUAD1");
  EXPECT_EQ(std::count(cuad1.begin(), cuad1.end(), 'x'), 199);
  EXPECT_EQ(cuad1[4], '.');
  EXPECT_EQ(p.row().asString("CUAD2"), std::string(40, 'x'));
  ASSERT_TRUE(p.findKey({"MATEM\xC1TIC1"}));
  EXPECT_EQ(p.row().asString("CUAD1"), std::string(200, 'p'));  // untouched
}

// The keys are those the export gave: a teacher who joins the department
// between export and import and would take a key of another (PACM0 before
// PACM1) leaves what the department sent with the teacher it was sent for.
TEST_F(Intercambio, ATeacherJoiningAfterTheExportDoesNotTakeAnotherTeachersKey) {
  auto anadir = [&](const char* abrev) {
    dbf::Table p(dm->TablaProf.Ruta());
    p.append();
    p.field("ABREV").setString(abrev);
    p.field("NOMBRE").setString(std::string("Profe ") + abrev);
    p.field("DEPART").setString("Lengua");
    p.field("CUAD1").setString(std::string(200, 'p'));
    p.post();
  };
  for (const char* a : {"PACM1", "PACM2"}) anadir(a);
  const fs::path memoria = Exportar();
  EXPECT_EQ(Filas(memoria / "profe.dbf", "ABREV"), (std::vector<std::string>{"P1", "P2", "P3", "PACM", "PAC1"}));
  // The keys go along with the tables, each with its teacher's abbreviation.
  EXPECT_EQ(Filas(memoria / "codigos.dbf", "CODIGO"), (std::vector<std::string>{"P1", "P2", "P3", "PACM1", "PACM2"}));
  // The department: PACM1 (key PACM) takes 2 groups of LEN 1 and is free in
  // the first half-hour.
  {
    dbf::Table t(memoria / "asigdeprof.dbf");
    for (t.first(); !t.eof(); t.next()) {
      if (t.row().asString("CURSO") != "1" || t.row().asString("PROF") != "PACM") continue;
      t.edit();
      t.field("NGRUPOSPROF").setInt(2);
      t.post();
    }
    dbf::Table p(memoria / "profe.dbf");
    p.setTag("ABREV");
    ASSERT_TRUE(p.findKey({"PACM"}));
    p.edit();
    p.field("CUAD1").setString("." + std::string(199, 'p'));
    p.post();
  }
  anadir("PACM0");
  const ResultadoImportacion r = ImportarIntercambio(*dm, "Lengua", memoria);
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.ProfesDesconocidos, std::vector<std::string>{});
  EXPECT_EQ(r.Tomados, 2);
  EXPECT_EQ(Profes(*dm, 1), (std::vector<std::string>{"PACM1=2", "=", "=", "="}));
  dbf::Table p(dm->TablaProf.Ruta());
  p.setTag("ABREV");
  ASSERT_TRUE(p.findKey({"PACM1"}));
  EXPECT_EQ(p.row().asString("CUAD1"), "." + std::string(199, 'p'));
  for (const char* otro : {"PACM0", "PACM2"}) {
    ASSERT_TRUE(p.findKey({otro}));
    EXPECT_EQ(p.row().asString("CUAD1"), std::string(200, 'p')) << otro;
  }
}

// A key the kept pairs give to a teacher who has since left the department is
// named, and its rows reach nobody.
TEST_F(Intercambio, AKeyOfATeacherWhoLeftIsNamed) {
  const fs::path memoria = Exportar();
  PrimeraAsignacion(memoria, 2);  // the first row is of P1
  {
    dbf::Table p(dm->TablaProf.Ruta());
    p.setTag("ABREV");
    ASSERT_TRUE(p.findKey({"P1"}));
    p.edit();
    p.field("DEPART").setString("Otro");
    p.post();
  }
  const ResultadoImportacion r = ImportarIntercambio(*dm, "Lengua", memoria);
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.ProfesDesconocidos, (std::vector<std::string>{"P1"}));
  EXPECT_EQ(r.Tomados, 0);
  EXPECT_EQ(Profes(*dm, 1), (std::vector<std::string>{"=", "=", "=", "="}));
}

TEST_F(Intercambio, ADamagedIndexFileRefusesTheImportBeforeAnythingIsCopied) {
  const fs::path memoria = Exportar();
  PrimeraAsignacion(memoria, 2);
  for (const fs::path& f : {dm->DatabaseDepart.Carpeta / "asigdeprof.dbf", dm->DatabaseDepart.Carpeta / "profe.mdx"})
    fs::remove(f);
  std::string b = test::readFileBytes(memoria / "profe.mdx");
  b.resize(600);
  test::writeFileBytes(memoria / "profe.mdx", b);
  const ResultadoImportacion r = ImportarIntercambio(*dm, "Lengua", memoria);
  EXPECT_NE(r.Error.find("profe.mdx"), std::string::npos) << r.Error;
  EXPECT_EQ(r.Tomados, 0);
  EXPECT_EQ(Profes(*dm, 1), (std::vector<std::string>{"=", "=", "=", "="}));
  EXPECT_FALSE(fs::exists(dm->DatabaseDepart.Carpeta / "asigdeprof.dbf"));
  EXPECT_FALSE(fs::exists(dm->DatabaseDepart.Carpeta / "profe.mdx"));
}

}  // namespace
