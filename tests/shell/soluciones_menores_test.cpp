// Smaller points of the solution side, through the main window: "Soluciones"
// > "Exportar", and every other command that works on the data set, takes
// what was typed without Enter first; the tool bar's buttons
// stay where they are when the focus goes to the solution side; the lists of
// unplaced and placed sessions show their row's session in the inspector as
// they are filled; after "Poner (Generar)" the status line says where the
// session went.
#include <QLabel>
#include <QTabBar>
#include <QToolButton>
#include <QtTest/QTest>

#include "platform/dbf/table.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "solution/ui/form_info_sesion.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/rejilla_horario.h"
#include "tests/shell/prueba_archivos.h"
#include "tests/shell/prueba_generacion.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

// Whether a row of the table `archivo` has `texto` in its field NOMBRE.
bool TablaTieneNombre(const fs::path& archivo, const QString& texto) {
  if (!fs::exists(archivo)) return false;
  dbf::Table t(archivo);
  const std::string buscado = text::utf8ToCp1252(texto.toStdString());
  for (t.first(); !t.eof(); t.next())
    if (text::trimRight(t.row().asString("NOMBRE")) == buscado) return true;
  return false;
}

using ExportarTomaLoTecleado = EscuelaAbierta;

// Text typed in a grid cell or a record's box and not confirmed is in the
// tables "Exportar" writes, whether the command comes from the open menu or
// the keyboard.
TEST_F(ExportarTomaLoTecleado, LoTecleadoSinIntroLlegaALaExportacion) {
  const QString nombres[] = {QString::fromUtf8("GEOGRAFÍA E HISTORIA DE ESPAÑA"),
                             QString::fromUtf8("Íñigo Peñalver Ruíz")};
  for (Camino camino : {Camino::Menu, Camino::Teclado})
    for (const bool enCelda : {true, false}) {
      SCOPED_TRACE(std::string(NombreCamino(camino)) + (enCelda ? ", en una celda" : ", en una ficha"));
      const QString& texto = nombres[enCelda ? 0 : 1];
      const fs::path exportados = programa.path() / "Export";
      fs::remove_all(exportados);
      VentanaMostrada();
      AbrirDatos(EscribirEscuela());
      ASSERT_TRUE(Marco() && Soluc());
      if (enCelda)
        TeclearEnCelda(texto);
      else
        TeclearEnFicha(texto);
      dialogos->alEjecutar = [](QDialog*) { return int(QDialog::Rejected); };
      ElegirEnMenu(ventana->MenuActual(), Accion("MExportar"), camino);
      ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(exportados); }));
      const auto tabla = paths::findNoCase(exportados, enCelda ? "nomasg.dbf" : "prof.dbf");
      ASSERT_TRUE(tabla.has_value());
      EXPECT_TRUE(TablaTieneNombre(*tabla, texto));
      ventana.reset();
      dialogos = std::make_shared<DialogosPrueba>();
    }
}

using OrdenTomaLoTecleado = EscuelaAbierta;

// Text typed in a grid cell or a record's box and not confirmed, then a
// command of the menus that works on the data set (its dialog, if any,
// cancelled): the data set has the text when it runs.
TEST_F(OrdenTomaLoTecleado, CadaOrdenDeLosDatosLoTomaPrimero) {
  const QString nombres[] = {QString::fromUtf8("GEOGRAFÍA E HISTORIA DE ESPAÑA"),
                             QString::fromUtf8("Íñigo Peñalver Ruíz")};
  const char* const ordenes[] = {"MReorganizarSistema",    "MImprimir",
                                 "MCopiaSeguridad",        "MParametrosGenerales",
                                 "MAsistenteEntrarDatos2", "MHorarioAsignat",
                                 "MNombreCentro",          "MCambioTextosImpHorarios",
                                 "MAsistenteGenerar",      "MConfigurarPlantillas"};
  for (const char* orden : ordenes)
    for (const bool enCelda : {true, false}) {
      SCOPED_TRACE(std::string(orden) + (enCelda ? ", en una celda" : ", en una ficha"));
      const QString& texto = nombres[enCelda ? 0 : 1];
      VentanaMostrada();
      AbrirDatos(EscribirEscuela());
      ASSERT_TRUE(Marco() && Soluc());
      if (enCelda)
        TeclearEnCelda(texto);
      else
        TeclearEnFicha(texto);
      bool tenia = false;
      dialogos->alEjecutar = [&](QDialog*) {
        tenia = tenia || TieneNombre(ventana->Datos, texto);
        return int(QDialog::Rejected);
      };
      ASSERT_TRUE(Accion(orden)->isEnabled());
      Accion(orden)->trigger();
      QApplication::processEvents();
      EXPECT_TRUE(tenia || TieneNombre(ventana->Datos, texto));
      ventana.reset();
      dialogos = std::make_shared<DialogosPrueba>();
    }
}

using BarraFijaAlCambiarDeLado = EscuelaAbierta;

// The focus going from the data side to the solution side swaps the tool
// bar's editing buttons, but "Salvar datos", "Solución nueva" and "Imprimir"
// stay where they were: a click there runs what the user aimed at.
TEST_F(BarraFijaAlCambiarDeLado, LosBotonesNoSeMueven) {
  VentanaMostrada();
  AbrirDatos(EscribirEscuela());
  ASSERT_TRUE(Marco() && Soluc());
  QWidget* barra = Hijo<QWidget>("SpeedBarInicio");
  QWidget* ladoDatos = Hijo<QWidget>("PanelSBDatos");
  QWidget* soluc = Hijo<QWidget>("PanelSBSoluc");
  // The data side is active: its panel is shown.
  Clic(Hijo<QWidget>("DBGridNomAsg"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ladoDatos->isVisible() && !soluc->isVisible(); }));
  std::map<std::string, QPoint> antes;
  for (const char* b : {"SpeedButton3", "SpeedButton5", "SpeedButton9"})
    antes[b] = Hijo<QToolButton>(b)->mapTo(barra, QPoint(16, 16));
  // The focus goes to the solution side.
  RejillaHorario* rejilla = Soluc()->RejillaActual();
  ASSERT_NE(rejilla, nullptr);
  QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, QPoint(60, 40));
  ASSERT_TRUE(QTest::qWaitFor([&] { return soluc->isVisible() && !ladoDatos->isVisible(); }));
  for (const auto& [nombre, punto] : antes) {
    EXPECT_EQ(Hijo<QToolButton>(nombre.c_str())->mapTo(barra, QPoint(16, 16)), punto) << nombre;
    // What is under the point the user aimed at is the same button.
    QWidget* debajo = barra->childAt(punto);
    ASSERT_NE(debajo, nullptr) << nombre;
    EXPECT_EQ(debajo->objectName().toStdString(), nombre);
  }
  // A page of lists hides the timetable's editing buttons; those it keeps
  // stay where they were.
  const QPoint editar = Hijo<QToolButton>("SpeedButtonEditar")->mapTo(barra, QPoint(16, 16));
  const QPoint copiar = Hijo<QToolButton>("SpeedButtonCopiar")->mapTo(barra, QPoint(16, 16));
  Soluc()->PageControl->setCurrentWidget(Soluc()->TabSinColocar);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Hijo<QToolButton>("SpeedButtonMarcartodo")->isVisible(); }));
  EXPECT_EQ(Hijo<QToolButton>("SpeedButtonEditar")->mapTo(barra, QPoint(16, 16)), editar);
  EXPECT_EQ(Hijo<QToolButton>("SpeedButtonCopiar")->mapTo(barra, QPoint(16, 16)), copiar);
  // Clicking where "Salvar datos" was saves; it marks nothing.
  int marcadas = 0;
  for (int i = 0; i <= ventana->Datos.UltimaSesion; ++i) marcadas += ventana->Datos.ListaSesiones[i].Marcas & 2 ? 1 : 0;
  ventana->Datos.DatosModificados = 1;
  QTest::mouseClick(barra->childAt(antes["SpeedButton3"]), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ventana->Datos.DatosModificados == uint8_t(0); }));
  int despues = 0;
  for (int i = 0; i <= ventana->Datos.UltimaSesion; ++i) despues += ventana->Datos.ListaSesiones[i].Marcas & 2 ? 1 : 0;
  EXPECT_EQ(despues, marcadas);
}

// A placed school with one session taken out by hand, in a shown window.
class ListaDeUnaFila : public VentanaGeneracion {
 protected:
  void Preparar() {
    AbrirEscuela(60);
    ventana->resize(1280, 800);
    ventana->show();
    ventana->activateWindow();
    dialogos->alEjecutar = [](QDialog* d) {
      if (auto* f = qobject_cast<TFormGenerar*>(d)) GenerarYSalir(*f);
      return int(QDialog::Rejected);
    };
    Accion("MPonerTodas")->trigger();
    ASSERT_EQ(NoColocadas(), 0);
    if (!ventana->ListaMarcoSoluc[0]) ventana->AbrirMarcoSoluc();
    marco = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
    ASSERT_NE(marco, nullptr);
    Modelo& m = ventana->Datos;
    for (int i = 0; i <= m.UltimaSesion && quitada < 0; ++i)
      if (SesionReal(m.ListaSesiones[i]) && m.ListaSesiones[i].Siguiente == i) quitada = i;
    ASSERT_GE(quitada, 0);
    QuitarSesion(m, quitada);
    // The focus in the solution frame: its side is the active one.
    RejillaHorario* rejilla = marco->RejillaActual();
    QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, QPoint(60, 40));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ventana->findChild<QWidget*>("PanelSBSoluc")->isVisible(); }));
  }
  // The page of the frame's tab `tab`, chosen by clicking its tab.
  void Pestana(QWidget* tab) {
    QTabBar* barra = marco->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(marco->PageControl->indexOf(tab)).center());
  }
  TFormInfoSesion* Inspector() { return ventana->findChild<TFormInfoSesion*>("FormInfoSesion"); }
  bool InspectorCon(int s) {
    TFormInfoSesion* i = Inspector();
    return i && i->isVisibleTo(ventana.get()) && ventana->Datos.SesionActual == s;
  }

  TMarcoSoluc* marco = nullptr;
  int quitada = -1;
};

using InspectorAlLlenarLista = ListaDeUnaFila;

// "Sin colocar" of one row and "Colocadas" show their first row's session in
// the inspector as soon as they are filled.
TEST_F(InspectorAlLlenarLista, LaListaMuestraSuSesionAlLlenarse) {
  Preparar();
  // The list is filled as the click shows its page: the inspector shows its
  // row's session at once, not after some later event.
  Pestana(marco->TabSinColocar);
  ASSERT_EQ(marco->RejillasListas[0]->Modelo().rowCount(), 1);
  EXPECT_TRUE(InspectorCon(quitada));
  Pestana(marco->TabColocadas);
  ASSERT_GT(marco->RejillasListas[1]->Modelo().rowCount(), 0);
  const int primera = marco->SesionDeFila();
  ASSERT_GE(primera, 0);
  EXPECT_TRUE(InspectorCon(primera));
}

using LineaDeEstadoTrasPonerGenerar = ListaDeUnaFila;

// "Poner (Generar)" on the list of unplaced sessions places the session; the
// status line then names it where it stands, not "(Sin colocar)".
TEST_F(LineaDeEstadoTrasPonerGenerar, LaLineaDeEstadoDiceDondeQuedo) {
  Preparar();
  Pestana(marco->TabSinColocar);
  ASSERT_TRUE(QTest::qWaitFor([&] { return marco->RejillasListas[0]->Modelo().rowCount() == 1; }));
  auto* estado = ventana->findChild<QLabel*>("PanelEstado2");
  ASSERT_NE(estado, nullptr);
  QTest::mouseClick(marco->RejillasListas[0]->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
  QTest::keyClick(marco->RejillasListas[0], Qt::Key_G, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return NoColocadas() == 0; }));
  EXPECT_FALSE(estado->text().contains("Sin colocar")) << estado->text().toStdString();
  EXPECT_FALSE(estado->text().isEmpty());
}

}  // namespace
}  // namespace vardes::ui::prueba
