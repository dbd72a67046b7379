// A saved data set only looked at (its pages, its timetables, its lists, its
// records, a print preview) is not asked about when the program closes; one
// real change still is.
#include <QAbstractButton>
#include <QTabWidget>
#include <functional>

#include "exchange/ui/asistente_fundir.h"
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

// A data set with no file of its own yet: a new one untouched is not asked
// about on any way out; a merged one, which is nowhere on disk, is; once a
// question about it was answered by saving it under a name, the next way out
// finds it as its file has it and does not ask again.
TEST_F(SalvarSoloMirando, SinArchivoPropioPreguntaSoloLoQueNoEstaEnDisco) {
  const fs::path escuela = EscribirEscuela(), otra = EscribirEscuela("OTRA.DAT", 3);
  // Each saved merge under a name of its own (a name with settings beside it
  // asks before they are replaced).
  fs::path guardado;
  auto combinar = [&] {
    dialogos->archivosAbrir = {QString::fromStdString(escuela.string()), QString::fromStdString(otra.string())};
    dialogos->alEjecutar = [](QDialog* d) {
      auto* a = qobject_cast<intercambio::ui::TFormAsistenteFundirHorarios*>(d);
      if (!a) return int(QDialog::Rejected);
      a->BHorario1->click();
      a->BHorario2->click();
      a->BSiguiente->click();
      a->BSiguiente->click();
      return a->Tag == 1 ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    dialogos->respuestas = {Respuesta::No};
    Accion("MAsistenteCombinarHorarios2")->trigger();
    QApplication::processEvents();
    dialogos->alEjecutar = nullptr;
    dialogos->archivosAbrir.clear();
  };
  struct Origen {
    const char* nombre;
    std::function<void()> hacer;
    int preguntas;  // at the way out
  };
  const Origen origenes[] = {
      {"nuevos datos sin tocar",
       [&] {
         dialogos->respuestas = {Respuesta::No};
         Accion("MNuevosDatos")->trigger();
         QApplication::processEvents();
       },
       0},
      {"dos horarios combinados", combinar, 1},
      {"combinados y salvados al preguntar",
       [&] {
         combinar();
         // "Combinar horarios" again: its question answered by saving under
         // a name the user gives, then the wizard cancelled.
         dialogos->respuestas = {Respuesta::Si, Respuesta::Si};
         dialogos->archivosGuardar = {QString::fromStdString(guardado.string())};
         Accion("MAsistenteCombinarHorarios2")->trigger();
         QApplication::processEvents();
         EXPECT_TRUE(fs::exists(guardado));
       },
       0},
  };
  struct Salida {
    const char* nombre;
    const char* accion;
  };
  const Salida salidas[] = {
      {"Salir", "MSalir1"}, {"Nuevos datos", "MNuevosDatos"}, {"Combinar horarios", "MAsistenteCombinarHorarios2"}};
  for (const Origen& o : origenes)
    for (const Salida& s : salidas) {
      SCOPED_TRACE(std::string(o.nombre) + ", " + s.nombre);
      guardado = datos.path() / ("COMBINADO" + std::to_string(&s - salidas) + ".DAT");
      VentanaMostrada();
      AbrirDatos(escuela);
      ASSERT_TRUE(Marco() && Soluc());
      o.hacer();
      ASSERT_EQ(ventana->Datos.DatosAbiertos, 1);
      dialogos->cajas.clear();
      dialogos->respuestas.assign({Respuesta::No, Respuesta::No});
      Accion(s.accion)->trigger();
      QApplication::processEvents();
      int preguntas = 0;
      for (const auto& c : dialogos->cajas)
        if (c.texto.contains(QString::fromUtf8("¿Salvar?"))) ++preguntas;
      EXPECT_EQ(preguntas, o.preguntas);
      ventana.reset();
    }
}

}  // namespace
}  // namespace vardes::ui::prueba
