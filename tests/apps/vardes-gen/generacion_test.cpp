// vardes-gen runs on small synthetic schools written to disk: warnings of the
// pre-generation checks and --no-warnings, the output folder tried before the
// run, the reasons of unplaced sessions, the temporary program folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/archivo_datos.h"
#include "core/configuracion.h"
#include "core/modelo.h"
#include "platform/text.h"
#include "testing/escuela_factible.h"
#include "testing/synthetic_school.h"
#include "tests/apps/vardes-gen/orden_prueba.h"
#include "tests/support/temp_dir.h"

namespace vardes::prueba {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A small feasible school; `cambiar` edits it before it is written.
fs::path EscribirEscuela(const test::TempDir& dir, const std::string& nombre,
                         const std::function<void(Modelo&)>& cambiar = {}) {
  auto m = NuevoModelo();
  EXPECT_TRUE(m);
  sintetica::OpcionesEscuela o;
  o.Grupos = 2;
  o.Profes = 4;
  o.Aulas = 3;
  o.Sesiones = 40;
  o.Semilla = 2;
  sintetica::AjustarEscuelaFactible(*m, sintetica::ConstruirEscuela(*m, o));
  if (cambiar) cambiar(*m);
  const fs::path ruta = dir / nombre;
  std::string error;
  EXPECT_TRUE(EscribirArchivoDatos(*m, ruta, &error)) << error;
  return ruta;
}

// Group 0 may only have classes on Monday: fewer free cells than class hours,
// a warning of the pre-generation checks and no data error.
void GrupoSoloLunes(Modelo& m) {
  TRecurso& g = m.ListaGrupos[0];
  std::memset(g.Cuadro, 'x', MAX_CELDAS);
  std::memset(g.Cuadro, '.', std::size_t(m.CeldasDia()));
}

const fs::path DATOS_CON_ERRORES = fs::path(VARDES_FIXTURES) / "datos" / "dat" / "actual_O.dat";

// The temporary folder the command uses ($TMPDIR) and $VARDES_ROOT, set for
// the test and put back after it.
struct Generacion : ::testing::Test {
  test::TempDir dir;
  ComandoGen c;
  fs::path temporal = dir / "tmp";
  std::string tmpAntes, raizAntes;

  void SetUp() override {
    fs::create_directories(temporal);
    tmpAntes = Entorno("TMPDIR");
    raizAntes = Entorno("VARDES_ROOT");
    ::setenv("TMPDIR", temporal.c_str(), 1);
    ::setenv("VARDES_ROOT", (dir / "raiz").c_str(), 1);
  }
  void TearDown() override {
    Reponer("TMPDIR", tmpAntes);
    Reponer("VARDES_ROOT", raizAntes);
  }
  static std::string Entorno(const char* n) { return std::getenv(n) ? std::getenv(n) : ""; }
  static void Reponer(const char* n, const std::string& v) {
    if (v.empty())
      ::unsetenv(n);
    else
      ::setenv(n, v.c_str(), 1);
  }
  // The program folders the command left in the temporary folder.
  int CarpetasDejadas() const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(temporal))
      n += e.path().filename().string().rfind("vardes-gen-", 0) == 0;
    return n;
  }
};

// ---------------------------------------------------------------------------
// Errors and warnings of the checks

TEST_F(Generacion, AdvertenciasDetienenSinLaOpcionYNoConElla) {
  const fs::path escuela = EscribirEscuela(dir, "avisos.DAT", GrupoSoloLunes);
  ASSERT_EQ(c.Ejecutar({escuela.string(), "--mode", "PonerTodas", "--seed", "1"}), SALIDA_FALTAS) << c.errores;
  const Json parada = UltimaLinea(c.salida);
  EXPECT_TRUE(parada["data_errors"].empty()) << c.salida;
  ASSERT_FALSE(parada["warnings"].empty()) << c.salida;
  EXPECT_EQ(parada["warnings"][0]["table"], "GRUPOS");
  EXPECT_NE(c.errores.find("advertencias"), std::string::npos) << c.errores;
  EXPECT_NE(c.errores.find("--no-warnings"), std::string::npos) << c.errores;

  ASSERT_EQ(c.Ejecutar({escuela.string(), "--mode", "PonerTodas", "--seed", "1", "--no-warnings"}), SALIDA_HECHO)
      << c.errores;
  const Json hecha = UltimaLinea(c.salida);
  EXPECT_EQ(hecha["finished"], true);
  EXPECT_EQ(hecha["sessions"], 40);
}

// After a day was inserted the settings name the third day "Día 3": the
// warnings of the checks name it so, as the window does; a data set without
// settings has the language's names.
using NombresDiasTrasEstructura = Generacion;

TEST_F(NombresDiasTrasEstructura, LasAdvertenciasNombranLosDiasDelArchivo) {
  const struct {
    const char* que;
    bool ajustes;
    const char* dia;
  } casos[] = {{"with its settings", true, "Día 3"}, {"without settings", false, "Miércoles"}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.que);
    // No teacher may teach the third day's first hour: every group warns.
    const fs::path escuela =
        EscribirEscuela(dir, std::string("dias") + (k.ajustes ? "A" : "B") + ".DAT", [](Modelo& m) {
          for (int i = 0; i < m.NumProfes; ++i) std::memset(m.ListaProfes[i].Cuadro + 2 * m.Horas * 2, 'x', 2);
        });
    if (k.ajustes) {
      Configuracion cfg;
      const char* const dias[] = {"Lunes",
                                  "Martes",
                                  "D\xED"
                                  "a 3",
                                  "Mi\xE9rcoles",
                                  "Jueves",
                                  "Viernes",
                                  "S\xE1"
                                  "bado"};
      for (int d = 0; d < 7; ++d) text::copyToField(cfg.NombresDias[d], dias[d]);
      ASSERT_TRUE(SalvarConfig(cfg, 2, RutaConfigDatos(escuela)));
    }
    ASSERT_EQ(c.Ejecutar({escuela.string(), "--mode", "PonerTodas", "--seed", "1"}), SALIDA_FALTAS) << c.errores;
    const Json parada = UltimaLinea(c.salida);
    ASSERT_FALSE(parada["warnings"].empty()) << c.salida;
    const std::string texto = parada["warnings"][0]["text"];
    EXPECT_NE(texto.find(std::string(", dia ") + k.dia + " a hora: 1.0"), std::string::npos) << texto;
  }
}

TEST_F(Generacion, ErroresDeLosDatosDetienenConOSinLaOpcion) {
  for (const bool sinAdvertencias : {false, true}) {
    std::vector<std::string> args = {DATOS_CON_ERRORES.string(), "--mode", "PonerTodas", "--seed", "1"};
    if (sinAdvertencias) args.push_back("--no-warnings");
    ASSERT_EQ(c.Ejecutar(args), SALIDA_FALTAS) << c.errores;
    const Json parada = UltimaLinea(c.salida);
    EXPECT_FALSE(parada["data_errors"].empty()) << c.salida;
    EXPECT_TRUE(parada["warnings"].empty()) << c.salida;
    EXPECT_NE(c.errores.find("los datos tienen errores"), std::string::npos) << c.errores;
  }
}

// ---------------------------------------------------------------------------
// Unplaced sessions

TEST_F(Generacion, CadaSesionSinColocarDiceElMotivoEnPalabras) {
  const fs::path escuela = EscribirEscuela(dir, "avisos.DAT", GrupoSoloLunes);
  ASSERT_EQ(c.Ejecutar({escuela.string(), "--mode", "PonerTodas", "--seed", "1", "--no-warnings"}), SALIDA_HECHO);
  const Json j = UltimaLinea(c.salida);
  ASSERT_GT(j["unplaced"].get<int>(), 0);
  ASSERT_EQ(j["unplaced_sessions"].size(), j["unplaced"].get<std::size_t>());
  for (const Json& s : j["unplaced_sessions"]) {
    // Beside the counters, the same causes in words, the most frequent first.
    const std::string explicacion = s["explanation"];
    EXPECT_EQ(explicacion.rfind("Celdas rechazadas: ", 0), 0u) << explicacion;
    EXPECT_GT(s["reason"]["preferences"].get<int>(), 0);
    EXPECT_NE(explicacion.find("celda prohibida o no deseada (preferencias) ("), std::string::npos) << explicacion;
    EXPECT_NE(c.salida.find("sin colocar: " + s["text"].get<std::string>() + ": " + explicacion + "\n"),
              std::string::npos);
  }
}

// ---------------------------------------------------------------------------
// Output file

TEST_F(Generacion, UnaSalidaQueNoSePuedeEscribirSeRechazaAntesDeGenerar) {
  const fs::path escuela = EscribirEscuela(dir, "escuela.DAT");
  test::writeFileBytes(dir / "archivo", "x");
  fs::create_directories(dir / "carpeta");
  const fs::path salidas[] = {dir / "no" / "existe" / "salida.DAT", dir / "archivo" / "salida.DAT", dir / "carpeta"};
  for (const fs::path& salida : salidas) {
    EXPECT_EQ(c.Ejecutar({escuela.string(), "--mode", "PonerTodas", "-o", salida.string()}), SALIDA_SIN_SALIDA)
        << salida;
    EXPECT_EQ(c.salida, "") << "nothing ran for " << salida;
    EXPECT_NE(c.errores.find(salida.string()), std::string::npos) << c.errores;
    EXPECT_EQ(CarpetasDejadas(), 0);
  }
  EXPECT_FALSE(fs::exists(dir / "carpeta" / "salida.DAT"));
  // A writable one is written after the run.
  const fs::path buena = dir / "salida.DAT";
  ASSERT_EQ(c.Ejecutar({escuela.string(), "--mode", "PonerTodas", "--seed", "1", "-o", buena.string()}), SALIDA_HECHO)
      << c.errores;
  EXPECT_TRUE(fs::is_regular_file(buena));
  for (const auto& e : fs::directory_iterator(dir.path()))
    EXPECT_NE(e.path().filename().string().rfind(".vardes-gen", 0), 0u) << "a probe file was left: " << e.path();
}

// ---------------------------------------------------------------------------
// The temporary program folder

TEST_F(Generacion, LaCarpetaDeProgramaSeBorraEnCadaSalidaSalvoConKeep) {
  const fs::path escuela = EscribirEscuela(dir, "escuela.DAT");
  const fs::path avisos = EscribirEscuela(dir, "avisos.DAT", GrupoSoloLunes);
  // A finished run, a run the data checks stop, one the warnings stop, a refused file.
  EXPECT_EQ(c.Ejecutar({escuela.string(), "--mode", "PonerTodas", "--seed", "1"}), SALIDA_HECHO);
  EXPECT_EQ(c.Ejecutar({DATOS_CON_ERRORES.string(), "--mode", "PonerTodas"}), SALIDA_FALTAS);
  EXPECT_EQ(c.Ejecutar({avisos.string(), "--mode", "PonerTodas"}), SALIDA_FALTAS);
  EXPECT_EQ(c.Ejecutar({(dir / "no.DAT").string(), "--mode", "PonerTodas"}), SALIDA_RECHAZADO);
  EXPECT_EQ(CarpetasDejadas(), 0);
  EXPECT_EQ(Entorno("VARDES_ROOT"), (dir / "raiz").string());

  EXPECT_EQ(c.Ejecutar({avisos.string(), "--mode", "PonerTodas", "--keep"}), SALIDA_FALTAS);
  EXPECT_EQ(CarpetasDejadas(), 1);
  EXPECT_NE(c.errores.find("carpeta de programa conservada: " + (temporal / "vardes-gen-").string()), std::string::npos)
      << c.errores;
  EXPECT_EQ(Entorno("VARDES_ROOT"), (dir / "raiz").string());
}

// The folders of runs that were killed (their lock is gone) are removed by
// the next run; a kept folder is not.
TEST_F(Generacion, LasCarpetasDeEjecucionesMuertasSeQuitan) {
  const fs::path escuela = EscribirEscuela(dir, "avisos.DAT", GrupoSoloLunes);
  for (const char* muerta : {"vardes-gen-Ab12Cd", "vardes-gen-zzzzzz"}) {
    fs::create_directories(temporal / muerta / "raiz");
    test::writeFileBytes(temporal / muerta / "asig.dbf", std::string(1000, 'x'));
  }
  ASSERT_EQ(c.Ejecutar({escuela.string(), "--mode", "PonerTodas", "--keep"}), SALIDA_FALTAS);
  ASSERT_EQ(CarpetasDejadas(), 1);  // only the one kept
  EXPECT_EQ(c.Ejecutar({escuela.string(), "--mode", "PonerTodas"}), SALIDA_FALTAS);
  EXPECT_EQ(CarpetasDejadas(), 1);
}

}  // namespace
}  // namespace vardes::prueba
