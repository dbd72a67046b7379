// A saved data set only looked at (its pages, its timetables, its lists, its
// records, a print preview) is not asked about when the program closes; one
// real change still is.
#include <QAbstractButton>
#include <QTabWidget>
#include <functional>

#include "tests/shell/prueba_archivos.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

// What the user does before leaving.
enum class Que { PestanaGrupo, PestanasSolucion, Listas, PaginasDatos, Registros, Disposiciones, VistaPrevia, Cambio };

class SalvarSoloMirando : public EscuelaAbierta {
 protected:
  // Every page of a tab widget, in order, by a click on its tab.
  static void CadaPestana(QTabWidget* t) {
    ASSERT_NE(t, nullptr);
    for (int i = 0; i < t->count(); ++i)
      if (t->isTabVisible(i) && t->isTabEnabled(i)) ClicPestana(t, i);
  }
  // A click in the timetable of the solution frame's page shown.
  void ClicEnHorario() {
    ClicPestana(Soluc()->PageControl, VISTA_GRUPOS - 1);
    Clic(Soluc()->PageControl->currentWidget());
  }
  void Hacer(Que que);
};

struct Mirada {
  const char* nombre;
  Que que;
  bool cambia = false;  // a real change: the question must come
};

void SalvarSoloMirando::Hacer(Que que) {
  switch (que) {
    case Que::PestanaGrupo:
      ClicPestana(Soluc()->PageControl, VISTA_GRUPO - 1);
      break;
    case Que::PestanasSolucion:
      CadaPestana(Soluc()->PageControl);
      break;
    case Que::Listas:
      CadaPestana(Soluc()->PageControl);
      CadaPestana(Soluc()->PageControlOtros);
      break;
    case Que::PaginasDatos: {
      QTabWidget* paginas = Marco()->Paginas();
      for (int i = 0; i < paginas->count(); ++i) {
        if (!paginas->isTabVisible(i)) continue;
        ClicPestana(paginas, i);
        ClicEnHorario();
      }
      break;
    }
    case Que::Registros:
      ClicPestana(Marco()->Paginas(), static_cast<int>(PaginaDatos::Profes));
      for (const char* b : {"Next", "Next", "Prior", "Last", "First"})
        QTest::mouseClick(Hijo<QToolButton>((std::string("wwDBNavigator1") + b).c_str()), Qt::LeftButton);
      ClicEnHorario();
      break;
    case Que::Disposiciones:
      for (const char* b : {"SBLayout2", "SBLayout3", "SBLayout1"}) Clic(Hijo<QAbstractButton>(b));
      break;
    case Que::VistaPrevia:
      ClicEnHorario();
      ElegirEnMenu(ventana->MenuActual(), Accion("MImprimir"), Camino::Menu);
      ClicPestana(Marco()->Paginas(), static_cast<int>(PaginaDatos::Profes));
      ElegirEnMenu(ventana->MenuActual(), Accion("MImprimir"), Camino::Menu);
      break;
    case Que::Cambio:
      TeclearEnFicha(QString::fromUtf8("Íñigo Peñalver Ruíz"));
      ClicEnHorario();
      break;
  }
}

TEST_F(SalvarSoloMirando, SoloUnCambioPreguntaAlSalir) {
  const Mirada miradas[] = {
      {"la pestaña Grupo de la solución", Que::PestanaGrupo},
      {"cada pestaña de la solución", Que::PestanasSolucion},
      {"cada lista de la solución", Que::Listas},
      {"cada página de los datos, ida y vuelta a la solución", Que::PaginasDatos},
      {"los registros de los profesores", Que::Registros},
      {"las disposiciones de datos y solución", Que::Disposiciones},
      {"la vista previa de la impresión", Que::VistaPrevia},
      {"un nombre cambiado", Que::Cambio, true},
  };
  const fs::path escuela = EscribirEscuela();
  for (const Mirada& m : miradas) {
    SCOPED_TRACE(m.nombre);
    VentanaMostrada();
    AbrirDatos(escuela);
    ASSERT_TRUE(Marco() && Soluc());
    Hacer(m.que);
    QApplication::processEvents();
    dialogos->cajas.clear();
    dialogos->respuestas.assign({Respuesta::No, Respuesta::No});
    ElegirEnMenu(ventana->MenuActual(), Accion("MSalir1"), Camino::Menu);
    QApplication::processEvents();
    int preguntas = 0;
    for (const auto& c : dialogos->cajas)
      if (c.texto.contains(QString::fromUtf8("¿Salvar?"))) ++preguntas;
    EXPECT_EQ(preguntas, m.cambia ? 1 : 0);
    EXPECT_FALSE(ventana->isVisible());
    ventana.reset();
  }
}

}  // namespace
}  // namespace vardes::ui::prueba
