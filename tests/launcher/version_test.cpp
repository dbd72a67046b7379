// The texts of the version check: vi.txt, the echo answer, the version page's
// answer and the installer's name.
#include <gtest/gtest.h>

#include "launcher/version.h"
#include "tests/support/temp_dir.h"

namespace vardes::lanzador {
namespace {

TEST(VersionInstalada, TakesTheFirstSevenBytesUpToAZeroByte) {
  struct Caso {
    std::string contenido, esperado;
  } casos[] = {
      {"12.0.03", "12.0.03"},
      {"12.0.03\r\nmás texto", "12.0.03"},
      {"12.0.031", "12.0.03"},
      {std::string("12.0\0xyz", 8), "12.0"},
      {"12", "12"},
      {"", ""},
  };
  for (const auto& c : casos) {
    test::TempDir carpeta;
    test::writeFileBytes(carpeta / "vi.txt", c.contenido);
    const auto leida = LeerVersionInstalada(carpeta.path());
    ASSERT_TRUE(leida.has_value()) << c.contenido;
    EXPECT_EQ(*leida, c.esperado) << c.contenido;
  }
}

TEST(VersionInstalada, MissingFileGivesNothingAndNameCaseDoesNotMatter) {
  test::TempDir carpeta;
  EXPECT_FALSE(LeerVersionInstalada(carpeta.path()).has_value());
  test::writeFileBytes(carpeta / "VI.TXT", "12.0.04");
  EXPECT_EQ(LeerVersionInstalada(carpeta.path()).value_or("-"), "12.0.04");
}

TEST(VersionInstalada, Windows1252BytesArriveAsUtf8) {
  test::TempDir carpeta;
  test::writeFileBytes(carpeta / "vi.txt", "12\xBD");
  EXPECT_EQ(LeerVersionInstalada(carpeta.path()).value_or("-"), "12½");
}

TEST(Eco, BodyCarriesTheNumberAndOnlyTheExactNumberPasses) {
  EXPECT_EQ(CuerpoEco(4711), "&tocho=4711");
  EXPECT_TRUE(EcoCorrecto("123", 123));
  for (const char* respuesta : {"123\n", "123\r\n", " 123", "0123", "124", "", "<html>123</html>"}) {
    EXPECT_FALSE(EcoCorrecto(respuesta, 123)) << respuesta;
  }
}

TEST(VersionPublicada, OnlyDigitGroupsSeparatedByDotsUpToSevenCharacters) {
  for (const char* buena : {"12.0.05", "12", "1.2.3.4", "1234567"}) EXPECT_TRUE(VersionValida(buena)) << buena;
  for (const char* mala : {"", "12.0.05\n", "12.0.005", "12..05", ".12", "12.", "12.0.0a", "<html>", " 12"}) {
    EXPECT_FALSE(VersionValida(mala)) << mala;
  }
}

TEST(NombreDeLaActualizacion, SixthAndSeventhCharactersOfTheVersion) {
  EXPECT_EQ(NombreActualizacion("12.0.05"), "VWT12RE05G.EXE");
  EXPECT_EQ(NombreActualizacion("12.0.1"), "VWT12RE1G.EXE");
  EXPECT_EQ(NombreActualizacion("12.0"), "VWT12REG.EXE");
}

}  // namespace
}  // namespace vardes::lanzador
