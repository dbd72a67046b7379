// Screenshots of the small dialogs of the solution frames on a real-size data
// set placed by a generation run: the clipboard selection with its
// departments, the cell layout editor with the handle on a box (before and
// after a drag of its grip), the subject colours, the session search and the
// swap with their lookups open, the room choice, the permutation and the
// change dialog. Disabled in the ordinary run; tests/screenshot_dialogos_soluc.sh
// runs it under Xvfb with VARDES_CAPTURA and VARDES_CAPTURA_DATOS.
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>
#include <QtTest/QTest>

#include "platform/text.h"
#include "solution/ui/form_buscar_sesion.h"
#include "solution/ui/form_cambios.h"
#include "solution/ui/form_color.h"
#include "solution/ui/form_conf_celda.h"
#include "solution/ui/form_intercambiar.h"
#include "solution/ui/form_permutar.h"
#include "solution/ui/form_selec_aula.h"
#include "solution/ui/form_selec_clip.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/rejilla_horario.h"
#include "tests/shell/prueba_captura.h"
#include "tests/support/esperar.h"

namespace vardes::ui::prueba {
namespace {

using test::Esperar;
using CapturaDialogosSoluc = CapturaVentana;

TEST_F(CapturaDialogosSoluc, DISABLED_CapturaDialogosSoluc) {
  TMainForm& v = AbrirDatosCaptura();
  ASSERT_FALSE(prefijo.isEmpty());
  ColocarPorGeneracion(v.Datos, programa.path());
  v.Datos.HaySolucion = 1;
  // The generated teachers have no department: give them a few.
  const char* departamentos[] = {"Matem\xE1ticas", "Lengua", "Ciencias", "Idiomas", "Educaci\xF3n f\xEDsica"};
  for (int i = 0; i < v.Datos.NumProfes; ++i) text::copyToField(v.Datos.ListaProfes[i].Depart, departamentos[i % 5]);
  v.AbrirMarcoSoluc();
  Esperar(300);
  auto* marco = qobject_cast<TMarcoSoluc*>(v.ListaMarcoSoluc[0].data());
  ASSERT_NE(marco, nullptr);
  marco->MostrarVista(VISTA_PROFE);
  marco->RefrescarSolucion();
  Esperar(300);

  // The clipboard selection of a teacher view, its department list open.
  // A dialog as it opens, then with the list of one of its boxes open.
  auto conLista = [&](const char* nombre, const char* combo) {
    return [&, nombre, combo](QDialog* d) {
      d->show();
      Esperar(300);
      d->grab().save(prefijo + "_" + nombre + ".png");
      if (auto* c = d->findChild<QComboBox*>(combo)) c->showPopup();
      Capturar(QString(nombre) + "_lista");
      return int(QDialog::Rejected);
    };
  };
  dialogos->alEjecutar = conLista("clip", "EdDepart");
  marco->CopiarPortapapeles();

  // The cell layout editor: a box chosen, then widened by its grip.
  dialogos->alEjecutar = [&](QDialog* d) {
    auto* f = qobject_cast<TFormConfCelda*>(d);
    d->show();
    Esperar(300);
    QLabel* caja = nullptr;
    for (QLabel* c : f->CajasElemento)
      if (!c->isHidden()) caja = c;  // the last element in use
    QTest::mouseClick(caja, Qt::LeftButton, {}, QPoint(3, 3));
    Esperar(200);
    d->grab().save(prefijo + "_conf_celda_asas.png");
    ManejadorCaja* h = f->SizeControl1;
    const QPoint asa = h->CentroAsa(ManejadorCaja::AbajoDer);
    const QPoint fin = h->mapToGlobal(asa + QPoint(40, 16));
    QTest::mousePress(h, Qt::LeftButton, {}, asa);
    QTest::mouseMove(h, h->mapFromGlobal(fin));
    QTest::mouseRelease(h, Qt::LeftButton, {}, h->mapFromGlobal(fin));
    Esperar(200);
    d->grab().save(prefijo + "_conf_celda_estirada.png");
    QTest::mouseClick(f->PanelCelda, Qt::LeftButton, {},
                      QPoint(f->PanelCelda->width() - 3, f->PanelCelda->height() - 3));
    Esperar(200);
    d->grab().save(prefijo + "_conf_celda_banda.png");
    return int(QDialog::Rejected);
  };
  marco->MConfCeldaClick();

  dialogos->alEjecutar = conLista("color", "ComboBoxEstilo");
  int32_t fondo = 0x00CCFF, letra = 0x800000, estilo = 4;
  ElegirColorAsignatura(&v, *dialogos, fondo, letra, estilo);

  {
    TFormBuscarSesion f(&v, v.Datos);
    f.show();
    Esperar(300);
    f.grab().save(prefijo + "_buscar.png");
    f.wwDBLookupComboDlgGrupos->showPopup();
    Esperar(300);
    Capturar("buscar_grupos");
  }
  {
    TFormIntercambiar f(&v, v.Datos, TipoRecurso::Profe, 0);
    f.show();
    Esperar(300);
    f.grab().save(prefijo + "_intercambiar.png");
    f.wwDBLookupComboDlgProfes->showPopup();
    Esperar(300);
    Capturar("intercambiar_profes");
    f.wwDBLookupComboDlgProfes->hidePopup();
    f.PageControl->setCurrentIndex(1);
    Esperar(200);
    f.grab().save(prefijo + "_intercambiar_clases.png");
  }
  {
    PeticionAula p;
    p.AulaActual = "El aula A01 est\xC3\xA1 ocupada.";
    p.AulasDisp = "Puede intentar poner MAT en una de las siguientes:\nA02, A03, LAB, ";
    p.Aulas = {"A02", "A03", "LAB"};
    TFormSelecAula f(&v, p);
    f.show();
    Esperar(300);
    f.grab().save(prefijo + "_selec_aula.png");
    f.CBCualquiera->click();
    Esperar(200);
    f.grab().save(prefijo + "_selec_aula_lista.png");
  }
  {
    TFormPermutar f(&v);
    f.show();
    Esperar(300);
    f.grab().save(prefijo + "_permutar.png");
  }

  // A move onto an occupied cell: the change dialog, at two widths.
  auto* segundo = SegundoMarco(v, VISTA_GRUPO);
  ASSERT_NE(segundo, nullptr);
  bool visto = false;
  dialogos->alEjecutar = [&](QDialog* d) {
    visto = true;
    d->setWindowState(Qt::WindowNoState);
    d->resize(1250, 760);
    d->show();
    Esperar(300);
    d->grab().save(prefijo + "_cambios.png");
    d->resize(800, 600);
    Esperar(300);
    d->grab().save(prefijo + "_cambios_estrecho.png");
    return 2;
  };
  RejillaHorario* r = segundo->RejillaActual();
  auto raton = [r](QEvent::Type t, QPoint p) {
    QMouseEvent e(t, QPointF(p), r->viewport()->mapToGlobal(QPointF(p)), Qt::LeftButton,
                  t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(r->viewport(), &e);
  };
  // The first move that displaces something opens the dialog.
  for (int i = 0; i < 30 && !visto; ++i) {
    raton(QEvent::MouseButtonPress, r->RectCelda(1 + i % 5, 1 + i / 5).center());
    raton(QEvent::MouseButtonRelease, r->RectCelda(1 + (i + 2) % 5, 1 + (i / 5 + 1) % 6).center());
    Esperar(100);
  }
  EXPECT_TRUE(visto);
}

}  // namespace
}  // namespace vardes::ui::prueba
