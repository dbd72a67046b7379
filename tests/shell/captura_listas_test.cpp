// Screenshots of the list pages of the solution frame on a real-size data set
// placed by a short generation run: unplaced and placed sessions, a list
// sorted by a title, the teacher reports and the comments page. Disabled in
// the ordinary run; tests/screenshot_solution_lists.sh runs it under Xvfb
// with VARDES_CAPTURA (the PNG files' prefix) and VARDES_CAPTURA_DATOS.
#include <QAction>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

#include "platform/ui/rejilla_tabla.h"
#include "solution/ui/marco_soluc.h"
#include "tests/shell/prueba_captura.h"

namespace vardes::ui::prueba {
namespace {

using test::Esperar;
using CapturaListas = CapturaVentana;

TEST_F(CapturaListas, DISABLED_CapturaListas) {
  TMainForm& v = AbrirDatosCaptura();
  ASSERT_FALSE(prefijo.isEmpty());
  auto* marco = AbrirSolucionCaptura(v);
  ASSERT_NE(marco, nullptr);
  if (auto* b = v.findChild<QToolButton*>("SBLayout1")) b->click();  // data and solution
  Esperar(300);
  auto foto = [&](QWidget* pagina, const char* nombre) {
    marco->PageControl->setCurrentWidget(pagina);
    Capturar(nombre);
  };
  foto(marco->TabSinColocar, "sincolocar");
  foto(marco->TabColocadas, "colocadas");
  // Sorted by the group: its title is red.
  RejillaTabla* g = marco->RejillasListas[1];
  marco->DBGridSinColocarTitleButtonClick("GRUP");
  Esperar(200);
  g->grab().save(prefijo + "_colocadas_grup.png");
  for (const char* tab : {"TabNoPrefer", "TabInfHorProf", "TabProfDisp"}) {
    marco->PageControl->setCurrentWidget(marco->TabOtros);
    marco->PageControlOtros->setCurrentWidget(marco->PageControlOtros->findChild<QWidget*>(tab));
    Capturar(tab);
  }
  marco->PageControl->setCurrentWidget(marco->TabComent);
  marco->MemoComent->setPlainText("Revisar las guardias del viernes.");
  marco->MemoComentIndiv->setPlainText("Tutoría los martes a 4ª hora.");
  Capturar("comentarios");
}

}  // namespace
}  // namespace vardes::ui::prueba
