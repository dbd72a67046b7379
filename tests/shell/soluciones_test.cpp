// The solution frames in the main window: opened from the menu, the solution
// buttons and menu items enabled, the frame made current when activated.
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include "core/archivo_datos.h"
#include "entry/ui/marco_datos.h"
#include "platform/text.h"
#include "solution/ui/rejilla_horario.h"
#include "tables/modulo.h"
#include "tests/core/claves_prueba.h"

#include "solution/ui/contexto.h"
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

TEST_F(SolucionesTest, WithSincroTheTeacherTimetableFollowsTheDataFramesTeacher) {
    // A data set with three teachers.
    test::TempDir datos;
    {
        auto m = vardes::prueba::ModeloBase(0, 0, 0);
        vardes::prueba::AnadirRecurso(*m, TipoRecurso::Grupo, "1A");
        for (const char* p : {"JPG", "ANA", "LUI"}) vardes::prueba::AnadirRecurso(*m, TipoRecurso::Profe, p);
        std::string error;
        ASSERT_TRUE(EscribirArchivoDatos(*m, datos.path() / "ESCUELA.DAT", &error)) << error;
    }
    Abrir();
    dialogos->archivosAbrir.push_back(QString::fromStdString((datos.path() / "ESCUELA.DAT").string()));
    Accion("MAbrirDatos0")->trigger();
    QApplication::processEvents();
    // Opening the data set opened the docked frame.
    ASSERT_FALSE(ventana->ListaMarcoSoluc[1]);
    auto* marco = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
    auto* datosMarco = qobject_cast<TMarcoDatos*>(ventana->MarcoDatos.data());
    ASSERT_TRUE(marco && datosMarco);
    marco->MostrarVista(VISTA_PROFE);
    Pulsar(marco);
    datosMarco->IrAPagina(PaginaDatos::Profes);
    auto& tabla = ventana->DataMod->TablaProf;
    ASSERT_TRUE(tabla.Active());
    auto hasta = [&](const char* abrev) {
        for (tabla->first(); !tabla->eof(); tabla->next()) {
            std::string a = tabla->field("ABREV").asString();
            while (!a.empty() && a.back() == ' ') a.pop_back();
            if (a == abrev) return;
        }
    };
    const int ana = 1, lui = 2;
    hasta("LUI");
    auto* sincro = ventana->findChild<QCheckBox*>("CBSincro");
    sincro->setChecked(false);
    ventana->Sincronizar();
    EXPECT_NE(marco->Vista(VISTA_PROFE).EntidadActual, lui);  // off: nothing follows
    sincro->setChecked(true);
    ventana->CBSincroClick();
    EXPECT_EQ(marco->Vista(VISTA_PROFE).EntidadActual, lui);
    hasta("ANA");
    ventana->Sincronizar();
    EXPECT_EQ(marco->Vista(VISTA_PROFE).EntidadActual, ana);
    // Only while the solution frame shows the single-teacher page.
    marco->MostrarVista(VISTA_GRUPO);
    hasta("LUI");
    ventana->Sincronizar();
    EXPECT_EQ(marco->Vista(VISTA_PROFE).EntidadActual, ana);
    // Not while a floating frame is open, and again once it is closed.
    marco->MostrarVista(VISTA_PROFE);
    Accion("MMarcoSoluciones")->trigger();
    ASSERT_TRUE(ventana->ListaMarcoSoluc[1]);
    ventana->MarcoSoluc = marco;
    ventana->Sincronizar();
    EXPECT_EQ(marco->Vista(VISTA_PROFE).EntidadActual, ana);
    ventana->ListaMarcoSoluc[1]->close();
    QApplication::processEvents();
    ASSERT_FALSE(ventana->ListaMarcoSoluc[1]);
    ventana->MarcoSoluc = marco;
    ventana->Sincronizar();
    EXPECT_EQ(marco->Vista(VISTA_PROFE).EntidadActual, lui);
}

// The status bar's last panel shows the edited session whole: it widens to
// the text instead of cutting it to its first letters.
TEST_F(SolucionesTest, TheEditedSessionShowsWholeInTheStatusBar) {
    test::TempDir datos;
    const auto escuela = datos.path() / "Ejemplo.DAT";
    std::filesystem::copy_file(std::filesystem::path(VARDES_DATA) / "Ejemplo.DAT", escuela);
    std::filesystem::copy_file(std::filesystem::path(VARDES_DATA) / "Ejemplo.CFG", datos.path() / "Ejemplo.CFG");
    Abrir();
    ventana->resize(1400, 800);
    ventana->show();
    dialogos->archivosAbrir.push_back(QString::fromStdString(escuela.string()));
    Accion("MAbrirDatos0")->trigger();
    auto* marco = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
    ASSERT_NE(marco, nullptr);
    // The example's settings show its seven hours in every timetable.
    for (const auto& vista : ventana->Config.ConfCelda) EXPECT_EQ(vista.UltimaHora, 7);
    marco->C.Ed().MostrarSesionEditada(0);
    QApplication::processEvents();
    auto* panel = ventana->findChild<QLabel*>("PanelEstado2");
    ASSERT_TRUE(panel->text().startsWith("Asig.: ") && panel->text().contains("Grup: 1ESOA"))
        << panel->text().toStdString();
    EXPECT_GE(panel->contentsRect().width(), panel->fontMetrics().horizontalAdvance(panel->text()));
}

}  // namespace
}  // namespace vardes::ui::prueba
