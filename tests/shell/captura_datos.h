#pragma once
// Screenshots of the data frame on a real-size data set: the main window
// filling the screen opens VARDES_CAPTURA_DATOS, and each picture is saved as
// VARDES_CAPTURA + "_" + name + ".png". The screenshot scripts run these
// disabled tests under Xvfb.
#include <QAction>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <filesystem>

#include "entry/ui/marco_datos.h"
#include "tests/shell/prueba_ventana.h"
#include "tests/support/esperar.h"

namespace vardes::ui::prueba {

class CapturaDatos : public VentanaPrueba {
 protected:
  // The data frame of the data set opened; null (with a failure) when it did not open.
  TMarcoDatos* AbrirCaptura() {
    prefijo = qEnvironmentVariable("VARDES_CAPTURA");
    const QString datos = qEnvironmentVariable("VARDES_CAPTURA_DATOS");
    EXPECT_FALSE(prefijo.isEmpty()) << "VARDES_CAPTURA names the PNG files' prefix";
    EXPECT_FALSE(datos.isEmpty()) << "VARDES_CAPTURA_DATOS names the data set";
    if (prefijo.isEmpty() || datos.isEmpty()) return nullptr;
    std::filesystem::path copia = programa / std::filesystem::path(datos.toStdString()).filename().string();
    std::filesystem::copy_file(datos.toStdString(), copia);
    dialogos->archivosAbrir.push_back(QString::fromStdString(copia.string()));
    TMainForm& v = Abrir();
    v.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    v.show();
    test::Esperar(300);
    v.activateWindow();
    v.FormActivate();
    Accion("MAbrirDatos0")->trigger();
    test::Esperar(500);
    auto* marco = qobject_cast<TMarcoDatos*>(v.MarcoDatos.data());
    EXPECT_NE(marco, nullptr);
    return marco;
  }
  void Captura(const QString& nombre) {
    test::Esperar(400);
    QPixmap p = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(p.save(prefijo + "_" + nombre + ".png", "PNG"));
  }
  QString prefijo;
};

}  // namespace vardes::ui::prueba
