// Department exchange files: a department's page goes out as the four tables,
// the companion program fills in group counts and availability, and the data
// set takes back what the department changed; bad folders change nothing.
#include <gtest/gtest.h>

#include <fstream>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

#include "core/colocacion.h"
#include "platform/codigos_guardados.h"
#include "platform/dbf/production_index.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "setup/intercambio_depart.h"
#include "tests/core/modelo_prueba.h"
#include "tests/setup/etiquetas_mdx.h"
#include "tests/support/temp_dir.h"
#include "tests/tables/entorno_tablas.h"

using namespace vardes;
using namespace vardes::setup;
namespace fs = std::filesystem;

namespace {

// Six days of twenty hours: availability strings of 240 cells, over both columns.
constexpr int DIAS = 6, HORAS = 20, CELDAS = DIAS * HORAS * 2;

// A data set's model and working tables with a department "Lengua": teachers
// P1, P2, P3 (and one of another department), all forbidden everywhere; four
// active and two inactive planning lines.
struct Escuela {
  Modelo& m;
  TDataMod& dm;
  MarcoDatosTablas& marco;

  // A teacher in the model (its availability `cuadro`, repeated over the
  // week), then prof.dbf rebuilt from it.
  int AnadirProfe(const std::string& abrev, const std::string& depart, const std::string& cuadro = "x") {
    const int i = prueba::AnadirRecurso(m, TipoRecurso::Profe, abrev.c_str());
    TRecurso& p = m.ListaProfes[i];
    p.N = i + 1;
    text::copyToField(p.Nombre,
                      "Pe\xF1"
                      "a " +
                          abrev);
    text::copyToField(p.Depart, depart);
    for (int c = 0; c < CELDAS; ++c) p.Cuadro[c] = cuadro[static_cast<std::size_t>(c) % cuadro.size()];
    marco.CargarProf();
    return i;
  }
  int Profe(const std::string& abrev) const {
    for (int i = 0; i < m.NumProfes; ++i)
      if (text::fieldView(m.ListaProfes[i].Abrev) == abrev) return i;
    ADD_FAILURE() << abrev;
    return 0;
  }
  std::string Cuadro(const std::string& abrev) const { return std::string(m.ListaProfes[Profe(abrev)].Cuadro, CELDAS); }

  void Llenar() {
    m.Dias = DIAS;
    m.Horas = HORAS;
    {
      dbf::Table n(dm.TablaNomAsg.Ruta());
      n.append();
      n.field("ABREV").setString("LEN");
      n.field("NOMBRE").setString("Lengua");
      n.post();
    }
    for (const char* a : {"P3", "P1", "P2", "M1"}) AnadirProfe(a, a[0] == 'M' ? "Matem\xE1ticas" : "Lengua");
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
    marco.LeerAsigDepart();
  }
};

// The school in a program folder of its own.
struct OtroPrograma {
  TDataMod dm;
  std::unique_ptr<Modelo> m = NuevoModelo();
  MarcoDatosTablas marco{dm, *m};
  Escuela escuela{*m, dm, marco};
  explicit OtroPrograma(const fs::path& carpeta) : dm(Creada(carpeta)) {
    EXPECT_TRUE(CrearTablas(dm));
    escuela.Llenar();
  }
  static fs::path Creada(const fs::path& carpeta) {
    fs::create_directories(carpeta);
    return carpeta;
  }
};

std::vector<std::string> Filas(const fs::path& tabla, const char* campo) {
  std::vector<std::string> v;
  dbf::Table t(tabla);
  for (t.first(); !t.eof(); t.next()) v.push_back(t.row().asString(campo));
  return v;
}

// A planning line's PRk and NGRk, as "PR=NGR" texts for k = 1..4, in the
// table and in the model.
std::vector<std::string> ProfesDeLinea(TDataMod& d, const Modelo& m, int n) {
  dbf::Table t(d.TablaAsigDepart.Ruta());
  t.setTag("N");
  EXPECT_TRUE(t.findKey({n}));
  std::vector<std::string> v, modelo;
  const TAsigDepart& a = m.ListaAsigDepart[t.row().asInt("ID")];
  for (int k = 1; k <= 4; ++k) {
    v.push_back(t.row().asString("PR" + std::to_string(k)) + "=" + t.row().asString("NGR" + std::to_string(k)));
    const int g = a.NGr[k - 1];
    modelo.push_back(std::string(text::fieldView(a.Pr[k - 1])) + "=" + (g ? std::to_string(g) : ""));
  }
  EXPECT_EQ(modelo, v) << "line " << n << " of the model";
  return v;
}

struct Intercambio : prueba::EntornoTablas {
  DatosExportacion datos;
  std::unique_ptr<Escuela> escuela;
  void SetUp() override {
    EntornoTablas::SetUp();
    escuela = std::make_unique<Escuela>(Escuela{*m, *dm, *marco});
    escuela->Llenar();
    datos.Depart = "Lengua";
    datos.Dias = DIAS;
    datos.Horas = HORAS;
    datos.EtiquetasHoras[0] = "8:30";
  }
  // An export copied into the folder "memoria", as the department program gets it.
  fs::path Exportar() {
    EscribirIntercambio(*dm, *m, datos);
    const fs::path memoria = dir / "memoria";
    EXPECT_EQ(CopiarIntercambio(*dm, memoria), "");
    return memoria;
  }
  ResultadoImportacion Importar(const fs::path& origen) { return ImportarIntercambio(*marco, "Lengua", origen); }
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
  std::vector<std::string> Profes(int n) { return ProfesDeLinea(*dm, *m, n); }
};

TEST_F(Intercambio, ExportWritesTheActiveLinesForEveryTeacher) {
  const ResultadoExportacion r = EscribirIntercambio(*dm, *m, datos);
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
  EXPECT_EQ(d.row().asInt("NHORAS"), HORAS);
  EXPECT_EQ(d.row().asString("HORA1"), "8:30");
  // What was sent is kept by whole codes: each teacher's availability, each
  // line's values.
  EXPECT_EQ(Filas(c / "enviadoprof.dbf", "ABREV"), (std::vector<std::string>{"P1", "P2", "P3"}));
  EXPECT_EQ(Filas(c / "enviadoprof.dbf", "CUAD2"), std::vector<std::string>(3, std::string(40, 'x')));
  EXPECT_EQ(Filas(c / "enviadoasig.dbf", "NHORAS"), (std::vector<std::string>{"4", "2\xBD", "3", "3"}));

  // Copied under lower-case names; never onto the exchange folder itself.
  const fs::path destino = dir / "memoria";
  EXPECT_EQ(CopiarIntercambio(*dm, destino), "");
  for (const char* f : {"depart.dbf", "profe.dbf", "asigdepart.dbf", "asigdeprof.dbf", "codigos.dbf", "enviadoprof.dbf",
                        "enviadoasig.dbf"})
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

// The export sends each teacher's availability as the data set has it, also
// when it was edited in the data set and the working table still mirrors the
// string it had before.
TEST_F(Intercambio, ExportSendsTheAvailabilityTheDataSetHas) {
  m->ListaProfes[escuela->Profe("P2")].Cuadro[7] = 'o';
  const fs::path memoria = Exportar();
  dbf::Table p(memoria / "profe.dbf");
  p.setTag("ABREV");
  ASSERT_TRUE(p.findKey({"P2"}));
  EXPECT_EQ(p.row().asString("CUAD1"), std::string(7, 'x') + "o" + std::string(192, 'x'));
}

TEST_F(Intercambio, RoundTripIntoAnotherDataSet) {
  EscribirIntercambio(*dm, *m, datos);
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
  OtroPrograma otro(dir / "otro");
  TDataMod& dm2 = otro.dm;
  Modelo* m2 = otro.m.get();
  Escuela& e2 = otro.escuela;
  const ResultadoImportacion r = ImportarIntercambio(otro.marco, "Lengua", memoria);
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Tomados, 3 + 1);  // three group counts, the one teacher changed
  EXPECT_EQ(m2->DatosModificados, 1);
  EXPECT_EQ(ProfesDeLinea(dm2, *m2, 1), (std::vector<std::string>{"P1=2", "=", "=", "="}));
  EXPECT_EQ(ProfesDeLinea(dm2, *m2, 2), (std::vector<std::string>{"=", "P1=2", "=", "="}));
  // Ten-teacher lines aside, a line full of others takes P2 in its first free place.
  EXPECT_EQ(ProfesDeLinea(dm2, *m2, 3), (std::vector<std::string>{"X1=", "X2=", "X3=", "P2=1"}));
  EXPECT_EQ(e2.Cuadro("P1"), "xxxx" + std::string(196, '.') + std::string(40, 'x'));
  EXPECT_EQ(e2.Cuadro("P2"), std::string(CELDAS, 'x'));  // left as exported: kept
  EXPECT_EQ(e2.Cuadro("M1"), std::string(CELDAS, 'x'));  // another department
  dbf::Table p(dm2.TablaProf.Ruta());
  p.setTag("ABREV");
  ASSERT_TRUE(p.findKey({"P1"}));
  EXPECT_EQ(p.row().asString("CUAD1"), "xxxx" + std::string(196, '.'));  // the working table mirrors it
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
  const ResultadoImportacion r = Importar(memoria);
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Tomados, 0);
  EXPECT_EQ(m->DatosModificados, 0);
  EXPECT_EQ(r.ProfesDesconocidos, (std::vector<std::string>{"Z9 (no está en los datos)", "Z8 (no está en los datos)"}));
  EXPECT_EQ(Filas(dm->TablaProf.Ruta(), "CUAD1"), std::vector<std::string>(4, std::string(200, 'x')));
  for (const char* p : {"P1", "P2", "P3"}) EXPECT_EQ(escuela->Cuadro(p), std::string(CELDAS, 'x')) << p;
  EXPECT_EQ(Profes(1), (std::vector<std::string>{"=", "=", "=", "="}));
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
  const ResultadoExportacion r = EscribirIntercambio(*dm, *m, datos);
  EXPECT_EQ(r.Lineas, 0);
  EXPECT_EQ(r.Profesores, 0);
  EXPECT_FALSE(fs::exists(dm->DatabaseDepart.Carpeta / "asigdeprof.dbf"));
}

TEST_F(Intercambio, BadFoldersChangeNothing) {
  const fs::path vacia = dir / "vacia";
  fs::create_directories(vacia);
  EXPECT_EQ(Importar(vacia).Error.rfind("No hay datos para importar: falta asigdeprof.dbf", 0), 0u);
  // A damaged table in an export: refused before anything is copied or read.
  const fs::path memoria = Exportar();
  for (const char* f : {"depart.dbf", "profe.dbf", "asigdepart.dbf", "asigdeprof.dbf"})
    fs::remove(dm->DatabaseDepart.Carpeta / f);
  const fs::path rota = dir / "rota";
  fs::copy(memoria, rota);
  std::ofstream(rota / "asigdeprof.dbf", std::ios::trunc) << "no es una tabla";
  const ResultadoImportacion r = Importar(rota);
  EXPECT_NE(r.Error, "");
  EXPECT_EQ(r.Tomados, 0);
  EXPECT_FALSE(fs::exists(dm->DatabaseDepart.Carpeta / "asigdeprof.dbf"));
  // A table of another layout under the right name: refused, nothing changed.
  EscribirIntercambio(*dm, *m, datos);
  const fs::path ajena = dir / "ajena";
  ASSERT_EQ(CopiarIntercambio(*dm, ajena), "");
  dbf::Table::create(ajena / "profe.dbf", {dbf::charField("NOMBRE", 40)});
  PrimeraAsignacion(ajena, 2);
  EXPECT_NE(Importar(ajena).Error, "");
  EXPECT_EQ(Profes(1), (std::vector<std::string>{"=", "=", "=", "="}));
  EXPECT_EQ(m->DatosModificados, 0);
  EXPECT_EQ(dbf::Table(dm->DatabaseDepart.Carpeta / "profe.dbf").fieldIndex("ABREV"), 1);  // not copied over
  for (const char* f : {"depart.dbf", "profe.dbf", "asigdepart.dbf", "asigdeprof.dbf"})
    fs::remove(dm->DatabaseDepart.Carpeta / f);

  // No tables in the exchange folder itself: its message, nothing changed.
  EXPECT_NE(Importar(dm->DatabaseDepart.Carpeta).Error, "");
  EXPECT_EQ(Profes(1), (std::vector<std::string>{"=", "=", "=", "="}));
}

// A school whose teachers have ten-letter codes and accented names: the
// department program sees each under a four-letter key of its own, and what it
// sends back reaches the right teacher. Teacher MATEMÁTIC2 is forbidden
// everywhere; the department frees one half-hour of it.
TEST_F(Intercambio, LongTeacherCodesComeBackToTheirTeachersWithTheirAvailability) {
  for (const char* a : {"MATEM\xC1TIC2", "MATEM\xC1TIC1", "MATEM\xC1TIC3"})
    escuela->AnadirProfe(a, "Lengua", a[9] == '2' ? "x" : "p");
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
  const ResultadoImportacion r = Importar(memoria);
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.ProfesDesconocidos, (std::vector<std::string>{"QQQQ (no está en los datos)"}));
  EXPECT_EQ(r.Tomados, 2);  // one group count, one teacher's availability
  EXPECT_EQ(Profes(1), (std::vector<std::string>{"MATEM\xC1TIC2=2", "=", "=", "="}));
  const std::string cuadro = escuela->Cuadro("MATEM\xC1TIC2");
  EXPECT_EQ(std::count(cuadro.begin(), cuadro.end(), 'x'), CELDAS - 1);
  EXPECT_EQ(cuadro[4], '.');
  EXPECT_EQ(escuela->Cuadro("MATEM\xC1TIC1"), std::string(CELDAS, 'p'));  // untouched
  dbf::Table p(dm->TablaProf.Ruta());
  p.setTag("ABREV");
  ASSERT_TRUE(p.findKey({"MATEM\xC1TIC2"}));
  EXPECT_EQ(p.row().asString("CUAD1")[4], '.');
  EXPECT_EQ(p.row().asString("CUAD2"), std::string(40, 'x'));
}

// The department forbids an hour under a class the timetable places there:
// the availability is taken, the class stays, and the result names it as a
// cell edit on the teacher's grid does.
TEST_F(Intercambio, AnHourForbiddenUnderAPlacedClassIsNamed) {
  const int ana = escuela->AnadirProfe("ANA", "Lengua", ".");
  const int i = m->NumAsig++;
  TAsig& a = m->ListaAsig[i];
  a.Id = i;
  a.IndNomAsg = a.IndGrupo = a.IndAula = a.IndActiv = VACIO;
  a.IndProfe = ana;
  text::copyToField(a.Asig, "LEN");
  text::copyToField(a.Prof, "ANA");
  std::memset(a.Cuadro, '.', MAX_CELDAS);
  prueba::Sesiones sesiones{*m};
  const int s = sesiones.Anadir(i, -1, ana, -1);
  ASSERT_EQ(PonerSesion(*m, s, 4), 1);
  const fs::path memoria = Exportar();
  {
    dbf::Table p(memoria / "profe.dbf");
    p.setTag("ABREV");
    ASSERT_TRUE(p.findKey({"ANA"}));
    std::string cuad = p.row().asString("CUAD1");
    cuad[4] = cuad[5] = 'x';
    p.edit();
    p.field("CUAD1").setString(cuad);
    p.post();
  }
  const ResultadoImportacion r = Importar(memoria);
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(escuela->Cuadro("ANA")[4], 'x');
  EXPECT_EQ(m->ListaSesiones[s].Inicio, 4);
  ASSERT_EQ(r.Incumplidas.size(), 1u);
  EXPECT_EQ(r.Incumplidas[0].Regla, ReglaIncumplida::CeldaProhibida);
  EXPECT_EQ(r.Incumplidas[0].Indice, ana);
  EXPECT_EQ(r.Incumplidas[0].Celda, 4);
}

// Subjects whose codes are longer than their column, and prefixes of one
// another, come back to their own lines.
TEST_F(Intercambio, LongSubjectCodesThatArePrefixesComeBackToTheirLines) {
  {
    dbf::Table l(dm->TablaAsigDepart.Ruta());
    int n = 6;
    for (const char* a : {"GEOGRAF\xCD"
                          "AG",
                          "GEOG"}) {
      l.append();
      l.field("N").setInt(++n);
      l.field("ID").setInt(n - 1);
      l.field("DEPART").setString("Lengua");
      l.field("MARCA").setBool(true);
      l.field("ASIG").setString(a);
      l.field("NIVEL").setString("BACH");
      l.field("CURSO").setString("102");
      l.field("NHORAS").setString("3");
      l.field("NGRUPOS").setInt(2);
      l.post();
    }
    marco->LeerAsigDepart();
  }
  const fs::path memoria = Exportar();
  // The keys go along with the tables, each with its whole code.
  {
    dbf::Table t(memoria / "codigos.dbf");
    const auto guardadas = codigos::LeerCodigosGuardados(t);
    EXPECT_EQ(guardadas.at("ASIG"), (codigos::ParesCodigos{{"LEN", "LEN"},
                                                           {"LIT", "LIT"},
                                                           {"GEO1",
                                                            "GEOGRAF\xCD"
                                                            "AG"},
                                                           {"GEOG", "GEOG"}}));
  }
  // The department gives P2 two groups of GEOGRAFÍAG and makes it four hours.
  {
    dbf::Table t(memoria / "asigdeprof.dbf");
    for (t.first(); !t.eof(); t.next())
      if (t.row().asString("PROF") == "P2" && t.row().asString("ASIG") == "GEO1") {
        t.edit();
        t.field("NGRUPOSPROF").setInt(2);
        t.post();
      }
    dbf::Table a(memoria / "asigdepart.dbf");
    for (a.first(); !a.eof(); a.next())
      if (a.row().asString("ASIG") == "GEO1") {
        a.edit();
        a.field("NHORAS").setDouble(4);
        a.post();
      }
  }
  const ResultadoImportacion r = Importar(memoria);
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.NoTomados, std::vector<std::string>{});
  EXPECT_EQ(r.Tomados, 2);
  EXPECT_EQ(Profes(7), (std::vector<std::string>{"P2=2", "=", "=", "="}));
  EXPECT_EQ(Profes(8), (std::vector<std::string>{"=", "=", "=", "="}));
  EXPECT_EQ(std::string(text::fieldView(m->ListaAsigDepart[6].NHoras)), "4");
  EXPECT_EQ(std::string(text::fieldView(m->ListaAsigDepart[7].NHoras)), "3");
}

// Lines of equal codes (one subject, level and course in two session
// patterns) go out in order and each comes back to its own line, also when the
// department changed only the second.
TEST_F(Intercambio, LinesOfEqualCodesComeBackEachToItsOwn) {
  {
    dbf::Table l(dm->TablaAsigDepart.Ruta());
    l.setTag("N");
    ASSERT_TRUE(l.findKey({1}));
    l.edit();
    l.field("PR1").setString("P1");
    l.field("NGR1").setString("1");
    l.post();
    l.append();
    l.field("N").setInt(7);
    l.field("ID").setInt(6);
    l.field("DEPART").setString("Lengua");
    l.field("MARCA").setBool(true);
    l.field("ASIG").setString("LEN");
    l.field("NIVEL").setString("ESO");
    l.field("CURSO").setString("1");
    l.field("SESI").setString("11");
    l.field("NHORAS").setString("2");
    l.field("NGRUPOS").setInt(1);
    l.field("PR1").setString("P1");
    l.field("NGR1").setString("1");
    l.post();
    marco->LeerAsigDepart();
  }
  const fs::path memoria = Exportar();
  // The department gives P1 two groups of the second line and makes it three hours.
  auto segunda = [](const fs::path& tabla, const std::function<bool(const dbf::RowView&)>& suya, const char* campo,
                    double valor) {
    dbf::Table t(tabla);
    int vistas = 0;
    for (t.first(); !t.eof(); t.next())
      if (t.row().asString("CURSO") == "1" && suya(t.row()) && ++vistas == 2) {
        t.edit();
        t.field(campo).setDouble(valor);
        t.post();
      }
    EXPECT_EQ(vistas, 2) << tabla;
  };
  segunda(
      memoria / "asigdeprof.dbf", [](const dbf::RowView& r) { return r.asString("PROF") == "P1"; }, "NGRUPOSPROF", 2);
  segunda(
      memoria / "asigdepart.dbf", [](const dbf::RowView&) { return true; }, "NHORAS", 3);
  const ResultadoImportacion r = Importar(memoria);
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Tomados, 2);
  EXPECT_EQ(Profes(1), (std::vector<std::string>{"P1=1", "=", "=", "="}));
  EXPECT_EQ(Profes(7), (std::vector<std::string>{"P1=2", "=", "=", "="}));
  EXPECT_EQ(std::string(text::fieldView(m->ListaAsigDepart[0].NHoras)), "4");
  EXPECT_EQ(std::string(text::fieldView(m->ListaAsigDepart[6].NHoras)), "3");
}

// The keys are those the export gave: a teacher who joins the department
// between export and import and would take a key of another (PACM0 before
// PACM1) leaves what the department sent with the teacher it was sent for.
TEST_F(Intercambio, ATeacherJoiningAfterTheExportDoesNotTakeAnotherTeachersKey) {
  for (const char* a : {"PACM1", "PACM2"}) escuela->AnadirProfe(a, "Lengua", "p");
  const fs::path memoria = Exportar();
  EXPECT_EQ(Filas(memoria / "profe.dbf", "ABREV"), (std::vector<std::string>{"P1", "P2", "P3", "PACM", "PAC1"}));
  // The keys go along with the tables, each with its teacher's abbreviation.
  {
    dbf::Table t(memoria / "codigos.dbf");
    EXPECT_EQ(codigos::LeerCodigosGuardados(t).at("PROFE"),
              (codigos::ParesCodigos{{"P1", "P1"}, {"P2", "P2"}, {"P3", "P3"}, {"PACM", "PACM1"}, {"PAC1", "PACM2"}}));
  }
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
  escuela->AnadirProfe("PACM0", "Lengua", "p");
  const ResultadoImportacion r = Importar(memoria);
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.ProfesDesconocidos, std::vector<std::string>{});
  EXPECT_EQ(r.Tomados, 2);
  EXPECT_EQ(Profes(1), (std::vector<std::string>{"PACM1=2", "=", "=", "="}));
  EXPECT_EQ(escuela->Cuadro("PACM1"), "." + std::string(CELDAS - 1, 'p'));
  for (const char* otro : {"PACM0", "PACM2"}) EXPECT_EQ(escuela->Cuadro(otro), std::string(CELDAS, 'p')) << otro;
}

// A key the kept pairs give to a teacher who has since left the department is
// named by the teacher's code and where the teacher is now, and its rows
// reach nobody.
TEST_F(Intercambio, AKeyOfATeacherWhoLeftIsNamed) {
  escuela->AnadirProfe("\xC1NGELES", "Lengua");
  const fs::path memoria = Exportar();
  {
    // His first row, keyed "ÁNGE", for the first line.
    dbf::Table t(memoria / "asigdeprof.dbf");
    for (t.first(); !t.eof() && t.row().asString("PROF") != "\xC1NGE";) t.next();
    ASSERT_FALSE(t.eof());
    t.edit();
    t.field("NGRUPOSPROF").setInt(2);
    t.post();
  }
  text::copyToField(m->ListaProfes[escuela->Profe("\xC1NGELES")].Depart, "Otro");
  marco->CargarProf();
  const ResultadoImportacion r = Importar(memoria);
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.ProfesDesconocidos, (std::vector<std::string>{"ÁNGELES (ahora del departamento «Otro»)"}));
  EXPECT_EQ(r.Tomados, 0);
  EXPECT_EQ(Profes(1), (std::vector<std::string>{"=", "=", "=", "="}));
}

// A department gives a one-group line to another of its teachers: the one
// who had it is taken off (the department's 0 counts on a line it filled
// in); a line it leaves untouched keeps its teachers. A line whose teachers'
// groups then add up to other than its groups is named at once.
TEST_F(Intercambio, ADepartmentTakesATeacherOffALineAndNamesOneOverfull) {
  {
    TablaDatos& c = dm->TablaAsigDepart;
    c.Open();
    c->setTag("N");
    for (int n : {4, 2}) {
      ASSERT_TRUE(c->findKey({n}));
      c->edit();
      c->field("PR1").setString("P1");
      c->field("NGR1").setString("1");
      c->field("PR2").setString("");
      c->post();
    }
  }
  marco->LeerAsigDepart();
  ASSERT_EQ(Profes(4), (std::vector<std::string>{"P1=1", "=", "=", "="}));
  for (bool tambienP1 : {false, true}) {
    SCOPED_TRACE(tambienP1 ? "P1 keeps his group" : "P1 given none");
    const fs::path memoria = Exportar();
    {
      dbf::Table t(memoria / "asigdeprof.dbf");
      for (t.first(); !t.eof(); t.next()) {
        const std::string prof = t.row().asString("PROF"), curso = t.row().asString("CURSO");
        if (curso != "4" || (prof != "P2" && !(tambienP1 && prof == "P1"))) continue;
        t.edit();
        t.field("NGRUPOSPROF").setInt(1);
        t.post();
      }
    }
    const ResultadoImportacion r = Importar(memoria);
    ASSERT_EQ(r.Error, "");
    if (!tambienP1) {
      EXPECT_EQ(Profes(4), (std::vector<std::string>{"=", "P2=1", "=", "="}));
      EXPECT_EQ(r.Descuadradas, std::vector<std::string>{});
    } else {
      EXPECT_EQ(Profes(4), (std::vector<std::string>{"P1=1", "P2=1", "=", "="}));
      EXPECT_EQ(r.Descuadradas,
                std::vector<std::string>{"LEN (ESO - 4): sus profesores tienen 2 grupos y la línea tiene 1"});
    }
    // The line the department left untouched keeps P1.
    EXPECT_EQ(Profes(2), (std::vector<std::string>{"P1=1", "=", "=", "="}));
    // Back to the start for the next round.
    TablaDatos& c = dm->TablaAsigDepart;
    c->setTag("N");
    ASSERT_TRUE(c->findKey({4}));
    c->edit();
    c->field("PR1").setString("P1");
    c->field("NGR1").setString("1");
    c->field("PR2").setString("");
    c->field("NGR2").setString("");
    c->post();
    marco->LeerAsigDepart();
  }
}

TEST_F(Intercambio, ADamagedIndexFileRefusesTheImportBeforeAnythingIsCopied) {
  const fs::path memoria = Exportar();
  PrimeraAsignacion(memoria, 2);
  for (const fs::path& f : {dm->DatabaseDepart.Carpeta / "asigdeprof.dbf", dm->DatabaseDepart.Carpeta / "profe.mdx"})
    fs::remove(f);
  std::string b = test::readFileBytes(memoria / "profe.mdx");
  b.resize(600);
  test::writeFileBytes(memoria / "profe.mdx", b);
  const ResultadoImportacion r = Importar(memoria);
  EXPECT_NE(r.Error.find("profe.mdx"), std::string::npos) << r.Error;
  EXPECT_EQ(r.Tomados, 0);
  EXPECT_EQ(Profes(1), (std::vector<std::string>{"=", "=", "=", "="}));
  EXPECT_FALSE(fs::exists(dm->DatabaseDepart.Carpeta / "asigdeprof.dbf"));
  EXPECT_FALSE(fs::exists(dm->DatabaseDepart.Carpeta / "profe.mdx"));
}

// Each field the department can send back, against what the school did to it
// after the export: the department's value is taken only where it changed the
// field, and named when the school had changed it too; a school change on a
// field the department left alone stays.
TEST_F(Intercambio, DepartamentoIdaYVueltaCadaCampoSegunQuienLoCambio) {
  struct Campo {
    const char* nombre;
    std::function<void(Escuela&)> centro;               // the school's change after the export
    std::function<void(const fs::path&)> departamento;  // the department's change in its folder
    std::function<std::string(Escuela&)> valor;         // the field as the data set has it
    std::string inicial, delCentro, delDepartamento;
    std::string nombrado;  // how the closing list names it
  };
  auto linea = [](Escuela& e, int slot, const std::string& campo, const std::string& valor) {
    dbf::Table l(e.dm.TablaAsigDepart.Ruta());
    for (l.first(); !l.eof(); l.next())
      if (l.row().asInt("ID") == slot) {
        l.edit();
        l.field(campo).setString(valor);
        l.post();
      }
    e.marco.LeerAsigDepart();
  };
  auto enTabla = [](const fs::path& tabla, const std::function<bool(const dbf::RowView&)>& cual, const char* campo,
                    double valor) {
    dbf::Table t(tabla);
    for (t.first(); !t.eof(); t.next())
      if (cual(t.row())) {
        t.edit();
        t.field(campo).setDouble(valor);
        t.post();
      }
  };
  auto curso = [](const char* c) { return [c](const dbf::RowView& r) { return r.asString("CURSO") == c; }; };
  const std::vector<Campo> campos = {
      {"availability of P2", [](Escuela& e) { e.m.ListaProfes[e.Profe("P2")].Cuadro[1] = 'p'; },
       [](const fs::path& f) {
         dbf::Table p(f / "profe.dbf");
         p.setTag("ABREV");
         p.findKey({"P2"});
         p.edit();
         p.field("CUAD1").setString("x." + std::string(198, 'x'));
         p.post();
       },
       [](Escuela& e) { return e.Cuadro("P2").substr(0, 3); }, "xxx", "xpx", "x.x",
       "P2: disponibilidad (LUNES, hora 1)"},
      {"P1's groups of LEN 2", [&](Escuela& e) { linea(e, 1, "NGR2", "1"); },
       [&](const fs::path& f) {
         enTabla(
             f / "asigdeprof.dbf",
             [](const dbf::RowView& r) { return r.asString("PROF") == "P1" && r.asString("CURSO") == "2"; },
             "NGRUPOSPROF", 3);
       },
       [](Escuela& e) { return std::to_string(e.m.ListaAsigDepart[1].NGr[1]); }, "0", "1", "3",
       "LEN (ESO - 2): grupos de P1"},
      {"groups of LEN 4", [&](Escuela& e) { linea(e, 3, "NGRUPOS", "2"); },
       [&](const fs::path& f) { enTabla(f / "asigdepart.dbf", curso("4"), "NGRUPOS", 4); },
       [](Escuela& e) { return std::to_string(e.m.ListaAsigDepart[3].NGrupos); }, "1", "2", "4",
       "LEN (ESO - 4): nº de grupos"},
      {"hours of LEN 2", [&](Escuela& e) { linea(e, 1, "NHORAS", "3"); },
       [&](const fs::path& f) { enTabla(f / "asigdepart.dbf", curso("2"), "NHORAS", 1.5); },
       [](Escuela& e) { return std::string(text::fieldView(e.m.ListaAsigDepart[1].NHoras)); }, "2\xBD", "3", "1\xBD",
       "LEN (ESO - 2): horas por grupo"},
  };
  int caso = 0;
  for (const Campo& c : campos)
    for (const bool centro : {false, true})
      for (const bool departamento : {false, true}) {
        SCOPED_TRACE(std::string(c.nombre) + (centro ? ", school changed it" : "") +
                     (departamento ? ", department changed it" : ""));
        const fs::path carpeta = dir / ("caso" + std::to_string(++caso));
        OtroPrograma otro(carpeta);
        Escuela& e = otro.escuela;
        ASSERT_EQ(c.valor(e), c.inicial);
        EscribirIntercambio(otro.dm, *otro.m, datos);
        const fs::path memoria = carpeta / "memoria";
        ASSERT_EQ(CopiarIntercambio(otro.dm, memoria), "");
        if (centro) c.centro(e);
        if (departamento) c.departamento(memoria);
        const ResultadoImportacion r = ImportarIntercambio(otro.marco, "Lengua", memoria);
        ASSERT_EQ(r.Error, "");
        EXPECT_EQ(r.NoTomados, std::vector<std::string>{});
        EXPECT_EQ(c.valor(e), departamento ? c.delDepartamento : centro ? c.delCentro : c.inicial);
        EXPECT_EQ(r.Tomados, departamento ? 1 : 0);
        EXPECT_EQ(r.CambiadosEnAmbos,
                  centro && departamento ? std::vector<std::string>{c.nombrado} : std::vector<std::string>{});
      }
}

}  // namespace

namespace {

// Round trips of the department folder on small schools with codes at their
// limits: each row adds teachers of the department and active lines to the
// school, exports it, imports the untouched folder (nothing taken, nothing
// changed), then has the department change every value it can send back (one
// availability cell of each teacher, the groups and hours of each line and one
// teacher's groups of each line) and imports that: every value lands on the
// teacher or line it was sent for, and every other value stays.
struct IdaYVueltaIntercambios : Intercambio {
  struct ProfeFila {
    std::string abrev, nombre;
  };
  struct LineaFila {
    std::string asig, nivel, curso, nhoras, pr1;
  };
  struct Fila {
    const char* caso;
    std::vector<ProfeFila> profes;
    std::vector<LineaFila> lineas;
    std::vector<std::pair<std::string, std::string>> nombresAsig;  // nomasg.dbf (abbreviation, name)
  };

  // Every value the department exchange can change, for the whole school.
  static std::vector<std::string> Valores(Escuela& e) {
    std::vector<std::string> v;
    for (int i = 0; i < e.m.NumProfes; ++i)
      v.push_back(std::string(text::fieldView(e.m.ListaProfes[i].Abrev)) + ": " +
                  std::string(e.m.ListaProfes[i].Cuadro, CELDAS));
    for (int i = 0; i < e.m.NumAsigDepart; ++i) {
      const TAsigDepart& a = e.m.ListaAsigDepart[i];
      std::string s = std::string(text::fieldView(a.Asig)) + "/" + std::string(text::fieldView(a.Nivel)) + "/" +
                      std::string(text::fieldView(a.Curso)) + ": " + std::to_string(a.NGrupos) + " grupos, " +
                      std::string(text::fieldView(a.NHoras)) + " horas";
      for (int k = 0; k < NUM_PR; ++k)
        s += ", " + std::string(text::fieldView(a.Pr[k])) + "=" + std::to_string(a.NGr[k]);
      v.push_back(s);
    }
    return v;
  }
};

TEST_F(IdaYVueltaIntercambios, LaCarpetaDelDepartamentoDevuelveCadaValorASuDueno) {
  const std::vector<Fila> filas = {
      {"codes of 1, 4, 5, 9 and 10 characters",
       {{"A", "Ana"}, {"ABCD", "Bea"}, {"ABCDE", "Carlos"}, {"ABCDEFGHI", "Dora"}, {"ABCDEFGHIJ", "Eva"}},
       {{"Q", "ESO", "1", "4", "A"},
        {"QUIM", "BACH", "1", "3", ""},
        {"QUIMI", "ESO", "2", "2\xBD", "ABCDEFGHIJ"},
        {"QUIMICA12", "FPBAS", "100", "1", "ABCDE"},
        {"QUIMICA123", "B", "3", "5", ""}},
       {{"QUIMICA123", "Qu\xEDmica aplicada"}}},
      {"accents and letter-case twins",
       {{"\xD1O\xD1O", "Nono"}, {"\xF1o\xF1o", "nono"}, {"ANA", "Ana"}, {"ana", "ana"}, {"Ana", "Ana M."}},
       {{"M\xDAS", "ESO", "1", "2", "ana"},
        {"m\xFAs", "ESO", "1", "3", "ANA"},
        {"M\xFAs", "ESO", "1", "1\xBD", ""},
        {"LAT\xCDN", "BACH", "2\xBA", "4", "\xF1o\xF1o"}},
       {{"M\xDAS", "M\xFAsica"}, {"m\xFAs", "m\xFAsica"}}},
      {"numbers as codes",
       {{"1", "Uno"}, {"01", "Cero uno"}, {"10", "Diez"}, {"0001", "Mil"}, {"1000", "Mil"}},
       {{"1", "1", "1", "1", "1"},
        {"01", "01", "01", "2", "01"},
        {"10", "10", "10", "3", ""},
        {"100", "1", "1", "4", "1000"}},
       {}},
      {"codes that share their start with another's key",
       {{"MATEMATICA", "Mar"}, {"MATEMATICB", "Mer"}, {"MATEMATIC", "Mir"}, {"MATE", "Mor"}, {"MAT1", "Mur"}},
       {{"MATEMATICA", "ESO", "1", "3", "MAT1"},
        {"MATEMATICB", "ESO", "1", "3", "MATE"},
        {"MATE", "ESO", "1", "3", ""},
        {"MAT1", "ESO", "1", "3", "MATEMATICA"}},
       {}},
      {"empty names and lines without teacher",
       {{"SIN", ""}, {"X", ""}},
       {{"VAC", "ESO", "1", "2", ""}, {"VAC", "ESO", "2", "2", ""}, {"NADA", "", "", "1", ""}},
       {{"VAC", ""}}},
  };
  int n = 0;
  for (const Fila& f : filas) {
    SCOPED_TRACE(f.caso);
    const fs::path carpeta = dir / ("fila" + std::to_string(++n));
    OtroPrograma otro(carpeta);
    Escuela& e = otro.escuela;
    {
      dbf::Table nom(otro.dm.TablaNomAsg.Ruta());
      for (const auto& [abrev, nombre] : f.nombresAsig) {
        nom.append();
        nom.field("ABREV").setString(abrev);
        nom.field("NOMBRE").setString(nombre);
        nom.post();
      }
    }
    for (const ProfeFila& p : f.profes) {
      const int i = e.AnadirProfe(p.abrev, "Lengua");
      text::copyToField(e.m.ListaProfes[i].Nombre, p.nombre);
    }
    e.marco.CargarProf();
    const int primera = e.m.NumAsigDepart;
    {
      dbf::Table l(otro.dm.TablaAsigDepart.Ruta());
      int id = primera;
      for (const LineaFila& x : f.lineas) {
        l.append();
        l.field("N").setInt(id + 1);
        l.field("ID").setInt(id++);
        l.field("DEPART").setString("Lengua");
        l.field("MARCA").setBool(true);
        l.field("ASIG").setString(x.asig);
        l.field("NIVEL").setString(x.nivel);
        l.field("CURSO").setString(x.curso);
        l.field("NHORAS").setString(x.nhoras);
        l.field("NGRUPOS").setInt(2);
        l.field("PR1").setString(x.pr1);
        if (!x.pr1.empty()) l.field("NGR1").setString("1");
        l.post();
      }
      e.marco.LeerAsigDepart();
    }
    ASSERT_EQ(e.m.NumAsigDepart, primera + static_cast<int>(f.lineas.size()));
    for (std::size_t i = 0; i < f.lineas.size(); ++i) {
      const TAsigDepart& a = e.m.ListaAsigDepart[primera + static_cast<int>(i)];
      ASSERT_EQ(std::string(text::fieldView(a.Asig)), f.lineas[i].asig);
      ASSERT_EQ(std::string(text::fieldView(a.Curso)), f.lineas[i].curso);
    }
    const std::vector<std::string> antes = Valores(e);

    // Out and back untouched: nothing is taken and nothing changes.
    EscribirIntercambio(otro.dm, *otro.m, datos);
    const fs::path memoria = carpeta / "memoria";
    ASSERT_EQ(CopiarIntercambio(otro.dm, memoria), "");
    const fs::path copia = carpeta / "copia";
    fs::copy(memoria, copia);
    {
      const ResultadoImportacion r = ImportarIntercambio(otro.marco, "Lengua", memoria);
      ASSERT_EQ(r.Error, "");
      EXPECT_EQ(r.Tomados, 0);
      EXPECT_EQ(r.NoTomados, std::vector<std::string>{});
      EXPECT_EQ(r.ProfesDesconocidos, std::vector<std::string>{});
      EXPECT_EQ(Valores(e), antes);
    }

    // The department changes every value of the row's teachers and lines,
    // finding each by the key the export gave its whole code.
    std::map<std::string, std::map<std::string, std::string>> claves;  // table -> whole code -> key
    {
      dbf::Table t(copia / "codigos.dbf");
      for (const auto& [tabla, pares] : codigos::LeerCodigosGuardados(t))
        for (const auto& [clave, codigo] : pares) claves[tabla][codigo] = clave;
    }
    auto clave = [&](const char* tabla, const std::string& codigo) {
      const auto t = claves.find(tabla);
      if (t == claves.end()) return codigo;
      const auto c = t->second.find(codigo);
      return c == t->second.end() ? codigo : c->second;
    };
    std::vector<std::string> esperado = antes;
    const int profes0 = e.m.NumProfes - static_cast<int>(f.profes.size());
    {
      dbf::Table p(copia / "profe.dbf");
      for (std::size_t i = 0; i < f.profes.size(); ++i) {
        const std::string k = clave("PROFE", f.profes[i].abrev);
        bool visto = false;
        for (p.first(); !p.eof(); p.next()) {
          if (p.row().asString("ABREV") != k) continue;
          ASSERT_FALSE(visto) << "two teachers of key " << k;
          visto = true;
          std::string cuad = p.row().asString("CUAD1");
          cuad[i] = '.';
          p.edit();
          p.field("CUAD1").setString(cuad);
          p.post();
        }
        ASSERT_TRUE(visto) << f.profes[i].abrev;
        esperado[static_cast<std::size_t>(profes0) + i][f.profes[i].abrev.size() + 2 + i] = '.';
      }
    }
    auto esLinea = [&](const dbf::RowView& r, const LineaFila& x) {
      return r.asString("ASIG") == clave("ASIG", x.asig) && r.asString("NIVEL") == clave("NIVEL", x.nivel) &&
             r.asString("CURSO") == clave("CURSO", x.curso);
    };
    int quitados = 0;  // teachers taken off a line
    {
      dbf::Table a(copia / "asigdepart.dbf");
      dbf::Table ap(copia / "asigdeprof.dbf");
      for (std::size_t i = 0; i < f.lineas.size(); ++i) {
        const LineaFila& x = f.lineas[i];
        const int grupos = 5 + static_cast<int>(i);
        const double horas = 1.5 + static_cast<double>(i);
        int vistas = 0;
        for (a.first(); !a.eof(); a.next())
          if (esLinea(a.row(), x)) {
            ++vistas;
            a.edit();
            a.field("NGRUPOS").setInt(grupos);
            a.field("NHORAS").setDouble(horas);
            a.post();
          }
        ASSERT_EQ(vistas, 1) << x.asig;
        // One teacher of the row (another than the line's own, where there
        // are two) takes groups of the line.
        const ProfeFila& quien = f.profes[(i + 1) % f.profes.size()];
        const int suyos = 2 + static_cast<int>(i % 3);
        vistas = 0;
        for (ap.first(); !ap.eof(); ap.next())
          if (esLinea(ap.row(), x) && ap.row().asString("PROF") == clave("PROFE", quien.abrev)) {
            ++vistas;
            ap.edit();
            ap.field("NGRUPOSPROF").setInt(suyos);
            ap.post();
          }
        ASSERT_EQ(vistas, 1) << x.asig << " " << quien.abrev;
        // The line as the data set should have it: its groups and hours, and
        // the teacher in the first free column; the line's own teacher, a
        // teacher of the department it gave no group of the line it filled
        // in, is taken off (his column left empty).
        std::string s = x.asig + "/" + x.nivel + "/" + x.curso + ": " + std::to_string(grupos) + " grupos, " +
                        std::to_string(static_cast<int>(horas)) + "\xBD horas";
        std::vector<std::pair<std::string, int>> pr(NUM_PR, {"", 0});
        std::size_t k = 0;
        const bool delDepartamento =
            std::any_of(f.profes.begin(), f.profes.end(), [&](const ProfeFila& p) { return p.abrev == x.pr1; });
        if (!x.pr1.empty()) {
          if (quien.abrev == x.pr1)
            pr[k] = {x.pr1, suyos};
          else if (!delDepartamento)
            pr[k] = {x.pr1, 1};
          else
            ++quitados;
          ++k;
        }
        if (quien.abrev != x.pr1) pr[k] = {quien.abrev, suyos};
        for (const auto& [prof, ngr] : pr) s += ", " + prof + "=" + std::to_string(ngr);
        esperado[static_cast<std::size_t>(e.m.NumProfes + primera) + i] = s;
      }
    }
    const ResultadoImportacion r = ImportarIntercambio(otro.marco, "Lengua", copia);
    ASSERT_EQ(r.Error, "");
    EXPECT_EQ(r.NoTomados, std::vector<std::string>{});
    EXPECT_EQ(r.ProfesDesconocidos, std::vector<std::string>{});
    EXPECT_EQ(r.CambiadosEnAmbos, std::vector<std::string>{});
    EXPECT_EQ(r.Tomados, static_cast<int>(f.profes.size() + 3 * f.lineas.size()) + quitados);
    const std::vector<std::string> despues = Valores(e);
    ASSERT_EQ(despues.size(), esperado.size());
    for (std::size_t i = 0; i < despues.size(); ++i) EXPECT_EQ(despues[i], esperado[i]) << "value " << i;
  }
}

}  // namespace
