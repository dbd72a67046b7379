// The user's working folder: created on first use and filled from the
// delivered files without ever overwriting the user's own.
#include <gtest/gtest.h>

#include "platform/home.h"
#include "tests/support/temp_dir.h"

namespace vardes {
namespace {

namespace fs = std::filesystem;

// `datos` plays the delivered folder and `raiz` the place where homes are kept. `casa` lies two
// levels below `raiz` and does not exist at the start, so prepare has to create the parent as
// well.
class CarpetaUsuarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(datos / "Plantillas" / "ESO");
    test::writeFileBytes(datos / "Castellano.IDI", "idioma entregado");
    test::writeFileBytes(datos / "Lanzador.ini", "ajustes entregados");
    test::writeFileBytes(datos / "Plantillas" / "ESO" / "1ESO.DBF", "plantilla");
  }
  test::TempDir datos, raiz;
  // Built from `raiz`, which therefore has to be declared before it.
  fs::path casa = raiz / "Vardes" / "usuario";
};

TEST_F(CarpetaUsuarioTest, FirstUseCreatesTheFolderWithEveryDeliveredFile) {
  std::string error;
  ASSERT_TRUE(home::prepare(casa, datos.path(), &error)) << error;
  EXPECT_EQ(test::readFileBytes(casa / "Castellano.IDI"), "idioma entregado");
  EXPECT_EQ(test::readFileBytes(casa / "Lanzador.ini"), "ajustes entregados");
  EXPECT_EQ(test::readFileBytes(casa / "Plantillas" / "ESO" / "1ESO.DBF"), "plantilla");
  // The launcher's settings hold passwords: the user alone reads them.
  EXPECT_EQ(fs::status(casa / "Lanzador.ini").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(CarpetaUsuarioTest, UsersFilesStayInAnySpellingAndMissingOnesAreAdded) {
  // The user's folder and language file are in lower case, while the delivered ones are
  // "Plantillas" and "Castellano.IDI". On a file system that tells case apart these are different
  // names, so prepare has to match them without regard to case.
  fs::create_directories(casa / "plantillas");
  test::writeFileBytes(casa / "castellano.idi", "idioma del usuario");
  test::writeFileBytes(casa / "Lanzador.ini", "ajustes del administrador");
  ASSERT_TRUE(home::prepare(casa, datos.path()));
  EXPECT_EQ(test::readFileBytes(casa / "castellano.idi"), "idioma del usuario");
  EXPECT_FALSE(fs::exists(casa / "Castellano.IDI"));
  EXPECT_EQ(test::readFileBytes(casa / "Lanzador.ini"), "ajustes del administrador");
  // The missing template goes into the user's existing "plantillas"; a second folder in the
  // delivered spelling would split the user's files between two places.
  EXPECT_EQ(test::readFileBytes(casa / "plantillas" / "ESO" / "1ESO.DBF"), "plantilla");
  EXPECT_FALSE(fs::exists(casa / "Plantillas"));
  // A second start changes nothing.
  ASSERT_TRUE(home::prepare(casa, datos.path()));
  EXPECT_EQ(test::readFileBytes(casa / "Lanzador.ini"), "ajustes del administrador");
}

TEST_F(CarpetaUsuarioTest, FailuresAreReportedInWords) {
  std::string error;
  // Here the source is missing; below, the destination cannot be made because an ordinary file
  // already has its name. The two messages differ, so the user can tell which folder is at fault.
  EXPECT_FALSE(home::prepare(casa, raiz / "no-existe", &error));
  EXPECT_NE(error.find("No se encuentra la carpeta de archivos"), std::string::npos) << error;
  test::writeFileBytes(raiz / "archivo", "x");
  EXPECT_FALSE(home::prepare(raiz / "archivo", datos.path(), &error));
  EXPECT_NE(error.find("No se pudo crear la carpeta de trabajo"), std::string::npos) << error;
}

TEST(CarpetaEntregada, BuiltInFolderWhenNoneLiesBesideTheProgram) {
  // The path comes back as given although it does not exist, so the caller cannot take the result
  // as proof that the folder is there.
  EXPECT_EQ(home::deliveredData("/x/data"), fs::path("/x/data"));
}

}  // namespace
}  // namespace vardes
