// The general parameters from the main window: the step of "Nuevos datos"
// and the command "Parámetros generales" on a data set with a solution, after
// which the data frame, built again, shows the page the user was on.
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <cstring>

#include "core/colocacion.h"
#include "entry/ui/form_para_gen.h"
#include "tests/core/modelo_prueba.h"
#include "tests/shell/prueba_lineas.h"
#include "tests/shell/prueba_marco.h"

namespace vardes::ui::prueba {
namespace {

// Scripts the parameters dialog through the alEjecutar hook. The hook runs inside trigger(), so a
// test installs its script first, and scripts may capture the test's locals by reference.
class ParametrosEnVentana : public VentanaMarco {
 protected:
  // Each showing of the parameters dialog runs `usuario`; other dialogs are
  // rejected.
  void AlParametros(std::function<void(QDialog&)> usuario) {
    // The hook keeps its own copy of `usuario`, because it is called after AlParametros has
    // returned.
    dialogos->alEjecutar = [this, usuario](QDialog* d) {
      if (d->objectName() != "FormParaGen") return 0;
      // Counted before `usuario` runs, so a script reads 1 during the first showing.
      ++mostrados;
      // Clears the result of an earlier showing. If `usuario` leaves the dialog open, the hook
      // returns 0, which is a rejection.
      d->setResult(0);
      usuario(*d);
      return d->result();
    };
  }
  // The box must exist, as the pointer is used unchecked. QSpinBox clamps the value to its range,
  // so a number outside it would be entered as the nearest limit.
  static void Poner(QDialog& d, const char* caja, int valor) { d.findChild<QSpinBox*>(caja)->setValue(valor); }
  static void Pulsar(QDialog& d, const char* boton) { d.findChild<QPushButton*>(boton)->click(); }

  // After "Nuevos datos": group G1, teacher T1, room R1, one line and two
  // sessions placed, on Monday's last hour and on Tuesday's first.
  void SolucionColocada() {
    Modelo& m = ventana->Datos;
    vardes::prueba::AnadirNomAsg(m, "MAT");
    vardes::prueba::AnadirRecurso(m, TipoRecurso::Grupo, "G1");
    vardes::prueba::AnadirRecurso(m, TipoRecurso::Profe, "T1");
    vardes::prueba::AnadirRecurso(m, TipoRecurso::Aula, "R1");
    std::memset(m.ListaAulas[0].Cuadro, '.', MAX_CELDAS);
    const int l = vardes::prueba::AnadirLinea(m, 0, 0, 0, "2");
    vardes::prueba::Sesiones s{m};
    ultima = s.Anadir(l, 0, 0, 0);
    primera = s.Anadir(l, 0, 0, 0);
    // Inicio advances two units per hour. With six hours a day, Monday's sixth hour starts at 5 *
    // 2 = 10 and Tuesday's first at 6 * 2 = 12.
    ASSERT_TRUE(PonerSesion(m, ultima, 10));
    ASSERT_TRUE(PonerSesion(m, primera, 12));
    m.HaySolucion = 1;
  }

  // Runs through the whole test: installing another script does not reset it.
  int mostrados = 0;
  // Indexes into ListaSesiones, named after the hour each session takes in its day, not after the
  // order of creation.
  int ultima = 0, primera = 0;
};

TEST_F(ParametrosEnVentana, NewDataAsksForTheWeekBeforeTheDataSetOpens) {
  Abrir();
  AlParametros([&](QDialog& d) {
    Poner(d, "EdDias", 6);
    Poner(d, "EdHoras", 8);
    Poner(d, "EdCorte1", 4);
    Pulsar(d, "BOK");
  });
  Accion("MNuevosdatos0")->trigger();
  EXPECT_EQ(mostrados, 1);
  EXPECT_EQ(ventana->Datos.Dias, 6);
  EXPECT_EQ(ventana->Datos.Horas, 8);
  EXPECT_EQ(ventana->Datos.Cortes[0], 4);
  EXPECT_EQ(ventana->Datos.DatosAbiertos, 1);
  EXPECT_EQ(ventana->Datos.DatosModificados, 0) << "a new data set starts unmodified";
  EXPECT_TRUE(ventana->MarcoDatos);
}

// The first showing fills in only the second break and is refused. The second finds that 3 still
// in its box, adds 2 as the first break and is accepted.
TEST_F(ParametrosEnVentana, NewDataShowsTheDialogAgainWhileItsInputIsRefused) {
  Abrir();
  AlParametros([&](QDialog& d) {
    if (mostrados == 1) {
      Poner(d, "EdCorte2", 3);
    } else {
      EXPECT_EQ(d.findChild<QSpinBox*>("EdCorte2")->value(), 3);
      Poner(d, "EdCorte1", 2);
    }
    Pulsar(d, "BOK");
  });
  Accion("MNuevosdatos0")->trigger();
  EXPECT_EQ(mostrados, 2);
  EXPECT_EQ(ventana->Datos.Cortes[0], 2);
  EXPECT_EQ(ventana->Datos.Cortes[1], 3);
}

TEST_F(ParametrosEnVentana, TheCommandResizesAPlacedDataSetAndBuildsTheFramesAgain) {
  Abrir();
  Accion("MNuevosdatos0")->trigger();
  SolucionColocada();
  QAction* orden = Accion("MParametrosGenerales");
  ASSERT_TRUE(orden->isEnabled());
  // Watched, not compared by address: a new frame may take the old one's.
  QPointer<QWidget> marcoAntes = ventana->MarcoDatos.data();
  // Queued before the command runs, because shortening the day displaces a placed session and the
  // command asks first.
  dialogos->respuestas = {Respuesta::Si};
  AlParametros([&](QDialog& d) {
    Poner(d, "EdHoras", 5);
    Pulsar(d, "BOK");
  });
  orden->trigger();
  Modelo& m = ventana->Datos;
  EXPECT_EQ(m.Horas, 5);
  // Monday's sixth hour no longer exists in a day of five, so this session loses its place.
  EXPECT_EQ(m.ListaSesiones[ultima].Inicio, -1);
  // Still Tuesday's first hour: a day now spans 5 * 2 = 10 units, so its start moves from 12 to
  // 10.
  EXPECT_EQ(m.ListaSesiones[primera].Inicio, 10);
  EXPECT_TRUE(vardes::prueba::RejillasCoherentes(m));
  EXPECT_EQ(m.DatosModificados, 1);
  EXPECT_TRUE(ventana->MarcoDatos);
  EXPECT_TRUE(!marcoAntes || ventana->MarcoDatos.data() != marcoAntes.data()) << "the data frame is built again";
  for (const TConfCelda& c : ventana->Config.ConfCelda) EXPECT_EQ(c.UltimaHora, 5);
}

TEST_F(ParametrosEnVentana, TheSolutionPanelStaysAsItWasAfterTheCommand) {
  Abrir();
  ventana->resize(1280, 800);
  ventana->show();
  Accion("MNuevosdatos0")->trigger();
  SolucionColocada();
  auto* panel = ventana->findChild<QWidget*>("PanelSol");
  ASSERT_NE(panel, nullptr);
  QApplication::processEvents();
  ASSERT_TRUE(panel->isVisible());
  const int alto = panel->height();
  // Both steps lengthen the day, from 6 to 7 and then to 8, so no placed session loses its hour.
  for (int horas : {7, 8}) {
    AlParametros([&](QDialog& d) {
      Poner(d, "EdHoras", horas);
      Pulsar(d, "BOK");
    });
    Accion("MParametrosGenerales")->trigger();
    QApplication::processEvents();
    // Stops here if the resize was not applied, since an unchanged panel would then prove nothing.
    ASSERT_EQ(ventana->Datos.Horas, horas);
    EXPECT_TRUE(panel->isVisible()) << horas;
    EXPECT_NEAR(panel->height(), alto, 2) << horas;
  }
}

// Four hours would displace the session in Monday's sixth hour. No yes is queued, so the command
// must leave everything as it was.
TEST_F(ParametrosEnVentana, ADeclinedResizeLeavesTheDataSetAndItsWindows) {
  Abrir();
  Accion("MNuevosdatos0")->trigger();
  SolucionColocada();
  QPointer<QWidget> marcoAntes = ventana->MarcoDatos.data();
  AlParametros([&](QDialog& d) {
    Poner(d, "EdHoras", 4);
    Pulsar(d, "BOK");
  });
  Accion("MParametrosGenerales")->trigger();
  ASSERT_FALSE(dialogos->cajas.empty());
  EXPECT_TRUE(dialogos->cajas.back().texto.contains("MAT G1 T1"));
  EXPECT_EQ(ventana->Datos.Horas, 6);
  EXPECT_EQ(ventana->Datos.ListaSesiones[ultima].Inicio, 10);
  EXPECT_TRUE(marcoAntes) << "the data frame stays";
  EXPECT_EQ(ventana->MarcoDatos.data(), marcoAntes.data());
}

// How the dialog is left with OK.
enum class Salida { SinCambios, OtrasHoras, SinLunes };
struct CasoPagina {
  PaginaDatos pagina;
  Salida salida;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasoPagina. Without it a failing case would be printed as raw bytes.
void PrintTo(const CasoPagina& c, std::ostream* os) {
  *os << "page " << static_cast<int>(c.pagina) << " way " << static_cast<int>(c.salida);
}

class ParametrosConservanLaPagina : public ParametrosEnVentana, public ::testing::WithParamInterface<CasoPagina> {};

TEST_P(ParametrosConservanLaPagina, ElMarcoVuelveALaPaginaDelUsuario) {
  const CasoPagina c = GetParam();
  Abrir().resize(1280, 800);
  ventana->show();
  Accion("MNuevosdatos0")->trigger();
  SolucionColocada();
  // The cross table offered: the frame built again with it.
  ventana->Datos.PrGrAs = 1;
  AlParametros([&](QDialog& d) { Pulsar(d, "BOK"); });
  Accion("MParametrosGenerales")->trigger();
  ASSERT_NE(Marco(), nullptr);
  Pagina(c.pagina);
  // A fatal failure inside Pagina returns only from Pagina, so the test has to stop itself.
  if (HasFatalFailure()) return;
  switch (c.salida) {
    case Salida::SinCambios:
      AlParametros([&](QDialog& d) { Pulsar(d, "BOK"); });
      break;
    case Salida::OtrasHoras:
      AlParametros([&](QDialog& d) {
        Poner(d, "EdHoras", 8);
        Pulsar(d, "BOK");
      });
      break;
    case Salida::SinLunes:
      // Replaces the whole hook, so this showing is not counted in `mostrados`.
      dialogos->alEjecutar = EdicionEstructura(true, false, 1);
      break;
  }
  // Taken only now, because the earlier command has already replaced the frame.
  QPointer<QWidget> antes = ventana->MarcoDatos.data();
  Accion("MParametrosGenerales")->trigger();
  // The old frame must be gone first, or the page checks could read it instead of its successor.
  ESPERAR_QUE(!antes && Marco() != nullptr);
  EXPECT_EQ(ventana->Datos.Horas, c.salida == Salida::OtrasHoras ? 8 : 6);
  EXPECT_EQ(ventana->Datos.Dias, c.salida == Salida::SinLunes ? 4 : 5);
  ESPERAR_IGUAL(Marco()->PaginaActual(), c.pagina);
  EXPECT_TRUE(Marco()->Paginas()->currentWidget()->isVisible());
}

// Seven pages by three ways out give 21 cases.
std::vector<CasoPagina> CasosPagina() {
  std::vector<CasoPagina> v;
  for (PaginaDatos p : {PaginaDatos::Profes, PaginaDatos::Grupos, PaginaDatos::Aulas, PaginaDatos::Depart,
                        PaginaDatos::PGA, PaginaDatos::Asig, PaginaDatos::Conex})
    for (Salida s : {Salida::SinCambios, Salida::OtrasHoras, Salida::SinLunes}) v.push_back({p, s});
  return v;
}

INSTANTIATE_TEST_SUITE_P(Paginas, ParametrosConservanLaPagina, ::testing::ValuesIn(CasosPagina()));

}  // namespace
}  // namespace vardes::ui::prueba
