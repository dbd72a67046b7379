// Screenshots of the structure edits on a real-size placed data set: the
// general parameters and the structure dialog, the list of what a deleted day
// took out, and the timetable's day headings after a day is deleted and one
// inserted (with a dialog closed between). Disabled in the ordinary run;
// tests/screenshot_structure.sh runs it under Xvfb.
#include <QComboBox>
#include <QPushButton>

#include "setup/ui/form_estructura.h"
#include "tests/shell/prueba_captura.h"

namespace vardes::ui::prueba {
namespace {

using CapturaEstructura = CapturaVentana;

TEST_F(CapturaEstructura, DISABLED_CapturaEstructuraYDias) {
  TMainForm& v = AbrirDatosCaptura();
  TMarcoSoluc* marco = AbrirSolucionCaptura(v);
  ASSERT_NE(marco, nullptr);
  marco->MostrarVista(VISTA_PROFE);
  Capturar("antes");
  // `dia` (1 = the first) deleted, or a day inserted before it.
  auto editar = [&](int dia, bool insertar, const QString& nombre) {
    dialogos->alEjecutar = [&, dia, insertar, nombre](QDialog* d) -> int {
      d->show();
      if (auto* f = qobject_cast<TFormModifEstructHorario*>(d)) {
        f->findChild<QComboBox*>("CBDia")->setCurrentIndex(dia - 1);
        Capturar(nombre + "_estructura");
        f->findChild<QPushButton*>(insertar ? "BInsertarDia" : "BEliminarDia")->click();
        return f->result();
      }
      if (d->objectName() == "FormParaGen") {
        Capturar(nombre + "_parametros");
        d->findChild<QPushButton*>("BEstructHor")->click();
        if (d->result() == 0) d->findChild<QPushButton*>("BOK")->click();
        return d->result();
      }
      Capturar(nombre + "_quitado");
      return int(QDialog::Accepted);
    };
    if (!insertar) dialogos->respuestas = {Respuesta::Si};  // what the deleted day takes out
    Accion("MParametrosGenerales")->trigger();
    dialogos->alEjecutar = nullptr;
    // Another dialog closed: the main window is activated again.
    QDialog otro(&v);
    otro.show();
    test::Esperar(200);
    otro.close();
    v.activateWindow();
    test::Esperar(300);
    Capturar(nombre + "_dias");
  };
  editar(2, false, "borrar");
  editar(3, true, "insertar");
}

}  // namespace
}  // namespace vardes::ui::prueba
