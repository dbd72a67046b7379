// What vardes-gen does with its output and when it is stopped: -o refused
// when it is empty, names the input (unless --overwrite-input says so) or
// cannot be written; written through a link; SIGINT and SIGTERM stop a long
// run as the time limit does, writing what was placed and leaving nothing
// behind.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "core/archivo_datos.h"
#include "core/colocacion.h"
#include "core/modelo.h"
#include "testing/escuela_factible.h"
#include "testing/synthetic_school.h"
#include "tests/apps/vardes-gen/orden_prueba.h"
#include "tests/support/programa.h"
#include "tests/support/temp_dir.h"

namespace vardes::prueba {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A feasible synthetic school of `sesiones` sessions, written unplaced.
fs::path EscribirEscuela(const fs::path& ruta, int sesiones) {
  auto m = NuevoModelo();
  EXPECT_TRUE(m);
  sintetica::OpcionesEscuela o = sintetica::OpcionesPorSesiones(sesiones);
  o.Semilla = 1;
  sintetica::AjustarEscuelaFactible(*m, sintetica::ConstruirEscuela(*m, o));
  std::string error;
  EXPECT_TRUE(EscribirArchivoDatos(*m, ruta, &error)) << error;
  return ruta;
}

// Sessions and placed sessions of a data-set file, as the program counts them.
CuentaSesiones Contar(const fs::path& ruta) {
  auto m = NuevoModelo();
  EXPECT_TRUE(m);
  const ResultadoLectura r = LeerArchivoDatos(ruta, *m);
  EXPECT_TRUE(r.ok()) << ruta << ": " << r.detalle;
  return r.ok() ? ContarSesiones(*m) : CuentaSesiones{};
}

// The names in a folder, hidden ones included.
std::vector<std::string> Nombres(const fs::path& carpeta) {
  std::vector<std::string> v;
  for (const auto& e : fs::directory_iterator(carpeta)) v.push_back(e.path().filename().string());
  std::sort(v.begin(), v.end());
  return v;
}

// The temporary folder of the command ($TMPDIR) inside the test's folder.
struct Salida : ::testing::Test {
  test::TempDir dir;
  fs::path temporal = dir / "tmp";
  fs::path datos = dir / "datos";
  std::string tmpAntes;
  ComandoGen c;

  void SetUp() override {
    fs::create_directories(temporal);
    fs::create_directories(datos);
    if (const char* t = std::getenv("TMPDIR")) tmpAntes = t;
    ::setenv("TMPDIR", temporal.c_str(), 1);
  }
  void TearDown() override {
    if (tmpAntes.empty())
      ::unsetenv("TMPDIR");
    else
      ::setenv("TMPDIR", tmpAntes.c_str(), 1);
  }
};

// ---------------------------------------------------------------------------
// -o

TEST_F(Salida, UnaSalidaVaciaOQueEsLaEntradaSeRechazaSinTocarNada) {
  const fs::path escuela = EscribirEscuela(datos / "escuela.DAT", 40);
  const std::string original = test::readFileBytes(escuela);
  fs::create_symlink(escuela, datos / "enlace.DAT");
  fs::create_directories(datos / "sub");
  test::writeFileBytes(datos / "solo.DAT", "protegido");
  fs::permissions(datos / "solo.DAT", fs::perms::owner_read);
  struct Caso {
    const char* que;
    std::string salida;
    int estado;
    std::string mensaje;
  } casos[] = {
      {"empty -o", "", SALIDA_ARGUMENTOS, "-o necesita el nombre de un archivo"},
      {"the input", escuela.string(), SALIDA_ARGUMENTOS, "--overwrite-input"},
      {"the input by another path", (datos / "sub" / ".." / "escuela.DAT").string(), SALIDA_ARGUMENTOS,
       "--overwrite-input"},
      {"a link to the input", (datos / "enlace.DAT").string(), SALIDA_ARGUMENTOS, "--overwrite-input"},
      {"a read-only file", (datos / "solo.DAT").string(), SALIDA_SIN_SALIDA, "es de solo lectura"},
      {"a folder", (datos / "sub").string(), SALIDA_SIN_SALIDA, "es una carpeta"},
      {"a missing folder", (datos / "no" / "x.DAT").string(), SALIDA_SIN_SALIDA, "no existe"},
  };
  for (const auto& caso : casos) {
    EXPECT_EQ(c.Ejecutar({escuela.string(), "--mode", "PonerTodas", "--seed", "1", "-o", caso.salida}), caso.estado)
        << caso.que << ": " << c.errores;
    EXPECT_EQ(c.salida, "") << caso.que << ": nothing ran";
    EXPECT_NE(c.errores.find(caso.mensaje), std::string::npos) << caso.que << ": " << c.errores;
    EXPECT_EQ(test::readFileBytes(escuela), original) << caso.que;
    EXPECT_TRUE(fs::is_empty(temporal)) << caso.que;
  }
  EXPECT_EQ(test::readFileBytes(datos / "solo.DAT"), "protegido");
  EXPECT_EQ(Nombres(datos), (std::vector<std::string>{"enlace.DAT", "escuela.DAT", "solo.DAT", "sub"}));
  EXPECT_EQ(Contar(escuela).Colocadas, 0);

  // Asked for in so many words, the result replaces the input.
  ASSERT_EQ(c.Ejecutar(
                {escuela.string(), "--mode", "PonerTodas", "--seed", "1", "-o", escuela.string(), "--overwrite-input"}),
            SALIDA_HECHO)
      << c.errores;
  EXPECT_EQ(Contar(escuela).Colocadas, 40);
  EXPECT_TRUE(fs::is_symlink(datos / "enlace.DAT"));
}

TEST_F(Salida, UnaSalidaQueEsUnEnlaceSeEscribeEnSuArchivo) {
  const fs::path escuela = EscribirEscuela(datos / "escuela.DAT", 40);
  fs::create_directories(dir / "resultados");
  test::writeFileBytes(dir / "resultados" / "r.DAT", "anterior");
  fs::create_symlink("../resultados/r.DAT", datos / "salida.DAT");
  ASSERT_EQ(
      c.Ejecutar({escuela.string(), "--mode", "PonerTodas", "--seed", "1", "-o", (datos / "salida.DAT").string()}),
      SALIDA_HECHO)
      << c.errores;
  EXPECT_TRUE(fs::is_symlink(datos / "salida.DAT"));
  EXPECT_EQ(Contar(dir / "resultados" / "r.DAT").Colocadas, 40);
  EXPECT_EQ(Nombres(dir / "resultados"), std::vector<std::string>{"r.DAT"});
}

// ---------------------------------------------------------------------------
// SIGINT and SIGTERM

// A long full run on a large school, stopped by each signal once its search
// is under way: it ends at once with the status of a stopped run, the output
// holds the sessions placed so far, the input is as it was, and neither the
// temporary program folder nor a temporary file of the output is left.
TEST_F(Salida, UnaSenalDetieneLaEjecucionEscribeLoColocadoYNoDejaNada) {
  const fs::path escuela = EscribirEscuela(datos / "grande.DAT", 3000);
  const std::string original = test::readFileBytes(escuela);
  for (const int senal : {SIGINT, SIGTERM}) {
    const fs::path resultado = datos / ("resultado" + std::to_string(senal) + ".DAT");
    test::Programa p(VARDES_GEN_BIN,
                     {escuela.string(), "--mode", "PonerTodas", "--seed", "1", "--preset", "Alta", "--no-warnings",
                      "-o", resultado.string()},
                     dir / "salida.txt", dir / "errores.txt");
    // The search is under way some time after the program folder appeared:
    // the tables and checks take about as long again as reading the school
    // (a loaded machine slows both alike).
    const auto inicio = std::chrono::steady_clock::now();
    while (fs::is_empty(temporal) && std::chrono::steady_clock::now() - inicio < std::chrono::seconds(60))
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(fs::is_empty(temporal)) << "the program folder never appeared";
    std::this_thread::sleep_for(std::chrono::seconds(3) + 3 * (std::chrono::steady_clock::now() - inicio));
    const auto senalada = std::chrono::steady_clock::now();
    ASSERT_EQ(::kill(p.pid(), senal), 0);
    const int estado = p.esperar();
    const double tardanza = std::chrono::duration<double>(std::chrono::steady_clock::now() - senalada).count();

    const std::string salida = test::readFileBytes(dir / "salida.txt");
    ASSERT_TRUE(WIFEXITED(estado)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(estado), SALIDA_HECHO) << test::readFileBytes(dir / "errores.txt");
    EXPECT_LT(tardanza, 20.0) << "the run did not stop at once";
    const auto fin = salida.find_last_not_of('\n');
    const Json j = Json::parse(salida.substr(salida.rfind('\n', fin) + 1));
    EXPECT_EQ(j["interrupted"], true) << senal;
    EXPECT_EQ(j["finished"], false) << senal;
    EXPECT_NE(salida.find("(detenida por una señal)"), std::string::npos) << salida.substr(0, 200);
    const int colocadas = j["placed"];
    EXPECT_GT(colocadas, 0) << "the signal came before the search";
    EXPECT_LT(colocadas, 3000) << "the run ended before the signal";
    EXPECT_EQ(Contar(resultado).Colocadas, colocadas) << senal;
    EXPECT_EQ(test::readFileBytes(escuela), original) << senal;
    EXPECT_TRUE(fs::is_empty(temporal)) << Nombres(temporal).front();
  }
  EXPECT_EQ(Nombres(datos), (std::vector<std::string>{"grande.DAT", "resultado15.DAT", "resultado2.DAT"}));
}

}  // namespace
}  // namespace vardes::prueba
