// The online check against a version service started on the loopback interface.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "launcher/comprobacion.h"
#include "tests/launcher/apoyo/servidores.h"
#include "tests/support/temp_dir.h"

namespace vardes::lanzador {
namespace {

using prueba::ServidorPython;
using Json = nlohmann::json;

// Each check gets its own server process and session, but `carpeta` and `registro` last for the
// whole test. A test that runs several checks and counts requests has to remove the log between
// them.
class ComprobacionTest : public ::testing::Test {
 protected:
  // Starts the service with these options and runs the check with n = 123.
  Comprobacion Comprobar(std::vector<std::string> opciones, const char* instalada = "12.0.03",
                         const std::function<void(AjustesWeb&)>& ajustar = nullptr) {
    // Null writes no vi.txt, which means "nothing installed" only if no earlier check in the same
    // test wrote one.
    if (instalada) test::writeFileBytes(carpeta / "vi.txt", instalada);
    opciones.insert(opciones.end(), {"--registro", registro.string()});
    // Lives until the function returns, and its destructor waits for the process, so the log is
    // finished when Peticiones reads it.
    ServidorPython servicio("servidor_http.py", opciones);
    AjustesWeb web = prueba::WebLocal(servicio.puerto());
    // Changes to the settings have to come before the session is built from them.
    if (ajustar) ajustar(web);
    SesionWeb sesion(web);
    return ComprobarEnLinea(sesion, carpeta.path(), 123);
  }
  std::vector<Json> Peticiones() const {
    std::vector<Json> p;
    for (const auto& l : prueba::LineasRegistro(registro)) p.push_back(Json::parse(l));
    return p;
  }

  test::TempDir carpeta;
  test::TempDir servidor;
  // Kept outside `carpeta`, so the log never lies among the files of the folder being checked.
  std::filesystem::path registro = servidor / "registro.jsonl";
};

TEST_F(ComprobacionTest, NewerVersionOffersItsInstallerAfterTwoFormPosts) {
  const Comprobacion c = Comprobar({"--version", "12.0.05"});
  EXPECT_EQ(c.resultado, Resultado::HayNueva);
  EXPECT_EQ(c.instalada, "12.0.03");
  EXPECT_EQ(c.ultima, "12.0.05");
  // The name takes the first and last parts of the published version as written: "12.0.05" gives
  // 12 and 05.
  EXPECT_EQ(c.nombre, "VWT12RE05G.EXE");

  const auto p = Peticiones();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0]["metodo"], "POST");
  EXPECT_EQ(p[0]["ruta"], "/clt12/nada.php");
  // The check sends n in this field and goes on only if the same number comes back. The leading
  // ampersand is part of the expected body.
  EXPECT_EQ(p[0]["cuerpo"], "&tocho=123");
  EXPECT_EQ(p[0]["tipo"], "application/x-www-form-urlencoded");
  EXPECT_EQ(p[0]["agente"], "Agente");
  EXPECT_TRUE(p[0]["accept"].is_null());
  EXPECT_EQ(p[1]["metodo"], "POST");
  EXPECT_EQ(p[1]["ruta"], "/clt12/version.php");
  // The version request carries no data but is still a POST.
  EXPECT_EQ(p[1]["cuerpo"], "");
}

TEST_F(ComprobacionTest, SameVersionOffersNothing) {
  EXPECT_EQ(Comprobar({"--version", "12.0.05"}, "12.0.05").resultado, Resultado::AlDia);
  // Only the first seven bytes of vi.txt count.
  EXPECT_EQ(Comprobar({"--version", "12.0.05"}, "12.0.05 instalada en 2024").resultado, Resultado::AlDia);
}

TEST_F(ComprobacionTest, OnlyANewerVersionIsOfferedAndTheAnswerIsTrimmed) {
  // Versions compare part by part as numbers: "12.0.5" equals "12.0.05" although the texts differ,
  // and 12.0.02 is below 12.0.03, so neither is offered. The file name keeps the published digits,
  // hence RE5 in the first row and RE05 in the second.
  struct Caso {
    const char *publicada, *instalada;
    Resultado resultado;
    const char* nombre;
  } casos[] = {
      {"12.0.5", "12.0.03", Resultado::HayNueva, "VWT12RE5G.EXE"},
      {"12.0.05\n", "12.0.03", Resultado::HayNueva, "VWT12RE05G.EXE"},
      {"12.0.05\r\n", "12.0.05", Resultado::AlDia, ""},
      {"12.0.5", "12.0.05", Resultado::AlDia, ""},
      {"12.0.02", "12.0.03", Resultado::AlDia, ""},
  };
  for (const auto& c : casos) {
    const Comprobacion r = Comprobar({"--version", c.publicada}, c.instalada);
    EXPECT_EQ(r.resultado, c.resultado) << c.publicada << " / " << c.instalada;
    EXPECT_EQ(r.nombre, c.nombre) << c.publicada;
  }
}

TEST_F(ComprobacionTest, SizeAndSha256BesideTheVersionAreKept) {
  // Sixty-four hexadecimal digits, the length of a SHA-256. The answer holds version, size and sum
  // on separate lines.
  const std::string suma(64, 'b');
  const Comprobacion c = Comprobar({"--version", "12.0.05\n1234\n" + suma + "\n"});
  EXPECT_EQ(c.resultado, Resultado::HayNueva);
  EXPECT_EQ(c.ultima, "12.0.05");
  EXPECT_EQ(c.tamano, 1234);
  EXPECT_EQ(c.sha256, suma);
}

TEST_F(ComprobacionTest, WrongEchoIsAConnectionErrorAndTheVersionIsNotAsked) {
  // 124 is not the 123 that was sent, and an empty text is no number at all.
  for (const char* eco : {"salto", "texto:124", "texto:"}) {
    // Without this the count below would include the requests of earlier rounds.
    std::filesystem::remove(registro);
    EXPECT_EQ(Comprobar({"--eco", eco}).resultado, Resultado::ErrorEco) << eco;
    EXPECT_EQ(Peticiones().size(), 1u) << eco;
  }
}

TEST_F(ComprobacionTest, WithoutViTxtTheEchoRunsButTheVersionPageIsNeverAsked) {
  // The echo comes before vi.txt is looked at, so one request is logged even with nothing
  // installed.
  EXPECT_EQ(Comprobar({}, nullptr).resultado, Resultado::SinVersionInstalada);
  const auto p = Peticiones();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0]["ruta"], "/clt12/nada.php");
}

TEST_F(ComprobacionTest, AnAnswerThatIsNoVersionIsReportedNotGuessedAt) {
  // `detalle` is what the user would be shown: a line break inside the answer becomes "?", an
  // empty answer becomes a pair of quotes, and an HTTP failure shows its code. No installer name
  // may be derived from such answers.
  struct Caso {
    std::vector<std::string> opciones;
    const char* detalle;
  } casos[] = {
      {{"--version", "<html><body>Error interno</body></html>"}, "<html><body>Error interno</body></html>"},
      {{"--version", "12.0.05\nnueva"}, "12.0.05?nueva"},
      {{"--version", ""}, "\"\""},
      {{"--version", "12.0.05", "--codigo-version", "500"}, "500"},
      {{"--pagina-version", "/otra.php"}, "404"},
  };
  for (const auto& c : casos) {
    const Comprobacion r = Comprobar(c.opciones);
    EXPECT_EQ(r.resultado, Resultado::VersionIlegible) << c.detalle;
    EXPECT_NE(r.detalle.find(c.detalle), std::string::npos) << r.detalle;
    EXPECT_TRUE(r.nombre.empty());
  }
}

TEST_F(ComprobacionTest, AccountIsGivenWhenTheServerAsksForIt) {
  const std::vector<std::string> cuenta{"--usuario", "qx", "--clave", "p4"};
  const Comprobacion bien = Comprobar(cuenta, "12.0.03", [](AjustesWeb& w) {
    w.usuario = "qx";
    w.clave = "p4";
  });
  EXPECT_EQ(bien.resultado, Resultado::HayNueva);
  std::filesystem::remove(registro);
  // A refused account gets the refusal page, which is not the number sent.
  const Comprobacion mal = Comprobar(cuenta, "12.0.03", [](AjustesWeb& w) {
    w.usuario = "qx";
    w.clave = "otra";
  });
  // A wrong password has no result of its own; it shows as a failed echo.
  EXPECT_EQ(mal.resultado, Resultado::ErrorEco);
}

TEST(ComprobacionSinServicio, NoServerInTheSettingsAsksNobody) {
  test::TempDir carpeta;
  SesionWeb sesion(AjustesWeb{});
  // Default settings have no server. This result also comes before SinVersionInstalada, as the
  // folder has no vi.txt either.
  EXPECT_EQ(ComprobarEnLinea(sesion, carpeta.path(), 1).resultado, Resultado::SinAjustes);
}

TEST(ComprobacionSinServicio, RefusedOrSilentServerIsNoAnswerWithinTheWait) {
  test::TempDir carpeta;
  // Declared outside the loop so that its port stays open while the second round connects. The
  // closed port refuses at once; this one uses up the two-second wait, and the check has to stop
  // there and not wait again for the version page.
  prueba::ServidorMudo mudo;
  for (const long puerto : {prueba::PuertoCerrado(), mudo.puerto()}) {
    SesionWeb sesion(prueba::WebLocal(puerto));
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_EQ(ComprobarEnLinea(sesion, carpeta.path(), 1).resultado, Resultado::SinRespuesta);
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5));
  }
}

TEST(NumeroEco, StaysWithinOneTo29999) {
  for (int i = 0; i < 200; ++i) {
    // Zero is outside the range as well as anything above 29999. The draws sample the range and do
    // not prove it.
    const int n = NumeroEco();
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 29999);
  }
}

}  // namespace
}  // namespace vardes::lanzador
