// Screenshots of the run window during a run on a real-size data set: at the
// start (also with the advanced search), half-way through and at the end;
// then the presets dialog, the wizard's two steps and the incidents dialog.
// Disabled in the ordinary run;
// tests/screenshot_generation.sh runs it under Xvfb with VARDES_CAPTURA (the
// PNG files' prefix) and VARDES_CAPTURA_DATOS (the data set to open).
#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

#include "generation/ui/form_asistente_generar.h"
#include "generation/ui/form_confgenav2.h"
#include "generation/ui/form_generar.h"
#include "generation/ui/form_incidencias.h"
#include "solution/ui/form_cambios.h"
#include "tables/incidencias.h"
#include "tables/modulo.h"
#include "tests/shell/prueba_ventana.h"
#include "tests/support/esperar.h"

namespace vardes::ui::prueba {
namespace {

using test::Esperar;

// The main window over the whole screen on a copy of the data set
// VARDES_CAPTURA_DATOS, in a program folder with the run window's files;
// screen grabs go to <VARDES_CAPTURA>_<nombre>.png.
class CapturaGenerar : public VentanaPrueba {
 protected:
  void TearDown() override {
    VentanaPrueba::TearDown();
    if (!anterior_.empty()) std::filesystem::current_path(anterior_);
  }
  void AbrirCaptura() {
    prefijo_ = qEnvironmentVariable("VARDES_CAPTURA");
    const QString datos = qEnvironmentVariable("VARDES_CAPTURA_DATOS");
    ASSERT_FALSE(prefijo_.isEmpty()) << "VARDES_CAPTURA names the PNG files' prefix";
    ASSERT_FALSE(datos.isEmpty()) << "VARDES_CAPTURA_DATOS names the data set";
    anterior_ = std::filesystem::current_path();
    std::filesystem::current_path(programa.path());
    std::filesystem::path copia = programa / std::filesystem::path(datos.toStdString()).filename().string();
    std::filesystem::copy_file(datos.toStdString(), copia);
    for (const char* f : {"nodos1.tvw", "nodos2.tvw", "confgen.DBF", "eureka.wav", "nopuedo.wav"})
      std::filesystem::copy_file(std::filesystem::path(VARDES_DATA) / f, programa / f);
    TMainForm& v = Abrir();
    v.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    v.show();
    Esperar(300);
    v.FormActivate();
    ASSERT_TRUE(v.AbrirArchivoDatos(copia));
    Esperar(300);
  }
  void captura(const QString& nombre) {
    QPixmap p = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(p.save(prefijo_ + "_" + nombre + ".png", "PNG"));
  }

 private:
  QString prefijo_;
  std::filesystem::path anterior_;
};

TEST_F(CapturaGenerar, DISABLED_CapturaVentanaGenerar) {
  ASSERT_NO_FATAL_FAILURE(AbrirCaptura());
  TMainForm& v = *ventana;
  bool medio = false;
  dialogos->alEjecutar = [&](QDialog* d) {
    auto* f = qobject_cast<TFormGenerar*>(d);
    if (!f) return int(QDialog::Rejected);
    f->Gen().Ajustes.Ventana.TiempoParada = 0;
    f->show();
    Esperar(500);
    captura("inicio");
    // The advanced search's tree and presets, then back to the normal search.
    f->CBGenAvanzada->setChecked(true);
    Esperar(300);
    captura("avanzada");
    f->CBGenAvanzada->setChecked(false);
    // Half-way through the walk, looked at from the window's own events.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
      const Generador& g = f->Gen();
      if (!medio && g.Estado.SesionEnCurso >= 0 && g.Estado.SesionEnCurso < g.M.UltimaSesion / 2) {
        medio = true;
        captura("medio");
      }
    });
    vigia.start(50);
    f->BGenerar->click();
    vigia.stop();
    Esperar(500);
    captura("fin");
    {
      TFormConfGenAv2 presets(f, f->Gen().Ajustes.Ventana, f->Gen().Ajustes.PesosGenActuales);
      presets.show();
      Esperar(400);
      captura("presets");
    }
    f->BSalir->click();
    return int(QDialog::Rejected);
  };
  Accion("MPonerTodas")->trigger();
  EXPECT_TRUE(medio);
  {
    TFormAsistenteGenerar w(&v, v.Datos);
    w.show();
    Esperar(400);
    captura("asistente1");
    w.BSiguiente->click();
    Esperar(300);
    captura("asistente2");
  }
  {
    VaciarIncidencias(*v.DataMod);
    AnadirIncidencia(*v.DataMod, 3, "No hay suficientes profesores en el conjunto de la línea 3 (ING 2B)");
    AnadirIncidencia(*v.DataMod, 8, "No hay suficientes profesores en el conjunto de la línea 8 (EF 3A)");
    TFormIncidencias d(&v, *v.DataMod);
    d.show();
    Esperar(400);
    captura("incidencias");
  }
}

// The advanced search's alternatives in the change dialog, from a run with
// "Mostrar cambios.": the first alternative, then the next one; "&Alto" stops.
TEST_F(CapturaGenerar, DISABLED_CapturaAlternativas) {
  ASSERT_NO_FATAL_FAILURE(AbrirCaptura());
  int vistas = 0;
  dialogos->alEjecutar = [&](QDialog* d) {
    if (auto* c = qobject_cast<TFormVerCambios*>(d)) {
      ++vistas;
      c->showMaximized();
      Esperar(500);
      captura("alternativas1");
      c->BSiguiente->click();
      Esperar(300);
      captura("alternativas2");
      c->BAlto->click();
      return c->result();
    }
    auto* f = qobject_cast<TFormGenerar*>(d);
    if (!f) return int(QDialog::Rejected);
    f->Gen().Ajustes.Ventana.TiempoParada = 0;
    f->show();
    f->CBGenAvanzada->setChecked(true);
    for (int i = 0; i < f->TreeCondiciones->topLevelItemCount(); ++i)
      if (f->TreeCondiciones->topLevelItem(i)->text(0) == "Mostrar Cambios")
        f->TreeCondiciones->topLevelItem(i)->child(1)->setCheckState(0, Qt::Checked);
    Esperar(300);
    f->BGenerar->click();
    Esperar(300);
    captura("alternativas_parada");
    f->BSalir->click();
    return int(QDialog::Rejected);
  };
  Accion("MPonerTodas")->trigger();
  EXPECT_GT(vistas, 0);
}

}  // namespace
}  // namespace vardes::ui::prueba
