// Solution frame slots, panel layout and a start-up that survives a missing
// exchange folder.
#include <QFrame>
#include <QMenuBar>
#include <QToolButton>

#include "core/archivo_datos.h"
#include "core/traduccion.h"
#include "entry/ui/marco_datos.h"
#include "platform/paths.h"
#include "tests/shell/prueba_escuela.h"
#include "tests/shell/prueba_ventana.h"

namespace vardes::ui::prueba {
namespace {

class PanelesTest : public VentanaPrueba {
 protected:
  void SetUp() override {
    VentanaPrueba::SetUp();
    TMainForm::FabricaMarcoSoluc = [](TMainForm&) {
      auto* w = new QFrame;
      w->setObjectName("MarcoSoluc");
      return w;
    };
  }
  void TearDown() override {
    VentanaPrueba::TearDown();
    TMainForm::FabricaMarcoSoluc = nullptr;
  }
};

TEST_F(PanelesTest, AtMostTenSolutionFramesOnlyTheFirstEmbedded) {
  Abrir();
  Accion("MNuevosdatos0")->trigger();  // opens the data frame and the first solution frame
  for (int i = 0; i < 12; ++i) ventana->AbrirMarcoSoluc();
  int usados = 0;
  for (int u : ventana->MarcoSolucUsado) usados += u;
  EXPECT_EQ(usados, NUM_MARCOS_SOLUC);
  EXPECT_FALSE(ventana->ListaMarcoSoluc[0]->isWindow());
  for (std::size_t i = 1; i < NUM_MARCOS_SOLUC; ++i) EXPECT_TRUE(ventana->ListaMarcoSoluc[i]->isWindow()) << i;
  EXPECT_TRUE(Accion("MMarcoSoluciones")->isEnabled());
  // A frame that closes gives its slot back.
  delete ventana->ListaMarcoSoluc[4].data();
  EXPECT_EQ(ventana->MarcoSolucUsado[4], 0);
  ventana->AbrirMarcoSoluc();
  EXPECT_EQ(ventana->MarcoSolucUsado[4], 1);
  ventana->CerrarVentanas();
  EXPECT_FALSE(ventana->MarcoDatos);
  for (int u : ventana->MarcoSolucUsado) EXPECT_EQ(u, 0);
}

TEST_F(PanelesTest, LayoutButtonsSetTheSolutionHeightExceptSolutionOnlyWithErrors) {
  Abrir();
  Accion("MNuevosdatos0")->trigger();
  auto* SBLayout2 = ventana->findChild<QToolButton*>("SBLayout2");
  auto* SBLayout3 = ventana->findChild<QToolButton*>("SBLayout3");
  SBLayout2->click();
  EXPECT_EQ(ventana->AltoPanelSol, 0);
  ventana->Datos.HayErrores = 1;
  SBLayout3->click();
  EXPECT_EQ(ventana->AltoPanelSol, 0);
  ventana->Datos.HayErrores = 0;
  SBLayout3->click();
  const int alto = ventana->AltoPanelSol;
  EXPECT_GT(alto, 0);
  // The errors close the solution panel; clearing them gives back the user's height.
  ventana->Datos.HayErrores = 1;
  ventana->AjustarPaneles();
  EXPECT_EQ(ventana->AltoPanelSol, 0);
  ventana->Datos.HayErrores = 0;
  ventana->AjustarPaneles();
  EXPECT_EQ(ventana->AltoPanelSol, alto);
}

TEST_F(PanelesTest, FittingThePanelsChangesNothingWhileAFloatingFrameIsOpen) {
  Abrir();
  Accion("MNuevosdatos0")->trigger();
  ventana->AbrirMarcoSoluc();  // the second frame floats
  const int alto = ventana->AltoPanelSol;
  ventana->Datos.HayErrores = 1;
  ventana->AjustarPaneles();
  EXPECT_EQ(ventana->AltoPanelSol, alto);
}

TEST_F(PanelesTest, DataOnlyLayoutOpensTheSidePanel) {
  Abrir();
  Accion("MNuevosdatos0")->trigger();
  Accion("MMarcoDatos")->trigger();
  EXPECT_EQ(ventana->AnchoPanelInfo, ventana->width() - 500);
  EXPECT_EQ(ventana->AltoPanelSol, 0);
}

// On a screen of 1280 x 800, with a data set of six days of ten periods open,
// each side panel of the data frame shows whole: the window keeps its width,
// the panel ends inside it and has the width its contents ask for.
TEST_F(PanelesTest, DataSidePanelsFitAWindowOf1280x800) {
  auto m = EscuelaSeisDias(10);
  const std::filesystem::path archivo = programa.path() / "CENTRO.DAT";
  std::string error;
  ASSERT_TRUE(EscribirArchivoDatos(*m, archivo, &error)) << error;
  Abrir();
  ventana->resize(1280, 800);
  ventana->show();
  dialogos->archivosAbrir.push_back(QString::fromStdString(archivo.string()));
  Accion("MAbrirDatos0")->trigger();
  auto* marco = qobject_cast<TMarcoDatos*>(ventana->MarcoDatos.data());
  ASSERT_NE(marco, nullptr);
  const std::pair<PaginaDatos, const char*> casos[] = {{PaginaDatos::Profes, "FormPref"},
                                                       {PaginaDatos::Asig, "FormPref"},
                                                       {PaginaDatos::NomAsg, "FormColorNomAsg"},
                                                       {PaginaDatos::Conex, "FormDistriConex"}};
  for (const auto& [pagina, nombre] : casos) {
    SCOPED_TRACE(nombre);
    marco->IrAPagina(pagina);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    auto* panel = ventana->findChild<QWidget*>(nombre);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(ventana->width(), 1280);
    EXPECT_LE(panel->mapTo(ventana.get(), QPoint(panel->width(), 0)).x(), ventana->width());
    EXPECT_GE(panel->width(), panel->minimumSizeHint().width());
  }
}

TEST_F(PanelesTest, AnExchangeFolderThatCannotBeMadeDoesNotStopStartUp) {
  // The root of the exchange folder is a file: no folder can be made there.
  test::writeFileBytes(raiz / "fichero", "x");
  setenv("VARDES_ROOT", (raiz / "fichero").c_str(), 1);
  Abrir();
  EXPECT_TRUE(ventana->InicioCorrecto());
  EXPECT_TRUE(FicheroIdiomaAbierto());
  EXPECT_TRUE(paths::findNoCase(programa.path(), "asig.dbf").has_value());
  Accion("MNuevosdatos0")->trigger();
  EXPECT_EQ(ventana->MenuActual()->objectName(), "MenuDatos");
}

}  // namespace
}  // namespace vardes::ui::prueba
