// The launcher's settings file, and the one delivered with the suite.
#include <gtest/gtest.h>

#include "launcher/ajustes.h"
#include "tests/support/temp_dir.h"

namespace vardes::lanzador {
namespace {

// The file in VARDES_DATA names both pages and still counts as unconfigured, because its server is
// empty. An administrator who fills in the server alone therefore gets a usable web section.
TEST(Ajustes, DeliveredFilePointsNowhereUntilAServerIsSet) {
  const Ajustes a = LeerAjustes(VARDES_DATA);
  EXPECT_FALSE(a.web.configurado());
  EXPECT_FALSE(a.ftp.configurado());
  EXPECT_TRUE(a.web.servidor.empty());
  EXPECT_TRUE(a.ftp.servidor.empty());
  EXPECT_TRUE(a.ftp.usuario.empty());
  // The page names are there for the administrator to keep or change.
  EXPECT_EQ(a.web.paginaEco, "/clt12/nada.php");
  EXPECT_EQ(a.web.paginaVersion, "/clt12/version.php");
  EXPECT_EQ(a.web.puerto, 80);
  EXPECT_EQ(a.ftp.puerto, 21);
}

// The temporary folder holds no settings file. Reading it must give ordinary defaults, with even
// the page names empty, and not an error.
TEST(Ajustes, MissingFileMeansNoServer) {
  test::TempDir carpeta;
  const Ajustes a = LeerAjustes(carpeta.path());
  EXPECT_FALSE(a.web.configurado());
  EXPECT_FALSE(a.ftp.configurado());
  EXPECT_TRUE(a.web.paginaEco.empty());
}

TEST(Ajustes, ReadsEveryKeyAndKeepsDefaultsForNumbersOutOfRange) {
  test::TempDir carpeta;
  // The file name, "[web]" and "servidor" differ in case from the spellings used in the last test,
  // so lookup has to ignore case. The byte 0xE1 is "á" in Latin-1, and the key comes back in the
  // encoding of this source.
  test::writeFileBytes(carpeta / "LANZADOR.INI",
                       "[web]\r\nservidor=www.ejemplo.es\r\nPuerto=8080\r\nUsuario=u\r\nClave=cl\xE1ve\r\n"
                       "PaginaEco=/e.php\r\nPaginaVersion=/v.php\r\n"
                       "[FTP]\r\nServidor=ftp.ejemplo.es\r\nPuerto=70000\r\nUsuario=f\r\nClave=g\r\n"
                       "[Red]\r\nSegundosEspera=3\r\n");
  const Ajustes a = LeerAjustes(carpeta.path());
  EXPECT_TRUE(a.web.configurado());
  EXPECT_EQ(a.web.servidor, "www.ejemplo.es");
  EXPECT_EQ(a.web.puerto, 8080);
  EXPECT_EQ(a.web.usuario, "u");
  EXPECT_EQ(a.web.clave, "cláve");
  EXPECT_EQ(a.web.paginaEco, "/e.php");
  EXPECT_EQ(a.web.paginaVersion, "/v.php");
  EXPECT_EQ(a.web.segundosEspera, 3);
  EXPECT_TRUE(a.ftp.configurado());
  EXPECT_EQ(a.ftp.servidor, "ftp.ejemplo.es");
  // 70000 exceeds the highest port, 65535, so the default 21 stays; a 16-bit wrap would have given
  // 4464.
  EXPECT_EQ(a.ftp.puerto, 21);
  EXPECT_EQ(a.ftp.usuario, "f");
  // The one wait under [Red] serves both services.
  EXPECT_EQ(a.ftp.segundosEspera, 3);
}

TEST(Ajustes, AServerWithoutItsPagesIsNoVersionService) {
  test::TempDir carpeta;
  test::writeFileBytes(carpeta / "Lanzador.ini", "[Web]\r\nServidor=www.ejemplo.es\r\n");
  EXPECT_FALSE(LeerAjustes(carpeta.path()).web.configurado());
}

}  // namespace
}  // namespace vardes::lanzador
