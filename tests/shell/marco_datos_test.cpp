// The data-entry frame inside the main window, as a user works with it: open a
// data set, edit cells through the grids, add and delete lines from the Edit
// menu, check the data by moving to the solution panel, save, reopen and find
// the edits; the help pages.
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>

#include "core/archivo_datos.h"
#include "core/sesion_archivos.h"
#include "core/ui/form_buscar.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/pagina_pga.h"
#include "entry/ui/rejilla_datos.h"
#include "platform/dbf/table.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/rejilla_tabla.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/rejilla_horario.h"
#include "testing/synthetic_school.h"
#include "tests/core/claves_prueba.h"
#include "tests/entry/prueba_comprobacion.h"
#include "tests/entry/ui/prueba_rejilla.h"
#include "tests/shell/prueba_escuela.h"
#include "tests/shell/prueba_ventana.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

class MarcoEnVentana : public VentanaPrueba {
 protected:
  fs::path EscribirEscuela() { return EscribirEscuelaPequena(datos.path()); }
  void AbrirDatos(const fs::path& p) {
    dialogos->archivosAbrir.push_back(QString::fromStdString(p.string()));
    Accion(ventana->MenuActual()->objectName() == "MenuInicio" ? "MAbrirDatos0" : "MAbrirDatos")->trigger();
    QApplication::processEvents();
  }
  // The school written and opened in a window of 1280 x 800, shown.
  void AbrirEnPantalla(Modelo& m) {
    const fs::path archivo = datos.path() / "GRANDE.DAT";
    ASSERT_TRUE(EscribirArchivoDatos(m, archivo));
    Abrir();
    ventana->resize(1280, 800);
    ventana->show();
    AbrirDatos(archivo);
  }
  TMarcoDatos* Marco() { return qobject_cast<TMarcoDatos*>(ventana->MarcoDatos.data()); }
  RejillaDatos* Rejilla(const char* n) { return Marco()->findChild<RejillaDatos*>(n); }
  static void Escribir(RejillaDatos* r, int fila, const std::string& campo, const QString& valor) {
    EscribirEnCelda(r, fila, campo, valor);
  }
  // The first row whose fields hold the texts.
  int Fila(RejillaDatos* r, const std::string& campo, const QString& texto, const std::string& campo2 = {},
           const QString& texto2 = {}) {
    r->Modelo().Refrescar();
    for (int i = 0; i < r->Modelo().rowCount(); ++i)
      if (r->Modelo().Texto(i, r->Modelo().ColumnaDe(campo)) == texto &&
          (campo2.empty() || r->Modelo().Texto(i, r->Modelo().ColumnaDe(campo2)) == texto2))
        return i;
    return -1;
  }
  test::TempDir datos;
};

TEST_F(MarcoEnVentana, EditSaveReopenAndFindTheEdits) {
  Abrir();
  AbrirDatos(EscribirEscuela());
  ASSERT_NE(Marco(), nullptr);
  EXPECT_EQ(Marco()->parentWidget()->objectName(), "PanelDat");
  EXPECT_TRUE(ventana->findChild<QFrame*>("PanelSBDatos")->isVisibleTo(ventana.get()));
  // A subject's name, a line's hours and pattern.
  RejillaDatos* nombres = Rejilla("DBGridNomAsg");
  Escribir(nombres, Fila(nombres, "ABREV", "MAT"), "NOMBRE", QString::fromUtf8("Matemáticas"));
  Marco()->IrAPagina(PaginaDatos::Asig);
  RejillaDatos* lineas = Rejilla("DBGridAsig");
  const int fila = Fila(lineas, "PROF", "ANA");
  Escribir(lineas, fila, "NHORAS", "3");
  Escribir(lineas, fila, "SESI", "21");
  // A new line from the Edit menu, filled in.
  lineas->setCurrentIndex(lineas->Modelo().index(0, 1));
  ASSERT_TRUE(Accion("MInsertar")->isEnabled());
  Accion("MInsertar")->trigger();
  const int nueva = Fila(lineas, "ASIG", ".");
  ASSERT_GE(nueva, 0);
  Escribir(lineas, nueva, "ASIG", "LEN");
  Escribir(lineas, nueva, "GRUP", "1B");
  Escribir(lineas, nueva, "PROF", "JPG");
  Escribir(lineas, nueva, "NHORAS", "1");
  Escribir(lineas, nueva, "SESI", "1");
  // A line deleted from the Edit menu.
  lineas->setCurrentIndex(lineas->Modelo().index(Fila(lineas, "ASIG", "MAT", "GRUP", "1A"), 1));
  Accion("MSuprimirLinea")->trigger();
  Marco()->IrAPagina(PaginaDatos::NomAsg);  // commits the page
  EXPECT_EQ(ventana->Datos.HayErrores, 0);
  Accion("MSalvarDatos")->trigger();

  // Reopened, the data set has every edit.
  Modelo& m = ventana->Datos;
  for (int i = 0; i < MaxAsig; ++i) m.ListaAsig[i] = TAsig{};
  AbrirDatos(datos.path() / "ESCUELA.DAT");
  std::vector<std::string> leidas;
  for (int i = 0; i < m.NumAsig; ++i) {
    const TAsig& a = m.ListaAsig[i];
    if (a.Id == VACIO) continue;
    leidas.push_back(std::string(text::fieldView(a.Asig)) + " " + std::string(text::fieldView(a.Grup)) + " " +
                     std::string(text::fieldView(a.Prof)) + " " + std::string(text::fieldView(a.NHoras)) + " " +
                     std::string(text::fieldView(a.Sesi)));
  }
  std::sort(leidas.begin(), leidas.end());
  EXPECT_EQ(leidas,
            (std::vector<std::string>{"LEN 1A ANA 3 21", "LEN 1B ANA 2 2", "LEN 1B JPG 1 1", "MAT 1B JPG 2 2"}));
  EXPECT_EQ(text::cp1252ToUtf8(text::fieldView(m.ListaNomAsg[0].Nombre)), "Matemáticas");
}

TEST_F(MarcoEnVentana, TheEditCommandsActOnlyOnTheDataSide) {
  Abrir();
  AbrirDatos(EscribirEscuela());
  Marco()->IrAPagina(PaginaDatos::Asig);
  const int antes = ventana->DataMod->TablaAsig->recordCount();
  ventana->findChild<QFrame*>("PanelSBDatos")->hide();  // the solution side is active
  Accion("MInsertar")->trigger();
  EXPECT_EQ(ventana->DataMod->TablaAsig->recordCount(), antes);
  ventana->findChild<QFrame*>("PanelSBDatos")->show();
  Accion("MInsertar")->trigger();
  EXPECT_EQ(ventana->DataMod->TablaAsig->recordCount(), antes + 1);
  // "Duplicar línea" of the Edit menu duplicates the line.
  Accion("MDuplicarLinea")->trigger();
  EXPECT_EQ(ventana->DataMod->TablaAsig->recordCount(), antes + 2);
}

// "Reemplazar todo" from the Edit menu's find window: the question comes up
// over the find window (kept on top of the main window), and every match of
// the column is replaced, whatever row is current.
TEST_F(MarcoEnVentana, ReplaceAllAsksOverTheFindWindowAndReplacesEveryMatchOfTheColumn) {
  Abrir();
  AbrirDatos(EscribirEscuela());
  Marco()->IrAPagina(PaginaDatos::Asig);
  RejillaDatos* lineas = Rejilla("DBGridAsig");
  lineas->setCurrentIndex(lineas->Modelo().index(2, lineas->Modelo().ColumnaDe("AULA0")));
  Accion("MBuscar")->trigger();
  TFormBuscar* buscar = Marco()->FormBuscar();
  ASSERT_NE(buscar, nullptr);
  buscar->findChild<QLineEdit*>("TextoBuscar")->setText("A");
  buscar->findChild<QLineEdit*>("TextoReemplazar")->setText("A1");
  dialogos->cajas.clear();
  dialogos->respuestas = {Respuesta::Si};
  buscar->findChild<QPushButton*>("BReemplazaTodo")->click();
  ASSERT_EQ(dialogos->cajas.size(), 1u);
  EXPECT_EQ(dialogos->cajas[0].padre, buscar);
  EXPECT_EQ(dialogos->cajas[0].texto,
            QString::fromUtf8("Se va a sustituir el texto completo de 4 campos por \"A1\". ¿Continuar?"));
  const Modelo& m = ventana->Datos;
  int enA1 = 0, lineasUsadas = 0;
  for (int i = 0; i < m.NumAsig; ++i)
    if (m.ListaAsig[i].Id != VACIO) {
      ++lineasUsadas;
      enA1 += text::fieldView(m.ListaAsig[i].Aula[0]) == "A1";
    }
  EXPECT_EQ(lineasUsadas, 4);
  EXPECT_EQ(enA1, 4);
}

// Rows that go ("Suprimir línea", "Cortar", "Borrar") leave the others
// numbered 1, 2, 3 ... as the grid shows them, as rows that come do.
TEST_F(MarcoEnVentana, TheRowsAreNumberedAgainAfterADeletion) {
  for (const char* orden : {"MSuprimirLinea", "MCortar", "MBorrar"}) {
    Abrir();
    ventana->resize(1280, 800);
    ventana->show();
    AbrirDatos(EscribirEscuela());
    ventana->findChild<QFrame*>("PanelSBDatos")->show();
    Marco()->IrAPagina(PaginaDatos::Asig);
    RejillaDatos* lineas = Rejilla("DBGridAsig");
    const QModelIndex segunda = lineas->Modelo().index(1, lineas->Modelo().ColumnaDe("ASIG"));
    const QString siguiente = lineas->Modelo().Texto(2, lineas->Modelo().ColumnaDe("GRUP")) +
                              lineas->Modelo().Texto(2, lineas->Modelo().ColumnaDe("ASIG"));
    // The second line clicked, and chosen with Ctrl for the commands on a selection.
    QTest::mouseClick(lineas->viewport(), Qt::LeftButton, {}, lineas->visualRect(segunda).center());
    if (std::string(orden) != "MSuprimirLinea")
      QTest::mouseClick(lineas->viewport(), Qt::LeftButton, Qt::ControlModifier, lineas->visualRect(segunda).center());
    QApplication::processEvents();
    ASSERT_TRUE(Accion(orden)->isEnabled()) << orden;
    Accion(orden)->trigger();
    lineas->Modelo().Refrescar();
    QStringList numeros;
    for (int i = 0; i < lineas->Modelo().rowCount(); ++i)
      numeros << lineas->Modelo().Texto(i, lineas->Modelo().ColumnaDe("N")).trimmed();
    EXPECT_EQ(numeros, (QStringList{"1", "2", "3"})) << orden;
    if (std::string(orden) == "MSuprimirLinea") {
      // The row after the deleted one is the current row.
      const int r = ventana->DataMod->TablaAsig->rowIndex();
      EXPECT_EQ(lineas->Modelo().Texto(r, lineas->Modelo().ColumnaDe("GRUP")) +
                    lineas->Modelo().Texto(r, lineas->Modelo().ColumnaDe("ASIG")),
                siguiente);
    }
    ventana.reset();
  }
}

TEST_F(MarcoEnVentana, MovingToTheSolutionPanelChecksTheData) {
  Abrir();
  AbrirDatos(EscribirEscuela());
  Marco()->IrAPagina(PaginaDatos::Asig);
  RejillaDatos* lineas = Rejilla("DBGridAsig");
  Escribir(lineas, 0, "GRUP", "9Z");
  ventana->PanelSolEnter();
  EXPECT_EQ(ventana->Datos.HayErrores, 1);
  EXPECT_EQ(ventana->AltoPanelSol, 0);  // the errors close the solution panel
  EXPECT_FALSE(Accion("MPonerTodas")->isEnabled());
}

// A check that finds the faults mended turns "Todas las sesiones" on again
// at once, on the page where they were mended.
TEST_F(MarcoEnVentana, TheFullRunComesBackAsSoonAsACheckFindsTheFaultsMended) {
  Abrir();
  AbrirDatos(EscribirEscuela());
  Marco()->IrAPagina(PaginaDatos::Asig);
  RejillaDatos* lineas = Rejilla("DBGridAsig");
  const QString grupo = lineas->Modelo().Texto(0, lineas->Modelo().ColumnaDe("GRUP")).trimmed();
  Escribir(lineas, 0, "GRUP", "9Z");
  ventana->PanelSolEnter();
  ASSERT_EQ(ventana->Datos.HayErrores, 1);
  ASSERT_FALSE(Accion("MPonerTodas")->isEnabled());
  Escribir(lineas, 0, "GRUP", grupo);
  ventana->PanelSolEnter();
  EXPECT_EQ(ventana->Datos.HayErrores, 0);
  EXPECT_TRUE(Accion("MPonerTodas")->isEnabled());
  EXPECT_TRUE(Accion("MAsistenteGenerar")->isEnabled());
  EXPECT_EQ(Marco()->PaginaActual(), PaginaDatos::Asig);
}

TEST_F(MarcoEnVentana, OnlyACommitThatChangesAValueMakesTheDataSetAskToBeSaved) {
  Abrir();
  AbrirDatos(EscribirEscuela());
  Modelo& m = ventana->Datos;
  auto recorrer = [&] {
    for (PaginaDatos p : {PaginaDatos::Asig, PaginaDatos::Profes, PaginaDatos::Grupos, PaginaDatos::Aulas,
                          PaginaDatos::Conex, PaginaDatos::Coment, PaginaDatos::NomAsg})
      Marco()->IrAPagina(p);
  };
  // Opening and walking through the pages changes nothing.
  recorrer();
  EXPECT_EQ(m.DatosModificados, 0);
  // An edit does, and a new line does.
  RejillaDatos* nombres = Rejilla("DBGridNomAsg");
  Escribir(nombres, Fila(nombres, "ABREV", "MAT"), "NOMBRE", QString::fromUtf8("Matemáticas"));
  Marco()->IrAPagina(PaginaDatos::Asig);
  EXPECT_EQ(m.DatosModificados, 1);
  // Saved, the pages again change nothing, and closing asks no question.
  Accion("MSalvarDatos")->trigger();
  ASSERT_EQ(m.DatosModificados, 0);
  recorrer();
  EXPECT_EQ(m.DatosModificados, 0);
  Marco()->IrAPagina(PaginaDatos::Asig);
  RejillaDatos* lineas = Rejilla("DBGridAsig");
  lineas->setCurrentIndex(lineas->Modelo().index(0, 1));
  Accion("MInsertar")->trigger();
  Marco()->IrAPagina(PaginaDatos::NomAsg);
  EXPECT_EQ(m.DatosModificados, 1);
}

// Saved under its name and then under another, an edited data set closes
// without asking again, whatever page the edit was made on.
TEST_F(MarcoEnVentana, AfterSaveAndSaveAsClosingAsksNothing) {
  struct Caso {
    PaginaDatos pagina;
    const char* rejilla;
    int fila;
    const char* campo;
    const char* valor;
  } casos[] = {{PaginaDatos::NomAsg, "DBGridNomAsg", 0, "NOMBRE", "Matemáticas"},
               {PaginaDatos::Asig, "DBGridAsig", 1, "AULA0", "A1"},
               {PaginaDatos::Asig, "DBGridAsig", 0, "NHORAS", "4"}};
  int n = 0;
  for (const Caso& c : casos) {
    Abrir();
    AbrirDatos(EscribirEscuela());
    Marco()->IrAPagina(c.pagina);
    Escribir(Rejilla(c.rejilla), c.fila, c.campo, QString::fromUtf8(c.valor));
    ASSERT_EQ(ventana->Datos.DatosModificados, 1) << c.campo;
    Accion("MSalvarDatos")->trigger();
    dialogos->archivosGuardar.push_back(
        QString::fromStdString((datos.path() / ("otra" + std::to_string(++n) + ".dat")).string()));
    Accion("MSalvarDatosComo")->trigger();
    dialogos->cajas.clear();
    dialogos->respuestas = {Respuesta::Cancelar};
    EXPECT_TRUE(ventana->close()) << c.campo;
    EXPECT_TRUE(dialogos->cajas.empty()) << c.campo << ": " << dialogos->cajas[0].texto.toStdString();
    ventana.reset();
  }
}

// The focus coming back to the solution panel from a dialog that closed (the
// file dialog of "Salvar datos como", a message box) is no entry into the
// panel: the data are not checked again, and a data set just saved does not
// ask to be saved on closing.
TEST_F(MarcoEnVentana, TheFocusComingBackFromADialogIsNoEntryIntoTheSolutionPanel) {
  const fs::path archivo = datos.path() / "COLOCADA.DAT";
  ASSERT_TRUE(EscribirArchivoDatos(*EscuelaColocada(7), archivo));
  Abrir();
  ventana->resize(1280, 800);
  ventana->show();
  ventana->activateWindow();
  AbrirDatos(archivo);
  auto* soluc = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
  ASSERT_NE(soluc, nullptr);
  QWidget* rejilla = soluc->RejillaActual();
  ASSERT_NE(rejilla, nullptr);
  Rejilla("DBGridNomAsg")->setFocus();
  QApplication::processEvents();
  rejilla->setFocus();  // from the data side: the data are checked
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), rejilla);
  ASSERT_EQ(ventana->Datos.HayErrores, 0);
  Accion("MSalvarDatos")->trigger();
  ASSERT_EQ(ventana->Datos.DatosModificados, 0);
  {
    QDialog dialogo(ventana.get());
    auto* caja = new QLineEdit(&dialogo);
    dialogo.show();
    dialogo.activateWindow();
    caja->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), caja);
    dialogo.hide();
    ventana->activateWindow();
    QApplication::processEvents();
  }
  ASSERT_EQ(QApplication::focusWidget(), rejilla);
  EXPECT_EQ(ventana->Datos.DatosModificados, 0);
  dialogos->cajas.clear();
  dialogos->respuestas = {Respuesta::Cancelar};
  EXPECT_TRUE(ventana->close());
  EXPECT_TRUE(dialogos->cajas.empty());
}

TEST_F(MarcoEnVentana, ClosingTheWindowCommitsTheDataFramesPage) {
  Abrir();
  AbrirDatos(EscribirEscuelaPequena(datos.path(), true));  // a line names a group that does not exist
  ASSERT_NE(Marco(), nullptr);
  Marco()->IrAPagina(PaginaDatos::Asig);
  ASSERT_EQ(ventana->Datos.HayErrores, 0);  // nothing committed yet
  ventana->close();
  // The frame's commit checked the lines as the frame closed.
  EXPECT_EQ(ventana->Datos.HayErrores, 1);
}

// The data-set fault a line of another page holds stays listed through a
// close the user cancels and through the general parameters, which build
// the frame again.
TEST_F(MarcoEnVentana, TheFaultsStayListedThroughACancelledCloseAndTheGeneralParameters) {
  Abrir();
  AbrirDatos(EscribirEscuelaPequena(datos.path(), true));  // a line names a group that does not exist
  ASSERT_NE(Marco(), nullptr);
  Marco()->IrAPagina(PaginaDatos::Asig);
  Marco()->IrAPagina(PaginaDatos::NomAsg);  // leaving the lines checked them
  // The rows of the list that name a fault of the subject lines.
  auto faltasLineas = [&] {
    int n = 0;
    dbf::Table errores(*paths::findNoCase(programa.path(), "errores.dbf"));
    for (errores.first(); !errores.eof(); errores.next())
      if (errores.row().asString("TABLA") == "ASIG" && errores.row().asInt("LINEA") >= 0) ++n;
    return n;
  };
  const int faltas = faltasLineas();
  ASSERT_EQ(ventana->Datos.HayErrores, 1);
  ASSERT_GT(faltas, 0);

  ventana->Datos.DatosModificados = 1;
  dialogos->respuestas = {Respuesta::Cancelar};
  EXPECT_FALSE(ventana->close());
  EXPECT_EQ(dialogos->cajas.size(), 1u);
  EXPECT_EQ(ventana->Datos.HayErrores, 1);
  EXPECT_EQ(faltasLineas(), faltas);

  dialogos->alEjecutar = [](QDialog* d) {
    if (d->objectName() != "FormParaGen") return int(QDialog::Rejected);
    d->setResult(0);
    d->findChild<QPushButton*>("BOK")->click();
    return d->result();
  };
  Accion("MParametrosGenerales")->trigger();
  ASSERT_NE(Marco(), nullptr);
  EXPECT_EQ(ventana->Datos.HayErrores, 1);
  EXPECT_EQ(faltasLineas(), faltas);
  auto* lista = Marco()->findChild<RejillaTabla*>("gridErrores");
  ASSERT_NE(lista, nullptr);
  EXPECT_GT(lista->Modelo().rowCount(), faltas);  // the heading and the faults
}

// On a 1280 x 800 screen no page of the data frame makes the window taller
// or wider than the screen: what needs more room scrolls. A school of 6 days
// of 12 periods, with the cross-table page on; on it and on the lines' page a
// line is current, so that the preference panel shows its four week grids.
TEST_F(MarcoEnVentana, OnA1280x800ScreenEveryPageKeepsTheWindowOnTheScreen) {
  auto m = EscuelaSeisDias(12);
  m->PrGrAs = 1;
  AbrirEnPantalla(*m);
  ASSERT_NE(Marco(), nullptr);
  QTabWidget* paginas = Marco()->Paginas();
  for (int i = 0; i < paginas->count(); ++i) {
    if (!paginas->isTabVisible(i)) continue;
    paginas->setCurrentIndex(i);
    QApplication::processEvents();
    if (auto* tabla = Marco()->findChild<QTableView*>("OvcTablePGA");
        tabla && Marco()->PaginaActual() == PaginaDatos::PGA) {
      QTest::mouseClick(tabla->viewport(), Qt::LeftButton, {}, tabla->visualRect(tabla->model()->index(1, 1)).center());
    }
    if (Marco()->PaginaActual() == PaginaDatos::Asig) {
      RejillaDatos* lineas = Rejilla("DBGridAsig");
      QTest::mouseClick(lineas->viewport(), Qt::LeftButton, {},
                        lineas->visualRect(lineas->Modelo().index(1, lineas->Modelo().ColumnaDe("ASIG"))).center());
    }
    QApplication::processEvents();
    const std::string nombre = paginas->widget(i)->objectName().toStdString();
    EXPECT_LE(ventana->minimumSizeHint().height(), 800) << nombre;
    EXPECT_LE(ventana->minimumSizeHint().width(), 1280) << nombre;
    EXPECT_LE(ventana->height(), 800) << nombre;
    EXPECT_LE(ventana->width(), 1280) << nombre;
  }
}

// The window fits its screen (1280 x 800) whatever a side panel shows: on a
// placed school of six days of nine periods with long accented codes, whose
// teachers, groups and rooms have long names, each road that shows the
// preferences of a line (its four week grids, under the long names) leaves
// the window as wide as the screen, the panel inside it, and what the panel
// holds reachable by scrolling.
enum class PanelLateral { Linea, Cruce };
void PrintTo(PanelLateral p, std::ostream* os) {
  *os << static_cast<int>(p);
}

class VentanaCabeEnLaPantalla : public MarcoEnVentana, public ::testing::WithParamInterface<PanelLateral> {};

TEST_P(VentanaCabeEnLaPantalla, ElPanelLateralNoEnsanchaLaVentana) {
  auto m = EscuelaSeisDias(9, true, true);
  m->PrGrAs = 1;
  for (TipoRecurso t : {TipoRecurso::Profe, TipoRecurso::Grupo, TipoRecurso::Aula})
    for (int i = 0; i < m->NumRecursos(t); ++i) {
      const std::string nombre =
          text::utf8ToCp1252("María de los Ángeles Fernández-Castellanos de la Peña Núñez " + std::to_string(i));
      TRecurso& r = m->Lista(t)[i];
      if (t == TipoRecurso::Grupo)
        text::copyToField(r.Descrip(), LON_NOMBRE, nombre);
      else
        text::copyToField(r.Nombre, nombre);
    }
  AbrirEnPantalla(*m);
  ASSERT_NE(Marco(), nullptr);
  switch (GetParam()) {
    case PanelLateral::Linea: {
      Marco()->IrAPagina(PaginaDatos::Asig);
      RejillaDatos* lineas = Rejilla("DBGridAsig");
      QTest::mouseClick(lineas->viewport(), Qt::LeftButton, {},
                        lineas->visualRect(lineas->Modelo().index(1, lineas->Modelo().ColumnaDe("ASIG"))).center());
      break;
    }
    case PanelLateral::Cruce: {
      // The first cell of the cross table that holds a line, clicked.
      Marco()->IrAPagina(PaginaDatos::PGA);
      auto* cuadro = Marco()->findChild<QTableView*>("OvcTablePGA");
      ASSERT_NE(cuadro, nullptr);
      auto* pagina = Marco()->findChild<TPaginaPGA*>();
      ASSERT_NE(pagina, nullptr);
      for (int f = 0; f < cuadro->model()->rowCount() && pagina->LineaActiva() < 0; ++f)
        for (int c = 0; c < cuadro->model()->columnCount() && pagina->LineaActiva() < 0; ++c)
          if (!cuadro->model()->index(f, c).data().toString().isEmpty())
            QTest::mouseClick(cuadro->viewport(), Qt::LeftButton, {},
                              cuadro->visualRect(cuadro->model()->index(f, c)).center());
      ASSERT_GE(pagina->LineaActiva(), 0);
      break;
    }
  }
  auto* lateral = ventana->findChild<QScrollArea*>("DesplazaInfo");
  ASSERT_NE(lateral, nullptr);
  // The panel shows the record, under its long name.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    if (!lateral->isVisible()) return false;
    for (const QLabel* l : lateral->widget()->findChildren<QLabel*>())
      if (l->isVisible() && l->text().contains(QString::fromUtf8("Fernández-Castellanos"))) return true;
    return false;
  }));
  // What the panel holds is all there, scrolled into view where it is wider,
  // once the window has laid it out.
  auto contenido = [&] { return lateral->widget()->minimumSizeHint().width(); };
  auto alcance = [&] { return lateral->viewport()->width() + lateral->horizontalScrollBar()->maximum(); };
  EXPECT_TRUE(QTest::qWaitFor([&] { return alcance() >= contenido(); })) << alcance() << " of " << contenido();
  EXPECT_LE(ventana->minimumSizeHint().width(), 1280);
  EXPECT_LE(ventana->width(), 1280);
  EXPECT_LE(lateral->mapTo(ventana.get(), QPoint(lateral->width(), 0)).x(), ventana->width());
}

INSTANTIATE_TEST_SUITE_P(Paneles, VentanaCabeEnLaPantalla, ::testing::Values(PanelLateral::Linea, PanelLateral::Cruce));

TEST_F(MarcoEnVentana, TheConnectionColourDialogIsTitledForTheConnection) {
  Abrir();
  AbrirDatos(EscribirEscuela());
  Marco()->IrAPagina(PaginaDatos::Asig);
  RejillaDatos* lineas = Rejilla("DBGridAsig");
  Escribir(lineas, Fila(lineas, "ASIG", "MAT", "GRUP", "1A"), "NCON", "1");
  Escribir(lineas, Fila(lineas, "ASIG", "LEN", "GRUP", "1B"), "NCON", "1");
  Marco()->IrAPagina(PaginaDatos::Conex);
  auto* boton = ventana->findChild<QPushButton*>("BColorConex");
  ASSERT_NE(boton, nullptr);
  QString titulo;
  dialogos->alEjecutar = [&](QDialog* d) {
    titulo = d->windowTitle();
    return int(QDialog::Rejected);
  };
  boton->click();
  EXPECT_EQ(titulo, QString::fromUtf8("Color de la conexión en el horario"));
}

TEST_F(MarcoEnVentana, TheHelpItemsOpenTheHelpPages) {
  Abrir();
  fs::create_directories(programa.path() / "ayuda");
  for (const auto& e : fs::directory_iterator(fs::path(VARDES_DATA) / "ayuda"))
    fs::copy_file(e.path(), programa.path() / "ayuda" / e.path().filename());
  Accion("MContenidos0")->trigger();
  ASSERT_EQ(dialogos->paginas.size(), 1u);
  EXPECT_TRUE(dialogos->paginas[0].toLocalFile().endsWith("ayuda/indice.html"));
  Accion("MComoUsarAyuda0")->trigger();
  ASSERT_EQ(dialogos->paginas.size(), 2u);
  EXPECT_TRUE(dialogos->paginas[1].toLocalFile().endsWith("ayuda/como_usar.html"));
  EXPECT_TRUE(dialogos->cajas.empty());
  // With no browser on the desktop a message says where the page is.
  dialogos->hayNavegador = false;
  Accion("MComoUsarAyuda0")->trigger();
  ASSERT_EQ(dialogos->cajas.size(), 1u);
  EXPECT_EQ(dialogos->cajas[0].texto,
            QString::fromUtf8("No se ha podido abrir un navegador. La página de ayuda está en «%1».")
                .arg(QString::fromStdString((programa.path() / "ayuda" / "como_usar.html").string())));
  dialogos->hayNavegador = true;
  dialogos->paginas.pop_back();
  // A page that is missing is said so.
  fs::remove(programa.path() / "ayuda" / "indice.html");
  Accion("MContenidos0")->trigger();
  EXPECT_EQ(dialogos->paginas.size(), 2u);
  ASSERT_FALSE(dialogos->cajas.empty());
  EXPECT_TRUE(dialogos->cajas.back().texto.contains("indice.html"));
}

}  // namespace
}  // namespace vardes::ui::prueba
