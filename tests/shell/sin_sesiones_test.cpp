// A data set whose sessions are built again with no session at all (a new
// data set, or one whose lines are all gone) is still saved: on every road
// that builds the sessions, "Salvar datos como" writes the file and the file
// opens again.
#include <QAction>
#include <QTabBar>
#include <QtTest/QTest>
#include <functional>
#include <string>

#include "core/archivo_datos.h"
#include "core/configuracion.h"
#include "core/integridad.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/rejilla_horario.h"
#include "tests/shell/prueba_escuela.h"
#include "tests/shell/prueba_ventana.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

class DatosSinSesiones : public VentanaPrueba {
 protected:
  void TearDown() override {
    VentanaPrueba::TearDown();
    TMainForm::FabricaMarcoSoluc = nullptr;
  }
  // A click into the docked solution frame's timetable: the solution side is
  // entered and the sessions are built again from the data.
  void EntrarEnElHorario() {
    auto* marco = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
    ASSERT_NE(marco, nullptr);
    RejillaHorario* r = marco->RejillaActual();
    ASSERT_NE(r, nullptr);
    QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, r->RectCelda(1, 1).center());
    QApplication::processEvents();
  }
  test::TempDir datos;
};

TEST_F(DatosSinSesiones, SeGuardanYSeAbrenDeNuevo) {
  struct Camino {
    const char* nombre;
    std::function<void()> hacer;
  };
  const Camino caminos[] = {
      {"new data set, a new solution frame",
       [this] {
         Accion("MNuevosdatos0")->trigger();
         Accion("MMarcoSoluciones")->trigger();
         QApplication::processEvents();
       }},
      {"new data set, the timetable entered",
       [this] {
         Accion("MNuevosdatos0")->trigger();
         EntrarEnElHorario();
       }},
      {"a school whose lines are all deleted, the timetable entered",
       [this] {
         dialogos->archivosAbrir.push_back(QString::fromStdString(EscribirEscuelaPequena(datos.path()).string()));
         Accion("MAbrirDatos0")->trigger();
         auto* marco = qobject_cast<TMarcoDatos*>(ventana->MarcoDatos.data());
         ASSERT_NE(marco, nullptr);
         QTabBar* b = marco->Paginas()->tabBar();
         QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(static_cast<int>(PaginaDatos::Asig)).center());
         auto* lineas = marco->findChild<RejillaDatos*>("DBGridAsig");
         ASSERT_NE(lineas, nullptr);
         for (int k = 0; k < 4; ++k) {
           lineas->Modelo().Refrescar();
           ASSERT_GT(lineas->Modelo().rowCount(), 0);
           const QModelIndex i = lineas->Modelo().index(0, lineas->Modelo().ColumnaDe("ASIG"));
           QTest::mouseClick(lineas->viewport(), Qt::LeftButton, {}, lineas->visualRect(i).center());
           dialogos->respuestas = {Respuesta::Si, Respuesta::Si};
           Accion("MSuprimirLinea")->trigger();
         }
         EntrarEnElHorario();
       }},
  };
  for (const Camino& c : caminos) {
    SCOPED_TRACE(c.nombre);
    Abrir().resize(1280, 800);
    ventana->show();
    QApplication::setActiveWindow(ventana.get());
    c.hacer();
    Modelo& m = ventana->Datos;
    ASSERT_EQ(m.DatosAbiertos, 1);
    EXPECT_EQ(m.HaySolucion, 1);
    // Saved under a name of its own, without a word.
    const fs::path archivo = datos.path() / "VACIO.DAT";
    dialogos->archivosGuardar.push_back(QString::fromStdString(archivo.string()));
    const std::size_t cajas = dialogos->cajas.size();
    Accion("MSalvarDatosComo")->trigger();
    EXPECT_EQ(dialogos->cajas.size(), cajas) << dialogos->cajas.back().texto.toStdString();
    EXPECT_TRUE(fs::exists(archivo));
    EXPECT_EQ(m.DatosModificados, 0);
    EXPECT_EQ(TextoHallazgos(ComprobarIntegridad(m)), "");
    // And opened again.
    auto leido = NuevoModelo();
    EXPECT_TRUE(LeerArchivoDatos(archivo, *leido).ok());
    ventana.reset();
    // The data set and its settings, for the next road's save under that name.
    fs::remove(archivo);
    fs::remove(RutaConfigDatos(archivo));
  }
}

}  // namespace
}  // namespace vardes::ui::prueba
