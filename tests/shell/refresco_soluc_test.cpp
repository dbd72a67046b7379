// A run started from the main window's menu leaves the current solution
// frame up to date: its grid's commands are offered now that there is a
// solution.
#include <QAction>

#include "solution/ui/marco_soluc.h"
#include "tests/shell/prueba_generacion.h"

namespace vardes::ui::prueba {
namespace {

using RefrescoSoluc = VentanaGeneracion;

TEST_F(RefrescoSoluc, AfterARunTheCurrentFrameOffersItsGridCommands) {
  AbrirEscuela(60);
  ventana->Datos.ReorganizarAutomat = 0;
  if (!ventana->ListaMarcoSoluc[0]) ventana->AbrirMarcoSoluc();
  auto* marco = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
  ASSERT_NE(marco, nullptr);
  ventana->Datos.HaySolucion = 0;
  marco->PageControlEnter();
  QAction* cortar = marco->findChild<QAction*>("MQuitar");
  ASSERT_NE(cortar, nullptr);
  // Without a solution the short-cuts of the grid's commands do nothing.
  EXPECT_FALSE(cortar->isEnabled());
  EXPECT_TRUE(marco->findChild<QAction*>("MCopiar")->isEnabled());

  dialogos->alEjecutar = [&](QDialog* d) {
    if (auto* f = qobject_cast<TFormGenerar*>(d)) GenerarYSalir(*f);
    return int(QDialog::Rejected);
  };
  Accion("MPonerTodas")->trigger();
  ASSERT_EQ(ventana->Datos.HaySolucion, 1);
  ASSERT_EQ(ventana->MarcoSoluc, marco);
  EXPECT_TRUE(cortar->isEnabled());
}

}  // namespace
}  // namespace vardes::ui::prueba
