#pragma once
// Test support for the screenshots of the main window under Xvfb: the data
// set named by VARDES_CAPTURA_DATOS opened as a user would, and screen grabs
// saved as PNG files with the prefix VARDES_CAPTURA.
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <fstream>

#include "core/configuracion.h"
#include "core/ui/dialogos.h"
#include "generation/generador.h"
#include "generation/nucleo.h"
#include "solution/ui/marco_soluc.h"
#include "tests/generation/apoyo_generacion.h"
#include "tests/shell/prueba_ventana.h"
#include "tests/support/esperar.h"

namespace vardes::ui::prueba {

// The sessions placed by a run without improvement rounds, as "Todas las
// sesiones" leaves them (a large school keeps some unplaced).
inline void ColocarPorGeneracion(Modelo& m, const std::filesystem::path& respaldo) {
  PreparacionGeneracion prep;
  vardes::prueba::AnfitrionPrueba anfitrion;
  Generador g(m, anfitrion, ServiciosDelNucleo(prep));
  g.Ajustes.Parametros.TiempoParada = 0;
  g.Ajustes.CarpetaRespaldo = respaldo;
  g.IniciarAzar(7);
  g.Ajustes.ModoGeneracion = "PonerTodas";
  g.FormCreate();
  g.Ejecutar();
}

class CapturaVentana : public VentanaPrueba {
 protected:
  // The main window over the whole screen with the data set opened through
  // "Abrir datos"; fails the test when the variables are missing.
  TMainForm& AbrirDatosCaptura() {
    prefijo = qEnvironmentVariable("VARDES_CAPTURA");
    const QString datos = qEnvironmentVariable("VARDES_CAPTURA_DATOS");
    EXPECT_FALSE(prefijo.isEmpty()) << "VARDES_CAPTURA names the PNG files' prefix";
    EXPECT_FALSE(datos.isEmpty()) << "VARDES_CAPTURA_DATOS names the data set";
    TMainForm& v = AbrirPantallaCompleta(datos);
    test::Esperar(500);
    return v;
  }
  // The main window over the whole screen, with a copy of `datos` (when one
  // is named) and of its settings file (when it has one) opened through
  // "Abrir datos".
  TMainForm& AbrirPantallaCompleta(const QString& datos) {
    if (!datos.isEmpty()) {
      const std::filesystem::path original = datos.toStdString();
      std::filesystem::path copia = programa / original.filename().string();
      std::filesystem::copy_file(original, copia);
      if (const std::filesystem::path cfg = RutaConfigDatos(original); std::filesystem::is_regular_file(cfg))
        std::filesystem::copy_file(cfg, programa / cfg.filename());
      dialogos->archivosAbrir.push_back(QString::fromStdString(copia.string()));
    }
    TMainForm& v = Abrir();
    v.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    v.show();
    test::Esperar(300);
    v.activateWindow();
    v.FormActivate();
    if (!datos.isEmpty()) Accion("MAbrirDatos0")->trigger();
    return v;
  }
  // The data set placed by a run, with the docked solution frame open.
  TMarcoSoluc* AbrirSolucionCaptura(TMainForm& v) {
    ColocarPorGeneracion(v.Datos, programa.path());
    v.Datos.HaySolucion = 1;
    if (!v.ListaMarcoSoluc[0]) v.AbrirMarcoSoluc();
    test::Esperar(300);
    return qobject_cast<TMarcoSoluc*>(v.ListaMarcoSoluc[0].data());
  }
  // A second, floating frame of 900 x 560 on a view.
  TMarcoSoluc* SegundoMarco(TMainForm& v, int vista) {
    Accion("MMarcoSoluciones")->trigger();
    test::Esperar(300);
    auto* m = qobject_cast<TMarcoSoluc*>(v.ListaMarcoSoluc[1].data());
    if (!m) return nullptr;
    m->resize(900, 560);
    m->MostrarVista(vista);
    test::Esperar(300);
    return m;
  }
  // A message the program showed, shown again as the program shows it over
  // the window, captured and closed (the scripted answers decide).
  void CapturarCaja(const DialogosPrueba::Caja& c, const QString& nombre) {
    QTimer::singleShot(500, [this, nombre] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        Capturar(nombre);
        w->close();
      }
    });
    DialogosQt().mensaje(ventana.get(), c.texto, c.titulo, c.botones, c.icono);
  }
  // The screen as it stands once the windows have drawn, in <prefijo>_<nombre>.png.
  void Capturar(const QString& nombre) {
    test::Esperar(400);
    QPixmap p = QGuiApplication::primaryScreen()->grabWindow(0);
    ASSERT_TRUE(p.save(prefijo + "_" + nombre + ".png", "PNG"));
  }

  // Every message box comes up as the program draws it and is saved as
  // <prefijo>_<nombre>_<n>.png; its text goes to <prefijo>_cajas.txt.
  void CapturarCajas(const QString& nombre) {
    dialogos->alMostrar = [this, nombre](const DialogosPrueba::Caja& c) {
      std::ofstream(prefijo.toStdString() + "_cajas.txt", std::ios::app)
          << nombre.toStdString() << ": " << c.texto.toStdString() << "\n";
      const bool pregunta = c.botones != Botones::Aceptar;
      QMessageBox caja(pregunta ? QMessageBox::Question : QMessageBox::Warning, c.titulo, c.texto,
                       pregunta ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, c.padre);
      caja.show();
      Capturar(nombre + "_" + QString::number(++cajas_));
    };
  }

  QString prefijo;
  int cajas_ = 0;  // boxes captured so far
};

}  // namespace vardes::ui::prueba
