// The "diagnose" command: a data set read from disk, the diagnosis lines and
// the moves printed as the change dialog shows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/archivo_datos.h"
#include "generation/diagnostico_cli.h"
#include "tests/generation/manual_apoyo.h"
#include "tests/support/temp_dir.h"

namespace vardes::prueba {
namespace {

// Runs the command inside the test process and keeps the standard output of the latest run.
struct Comando {
  test::TempDir dir;
  std::string salida;
  int Ejecutar(std::vector<std::string> args) {
    args.insert(args.begin(), "diagnose");
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which is a copy owned by this call. Nothing may
    // be added to args after this loop, or they could dangle.
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int r = EjecutarDiagnostico(int(argv.size()), argv.data());
    salida = testing::internal::GetCapturedStdout();
    // Fetching the text also ends the capture. It is discarded so that error output does not mix
    // with the lines under test.
    testing::internal::GetCapturedStderr();
    return r;
  }
};

// 1A's MAT hour with PEP; PEP is not to teach on Tuesday's third hour and
// teaches 1B there.
std::filesystem::path Escribir(const test::TempDir& dir, int& mat, int& len) {
  Escenario e;
  const int g = e.Grupo("1A"), g2 = e.Grupo("1B"), pep = e.Profe("PEP");
  e.Codigo(e.m.ListaProfes[pep].Cuadro, 1, 2, 'x');
  // Left without a cell, so this is the block to place; mat and len return the session indices
  // that the command line takes.
  mat = e.Bloque(e.Linea(e.Materia("MAT"), g, pep));
  len = e.Bloque(e.Linea(e.Materia("LEN"), g2, pep));
  e.Poner(len, 1, 2);
  const auto ruta = dir / "colegio.DAT";
  std::string error;
  // EXPECT rather than ASSERT: ASSERT returns without a value, which does not compile in a
  // function that returns a path.
  EXPECT_TRUE(EscribirArchivoDatos(e.m, ruta, &error)) << error;
  return ruta;
}

TEST(ComandoDiagnose, LineasYMovimientos) {
  Comando c;
  int mat = 0, len = 0;
  const auto ruta = Escribir(c.dir, mat, len);
  // Day and hour count from 1 on the command line: 2 and 3 are cell (1, 2), where LEN was placed
  // and PEP is forbidden.
  ASSERT_EQ(c.Ejecutar({ruta.string(), "--session", std::to_string(mat), "--day", "2", "--hour", "3"}), 0);
  const std::string& s = c.salida;
  EXPECT_NE(s.find("Para poner MAT  1A   PEP"), std::string::npos) << s;
  EXPECT_NE(s.find("-> MARTES(3.0)\n"), std::string::npos) << s;
  EXPECT_NE(s.find("\nCelda prohibida para el profesor PEP\n"), std::string::npos) << s;
  EXPECT_NE(s.find("\nEs necesario desplazar: \n - LEN  1B   PEP"), std::string::npos) << s;
  EXPECT_NE(s.find("Nº  Asig  Grup  Prof  Aula  Ses  Tip Conex Origen          Destino\n"), std::string::npos) << s;
  // The block to place has a destination but no origin; the displaced LEN in the next line has an
  // origin but no destination.
  EXPECT_NE(s.find("  1 MAT   1A    PEP         1.0                            MARTES(3.0)\n"), std::string::npos) << s;
  EXPECT_NE(s.find("  2 LEN   1B    PEP         1.0            MARTES(3.0)\n"), std::string::npos) << s;
  // The placed LEN hour dragged to Friday's first hour: it leaves its cell first.
  ASSERT_EQ(c.Ejecutar({ruta.string(), "--session", std::to_string(len), "--day", "5", "--hour", "1.5"}), 0);
  EXPECT_NE(c.salida.find("-> VIERNES(1.5)\n"), std::string::npos) << c.salida;
  EXPECT_NE(c.salida.find("  1 LEN   1B    PEP         1.0            MARTES(3.0)\n"), std::string::npos) << c.salida;
  EXPECT_NE(c.salida.find("  2 LEN   1B    PEP         1.0                            VIERNES(1.5)\n"),
            std::string::npos)
      << c.salida;
}

// Exit code 2 stands for arguments that are missing, out of range or unknown, 1 for a data file
// that is absent or unreadable.
TEST(ComandoDiagnose, ArgumentosYArchivosMalos) {
  Comando c;
  int mat = 0, len = 0;
  const auto ruta = Escribir(c.dir, mat, len);
  const std::string r = ruta.string();
  EXPECT_EQ(c.Ejecutar({r, "--session", "0", "--day", "2"}), 2);
  EXPECT_EQ(c.Ejecutar({r, "--session", "99", "--day", "1", "--hour", "1"}), 2);
  EXPECT_EQ(c.Ejecutar({r, "--session", "0", "--day", "6", "--hour", "1"}), 2);
  // The day has six hours, so 7 is out of range. In the next call 1.2 is refused because hours go
  // in halves; 1.5 is accepted above.
  EXPECT_EQ(c.Ejecutar({r, "--session", "0", "--day", "1", "--hour", "7"}), 2);
  EXPECT_EQ(c.Ejecutar({r, "--session", "0", "--day", "1", "--hour", "1.2"}), 2);
  EXPECT_EQ(c.Ejecutar({r, "--session", "0", "--day", "1", "--hour", "1", "--bogus"}), 2);
  EXPECT_EQ(c.Ejecutar({(c.dir / "no.DAT").string(), "--session", "0", "--day", "1", "--hour", "1"}), 1);
  test::writeFileBytes(c.dir / "roto.DAT", "VARDES-VO.00E 1 2 3");
  EXPECT_EQ(c.Ejecutar({(c.dir / "roto.DAT").string(), "--session", "0", "--day", "1", "--hour", "1"}), 1);
  // Looks at the last run only, since each run replaces the captured text.
  EXPECT_TRUE(c.salida.empty());
}

}  // namespace
}  // namespace vardes::prueba
