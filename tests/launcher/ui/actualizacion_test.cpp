// Pressing "&Actualizar": the installer is downloaded whole and started, or the
// user is told why not and the installed programs stay as they were.
#include <map>

#include "tests/launcher/ui/prueba_lanzador.h"

namespace vardes::lanzador::prueba {
namespace {

// Presses the update button against two local Python servers: one answers the version check, the
// other serves the installer from `cuenta` over FTP. The fixture puts an old version and an old
// installer in the working folder `carpeta`, and a shell script in `cuenta` that stands for the
// new installer and leaves a trace when it runs. AbrirConOferta starts the servers, writes their
// ports into the settings and opens the window, so it comes before any access to a button or
// label. The tests read the outcome right after the click, because the press returns with the
// download already over. Refusals are judged by the message box, the old installer's bytes and the
// absence of that trace.
constexpr const char* kNombre = "VWT12RE05G.EXE";

// The servers are members so that they outlive AbrirConOferta. The base TearDown destroys the
// window first, while the servers and `posiciones`, which a slot of the window writes to, still
// exist.
class ActualizacionTest : public LanzadorPrueba {
 protected:
  // The base SetUp saves the PATH that TearDown puts back, so it has to be called here.
  void SetUp() override {
    LanzadorPrueba::SetUp();
    // Older than the 12.0.05 on offer; without an older version here the update button would not
    // appear.
    test::writeFileBytes(carpeta / "vi.txt", "12.0.03");
    test::writeFileBytes(carpeta / kNombre, "instalador anterior");
    // The installer notes where it ran; the padding makes the download take several pieces.
    EscribirGuion(cuenta / kNombre, "pwd > instalado.txt\nexit 0\n#" + std::string(400000, 'x'));
  }
  // The version service offers 12.0.05; the FTP account runs with these options.
  TFormVInter& AbrirConOferta(const std::vector<std::string>& opcionesFtp, const std::string& pagina = "12.0.05") {
    // `pagina` may hold more than the version: some tests add a size or a SHA-256 after it.
    servicio = std::make_unique<ServidorPython>("servidor_http.py", std::vector<std::string>{"--version", pagina});
    std::vector<std::string> args{"--carpeta", cuenta.path().string()};
    args.insert(args.end(), opcionesFtp.begin(), opcionesFtp.end());
    ftp = std::make_unique<ServidorPython>("servidor_ftp.py", args);
    // Both servers must be running by now, as their ports go into the settings, and the settings
    // must be on disk before the window opens.
    EscribirAjustes(carpeta.path(), WebLocal(servicio->puerto()), FtpLocal(ftp->puerto()));
    TFormVInter& v = Abrir();
    // Shown for real, so that the tests that close the window can tell a closed one from one not
    // yet shown.
    v.show();
    QObject::connect(Hijo<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged,
                     [this](int valor) { posiciones.push_back(valor); });
    return v;
  }
  // Whether the installer ran within `ms`: it is started before the press returns.
  bool Instalado(int ms = 5000) {
    // Waits for content and not for the file alone: the shell creates it empty before `pwd` writes
    // to it. Where no start is expected, the whole `ms` goes by.
    return EsperarHasta([&] { return !test::readFileBytes(carpeta / "instalado.txt").empty(); }, ms);
  }
  // Checks at once and pumps no events, so it belongs after a press that has returned.
  void EsperarBotonesActivos() {
    for (const char* b : {"BHorarios", "BGrupos", "BSalir", "BActualiza"}) EXPECT_TRUE(Boton(b)->isEnabled()) << b;
    EXPECT_FALSE(Visible("ProgressBar1"));
  }

  std::unique_ptr<ServidorPython> servicio, ftp;
  std::vector<int> posiciones;
};

TEST_F(ActualizacionTest, WholeInstallerReplacesTheOldOneAndIsStarted) {
  TFormVInter& v = AbrirConOferta({});
  Boton("BActualiza")->click();
  EXPECT_TRUE(avisos.cajas.empty()) << avisos.cajas[0].texto.toStdString();
  EXPECT_EQ(Hijo<QLabel>("LActualiza")->text(), "Actualizado");
  // The script is 400039 bytes: 10 for the `#!/bin/sh` line, 28 up to the `#`, 400000 of padding
  // and the final line break.
  EXPECT_EQ(v.TamanoActualizacion(), static_cast<long long>(test::readFileBytes(cuenta / kNombre).size()));
  EXPECT_EQ(test::readFileBytes(carpeta / kNombre), test::readFileBytes(cuenta / kNombre));
  EsperarBotonesActivos();
  ASSERT_FALSE(posiciones.empty());
  EXPECT_EQ(posiciones.back(), 100);
  ASSERT_TRUE(Instalado());
  // The script names its trace with a relative path and writes its `pwd` there, so this shows that
  // it was started in the working folder.
  EXPECT_EQ(test::readFileBytes(carpeta / "instalado.txt"), carpeta.path().string() + "\n");
}

TEST_F(ActualizacionTest, CutTransferWithoutSizeIsNeitherInstalledNorStarted) {
  // 5000 bytes arrive of 400039 and the server gives no size, so nothing tells a cut transfer from
  // a whole one; -1 below stands for the unknown size.
  TFormVInter& v = AbrirConOferta({"--sin-size", "--truncar", "5000"});
  Boton("BActualiza")->click();
  EXPECT_EQ(v.TamanoActualizacion(), -1);
  ASSERT_EQ(avisos.cajas.size(), 1u);
  EXPECT_TRUE(avisos.cajas[0].texto.contains("no se puede comprobar que llegó entero"))
      << avisos.cajas[0].texto.toStdString();
  EXPECT_TRUE(avisos.cajas[0].texto.endsWith("Los programas instalados no han cambiado."));
  EXPECT_NE(Hijo<QLabel>("LActualiza")->text(), "Actualizado");
  EXPECT_EQ(test::readFileBytes(carpeta / kNombre), "instalador anterior");
  EsperarBotonesActivos();
  EXPECT_FALSE(Instalado(300));
}

TEST_F(ActualizacionTest, SizeOnTheVersionPageLetsAServerWithoutSizeInstall) {
  const std::string tamano = std::to_string(test::readFileBytes(cuenta / kNombre).size());
  // The page reads "12.0.05", then 400039 on its own line; that size does the work of the one the
  // FTP server withholds.
  AbrirConOferta({"--sin-size"}, "12.0.05\n" + tamano + "\n");
  Boton("BActualiza")->click();
  EXPECT_TRUE(avisos.cajas.empty()) << avisos.cajas[0].texto.toStdString();
  EXPECT_EQ(Hijo<QLabel>("LActualiza")->text(), "Actualizado");
  EXPECT_TRUE(Instalado());
}

TEST_F(ActualizacionTest, InstallerThatDoesNotMatchThePublishedSha256IsRefused) {
  // 64 hexadecimal digits have the form of a SHA-256, so the page is accepted and the update
  // offered; the refusal comes after a complete download.
  AbrirConOferta({}, "12.0.05 " + std::string(64, '0'));
  Boton("BActualiza")->click();
  ASSERT_EQ(avisos.cajas.size(), 1u);
  EXPECT_TRUE(avisos.cajas[0].texto.contains("SHA-256")) << avisos.cajas[0].texto.toStdString();
  EXPECT_EQ(test::readFileBytes(carpeta / kNombre), "instalador anterior");
  EXPECT_FALSE(Instalado(300));
}

TEST_F(ActualizacionTest, FailedDownloadSaysWhyAndGivesTheButtonsBack) {
  struct Caso {
    std::vector<std::string> opciones;
    const char* motivo;
  } casos[] = {
      {{"--truncar", "5000"}, "la descarga quedó incompleta: llegaron 5000 de"},
      {{"--clave", "otra"}, "el servidor rechazó el usuario o la contraseña"},
  };
  for (const auto& c : casos) {
    // The recorder is shared by all cases, while AbrirConOferta replaces the servers and the
    // window. The old installer needs no rewriting, since each case must leave it as it was.
    avisos.cajas.clear();
    AbrirConOferta(c.opciones);
    Boton("BActualiza")->click();
    ASSERT_EQ(avisos.cajas.size(), 1u) << c.motivo;
    const QString texto = avisos.cajas[0].texto;
    EXPECT_TRUE(texto.startsWith("No se pudo descargar la actualización VWT12RE05G.EXE: ")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromUtf8(c.motivo))) << texto.toStdString();
    EXPECT_TRUE(texto.endsWith("Los programas instalados no han cambiado.")) << texto.toStdString();
    EXPECT_EQ(avisos.cajas[0].titulo, "Atención");
    EXPECT_EQ(test::readFileBytes(carpeta / kNombre), "instalador anterior");
    EXPECT_TRUE(Visible("BActualiza"));
    EXPECT_NE(Hijo<QLabel>("LActualiza")->text(), "Actualizado");
    EsperarBotonesActivos();
    EXPECT_FALSE(Instalado(300));
  }
}

TEST_F(ActualizacionTest, MissingInstallerOnTheServerIsReported) {
  // Removed from the served folder only: the version page still offers 12.0.05, so the press gets
  // as far as asking for the file.
  std::filesystem::remove(cuenta / kNombre);
  AbrirConOferta({});
  Boton("BActualiza")->click();
  ASSERT_EQ(avisos.cajas.size(), 1u);
  EXPECT_TRUE(avisos.cajas[0].texto.contains("el servidor no tiene el archivo"));
  EXPECT_EQ(test::readFileBytes(carpeta / kNombre), "instalador anterior");
  EsperarBotonesActivos();
}

TEST_F(ActualizacionTest, ClosingTheWindowInterruptsTheDownloadAndStartsNothing) {
  TFormVInter& v = AbrirConOferta({"--pausa", "30"});
  // Closes the window from inside the press, at the first progress above zero, when part of the
  // file has already come.
  QObject::connect(Hijo<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged, &v, [&v](int valor) {
    if (valor > 0) v.close();
  });
  Boton("BActualiza")->click();
  EXPECT_FALSE(v.isVisible());
  EXPECT_TRUE(avisos.cajas.empty());
  EXPECT_EQ(test::readFileBytes(carpeta / kNombre), "instalador anterior");
  // The partial file has a name starting with a dot, as in StartSweepsTheFileOfAKilledDownload, so
  // a leftover would show up here.
  EXPECT_TRUE(Ocultos(carpeta.path()).empty());
  EXPECT_FALSE(Instalado(300));
}

// During a download nothing else can start, but "&Salir" stays usable: it
// stops the download and closes the launcher, with nothing installed.
TEST_F(ActualizacionTest, SalirStaysUsableDuringTheDownloadAndStopsIt) {
  TFormVInter& v = AbrirConOferta({"--pausa", "30"});
  std::map<std::string, bool> activos;
  QObject::connect(Hijo<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged, &v, [&](int valor) {
    // Acts once, on the first progress above zero. The states are read before the click on BSalir,
    // because that click ends the download they describe.
    if (valor == 0 || !activos.empty()) return;
    for (const char* b : {"BHorarios", "BGrupos", "BActualiza", "BSalir"}) activos[b] = Boton(b)->isEnabled();
    Boton("BSalir")->click();
  });
  Boton("BActualiza")->click();
  EXPECT_EQ(activos, (std::map<std::string, bool>{
                         {"BHorarios", false}, {"BGrupos", false}, {"BActualiza", false}, {"BSalir", true}}));
  EXPECT_FALSE(v.isVisible());
  EXPECT_TRUE(avisos.cajas.empty());
  EXPECT_EQ(test::readFileBytes(carpeta / kNombre), "instalador anterior");
  EXPECT_TRUE(Ocultos(carpeta.path()).empty());
  EXPECT_FALSE(Instalado(300));
}

// The half-received installer a killed launcher left is swept when the
// launcher starts again.
TEST_F(ActualizacionTest, StartSweepsTheFileOfAKilledDownload) {
  // Written before the window opens, since the sweep belongs to the start; no server or press is
  // needed.
  test::writeFileBytes(carpeta / (std::string(".") + kNombre + ".descarga-Qz81Lm"), "#!/bin/sh\nmedio");
  Abrir();
  EXPECT_TRUE(Ocultos(carpeta.path()).empty());
}

}  // namespace
}  // namespace vardes::lanzador::prueba
