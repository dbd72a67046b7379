// A fixed block cut out of the timetable by hand (the frame's Cut, the tool
// button, the session inspector's Quitar) is fixed nowhere afterwards: no
// session stays fixed and unplaced, which no run would ever place.
#include <QAction>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QtTest/QTest>
#include <functional>
#include <string>

#include "core/colocacion.h"
#include "core/integridad.h"
#include "solution/ui/form_info_sesion.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/rejilla_horario.h"
#include "solution/vistas.h"
#include "tests/shell/prueba_escuela.h"
#include "tests/shell/prueba_ventana.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

// The one test here goes through the real window: it writes a placed school to disk, opens it,
// picks a class with the mouse, cuts it and then reads the window's own data set.
class SesionCortadaSinFijar : public VentanaPrueba {
 protected:
  // The factory is a static of TMainForm and so outlives the window; it is cleared once the base
  // class has finished, so that the next test in the process starts without it.
  void TearDown() override {
    VentanaPrueba::TearDown();
    TMainForm::FabricaMarcoSoluc = nullptr;
  }
  test::TempDir datos;
};

TEST_F(SesionCortadaSinFijar, CadaCaminoDeCortar) {
  struct Camino {
    const char* nombre;
    std::function<void(TMarcoSoluc&)> cortar;
  };
  // Two of the lambdas capture the fixture, not the window, because each pass opens a window of
  // its own and they must reach the current one.
  const Camino caminos[] = {
      {"the frame's Cut (Ctrl+X)", [](TMarcoSoluc& m) { m.findChild<QAction*>("MQuitar")->trigger(); }},
      {"the tool button", [this](TMarcoSoluc&) { ventana->Boton(BotonVentana::SpeedButtonQuitar).click(); }},
      {"the session inspector's Quitar",
       [this](TMarcoSoluc&) {
         auto* inspector = ventana->findChild<TFormInfoSesion*>();
         ASSERT_NE(inspector, nullptr);
         inspector->BQuitar->click();
       }},
  };
  for (const Camino& c : caminos) {
    SCOPED_TRACE(c.nombre);
    // A placed school whose first group's first class of the week is fixed.
    auto escuela = EscuelaColocada(6);
    // Each hour takes two cells, hence the step of 2; a negative occupant means the hour is free.
    int celda = 0;
    while (celda < escuela->CeldasSemana() && escuela->ListaGrupos[0].Ocupacion[celda] < 0) celda += 2;
    const int32_t s = escuela->ListaGrupos[0].Ocupacion[celda];
    ASSERT_GE(s, 0);
    // Siguiente links the sessions in a ring, so the whole block is marked by walking until the
    // start comes round again; the cap of 100 steps ends the walk if it never does.
    for (int i = s, paso = 0; paso < 100; ++paso) {
      escuela->ListaSesiones[i].Marcas |= MARCA_FIJA;
      i = escuela->ListaSesiones[i].Siguiente;
      if (i == s) break;
    }
    const fs::path archivo = datos.path() / "ESCUELA.DAT";
    ASSERT_TRUE(EscribirArchivoDatos(*escuela, archivo));
    AbrirConDatos(archivo);
    Modelo& m = ventana->Datos;
    ASSERT_TRUE(m.ListaSesiones[s].Marcas & MARCA_FIJA);
    auto* marco = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
    ASSERT_NE(marco, nullptr);
    QTabBar* pestanas = marco->PageControl->tabBar();
    // Tab indexes start at 0 and the view constant is one higher.
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(VISTA_GRUPO - 1).center());
    ASSERT_EQ(marco->VistaActual, VISTA_GRUPO);
    marco->SeguirEntidad(TipoRecurso::Grupo, text::fieldView(m.ListaGrupos[0].Abrev));
    RejillaHorario* r = marco->RejillaActual();
    ASSERT_NE(r, nullptr);
    // With 12 cells a day, cell 16 gives day 1 and hour 4 / 2 = 2, clicked as RectCelda(2, 3).
    const int dia = celda / m.CeldasDia(), hora = celda % m.CeldasDia() / 2;
    QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, r->RectCelda(dia + 1, hora + 1).center());
    QApplication::processEvents();
    // Read before the cut, since the index is needed afterwards to look at the session that left
    // the cell.
    const int32_t cortada = m.ListaGrupos[0].Ocupacion[celda];
    ASSERT_GE(cortada, 0);
    c.cortar(*marco);
    QApplication::processEvents();
    // Out of the timetable and fixed nowhere.
    EXPECT_EQ(m.ListaSesiones[cortada].Inicio, -1);
    EXPECT_FALSE(m.ListaSesiones[cortada].Marcas & MARCA_FIJA);
    EXPECT_EQ(TextoHallazgos(ComprobarIntegridad(m)), "");
    ventana.reset();
  }
}

}  // namespace
}  // namespace vardes::ui::prueba
