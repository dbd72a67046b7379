// Screenshot of the main window as a user first meets it with a data set open.
// Disabled in the ordinary run; tests/screenshot_main_window.sh runs it under
// Xvfb with VARDES_CAPTURA (the PNG to write) and VARDES_CAPTURA_DATOS (the
// data set to open).
#include <QAction>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include "tests/shell/prueba_ventana.h"
#include "tests/support/esperar.h"

namespace vardes::ui::prueba {
namespace {

using test::Esperar;

using CapturaTest = VentanaPrueba;

TEST_F(CapturaTest, DISABLED_CapturaVentanaPrincipal) {
    const QString salida = qEnvironmentVariable("VARDES_CAPTURA");
    ASSERT_FALSE(salida.isEmpty()) << "VARDES_CAPTURA names the PNG to write";
    const QString datos = qEnvironmentVariable("VARDES_CAPTURA_DATOS");
    if (!datos.isEmpty()) {
        // The data set is opened through the open command, as a user would.
        std::filesystem::path copia = programa / std::filesystem::path(datos.toStdString()).filename().string();
        std::filesystem::copy_file(datos.toStdString(), copia);
        dialogos->archivosAbrir.push_back(QString::fromStdString(copia.string()));
    }
    TMainForm& v = Abrir();
    QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
    v.setGeometry(pantalla);
    v.show();
    Esperar(300);
    v.activateWindow();
    v.FormActivate();
    if (!datos.isEmpty()) Accion("MAbrirDatos0")->trigger();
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
    std::filesystem::path copia = programa / std::filesystem::path(datos.toStdString()).filename().string();
    std::filesystem::copy_file(datos.toStdString(), copia);
    dialogos->archivosAbrir.push_back(QString::fromStdString(copia.string()));
    TMainForm& v = Abrir();
    v.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    v.show();
    Esperar(300);
    v.activateWindow();
    v.FormActivate();
    Accion("MAbrirDatos0")->trigger();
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
