// The solution frame's pages in the main window: the one-entity views keep
// the entity the navigator reached; the solution buttons, Edit and Copy and
// printing follow the page shown.
#include <QCheckBox>
#include <QLabel>
#include <QTabBar>
#include <QToolButton>
#include <QtTest/QTest>
#include <algorithm>

#include "entry/ui/marco_datos.h"
#include "solution/ui/contexto.h"
#include "solution/ui/form_info_sesion.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/rejilla_horario.h"
#include "tests/shell/prueba_escuela.h"
#include "tests/shell/prueba_ventana.h"

namespace vardes::ui::prueba {
namespace {

// Drives a real main window over a small school and checks what the solution frame leaves on the
// shared toolbar, in its navigators and in the inspector. Each test gets its frame from
// AbrirEscuela(), enters it with PageControlEnter(), then changes pages directly or through
// MostrarVista() and reads the widgets back. FormDeactivate() on one frame comes before entering
// another side, so that the tests follow the hand-over of the toolbar.
class PaginaSolucTest : public VentanaPrueba {
 protected:
  void TearDown() override {
    VentanaPrueba::TearDown();
    // The factory is a static of the main form, so it outlives the window and would carry over
    // into the next test.
    TMainForm::FabricaMarcoSoluc = nullptr;
  }
  // Returns null if slot 0 holds no TMarcoSoluc, so callers assert on the result before using it.
  TMarcoSoluc* AbrirEscuela() {
    Abrir();
    // The path is queued before the action is triggered because the open dialog takes its answer
    // from this list.
    dialogos->archivosAbrir.push_back(QString::fromStdString(EscribirEscuelaPequena(datos.path()).string()));
    Accion("MAbrirDatos0")->trigger();
    QApplication::processEvents();
    if (!ventana->ListaMarcoSoluc[0]) ventana->AbrirMarcoSoluc();
    ventana->Datos.ReorganizarAutomat = 0;
    return qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
  }
  TMarcoDatos* Datos() { return qobject_cast<TMarcoDatos*>(ventana->MarcoDatos.data()); }
  test::TempDir datos;
};

// Buttons expected on timetable pages only. Editar and Copiar are checked apart because they also
// stay on list pages such as TabColocadas.
const char* const BOTONES_HORARIO[] = {"SpeedButtonQuitar",     "SpeedButtonPoner",        "SpeedButtonFijar",
                                       "SpeedButtonfijartodo",  "SpeedButtonFijarhorario", "SpeedButtonMarcar",
                                       "SpeedButtonMarcartodo", "SpeedButtonPermutar",     "SpeedButtonIntercambiar",
                                       "SpeedButtonConfCelda",  "SpeedButtonCopiaClip"};

TEST_F(PaginaSolucTest, TheSolutionButtonsAndPrintingFollowThePageShown) {
  TMarcoSoluc* marco = AbrirEscuela();
  ASSERT_NE(marco, nullptr);
  marco->PageControlEnter();
  auto visible = [&](const char* n) { return ventana->findChild<QToolButton*>(n)->isVisibleTo(ventana.get()); };
  // Each call also checks that the button and the menu action agree, so a caller tests both by
  // looking at one value.
  auto imprimir = [&] {
    const bool boton = ventana->findChild<QToolButton*>("SpeedButton9")->isEnabled();
    EXPECT_EQ(boton, Accion("MImprimir")->isEnabled());
    return boton;
  };
  // Neighbouring rows name different pages, as setting the current page again would signal no
  // change. TabComent comes twice so that the buttons must return both on a list page and on a
  // timetable page. The VISTA_ constants count from 1 and Tabs from 0, hence the - 1.
  const struct {
    QWidget* pagina;
    bool horario, editarCopiar, imprime;
  } casos[] = {{marco->Tabs[VISTA_GRUPO - 1], true, true, true}, {marco->TabColocadas, false, true, true},
               {marco->TabComent, false, false, false},          {marco->TabOtros, false, true, true},
               {marco->TabComent, false, false, false},          {marco->Tabs[VISTA_AULAS - 1], true, true, true}};
  for (const auto& c : casos) {
    marco->PageControl->setCurrentWidget(c.pagina);
    const std::string pagina = c.pagina->objectName().toStdString();
    for (const char* n : BOTONES_HORARIO) EXPECT_EQ(visible(n), c.horario) << pagina << " " << n;
    for (const char* n : {"SpeedButtonEditar", "SpeedButtonCopiar"})
      EXPECT_EQ(visible(n), c.editarCopiar) << pagina << " " << n;
    EXPECT_EQ(imprimir(), c.imprime) << pagina;
  }

  // A frame that is not the current one changes page without touching them.
  marco->PageControl->setCurrentWidget(marco->TabComent);
  Accion("MMarcoSoluciones")->trigger();
  auto* segundo = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[1].data());
  ASSERT_NE(segundo, nullptr);
  segundo->PageControlEnter();
  ASSERT_EQ(ventana->MarcoSoluc, segundo);
  EXPECT_TRUE(visible("SpeedButtonFijar"));
  EXPECT_TRUE(imprimir());
  // The first frame is already on TabComent, so it has to leave and come back for a change to
  // happen. It ends on the page that would hide Editar and disable printing if it were obeyed.
  marco->PageControl->setCurrentWidget(marco->TabColocadas);
  marco->PageControl->setCurrentWidget(marco->TabComent);
  EXPECT_TRUE(visible("SpeedButtonFijar"));
  EXPECT_TRUE(visible("SpeedButtonEditar"));
  EXPECT_TRUE(imprimir());
  // Entering the first frame again shows what its page allows.
  segundo->FormDeactivate();
  marco->PageControlEnter();
  EXPECT_FALSE(visible("SpeedButtonEditar"));
  EXPECT_FALSE(imprimir());
  // While the data side is active the frame's pages leave printing alone.
  marco->PageControl->setCurrentWidget(marco->TabColocadas);
  marco->FormDeactivate();
  Datos()->PageControlEnter();
  // Printing must be on here, or the check after the change to TabComent would prove nothing.
  ASSERT_TRUE(imprimir());
  marco->PageControl->setCurrentWidget(marco->TabComent);
  EXPECT_TRUE(imprimir());
}

TEST_F(PaginaSolucTest, TheNavigatorsRowIsKeptWhenThePageIsShownAgainWhateverTheRowOrder) {
  TMarcoSoluc* marco = AbrirEscuela();
  ASSERT_NE(marco, nullptr);
  marco->PageControlEnter();
  // The rows as the data grids give them; later in the reverse order, and
  // the teachers with a row "*" in front.
  bool invertir = false;
  // A copy taken before the replacement; the new function calls it and would otherwise call
  // itself.
  auto original = marco->C.Enlaces.Filas;
  marco->C.Enlaces.Filas = [&](TipoRecurso t) {
    auto filas = original(t);
    if (invertir) std::reverse(filas.begin(), filas.end());
    // Inserted after the reversal, so "*" is the first row in either order.
    if (t == TipoRecurso::Profe) filas.insert(filas.begin(), FilaEntidad{VACIO, "*"});
    return filas;
  };
  marco->MostrarVista(VISTA_GRUPO);
  marco->findChild<QToolButton*>("NavegadorTabGrupo0")->click();  // first group
  const int primero = marco->Vista(VISTA_GRUPO).EntidadActual;
  marco->findChild<QToolButton*>("NavegadorTabGrupo3")->click();  // next group
  const int segundo = marco->Vista(VISTA_GRUPO).EntidadActual;
  ASSERT_NE(primero, segundo);
  // From here a frame that remembered a row number instead of the entity would be caught: 1A, 1B
  // becomes 1B, 1A, and the same row may hold another group.
  invertir = true;
  marco->MostrarVista(VISTA_GRUPOS);
  marco->MostrarVista(VISTA_GRUPO);
  EXPECT_EQ(marco->Vista(VISTA_GRUPO).EntidadActual, segundo);
  // Leaving, entering and refreshing are further ways of rebuilding the page, and none may move
  // the navigator.
  marco->FormDeactivate();
  marco->PageControlEnter();
  marco->RefrescarSolucion();
  EXPECT_EQ(marco->Vista(VISTA_GRUPO).EntidadActual, segundo);
  // In the reversed order "next" is now the group that came first.
  marco->findChild<QToolButton*>("NavegadorTabGrupo3")->click();
  EXPECT_EQ(marco->Vista(VISTA_GRUPO).EntidadActual, primero);

  // The teacher navigator never stops on "*", before or after the all-teachers page.
  invertir = false;
  marco->MostrarVista(VISTA_PROFE);
  auto* profePrimero = marco->findChild<QToolButton*>("NavegadorTabProfe0");
  auto* profeSiguiente = marco->findChild<QToolButton*>("NavegadorTabProfe3");
  // The rows now start "*", JPG, ANA, so "first" has to land on the second row. Only three letters
  // are compared because the label may go on after the code.
  profePrimero->click();
  const int p0 = marco->Vista(VISTA_PROFE).EntidadActual;
  EXPECT_EQ(marco->findChild<QLabel*>("labEntidadTabProfe")->text().left(3), "JPG");
  marco->MostrarVista(VISTA_PROFES);
  marco->MostrarVista(VISTA_PROFE);
  // Reaching ANA shows that the step started from JPG, so the visit to the all-teachers page did
  // not lose the place.
  profeSiguiente->click();
  const int p1 = marco->Vista(VISTA_PROFE).EntidadActual;
  EXPECT_NE(p0, p1);
  EXPECT_EQ(marco->findChild<QLabel*>("labEntidadTabProfe")->text().left(3), "ANA");
  marco->MostrarVista(VISTA_PROFES);
  marco->MostrarVista(VISTA_PROFE);
  EXPECT_EQ(marco->Vista(VISTA_PROFE).EntidadActual, p1);
}

TEST_F(PaginaSolucTest, TheInspectorsStatisticsFollowTheTimetableShown) {
  TMarcoSoluc* marco = AbrirEscuela();
  ASSERT_NE(marco, nullptr);
  marco->MostrarVista(VISTA_GRUPO);
  marco->PageControlEnter();
  ASSERT_NE(marco->C.Inspector, nullptr);
  // Only the first line names the entity shown; the rest of the label is left out of the
  // comparison.
  auto texto = [&] { return marco->C.Inspector->labHoras->text().section('\n', 0, 0); };
  marco->findChild<QToolButton*>("NavegadorTabGrupo0")->click();
  EXPECT_EQ(texto(), "Grupo: 1A");
  marco->findChild<QToolButton*>("NavegadorTabGrupo3")->click();
  EXPECT_EQ(texto(), "Grupo: 1B");
  marco->MostrarVista(VISTA_AULA);
  // No navigator button was clicked on this page, so just the kind and the first letter of the
  // room are checked.
  EXPECT_TRUE(texto().startsWith("Aula: A")) << texto().toStdString();
  // A list page hides the inspector; the group page shows the group again.
  marco->PageControl->setCurrentWidget(marco->TabColocadas);
  marco->MostrarVista(VISTA_GRUPO);
  // isHidden() reads the widget's own state, so the answer does not depend on its ancestors being
  // shown.
  EXPECT_FALSE(marco->C.Inspector->isHidden());
  // Still 1B without another click: the group view kept its entity while the room view and the
  // list page were shown.
  EXPECT_EQ(texto(), "Grupo: 1B");
}

}  // namespace
}  // namespace vardes::ui::prueba
