// Screenshot of the main window as a user first meets it with a data set open.
// Disabled in the ordinary run; tests/screenshot_main_window.sh runs it under
// Xvfb with VARDES_CAPTURA (the PNG to write) and VARDES_CAPTURA_DATOS (the
// data set to open).
#include <QAction>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include "tests/shell/prueba_captura.h"
#include "tests/support/esperar.h"

namespace vardes::ui::prueba {
namespace {

using test::Esperar;

using CapturaTest = CapturaVentana;

TEST_F(CapturaTest, DISABLED_CapturaVentanaPrincipal) {
  const QString salida = qEnvironmentVariable("VARDES_CAPTURA");
  ASSERT_FALSE(salida.isEmpty()) << "VARDES_CAPTURA names the PNG to write";
  // The data set, when one is named, is opened as a user would.
  AbrirPantallaCompleta(qEnvironmentVariable("VARDES_CAPTURA_DATOS"));
  Esperar(800);
  QPixmap captura = QGuiApplication::primaryScreen()->grabWindow(0);
  ASSERT_TRUE(captura.save(salida, "PNG"));
}

// The kept-states dialog over the main window, three states kept; written to
// VARDES_CAPTURA_ESTADOS when it is set.
TEST_F(CapturaTest, DISABLED_CapturaEstadosAnteriores) {
  const QString salida = qEnvironmentVariable("VARDES_CAPTURA_ESTADOS");
  if (salida.isEmpty()) GTEST_SKIP() << "VARDES_CAPTURA_ESTADOS names the PNG to write";
  const QString datos = qEnvironmentVariable("VARDES_CAPTURA_DATOS");
  ASSERT_FALSE(datos.isEmpty()) << "VARDES_CAPTURA_DATOS names the data set";
  AbrirPantallaCompleta(datos);
  for (int i = 0; i < 3; ++i) Accion("MSalvarestadoactual")->trigger();
  bool capturada = false;
  dialogos->alEjecutar = [&](QDialog* d) {
    d->show();
    Esperar(600);
    capturada = QGuiApplication::primaryScreen()->grabWindow(0).save(salida, "PNG");
    d->reject();
    return d->result();
  };
  Accion("MRecuperarEstadosAnteriores")->trigger();
  EXPECT_TRUE(capturada);
}

}  // namespace
}  // namespace vardes::ui::prueba
