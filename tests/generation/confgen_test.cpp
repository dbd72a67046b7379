// The weight presets table.
#include <gtest/gtest.h>

#include "generation/confgen.h"
#include "tests/support/temp_dir.h"

namespace vardes {
namespace {

TEST(ConfGen, ElArchivoEntregadoTieneLosCuatroPreajustes) {
  std::string error;
  auto r = LeerConfGen(std::filesystem::path(VARDES_DATA) / ARCHIVO_CONFGEN, &error);
  ASSERT_TRUE(r) << error;
  const auto esperados = ConfGenInicial();
  ASSERT_EQ(r->size(), esperados.size());
  for (std::size_t k = 0; k < r->size(); ++k) {
    EXPECT_EQ((*r)[k].Descrip, esperados[k].Descrip);
    EXPECT_EQ((*r)[k].Pesos, esperados[k].Pesos);
  }
}

TEST(ConfGen, CrearAnadirYLeer) {
  test::TempDir dir;
  const auto ruta = dir / "confgen.DBF";
  ASSERT_TRUE(CrearConfGen(ruta, {{"Uno", {1, 2, 3, 4, 5}}}));
  ASSERT_TRUE(AnadirConfGen(ruta, {"Ponderaci\xC3\xB3n", {100, 0, 0, 50, 100}}));
  auto r = LeerConfGen(ruta);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->size(), 2u);
  EXPECT_EQ((*r)[1].Descrip, "Ponderaci\xC3\xB3n");
  EXPECT_EQ((*r)[1].Pesos.Ponder, 50);
  EXPECT_EQ((*r)[1].Pesos.Alter, 100);
  // Stored as Windows-1252.
  EXPECT_NE(test::readFileBytes(ruta).find("Ponderaci\xF3n"), std::string::npos);
}

TEST(ConfGen, UnaTablaDanadaOAjenaSeRechaza) {
  test::TempDir dir;
  std::string error;
  EXPECT_FALSE(LeerConfGen(dir / "falta.DBF", &error));
  EXPECT_FALSE(error.empty());
  test::writeFileBytes(dir / "corta.DBF", std::string("\x03\x7e\x0c", 3));
  EXPECT_FALSE(LeerConfGen(dir / "corta.DBF", &error));
  const std::string bytes = test::readFileBytes(std::filesystem::path(VARDES_DATA) / ARCHIVO_CONFGEN);
  test::writeFileBytes(dir / "truncada.DBF", bytes.substr(0, bytes.size() / 2));
  EXPECT_FALSE(LeerConfGen(dir / "truncada.DBF", &error));
}

}  // namespace
}  // namespace vardes
