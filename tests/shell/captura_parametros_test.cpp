// Screenshots of the general parameters and of the cross-table page on a
// real-size data set. Disabled in the ordinary run;
// tests/screenshot_parameters.sh runs it under Xvfb with VARDES_CAPTURA (the
// PNG files' prefix) and VARDES_CAPTURA_DATOS (the data set to open).
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include "entry/ui/marco_datos.h"
#include "entry/ui/pagina_pga.h"
#include "tests/shell/prueba_captura.h"

namespace vardes::ui::prueba {
namespace {

using CapturaParametros = CapturaVentana;

TEST_F(CapturaParametros, DISABLED_CapturaParametrosYCruce) {
  TMainForm& v = AbrirDatosCaptura();
  auto captura = [&](const QString& nombre) { Capturar(nombre); };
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
  test::Esperar(500);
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
