// Screenshots of the general parameters and of the cross-table page on a
// real-size data set. Disabled in the ordinary run;
// tests/screenshot_parameters.sh runs it under Xvfb with VARDES_CAPTURA (the
// PNG files' prefix) and VARDES_CAPTURA_DATOS (the data set to open).
#include <QCheckBox>
#include <QGuiApplication>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>

#include "entry/ui/marco_datos.h"
#include "entry/ui/pagina_pga.h"
#include "tests/shell/prueba_ventana.h"
#include "tests/support/esperar.h"

namespace vardes::ui::prueba {
namespace {

using test::Esperar;

using CapturaParametros = VentanaPrueba;

TEST_F(CapturaParametros, DISABLED_CapturaParametrosYCruce) {
  const QString prefijo = qEnvironmentVariable("VARDES_CAPTURA");
  const QString datos = qEnvironmentVariable("VARDES_CAPTURA_DATOS");
  ASSERT_FALSE(prefijo.isEmpty()) << "VARDES_CAPTURA names the PNG files' prefix";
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
  Esperar(500);
  auto captura = [&](const QString& nombre) {
    Esperar(400);
    QPixmap p = QGuiApplication::primaryScreen()->grabWindow(0);
    ASSERT_TRUE(p.save(prefijo + "_" + nombre + ".png", "PNG"));
  };
  // The dialog as it opens, then with the cross table switched on.
  dialogos->alEjecutar = [&](QDialog* d) {
    if (d->objectName() != "FormParaGen") return 0;
    d->show();
    captura("parametros");
    d->findChild<QCheckBox*>("CBPrGrAs")->setChecked(true);
    d->findChild<QSpinBox*>("EdCorte1")->setValue(3);
    d->findChild<QPushButton*>("BOK")->click();
    return d->result();
  };
  Accion("MParametrosGenerales")->trigger();
  Esperar(500);
  auto* marco = qobject_cast<TMarcoDatos*>(v.MarcoDatos.data());
  ASSERT_NE(marco, nullptr);
  marco->IrAPagina(PaginaDatos::PGA);
  auto* pagina = marco->findChild<TPaginaPGA*>("PaginaPGA");
  ASSERT_NE(pagina, nullptr);
  pagina->ActiveCellChanged(3, 2);
  captura("cruce");
  marco->findChild<QToolButton*>("BAsigColum")->click();
  pagina->ActiveCellChanged(2, 2);
  captura("cruce_asignaturas");
}

}  // namespace
}  // namespace vardes::ui::prueba
