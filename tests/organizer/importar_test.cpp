// Import from the exchange folder into a new data folder, and the first sizing.
#include <gtest/gtest.h>

#include "organizer/error.h"
#include "organizer/importar.h"
#include "organizer/intercambio.h"
#include "tests/organizer/apoyo/centro_grupos.h"
#include "tests/organizer/prueba_grupos.h"

namespace vardes::grupos::prueba {
namespace {

using dbf::charField;

// Every field gets the same width. The default of 10 just holds MATEMATICA and leaves room for
// codes longer than the four characters the organizer keeps.
std::vector<dbf::FieldDef> Texto(std::initializer_list<const char*> campos, int ancho = 10) {
  std::vector<dbf::FieldDef> d;
  for (const char* c : campos) d.push_back(charField(c, ancho));
  return d;
}

// A small exchange folder: the tables with just the fields the import reads.
class ImportarTest : public ::testing::Test {
 protected:
  // Also called by hand in the damage test, which relies on it putting empty tables over whatever
  // is in VTEMP. File names come in mixed case while the tests append to ASIGNOMT or ASIGCURT, so
  // tables have to be found whatever the case of their names. GRUPT and AULAT are left out because
  // the import accepts an exchange folder without them; a test that needs one creates it.
  void SetUp() override {
    fs::create_directories(vtemp);
    dbf::Table::create(vtemp / "AsigNomt.dbf", Texto({"COD", "CODLARGO", "NOMBRE"}));
    dbf::Table::create(vtemp / "CURSOST.DBF", Texto({"ABREV", "TURNO", "NIVEL", "CURSO"}));
    auto asigcur = Texto({"NIVEL", "CURSO", "ASIG"});
    asigcur.push_back(dbf::floatField("HORAS"));
    dbf::Table::create(vtemp / "asigcurt.dbf", asigcur);
    dbf::Table::create(vtemp / "PROFT.DBF", Texto({"ABREV", "NOMBRE", "DEPART"}));
    auto alum = Texto({"EXPED", "NOMBRE", "TURNO", "NIVEL", "CURSO", "OPCION"});
    alum.push_back(dbf::logicalField("REPITE"));
    // A student's subject codes are four wide here, against ten in the subject tables, so a longer
    // code reaches the import already cut.
    for (int k = 1; k <= NUM_ASIG; ++k) alum.push_back(charField(Campo("ASIG", k), 4));
    dbf::Table::create(vtemp / "ALUMNOST.DBF", alum);
  }

  // Adds students numbered from 0 within their course, all in shift D: ESO and 1 give the files
  // ESO10, ESO11 and so on. A count of 0 adds none, and a second call for the same course would
  // repeat the numbers. The extra values go to every student alike.
  void Alumnos(const std::string& nivel, const std::string& curso, int cuantos, const Valores& mas = {}) {
    for (int i = 0; i < cuantos; ++i) {
      Valores v = {{"EXPED", nivel + curso + std::to_string(i)}, {"TURNO", "D"}, {"NIVEL", nivel}, {"CURSO", curso}};
      v.insert(v.end(), mas.begin(), mas.end());
      Anadir(vtemp, "ALUMNOST", v);
    }
  }

  // Must stay declared before the two paths, which are initialised from it. The data folder is
  // only a path at this point: a test about an existing folder creates it first.
  test::TempDir programa;
  fs::path vtemp = programa.path() / "VTEMP";
  fs::path datos = programa.path() / "2024-25";
};

TEST_F(ImportarTest, LlenaLasTablasNumeradasYCortadasAlAnchoDelOrganizador) {
  Anadir(vtemp, "ASIGNOMT", {{"COD", "MATE"}, {"CODLARGO", "MATEMATICA"}, {"NOMBRE", "Matemáticas"}});
  Anadir(vtemp, "ASIGNOMT", {{"COD", "LENGUA"}, {"CODLARGO", "L1"}, {"NOMBRE", "Lengua"}});
  Anadir(vtemp, "PROFT", {{"ABREV", "GARCIA"}, {"NOMBRE", "García"}, {"DEPART", "Mates"}});
  Anadir(vtemp, "CURSOST", {{"ABREV", "1E"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "1"}});
  // REPITE is a logical field, so "T" is its stored form and is read back the same way.
  Alumnos("ESO", "1", 1, {{"NOMBRE", "Ana"}, {"OPCION", "A"}, {"REPITE", "T"}, {"ASIG1", "MATE"}});
  ImportarDatos(vtemp, datos);
  EXPECT_EQ(Columna(datos, "nomasg", "ABREV"), (std::vector<std::string>{"MATE", "LENG"}));
  // ABREV8 is taken from CODLARGO, not from COD, and cut at eight characters: MATEMATICA becomes
  // MATEMATI, while L1 is short enough to stay whole.
  EXPECT_EQ(Columna(datos, "nomasg", "ABREV8"), (std::vector<std::string>{"MATEMATI", "L1"}));
  EXPECT_EQ(Columna(datos, "nomasg", "N"), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Columna(datos, "prof", "ABREV"), std::vector<std::string>{"GARC"});
  // TNC joins shift, level and course, D + ESO + 1, and is the key that ties a student to a
  // course, so both tables must build it alike.
  EXPECT_EQ(Columna(datos, "cursos", "TNC"), std::vector<std::string>{"DESO1"});
  EXPECT_EQ(Columna(datos, "alum", "TNC"), std::vector<std::string>{"DESO1"});
  EXPECT_EQ(Columna(datos, "alum", "REPITE"), std::vector<std::string>{"T"});
  // Nothing in the exchange folder supplies ANULAR, so it is left blank rather than set to false.
  EXPECT_EQ(Columna(datos, "alum", "ANULAR"), std::vector<std::string>{""});
  EXPECT_TRUE(Columna(datos, "aulas", "ABREV").empty());   // no AULAT.DBF
  EXPECT_TRUE(Columna(datos, "grupos", "ABREV").empty());  // no GRUPT.DBF
  // These tables have no source in the exchange folder, yet they must exist and open with no
  // records.
  for (const char* vacia : {"tipos", "tipos2", "tipgrup", "tipgrup2", "conex"})
    EXPECT_EQ(dbf::Table(RutaTabla(datos, vacia)).recordCount(), 0) << vacia;
}

// ASIGCURT has no shift, so its rows are matched to courses by level and course alone. Two shifts
// of ESO 1 with two matching subjects give 2 x 2 = 4 rows, and FIS disappears because no course is
// ESO 2.
TEST_F(ImportarTest, CadaTurnoRecibeLasAsignaturasDeSuNivelYCursoConNumeracionSeguida) {
  Anadir(vtemp, "CURSOST", {{"ABREV", "1D"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "1"}});
  Anadir(vtemp, "CURSOST", {{"ABREV", "1N"}, {"TURNO", "N"}, {"NIVEL", "ESO"}, {"CURSO", "1"}});
  Anadir(vtemp, "ASIGCURT", {{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "MAT"}, {"HORAS", "4"}});
  Anadir(vtemp, "ASIGCURT", {{"NIVEL", "ESO"}, {"CURSO", "2"}, {"ASIG", "FIS"}, {"HORAS", "3"}});
  Anadir(vtemp, "ASIGCURT", {{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "LEN"}, {"HORAS", "3.5"}});
  ImportarDatos(vtemp, datos);
  // Rows are grouped by course in CURSOST order and, inside each, keep the order of ASIGCURT. N
  // runs on from 1 to 4 without starting again at the second course.
  EXPECT_EQ(Columna(datos, "asigcur", "TNC"), (std::vector<std::string>{"DESO1", "DESO1", "NESO1", "NESO1"}));
  EXPECT_EQ(Columna(datos, "asigcur", "ASIG"), (std::vector<std::string>{"MAT", "LEN", "MAT", "LEN"}));
  EXPECT_EQ(Columna(datos, "asigcur", "N"), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(Columna(datos, "asigcur", "HORAS"), (std::vector<std::string>{"4.0000", "3.5000", "4.0000", "3.5000"}));
  // TIPO and CUENTA are not in ASIGCURT; the import fills in these starting values itself.
  EXPECT_EQ(Columna(datos, "asigcur", "TIPO"), (std::vector<std::string>{"1", "1", "1", "1"}));
  EXPECT_EQ(Columna(datos, "asigcur", "CUENTA"), (std::vector<std::string>{"T", "T", "T", "T"}));
}

// The size is a whole division plus one, students / 30 + 1, so 29 give 1 group, 30 already give 2,
// 61 give 3 and an empty course still gets 1. An exact multiple of 30 therefore has one group more
// than it would strictly fill.
TEST_F(ImportarTest, ElDimensionadoDaUnGrupoMasPorCadaTreintaAlumnos) {
  struct Caso {
    const char* curso;
    int alumnos;
    int grupos;
  } casos[] = {{"1", 29, 1}, {"2", 30, 2}, {"3", 0, 1}, {"4", 61, 3}};
  for (const Caso& c : casos) {
    Anadir(vtemp, "CURSOST", {{"ABREV", c.curso}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", c.curso}});
    Anadir(vtemp, "ASIGCURT", {{"NIVEL", "ESO"}, {"CURSO", c.curso}, {"ASIG", "MAT"}});
    Anadir(vtemp, "ASIGCURT", {{"NIVEL", "ESO"}, {"CURSO", c.curso}, {"ASIG", "NADI"}});
    // With MAT in two slots, 29 students count as 58 places, and 58 / 30 + 1 makes 2 divisions
    // although the course has a single group.
    Alumnos("ESO", c.curso, c.alumnos, {{"ASIG1", "MAT"}, {"ASIG2", "MAT"}});  // two slots count twice
  }
  ImportarDatos(vtemp, datos);
  dbf::Table cursos(RutaTabla(datos, CURSOS)), asigcur(RutaTabla(datos, ASIGCUR));
  // Both tables are walked in step with the cases, which depends on the import keeping record
  // order: one course row per case, and two subject rows, MAT and then NADI. That is why asigcur
  // moves on twice in each turn.
  cursos.first();
  asigcur.first();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.curso);
    EXPECT_EQ(cursos.row().asInt("NGRUP"), c.grupos);
    EXPECT_EQ(cursos.row().asInt("MAXALUM"), 30);
    EXPECT_EQ(cursos.row().asInt(Campo("NMAXAL", c.grupos)), 30);
    // Only as many NMAXAL fields as the course has groups are filled; the one after the last stays
    // 0.
    EXPECT_EQ(cursos.row().asInt(Campo("NMAXAL", c.grupos + 1)), 0);
    // MAT: two slots per student; NADI: nobody.
    EXPECT_EQ(asigcur.row().asInt("NDIV"), 2 * c.alumnos / 30 + 1);
    EXPECT_EQ(asigcur.row().asInt("NPROF"), 2 * c.alumnos / 30 + 1);
    // For a subject NMAXAL also goes by the groups of the course, not by its divisions: with 61
    // students MAT has 122 / 30 + 1 = 5 divisions, but only the first 3 fields hold 30.
    EXPECT_EQ(asigcur.row().asInt(Campo("NMAXAL", c.grupos)), 30);
    EXPECT_EQ(asigcur.row().asInt(Campo("NMAXAL", c.grupos + 1)), 0);
    asigcur.next();
    // A subject nobody takes still gets one division and one teacher, from 0 / 30 + 1.
    EXPECT_EQ(asigcur.row().asInt("NDIV"), 1);
    EXPECT_EQ(asigcur.row().asInt("NPROF"), 1);
    cursos.next();
    asigcur.next();
  }
}

TEST_F(ImportarTest, LosGruposYLasAulasSeImportanCuandoExistenSusTablas) {
  dbf::Table::create(vtemp / "GRUPT.DBF", Texto({"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"}));
  dbf::Table::create(vtemp / "aulat.dbf", Texto({"ABREV", "NOMBRE", "EDIFICIO"}));
  Anadir(vtemp, "GRUPT", {{"ABREV", "1EAB"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "AB"}});
  Anadir(vtemp, "AULAT", {{"ABREV", "A1"}, {"NOMBRE", "Aula 1"}, {"EDIFICIO", "B"}});
  ImportarDatos(vtemp, datos);
  // GRUPO keeps one character, so AB becomes A, while TNCG is built from the uncut value and ends
  // in AB.
  EXPECT_EQ(Columna(datos, "grupos", "GRUPO"), std::vector<std::string>{"A"});
  EXPECT_EQ(Columna(datos, "grupos", "TNCG"), std::vector<std::string>{"DESO1AB"});
  EXPECT_EQ(Columna(datos, "aulas", "EDIFICIO"), std::vector<std::string>{"B"});
}

TEST_F(ImportarTest, ImportarEnUnaCarpetaExistenteSustituyeSusTablasYConservaLoDemas) {
  fs::create_directories(datos);
  CrearTablas(datos);
  Anadir(datos, "alum", {{"NOMBRE", "Antiguo"}});
  test::writeFileBytes(datos / "notas.txt", "del usuario");
  // CURSOST is empty in this test, so students whose course is not listed are imported all the
  // same.
  Alumnos("ESO", "1", 2);
  ImportarDatos(vtemp, datos);
  // Two rows, not three: the old student is replaced and not added to.
  EXPECT_EQ(Columna(datos, "alum", "NOMBRE").size(), 2u);
  EXPECT_EQ(test::readFileBytes(datos / "notas.txt"), "del usuario");
  for (const auto& e : fs::directory_iterator(programa.path()))  // the work folder is gone
    EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
}

TEST_F(ImportarTest, UnaTablaQueFaltaOEstaDanadaSeNombraYNoCambiaNada) {
  fs::create_directories(datos);
  CrearTablas(datos);
  Anadir(datos, "alum", {{"NOMBRE", "Antiguo"}});
  const auto datosAntes = Contenido(datos);
  struct Caso {
    const char* nombre;
    // The lambdas use the fixture's paths by reference and run only inside the loop, after the
    // exchange folder has been rebuilt.
    std::function<void()> estropear;
    const char* mensaje;
  } casos[] = {
      {"falta", [&] { fs::remove(vtemp / "ALUMNOST.DBF"); }, "«ALUMNOST.DBF»"},
      {"campo",
       [&] {
         dbf::Table::create(vtemp / "PROFT.DBF", Texto({"ABREV", "NOMBRE"}));
       },
       "DEPART"},
      {"dañada",
       [&] {
         std::string b = test::readFileBytes(vtemp / "CURSOST.DBF");
         // Twenty bytes end inside the 32-byte block that opens a DBF file, so not even the header
         // can be read whole.
         b.resize(20);
         test::writeFileBytes(vtemp / "CURSOST.DBF", b);
       },
       "«CURSOST.DBF»"},
      // Two rows of one course would make it twice, each with its subjects.
      {"curso dos veces",
       [&] {
         // The two rows differ in ABREV only. A course is identified by shift, level and course,
         // so they clash, and the message counts rows from 1.
         for (const char* abrev : {"2D", "2E"})
           Anadir(vtemp, "CURSOST", {{"ABREV", abrev}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "2"}});
       },
       "sus filas 1 y 2 son del mismo curso (D ESO 2)"},
  };
  for (Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Undoes the damage of the case before. The data folder is not rebuilt, so one snapshot taken
    // before the loop serves for all the cases.
    SetUp();  // a fresh exchange folder
    c.estropear();
    // Taken after the damage, so that the comparison shows the import leaves the exchange folder
    // exactly as it found it, faults included.
    const auto vtempAntes = Contenido(vtemp);
    try {
      ImportarDatos(vtemp, datos);
      ADD_FAILURE() << "imported";
    } catch (const ErrorGrupos& e) {
      EXPECT_NE(std::string(e.what()).find(c.mensaje), std::string::npos) << e.what();
    }
    EXPECT_EQ(Contenido(datos), datosAntes);
    EXPECT_EQ(Contenido(vtemp), vtempAntes);
    // The only entries are VTEMP and the data folder; a third would be something the refused
    // import left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(programa.path()), fs::directory_iterator()), 2);
  }
}

// Codes longer than the organizer's four characters that meet when cut (two
// teachers PACM and PACM1, two projects, three laboratories) stay apart with a
// counter; the subjects of courses follow their subject's code; the result
// names what was shortened.
TEST_F(ImportarTest, LosCodigosCortadosSiguenSiendoUnicos) {
  dbf::Table::create(vtemp / "AULAT.DBF", Texto({"ABREV", "NOMBRE", "EDIFICIO"}));
  // PACM1 is read before PACM on purpose of the order: a code that already fits keeps its place
  // even when a longer one that cuts to it comes first.
  for (const char* p : {"PACM1", "PACM", "GARCIA"}) Anadir(vtemp, "PROFT", {{"ABREV", p}, {"NOMBRE", p}});
  for (const char* a : {"PROYA", "PROYB", "MAT"}) Anadir(vtemp, "ASIGNOMT", {{"COD", a}, {"NOMBRE", a}});
  for (const char* a : {"LAB-1", "LAB-2", "LAB-3"}) Anadir(vtemp, "AULAT", {{"ABREV", a}});
  Anadir(vtemp, "CURSOST", {{"ABREV", "1B"}, {"TURNO", "D"}, {"NIVEL", "BAC"}, {"CURSO", "1"}});
  for (const char* a : {"MAT", "PROYB", "PROYA"})
    Anadir(vtemp, "ASIGCURT", {{"NIVEL", "BAC"}, {"CURSO", "1"}, {"ASIG", a}});
  const ResultadoImportacion r = ImportarDatos(vtemp, datos);
  // The counter takes the place of the last character, not an extra one: PACM1 would be PACM,
  // which is taken, so it becomes PAC1. Between codes that are all too long the first keeps the
  // plain cut, as PROYA does with PROY, and the next gets PRO1.
  EXPECT_EQ(Columna(datos, "prof", "ABREV"), (std::vector<std::string>{"PAC1", "PACM", "GARC"}));
  EXPECT_EQ(Columna(datos, "nomasg", "ABREV"), (std::vector<std::string>{"PROY", "PRO1", "MAT"}));
  EXPECT_EQ(Columna(datos, "aulas", "ABREV"), (std::vector<std::string>{"LAB-", "LAB1", "LAB2"}));
  // The course rows come in another order than the subjects, so each code must be looked up from
  // its whole form; cutting them afresh here would give PROY to PROYB.
  EXPECT_EQ(Columna(datos, "asigcur", "ASIG"), (std::vector<std::string>{"MAT", "PRO1", "PROY"}));
  using P = ResultadoImportacion::Cambios;
  // Only codes that changed are reported, so PACM and MAT are missing from these lists.
  EXPECT_EQ(r.Profesores, (P{{"PACM1", "PAC1"}, {"GARCIA", "GARC"}}));
  EXPECT_EQ(r.Asignaturas, (P{{"PROYA", "PROY"}, {"PROYB", "PRO1"}}));
  EXPECT_EQ(r.Aulas, (P{{"LAB-1", "LAB-"}, {"LAB-2", "LAB1"}, {"LAB-3", "LAB2"}}));
  const std::string aviso = AvisoImportacion(r);
  for (const char* parte : {"Profesores: PACM1 → PAC1, GARCIA → GARC.", "Asignaturas: PROYA → PROY, PROYB → PRO1.",
                            "Aulas: LAB-1 → LAB-, LAB-2 → LAB1, LAB-3 → LAB2."})
    EXPECT_NE(aviso.find(parte), std::string::npos) << aviso;
  EXPECT_EQ(AvisoImportacion({}), "");
  // The whole code of every short one is kept, table by table, in record order.
  std::vector<std::string> guardados;
  // Unlike the reported changes, the saved codes include those that were not cut, such as MAT=MAT.
  // The loop variable is a std::string so that the + below joins text.
  for (const std::string t : {"ASIGNOMT", "PROFT", "AULAT"})
    for (const auto& [corto, largo] : CodigosGuardados(datos, t)) guardados.push_back(t + ":" + corto + "=" + largo);
  EXPECT_EQ(guardados, (std::vector<std::string>{"ASIGNOMT:PROY=PROYA", "ASIGNOMT:PRO1=PROYB", "ASIGNOMT:MAT=MAT",
                                                 "PROFT:PAC1=PACM1", "PROFT:PACM=PACM", "PROFT:GARC=GARCIA",
                                                 "AULAT:LAB-=LAB-1", "AULAT:LAB1=LAB-2", "AULAT:LAB2=LAB-3"}));
}

// A four-character subject of a student that begins two longer codes names no
// one subject: the import is refused, naming them, and nothing changes.
TEST_F(ImportarTest, UnCodigoCortadoQueEmpiezaDosAsignaturasSeRechaza) {
  for (const char* a : {"ROBOTICA", "ROBOTIC2"}) Anadir(vtemp, "ASIGNOMT", {{"COD", a}});
  Anadir(vtemp, "CURSOST", {{"ABREV", "1E"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "1"}});
  Alumnos("ESO", "1", 1, {{"ASIG1", "ROBO"}});
  try {
    ImportarDatos(vtemp, datos);
    ADD_FAILURE() << "imported";
  } catch (const ErrorGrupos& e) {
    for (const char* parte : {"«ALUMNOST.DBF»", "\"ROBO\"", "ROBOTICA, ROBOTIC2",
                              "dé a esas asignaturas códigos que se distingan en sus cuatro primeras letras",
                              "con su código entero, y vuelva a importar."})
      EXPECT_NE(std::string(e.what()).find(parte), std::string::npos) << e.what();
  }
  // The data folder did not exist before, and a refused import must not leave even an empty one.
  EXPECT_FALSE(fs::exists(datos));
}

TEST(ImportarCentro, UnCentroDeVariosCursosSeImportaEntero) {
  test::TempDir programa;
  OpcionesCentro o;
  o.Cursos = 4;
  o.AlumnosPorCurso = 45;
  CentroEscrito centro = EscribirCentro(programa / "VTEMP", o);
  // The generated centre is imported into a folder that does not exist yet.
  ImportarDatos(programa / "VTEMP", programa / "curso");
  EXPECT_EQ(static_cast<int>(Columna(programa / "curso", "alum", "N").size()), centro.Alumnos);
  EXPECT_EQ(Columna(programa / "curso", "cursos", "TNC"), centro.TNC);
  // 45 students give 45 / 30 + 1 = 2 groups in each of the 4 courses, which agrees with the 8 rows
  // expected in grupos.
  EXPECT_EQ(Columna(programa / "curso", "cursos", "NGRUP"), (std::vector<std::string>(4, "2")));
  EXPECT_EQ(Columna(programa / "curso", "grupos", "ABREV").size(), 8u);
}

}  // namespace
}  // namespace vardes::grupos::prueba
