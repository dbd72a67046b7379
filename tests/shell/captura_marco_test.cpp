// Screenshots of the data-entry frame on a real-size data set, one per page
// and one of the error list. Disabled in the ordinary run;
// tests/screenshot_data_frame.sh runs it under Xvfb with VARDES_CAPTURA (the
// PNG files' prefix) and VARDES_CAPTURA_DATOS (the data set to open).
#include <QAction>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"
#include "platform/text.h"
#include "tests/shell/captura_datos.h"
#include "tests/shell/prueba_ventana.h"
#include "tests/support/esperar.h"

namespace vardes::ui::prueba {
namespace {

using test::Esperar;

using CapturaMarco = CapturaDatos;

TEST_F(CapturaMarco, DISABLED_CapturaMarcoDatos) {
  TMarcoDatos* marco = AbrirCaptura();
  ASSERT_NE(marco, nullptr);
  TMainForm& v = *ventana;
  auto captura = [&](const QString& nombre) { Captura(nombre); };
  captura("nombres");
  const std::pair<PaginaDatos, const char*> paginas[] = {
      {PaginaDatos::Profes, "profes"}, {PaginaDatos::Grupos, "grupos"},     {PaginaDatos::Aulas, "aulas"},
      {PaginaDatos::Conex, "conex"},   {PaginaDatos::Coment, "comentario"}, {PaginaDatos::Asig, "asignaturas"}};
  for (const auto& [p, nombre] : paginas) {
    marco->IrAPagina(p);
    captura(nombre);
  }
  // A few lines selected, the teacher column current, the search dialog open.
  auto* lineas = marco->findChild<RejillaDatos*>("DBGridAsig");
  for (int i = 2; i < 5; ++i) lineas->Seleccion.push_back(lineas->Tabla().bookmarkAt(i));
  lineas->setCurrentIndex(lineas->Modelo().index(1, lineas->Modelo().ColumnaDe("PROF")));
  lineas->setFocus();
  marco->MBuscarClick();
  captura("seleccion_buscar");
  marco->OcultarBuscar();
  // A faulty line and the error list under the pages.
  const int c = lineas->Modelo().ColumnaDe("GRUP");
  lineas->Modelo().setData(lineas->Modelo().index(3, c), "ZZ9", Qt::EditRole);
  v.PanelSolEnter();
  captura("errores");
}

}  // namespace
}  // namespace vardes::ui::prueba
