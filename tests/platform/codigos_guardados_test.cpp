// The kept short keys: written and read back by table, and the whole code
// behind a key by them, or without any by the keys the codes get now.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/codigos_guardados.h"
#include "tests/support/temp_dir.h"

using namespace vardes;
using codigos::ParesCodigos;

TEST(CodigosGuardados, SeEscribenYSeLeenPorTabla) {
  test::TempDir dir;
  const auto ruta = dir / "codigos.dbf";
  dbf::Table::create(ruta, codigos::CamposCodigosGuardados());
  const ParesCodigos asignaturas{{"MATE", "MATEM\xC1T"}, {"MAT1", "MATEM\xC1T2"}}, profes{{"PACM", "PACM1"}};
  {
    dbf::Table t(ruta, dbf::OpenMode::Exclusive);
    codigos::EscribirCodigosGuardados(t, {{"VIEJA", {{"X", "XX"}}}});
    codigos::EscribirCodigosGuardados(t, {{"ASIGNOMT", asignaturas}, {"PROFT", profes}});
  }
  dbf::Table t(ruta);
  // Written anew: the earlier rows are gone.
  EXPECT_EQ(codigos::LeerCodigosGuardados(t),
            (std::map<std::string, ParesCodigos>{{"ASIGNOMT", asignaturas}, {"PROFT", profes}}));
}

TEST(CodigosGuardados, ElCodigoDeUnaClaveSaleDeLasGuardadasOSinEllasDeLasDeAhora) {
  const std::vector<std::string> ahora{"PACM0", "PACM1", "PACM2"};
  // Kept when PACM0 was not there yet: PACM is still PACM1; the first pair of a key holds.
  const codigos::CodigosDeClaves guardadas({{"PACM", "PACM1"}, {"PAC1", "PACM2"}, {"PACM", "OTRO"}}, ahora);
  EXPECT_EQ(guardadas.Codigo("PACM"), "PACM1");
  EXPECT_EQ(guardadas.Codigo("PAC1"), "PACM2");
  EXPECT_EQ(guardadas.Codigo("PAC2"), std::nullopt);
  EXPECT_EQ(guardadas.Codigo(""), std::nullopt);
  // None kept: the keys ClavesCortas gives the codes as they are.
  const codigos::CodigosDeClaves nuevas({}, ahora);
  EXPECT_EQ(nuevas.Codigo("PACM"), "PACM0");
  EXPECT_EQ(nuevas.Codigo("PAC2"), "PACM2");
  EXPECT_EQ(codigos::ParesCortos(ahora), (ParesCodigos{{"PACM", "PACM0"}, {"PAC1", "PACM1"}, {"PAC2", "PACM2"}}));
}

TEST(CodigosGuardados, UnaTablaGuardaClavesDelAnchoDeSuColumna) {
  // Levels of a column of five characters, one of them longer.
  const ParesCodigos niveles = codigos::ParesCortos({"BACH1", "BACH10", "ESO"}, 5);
  EXPECT_EQ(niveles, (ParesCodigos{{"BACH1", "BACH1"}, {"BACH2", "BACH10"}, {"ESO", "ESO"}}));
  test::TempDir dir;
  const auto ruta = dir / "codigos.dbf";
  dbf::Table::create(ruta, codigos::CamposCodigosGuardados(5));
  {
    dbf::Table t(ruta, dbf::OpenMode::Exclusive);
    codigos::EscribirCodigosGuardados(t, {{"NIVEL", niveles}});
  }
  dbf::Table t(ruta);
  EXPECT_EQ(codigos::LeerCodigosGuardados(t).at("NIVEL"), niveles);
  EXPECT_EQ(codigos::CodigosDeClaves(niveles, {}).Codigo("BACH2"), "BACH10");
}
