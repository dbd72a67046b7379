// The solution frames in the main window: opened from the menu, the solution
// buttons and menu items enabled, the frame made current when activated.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

#include "core/archivo_datos.h"
#include "entry/ui/marco_datos.h"
#include "platform/text.h"
#include "solution/ui/rejilla_horario.h"
#include "tables/modulo.h"
#include "tests/core/claves_prueba.h"

#include "platform/dbf/table.h"
#include "platform/paths.h"
#include "reports/render/exportar.h"
#include "solution/ui/contexto.h"
#include "solution/ui/form_info_sesion.h"
#include "solution/ui/marco_soluc.h"
#include "testing/synthetic_school.h"
#include "tests/shell/prueba_escuela.h"
#include "tests/shell/prueba_impresion.h"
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
  // `m` written as ESCUELA.DAT and opened through "Abrir datos".
  void AbrirEscuela(Modelo& m) {
    const std::filesystem::path archivo = datos.path() / "ESCUELA.DAT";
    std::string error;
    ASSERT_TRUE(EscribirArchivoDatos(m, archivo, &error)) << error;
    Abrir().show();
    dialogos->archivosAbrir.push_back(QString::fromStdString(archivo.string()));
    Accion("MAbrirDatos0")->trigger();
    QApplication::processEvents();
  }
  // A placed school of `horas` periods opened in a window of 1280 x 800,
  // its first group's Monday 1st hour pressed: the inspector shows it.
  TFormInfoSesion* InspectorDeEscuela(int horas) {
    AbrirEscuela(*EscuelaColocada(horas));
    ventana->resize(1280, 800);
    QApplication::processEvents();
    auto* marco = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
    if (!marco) return nullptr;
    marco->MostrarVista(VISTA_GRUPO);
    Pulsar(marco);
    QWidget* vp = marco->RejillaActual()->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, marco->RejillaActual()->RectCelda(1, 1).center());
    QApplication::processEvents();
    return ventana->findChild<TFormInfoSesion*>();
  }
  test::TempDir datos;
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
  auto m = vardes::prueba::ModeloBase(0, 0, 0);
  vardes::prueba::AnadirRecurso(*m, TipoRecurso::Grupo, "1A");
  for (const char* p : {"JPG", "ANA", "LUI"}) vardes::prueba::AnadirRecurso(*m, TipoRecurso::Profe, p);
  AbrirEscuela(*m);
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

// The all-groups view follows the order of the groups page. In an order by
// the names (the "Abrev." button, or numbers given in the plain order of the
// names, as an import or an older data set gives them) the numbers in the
// names count as numbers; an order of the school's own stays.
TEST_F(SolucionesTest, TheAllGroupsViewReadsTheNumbersInTheNamesAsNumbers) {
  using Nombres = std::vector<std::string>;
  const Nombres entrada{"103", "11", "10", "2", "102"}, porNombre{"10", "102", "103", "11", "2"},
      leidos{"2", "10", "11", "102", "103"};
  struct Caso {
    Nombres grupos;
    const char* boton;
    Nombres vista;
  } casos[] = {{entrada, "", entrada},          {entrada, "BAbrevGrup", leidos},  {porNombre, "", leidos},
               {porNombre, "BNumGrup", leidos}, {porNombre, "BGrupGrup", leidos}, {porNombre, "BAbrevGrup", leidos}};
  for (const Caso& c : casos) {
    auto m = vardes::prueba::ModeloBase(0, 0, 0);
    for (const std::string& g : c.grupos) vardes::prueba::AnadirRecurso(*m, TipoRecurso::Grupo, g.c_str());
    AbrirEscuela(*m);
    auto* marco = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
    auto* datosMarco = qobject_cast<TMarcoDatos*>(ventana->MarcoDatos.data());
    ASSERT_TRUE(marco && datosMarco);
    datosMarco->IrAPagina(PaginaDatos::Grupos);
    if (*c.boton) datosMarco->findChild<QPushButton*>(c.boton)->click();
    marco->MostrarVista(VISTA_GRUPO);
    marco->MostrarVista(VISTA_GRUPOS);
    Pulsar(marco);
    Nombres vista;
    for (int32_t g : marco->Vista(VISTA_GRUPOS).FilasVista)
      vista.emplace_back(text::fieldView(ventana->Datos.ListaGrupos[g].Abrev));
    EXPECT_EQ(vista, c.vista) << c.grupos.front() << " " << c.boton;
    ventana.reset();
  }
}

TEST_F(SolucionesTest, ADataSetWithoutSettingsShowsEveryPeriodOfItsDay) {
  // A 5 x 6 data set with its settings file, then a 7-period one without.
  const auto seis = datos.path() / "SEIS.DAT", siete = datos.path() / "SIETE.DAT";
  for (auto [archivo, horas] : {std::pair{seis, 6}, std::pair{siete, 7}}) {
    std::string error;
    ASSERT_TRUE(EscribirArchivoDatos(*EscuelaColocada(horas), archivo, &error)) << error;
  }
  ASSERT_TRUE(SalvarConfig(Configuracion(), 2, RutaConfigDatos(seis)));
  Abrir().show();
  for (const auto& archivo : {seis, siete}) {
    dialogos->archivosAbrir.push_back(QString::fromStdString(archivo.string()));
    Accion(ventana->MenuActual()->objectName() == "MenuInicio" ? "MAbrirDatos0" : "MAbrirDatos")->trigger();
    QApplication::processEvents();
  }
  Modelo& m = ventana->Datos;
  ASSERT_EQ(m.Horas, 7);
  auto* marco = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
  ASSERT_NE(marco, nullptr);
  // Every view lays out seven periods a day.
  for (int v = VISTA_PROFE; v <= VISTA_AULAS; ++v) {
    marco->MostrarVista(v);
    const GeometriaRejilla& g = marco->RejillaActual()->Geometria();
    if (VistaGeneral(v))
      EXPECT_EQ(g.Columnas, 1 + 7 * m.Dias) << v;
    else
      EXPECT_EQ(g.Filas, 1 + 7) << v;
  }
  // A group with a session at period 7: its printed timetable and the HTML
  // export of the preview hold that period.
  int grupo = -1;
  for (int g = 0; g < m.NumGrupos && grupo < 0; ++g)
    for (int d = 0; d < m.Dias; ++d)
      if (m.ListaGrupos[g].Ocupacion[d * m.CeldasDia() + 12] >= 0) grupo = g;
  ASSERT_GE(grupo, 0);
  marco->MostrarVista(VISTA_GRUPO);
  marco->SeguirEntidad(TipoRecurso::Grupo, text::fieldView(m.ListaGrupos[grupo].Abrev));
  Pulsar(marco);
  const std::filesystem::path html = datos.path() / "horario.html";
  std::vector<std::string> vistos;
  std::vector<std::vector<std::string>> filas;
  dialogos->alEjecutar = SoloHorarioActual(vistos, [&](TFormVistaPrevia& p) {
    for (const auto& f : p.Documento().Filas) filas.push_back(f.Celdas);
    dialogos->archivosGuardar.push_back(QString::fromStdString(html.string()));
    EXPECT_TRUE(p.Exportar(informes::FormatoExport::Html));
  });
  Accion("MImprimir")->trigger();
  ASSERT_EQ(vistos, (std::vector<std::string>{"FormSelecImprimir", "FormVistaPrevia"}));
  const std::string etiqueta7 = text::cp1252ToUtf8(text::fieldView(ventana->Config.TextosHoras[12].Etiqueta));
  auto fila7 = std::find_if(filas.begin(), filas.end(), [&](const auto& f) { return !f.empty() && f[0] == etiqueta7; });
  ASSERT_NE(fila7, filas.end());
  EXPECT_TRUE(std::any_of(fila7->begin() + 1, fila7->end(), [](const std::string& c) { return !c.empty(); }));
  std::string texto;
  ASSERT_TRUE(files::readFile(html, texto));
  for (const std::string& c : *fila7) {
    if (!c.empty()) {
      EXPECT_NE(texto.find(c), std::string::npos) << c;
    }
  }
}

TEST_F(SolucionesTest, TheInspectorsLineBoxesOfferAndKeepTheTypedTexts) {
  TFormInfoSesion* inspector = InspectorDeEscuela(6);
  ASSERT_NE(inspector, nullptr);
  // A line typed and left is kept in textocel.dbf ...
  QLineEdit* linea = inspector->LineasTexto[0]->lineEdit();
  linea->clear();
  QTest::keyClicks(linea, QString::fromUtf8("Guardia de patio"));
  QTest::keyClick(linea, Qt::Key_Return);
  std::vector<std::string> escritos;
  {
    dbf::Table t(*paths::findNoCase(programa.path(), "textocel.dbf"));
    for (t.first(); !t.eof(); t.next()) escritos.emplace_back(text::trimRight(t.field("TEXTO").asString()));
  }
  EXPECT_NE(std::find(escritos.begin(), escritos.end(), "Guardia de patio"), escritos.end());
  // ... and every line box offers it from then on.
  inspector->MostrarSesion();
  for (QComboBox* caja : inspector->LineasTexto)
    EXPECT_GE(caja->findText(QString::fromUtf8("Guardia de patio")), 0) << caja->objectName().toStdString();
}

// On a list page the inspector offers Limpiar, Copiar and Editar only: a
// session is put down, taken off or reassigned on a timetable page.
TEST_F(SolucionesTest, OnAListPageTheInspectorOffersNeitherPonerNorQuitarNorTheReassignment) {
  TFormInfoSesion* inspector = InspectorDeEscuela(7);
  ASSERT_NE(inspector, nullptr);
  auto* marco = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
  ASSERT_NE(marco, nullptr);
  auto ordenes = [&] {
    std::vector<bool> v{inspector->BPoner->isEnabled(), inspector->BQuitar->isEnabled()};
    for (QComboBox* caja : inspector->Reasignar) v.push_back(caja->isEnabled());
    return v;
  };
  marco->PageControl->setCurrentWidget(marco->TabColocadas);
  QApplication::processEvents();
  marco->DBGridInformesEnter();
  QApplication::processEvents();
  // A placed session of the list is shown.
  const int s = ventana->Datos.SesionActual;
  ASSERT_GE(s, 0);
  ASSERT_GE(ventana->Datos.ListaSesiones[s].Inicio, 0);
  EXPECT_EQ(ordenes(), std::vector<bool>(5, false));
  EXPECT_TRUE(inspector->BCopiar->isEnabled());
  EXPECT_TRUE(inspector->BLimpiar->isEnabled());
  // The same session on a timetable page: every command.
  marco->MostrarVista(VISTA_GRUPO);
  ventana->Datos.SesionActual = s;
  inspector->MostrarSesion();
  EXPECT_EQ(ordenes(), std::vector<bool>(5, true));
}

// The window destroyed while shown, with the focus in a line box of the
// inspector holding a typed text: the box keeps its line in the working
// tables, which still exist then.
TEST_F(SolucionesTest, DestroyingTheShownWindowWithTheFocusInAnInspectorBoxKeepsItsLine) {
  TFormInfoSesion* inspector = InspectorDeEscuela(6);
  ASSERT_NE(inspector, nullptr);
  ventana->activateWindow();
  auto* marco = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
  ASSERT_NE(marco, nullptr);
  // A cell of the timetable current: its free text can be typed.
  marco->RejillaActual()->IrA(1, 1);
  inspector->MostrarSesion();
  ASSERT_TRUE(inspector->PageControl->widget(1)->isEnabled());
  inspector->PageControl->setCurrentIndex(1);
  QApplication::processEvents();
  QLineEdit* linea = inspector->LineasTexto[0]->lineEdit();
  linea->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), inspector->LineasTexto[0]);
  linea->clear();
  QTest::keyClicks(linea, QString::fromUtf8("Guardia de recreo"));
  const std::filesystem::path tabla = *paths::findNoCase(programa.path(), "textocel.dbf");
  ventana.reset();
  std::vector<std::string> escritos;
  dbf::Table t(tabla);
  for (t.first(); !t.eof(); t.next()) escritos.emplace_back(text::trimRight(t.field("TEXTO").asString()));
  EXPECT_NE(std::find(escritos.begin(), escritos.end(), "Guardia de recreo"), escritos.end());
}

TEST_F(SolucionesTest, OnA1280x800ScreenTheInspectorFitsBesideTheDataSide) {
  TFormInfoSesion* inspector = InspectorDeEscuela(7);
  ASSERT_TRUE(inspector && inspector->isVisible());
  EXPECT_LE(ventana->width(), 1280);
  EXPECT_GE(inspector->width(), inspector->minimumSizeHint().width());
  EXPECT_LE(inspector->mapTo(ventana.get(), QPoint(inspector->width(), 0)).x(), ventana->width());
}

}  // namespace
}  // namespace vardes::ui::prueba
