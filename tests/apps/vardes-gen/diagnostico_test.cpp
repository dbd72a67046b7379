// The "diagnose" command: a data set read from disk, the diagnosis lines and
// the moves printed as the change dialog shows them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/archivo_datos.h"
#include "core/configuracion.h"
#include "platform/text.h"
#include "tests/apps/vardes-gen/orden_prueba.h"
#include "tests/generation/manual_apoyo.h"
#include "tests/support/temp_dir.h"

namespace vardes::prueba {
namespace {

struct Comando : ComandoGen {
  test::TempDir dir;
  int Ejecutar(std::vector<std::string> args) {
    args.insert(args.begin(), "diagnose");
    return ComandoGen::Ejecutar(std::move(args));
  }
};

// 1A's MAT hour with PEP; PEP is not to teach on Tuesday's third hour and
// teaches 1B there.
std::filesystem::path Escribir(const test::TempDir& dir, int& mat, int& len, const char* grupo2 = "1B",
                               const char* profe = "PEP") {
  Escenario e;
  const int g = e.Grupo("1A"), g2 = e.Grupo(grupo2), pep = e.Profe(profe);
  e.Codigo(e.m.ListaProfes[pep].Cuadro, 1, 2, 'x');
  mat = e.Bloque(e.Linea(e.Materia("MAT"), g, pep));
  len = e.Bloque(e.Linea(e.Materia("LEN"), g2, pep));
  e.Poner(len, 1, 2);
  const auto ruta = dir / "colegio.DAT";
  std::string error;
  EXPECT_TRUE(EscribirArchivoDatos(e.m, ruta, &error)) << error;
  return ruta;
}

// A kept state is diagnosed with its own settings ("X.V01.CFG"): the days as
// the state names them, not as the data set's settings name them now.
TEST(ComandoDiagnose, UnEstadoConservadoLeeSusPropiosAjustes) {
  Comando c;
  int mat = 0, len = 0;
  const auto ruta = Escribir(c.dir, mat, len);
  const auto estado = c.dir / "colegio.V01";
  std::filesystem::copy_file(ruta, estado);
  for (const auto& [archivo, martes] :
       {std::pair{c.dir / "colegio.CFG", "MARTES-C"}, std::pair{c.dir / "colegio.V01.CFG", "MARTES-E"}}) {
    Configuracion cfg;
    text::copyToField(cfg.NombresDias[1], martes);
    ASSERT_TRUE(SalvarConfig(cfg, 2, archivo));
  }
  ASSERT_EQ(c.Ejecutar({estado.string(), "--session", std::to_string(mat), "--day", "2", "--hour", "3"}), 0);
  EXPECT_NE(c.salida.find("-> MARTES-E(3.0)\n"), std::string::npos) << c.salida;
  // A state without settings of its own is read with the data set's.
  std::filesystem::remove(c.dir / "colegio.V01.CFG");
  ASSERT_EQ(c.Ejecutar({estado.string(), "--session", std::to_string(mat), "--day", "2", "--hour", "3"}), 0);
  EXPECT_NE(c.salida.find("-> MARTES-C(3.0)\n"), std::string::npos) << c.salida;
}

TEST(ComandoDiagnose, LineasYMovimientos) {
  Comando c;
  int mat = 0, len = 0;
  const auto ruta = Escribir(c.dir, mat, len);
  ASSERT_EQ(c.Ejecutar({ruta.string(), "--session", std::to_string(mat), "--day", "2", "--hour", "3"}), 0);
  const std::string& s = c.salida;
  EXPECT_NE(s.find("Para poner MAT  1A   PEP"), std::string::npos) << s;
  EXPECT_NE(s.find("-> MARTES(3.0)\n"), std::string::npos) << s;
  EXPECT_NE(s.find("\nCelda prohibida para el profesor PEP\n"), std::string::npos) << s;
  EXPECT_NE(s.find("\nEs necesario desplazar: \n - LEN  1B   PEP"), std::string::npos) << s;
  EXPECT_NE(s.find("Nº  Asig  Grup  Prof  Aula  Ses  Tip Conex Origen          Destino\n"), std::string::npos) << s;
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

// Characters before `pos` in a UTF-8 line ("Nº" counts as two).
std::size_t Columna(const std::string& linea, std::size_t pos) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < pos; ++i) n += (static_cast<unsigned char>(linea[i]) & 0xC0) != 0x80;
  return n;
}

TEST(ComandoDiagnose, NombresLargosNoDesplazanLasColumnas) {
  Comando c;
  int mat = 0, len = 0;
  const auto ruta = Escribir(c.dir, mat, len, "BACHILLER2", "LILIANASAN");
  ASSERT_EQ(c.Ejecutar({ruta.string(), "--session", std::to_string(mat), "--day", "2", "--hour", "3"}), 0);
  const std::string& s = c.salida;
  const std::size_t inicio = s.find("Nº");
  ASSERT_NE(inicio, std::string::npos) << s;
  std::vector<std::string> lineas;
  for (std::size_t p = inicio, q; p < s.size(); p = q + 1) {
    q = s.find('\n', p);
    lineas.push_back(s.substr(p, q - p));
  }
  ASSERT_EQ(lineas.size(), 3u) << s;
  // Every column starts where its heading does, whatever the names' lengths.
  const std::string& cabecera = lineas[0];
  auto columna = [&](const std::string& titulo) { return Columna(cabecera, cabecera.find(titulo)); };
  for (std::size_t k = 1; k < lineas.size(); ++k) {
    EXPECT_EQ(Columna(lineas[k], lineas[k].find("LILIANASAN")), columna("Prof")) << s;
    EXPECT_EQ(Columna(lineas[k], lineas[k].find("1.0")), columna("Ses")) << s;
  }
  // MAT goes to the cell; LEN leaves it.
  EXPECT_EQ(Columna(lineas[1], lineas[1].find("MARTES(3.0)")), columna("Destino")) << s;
  EXPECT_EQ(Columna(lineas[2], lineas[2].find("MARTES(3.0)")), columna("Origen")) << s;
  // Names separated by a blank, never glued to the next column.
  EXPECT_NE(lineas[2].find("BACHILLER2 LILIANASAN "), std::string::npos) << s;
}

TEST(ComandoDiagnose, ArgumentosYArchivosMalos) {
  Comando c;
  int mat = 0, len = 0;
  const auto ruta = Escribir(c.dir, mat, len);
  const std::string r = ruta.string();
  EXPECT_EQ(c.Ejecutar({r, "--session", "0", "--day", "2"}), 2);
  EXPECT_EQ(c.Ejecutar({r, "--session", "99", "--day", "1", "--hour", "1"}), 2);
  EXPECT_EQ(c.Ejecutar({r, "--session", "0", "--day", "6", "--hour", "1"}), 2);
  EXPECT_EQ(c.Ejecutar({r, "--session", "0", "--day", "1", "--hour", "7"}), 2);
  EXPECT_EQ(c.Ejecutar({r, "--session", "0", "--day", "1", "--hour", "1.2"}), 2);
  EXPECT_EQ(c.Ejecutar({r, "--session", "0", "--day", "1", "--hour", "1", "--bogus"}), 2);
  EXPECT_EQ(c.Ejecutar({(c.dir / "no.DAT").string(), "--session", "0", "--day", "1", "--hour", "1"}), 1);
  test::writeFileBytes(c.dir / "roto.DAT", "VARDES-VO.00E 1 2 3");
  EXPECT_EQ(c.Ejecutar({(c.dir / "roto.DAT").string(), "--session", "0", "--day", "1", "--hour", "1"}), 1);
  EXPECT_TRUE(c.salida.empty());
}

}  // namespace
}  // namespace vardes::prueba
