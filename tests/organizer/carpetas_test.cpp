// Data folders: the list to choose from, names of new folders, the format of a
// folder, the copy under a new name, the old-format conversion and the tags of
// the first step.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "organizer/carpetas.h"
#include "organizer/conversion.h"
#include "organizer/error.h"
#include "tests/organizer/apoyo/anio_organizador.h"
#include "tests/organizer/prueba_grupos.h"

namespace vardes::grupos::prueba {
namespace {

using CarpetasTest = CarpetaGrupos;

TEST_F(CarpetasTest, LaListaMuestraLasCarpetasNormalesDelPrograma) {
  fs::create_directories(programa / "2023-24");
  fs::create_directories(programa / ".oculta");
  // It gets mode 0555, so a user other than root cannot write in it and the list has to leave it
  // out.
  fs::create_directories(programa / "solo lectura");
  ::chmod((programa / "solo lectura").c_str(), 0555);
  test::writeFileBytes(programa / "archivo.txt", "");
  // The link leads to a folder that is listed under its own name; only the folder may appear, not
  // the link.
  fs::create_directory_symlink(programa / "2023-24", programa / "enlace");
  const bool root = ::geteuid() == 0;  // root writes everywhere
  std::vector<std::string> esperado = {"2023-24", "2024-25"};
  if (root) esperado.push_back("solo lectura");
  // The whole vector is compared, so the order counts as well: by name, digits before letters.
  // EXPECT rather than ASSERT lets a failure still reach the chmod that gives the write permission
  // back.
  EXPECT_EQ(CarpetasDeDatos(programa.path()), esperado);
  ::chmod((programa / "solo lectura").c_str(), 0755);
}

// grupos started in a folder without data folders works in the user's working
// folder (made when missing); in one with a data folder, or in the working
// folder itself, it stays.
TEST_F(CarpetasTest, SinCarpetasDeDatosSeTrabajaEnLaCarpetaDelUsuario) {
  const fs::path home = programa / "Vardes";
  const fs::path otra = programa / "descargas";
  // A subfolder without tables: it does not count as a data folder, so starting in `otra` still
  // leads to `home`.
  fs::create_directories(otra / "fotos");
  EXPECT_EQ(CarpetaProgramaGrupos(otra, home), home);
  EXPECT_TRUE(fs::is_directory(home));
  // By now `home` exists and has no data folder in it either, yet starting there changes nothing:
  // nullopt means "stay".
  EXPECT_EQ(CarpetaProgramaGrupos(home, home), std::nullopt);
  EXPECT_EQ(CarpetaProgramaGrupos(programa.path(), home), std::nullopt) << "it holds the data folder 2024-25";
  std::string error;
  // A plain file where a parent folder is needed makes the creation of "archivo/Vardes" fail for
  // any user, root included. The nullopt that follows means failure, not "stay", and only the text
  // in `error` tells the two apart.
  test::writeFileBytes(programa / "archivo", "");
  EXPECT_EQ(CarpetaProgramaGrupos(otra, programa / "archivo" / "Vardes", &error), std::nullopt);
  EXPECT_FALSE(error.empty());
}

TEST(NombreCarpeta, SoloUnNombreSencilloEsUnaCarpetaDeDatos) {
  for (const char* bueno : {"2024-25", "Nuevos datos", "Curso 24 ñ"}) EXPECT_FALSE(ErrorNombreCarpeta(bueno)) << bueno;
  // Backslashes and drive letters are refused too, although a Linux file system would take them as
  // ordinary characters of a name.
  for (const char* malo : {"", "  ", ".", "..", "../fuera", "a/b", "a\\b", "C:datos", "/tmp", ".oculta"})
    EXPECT_TRUE(ErrorNombreCarpeta(malo)) << malo;
  // Longer than the 255 bytes that the usual Linux file systems allow for one name.
  EXPECT_TRUE(ErrorNombreCarpeta(std::string(300, 'x')));
}

TEST_F(CarpetasTest, ElFormatoSeReconocePorLosCamposDeCursos) {
  EXPECT_EQ(FormatoDatos(datos), FormatoCarpeta::Actual);
  EXPECT_EQ(FormatoDatos(programa / "nada"), FormatoCarpeta::Desconocido);
  // The lower-case table has to go first: where names are case-sensitive, it would stay beside
  // CURSOS.DBF and could be the one read.
  fs::remove(datos / "cursos.dbf");
  dbf::Table::create(datos / "CURSOS.DBF", {dbf::charField("ABREV", 3), dbf::charField("TNC", 9)});
  EXPECT_EQ(FormatoDatos(datos), FormatoCarpeta::Desconocido);
  // A table that cannot be read is an error, not an unknown format: FormatoDatos throws instead of
  // returning Desconocido.
  test::writeFileBytes(datos / "CURSOS.DBF", "no es una tabla");
  EXPECT_THROW(FormatoDatos(datos), ErrorGrupos);
}

TEST_F(CarpetasTest, SalvarComoCopiaLasTablasConSuMemoYNadaMas) {
  Anadir(datos, "cursos", {{"ABREV", "1E"}});
  test::writeFileBytes(datos / "notas.txt", "x");
  // Its text is no real index and no table OTRA is written here, yet it must be copied, while
  // notas.txt must not.
  test::writeFileBytes(datos / "OTRA.MDX", "índice");
  // The parent "nuevos" does not exist yet, so the copy has to make both levels.
  CopiarCarpetaDatos(datos, programa / "nuevos" / "copia");
  const fs::path copia = programa / "nuevos" / "copia";
  EXPECT_EQ(Columna(copia, "cursos", "ABREV"), std::vector<std::string>{"1E"});
  EXPECT_EQ(test::readFileBytes(copia / "tipgrup2.dbt"), test::readFileBytes(datos / "tipgrup2.dbt"));
  EXPECT_TRUE(fs::exists(copia / "OTRA.MDX"));
  EXPECT_FALSE(fs::exists(copia / "notas.txt"));
  ComprobarTablas(copia);
}

TEST_F(CarpetasTest, ElPrimerPasoAnadeLosTagsGrupoYOpcionUnaSolaVez) {
  Anadir(datos, "alum", {{"NOMBRE", "Ana"}, {"GRUPO", "B"}});
  Anadir(datos, "alum", {{"NOMBRE", "Luis"}, {"GRUPO", "A"}});
  AnadirTagsAlumnos(datos);
  const std::string despues = test::readFileBytes(datos / "alum.dbf");
  AnadirTagsAlumnos(datos);
  // The second call must leave the table's bytes as they were, not merely end with the same tags.
  EXPECT_EQ(test::readFileBytes(datos / "alum.dbf"), despues);
  dbf::Table t(RutaTabla(datos, ALUM));
  EXPECT_EQ(t.tags().size(), 6u);
  // The last argument reads the rows by the new GRUPO tag: Luis (A) comes before Ana (B), the
  // reverse of the order they were added in.
  EXPECT_EQ(Columna(datos, "alum", "NOMBRE", "GRUPO"), (std::vector<std::string>{"Luis", "Ana"}));
}

// An old-format ("T2") data folder written as that version of the program left it.
class ConversionTest : public ::testing::Test {
 protected:
  // Also called again by the test of damaged tables to start each case afresh, so it has to work
  // on a folder that already exists.
  void SetUp() override {
    fs::create_directories(datos);
    CrearTablasAntiguas(datos);
    test::writeFileBytes(datos / "ALUM.MDX", "the old program's index");
    Anadir(datos, "CURSOS",
           {{"N", "7"}, {"ABREV", "1E"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"TNC", "DESO1"}});
    Anadir(datos, "ASIGCUR",
           {{"N", "4"},
            {"TNC", "DESO1"},
            {"ASIG", "MAT"},
            {"HORAS", "3.5"},
            {"CUENTA", "T"},
            {"MOSTRAR", "F"},
            {"CONTADOR", "2"}});
    // N runs down from 40 to 10, so a conversion that renumbered or sorted the rows would show.
    // Only the first student repeats.
    for (int i = 0; i < 31; ++i)
      Anadir(datos, "ALUM",
             {{"N", std::to_string(40 - i)},
              {"NOMBRE", "Alumno " + std::to_string(i)},
              {"TNC", "DESO1"},
              {"REPITE", i == 0 ? "T" : "F"},
              {"ASIG1", "MAT"},
              {"DIV1", "B"},
              {"GRUPO", "AB"}});
  }

  // Declared before `datos`, whose initializer uses its path: members are initialized in the order
  // they are declared.
  test::TempDir programa;
  fs::path datos = programa.path() / "T2";
};

TEST_F(ConversionTest, ConservaLasFilasConSuNumeroYGuardaLasTablasOriginales) {
  // Taken before the conversion, to compare with what is kept in the originals' folder afterwards.
  const auto original = Contenido(datos);
  ASSERT_EQ(FormatoDatos(datos), FormatoCarpeta::Antiguo);
  TransformarFormatoAntiguo(datos);
  EXPECT_EQ(FormatoDatos(datos), FormatoCarpeta::Actual);
  EXPECT_EQ(Contenido(datos / CARPETA_ORIGINAL_T2), original);
  EXPECT_EQ(Columna(datos, "cursos", "N"), std::vector<std::string>{"7"});
  EXPECT_EQ(Columna(datos, "cursos", "NGRUP"), std::vector<std::string>{"2"});  // 31 students
  // The number is the same, 3.5, now shown with four decimals.
  EXPECT_EQ(Columna(datos, "asigcur", "HORAS"), std::vector<std::string>{"3.5000"});
  EXPECT_EQ(Columna(datos, "asigcur", "MOSTRAR"), std::vector<std::string>{"F"});
  EXPECT_EQ(Columna(datos, "asigcur", "CONTADOR"), std::vector<std::string>{"2"});
  EXPECT_EQ(Columna(datos, "asigcur", "NDIV"), std::vector<std::string>{"2"});
  // Fields that SetUp gives no value must come out empty, not filled with a zero or a default.
  for (const char* vacio : {"TIPO", "BLOPT", "NASALUM"})
    EXPECT_EQ(Columna(datos, "asigcur", vacio), std::vector<std::string>{""}) << vacio;
  const auto n = Columna(datos, "alum", "N");
  EXPECT_EQ(n.front(), "40");
  EXPECT_EQ(n.back(), "10");
  EXPECT_EQ(Columna(datos, "alum", "ANULAR"), std::vector<std::string>(31, "F"));
  EXPECT_EQ(Columna(datos, "alum", "REPITE").front(), "T");
  EXPECT_EQ(Columna(datos, "alum", "GRUPO").front(), "AB");
  EXPECT_EQ(Columna(datos, "alum", "DIV1").front(), "B");
  EXPECT_FALSE(fs::exists(datos / "ALUM.MDX"));
  ComprobarTablas(datos);  // the missing tables were made
  EXPECT_TRUE(dbf::Table::exists(datos / "tipgrup2.dbf"));
  EXPECT_THROW(TransformarFormatoAntiguo(datos), ErrorGrupos);  // converted once
}

TEST_F(ConversionTest, UnaTablaSinUnCampoODanadaSeNombraYNoCambiaNada) {
  struct Caso {
    const char* nombre;
    std::function<void()> estropear;
    const char* mensaje;
  } casos[] = {
      {"campo",
       [&] {
         dbf::Table::create(datos / "ASIGCUR.DBF", {dbf::smallIntField("N"), dbf::charField("TNC", 9)});
       },
       "«ASIGCUR.DBF» le falta el campo ASIG"},
      {"dañada",
       [&] {
         std::string b = test::readFileBytes(datos / "ALUM.DBF");
         // In a DBF header byte 4 is the low byte of the record count: 31 rows (0x1F) become 127
         // (0x7F), more than the file holds.
         b[4] = '\x7F';
         test::writeFileBytes(datos / "ALUM.DBF", b);
       },
       "«ALUM.DBF»"},
  };
  for (Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The cases share one folder, so the tables broken by the case before are written again first.
    SetUp();
    c.estropear();
    // Taken after the damage: the folder must stay as the failed conversion found it, broken table
    // included.
    const auto antes = Contenido(datos);
    try {
      TransformarFormatoAntiguo(datos);
      // Records the failure without throwing, so the comparison of the contents below still runs.
      ADD_FAILURE() << "converted";
    } catch (const ErrorGrupos& e) {
      EXPECT_NE(std::string(e.what()).find(c.mensaje), std::string::npos) << e.what();
    }
    EXPECT_EQ(Contenido(datos), antes);
  }
}

}  // namespace
}  // namespace vardes::grupos::prueba
