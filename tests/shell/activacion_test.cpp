// Moving between the data frame and a solution frame in the main window: the
// tool panels, the Edit menu and the generation items follow the side entered;
// faulty data keep the data side; automatic reorganisation rebuilds the
// sessions once on entry; the session inspector and the data frame's side
// panels take turns in the information panel.
#include <QMenu>
#include <QToolButton>
#include <QtTest/QTest>

#include "core/colocacion.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"
#include "solution/ui/contexto.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/rejilla_horario.h"
#include "tests/shell/prueba_escuela.h"
#include "tests/shell/prueba_ventana.h"

namespace vardes::ui::prueba {
namespace {

const char* const GENERACION[] = {"MAsistenteGenerar",   "MPonerTodas",    "MMover",         "MPonerNoColocadas",
                                  "MPonerEditada",       "MMoverNoCondic", "MMoverMarcadas", "MMoverEditada",
                                  "MReorganizarSistema", "MPonerActual"};

class ActivacionTest : public VentanaPrueba {
 protected:
  void TearDown() override {
    VentanaPrueba::TearDown();
    TMainForm::FabricaMarcoSoluc = nullptr;
  }
  // The window on the school with its docked solution frame.
  TMarcoSoluc* AbrirEscuela(bool fallo = false) {
    Abrir();
    dialogos->archivosAbrir.push_back(QString::fromStdString(EscribirEscuelaPequena(datos.path(), fallo).string()));
    Accion("MAbrirDatos0")->trigger();
    QApplication::processEvents();
    // A data set with a timetable opens the docked frame itself.
    if (!ventana->ListaMarcoSoluc[0]) ventana->AbrirMarcoSoluc();
    EXPECT_FALSE(ventana->MarcoSolucUsado[1]);
    return qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
  }
  TMarcoDatos* Datos() { return qobject_cast<TMarcoDatos*>(ventana->MarcoDatos.data()); }
  bool Visible(const char* nombre) { return ventana->findChild<QWidget*>(nombre)->isVisibleTo(ventana.get()); }
  bool EditarVisible() { return Menu("MEditar")->menuAction()->isVisible(); }
  // A menu item or submenu of the main window.
  bool Habilitada(const char* nombre) {
    if (auto* a = ventana->findChild<QAction*>(nombre, Qt::FindDirectChildrenOnly)) return a->isEnabled();
    QMenu* m = Menu(nombre);
    EXPECT_NE(m, nullptr) << nombre;
    return m && m->isEnabled();
  }
  // Counts the rebuilds of the sessions made on entering a frame.
  void ContarRegeneraciones(TMarcoSoluc* m) {
    m->C.Enlaces.Regenerar = [this, original = m->C.Enlaces.Regenerar] {
      ++regeneraciones;
      return original();
    };
  }
  // What a data set without a timetable offers.
  static bool SinHorario(const std::string& n) { return n == "MAsistenteGenerar" || n == "MPonerTodas"; }
  int regeneraciones = 0;
  test::TempDir datos;
};

// A data set opened without a timetable gets an empty solution: neither side
// offers more than the wizard and the full run until a session is placed.
TEST_F(ActivacionTest, ADataSetWithoutATimetableOffersOnlyTheWizardAndTheFullRun) {
  TMarcoSoluc* marco = AbrirEscuela();
  ASSERT_NE(marco, nullptr);
  ventana->Datos.ReorganizarAutomat = 0;
  ASSERT_EQ(ventana->Datos.HaySolucion, 1);
  ASSERT_EQ(ContarSesiones(ventana->Datos).Colocadas, 0);
  Datos()->PageControlEnter();
  for (const char* n : GENERACION)
    if (ventana->OrdenDisponible(n)) {
      EXPECT_EQ(Habilitada(n), SinHorario(n)) << "data side " << n;
    }
  EXPECT_FALSE(Menu("MMover")->menuAction()->isEnabled());
  marco->PageControlEnter();
  for (const char* n : GENERACION)
    if (ventana->OrdenDisponible(n)) {
      EXPECT_EQ(Habilitada(n), SinHorario(n)) << "solution side " << n;
    }
  EXPECT_FALSE(Menu("MMover")->menuAction()->isEnabled());
}

TEST_F(ActivacionTest, EnteringTheSolutionFrameTurnsTheWindowToItsSideAndBack) {
  TMarcoSoluc* marco = AbrirEscuela();
  ASSERT_NE(marco, nullptr);
  ASSERT_NE(Datos(), nullptr);
  ventana->Datos.ReorganizarAutomat = 0;
  ventana->Datos.HaySolucion = 0;
  Datos()->PageControlEnter();
  ASSERT_TRUE(Visible("PanelSBDatos"));
  ASSERT_FALSE(Habilitada("MPonerEditada"));

  ventana->MarcoSoluc = nullptr;
  marco->PageControlEnter();
  EXPECT_EQ(ventana->MarcoSoluc, marco);
  EXPECT_TRUE(Visible("PanelSBSoluc"));
  EXPECT_TRUE(Visible("PanelSBGuardar"));
  EXPECT_FALSE(Visible("PanelSBDatos"));
  EXPECT_TRUE(Visible("MenuDatos"));
  EXPECT_FALSE(EditarVisible());
  // No timetable: the wizard and the full run only.
  for (const char* n : GENERACION)
    if (ventana->OrdenDisponible(n)) {
      EXPECT_EQ(Habilitada(n), SinHorario(n)) << n;
    }
  EXPECT_EQ(marco->EstadoArrastre, 0);

  // Back to the data frame: its buttons and Edit menu; without a solution
  // only the wizard and the full run stay available.
  marco->FormDeactivate();
  Datos()->PageControlEnter();
  EXPECT_TRUE(Visible("PanelSBDatos"));
  EXPECT_FALSE(Visible("PanelSBSoluc"));
  EXPECT_TRUE(EditarVisible());
  for (const char* n : GENERACION)
    if (ventana->OrdenDisponible(n)) {
      EXPECT_EQ(Habilitada(n), SinHorario(n)) << n;
    }
}

// Also with the whole tool bar away, as the data-entry guide leaves it: the
// data side still steps back when a solution frame is entered, so that the
// focus coming back brings its commands back.
TEST_F(ActivacionTest, TheFocusMovingBetweenTheFramesSwitchesTheSides) {
  TMarcoSoluc* marco = AbrirEscuela();
  ASSERT_NE(marco, nullptr);
  ventana->Datos.ReorganizarAutomat = 0;
  ventana->show();
  ventana->activateWindow();
  QApplication::processEvents();
  QWidget* rejillaDatos = Datos()->findChild<QWidget*>("DBGridNomAsg");
  ASSERT_NE(rejillaDatos, nullptr);
  auto botonesDatos = [&] { return !ventana->findChild<QWidget*>("PanelSBDatos")->isHidden(); };
  auto botonesSoluc = [&] { return !ventana->findChild<QWidget*>("PanelSBSoluc")->isHidden(); };
  for (const bool sinBarra : {false, true}) {
    SCOPED_TRACE(sinBarra ? "tool bar away" : "tool bar shown");
    ventana->BarraBotones().setVisible(!sinBarra);
    rejillaDatos->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == rejillaDatos && botonesDatos(); }, 5000));

    marco->MostrarVista(VISTA_GRUPO);
    marco->RejillaActual()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(botonesSoluc());
    EXPECT_FALSE(botonesDatos());
    EXPECT_EQ(ventana->MarcoSoluc, marco);

    rejillaDatos->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return botonesDatos(); }, 5000));
    EXPECT_FALSE(botonesSoluc());
    EXPECT_TRUE(EditarVisible());
  }
}

TEST_F(ActivacionTest, AFloatingFrameBroughtToTheFrontBecomesTheSolutionSide) {
  TMarcoSoluc* marco = AbrirEscuela();
  ASSERT_NE(marco, nullptr);
  ventana->Datos.ReorganizarAutomat = 0;
  Accion("MMarcoSoluciones")->trigger();
  auto* segundo = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[1].data());
  ASSERT_TRUE(segundo && segundo->isWindow());
  Datos()->PageControlEnter();
  ASSERT_TRUE(Visible("PanelSBDatos"));

  segundo->FormActivate();
  EXPECT_EQ(ventana->MarcoSoluc, segundo);
  EXPECT_TRUE(Visible("PanelSBSoluc"));
  EXPECT_FALSE(Visible("PanelSBDatos"));
  EXPECT_FALSE(EditarVisible());
  // Back in the docked frame, that one is current again.
  segundo->FormDeactivate();
  marco->PageControlEnter();
  EXPECT_EQ(ventana->MarcoSoluc, marco);
}

// A floating frame entered while the data-entry guide keeps the tool bar
// away: the data side steps back, and the focus coming back to any of its
// grids brings its buttons and Edit commands back.
TEST_F(ActivacionTest, AfterAFloatingFrameWithTheToolBarAwayTheDataSideComesBack) {
  TMarcoSoluc* marco = AbrirEscuela();
  ASSERT_NE(marco, nullptr);
  ventana->Datos.ReorganizarAutomat = 0;
  test::MostrarActiva(*ventana);
  ventana->BarraBotones().hide();
  QWidget* rejillaDatos = Datos()->findChild<QWidget*>("DBGridNomAsg");
  ASSERT_NE(rejillaDatos, nullptr);
  auto botonesDatos = [&] { return !ventana->findChild<QWidget*>("PanelSBDatos")->isHidden(); };
  rejillaDatos->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == rejillaDatos && botonesDatos(); }, 5000));

  Accion("MMarcoSoluciones")->trigger();
  auto* segundo = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[1].data());
  ASSERT_TRUE(segundo && segundo->isWindow());
  segundo->FormActivate();
  ASSERT_EQ(ventana->MarcoSoluc, segundo);
  ASSERT_FALSE(botonesDatos());

  // The user comes back to the main window and clicks into the lines.
  segundo->FormDeactivate();
  test::MostrarActiva(*ventana);
  Datos()->IrAPagina(PaginaDatos::Asig);
  QWidget* lineas = Datos()->findChild<QWidget*>("DBGridAsig");
  ASSERT_NE(lineas, nullptr);
  lineas->setFocus();
  EXPECT_TRUE(QTest::qWaitFor(botonesDatos, 5000));
  EXPECT_TRUE(EditarVisible());
}

TEST_F(ActivacionTest, WithFaultyDataTheDataFrameKeepsTheFocusAndItsSide) {
  TMarcoSoluc* marco = AbrirEscuela(true);
  ASSERT_NE(marco, nullptr);
  ventana->PanelSolEnter();
  ASSERT_EQ(ventana->Datos.HayErrores, 1);
  ventana->Datos.ReorganizarAutomat = 1;
  ventana->Datos.SesionesAlDia = 0;
  ContarRegeneraciones(marco);
  Datos()->PageControlEnter();

  marco->PageControlEnter();
  EXPECT_FALSE(Visible("PanelSBSoluc"));
  EXPECT_TRUE(Visible("PanelSBDatos"));
  EXPECT_TRUE(EditarVisible());
  EXPECT_FALSE(Habilitada("MPonerTodas"));
  EXPECT_EQ(regeneraciones, 0);
  EXPECT_EQ(ventana->Datos.SesionesAlDia, 0);
}

TEST_F(ActivacionTest, ClickingIntoTheSolutionWithFaultyDataListsTheFaultAndStaysOnTheData) {
  TMarcoSoluc* marco = AbrirEscuela(true);
  ASSERT_NE(marco, nullptr);
  ventana->show();
  ventana->activateWindow();
  QApplication::processEvents();
  // The teachers page, whose commit checks the lines again.
  Datos()->IrAPagina(PaginaDatos::Profes);
  QWidget* rejillaDatos = Datos()->GridActual();
  ASSERT_NE(rejillaDatos, nullptr);
  rejillaDatos->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), rejillaDatos);

  marco->RejillaActual()->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(ventana->Datos.HayErrores, 1);
  EXPECT_EQ(ventana->AltoPanelSol, 0);  // the solution panel closed
  EXPECT_TRUE(Visible("PanelSBDatos"));
  EXPECT_FALSE(Visible("PanelSBSoluc"));
  QWidget* foco = QApplication::focusWidget();
  EXPECT_TRUE(foco && Datos()->isAncestorOf(foco));
  auto& errores = ventana->DataMod->TablaErrores;
  ASSERT_TRUE(errores.Active());
  int faltas = 0;
  for (errores->first(); !errores->eof(); errores->next())
    if (errores->field("LINEA").asInt() >= 0) ++faltas;
  EXPECT_EQ(faltas, 1);
}

TEST_F(ActivacionTest, AutomaticReorganisationRebuildsTheSessionsOnceOnEntry) {
  const struct {
    int reorganizar;
    int esperadas;
  } casos[] = {{1, 1}, {0, 0}};
  for (const auto& caso : casos) {
    TMarcoSoluc* marco = AbrirEscuela();
    ASSERT_NE(marco, nullptr);
    ventana->Datos.ReorganizarAutomat = caso.reorganizar;
    ventana->Datos.SesionesAlDia = 0;
    ContarRegeneraciones(marco);
    marco->PageControlEnter();
    marco->FormDeactivate();
    marco->PageControlEnter();
    EXPECT_EQ(regeneraciones, caso.esperadas) << caso.reorganizar;
    EXPECT_EQ(ventana->Datos.SesionesAlDia, caso.esperadas) << caso.reorganizar;
    EXPECT_EQ(ventana->Datos.SesionEditada, -1);
    ventana.reset();
    regeneraciones = 0;
  }
}

TEST_F(ActivacionTest, TheSessionInspectorAndTheDataPanelsTakeTurns) {
  TMarcoSoluc* marco = AbrirEscuela();
  ASSERT_NE(marco, nullptr);
  ventana->Datos.ReorganizarAutomat = 0;
  Datos()->IrAPagina(PaginaDatos::Profes);
  Datos()->PageControlEnter();
  QWidget* info = ventana->findChild<QWidget*>("PanelInfo");
  auto visible = [&](const char* n) {
    auto* w = info->findChild<QWidget*>(n, Qt::FindDirectChildrenOnly);
    return w && !w->isHidden();
  };
  ASSERT_TRUE(visible("FormPref"));

  // The one-teacher page shows the inspector in place of the preferences.
  marco->MostrarVista(VISTA_PROFE);
  marco->PageControlEnter();
  EXPECT_TRUE(visible("FormInfoSesion"));
  EXPECT_FALSE(visible("FormPref"));
  EXPECT_FALSE(info->isHidden());
  // An all-teachers page has no inspector without a session.
  marco->MostrarVista(VISTA_PROFES);
  EXPECT_FALSE(visible("FormInfoSesion"));
  marco->MostrarVista(VISTA_GRUPO);
  EXPECT_TRUE(visible("FormInfoSesion"));

  // Back on the data side the preferences return, and stay when the
  // frame's page is changed from elsewhere.
  marco->FormDeactivate();
  Datos()->PageControlEnter();
  EXPECT_TRUE(visible("FormPref"));
  EXPECT_FALSE(visible("FormInfoSesion"));
  marco->MostrarVista(VISTA_PROFE);
  EXPECT_TRUE(visible("FormPref"));
  EXPECT_FALSE(visible("FormInfoSesion"));
}

}  // namespace
}  // namespace vardes::ui::prueba
