// The tools' frame: the command line, what each outcome does to the flag and
// the window, and the answer in Vardewin.ini.
#include <gtest/gtest.h>

#include "platform/ini.h"
#include "tests/transfer/apoyo.h"
#include "transfer/common/marco.h"

namespace vardes::transfer::prueba {
namespace {

// Two tables of cases run through LeerLineaOrdenes and DesenlaceDe, and each row's expected fields
// are compared with what comes back. The last test needs a scratch Entorno in place first, because
// EscribirTransformado is handed the value alone and no folder. It then reads the ini back through
// IniFile to see both the new answer and the untouched keys.
TEST(LineaOrdenesTest, TwoArgumentsMeanTheGeneratorStartedTheTool) {
  struct Caso {
    std::vector<std::string> args;
    bool delGenerador;
    std::string verbo;
    std::optional<std::uint64_t> ventana;
  };
  // What counts is the number of arguments left once --respuestas and its value are taken out: the
  // last row passes four and still has two. A second argument that is not hexadecimal keeps
  // delGenerador true and only leaves ventana empty, while three arguments give no ventana even
  // though "1" would parse. An unknown verb such as "borrar" passes through without an error.
  const Caso casos[] = {
      {{"exportar", "0012ABCD"}, true, "exportar", 0x0012ABCD},
      {{"IMPORTAR", "0x1f"}, true, "importar", 0x1F},
      {{"exportar", "no-hex"}, true, "exportar", std::nullopt},
      {{"borrar", "00000001"}, true, "borrar", 1},
      {{"exportar"}, false, "exportar", std::nullopt},
      {{"exportar", "1", "2"}, false, "exportar", std::nullopt},
      {{}, false, "", std::nullopt},
      {{"exportar", "--respuestas", "r.ini", "00000002"}, true, "exportar", 2},
  };
  for (const Caso& c : casos) {
    LineaOrdenes l = LeerLineaOrdenes(c.args);
    EXPECT_EQ(l.delGenerador, c.delGenerador) << c.args.size();
    EXPECT_EQ(l.verbo, c.verbo);
    EXPECT_EQ(l.ventana, c.ventana);
    EXPECT_TRUE(l.error.empty());
  }
  EXPECT_EQ(LeerLineaOrdenes({"exportar", "--respuestas=r.ini"}).respuestas, fs::path("r.ini"));
  // An option without its value and an unknown option are both reported in error, whereas a wrong
  // verb is not.
  EXPECT_FALSE(LeerLineaOrdenes({"--respuestas"}).error.empty());
  EXPECT_FALSE(LeerLineaOrdenes({"--otra"}).error.empty());
  for (const char* ayuda : {"--help", "-h"}) {
    EXPECT_TRUE(LeerLineaOrdenes({ayuda}).ayuda) << ayuda;
    EXPECT_TRUE(LeerLineaOrdenes({"exportar", ayuda}).ayuda) << ayuda;
    EXPECT_FALSE(LeerLineaOrdenes({}).ayuda);
  }
}

TEST(DesenlaceTest, FlagAndWindowByOutcome) {
  struct Caso {
    Resultado r;
    bool delGenerador;
    std::optional<int> bandera;
    bool cerrar, desactivar;
  };
  // The three effects vary separately. FaltaEntrada and FaltaArchivo both give -1, but only the
  // first closes the window, and only under the generator. Incompleto closes even without it.
  // HechoConFaltas shares desactivar with Hecho yet answers -1.
  const Caso casos[] = {
      {Resultado::Hecho, true, 1, true, true},
      {Resultado::Hecho, false, 1, false, true},
      {Resultado::FaltaEntrada, true, -1, true, false},
      {Resultado::FaltaEntrada, false, -1, false, false},
      {Resultado::EntradaErronea, true, -1, true, false},
      {Resultado::FaltaTabla, true, std::nullopt, false, false},
      {Resultado::FaltaArchivo, true, -1, false, false},
      {Resultado::HechoConFaltas, true, -1, true, true},
      {Resultado::Incompleto, false, std::nullopt, true, false},
      {Resultado::Fallo, true, std::nullopt, false, false},
      {Resultado::EnCurso, true, std::nullopt, false, false},
  };
  for (const Caso& c : casos) {
    Desenlace d = DesenlaceDe(c.r, c.delGenerador);
    EXPECT_EQ(d.bandera, c.bandera) << static_cast<int>(c.r);
    EXPECT_EQ(d.cerrar, c.cerrar) << static_cast<int>(c.r);
    EXPECT_EQ(d.desactivar, c.desactivar) << static_cast<int>(c.r);
  }
}

// The answer goes into the program folder's Vardewin.ini, keeping what else it holds.
TEST(TransformadoTest, WrittenIntoTheProgramFoldersIni) {
  Entorno e;
  // The file is seeded in capitals, with a 0 that the write must replace.
  test::writeFileBytes(e.Programa() / "VARDEWIN.INI",
                       "[Path]\r\nPath=/datos\r\n[Transformadores]\r\nTransformado=0\r\n");
  ASSERT_TRUE(EscribirTransformado(-1));
  IniFile ini(e.Programa() / "VARDEWIN.INI");
  EXPECT_EQ(ini.readInteger("Transformadores", "Transformado", 0), -1);
  EXPECT_EQ(ini.readString("Path", "Path", ""), "/datos");
  // Where file names are case-sensitive, a second file in mixed case would split the answer from
  // the settings, so the existing one must be found whatever its case.
  EXPECT_FALSE(fs::exists(e.Programa() / "Vardewin.ini"));
}

}  // namespace
}  // namespace vardes::transfer::prueba
