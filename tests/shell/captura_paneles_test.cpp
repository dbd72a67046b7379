// Screenshots of the data frame's side panels on a real-size data set (run by
// tests/screenshot_panels.sh under Xvfb): the preference panel on a teacher
// with painted cells and a clause, on a subject line, the clause wizard, the
// subject colour panel, the connection distribution panel and the summary.
#include <QGuiApplication>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <filesystem>

#include "entry/ui/marco_datos.h"
#include "entry/ui/panel_asistente.h"
#include "entry/ui/panel_marco.h"
#include "entry/ui/panel_respref.h"
#include "tests/shell/captura_datos.h"
#include "tests/support/esperar.h"
#include <QAction>
#include <QApplication>

namespace vardes::ui::prueba {
namespace {

using test::Esperar;
using CapturaPaneles = CapturaDatos;

TEST_F(CapturaPaneles, DISABLED_CapturaPanelesMarco) {
  TMarcoDatos* marco = AbrirCaptura();
  ASSERT_NE(marco, nullptr);
  auto captura = [&](const QString& nombre) { Captura(nombre); };
  auto& paneles = static_cast<PanelesDatos&>(marco->Paneles());
  marco->IrAPagina(PaginaDatos::Profes);
  Esperar(200);
  TFormPref* pref = paneles.FormPref();
  ASSERT_NE(pref, nullptr);
  // A few cells painted and a clause, as a user would leave them.
  EdicionPref& e = pref->Edicion();
  for (int celda : {0, 2, 14, 16}) e.Pintar(SeccionPref::Prof, celda, 'x');
  e.Pintar(SeccionPref::Prof, 30, 'p');
  e.ConfirmarTexto(SeccionPref::Prof, "Vz(4,6),Mp(0,1)");
  pref->Actualizar();
  captura("pref_profesor");
  // The clause wizard over it.
  QTimer::singleShot(600, [&] {
    if (auto* d = qobject_cast<TFormPrefAsist*>(QApplication::activeModalWidget())) {
      d->findChild<QPushButton*>("BAnadir")->click();
      QPixmap p = QGuiApplication::primaryScreen()->grabWindow(0);
      p.save(prefijo + "_asistente.png", "PNG");
      d->reject();
    }
  });
  pref->SeccionActiva(SeccionPref::Prof, false);
  pref->BAsistenteClick();
  marco->IrAPagina(PaginaDatos::Asig);
  captura("pref_linea");
  marco->IrAPagina(PaginaDatos::NomAsg);
  captura("color");
  marco->IrAPagina(PaginaDatos::Conex);
  captura("distribucion");
  marco->IrAPagina(PaginaDatos::ResPref);
  if (auto* pagina = marco->findChild<TabResPref*>("PaginaResPref"))
    pagina->findChild<QPushButton*>("BPrefProf")->click();
  captura("resumen");
}

}  // namespace
}  // namespace vardes::ui::prueba
