// The texts of the version check: vi.txt, the echo answer, the version page's
// answer and the installer's name.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "launcher/version.h"
#include "tests/support/temp_dir.h"

namespace vardes::lanzador {
namespace {

// Checks the text rules behind the update offer, with small files and literal answers in place of
// a server. The installed version comes from vi.txt and the published one from the version page,
// after an echo that must match exactly; comparing the two decides the offer, and the published
// version gives the installer's name. Local input is read leniently, cut and trimmed, while a
// malformed server answer is refused whole.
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
      {"12.0.3\n", "12.0.3"},
      {" 12.0\r\n", "12.0"},
  };
  // The cut comes before the trimming: " 12.0\r\n" is exactly seven bytes and gives "12.0", while
  // "12.0.031" loses its last digit. An empty file still gives a value, the empty text, unlike a
  // missing one.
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

TEST(VersionInstalada, APipeOrAFolderIsNotReadAndDoesNotHold) {
  test::TempDir carpeta;
  // Opening a pipe that has no writer blocks a plain read, so a reader that did not check the file
  // type would hang here instead of failing.
  ASSERT_EQ(::mkfifo((carpeta / "vi.txt").c_str(), 0600), 0);
  EXPECT_FALSE(LeerVersionInstalada(carpeta.path()).has_value());
  std::filesystem::remove(carpeta / "vi.txt");
  std::filesystem::create_directory(carpeta / "vi.txt");
  EXPECT_FALSE(LeerVersionInstalada(carpeta.path()).has_value());
}

TEST(VersionInstalada, Windows1252BytesArriveAsUtf8) {
  test::TempDir carpeta;
  // 0xBD is ½ in Windows-1252 and takes two bytes in UTF-8.
  test::writeFileBytes(carpeta / "vi.txt", "12\xBD");
  EXPECT_EQ(LeerVersionInstalada(carpeta.path()).value_or("-"), "12½");
}

TEST(Eco, BodyCarriesTheNumberAndOnlyTheExactNumberPasses) {
  EXPECT_EQ(CuerpoEco(4711), "&tocho=4711");
  EXPECT_TRUE(EcoCorrecto("123", 123));
  // The comparison is by text, not by value: "0123" is the same number and still fails, and so
  // does a trailing line break.
  for (const char* respuesta : {"123\n", "123\r\n", " 123", "0123", "124", "", "<html>123</html>"}) {
    EXPECT_FALSE(EcoCorrecto(respuesta, 123)) << respuesta;
  }
}

TEST(VersionPublicada, OnlyDigitGroupsSeparatedByDotsUpToSevenCharacters) {
  for (const char* buena : {"12.0.05", "12", "1.2.3.4", "1234567"}) EXPECT_TRUE(VersionValida(buena)) << buena;
  // "12.0.005" has well-formed groups but is eight characters long, one over the limit.
  for (const char* mala : {"", "12.0.05\n", "12.0.005", "12..05", ".12", "12.", "12.0.0a", "<html>", " 12"}) {
    EXPECT_FALSE(VersionValida(mala)) << mala;
  }
}

TEST(PaginaDeVersiones, VersionThenOptionalSizeAndSha256AroundWhiteSpace) {
  const std::string suma(64, 'a');
  const std::string sumaMayusculas(64, 'A');
  // A size of -1 and an empty sum mean that the page did not give them. They may come in either
  // order, and a sum in capitals is returned in lower case.
  struct Caso {
    std::string respuesta, version;
    long long tamano;
    std::string sha256;
  } casos[] = {
      {"12.0.05", "12.0.05", -1, ""},
      {"12.0.05\n", "12.0.05", -1, ""},
      {" 12.0.05\r\n", "12.0.05", -1, ""},
      {"12.0.05 300000", "12.0.05", 300000, ""},
      {"12.0.05\n" + sumaMayusculas + "\n", "12.0.05", -1, suma},
      {"12.0.05\n" + suma + "\n300000\n", "12.0.05", 300000, suma},
  };
  for (const auto& c : casos) {
    const auto v = LeerPaginaVersion(c.respuesta);
    ASSERT_TRUE(v.has_value()) << c.respuesta;
    EXPECT_EQ(v->version, c.version) << c.respuesta;
    EXPECT_EQ(v->tamano, c.tamano) << c.respuesta;
    EXPECT_EQ(v->sha256, c.sha256) << c.respuesta;
  }
  // An unknown word, a second size, a second sum or a sum of 65 digits voids the whole answer,
  // even though the version before it is valid.
  for (const std::string& mala :
       {std::string(""), std::string("\n"), std::string("<html>12.0.05</html>"), std::string("12.0.05 doce"),
        std::string("12.0.05 1 2"), "12.0.05 " + suma + "0", "12.0.05 " + suma + " " + suma}) {
    EXPECT_FALSE(LeerPaginaVersion(mala).has_value()) << mala;
  }
}

TEST(OfertaDeVersion, OnlyANewerVersionNumberOrADifferentText) {
  // Groups compare as numbers: 05 equals 5, 9 is below 10, and 12.1 beats 12.0.99 at the second
  // group. When either text is not a version, as "v12" or an empty one, any difference is enough
  // to offer.
  struct Caso {
    const char *instalada, *ultima;
    bool ofrecer;
  } casos[] = {
      {"12.0.03", "12.0.05", true}, {"12.0.05", "12.0.03", false}, {"12.0.05", "12.0.05", false},
      {"12.0.05", "12.0.5", false}, {"12.0.9", "12.0.10", true},   {"12.0", "12.0.1", true},
      {"12.0.1", "12.0", false},    {"12.1", "12.0.99", false},    {"12.0.05", "13", true},
      {"v12", "12.0.01", true},     {"12a", "12a", false},         {"", "12.0.05", true},
  };
  for (const auto& c : casos)
    EXPECT_EQ(OfrecerVersion(c.instalada, c.ultima), c.ofrecer) << c.instalada << " " << c.ultima;
}

TEST(NombreDeLaActualizacion, SixthAndSeventhCharactersOfTheVersion) {
  EXPECT_EQ(NombreActualizacion("12.0.05"), "VWT12RE05G.EXE");
  // Shorter versions give what they have: "12.0.1" has a sixth character but no seventh, and
  // "12.0" has neither.
  EXPECT_EQ(NombreActualizacion("12.0.1"), "VWT12RE1G.EXE");
  EXPECT_EQ(NombreActualizacion("12.0"), "VWT12REG.EXE");
}

}  // namespace
}  // namespace vardes::lanzador
