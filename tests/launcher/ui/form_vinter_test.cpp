// The launcher window: its look when it opens, the update offer from the
// version check, and starting the programs.
#include <QElapsedTimer>

#include "tests/launcher/ui/prueba_lanzador.h"

namespace vardes::lanzador::prueba {
namespace {

using VentanaLanzador = LanzadorPrueba;

TEST_F(VentanaLanzador, OpensWithItsButtonsAndNoUpdateWhenNoServiceIsSet) {
  std::filesystem::copy_file(std::filesystem::path(VARDES_DATA) / "Lanzador.ini", carpeta / "Lanzador.ini");
  TFormVInter& v = Abrir();
  EXPECT_EQ(v.windowTitle(), "Vardewin T12");
  EXPECT_EQ(v.size(), QSize(516, 322));
  EXPECT_EQ(Boton("BHorarios")->text(), "&Generador de horarios");
  EXPECT_EQ(Boton("BGrupos")->text(), "&Organizador de grupos");
  EXPECT_EQ(Boton("BSalir")->text(), "&Salir");
  EXPECT_EQ(Boton("BActualiza")->text(), "&Actualizar");
  // Visible asks whether the widget would show if the window did, so it works here without
  // v.show().
  EXPECT_FALSE(Visible("LActualiza"));
  EXPECT_FALSE(Visible("BActualiza"));
  EXPECT_FALSE(Visible("ProgressBar1"));
  EXPECT_TRUE(avisos.cajas.empty());
}

TEST_F(VentanaLanzador, NewerVersionShowsBothVersionsAndTheUpdateButton) {
  ServidorPython servicio("servidor_http.py", {"--version", "12.0.05"});
  // The FTP settings keep their defaults: the offer depends on the version check alone.
  EscribirAjustes(carpeta.path(), WebLocal(servicio.puerto()), AjustesFtp{});
  test::writeFileBytes(carpeta / "vi.txt", "12.0.03");
  TFormVInter& v = Abrir();
  EXPECT_TRUE(Visible("LActualiza"));
  EXPECT_TRUE(Visible("BActualiza"));
  EXPECT_FALSE(Visible("ProgressBar1"));
  EXPECT_EQ(Hijo<QLabel>("LActualiza")->text(),
            "Su versión actual de Vardewin es: 12.0.03\nLa última versión disponible en internet es 12.0.05");
  // The sixth and seventh characters of 12.0.05, "05", go between "VWT12RE" and "G.EXE".
  EXPECT_EQ(v.NombreActualizacion(), "VWT12RE05G.EXE");
  EXPECT_TRUE(avisos.cajas.empty());
}

// The second case fails at the echo, the third at the version page, and each has its own message.
// None of them may leave an offer on the window.
TEST_F(VentanaLanzador, NoOfferWhenUpToDateAndAMessageWhenTheServiceAnswersWrongly) {
  struct Caso {
    std::vector<std::string> opciones;
    const char* aviso;  // null: none
  } casos[] = {
      {{"--version", "12.0.03"}, nullptr},
      {{"--eco", "salto"}, "Error de conexión"},
      {{"--version", "<html>error</html>"}, "La página de versiones no dio una versión válida"},
  };
  for (const auto& c : casos) {
    avisos.cajas.clear();
    // Lives for one round only. That is enough, because Abrir returns once the check has its
    // outcome.
    ServidorPython servicio("servidor_http.py", c.opciones);
    EscribirAjustes(carpeta.path(), WebLocal(servicio.puerto()), AjustesFtp{});
    test::writeFileBytes(carpeta / "vi.txt", "12.0.03");
    Abrir();
    EXPECT_FALSE(Visible("LActualiza"));
    EXPECT_FALSE(Visible("BActualiza"));
    if (!c.aviso) {
      EXPECT_TRUE(avisos.cajas.empty());
      continue;
    }
    ASSERT_EQ(avisos.cajas.size(), 1u) << c.aviso;
    EXPECT_TRUE(avisos.cajas[0].texto.startsWith(QString::fromUtf8(c.aviso))) << avisos.cajas[0].texto.toStdString();
    EXPECT_EQ(avisos.cajas[0].titulo, "Atención");
  }
}

TEST_F(VentanaLanzador, SilentServiceLeavesTheWindowUsableWhileTheCheckWaits) {
  ServidorMudo mudo;
  EscribirAjustes(carpeta.path(), WebLocal(mudo.puerto()), AjustesFtp{});
  test::writeFileBytes(carpeta / "vi.txt", "12.0.03");
  // Abrir would pump events for up to 20 seconds until the check ended, and the state under test
  // would be gone.
  TFormVInter& v = AbrirSinEsperar();
  // The window is there at once, the check still waiting behind it.
  ASSERT_TRUE(v.Comprobando());
  v.show();
  for (const char* b : {"BHorarios", "BGrupos", "BSalir"}) EXPECT_TRUE(Boton(b)->isEnabled()) << b;
  EXPECT_FALSE(Visible("BActualiza"));
  // Leaving has to end the pending check too: no events are pumped between this click and the
  // checks below, so Comprobando must already be false, and no message may appear.
  Boton("BSalir")->click();
  EXPECT_FALSE(v.isVisible());
  EXPECT_FALSE(v.Comprobando());
  EXPECT_TRUE(avisos.cajas.empty());
}

TEST_F(VentanaLanzador, SettingsFileIsMadeReadableByItsOwnerOnly) {
  std::filesystem::copy_file(std::filesystem::path(VARDES_DATA) / "Lanzador.ini", carpeta / "Lanzador.ini");
  // The copy's mode depends on the source file, so it is set here to one that group and others can
  // read; opening the launcher must bring it down to exactly 0600.
  std::filesystem::permissions(carpeta / "Lanzador.ini", std::filesystem::perms(0644));
  Abrir();
  EXPECT_EQ(std::filesystem::status(carpeta / "Lanzador.ini").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(VentanaLanzador, EachButtonStartsItsProgramInTheWorkingFolderAndClosesTwoSecondsLater) {
  struct Caso {
    const char* boton;
    const char* programa;
  } casos[] = {{"BHorarios", "vardes"}, {"BGrupos", "grupos"}};
  for (const auto& c : casos) {
    const std::string marca = std::string("arrancado-") + c.programa;
    // The mark has a relative name, so it lands in whatever folder the program was started in;
    // finding it in `carpeta` proves the working folder.
    EscribirGuion(bin / c.programa, "pwd > " + marca);
    // The script still runs with this narrowed PATH: its interpreter has an absolute path, and
    // `pwd` is built into the shell.
    SoloProgramasDePrueba();
    // Each round needs a new window, as the previous one ended closed with its program buttons
    // disabled.
    TFormVInter& v = Abrir();
    v.show();
    QElapsedTimer reloj;
    // Started before the click, so the time measured cannot come out shorter than the real delay.
    reloj.start();
    Boton(c.boton)->click();
    EXPECT_TRUE(v.windowState() & Qt::WindowMinimized) << c.boton;
    // Both buttons go off at once, whichever was pressed, so no second program can be started
    // during the wait before closing.
    EXPECT_FALSE(Boton("BHorarios")->isEnabled());
    EXPECT_FALSE(Boton("BGrupos")->isEnabled());
    ASSERT_TRUE(EsperarHasta([&] { return !v.isVisible(); }, 5000)) << c.boton;
    // The 10 ms of slack allow for a timer that fires slightly early.
    EXPECT_GE(reloj.elapsed(), TFormVInter::kEsperaCierreMs - 10) << c.boton;
    // The program is a separate process and may write its mark after the window has closed, hence
    // a wait of its own.
    ASSERT_TRUE(EsperarHasta([&] { return !test::readFileBytes(carpeta / marca).empty(); }, 5000)) << c.boton;
    EXPECT_EQ(test::readFileBytes(carpeta / marca), carpeta.path().string() + "\n");
    EXPECT_TRUE(avisos.cajas.empty());
  }
}

TEST_F(VentanaLanzador, MissingProgramIsReportedAndTheLauncherStays) {
  // `bin` is empty in this test, so the search path holds no "grupos".
  SoloProgramasDePrueba();
  TFormVInter& v = Abrir();
  v.show();
  Boton("BGrupos")->click();
  ASSERT_EQ(avisos.cajas.size(), 1u);
  EXPECT_EQ(avisos.cajas[0].texto,
            "No se encuentra el programa \"grupos\" junto al lanzador ni en la ruta de búsqueda.");
  EXPECT_FALSE(v.windowState() & Qt::WindowMinimized);
  EXPECT_TRUE(Boton("BHorarios")->isEnabled());
  // Waits 300 ms past the usual closing delay: a close scheduled in spite of the failure would
  // show up here.
  EXPECT_FALSE(EsperarHasta([&] { return !v.isVisible(); }, TFormVInter::kEsperaCierreMs + 300));
}

TEST_F(VentanaLanzador, ProgramThatCannotStartIsReportedAndTheLauncherComesBack) {
  // The file exists and is executable, so the search finds it, but the system cannot run it
  // because its interpreter does not exist. This is what separates the case from a missing
  // program, which has another message.
  test::writeFileBytes(bin / "vardes", "#!/no/existe/interprete\n");
  std::filesystem::permissions(bin / "vardes", std::filesystem::perms::owner_all);
  SoloProgramasDePrueba();
  TFormVInter& v = Abrir();
  v.show();
  Boton("BHorarios")->click();
  ASSERT_EQ(avisos.cajas.size(), 1u);
  EXPECT_EQ(avisos.cajas[0].texto, "No se pudo iniciar el programa \"vardes\".");
  // The window must not stay minimized after the failure, or the user would be left without a
  // launcher in sight.
  EXPECT_FALSE(v.windowState() & Qt::WindowMinimized);
  EXPECT_TRUE(Boton("BHorarios")->isEnabled());
}

TEST_F(VentanaLanzador, SalirClosesTheWindow) {
  TFormVInter& v = Abrir();
  v.show();
  Boton("BSalir")->click();
  EXPECT_FALSE(v.isVisible());
}

}  // namespace
}  // namespace vardes::lanzador::prueba
