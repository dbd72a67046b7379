// Screenshots of the solution frame's pages on a real-size data set: the
// tool buttons that each page shows, and a group reached with the navigator
// kept when its page is shown again. Disabled in the ordinary run;
// tests/captura_shell.sh runs it under Xvfb.
#include <QToolButton>

#include "solution/ui/marco_soluc.h"
#include "tests/shell/prueba_captura.h"
#include "tests/support/esperar.h"

namespace vardes::ui::prueba {
namespace {

using test::Esperar;
using CapturaPaginaSoluc = CapturaVentana;

TEST_F(CapturaPaginaSoluc, DISABLED_CapturaPaginaSoluc) {
  TMainForm& v = AbrirDatosCaptura();
  ASSERT_FALSE(prefijo.isEmpty());
  auto* marco = AbrirSolucionCaptura(v);
  ASSERT_NE(marco, nullptr);
  if (auto* b = v.findChild<QToolButton*>("SBLayout1")) b->click();
  marco->PageControlEnter();
  marco->MostrarVista(VISTA_GRUPO);
  for (int i = 0; i < 3; ++i) marco->findChild<QToolButton*>("NavegadorTabGrupo4")->click();
  const int grupo = marco->Vista(VISTA_GRUPO).EntidadActual;
  Capturar("grupo_navegado");
  marco->MostrarVista(VISTA_GRUPOS);
  Esperar(200);
  marco->MostrarVista(VISTA_GRUPO);
  EXPECT_EQ(marco->Vista(VISTA_GRUPO).EntidadActual, grupo);
  marco->PageControlEnter();
  marco->RefrescarSolucion();
  EXPECT_EQ(marco->Vista(VISTA_GRUPO).EntidadActual, grupo);
  Capturar("grupo_vuelto");
  marco->PageControl->setCurrentWidget(marco->TabColocadas);
  Capturar("colocadas");
  marco->PageControl->setCurrentWidget(marco->TabComent);
  Capturar("comentarios");
}

}  // namespace
}  // namespace vardes::ui::prueba
