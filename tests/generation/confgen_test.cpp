// The weight presets table.
#include <gtest/gtest.h>

#include "generation/confgen.h"
#include "generation/parametros.h"
#include "tests/support/temp_dir.h"

namespace vardes {
namespace {

// Ties the delivered table to the built-in presets, record by record and in the same order, so a
// change to either one must be made in the other too.
TEST(ConfGen, ElArchivoEntregadoTieneLosCuatroPreajustes) {
  std::string error;
  auto r = LeerConfGen(std::filesystem::path(VARDES_DATA) / ARCHIVO_CONFGEN, &error);
  ASSERT_TRUE(r) << error;
  const auto esperados = ConfGenInicial();
  // Stops here on a different count, because the loop indexes both lists with the same k.
  ASSERT_EQ(r->size(), esperados.size());
  for (std::size_t k = 0; k < r->size(); ++k) {
    EXPECT_EQ((*r)[k].Descrip, esperados[k].Descrip);
    EXPECT_EQ((*r)[k].Pesos, esperados[k].Pesos);
  }
}

// Covers a round trip: one record from creation and one appended. The accented name goes in and
// comes back as UTF-8, two bytes for the letter, while the file holds the single byte F3.
TEST(ConfGen, CrearAnadirYLeer) {
  test::TempDir dir;
  const auto ruta = dir / "confgen.DBF";
  ASSERT_TRUE(CrearConfGen(ruta, {{"Uno", {1, 2, 3, 4, 5}}}));
  ASSERT_TRUE(AnadirConfGen(ruta, {"Ponderaci\xC3\xB3n", {100, 0, 0, 50, 100}}));
  auto r = LeerConfGen(ruta);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->size(), 2u);
  EXPECT_EQ((*r)[1].Descrip, "Ponderaci\xC3\xB3n");
  // The value 50 occurs only once among the five weights, so a shifted column would show here.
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
  // Three bytes end inside the fixed 32-byte header of a DBF file, so the reader has to notice the
  // shortage before using any header field.
  test::writeFileBytes(dir / "corta.DBF", std::string("\x03\x7e\x0c", 3));
  EXPECT_FALSE(LeerConfGen(dir / "corta.DBF", &error));
  const std::string bytes = test::readFileBytes(std::filesystem::path(VARDES_DATA) / ARCHIVO_CONFGEN);
  test::writeFileBytes(dir / "truncada.DBF", bytes.substr(0, bytes.size() / 2));
  EXPECT_FALSE(LeerConfGen(dir / "truncada.DBF", &error));
}

// ---------------------------------------------------------------------------
// The run window's files in the program folder

namespace fs = std::filesystem;

// A program folder with the delivered files, spelt in other letter cases.
struct CarpetaConArchivos {
  test::TempDir dir;
  // The names differ in case from those the program asks for, such as CONFGEN.dbf for
  // ARCHIVO_CONFGEN, so the tests that load this folder also require a lookup that ignores case.
  CarpetaConArchivos() {
    fs::copy_file(fs::path(VARDES_DATA) / "nodos1.tvw", dir / "NODOS1.TVW");
    fs::copy_file(fs::path(VARDES_DATA) / "nodos2.tvw", dir / "nodos2.tvw");
    fs::copy_file(fs::path(VARDES_DATA) / ARCHIVO_CONFGEN, dir / "CONFGEN.dbf");
  }
};

TEST(ArchivosVentana, LosArchivosDeLaCarpetaSustituyenALasCopiasYElAsistenteAnadeAlArchivo) {
  CarpetaConArchivos c;
  // The folder's files are what the window shows: a presets table of one
  // record and a normal-search tree without "Ponderación".
  ASSERT_TRUE(CrearConfGen(c.dir / "CONFGEN.dbf", {{"Propio", {10, 20, 30, 40, 50}}}));
  ArbolCondiciones arbol = ArbolNodos1();
  ASSERT_TRUE(BuscarCondicion(arbol, Condicion::Ponderacion));
  // The later check that Ponderacion is absent relies on the first node being the one that carries
  // it; the assertion above makes sure it was there to remove.
  arbol.Nodos.erase(arbol.Nodos.begin());
  ASSERT_TRUE(EscribirArchivoCondiciones(c.dir / "NODOS1.TVW", arbol));

  VentanaGeneracion v;
  EXPECT_TRUE(CargarArchivosVentana(v, c.dir.path()).empty());
  ASSERT_EQ(v.ConfGen.size(), 1u);
  EXPECT_EQ(v.ConfGen[0].Descrip, "Propio");
  // The path keeps the spelling found on disk, so later additions go to that file and not to a
  // second one.
  EXPECT_EQ(v.ArchivoConfGen, c.dir / "CONFGEN.dbf");
  ParametrosGeneracion p;
  CargarCondiciones(v, p);
  EXPECT_FALSE(BuscarCondicion(v.Arbol, Condicion::Ponderacion));
  // The normal search took its tree from the altered NODOS1.TVW; switching to advanced must
  // replace it with the tree of nodos2.tvw, which still has the condition.
  CambiarAvanzada(v, p, true);
  EXPECT_TRUE(BuscarCondicion(v.Arbol, Condicion::Ponderacion));

  // A preset the wizard adds is in the file, so the next start has it; one
  // the table holds already is not added again.
  std::string error;
  EXPECT_TRUE(AplicarAsistente(v, p, Preajuste::Media2, false, &error)) << error;
  EXPECT_TRUE(AplicarAsistente(v, p, Preajuste::Media2, false, &error)) << error;
  // A second window reads the folder afresh, which proves the preset is on disk and not just in
  // the first window's memory. Two applications leave two records: Propio and a single Media2.
  VentanaGeneracion otra;
  CargarArchivosVentana(otra, c.dir.path());
  ASSERT_EQ(otra.ConfGen.size(), 2u);
  EXPECT_EQ(otra.ConfGen[1].Pesos, DatosDePreajuste(Preajuste::Media2).Pesos);
}

TEST(ArchivosVentana, UnArchivoQueFaltaOEstaDanadoDejaLaCopiaInternaYLoDice) {
  CarpetaConArchivos c;
  fs::remove(c.dir / "nodos2.tvw");
  const std::string bytes = test::readFileBytes(c.dir / "CONFGEN.dbf");
  test::writeFileBytes(c.dir / "CONFGEN.dbf", bytes.substr(0, bytes.size() / 2));
  VentanaGeneracion v;
  // Emptied first, so that the count checked after loading can only come from the loader putting
  // the internal copy back.
  v.ConfGen.clear();
  const std::vector<std::string> avisos = CargarArchivosVentana(v, c.dir.path());
  ASSERT_EQ(avisos.size(), 2u);
  EXPECT_EQ(avisos[0], "No se encuentra el archivo nodos2.tvw en la carpeta del programa: se usa la copia interna.");
  // A prefix match, since the reason in parentheses comes from the reader and is not fixed here.
  EXPECT_EQ(avisos[1].rfind("El archivo confgen.DBF de la carpeta del programa no se puede leer (", 0), 0u)
      << avisos[1];
  EXPECT_EQ(v.Nodos2.Nodos.size(), ArbolNodos2().Nodos.size());
  EXPECT_EQ(v.ConfGen.size(), ConfGenInicial().size());
  // The damaged table is never written to: the wizard's preset stays in memory.
  ParametrosGeneracion p;
  // Emptied again so that the one entry counted below is the preset the wizard adds.
  // AplicarAsistente still reports success although nothing goes to disk.
  v.ConfGen.clear();
  EXPECT_TRUE(AplicarAsistente(v, p, Preajuste::Alta, false));
  EXPECT_EQ(v.ConfGen.size(), 1u);
  // Compared inside EXPECT_TRUE, so a failure does not print the binary contents.
  EXPECT_TRUE(test::readFileBytes(c.dir / "CONFGEN.dbf") == bytes.substr(0, bytes.size() / 2));
}

}  // namespace
}  // namespace vardes
