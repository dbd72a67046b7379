// Screenshots of the main window moving between the data frame and the docked
// solution frame on a real-size data set placed by a generation run (run by
// tests/screenshot_activation.sh under Xvfb): the data side on the teachers
// page, the solution side on one group's timetable and on all groups, the
// data side again, and faulty data sending the user back to the data side.
#include <QToolButton>

#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/rejilla_horario.h"
#include "tests/shell/prueba_captura.h"
#include "tests/support/esperar.h"

namespace vardes::ui::prueba {
namespace {

using test::Esperar;
using CapturaActivacion = CapturaVentana;

TEST_F(CapturaActivacion, DISABLED_CapturaActivacion) {
  TMainForm& v = AbrirDatosCaptura();
  auto* datos = qobject_cast<TMarcoDatos*>(v.MarcoDatos.data());
  ASSERT_NE(datos, nullptr);
  auto* marco = AbrirSolucionCaptura(v);
  if (auto* b = v.findChild<QToolButton*>("SBLayout1")) b->click();  // data and solution
  ASSERT_NE(marco, nullptr);

  datos->IrAPagina(PaginaDatos::Profes);
  Esperar(300);
  if (datos->GridActual()) datos->GridActual()->setFocus();
  Capturar("datos");

  marco->MostrarVista(VISTA_GRUPO);
  marco->RejillaActual()->setFocus();
  Capturar("solucion_grupo");
  marco->MostrarVista(VISTA_GRUPOS);
  Capturar("solucion_grupos");

  if (datos->GridActual()) datos->GridActual()->setFocus();
  Capturar("vuelta_datos");

  // A line naming a group that does not exist: the check on the way to the
  // solution panel finds it and the data side keeps the focus.
  v.Datos.ListaAsig[0].Grup[0] = '#';
  marco->RejillaActual()->setFocus();
  Capturar("con_errores");
}

}  // namespace
}  // namespace vardes::ui::prueba
