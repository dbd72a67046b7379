// Screenshots of the solution frames on a real-size data set placed by a
// generation run: the main window with the all-groups view, one group's
// timetable in a floating frame, the change dialog of a displacing move, the
// cell layout editor and the subject colour dialog. Disabled in the ordinary
// run; tests/screenshot_solution.sh runs it under Xvfb with VARDES_CAPTURA
// (the PNG files' prefix) and VARDES_CAPTURA_DATOS (the data set to open).
#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>

#include "solution/ui/form_cambios.h"
#include "solution/ui/form_color.h"
#include "solution/ui/form_conf_celda.h"
#include "solution/ui/form_editar_sesion.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/rejilla_horario.h"
#include "tests/shell/prueba_captura.h"
#include "tests/shell/prueba_impresion.h"
#include "tests/support/esperar.h"

namespace vardes::ui::prueba {
namespace {

using test::Esperar;
using CapturaSoluciones = CapturaVentana;

TEST_F(CapturaSoluciones, DISABLED_CapturaSoluciones) {
  TMainForm& v = AbrirDatosCaptura();
  ASSERT_FALSE(prefijo.isEmpty());
  auto* marco = AbrirSolucionCaptura(v);
  ASSERT_NE(marco, nullptr);
  marco->MostrarVista(VISTA_GRUPOS);
  marco->RefrescarSolucion();
  if (auto* b = v.findChild<QToolButton*>("SBLayout1")) b->click();  // data and solution
  Esperar(300);
  v.grab().save(prefijo + "_principal_grupos.png");
  // The six views in the docked frame, and the printout of one group's timetable.
  for (int vista = VISTA_PROFE; vista <= VISTA_AULAS; ++vista) {
    marco->MostrarVista(vista);
    Esperar(200);
    marco->grab().save(prefijo + "_vista" + QString::number(vista) + ".png");
  }
  marco->MostrarVista(VISTA_GRUPO);
  {
    // The print command prints what has the focus: the timetable, once pressed.
    QWidget* vp = marco->RejillaActual()->viewport();
    QMouseEvent pulsar(QEvent::MouseButtonPress, QPointF(1, 1), vp->mapToGlobal(QPointF(1, 1)), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &pulsar);
  }
  std::vector<std::string> vistos;
  dialogos->alEjecutar = SoloHorarioActual(vistos, [&](TFormVistaPrevia& p) {
    p.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    p.show();
    Esperar(500);
    p.grab().save(prefijo + "_impreso_grupo.png");
  });
  Accion("MImprimir")->trigger();
  marco->MostrarVista(VISTA_GRUPOS);
  Esperar(200);
  // A press on a cell shows its session in the inspector beside the frames.
  {
    RejillaHorario* g = marco->RejillaActual();
    const QPoint p = g->RectCelda(2, 1).center();
    QMouseEvent pulsar(QEvent::MouseButtonPress, QPointF(p), g->viewport()->mapToGlobal(QPointF(p)), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QMouseEvent soltar(QEvent::MouseButtonRelease, QPointF(p), g->viewport()->mapToGlobal(QPointF(p)), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &pulsar);
    QApplication::sendEvent(g->viewport(), &soltar);
    Esperar(300);
    v.grab().save(prefijo + "_inspector.png");
  }

  auto* segundo = SegundoMarco(v, VISTA_GRUPO);
  ASSERT_NE(segundo, nullptr);
  segundo->grab().save(prefijo + "_grupo.png");
  segundo->MostrarVista(VISTA_PROFE);
  Esperar(200);
  segundo->grab().save(prefijo + "_profesor.png");
  // The navigator's search dialog, its list opened.
  dialogos->alEjecutar = [&](QDialog* d) {
    d->show();
    Esperar(300);
    if (auto* combo = d->findChild<QComboBox*>()) combo->showPopup();
    Esperar(300);
    QGuiApplication::primaryScreen()->grabWindow(0).save(prefijo + "_buscar_profesor.png");
    return int(QDialog::Rejected);
  };
  if (auto* b = segundo->findChild<QToolButton*>("NavegadorTabProfe8")) b->click();

  // A move onto an occupied cell: the change dialog.
  segundo->MostrarVista(VISTA_GRUPO);
  Esperar(200);
  dialogos->alEjecutar = [&](QDialog* d) {
    d->resize(1100, 700);
    d->show();
    Esperar(300);
    d->grab().save(prefijo + "_cambios.png");
    return 2;
  };
  RejillaHorario* r = segundo->RejillaActual();
  auto raton = [r](QEvent::Type t, QPoint p) {
    QMouseEvent e(t, QPointF(p), r->viewport()->mapToGlobal(QPointF(p)), Qt::LeftButton,
                  t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(r->viewport(), &e);
  };
  raton(QEvent::MouseButtonPress, r->RectCelda(1, 1).center());
  raton(QEvent::MouseButtonRelease, r->RectCelda(2, 2).center());
  Esperar(200);

  dialogos->alEjecutar = [&](QDialog* d) {
    d->show();
    Esperar(300);
    d->grab().save(prefijo + (qobject_cast<TFormConfCelda*>(d)       ? "_conf_celda.png"
                              : qobject_cast<TFormEditarSesion1*>(d) ? "_editor.png"
                                                                     : "_color.png"));
    return int(QDialog::Rejected);
  };
  segundo->MConfCeldaClick();
  segundo->RejillaActual()->IrA(1, 1);
  segundo->MEditarClick();
  int32_t fondo = 0x00CCFF, letra = 0x800000, estilo = 4;
  ElegirColorAsignatura(&v, *dialogos, fondo, letra, estilo);
}

}  // namespace
}  // namespace vardes::ui::prueba
