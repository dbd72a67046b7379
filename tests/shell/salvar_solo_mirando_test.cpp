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
};

struct Mirada {
  const char* nombre;
  std::function<void(SalvarSoloMirando&)> hacer;
  bool cambia = false;  // a real change: the question must come
};

TEST_F(SalvarSoloMirando, SoloUnCambioPreguntaAlSalir) {
  const Mirada miradas[] = {
      {"la pestaña Grupo de la solución",
       [](SalvarSoloMirando& t) { ClicPestana(t.Soluc()->PageControl, VISTA_GRUPO - 1); }},
      {"cada pestaña de la solución", [](SalvarSoloMirando& t) { CadaPestana(t.Soluc()->PageControl); }},
      {"cada lista de la solución",
       [](SalvarSoloMirando& t) {
         CadaPestana(t.Soluc()->PageControl);
         CadaPestana(t.Soluc()->PageControlOtros);
       }},
      {"cada página de los datos, ida y vuelta a la solución",
       [](SalvarSoloMirando& t) {
         QTabWidget* paginas = t.Marco()->Paginas();
         for (int i = 0; i < paginas->count(); ++i) {
           if (!paginas->isTabVisible(i)) continue;
           ClicPestana(paginas, i);
           t.ClicEnHorario();
         }
       }},
      {"los registros de los profesores",
       [](SalvarSoloMirando& t) {
         ClicPestana(t.Marco()->Paginas(), static_cast<int>(PaginaDatos::Profes));
         for (const char* b : {"Next", "Next", "Prior", "Last", "First"})
           QTest::mouseClick(t.Hijo<QToolButton>((std::string("wwDBNavigator1") + b).c_str()), Qt::LeftButton);
         t.ClicEnHorario();
       }},
      {"las disposiciones de datos y solución",
       [](SalvarSoloMirando& t) {
         for (const char* b : {"SBLayout2", "SBLayout3", "SBLayout1"}) Clic(t.Hijo<QAbstractButton>(b));
       }},
      {"la vista previa de la impresión",
       [](SalvarSoloMirando& t) {
         t.ClicEnHorario();
         ElegirEnMenu(t.ventana->MenuActual(), t.Accion("MImprimir"), Camino::Menu);
         ClicPestana(t.Marco()->Paginas(), static_cast<int>(PaginaDatos::Profes));
         ElegirEnMenu(t.ventana->MenuActual(), t.Accion("MImprimir"), Camino::Menu);
       }},
      {"un nombre cambiado",
       [](SalvarSoloMirando& t) {
         t.TeclearEnFicha(QString::fromUtf8("Íñigo Peñalver Ruíz"));
         t.ClicEnHorario();
       },
       true},
  };
  const fs::path escuela = EscribirEscuela();
  for (const Mirada& m : miradas) {
    SCOPED_TRACE(m.nombre);
    VentanaMostrada();
    AbrirDatos(escuela);
    ASSERT_TRUE(Marco() && Soluc());
    m.hacer(*this);
    test::Esperar(50);
    dialogos->cajas.clear();
    dialogos->respuestas.assign({Respuesta::No, Respuesta::No});
    ElegirEnMenu(ventana->MenuActual(), Accion("MSalir1"), Camino::Menu);
    test::Esperar(50);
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
