// Which folder the generator works in.
#include <gtest/gtest.h>

#include "core/carpeta_programa.h"
#include "tests/support/temp_dir.h"

namespace vardes {
namespace {

namespace fs = std::filesystem;

TEST(CarpetaPrograma, UnaCarpetaConAlgunArchivoDelProgramaLoEs) {
  struct Caso {
    const char* archivo;  // nullptr: nothing in the folder
    bool esPrograma;
  };
  const Caso casos[] = {{nullptr, false},       {"notas.txt", false}, {"castellano.idi", true}, {"Ingles.IDI", true},
                        {"VARDEWIN.cfg", true}, {"ASIG.DBF", true},   {"nomasg.dbf", true},     {"horario.dat", false}};
  for (const Caso& c : casos) {
    test::TempDir dir;
    if (c.archivo) test::writeFileBytes(dir / c.archivo, "x");
    EXPECT_EQ(EsCarpetaPrograma(dir.path()), c.esPrograma) << (c.archivo ? c.archivo : "(empty)");
  }
  // A folder whose name looks like a language file is not one.
  test::TempDir dir;
  fs::create_directory(dir / "Castellano.IDI");
  EXPECT_FALSE(EsCarpetaPrograma(dir.path()));
}

TEST(CarpetaPrograma, FueraDeUnaCarpetaDelProgramaSeTrabajaEnLaCarpetaDeTrabajo) {
  test::TempDir raiz;
  const fs::path entregados = fs::path(VARDES_DATA);
  const fs::path home = raiz / "Vardes";
  fs::create_directories(raiz / "escritorio");
  // A program folder is kept.
  fs::create_directories(raiz / "programa");
  test::writeFileBytes(raiz / "programa" / "Castellano.IDI", "[Otros]\n");
  EXPECT_FALSE(CarpetaProgramaAlternativa(raiz / "programa", home, entregados));
  EXPECT_FALSE(fs::exists(home));
  // Any other folder gives the working folder, made and filled.
  std::string error;
  const auto otra = CarpetaProgramaAlternativa(raiz / "escritorio", home, entregados, &error);
  ASSERT_TRUE(otra) << error;
  EXPECT_EQ(*otra, home);
  EXPECT_TRUE(fs::exists(home / "Castellano.IDI"));
  EXPECT_TRUE(fs::exists(home / "nodos1.tvw"));
  EXPECT_TRUE(fs::is_empty(raiz / "escritorio"));
  // A working folder that cannot be made: said, and the program stays.
  test::writeFileBytes(raiz / "archivo", "x");
  EXPECT_FALSE(CarpetaProgramaAlternativa(raiz / "escritorio", raiz / "archivo" / "Vardes", entregados, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace vardes
