// The set-up tools reached from the main window: the template window, the
// bulk-add and group dialogs of the data frame, the data-entry guide. With
// VARDES_CAPTURA set (tests/screenshot_setup.sh) each window is also saved as
// a PNG under that prefix.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <numeric>
#include <tuple>

#include "core/archivo_datos.h"
#include "core/busquedas.h"
#include "core/configuracion.h"
#include "core/preferencias.h"
#include "entry/ui/marco_datos.h"
#include "platform/dbf/table.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "platform/ui/rejilla_tabla.h"
#include "setup/plantillas.h"
#include "setup/ui/buscar_registro.h"
#include "setup/ui/form_anadir_grupo.h"
#include "setup/ui/form_anadir_recursos.h"
#include "setup/ui/form_asistente.h"
#include "setup/ui/form_estructura.h"
#include "setup/ui/marco_planti.h"
#include "setup/ui/pagina_depart.h"
#include "solution/ui/form_color.h"
#include "tables/modulo.h"
#include "tests/shell/prueba_escuela.h"
#include "tests/shell/prueba_raton.h"
#include "tests/shell/prueba_ventana.h"
#include "tests/support/esperar.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

// Saves a window as a PNG when screenshots are asked for.
void Capturar(QWidget* w, const char* nombre) {
  const QString prefijo = qEnvironmentVariable("VARDES_CAPTURA");
  if (prefijo.isEmpty()) return;
  w->show();
  w->raise();
  test::Esperar(400);
  QPixmap p = w->isWindow() ? w->grab() : QGuiApplication::primaryScreen()->grabWindow(0);
  EXPECT_TRUE(p.save(prefijo + "_" + nombre + ".png", "PNG"));
}

// Shows a recorded message box as the program shows it and saves it as a PNG
// when screenshots are asked for.
void CapturarMensaje(const DialogosPrueba::Caja& c, const char* nombre) {
  if (qEnvironmentVariable("VARDES_CAPTURA").isEmpty()) return;
  QTimer::singleShot(300, [nombre] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      Capturar(w, nombre);
      w->close();
    }
  });
  DialogosQt().mensaje(nullptr, c.texto, c.titulo, c.botones, c.icono);
}

class Configuracion : public VentanaPrueba {
 protected:
  void SetUp() override {
    VentanaPrueba::SetUp();
    fs::copy(fs::path(VARDES_DATA) / "Plantillas", programa / "Plantillas", fs::copy_options::recursive);
  }
  TMainForm& AbrirConDatos() {
    TMainForm& v = Abrir();
    v.resize(1200, 760);
    v.FileNew();
    return v;
  }
  QStringList Visibles(QTabWidget* p) {
    QStringList v;
    for (int i = 0; i < p->count(); ++i)
      if (p->isTabVisible(i)) v << p->widget(i)->objectName();
    return v;
  }
};

TEST_F(Configuracion, TheGuideShowsOnePageAStepAndGivesEverythingBack) {
  TMainForm& v = Abrir();
  fs::create_directories(programa.path() / "ayuda");
  for (const auto& e : fs::directory_iterator(fs::path(VARDES_DATA) / "ayuda"))
    fs::copy_file(e.path(), programa.path() / "ayuda" / e.path().filename());
  v.resize(1200, 760);
  v.show();
  Accion("MAsistenteEntrarDatos1")->trigger();
  ASSERT_TRUE(v.MarcoDatos);
  auto* guia = v.findChild<TFormAsistenteEntrarDatos*>();
  ASSERT_NE(guia, nullptr);
  auto* paginas = v.MarcoDatos->findChild<QTabWidget*>("PageControl");
  // The pages a new data set shows: not the subjects of indeterminate teachers
  // nor the cross table, which the general parameters switch on.
  const QStringList antes{"TabNomAsg", "TabProfes", "TabGrupos",  "TabAulas", "TabDepart",
                          "TabAsig",   "TabConex",  "TabResPref", "TabComent"};
  EXPECT_EQ(Visibles(paginas), QStringList{"TabNomAsg"});
  EXPECT_EQ(paginas->currentWidget()->objectName(), "TabNomAsg");
  EXPECT_FALSE(v.findChild<QWidget*>("SpeedBarInicio")->isVisible());
  EXPECT_FALSE(v.MenuActual()->isVisible());
  Capturar(guia, "guia");
  // "Ayuda" opens the help page of the step shown, one of the delivered pages.
  auto ayuda = [&](const char* esperada) {
    const std::size_t antesAyuda = dialogos->paginas.size();
    guia->findChild<QAbstractButton*>("BAyuda")->click();
    ASSERT_EQ(dialogos->paginas.size(), antesAyuda + 1) << esperada;
    EXPECT_TRUE(dialogos->paginas.back().toLocalFile().endsWith(QString("ayuda/") + esperada))
        << dialogos->paginas.back().toLocalFile().toStdString();
  };
  const std::size_t cajas = dialogos->cajas.size();
  ayuda("asistente_nomasg.html");
  guia->findChild<QAbstractButton*>("BAnterior")->click();
  EXPECT_EQ(guia->Paso(), 1);
  const std::tuple<int, const char*, const char*> pasos[] = {
      {2, "TabProfes", "asistente_profes.html"}, {3, "TabGrupos", "asistente_grupos.html"},
      {4, "TabAulas", "asistente_aulas.html"},   {5, "TabDepart", "asistente_depart.html"},
      {6, "TabAsig", "asistente_asig.html"},     {7, "TabConex", "asistente_conex.html"},
      {8, "TabProfes", "asistente_profes.html"}, {9, "TabGrupos", "asistente_grupos.html"},
      {10, "TabAulas", "asistente_aulas.html"}};
  for (const auto& [paso, pagina, hoja] : pasos) {
    guia->findChild<QAbstractButton*>("BSiguiente")->click();
    EXPECT_EQ(guia->Paso(), paso);
    EXPECT_EQ(Visibles(paginas), QStringList{pagina}) << paso;
    ayuda(hoja);
  }
  EXPECT_EQ(dialogos->cajas.size(), cajas);  // no page was missing
  EXPECT_TRUE(fs::exists(programa.path() / "ayuda" / TFormAsistenteEntrarDatos::PaginaAyuda(10003).toStdString()));
  EXPECT_EQ(guia->findChild<QLabel*>("LTexto")->text(),
            QString::fromUtf8("Revise las horas de todas las aulas, comprobando las sumas."));
  EXPECT_EQ(guia->ContextoAyuda(), 1035);
  guia->findChild<QAbstractButton*>("BSiguiente")->click();
  EXPECT_EQ(guia->Paso(), 10);
  // Dragged past the right edge of the screen it stays touching that edge.
  auto* fondo = guia->findChild<QWidget*>("Draw3D1");
  const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
  // (Each event is made when it is sent: events of one device share their points.)
  QMouseEvent pulsar(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(100, 100), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
  QApplication::sendEvent(fondo, &pulsar);
  QMouseEvent soltar(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(100 + 5000, 100), Qt::LeftButton, Qt::NoButton,
                     Qt::NoModifier);
  QApplication::sendEvent(fondo, &soltar);
  // A shown window's move takes effect through the platform.
  EXPECT_TRUE(QTest::qWaitFor([&] { return guia->x() == pantalla.width() - guia->width(); }, 5000)) << guia->x();
  guia->findChild<QAbstractButton*>("BCerrar")->click();
  EXPECT_FALSE(guia->isVisible());
  EXPECT_EQ(Visibles(paginas), antes);
  EXPECT_TRUE(v.findChild<QWidget*>("SpeedBarInicio")->isVisible());
  EXPECT_TRUE(v.MenuActual()->isVisible());
  // A data set is open: the data menu comes back, not the start menu.
  EXPECT_EQ(v.MenuActual()->objectName(), "MenuDatos");
  EXPECT_FALSE(v.findChild<QMenuBar*>("MenuInicio")->isVisible());
  for (const char* menu : {"MEditar", "MDatos"})
    EXPECT_TRUE(v.findChild<QMenu*>(menu)->menuAction()->isVisible()) << menu;
}

// While the guide runs the menu is hidden, yet the line commands keep their
// keys; new rows are numbered at once, Down on the last row adds one, and the
// empty line the subject-lines page adds by itself is not reported.
TEST_F(Configuracion, InTheGuideRowsAreAddedByKeysAndNumberedAtOnce) {
  TMainForm& v = Abrir();
  v.resize(1200, 760);
  v.show();
  Accion("MAsistenteEntrarDatos1")->trigger();
  auto* guia = v.findChild<TFormAsistenteEntrarDatos*>();
  ASSERT_NE(guia, nullptr);
  QApplication::setActiveWindow(&v);
  auto* rejilla = v.MarcoDatos->findChild<RejillaTabla*>("DBGridNomAsg");
  ASSERT_NE(rejilla, nullptr);
  rejilla->setFocus();
  auto numeros = [&] {
    std::vector<int> n;
    const int c = rejilla->Modelo().ColumnaDe("N");
    for (int f = 0; f < rejilla->model()->rowCount(); ++f) n.push_back(rejilla->model()->index(f, c).data().toInt());
    return n;
  };
  const std::size_t filas = numeros().size();
  QTest::keyClick(rejilla, Qt::Key_Insert);
  ASSERT_EQ(numeros().size(), filas + 1);
  // The popup's "Insertar línea" renumbers too: 1, 2, 3 ..., never "1" twice.
  v.MarcoDatos->findChild<QAction*>("MInsertar")->trigger();
  std::vector<int> esperados(filas + 2);
  std::iota(esperados.begin(), esperados.end(), 1);
  EXPECT_EQ(numeros(), esperados);
  // Down on the last row adds a row after it; elsewhere it only moves.
  rejilla->setCurrentIndex(rejilla->model()->index(0, 1));
  QTest::keyClick(rejilla, Qt::Key_Down);
  EXPECT_EQ(numeros().size(), filas + 2);
  rejilla->setCurrentIndex(rejilla->model()->index(rejilla->model()->rowCount() - 1, 1));
  QTest::keyClick(rejilla, Qt::Key_Down);
  ASSERT_EQ(numeros().size(), filas + 3);
  EXPECT_EQ(rejilla->currentIndex().row(), static_cast<int>(filas) + 2);
  esperados.push_back(static_cast<int>(filas) + 3);
  EXPECT_EQ(numeros(), esperados);

  // The subject-lines page of an empty data set offers one line; passing on
  // without typing in it leaves neither the line nor an error behind.
  for (int paso = 1; paso < 6; ++paso) guia->findChild<QAbstractButton*>("BSiguiente")->click();
  ASSERT_EQ(guia->Paso(), 6);
  EXPECT_EQ(v.DataMod->TablaAsig->rowCount(), 1);
  guia->findChild<QAbstractButton*>("BSiguiente")->click();
  EXPECT_EQ(v.Datos.HayErrores, 0);
  int lineas = 0;
  for (int i = 0; i < v.Datos.NumAsig; ++i) lineas += v.Datos.ListaAsig[i].Id != VACIO;
  EXPECT_EQ(lineas, 0);
  guia->findChild<QAbstractButton*>("BCerrar")->click();
}

// The guide opened from the data menu hides the data pages with the tables
// held; the focus, leaving a hidden page, can pass through the lines grid of a
// teacher without lines, which offers a line to fill in. No line can be given
// its slot while the tables are held, and none is stored: every line keeps its
// data and the lines table its rows. (The walk reaches it through the guide;
// here the focus is moved into the grid with the tables held, as there.)
TEST_F(Configuracion, OpeningTheGuideOnATeacherWithoutLinesKeepsEveryLine) {
  test::TempDir datos;
  auto escuela = vardes::prueba::ModeloBase(0, 0, 0);
  for (const char* g : {"1A", "1B"}) vardes::prueba::AnadirRecurso(*escuela, TipoRecurso::Grupo, g);
  for (const char* p : {"SIN", "JPG", "ANA"}) vardes::prueba::AnadirRecurso(*escuela, TipoRecurso::Profe, p);
  vardes::prueba::AnadirRecurso(*escuela, TipoRecurso::Aula, "A1");
  for (const auto& [asig, grup, prof] :
       std::vector<std::array<const char*, 3>>{{"MAT", "1A", "JPG"}, {"LEN", "1A", "ANA"}, {"MAT", "1B", "JPG"}}) {
    vardes::prueba::DatosLinea d;
    d.asig = asig;
    d.grup = grup;
    d.prof = prof;
    d.aula = "A1";
    vardes::prueba::NuevaLinea(*escuela, d);
  }
  const fs::path dat = datos.path() / "GUIA.DAT";
  ASSERT_TRUE(EscribirArchivoDatos(*escuela, dat));
  TMainForm& v = Abrir();
  v.resize(1200, 760);
  v.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
  dialogos->archivosAbrir.push_back(QString::fromStdString(dat.string()));
  Accion("MAbrirDatos0")->trigger();
  auto lineas = [&] {
    std::vector<std::string> l;
    for (int i = 0; i < v.Datos.NumAsig; ++i)
      if (const TAsig& a = v.Datos.ListaAsig[i]; a.Id != VACIO)
        l.push_back(std::to_string(i) + " " + std::string(text::fieldView(a.Asig)) + " " +
                    std::string(text::fieldView(a.Grup)) + " " + std::string(text::fieldView(a.Prof)));
    return l;
  };
  const std::vector<std::string> antes = lineas();
  ASSERT_EQ(antes.size(), 3u);
  // The first teacher, who has no line, shown with the focus in its code box.
  auto* marco = qobject_cast<TMarcoDatos*>(v.MarcoDatos.data());
  ASSERT_NE(marco, nullptr);
  QApplication::setActiveWindow(&v);
  marco->IrAPagina(PaginaDatos::Profes);
  auto* caja = marco->findChild<QWidget*>("wwDBEditAbrevProf");
  ASSERT_NE(caja, nullptr);
  caja->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return caja->hasFocus(); }, 5000));
  ASSERT_EQ(v.DataMod->TablaProf->row().asString("ABREV"), "SIN");
  const int filas = v.DataMod->TablaAsig->rowCount();

  auto* rejilla = marco->findChild<QWidget*>("DBGridAsigProf");
  ASSERT_NE(rejilla, nullptr);
  {
    auto copiando = v.DataMod->Copiando();
    rejilla->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rejilla->hasFocus(); }, 5000));
  }
  EXPECT_EQ(lineas(), antes);
  EXPECT_EQ(v.DataMod->TablaAsig->rowCount(), filas);
  // Leaving the grid takes nothing away either.
  caja->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return caja->hasFocus(); }, 5000));
  EXPECT_EQ(lineas(), antes);
  EXPECT_EQ(v.DataMod->TablaAsig->rowCount(), filas);
}

TEST_F(Configuracion, TheTemplateWindowOpensTheCurrentTemplateAndCreatesNewOnes) {
  TMainForm& v = Abrir();
  bool visto = false;
  std::function<int(TBuscarRegistro*)> buscar;
  dialogos->alEjecutar = [&](QDialog* d) {
    if (auto* b = qobject_cast<TBuscarRegistro*>(d)) return buscar ? buscar(b) : int(QDialog::Rejected);
    auto* w = qobject_cast<TMarcoPlanti*>(d);
    EXPECT_NE(w, nullptr);
    if (!w) return int(QDialog::Rejected);
    visto = true;
    EXPECT_EQ(w->PlantillaMostrada(), "general");
    EXPECT_EQ(w->findChild<QTableView*>("DBGridNomAsgPl")->model()->rowCount(),
              static_cast<int>(setup::CurriculoGeneral().Nombres.size()));
    // A title click orders and renumbers by that column; "Nº" changes nothing.
    auto* nombres = w->findChild<RejillaTabla*>("DBGridNomAsgPl");
    w->DBGridPlTitleButtonClick(nombres, v.DataMod->TablaNomAsgPl, "N");
    EXPECT_EQ(TMarcoPlanti::ColumnaOrdenPl, "");
    w->DBGridPlTitleButtonClick(nombres, v.DataMod->TablaNomAsgPl, "NOMBRE");
    EXPECT_EQ(TMarcoPlanti::ColumnaOrdenPl, "TablaNomAsgPlNOMBRE");
    EXPECT_EQ(nombres->model()->index(0, 1).data().toString(), "ANA");  // Anatomía Aplicada
    EXPECT_EQ(nombres->model()->index(0, 0).data().toString(), "1");
    Capturar(w, "plantillas_nombres");
    w->findChild<QTabWidget*>("PageControl")->setCurrentIndex(1);
    auto* asigCur = w->findChild<QTableView*>("DBGridAsigCurPl");
    auto pulsar = [w](const char* boton) {
      w->findChild<QToolButton*>(QString("wwDBNavigatorNivCur") + boton)->click();
    };
    // The level/course the table stands on (ESO 1), then the first one (BAC 1).
    EXPECT_EQ(asigCur->model()->rowCount(), 12);
    pulsar("First");
    EXPECT_EQ(w->findChild<QLineEdit*>("EditNivel")->text(), "BAC");
    EXPECT_EQ(asigCur->model()->rowCount(), 19);
    // Each course subject shows the template name of its abbreviation.
    const int nombre = 2;
    EXPECT_EQ(asigCur->model()->headerData(nombre, Qt::Horizontal).toString(), "Nombre");
    for (int fila = 0; fila < asigCur->model()->rowCount(); ++fila) {
      const std::string abrev = asigCur->model()->index(fila, 1).data().toString().toStdString();
      const auto& lista = setup::CurriculoGeneral().Nombres;
      const auto i = std::find_if(lista.begin(), lista.end(), [&](const auto& n) { return n.Abrev == abrev; });
      EXPECT_NE(i, lista.end()) << abrev;
      if (i != lista.end()) {
        EXPECT_EQ(asigCur->model()->index(fila, nombre).data().toString(), QString::fromUtf8(i->Nombre)) << abrev;
      }
    }
    // A stored level/course renamed keeps its key and so its subjects.
    auto* curso = w->findChild<QLineEdit*>("EditCurso");
    curso->setText(QString::fromUtf8("1º"));
    emit curso->editingFinished();
    pulsar("Next");
    pulsar("First");
    EXPECT_EQ(curso->text(), QString::fromUtf8("1º"));
    EXPECT_EQ(asigCur->model()->rowCount(), 19);
    // The mark, and the search dialog over the levels/courses by their key.
    pulsar("SetBookmark");
    pulsar("Last");
    pulsar("GotoBookmark");
    EXPECT_EQ(w->findChild<QLineEdit*>("EditNivel")->text(), "BAC");
    buscar = [](TBuscarRegistro* b) {
      EXPECT_TRUE(b->Buscar("eso1"));
      EXPECT_FALSE(b->Buscar("XYZ"));
      return int(QDialog::Accepted);
    };
    pulsar("SearchDialog");
    EXPECT_EQ(w->findChild<QLineEdit*>("EditNivel")->text(), "ESO");
    EXPECT_EQ(curso->text(), "1");
    EXPECT_EQ(asigCur->model()->rowCount(), 12);
    // A new level/course is stored once both edits are filled; an existing
    // one is refused and nothing is added.
    const int numCursos = v.DataMod->TablaNivCurPl->recordCount();
    pulsar("Insert");
    EXPECT_EQ(asigCur->model()->rowCount(), 0);
    w->findChild<QLineEdit*>("EditNivel")->setText("FP");
    curso->setText("1");
    emit curso->editingFinished();
    EXPECT_EQ(v.DataMod->TablaNivCurPl->recordCount(), numCursos + 1);
    EXPECT_EQ(v.DataMod->TablaNivCurPl->row().asString("NIVCUR"), "FP1");
    pulsar("Insert");
    w->findChild<QLineEdit*>("EditNivel")->setText("FP");
    curso->setText("1");
    emit curso->editingFinished();
    EXPECT_EQ(v.DataMod->TablaNivCurPl->recordCount(), numCursos + 1);
    EXPECT_EQ(dialogos->cajas.back().texto, QString::fromUtf8("Este curso ya existe."));
    // The refusal's message takes the focus from the course box, which asks
    // to store it again: no error comes, and what is typed next is stored.
    pulsar("Insert");
    w->findChild<QLineEdit*>("EditNivel")->setText("FP");
    curso->setText("1");
    bool foco = false;
    std::string errorCrudo;  // what would reach the application's last-resort message
    dialogos->alMostrar = [&](const DialogosPrueba::Caja& c) {
      if (!foco && c.texto == QString::fromUtf8("Este curso ya existe.")) {
        foco = true;
        try {
          emit curso->editingFinished();
        } catch (const std::exception& e) {
          errorCrudo = e.what();
        }
      }
    };
    EXPECT_NO_THROW(emit curso->editingFinished());
    dialogos->alMostrar = nullptr;
    EXPECT_TRUE(foco);
    EXPECT_EQ(errorCrudo, "");
    w->findChild<QLineEdit*>("EditNivel")->setFocus();
    w->findChild<QLineEdit*>("EditNivel")->setText("FP");
    curso->setText("2");
    emit curso->editingFinished();
    EXPECT_EQ(v.DataMod->TablaNivCurPl->recordCount(), numCursos + 2);
    EXPECT_EQ(v.DataMod->TablaNivCurPl->row().asString("NIVCUR"), "FP2");
    // Deleting a level/course asks first; "No" keeps it.
    pulsar("First");
    dialogos->respuestas = {Respuesta::No};
    pulsar("Delete");
    EXPECT_EQ(v.DataMod->TablaNivCurPl->recordCount(), numCursos + 2);
    dialogos->respuestas = {Respuesta::Si};
    pulsar("Delete");
    EXPECT_EQ(v.DataMod->TablaNivCurPl->recordCount(), numCursos + 1);
    pulsar("First");
    // A row deleted from the keyboard (Ctrl+Del) is asked for too.
    const int filas = asigCur->model()->rowCount();
    EXPECT_GT(filas, 0);
    asigCur->setCurrentIndex(asigCur->model()->index(0, 1));
    QKeyEvent ctrlSupr(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    dialogos->respuestas = {Respuesta::No};
    QApplication::sendEvent(asigCur, &ctrlSupr);
    EXPECT_EQ(asigCur->model()->rowCount(), filas);
    dialogos->respuestas = {Respuesta::Si};
    QApplication::sendEvent(asigCur, &ctrlSupr);
    EXPECT_EQ(asigCur->model()->rowCount(), filas - 1);
    EXPECT_EQ(dialogos->cajas.back().botones, Botones::SiNo);
    // A double quote typed in the pattern column gives "½".
    auto* cursos = w->findChild<QTableView*>("DBGridAsigCurPl");
    cursos->setCurrentIndex(cursos->model()->index(0, 4));
    cursos->edit(cursos->currentIndex());
    auto* editor = cursos->viewport()->findChild<QLineEdit*>();
    EXPECT_NE(editor, nullptr);
    if (editor) {
      editor->clear();
      QKeyEvent comillas(QEvent::KeyPress, Qt::Key_QuoteDbl, Qt::ShiftModifier, "\"");
      QApplication::sendEvent(editor, &comillas);
      EXPECT_EQ(editor->text(), QString::fromUtf8("½"));
      cursos->closePersistentEditor(cursos->currentIndex());
    }
    Capturar(w, "plantillas_cursos");
    w->CrearPlantilla("Adultos");
    EXPECT_EQ(w->PlantillaMostrada(), "Adultos");
    return int(QDialog::Accepted);
  };
  Accion("MConfigurarplantillas0")->trigger();
  EXPECT_TRUE(visto);
  EXPECT_EQ(v.Config.PlantillaActual, "Adultos");
  EXPECT_TRUE(fs::exists(programa / "Plantillas" / "Adultos" / "NomAsgpl.dbf"));
}

TEST_F(Configuracion, TheTemplateColourButtonOpensTheSubjectColourDialogAndTheSampleDrawsTheStyle) {
  Abrir();
  bool colores = false;
  dialogos->alEjecutar = [&](QDialog* d) {
    if (auto* f = qobject_cast<TFormColor*>(d)) {
      // The user's choice: a background, a letter colour and a horizontal hatch.
      colores = true;
      f->ColorFondo = 0x00FF00;
      f->ColorLetra = 0x0000FF;
      f->EstiloFondo = 2;
      return int(QDialog::Accepted);
    }
    auto* w = qobject_cast<TMarcoPlanti*>(d);
    EXPECT_NE(w, nullptr);
    if (!w) return int(QDialog::Rejected);
    w->findChild<QPushButton*>("BColorAsig")->click();
    TablaDatos& t = ventana->DataMod->TablaNomAsgPl;
    EXPECT_EQ(t->row().asString("COLORFONDO"), std::to_string(0x00FF00));
    EXPECT_EQ(t->row().asString("COLORFUENT"), std::to_string(0x0000FF));
    EXPECT_EQ(t->row().asInt("ESTILOFOND"), 2);
    // The patterned sample draws the hatch: white shows between its lines.
    auto* muestra = w->findChild<QWidget*>("ShapeMuestra");
    const QImage imagen = muestra->grab().toImage();
    bool verde = false, blanco = false;
    for (int y = 2; y < imagen.height() - 2; ++y) {
      const QColor c = imagen.pixelColor(4, y);
      verde = verde || c == QColor(0, 255, 0);
      blanco = blanco || c == QColor(Qt::white);
    }
    EXPECT_TRUE(verde && blanco);
    Capturar(w, "plantillas_color");
    return int(QDialog::Accepted);
  };
  Accion("MConfigurarplantillas0")->trigger();
  EXPECT_TRUE(colores);
}

TEST_F(Configuracion, AGroupFromTheTemplateReachesTheModel) {
  TMainForm& v = AbrirConDatos();
  auto* marco = qobject_cast<TMarcoDatos*>(v.MarcoDatos.data());
  ASSERT_NE(marco, nullptr);
  marco->IrAPagina(PaginaDatos::Grupos);
  dialogos->alEjecutar = [&](QDialog* d) {
    auto* g = qobject_cast<TFormAnadirGrupo*>(d);
    EXPECT_NE(g, nullptr);
    if (!g) return int(QDialog::Rejected);
    auto* nivcur = g->findChild<QComboBox*>("wwDBLookupComboNivCur");
    nivcur->setCurrentIndex(nivcur->findText("ESO1"));
    g->findChild<QLineEdit*>("EdGrupo")->setText("A");
    g->EdGrupoChange();
    EXPECT_EQ(g->findChild<QLineEdit*>("EdAbrev")->text(), "E1A");
    g->SBDerClick();  // the first optional subject (FRA) joins the group
    // The navigator of the group's lines: moves, insert, delete asked first.
    auto* lineas = g->findChild<QTableView*>("DBGridAsigGrup");
    auto pulsarLinea = [g](const char* b) {
      g->findChild<QToolButton*>(QString("wwDBNavigatorAsigGrup") + b)->click();
    };
    const int enGrupo = lineas->model()->rowCount();
    pulsarLinea("Last");
    EXPECT_EQ(lineas->currentIndex().row(), enGrupo - 1);
    pulsarLinea("First");
    EXPECT_EQ(lineas->currentIndex().row(), 0);
    pulsarLinea("Insert");
    EXPECT_EQ(lineas->model()->rowCount(), enGrupo + 1);
    dialogos->respuestas = {Respuesta::No};
    pulsarLinea("Delete");
    EXPECT_EQ(lineas->model()->rowCount(), enGrupo + 1);
    dialogos->respuestas = {Respuesta::Si};
    pulsarLinea("Delete");
    EXPECT_EQ(lineas->model()->rowCount(), enGrupo);
    for (int f = 0; f < lineas->model()->rowCount(); ++f)  // the empty line went, not a subject's
      EXPECT_FALSE(lineas->model()->index(f, 0).data().toString().isEmpty()) << f;
    Capturar(g, "grupo");
    g->BCrearGrupoClick();
    g->findChild<QLineEdit*>("EdGrupo")->setText("B");
    g->EdGrupoChange();
    g->BCrearGrupoClick();
    // The navigator of "Grupos creados" loads the group it moves to; its
    // delete asks first.
    auto* grupos = g->findChild<QTableWidget*>("wwDBGridGrupos");
    const int creados = grupos->rowCount();
    EXPECT_GE(creados, 2);
    auto pulsar = [g](const char* b) { g->findChild<QToolButton*>(QString("wwDBNavigatorGrupos") + b)->click(); };
    pulsar("First");
    EXPECT_EQ(grupos->currentRow(), 0);
    EXPECT_EQ(g->findChild<QLineEdit*>("EdAbrev")->text(), grupos->item(0, 0)->text());
    pulsar("Next");
    EXPECT_EQ(grupos->currentRow(), 1);
    EXPECT_EQ(g->findChild<QLineEdit*>("EdAbrev")->text(), grupos->item(1, 0)->text());
    pulsar("Last");
    EXPECT_EQ(grupos->currentRow(), creados - 1);
    pulsar("Prior");
    EXPECT_EQ(grupos->currentRow(), creados - 2);
    dialogos->respuestas = {Respuesta::No};
    pulsar("Delete");
    EXPECT_EQ(grupos->rowCount(), creados);
    EXPECT_EQ(dialogos->cajas.back().botones, Botones::SiNo);
    // Back on the new group, as it was created.
    for (int f = 0; f < grupos->rowCount(); ++f)
      if (grupos->item(f, 0)->text() == "E1A") grupos->selectRow(f);
    return int(QDialog::Accepted);
  };
  marco->findChild<QPushButton*>("BAnadirGrupo")->click();
  // Nine common subjects of ESO 1 and French, in the model.
  int lineas = 0, grupo = -1;
  for (int i = 0; i < v.Datos.NumGrupos; ++i)
    if (v.Datos.ListaGrupos[i].Id != VACIO && text::fieldView(v.Datos.ListaGrupos[i].Abrev) == "E1A") grupo = i;
  ASSERT_GE(grupo, 0);
  for (int i = 0; i < v.Datos.NumAsig; ++i)
    lineas += v.Datos.ListaAsig[i].Id != VACIO && text::fieldView(v.Datos.ListaAsig[i].Grup) == "E1A";
  EXPECT_EQ(lineas, 10);
  // The groups page shows the lines of the group it shows, at once.
  auto* abrev = marco->findChild<QLineEdit*>("wwDBEditAbrevGrup");
  ASSERT_NE(abrev, nullptr);
  const QString mostrado = abrev->text();
  EXPECT_FALSE(mostrado.isEmpty());
  auto* rejilla = marco->findChild<RejillaTabla*>("DBGridAsigGrup");
  ASSERT_NE(rejilla, nullptr);
  rejilla->Modelo().Refrescar();
  int suyas = 0;
  for (int i = 0; i < v.Datos.NumAsig; ++i)
    suyas += v.Datos.ListaAsig[i].Id != VACIO &&
             text::fieldView(v.Datos.ListaAsig[i].Grup) == text::utf8ToCp1252(mostrado.toStdString());
  EXPECT_GT(suyas, 0);
  EXPECT_EQ(rejilla->model()->rowCount(), suyas) << mostrado.toStdString();
}

TEST_F(Configuracion, TeachersInABlockReachTheModel) {
  TMainForm& v = AbrirConDatos();
  auto* marco = qobject_cast<TMarcoDatos*>(v.MarcoDatos.data());
  ASSERT_NE(marco, nullptr);
  marco->IrAPagina(PaginaDatos::Profes);
  dialogos->alEjecutar = [&](QDialog* d) {
    auto* f = qobject_cast<TFormAnadirRecursos*>(d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    f->findChild<QComboBox*>("wwDBLookupDepartProf")->setEditText(QString::fromUtf8("Matemáticas"));
    EXPECT_EQ(f->findChild<QLineEdit*>("EdAbrevEmpieza")->text(), "Ma");
    f->findChild<QSpinBox*>("EdNumProf")->setValue(3);
    f->BAnadirBloqueClick();
    Capturar(f, "profesores");
    f->BOKClick();
    return f->result();
  };
  marco->findChild<QPushButton*>("BAnadirProfes")->click();
  int n = 0;
  for (int i = 0; i < v.Datos.NumProfes; ++i)
    n += v.Datos.ListaProfes[i].Id != VACIO && text::fieldView(v.Datos.ListaProfes[i].Abrev).substr(0, 2) == "Ma";
  EXPECT_EQ(n, 3);
}

TEST_F(Configuracion, TheStructureDialogOffersOneMoreThanTheGridAndCloses) {
  TMainForm& v = Abrir();
  v.Datos.Horas = 20;
  TFormModifEstructHorario d(v.Datos, v.PreparacionClaves(), &v);
  EXPECT_EQ(d.findChild<QComboBox*>("CBHora")->count(), 21);
  EXPECT_EQ(d.findChild<QComboBox*>("CBDia")->count(), 6);
  Capturar(&d, "estructura");
  d.BInsertarHoraClick();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_FALSE(d.Resultado().Cambiado);
  EXPECT_EQ(v.Datos.Horas, 20);

  // From the parameters dialog: a day deleted, the layouts show every hour.
  v.Datos.Horas = 6;
  v.Config.ConfCelda[2].UltimaHora = 3;
  dialogos->alEjecutar = [](QDialog* f) {
    static_cast<TFormModifEstructHorario*>(f)->BEliminarDiaClick();
    return f->result();
  };
  EXPECT_TRUE(EjecutarModifEstructHorario(&v, v.Datos, v.PreparacionClaves(), v.Config, *dialogos));
  EXPECT_EQ(v.Datos.Dias, 4);
  for (const TConfCelda& c : v.Config.ConfCelda) EXPECT_EQ(c.UltimaHora, 6);
}

TEST_F(Configuracion, AnHourDeletedFromTheParametersTakesLinesAndLabelsAlong) {
  // A placed school of 6 days x 9 hours with clock labels in its settings;
  // its first line forbids Wednesday 11:05.
  test::TempDir datos;
  auto escuela = EscuelaColocada(9, 6);
  TAsig& linea = escuela->ListaAsig[0];
  std::memset(linea.Cuadro, '.', MAX_CELDAS);
  linea.Cuadro[2 * 18 + 6] = linea.Cuadro[2 * 18 + 7] = 'x';
  const fs::path dat = datos.path() / "RELOJ.DAT";
  ASSERT_TRUE(EscribirArchivoDatos(*escuela, dat));
  vardes::Configuracion cfg;
  const char* relojes[] = {"8:15", "9:10", "10:05", "11:05", "12:00", "12:55", "13:55", "15:30", "16:25"};
  for (int h = 0; h < 9; ++h) text::copyToField(cfg.TextosHoras[2 * h].Etiqueta, relojes[h]);
  ASSERT_TRUE(SalvarConfig(cfg, 2, RutaConfigDatos(dat)));

  TMainForm& v = Abrir();
  v.resize(1280, 800);
  dialogos->archivosAbrir.push_back(QString::fromStdString(dat.string()));
  Accion("MAbrirDatos0")->trigger();
  ASSERT_EQ(v.Datos.Horas, 9);
  // "Parámetros generales", "Cambiar la estructura del horario", the first
  // hour deleted.
  dialogos->alEjecutar = [](QDialog* d) {
    if (auto* e = qobject_cast<TFormModifEstructHorario*>(d)) {
      e->findChild<QComboBox*>("CBHora")->setCurrentIndex(0);
      e->findChild<QPushButton*>("BEliminarHora")->click();
    } else if (d->objectName() == "FormParaGen") {
      d->findChild<QPushButton*>("BEstructHor")->click();
    } else {
      return static_cast<int>(QDialog::Accepted);  // the list of what the edit took out
    }
    return d->result();
  };
  // Yes to the question that names what the deleted hour takes out.
  dialogos->respuestas = {Respuesta::Si};
  Accion("MParametrosGenerales")->trigger();
  ASSERT_EQ(v.Datos.Horas, 8);
  EXPECT_EQ(text::fieldView(v.Config.TextosHoras[0].Etiqueta), "9:10");
  EXPECT_EQ(text::fieldView(v.Config.TextosHoras[2 * 7].Etiqueta), "16:25");
  std::vector<int> prohibidas;
  for (int c = 0; c < 6 * 16; ++c)
    if (v.Datos.ListaAsig[0].Cuadro[c] == 'x') prohibidas.push_back(c);
  EXPECT_EQ(prohibidas, (std::vector<int>{2 * 16 + 4, 2 * 16 + 5}));
  EXPECT_EQ(text::fieldView(v.Config.TextosHoras[4].Etiqueta), "11:05");
}

// Floating panels that count how often they are hidden.
struct PanelesContados : PanelesMarco {
  explicit PanelesContados(int& n) : ocultados(n) {}
  void OcultarPaneles() override { ++ocultados; }
  int& ocultados;
};

TEST_F(Configuracion, TheDepartmentsPageHidesTheFloatingPanelsAndTakesTheLineCommands) {
  int ocultados = 0;
  // The window sets the real panels when it is made; the counting stand-in
  // replaces them before the data frame opens.
  TMainForm& v = Abrir();
  struct Restaurar {
    decltype(TMarcoDatos::FabricaPaneles) f;
    ~Restaurar() { TMarcoDatos::FabricaPaneles = f; }
  } restaurar{TMarcoDatos::FabricaPaneles};
  TMarcoDatos::FabricaPaneles = [&ocultados](TMarcoDatos&) -> std::unique_ptr<PanelesMarco> {
    return std::make_unique<PanelesContados>(ocultados);
  };
  v.resize(1200, 760);
  v.FileNew();
  auto* marco = qobject_cast<TMarcoDatos*>(v.MarcoDatos.data());
  ASSERT_NE(marco, nullptr);
  v.show();
  marco->IrAPagina(PaginaDatos::Asig);
  const int antes = ocultados;
  marco->IrAPagina(PaginaDatos::Depart);
  EXPECT_GT(ocultados, antes);
  // Insert, delete and duplicate line serve the planning lines; the commands
  // of the subject lines do not.
  for (const char* n : {"MInsertar", "MSuprimirLinea", "MDuplicarLinea"}) EXPECT_TRUE(Accion(n)->isEnabled()) << n;
  for (const char* n : {"MCortar", "MCopiar", "MPegar", "MRecuperarLinea"}) EXPECT_FALSE(Accion(n)->isEnabled()) << n;
  // Leaving for another page of another window turns them off.
  marco->IrAPagina(PaginaDatos::Coment);
  EXPECT_FALSE(Accion("MInsertar")->isEnabled());
}

TEST_F(Configuracion, TheDepartmentsPageExportsItsPlanning) {
  TMainForm& v = AbrirConDatos();
  auto* marco = qobject_cast<TMarcoDatos*>(v.MarcoDatos.data());
  ASSERT_NE(marco, nullptr);
  {
    dbf::Table d(v.DataMod->TablaDepart.Ruta());
    d.append();
    d.field("DEP").setString("Lengua");
    d.post();
    d.append();
    d.field("DEP").setString("Musica");
    d.post();
  }
  marco->IrAPagina(PaginaDatos::Depart);
  auto* pagina = marco->findChild<TPaginaDepart*>();
  ASSERT_NE(pagina, nullptr);
  pagina->TabDepartShow();
  EXPECT_EQ(pagina->Departamento(), "Lengua");  // the first after "-"
  // The frame's line commands act on the planning lines.
  Accion("MInsertar")->trigger();
  auto* rejilla = pagina->findChild<QTableView*>("DBGridAsigDepart");
  EXPECT_EQ(rejilla->model()->rowCount(), 1);
  rejilla->model()->setData(rejilla->model()->index(0, 2), "LEN", Qt::EditRole);
  rejilla->setCurrentIndex(rejilla->model()->index(0, 2));
  Accion("MDuplicarLinea")->trigger();
  EXPECT_EQ(rejilla->model()->rowCount(), 2);
  EXPECT_EQ(v.Datos.NumAsigDepart, 2);
  Accion("MSuprimirLinea")->trigger();
  EXPECT_EQ(rejilla->model()->rowCount(), 1);
  EXPECT_EQ(v.Datos.NumAsigDepart, 1);
  // The band over the teachers' columns paints beside the grid.
  auto* banda = pagina->findChild<QWidget*>("BandaProfesores");
  ASSERT_NE(banda, nullptr);
  v.show();
  EXPECT_FALSE(pagina->grab().isNull());
  // The navigator moves between departments; its search dialog finds one by name.
  pagina->findChild<QToolButton*>("wwDBNavigator4Last")->click();
  EXPECT_EQ(pagina->Departamento(), "Musica");
  EXPECT_EQ(rejilla->model()->rowCount(), 0);
  dialogos->alEjecutar = [](QDialog* d) {
    auto* b = qobject_cast<TBuscarRegistro*>(d);
    EXPECT_NE(b, nullptr);
    if (!b) return int(QDialog::Rejected);
    EXPECT_EQ(b->objectName(), "wwSearchDialogDepart");
    EXPECT_EQ(b->Clave(), "Musica");  // it opens on the department shown
    EXPECT_TRUE(b->Buscar("len"));
    return int(QDialog::Accepted);
  };
  pagina->findChild<QToolButton*>("wwDBNavigator4SearchDialog")->click();
  EXPECT_EQ(pagina->Departamento(), "Lengua");
  EXPECT_EQ(rejilla->model()->rowCount(), 1);
  dialogos->alEjecutar = nullptr;
  Capturar(&v, "departamentos");
  const fs::path destino = programa / "memoria";
  const auto elegir = TPaginaDepart::ElegirCarpeta;
  TPaginaDepart::ElegirCarpeta = [&](QWidget*, const QString&) { return QString::fromStdString(destino.string()); };
  pagina->BExportarDepartClick();
  ASSERT_FALSE(dialogos->cajas.empty());
  EXPECT_EQ(dialogos->cajas.back().texto, "Proceso terminado");
  EXPECT_TRUE(fs::exists(destino / "asigdepart.dbf"));
  EXPECT_EQ(dbf::Table(destino / "asigdepart.dbf").recordCount(), 1);
  // An untouched export read back: nothing to take, and the process ends.
  pagina->BImportarDepartClick();
  EXPECT_EQ(dialogos->cajas.back().texto, "Proceso terminado");
  // A teacher the data set lacks is named.
  {
    dbf::Table t(destino / "profe.dbf");
    t.append();
    t.field("ABREV").setString("Z9");
    t.field("DEPART").setString("Lengua");
    t.field("CUAD1").setString("xx");
    t.post();
  }
  const std::size_t antes = dialogos->cajas.size();
  pagina->BImportarDepartClick();
  ASSERT_EQ(dialogos->cajas.size(), antes + 2);
  EXPECT_EQ(dialogos->cajas[antes].texto,
            QString::fromUtf8("Estos profesores no son del departamento y no se ha tomado lo que cambió de ellos:\n- "
                              "Z9 (no está en los datos)"));
  // A department without an active line: said, and nothing written.
  pagina->findChild<QToolButton*>("wwDBNavigator4Last")->click();
  ASSERT_EQ(pagina->Departamento(), "Musica");
  fs::remove_all(destino);
  pagina->BExportarDepartClick();
  EXPECT_EQ(dialogos->cajas.back().texto,
            QString::fromUtf8("No hay ninguna línea activa en este departamento: no se ha exportado nada."));
  EXPECT_FALSE(fs::exists(destino));
  TPaginaDepart::ElegirCarpeta = elegir;
}

// A department whose teachers have ten-letter codes and accented names goes out
// and comes back through the page's buttons: the department program's change
// reaches the teacher it names, and the teacher keeps its other restrictions.
TEST_F(Configuracion, TheDepartmentExchangeBringsBackLongTeacherCodes) {
  TMainForm& v = AbrirConDatos();
  auto* marco = qobject_cast<TMarcoDatos*>(v.MarcoDatos.data());
  ASSERT_NE(marco, nullptr);
  const std::string dep = "Matem\xE1ticas";
  {
    dbf::Table d(v.DataMod->TablaDepart.Ruta());
    d.append();
    d.field("DEP").setString(dep);
    d.post();
    // The teachers in the data set, forbidden everywhere; the teachers' table mirrors them.
    for (int i = 1; i <= 3; ++i) {
      TRecurso& p = v.Datos.ListaProfes[i - 1];
      p.Id = i - 1;
      p.N = i;
      text::copyToField(p.Abrev, "MATEM\xC1TIC" + std::to_string(i));
      text::copyToField(p.Nombre,
                        "Pe\xF1"
                        "a G\xF3mez, \xC1ngela " +
                            std::to_string(i));
      text::copyToField(p.Depart, dep);
      std::fill_n(p.Cuadro, v.Datos.CeldasSemana(), 'x');
    }
    v.Datos.NumProfes = 3;
    marco->Tablas().CargarProf();
    dbf::Table l(v.DataMod->TablaAsigDepart.Ruta());
    l.append();
    l.field("N").setInt(1);
    l.field("ID").setInt(0);
    l.field("DEPART").setString(dep);
    l.field("MARCA").setBool(true);
    l.field("ASIG").setString("MAT");
    l.field("NIVEL").setString("ESO");
    l.field("CURSO").setString("1");
    l.field("NHORAS").setString("4");
    l.field("NGRUPOS").setInt(2);
    l.post();
  }
  marco->IrAPagina(PaginaDatos::Depart);
  auto* pagina = marco->findChild<TPaginaDepart*>();
  ASSERT_NE(pagina, nullptr);
  pagina->TabDepartShow();
  ASSERT_EQ(pagina->Departamento(), dep);
  // The teacher list has its title.
  auto* lista = pagina->findChild<QTableWidget*>("DBGridProfesDepart");
  ASSERT_NE(lista, nullptr);
  ASSERT_NE(lista->horizontalHeaderItem(0), nullptr);
  EXPECT_EQ(lista->horizontalHeaderItem(0)->text(), "Profesor");
  EXPECT_FALSE(lista->horizontalHeader()->isHidden());
  ASSERT_EQ(lista->rowCount(), 3);
  EXPECT_EQ(lista->item(1, 0)->text(), QString::fromUtf8("Peña Gómez, Ángela 2"));

  const fs::path destino = programa / "memoria";
  const auto elegir = TPaginaDepart::ElegirCarpeta;
  TPaginaDepart::ElegirCarpeta = [&](QWidget*, const QString&) { return QString::fromStdString(destino.string()); };
  pagina->findChild<QPushButton*>("BExportarDepart")->click();
  ASSERT_FALSE(dialogos->cajas.empty());
  EXPECT_EQ(dialogos->cajas.back().texto, "Proceso terminado");
  // The department head gives MATEMÁTIC2 (its key MAT1) both groups and frees
  // its fourth half-hour.
  {
    dbf::Table t(destino / "asigdeprof.dbf");
    for (t.first(); !t.eof(); t.next())
      if (t.row().asString("PROF") == "MAT1") {
        t.edit();
        t.field("NGRUPOSPROF").setInt(2);
        t.post();
      }
    dbf::Table p(destino / "profe.dbf");
    for (p.first(); !p.eof(); p.next())
      if (p.row().asString("ABREV") == "MAT1") {
        std::string cuad = p.row().asString("CUAD1");
        cuad[3] = '.';
        p.edit();
        p.field("CUAD1").setString(cuad);
        p.post();
      }
  }
  const std::size_t antes = dialogos->cajas.size();
  pagina->findChild<QPushButton*>("BImportarDepart")->click();
  ASSERT_EQ(dialogos->cajas.size(), antes + 1);  // no teacher left unknown
  EXPECT_EQ(dialogos->cajas.back().texto, "Proceso terminado");
  // The teacher taken reads whole in its column.
  {
    auto* rejilla = pagina->findChild<QTableView*>("DBGridAsigDepart");
    const int pr1 = 12;
    ASSERT_EQ(rejilla->model()->headerData(pr1, Qt::Horizontal).toString(), "Prof.");
    const QString codigo = rejilla->model()->index(0, pr1).data().toString();
    EXPECT_EQ(codigo, QString::fromUtf8("MATEMÁTIC2"));
    EXPECT_GE(rejilla->columnWidth(pr1), rejilla->fontMetrics().horizontalAdvance(codigo));
  }
  Capturar(&v, "departamentos_intercambio");
  // A key that names nobody, and then a damaged index file in the folder.
  {
    dbf::Table t(destino / "asigdeprof.dbf");
    t.first();
    t.edit();
    t.field("PROF").setString("Q\xD1\xC1Z");
    t.field("NGRUPOSPROF").setInt(1);
    t.post();
  }
  pagina->findChild<QPushButton*>("BImportarDepart")->click();
  ASSERT_GE(dialogos->cajas.size(), antes + 3);
  EXPECT_EQ(dialogos->cajas[antes + 1].texto,
            QString::fromUtf8("Estos profesores no son del departamento y no se ha tomado lo que cambió de ellos:\n- "
                              "QÑÁZ (no está en los datos)"));
  CapturarMensaje(dialogos->cajas[antes + 1], "departamentos_desconocidos");
  std::string indice = test::readFileBytes(destino / "profe.mdx");
  indice.resize(700);
  test::writeFileBytes(destino / "profe.mdx", indice);
  pagina->findChild<QPushButton*>("BImportarDepart")->click();
  EXPECT_TRUE(dialogos->cajas.back().texto.startsWith(QString::fromUtf8("El índice profe.mdx está dañado")))
      << dialogos->cajas.back().texto.toStdString();
  CapturarMensaje(dialogos->cajas.back(), "departamentos_indice_danado");
  {
    dbf::Table l(v.DataMod->TablaAsigDepart.Ruta());
    l.first();
    EXPECT_EQ(l.row().asString("PR1"), "MATEM\xC1TIC2");
    EXPECT_EQ(l.row().asString("NGR1"), "2");
    const int celdas = v.Datos.CeldasSemana();
    for (int i = 0; i < 3; ++i) {
      const std::string cuad(v.Datos.ListaProfes[i].Cuadro, static_cast<std::size_t>(celdas));
      EXPECT_EQ(std::count(cuad.begin(), cuad.end(), 'x'), i == 1 ? celdas - 1 : celdas) << i;
    }
  }
  TPaginaDepart::ElegirCarpeta = elegir;
}

TEST_F(Configuracion, TheDepartmentLinesOfferTheSubjectsOfTheirCourseAndTitleTheirColumnsInTheLanguage) {
  // The language names the course column otherwise; the exchange folder lists
  // the subjects of each level and course.
  IniFile(programa.path() / "Castellano.IDI").writeString("Otros", "SCurso", text::utf8ToCp1252("Año"));
  IniFile(programa.path() / "Castellano.IDI").writeString("Otros", "SProfe", "Docente");
  const fs::path vtemp = raiz.path() / "VTEMP";
  fs::create_directories(vtemp);
  dbf::Table::create(vtemp / "MATIB.DBF", {dbf::charField("ABREV", 10), dbf::charField("NIVEL", 5),
                                           dbf::charField("CURSO", 3), dbf::charField("NOMBRE", 40)});
  {
    dbf::Table t(vtemp / "MATIB.DBF");
    for (auto [abrev, nivel, curso] : {std::tuple{"BIO", "ESO", "1"}, {"MAT", "ESO", "1"}, {"LAT", "BAC", "1"}}) {
      t.append();
      t.field("ABREV").setString(abrev);
      t.field("NIVEL").setString(nivel);
      t.field("CURSO").setString(curso);
      t.post();
    }
  }
  TMainForm& v = AbrirConDatos();
  auto* marco = qobject_cast<TMarcoDatos*>(v.MarcoDatos.data());
  ASSERT_NE(marco, nullptr);
  marco->IrAPagina(PaginaDatos::Depart);
  auto* pagina = marco->findChild<TPaginaDepart*>();
  ASSERT_NE(pagina, nullptr);
  v.show();
  QApplication::processEvents();
  auto* rejilla = pagina->findChild<QTableView*>("DBGridAsigDepart");
  QAbstractItemModel* modelo = rejilla->model();
  auto columna = [&](const char* titulo) {
    for (int c = 0; c < modelo->columnCount(); ++c)
      if (modelo->headerData(c, Qt::Horizontal).toString().replace('\n', '~') == QString::fromUtf8(titulo)) return c;
    return -1;
  };
  EXPECT_GE(columna("Año"), 0);
  EXPECT_GE(columna("Nº~Hor"), 0);
  EXPECT_GE(columna("Act~iva"), 0);
  // The teacher list takes the title the language gives teachers.
  EXPECT_EQ(pagina->findChild<QTableWidget*>("DBGridProfesDepart")->horizontalHeaderItem(0)->text(), "Docente");
  // A planning line of ESO 1: its subject list is the exchange folder's for ESO 1.
  Accion("MInsertar")->trigger();
  ASSERT_EQ(modelo->rowCount(), 1);
  modelo->setData(modelo->index(0, 3), "ESO", Qt::EditRole);
  modelo->setData(modelo->index(0, columna("Año")), "1", Qt::EditRole);
  const QModelIndex asig = modelo->index(0, 2);
  rejilla->setCurrentIndex(asig);
  rejilla->edit(asig);
  auto* combo = rejilla->viewport()->findChild<QComboBox*>();
  ASSERT_NE(combo, nullptr);
  QStringList lista;
  for (int k = 0; k < combo->count(); ++k) lista << combo->itemText(k);
  EXPECT_EQ(lista, (QStringList{"BIO", "MAT"}));
  Capturar(&v, "departamentos_titulos");
}

TEST_F(Configuracion, DepartmentsReadFromADataSetKeepTheirLetters) {
  TMainForm& v = Abrir();
  v.AnadirDepartamentos(
      {"Biolog\xED"
       "a",
       "M\xFAsica"});  // as the reader gives them, Windows-1252
  dbf::Table d(v.DataMod->TablaDepart.Ruta());
  d.setTag("DEP");
  EXPECT_TRUE(
      d.findKey({"Biolog\xED"
                 "a"}));
  EXPECT_TRUE(d.findKey({"M\xFAsica"}));
}

// A school of ten-letter accented codes, six days of ten hours, with a
// department whose teachers (ANA, ANAB, ANABELLOPE) and subjects (GEOGRAFÍAG
// beside GEOG, BIOLOGÍABI) have codes that are prefixes of one another; the
// department planning exchange through the page's buttons.
// Subject codes of the department (Windows-1252).
constexpr const char* GEOGRAFIAG =
    "GEOGRAF\xCD"
    "AG";
constexpr const char* BIOLOGIABI =
    "BIOLOG\xCD"
    "ABI";

class DepartamentoIdaYVuelta : public Configuracion {
 protected:
  const std::string dep =
      "Ciencias Geogr\xE1"
      "ficas y Biol\xF3gicas";
  fs::path dat, memoria;
  decltype(TPaginaDepart::ElegirCarpeta) elegir = TPaginaDepart::ElegirCarpeta;
  QString carpetaElegida;  // what the folder picker answers; empty: cancelled

  void SetUp() override {
    Configuracion::SetUp();
    dat = datos / "Centro.DAT";
    memoria = datos / "memoria";
    Escribir();
    TPaginaDepart::ElegirCarpeta = [this](QWidget*, const QString&) { return carpetaElegida; };
  }
  void TearDown() override {
    TPaginaDepart::ElegirCarpeta = elegir;
    Configuracion::TearDown();
  }

  static int Anadir(Modelo& m, const char* abrev, const std::string& nombre, const std::string& depart) {
    const int i = m.NumProfes++;
    TRecurso& p = m.ListaProfes[i];
    p.Id = i;
    p.N = i + 1;
    text::copyToField(p.Abrev, abrev);
    text::copyToField(p.Nombre, nombre);
    text::copyToField(p.Depart, depart);
    p.MaxHDia = 5;
    p.MinHDia = 1;
    std::fill_n(p.Cuadro, m.CeldasSemana(), '.');
    return i;
  }
  void Escribir() {
    auto m = std::make_unique<Modelo>();
    ASSERT_TRUE(ReservarMemoria(*m));
    sintetica::OpcionesEscuela o;
    o.Grupos = 8;
    o.Profes = 12;
    o.Aulas = 6;
    o.Dias = 6;
    o.Horas = 10;
    o.CodigosLargos = true;
    sintetica::ConstruirEscuela(*m, o);
    const int geog = m->NumNomAsg++;
    m->ListaNomAsg[geog].Id = geog;
    m->ListaNomAsg[geog].Pond = 1;
    text::copyToField(m->ListaNomAsg[geog].Abrev, "GEOG");
    text::copyToField(m->ListaNomAsg[geog].Nombre,
                      "Geograf\xED"
                      "a regional");
    const int ana = Anadir(*m, "ANA",
                           "Ana Pe\xF1"
                           "a Ib\xE1\xF1"
                           "ez",
                           dep);
    const int anab = Anadir(*m, "ANAB", "Ana Bel\xE9n Ortiz", dep);
    const int bello = Anadir(*m, "ANABELLOPE", "Ana Bello L\xF3pez", dep);
    (void)anab;
    std::fill_n(m->ListaProfes[bello].Cuadro, 4, 'x');  // away the first two hours of Monday
    std::fill_n(m->ListaProfes[ana].Cuadro + 20, 2, 'p');
    PrepararRejillas(*m);
    // The department's planning lines, and one of another department.
    struct Plan {
      const char *asig, *nivel, *curso, *nhoras;
      int ngrupos;
      bool activa;
      const char* depart;
      int profe, ngr;
    };
    const std::string mates = "Matem\xE1ticas";
    const Plan planes[] = {{GEOGRAFIAG, "ESO", "1", "3", 2, true, dep.c_str(), ana, 1},
                           {"GEOG", "ESO", "1", "2", 2, true, dep.c_str(), bello, 2},
                           {BIOLOGIABI, "ESO", "2", "2\xBD", 2, true, dep.c_str(), -1, 0},
                           {BIOLOGIABI, "BAC", "1", "4", 1, false, dep.c_str(), -1, 0},
                           {"MATEM\xC1TICA", "ESO", "1", "4", 2, true, mates.c_str(), -1, 0}};
    for (const Plan& x : planes) {
      const int i = m->NumAsigDepart++;
      TAsigDepart& a = m->ListaAsigDepart[i];
      a = TAsigDepart{};
      a.Id = i;
      a.Marca = x.activa ? 1 : 0;
      text::copyToField(a.Depart, x.depart);
      text::copyToField(a.Asig, x.asig);
      a.IndNomAsg = BuscarNomAsg(*m, x.asig, -1);
      text::copyToField(a.Nivel, x.nivel);
      text::copyToField(a.Curso, x.curso);
      text::copyToField(a.NHoras, x.nhoras);
      text::copyToField(a.Sesi, "2");
      a.NGrupos = x.ngrupos;
      a.THoras = x.ngrupos * LeerHoras(x.nhoras) / 2;
      std::fill(std::begin(a.IndProfes), std::end(a.IndProfes), VACIO);
      if (x.profe >= 0) {
        a.IndProfes[0] = x.profe;
        text::copyToField(a.Pr[0], text::fieldView(m->ListaProfes[x.profe].Abrev));
        a.NGr[0] = x.ngr;
      }
    }
    std::string error;
    ASSERT_TRUE(EscribirArchivoDatos(*m, dat, &error)) << error;
  }

  TMarcoDatos* Marco() { return qobject_cast<TMarcoDatos*>(ventana->MarcoDatos.data()); }
  void AbrirDatos() {
    dialogos->archivosAbrir.push_back(QString::fromStdString(dat.string()));
    Accion(ventana->MenuActual()->objectName() == "MenuInicio" ? "MAbrirDatos0" : "MAbrirDatos")->trigger();
  }
  // The window on the school, its departments page on the department (found
  // with the navigator's search dialog).
  TPaginaDepart* AbrirPagina(const std::string& departamento) {
    if (!ventana) {
      Abrir().resize(1200, 760);
      ventana->show();
      AbrirDatos();
    }
    TMarcoDatos* marco = Marco();
    if (!marco) return nullptr;
    marco->IrAPagina(PaginaDatos::Depart);
    auto* pagina = marco->findChild<TPaginaDepart*>();
    dialogos->alEjecutar = [departamento](QDialog* d) {
      auto* b = qobject_cast<TBuscarRegistro*>(d);
      return b && b->Buscar(QString::fromStdString(text::cp1252ToUtf8(departamento))) ? int(QDialog::Accepted)
                                                                                      : int(QDialog::Rejected);
    };
    pagina->findChild<QToolButton*>("wwDBNavigator4SearchDialog")->click();
    dialogos->alEjecutar = nullptr;
    EXPECT_EQ(pagina->Departamento(), departamento);
    return pagina;
  }
  void Pulsar(TPaginaDepart* pagina, const char* boton, const fs::path& carpeta) {
    carpetaElegida = QString::fromStdString(carpeta.string());
    pagina->findChild<QPushButton*>(boton)->click();
  }
  // The department's export, as the department program gets it.
  void Exportar(TPaginaDepart* pagina, const fs::path& carpeta) {
    const std::size_t antes = dialogos->cajas.size();
    Pulsar(pagina, "BExportarDepart", carpeta);
    ASSERT_EQ(dialogos->cajas.size(), antes + 1);
    EXPECT_EQ(dialogos->cajas.back().texto, "Proceso terminado");
  }
  // What the department head does in the companion program: a teacher by its
  // name, a line by its text.
  static std::string ClaveDe(const fs::path& carpeta, const std::string& nombre) {
    dbf::Table p(carpeta / "profe.dbf");
    for (p.first(); !p.eof(); p.next())
      if (p.row().asString("NOMBRE") == nombre) return p.row().asString("ABREV");
    ADD_FAILURE() << nombre;
    return {};
  }
  static void Liberar(const fs::path& carpeta, const std::string& nombre, int desde, int celdas) {
    dbf::Table p(carpeta / "profe.dbf");
    for (p.first(); !p.eof(); p.next())
      if (p.row().asString("NOMBRE") == nombre) {
        std::string c = p.row().asString("CUAD1");
        std::fill_n(c.begin() + desde, celdas, '.');
        p.edit();
        p.field("CUAD1").setString(c);
        p.post();
      }
  }
  static void Grupos(const fs::path& carpeta, const std::string& nombre, const std::string& linea, int n) {
    const std::string clave = ClaveDe(carpeta, nombre);
    dbf::Table t(carpeta / "asigdeprof.dbf");
    int hechas = 0;
    for (t.first(); !t.eof(); t.next())
      if (t.row().asString("PROF") == clave && t.row().asString("ASIGTEXT") == linea) {
        t.edit();
        t.field("NGRUPOSPROF").setInt(n);
        t.post();
        ++hechas;
      }
    EXPECT_EQ(hechas, 1) << linea;
  }
  static void Horas(const fs::path& carpeta, const std::string& linea, double horas) {
    dbf::Table t(carpeta / "asigdepart.dbf");
    for (t.first(); !t.eof(); t.next())
      if (t.row().asString("ASIGTEXT") == linea) {
        t.edit();
        t.field("NHORAS").setDouble(horas);
        t.post();
      }
  }
  // The department's three changes: ANABELLOPE free the first hour of
  // Monday, ANAB two groups of GEOGRAFÍAG in ESO 1 (and ANA, left at 0 there,
  // none), BIOLOGÍABI in ESO 2 three hours a week.
  static void CambiosDelDepartamento(const fs::path& carpeta) {
    Liberar(carpeta, "Ana Bello L\xF3pez", 0, 2);
    Grupos(carpeta, "Ana Bel\xE9n Ortiz",
           "Geograf\xED"
           "a (ESO - 1 )",
           2);
    Horas(carpeta,
          "Biolog\xED"
          "a (ESO - 2 )",
          3);
  }
  int Slot(const Modelo& m, const char* abrev) {
    for (int i = 0; i < m.NumProfes; ++i)
      if (text::fieldView(m.ListaProfes[i].Abrev) == abrev) return i;
    ADD_FAILURE() << abrev;
    return 0;
  }
  int Linea(const Modelo& m, const char* asig, const char* nivel, const char* curso) {
    for (int i = 0; i < m.NumAsigDepart; ++i) {
      const TAsigDepart& a = m.ListaAsigDepart[i];
      if (a.Id == i && text::fieldView(a.Asig) == asig && text::fieldView(a.Nivel) == nivel &&
          text::fieldView(a.Curso) == curso)
        return i;
    }
    ADD_FAILURE() << asig;
    return 0;
  }
  // The school between export and import: teacher ANA avoids one hour more,
  // and ANABE joins the department.
  void CambiosDelCentro() {
    Modelo& m = ventana->Datos;
    std::fill_n(m.ListaProfes[Slot(m, "ANA")].Cuadro + 30, 2, 'x');
    Anadir(m, "ANABE", "Ana Bea Ruiz", dep);
    PrepararRejillas(m);
    m.DatosModificados = 1;
    Marco()->Tablas().CargarProf();
  }
  std::string Bytes(const fs::path& archivo) {
    auto m = std::make_unique<Modelo>();
    EXPECT_TRUE(ReservarMemoria(*m));
    EXPECT_TRUE(LeerArchivoDatos(archivo, *m).ok());
    std::string b;
    EXPECT_TRUE(SerializarDatos(*m, b));
    return b;
  }
  // The files of a folder and their bytes.
  static std::map<std::string, std::string> Archivos(const fs::path& carpeta) {
    std::map<std::string, std::string> v;
    for (const auto& e : fs::directory_iterator(carpeta))
      if (e.is_regular_file()) v[e.path().filename().string()] = test::readFileBytes(e.path());
    return v;
  }
  // The text a cell of the planning grid shows on the row of a line.
  QString Celda(TPaginaDepart* pagina, const char* asig, const char* curso, const char* campo) {
    auto* rejilla = pagina->findChild<RejillaTabla*>("DBGridAsigDepart");
    ModeloTabla& modelo = rejilla->Modelo();
    for (int f = 0; f < modelo.rowCount(); ++f)
      if (modelo.Texto(f, modelo.ColumnaDe("ASIG")) == QString::fromStdString(text::cp1252ToUtf8(asig)) &&
          modelo.Texto(f, modelo.ColumnaDe("CURSO")) == curso)
        return modelo.Texto(f, modelo.ColumnaDe(campo));
    ADD_FAILURE() << asig;
    return {};
  }

  test::TempDir datos;
};

// Out and back as a school does it: between the export and the import the
// school changes a teacher's availability and a teacher joins the department;
// what the department changed reaches the data set the way typing does, and
// the data set saved and reopened differs from the one before by exactly the
// department's changes.
TEST_F(DepartamentoIdaYVuelta, LoQueCambiaElDepartamentoLlegaAlConjuntoDeDatos) {
  TPaginaDepart* pagina = AbrirPagina(dep);
  ASSERT_NE(pagina, nullptr);
  Exportar(pagina, memoria);
  CambiosDelCentro();
  Accion("MSalvarDatos")->trigger();
  const fs::path antes = datos / "Antes.DAT";
  fs::copy_file(dat, antes);
  CambiosDelDepartamento(memoria);

  const std::size_t cajas = dialogos->cajas.size();
  Pulsar(pagina, "BImportarDepart", memoria);
  ASSERT_EQ(dialogos->cajas.size(), cajas + 1);
  EXPECT_EQ(dialogos->cajas.back().texto, "Proceso terminado");
  EXPECT_EQ(dialogos->cajas.back().icono, Icono::Informacion);
  Capturar(ventana.get(), "departamentos_ida_y_vuelta");
  // The page shows it at once, and the data set is changed.
  EXPECT_EQ(Celda(pagina, GEOGRAFIAG, "1", "PR2"), "ANAB");
  EXPECT_EQ(Celda(pagina, GEOGRAFIAG, "1", "NGR2"), "2");
  EXPECT_EQ(Celda(pagina, "GEOG", "1", "PR2"), "");
  EXPECT_EQ(Celda(pagina, BIOLOGIABI, "2", "NHORAS"), "3");
  EXPECT_EQ(Celda(pagina, BIOLOGIABI, "2", "THORAS"), "6");
  EXPECT_EQ(ventana->Datos.DatosModificados, 1);

  Accion("MSalvarDatos")->trigger();
  EXPECT_EQ(ventana->Datos.DatosModificados, 0);
  AbrirDatos();
  pagina = AbrirPagina(dep);
  ASSERT_NE(pagina, nullptr);
  EXPECT_EQ(Celda(pagina, BIOLOGIABI, "2", "NHORAS"), "3");
  EXPECT_EQ(Celda(pagina, GEOGRAFIAG, "1", "NGR2"), "2");

  // The data set before, with the department's changes, is the data set now.
  auto esperado = std::make_unique<Modelo>();
  ASSERT_TRUE(ReservarMemoria(*esperado));
  ASSERT_TRUE(LeerArchivoDatos(antes, *esperado).ok());
  std::string sinCambios;
  ASSERT_TRUE(SerializarDatos(*esperado, sinCambios));
  const Modelo& ahora = ventana->Datos;
  const int bello = Slot(*esperado, "ANABELLOPE");
  EXPECT_EQ(std::string(esperado->ListaProfes[bello].Cuadro, 4), "xxxx");
  std::fill_n(esperado->ListaProfes[bello].Cuadro, 2, '.');
  TAsigDepart& geo = esperado->ListaAsigDepart[Linea(*esperado, GEOGRAFIAG, "ESO", "1")];
  EXPECT_EQ(text::fieldView(geo.Pr[1]), "");
  // The department gave its two groups to ANAB and none to ANA, who had one:
  // ANA is taken off the line, which does not end with three groups of two.
  EXPECT_EQ(text::fieldView(geo.Pr[0]), "ANA");
  std::memset(geo.Pr[0], 0, sizeof geo.Pr[0]);
  std::memset(geo.Gr[0], 0, sizeof geo.Gr[0]);
  geo.IndProfes[0] = VACIO;
  geo.NGr[0] = 0;
  text::copyToField(geo.Pr[1], "ANAB");
  geo.IndProfes[1] = Slot(*esperado, "ANAB");
  geo.NGr[1] = 2;
  TAsigDepart& bio = esperado->ListaAsigDepart[Linea(*esperado, BIOLOGIABI, "ESO", "2")];
  text::copyToField(bio.NHoras, "3");
  bio.THoras = 6;  // its total follows: two groups of three hours
  std::string conCambios;
  ASSERT_TRUE(SerializarDatos(*esperado, conCambios));
  const std::string guardado = Bytes(dat);
  EXPECT_NE(sinCambios, guardado);
  EXPECT_TRUE(conCambios == guardado)
      << "the saved data set differs from the one before by more than the department's changes";
  // The school's own changes stayed.
  EXPECT_EQ(ahora.ListaProfes[Slot(ahora, "ANA")].Cuadro[30], 'x');
  EXPECT_EQ(text::fieldView(ahora.ListaProfes[Slot(ahora, "ANABE")].Depart), dep);
}

// Where the school changed a field after the export and the department
// changed it too, the department's value is taken and the closing message
// names the field.
TEST_F(DepartamentoIdaYVuelta, ElCampoQueCambiaronAmbosSeNombraAlTerminar) {
  TPaginaDepart* pagina = AbrirPagina(dep);
  ASSERT_NE(pagina, nullptr);
  Exportar(pagina, memoria);
  {
    // The school makes BIOLOGÍABI of ESO 2 two hours, typed in the grid.
    auto* rejilla = pagina->findChild<RejillaTabla*>("DBGridAsigDepart");
    ModeloTabla& modelo = rejilla->Modelo();
    for (int f = 0; f < modelo.rowCount(); ++f)
      if (modelo.Texto(f, modelo.ColumnaDe("ASIG")) == QString::fromUtf8("BIOLOGÍABI") &&
          modelo.Texto(f, modelo.ColumnaDe("CURSO")) == "2") {
        ASSERT_TRUE(modelo.setData(modelo.index(f, modelo.ColumnaDe("NHORAS")), "2", Qt::EditRole));
      }
  }
  // The line's total follows (two groups of two hours).
  EXPECT_EQ(Celda(pagina, BIOLOGIABI, "2", "THORAS"), "4");
  CambiosDelDepartamento(memoria);
  Pulsar(pagina, "BImportarDepart", memoria);
  ASSERT_FALSE(dialogos->cajas.empty());
  EXPECT_EQ(dialogos->cajas.back().texto,
            QString::fromUtf8("Proceso terminado\n\nEl centro también los había cambiado después de la exportación; "
                              "se ha tomado el valor del departamento:\n- BIOLOGÍABI (ESO - 2): horas por grupo"));
  CapturarMensaje(dialogos->cajas.back(), "departamentos_cambiados_en_ambos");
  EXPECT_EQ(Celda(pagina, BIOLOGIABI, "2", "NHORAS"), "3");
  EXPECT_EQ(Celda(pagina, BIOLOGIABI, "2", "THORAS"), "6");
}

// The department's change comes back to the hour it was made in after the
// school edited its hours, which have no start times of their own: exported,
// the last hour deleted and one inserted before the first through
// "Cambiar la estructura del horario" (still six days of ten hours), saved
// and reopened; the department closes ANA's Monday hour 2 and frees
// ANABELLOPE's Monday hour 1. The import names where each goes and asks: "No"
// changes nothing, "Sí" closes ANA's Monday hour 3 (the old hour 2) and frees
// ANABELLOPE's Monday hour 2.
class DepartamentoTrasEstructura : public DepartamentoIdaYVuelta {
 protected:
  // The department `depart` exported (after `antes` on its page); the last
  // hour of `horas` deleted and
  // one inserted before the first through the structure dialog; the data set
  // saved and reopened on the departments page.
  TPaginaDepart* ExportarEditarYReabrir(const std::string& depart, int horas,
                                        const std::function<void(TPaginaDepart&)>& antes = {}) {
    TPaginaDepart* pagina = AbrirPagina(depart);
    if (!pagina) return nullptr;
    if (antes) antes(*pagina);
    Exportar(pagina, memoria);
    for (const auto& [insertar, numero] : {std::pair{false, horas}, std::pair{true, 1}}) {
      dialogos->alEjecutar = EdicionEstructura(false, insertar, numero);
      Accion("MParametrosGenerales")->trigger();
      dialogos->alEjecutar = nullptr;
    }
    EXPECT_EQ(ventana->Datos.Horas, horas);
    dialogos->respuestas = {Respuesta::Si};
    Accion("MSalvarDatos")->trigger();
    EXPECT_EQ(ventana->Datos.DatosModificados, 0);
    ventana.reset();
    return AbrirPagina(depart);
  }
  // What the department does in its program: `cambiar` on the first
  // availability column of each teacher it names.
  void CambiarCuadros(const std::function<bool(const std::string& nombre, std::string& cuad)>& cambiar) {
    dbf::Table p(memoria / "profe.dbf");
    for (p.first(); !p.eof(); p.next()) {
      std::string c = p.row().asString("CUAD1");
      if (!cambiar(p.row().asString("NOMBRE"), c)) continue;
      p.edit();
      p.field("CUAD1").setString(c);
      p.post();
    }
  }
};

TEST_F(DepartamentoTrasEstructura, ElCambioVuelveASuHoraTrasInsertarYBorrarHoras) {
  TPaginaDepart* pagina = ExportarEditarYReabrir(dep, 10);
  ASSERT_NE(pagina, nullptr);
  const int ana = Slot(ventana->Datos, "ANA"), bello = Slot(ventana->Datos, "ANABELLOPE");
  auto cuadro = [&](int slot) { return std::string(ventana->Datos.ListaProfes[slot].Cuadro, 20); };
  const std::string anaAntes = cuadro(ana), belloAntes = cuadro(bello);
  ASSERT_EQ(belloAntes.substr(0, 6), "..xxxx");  // its two first hours moved on by the inserted one
  CambiarCuadros([](const std::string& nombre, std::string& c) {
    if (nombre ==
        "Ana Pe\xF1"
        "a Ib\xE1\xF1"
        "ez")
      c[2] = c[3] = 'x';
    else if (nombre == "Ana Bello L\xF3pez")
      c[0] = c[1] = '.';
    else
      return false;
    return true;
  });
  dialogos->cajas.clear();
  dialogos->respuestas = {Respuesta::No};
  Pulsar(pagina, "BImportarDepart", memoria);
  ASSERT_EQ(dialogos->cajas.size(), 1u);
  const QString pregunta = dialogos->cajas[0].texto;
  EXPECT_TRUE(pregunta.contains(QString::fromUtf8("- ANA: Lunes, hora 2 → Lunes, hora 3\n"))) << pregunta.toStdString();
  EXPECT_TRUE(pregunta.contains(QString::fromUtf8("- ANABELLOPE: Lunes, hora 1 → Lunes, hora 2\n")))
      << pregunta.toStdString();
  CapturarMensaje(dialogos->cajas[0], "departamentos_horas_cambiadas");
  EXPECT_EQ(cuadro(ana), anaAntes);
  EXPECT_EQ(cuadro(bello), belloAntes);
  EXPECT_EQ(ventana->Datos.DatosModificados, 0);

  dialogos->respuestas = {Respuesta::Si};
  Pulsar(pagina, "BImportarDepart", memoria);
  ASSERT_EQ(dialogos->cajas.size(), 3u);
  EXPECT_EQ(dialogos->cajas.back().texto, "Proceso terminado");
  std::string anaDespues = anaAntes, belloDespues = belloAntes;
  anaDespues[4] = anaDespues[5] = 'x';
  belloDespues[2] = belloDespues[3] = '.';
  EXPECT_EQ(cuadro(ana), anaDespues);
  EXPECT_EQ(cuadro(bello), belloDespues);
  EXPECT_EQ(ventana->Datos.DatosModificados, 1);
}

// The example school, whose hours have no start times of their own (its
// kept week is sent with INICIO -1): its department's lines rebuilt from the
// subject lines and all made active, exported; hour 7 deleted and one
// inserted before hour 1 (still five days of seven hours), saved and
// reopened; the department closes MSB's Monday hour 2. The import says where
// it goes and asks; "Sí" closes MSB's Monday hour 3, the hour it was.
TEST_F(DepartamentoTrasEstructura, ElEjemploSinHorasDeComienzo) {
  for (const char* f : {"Ejemplo.DAT", "Ejemplo.CFG"}) fs::copy_file(fs::path(VARDES_DATA) / f, datos / f);
  dat = datos / "Ejemplo.DAT";
  Abrir().resize(1200, 760);
  ventana->show();
  AbrirDatos();
  const std::string depart(text::fieldView(ventana->Datos.ListaProfes[Slot(ventana->Datos, "MSB")].Depart));
  TPaginaDepart* pagina = ExportarEditarYReabrir(depart, 7, [](TPaginaDepart& p) {
    p.findChild<QPushButton*>("BReconstruirDepart")->click();
    p.findChild<QPushButton*>("BMarcarDepart")->click();
  });
  ASSERT_NE(pagina, nullptr);
  const int msb = Slot(ventana->Datos, "MSB");
  const std::string antes(ventana->Datos.ListaProfes[msb].Cuadro, 14);
  const std::string nombre(text::fieldView(ventana->Datos.ListaProfes[msb].Nombre));
  CambiarCuadros([&](const std::string& n, std::string& c) {
    if (n != nombre) return false;
    c[2] = c[3] = 'x';
    return true;
  });
  dialogos->cajas.clear();
  dialogos->respuestas = {Respuesta::Si};
  Pulsar(pagina, "BImportarDepart", memoria);
  ASSERT_EQ(dialogos->cajas.size(), 2u);
  EXPECT_TRUE(dialogos->cajas[0].texto.contains(QString::fromUtf8("- MSB: LUNES, hora 2 → LUNES, hora 3\n")))
      << dialogos->cajas[0].texto.toStdString();
  EXPECT_EQ(dialogos->cajas[1].texto, "Proceso terminado");
  std::string despues = antes;
  despues[4] = despues[5] = 'x';
  EXPECT_EQ(std::string(ventana->Datos.ListaProfes[msb].Cuadro, 14), despues);
}

// Folders that are no whole export of the department, and a cancelled folder
// choice: each says so by name (or nothing, when cancelled) and nothing
// changes, neither the data set nor the program's Departamentos folder; a
// folder the department left untouched ends as a finished process with
// nothing changed.
TEST_F(DepartamentoIdaYVuelta, Rechazos) {
  TPaginaDepart* pagina = AbrirPagina("Matem\xE1ticas");
  ASSERT_NE(pagina, nullptr);
  const fs::path otro = datos / "otro";
  Exportar(pagina, otro);
  pagina = AbrirPagina(dep);
  ASSERT_NE(pagina, nullptr);
  Exportar(pagina, memoria);
  const fs::path departamentos = programa / "Departamentos";
  struct Caso {
    const char* nombre;
    std::function<fs::path()> carpeta;  // empty path: the choice is cancelled
    QString mensaje;                    // what the message starts with; empty: none
    QString nombra;                     // what it names
    bool cambiaDepartamentos = false;
  };
  auto copia = [&](const char* nombre) {
    const fs::path c = datos / nombre;
    fs::copy(memoria, c);
    CambiosDelDepartamento(c);
    return c;
  };
  const std::vector<Caso> casos = {
      {"cancelled",
       [&] {
         // What the last export left in the program's own folder does not come in either.
         CambiosDelDepartamento(departamentos);
         return fs::path();
       },
       {},
       {}},
      {"without profe.dbf",
       [&] {
         const fs::path c = copia("sinprofe");
         fs::remove(c / "profe.dbf");
         fs::remove(c / "profe.mdx");
         return c;
       },
       "No hay datos para importar", "profe.dbf"},
      {"without the kept copy of what was sent",
       [&] {
         const fs::path c = copia("sincopia");
         fs::remove(c / "enviadoprof.dbf");
         return c;
       },
       "No hay datos para importar", "enviadoprof.dbf"},
      {"of another department", [&] { return otro; }, "No hay datos de este departamento.",
       QString::fromUtf8("es del departamento «Matemáticas»")},
      {"untouched", [&] { return memoria; }, "Proceso terminado", {}, true},
  };
  Modelo& m = ventana->Datos;
  std::string antes;
  ASSERT_TRUE(SerializarDatos(m, antes));
  int fila = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ++fila;
    const fs::path carpeta = c.carpeta();
    const auto carpetaAntes = Archivos(departamentos);
    const std::size_t cajas = dialogos->cajas.size();
    Pulsar(pagina, "BImportarDepart", carpeta);
    if (c.mensaje.isEmpty()) {
      EXPECT_EQ(dialogos->cajas.size(), cajas);
    } else {
      ASSERT_EQ(dialogos->cajas.size(), cajas + 1);
      const QString texto = dialogos->cajas.back().texto;
      EXPECT_TRUE(texto.startsWith(c.mensaje)) << texto.toStdString();
      EXPECT_TRUE(texto.contains(c.nombra)) << texto.toStdString();
      CapturarMensaje(dialogos->cajas.back(), ("departamentos_importar_" + std::to_string(fila)).c_str());
    }
    EXPECT_EQ(m.DatosModificados, 0);
    std::string despues;
    ASSERT_TRUE(SerializarDatos(m, despues));
    EXPECT_TRUE(despues == antes) << "the data set changed";
    if (!c.cambiaDepartamentos) {
      EXPECT_TRUE(Archivos(departamentos) == carpetaAntes) << "Departamentos changed";
    }
  }
}

// The bulk-add dialog, the group dialog and the departments page on a
// real-size data set (tests/screenshot_setup.sh sets VARDES_CAPTURA_DATOS).
// "Reconstruir líneas desde Asignaturas" a second time finds every line
// planned: nothing changes, and there is nothing to save.
TEST_F(DepartamentoIdaYVuelta, ReconstruirOtraVezNoDejaNadaQueSalvar) {
  TPaginaDepart* pagina = AbrirPagina("Matem\xE1ticas");
  ASSERT_NE(pagina, nullptr);
  const int antes = ventana->Datos.NumAsigDepart;
  pagina->findChild<QPushButton*>("BReconstruirDepart")->click();
  ASSERT_GT(ventana->Datos.NumAsigDepart, antes);
  EXPECT_EQ(ventana->Datos.DatosModificados, 1);
  Accion("MSalvarDatos")->trigger();
  ASSERT_EQ(ventana->Datos.DatosModificados, 0);
  const std::string guardado = Bytes(dat);
  pagina->findChild<QPushButton*>("BReconstruirDepart")->click();
  EXPECT_EQ(ventana->Datos.DatosModificados, 0);
  Accion("MSalvarDatos")->trigger();
  EXPECT_TRUE(Bytes(dat) == guardado);
}

// A department renamed, or left by its last teacher, on the teachers' record
// page (its box typed, Enter): its planning lines follow a new name and stay
// with it after saving and reopening, or stay reachable under their own name
// when the teachers join a department that plans already; "Reconstruir"
// under the teachers' department then plans no subject line a second time.
class DepartamentoCambiado : public DepartamentoIdaYVuelta,
                             public ::testing::WithParamInterface<std::pair<const char*, bool>> {
 protected:
  // Planning lines in use of each department.
  std::map<std::string, int> Planes() {
    std::map<std::string, int> v;
    const Modelo& m = ventana->Datos;
    for (int i = 0; i < m.NumAsigDepart; ++i)
      if (m.ListaAsigDepart[i].Id == i) ++v[std::string(text::trimRight(text::fieldView(m.ListaAsigDepart[i].Depart)))];
    return v;
  }
  // Every teacher of `antes` given `despues` in the record page's box.
  void CambiarDepartamento(const std::string& antes, const std::string& despues) {
    TMarcoDatos* marco = Marco();
    ClicPestana(marco->Paginas(), static_cast<int>(PaginaDatos::Profes));
    auto* caja = ventana->findChild<QComboBox*>("wwDBLookupDepartProf");
    ASSERT_NE(caja, nullptr);
    Clic(ventana->findChild<QToolButton*>("wwDBNavigator1First"));
    const QString viejo = QString::fromStdString(text::cp1252ToUtf8(antes)),
                  nuevo = QString::fromStdString(text::cp1252ToUtf8(despues));
    for (int i = 0; i < ventana->Datos.NumProfes; ++i) {
      if (caja->currentText() == viejo) {
        Clic(caja->lineEdit());
        caja->lineEdit()->selectAll();
        Teclear(nuevo);
        QTest::keyClick(caja->lineEdit(), Qt::Key_Return);
        const std::string abrev =
            text::utf8ToCp1252(ventana->findChild<QLineEdit*>("wwDBEditAbrevProf")->text().toStdString());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
              return text::trimRight(text::fieldView(
                         ventana->Datos.ListaProfes[Slot(ventana->Datos, abrev.c_str())].Depart)) == despues;
            },
            5000))
            << abrev;
      }
      Clic(ventana->findChild<QToolButton*>("wwDBNavigator1Next"));
    }
  }
};

TEST_P(DepartamentoCambiado, SusLineasLeSiguenOQuedanALaVistaYNoSeDuplican) {
  const auto [destino, nuevo] = GetParam();
  const std::string mates = "Matem\xE1ticas", otro = text::utf8ToCp1252(destino);
  TPaginaDepart* pagina = AbrirPagina(mates);
  ASSERT_NE(pagina, nullptr);
  pagina->findChild<QPushButton*>("BReconstruirDepart")->click();
  const std::map<std::string, int> antes = Planes();
  ASSERT_GT(antes.at(mates), 1);
  CambiarDepartamento(mates, otro);
  dialogos->respuestas = {Respuesta::Si};
  Accion("MSalvarDatos")->trigger();
  ASSERT_EQ(ventana->Datos.DatosModificados, 0);
  ventana.reset();
  // A new name takes the lines along; joining a department that plans
  // already leaves them under their own name, which the search still finds.
  pagina = AbrirPagina(nuevo ? otro : mates);
  ASSERT_NE(pagina, nullptr);
  EXPECT_EQ(pagina->findChild<RejillaTabla*>("DBGridAsigDepart")->Modelo().rowCount(), antes.at(mates));
  std::map<std::string, int> esperado = antes;
  if (nuevo) {
    esperado[otro] = esperado[mates];
    esperado.erase(mates);
  }
  EXPECT_EQ(Planes(), esperado);
  pagina = AbrirPagina(otro);
  ASSERT_NE(pagina, nullptr);
  pagina->findChild<QPushButton*>("BReconstruirDepart")->click();
  EXPECT_EQ(Planes(), esperado);
  EXPECT_EQ(ventana->Datos.DatosModificados, 0);
}

INSTANTIATE_TEST_SUITE_P(, DepartamentoCambiado,
                         ::testing::Values(std::pair{"Matemáticas y Tecnología", true},
                                           std::pair{"Ciencias Geográficas y Biológicas", false}),
                         [](const auto& i) { return i.param.second ? "Renombrado" : "AOtroQuePlanifica"; });

TEST_F(Configuracion, DISABLED_CapturaConDatos) {
  const QString datos = qEnvironmentVariable("VARDES_CAPTURA_DATOS");
  ASSERT_FALSE(datos.isEmpty()) << "VARDES_CAPTURA_DATOS names the data set";
  const fs::path copia = programa / fs::path(datos.toStdString()).filename();
  fs::copy_file(datos.toStdString(), copia);
  dialogos->archivosAbrir.push_back(QString::fromStdString(copia.string()));
  TMainForm& v = Abrir();
  v.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
  v.show();
  test::Esperar(300);
  v.FormActivate();
  Accion("MAbrirDatos0")->trigger();
  test::Esperar(500);
  auto* marco = qobject_cast<TMarcoDatos*>(v.MarcoDatos.data());
  ASSERT_NE(marco, nullptr);
  marco->IrAPagina(PaginaDatos::Profes);
  dialogos->alEjecutar = [&](QDialog* d) {
    if (auto* f = qobject_cast<TFormAnadirRecursos*>(d)) {
      f->findChild<QComboBox*>("wwDBLookupDepartProf")->setEditText(QString::fromUtf8("Música"));
      f->BAnadirBloqueClick();
      Capturar(f, "datos_profesores");
    }
    return int(QDialog::Rejected);
  };
  marco->findChild<QPushButton*>("BAnadirProfes")->click();
  marco->IrAPagina(PaginaDatos::Grupos);
  dialogos->alEjecutar = [&](QDialog* d) {
    if (auto* g = qobject_cast<TFormAnadirGrupo*>(d)) {
      auto* grupos = g->findChild<QTableWidget*>("wwDBGridGrupos");
      if (grupos->rowCount() > 0) grupos->selectRow(0);
      Capturar(g, "datos_grupo");
    }
    return int(QDialog::Rejected);
  };
  marco->findChild<QPushButton*>("BAnadirGrupo")->click();
  marco->IrAPagina(PaginaDatos::Depart);
  if (auto* p = marco->findChild<TPaginaDepart*>()) p->BReconstruirDepartClick();
  Capturar(&v, "datos_departamentos");
}

}  // namespace
}  // namespace vardes::ui::prueba
