// The solution frames in the main window: opened from the menu, the solution
// buttons and menu items enabled, the frame made current when activated.
#include <QMouseEvent>
#include <QToolButton>

#include "solution/ui/rejilla_horario.h"

#include "solution/ui/marco_soluc.h"
#include "tests/shell/prueba_ventana.h"

namespace vardes::ui::prueba {
namespace {

class SolucionesTest : public VentanaPrueba {
protected:
    // A press in the frame's current grid.
    static void Pulsar(TMarcoSoluc* m) {
        QWidget* vp = m->RejillaActual()->viewport();
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(1, 1), vp->mapToGlobal(QPointF(1, 1)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }
    void SetUp() override {
        VentanaPrueba::SetUp();
        TMainForm::FabricaMarcoSoluc = nullptr;
    }
    void TearDown() override {
        VentanaPrueba::TearDown();
        TMainForm::FabricaMarcoSoluc = nullptr;
    }
};

TEST_F(SolucionesTest, NewDataOpensTheSolutionFrameAndItsCommandsAreServed) {
    Abrir();
    EXPECT_FALSE(Accion("MMarcoSoluciones")->isEnabled());  // until a frame has opened
    for (const char* n : {"MMarcoSoluciones", "MPonerEditada", "MMoverEditada", "MPonerActual", "MMoverActual"})
        EXPECT_TRUE(ventana->OrdenDisponible(n)) << n;
    for (const char* n : {"SpeedButtonFijar", "SpeedButtonCopiaClip", "SpeedButtonPoner"})
        EXPECT_TRUE(ventana->findChild<QToolButton*>(n)->isEnabled()) << n;
    Accion("MNuevosdatos0")->trigger();
    auto* marco = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
    ASSERT_NE(marco, nullptr);
    EXPECT_FALSE(marco->isWindow());
    // A second frame floats and becomes current when its grid is entered.
    Accion("MMarcoSoluciones")->trigger();
    auto* segundo = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[1].data());
    ASSERT_NE(segundo, nullptr);
    EXPECT_TRUE(segundo->isWindow());
    marco->MostrarVista(VISTA_GRUPOS);
    Pulsar(marco);
    EXPECT_EQ(ventana->MarcoSoluc, marco);
    // With no cell under the cursor the buttons do nothing.
    ventana->findChild<QToolButton*>("SpeedButtonFijar")->click();
    ventana->findChild<QToolButton*>("SpeedButtonPoner")->click();
    // Closing the floating frame makes the docked one current and frees the slot.
    segundo->MostrarVista(VISTA_PROFES);
    Pulsar(segundo);
    EXPECT_EQ(ventana->MarcoSoluc, segundo);
    segundo->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ventana->MarcoSolucUsado[1], 0);
    EXPECT_EQ(ventana->MarcoSoluc, marco);
}

}  // namespace
}  // namespace vardes::ui::prueba
