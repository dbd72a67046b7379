// The list pages of the solution frame: the unplaced and placed sessions,
// sorting by a column title, the row commands (copy, edit, place or move by a
// run) and the comments page, which the model keeps through a save and a read.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest/QTest>
#include <memory>
#include <string>
#include <vector>

#include "core/archivo_datos.h"
#include "core/colocacion.h"
#include "generation/edicion.h"
#include "platform/text.h"
#include "platform/ui/rejilla_tabla.h"
#include "solution/ui/contexto.h"
#include "solution/ui/form_editar_sesion.h"
#include "solution/ui/marco_soluc.h"
#include "tables/modulo.h"
#include "tests/core/claves_prueba.h"
#include "tests/core/ui/prueba_dialogos.h"
#include "tests/solution/escuela_solucion.h"
#include "tests/support/temp_dir.h"

namespace vardes::ui::prueba {
namespace {

using vardes::prueba::EscuelaSolucion;

// Works the solution frame's list pages on a small school. The fixture replaces what a command
// would start: runs go to a lambda that notes their mode, and dialogs are answered with Rejected
// after the session in the editor is noted. A test switches to a page, which fills its list from
// the model, reads columns as text, calls a command and then checks the model, the noted modes or
// editadaEnEditor. The frame is built from the context, and the context from the model, dialogs
// and main widget, so they are declared in that order and destroyed in reverse.
struct Listas : ::testing::Test {
  EscuelaSolucion s;
  test::TempDir carpeta;
  TDataMod dm{carpeta.path()};
  DialogosPrueba dialogos;
  QWidget principal;
  std::unique_ptr<ContextoSoluciones> c;
  std::unique_ptr<TMarcoSoluc> marco;
  std::vector<std::string> generaciones;
  // -2 means that the editor never opened; -1 would not do, since SesionEditada itself can hold
  // it.
  int editadaEnEditor = -2;

  void SetUp() override {
    s.m.HaySolucion = 1;
    c = std::make_unique<ContextoSoluciones>(s.m, s.cfg, dialogos, &principal);
    c->Tablas = &dm;
    // Every mode is noted, but only "PonerEditada" changes the model, and the ring is counted only
    // if the session could be placed. "MoverEditada" leaves the timetable as it was.
    c->Enlaces.EjecutarGeneracion = [this](const std::string& modo) {
      generaciones.push_back(modo);
      // The run places the edited session (EF of 1A) on Thursday's first hour.
      if (modo == "PonerEditada" && PonerSesion(s.m, s.m.SesionEditada, s.e.Celda(3, 0)))
        ContarAnillo(s.m, s.m.SesionEditada);
    };
    dialogos.alEjecutar = [this](QDialog* d) {
      if (qobject_cast<TFormEditarSesion1*>(d)) editadaEnEditor = s.m.SesionEditada;
      return int(QDialog::Rejected);
    };
    marco = std::make_unique<TMarcoSoluc>(*c);
    marco->resize(900, 500);
    // The title and row clicks need real positions, which the grids have only once the frame is
    // shown and laid out.
    marco->show();
  }

  // The index picks the list: 0 unplaced, 1 placed, 2 fixed, 8 the teachers' information and 9
  // their availability.
  RejillaTabla& Rejilla(int k) { return *marco->RejillasListas[static_cast<std::size_t>(k)]; }
  // A column of the grid, row by row.
  std::vector<std::string> Columna(int k, const char* campo) {
    std::vector<std::string> v;
    ModeloTabla& m = Rejilla(k).Modelo();
    // Texts come from the model, not from painted cells, so hidden or scrolled-out columns can be
    // read as well; trimming keeps padding out of the comparisons.
    for (int f = 0; f < m.rowCount(); ++f) v.push_back(m.Texto(f, m.ColumnaDe(campo)).trimmed().toStdString());
    return v;
  }
  void Otros(const char* tab) {
    // These pages sit two levels deep: the outer tab is chosen first, then the page inside it,
    // found by its object name.
    marco->PageControl->setCurrentWidget(marco->TabOtros);
    marco->PageControlOtros->setCurrentWidget(marco->PageControlOtros->findChild<QWidget*>(tab));
  }
  void ClicTitulo(int k, const char* campo) {
    // Pending layout work is done first, or the title could still move after its position is read.
    // Five pixels into the section keeps the click off its border, where a press would start a
    // resize.
    QApplication::processEvents();
    QHeaderView* h = Rejilla(k).horizontalHeader();
    const int x = h->sectionViewportPosition(Rejilla(k).Modelo().ColumnaDe(campo)) + 5;
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
  }
  using V = std::vector<std::string>;
};

TEST_F(Listas, EachPageShowsItsSessionsWhenShownWithItsTitles) {
  marco->PageControl->setCurrentWidget(marco->TabSinColocar);
  EXPECT_EQ(marco->ListaMostrada, "sincolocar");
  EXPECT_EQ(Columna(0, "ASIG"), (V{"EF"}));
  EXPECT_EQ(Columna(0, "DIAHORA"), (V{"......."}));
  ModeloTabla& m = Rejilla(0).Modelo();
  EXPECT_EQ(m.headerData(m.ColumnaDe("PROFR"), Qt::Horizontal, Qt::DisplayRole).toString(), "Prof.\nReasig");
  // -1 says that this list has no such column at all, unlike CONFLEX below, which exists but is
  // hidden.
  EXPECT_EQ(m.ColumnaDe("POSICION"), -1);
  // Without flexible connections their two columns are not shown.
  EXPECT_TRUE(Rejilla(0).isColumnHidden(m.ColumnaDe("CONFLEX")));
  marco->PageControl->setCurrentWidget(marco->TabColocadas);
  EXPECT_EQ(Columna(1, "ASIG"), (V{"MAT", "LEN", "ING", "ING", "FR", "FR", "REL", "REL"}));
  Otros("TabFijas");
  EXPECT_EQ(marco->ListaMostrada, "fijas");
  EXPECT_EQ(Columna(2, "ASIG"), (V{"LEN"}));
  Otros("TabInfHorProf");
  EXPECT_EQ(marco->ListaMostrada, "infoprof");
  EXPECT_EQ(Columna(8, "PROF"), (V{"PEP", "ANA", "LUI", "*"}));
  // A model changed afterwards reaches a list the next time it is shown.
  s.m.ListaSesiones[s.sMat].Marcas = MARCA_FIJA;
  // The inner tab stood on another page, so this is a real change and refills the list. Choosing a
  // page that is already current would signal nothing.
  Otros("TabFijas");
  EXPECT_EQ(Columna(2, "ASIG"), (V{"MAT", "LEN"}));
}

// Codes of ten letters read whole in every list: the code columns are as
// wide as the widest code they hold in the grid's font.
TEST_F(Listas, TheCodeColumnsOfTheListsShowTenLetterCodesWhole) {
  // The codes are lengthened before any list page is chosen, so the lists fill, and size their
  // columns, with the long ones.
  s.CodigosLargos();
  struct Caso {
    int k;
    std::vector<const char*> campos;
  } casos[] = {{0, {"ASIG", "PROF", "GRUP"}}, {1, {"ASIG", "PROF", "GRUP", "AULA"}}, {8, {"PROF"}}, {9, {"PROF"}}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.k);
    if (caso.k == 0)
      marco->PageControl->setCurrentWidget(marco->TabSinColocar);
    else if (caso.k == 1)
      marco->PageControl->setCurrentWidget(marco->TabColocadas);
    else
      Otros(caso.k == 8 ? "TabInfHorProf" : "TabProfDisp");
    RejillaTabla& g = Rejilla(caso.k);
    ModeloTabla& m = g.Modelo();
    ASSERT_GT(m.rowCount(), 0);
    const QFontMetrics letra(g.font());
    for (const char* campo : caso.campos) {
      const int columna = m.ColumnaDe(campo);
      int largos = 0;
      for (int f = 0; f < m.rowCount(); ++f) {
        const QString texto = m.Texto(f, columna).trimmed();
        // Counting the ten-letter texts keeps the check honest: with short codes alone each width
        // would pass, and the count of 0 fails the test below.
        largos += texto.size() == 10;
        EXPECT_GE(g.columnWidth(columna), letra.horizontalAdvance(texto) + 6) << campo << " " << texto.toStdString();
      }
      EXPECT_GT(largos, 0) << campo;
    }
  }
}

TEST_F(Listas, ATitleClickSortsTheListAndDrawsItsTitleRedUntilAnotherIsClicked) {
  marco->PageControl->setCurrentWidget(marco->TabColocadas);
  ClicTitulo(1, "ASIG");
  EXPECT_EQ(Columna(1, "ASIG"), (V{"FR", "FR", "ING", "ING", "LEN", "MAT", "REL", "REL"}));
  ModeloTabla& m = Rejilla(1).Modelo();
  auto color = [&](const char* campo) {
    return m.headerData(m.ColumnaDe(campo), Qt::Horizontal, Qt::ForegroundRole).value<QColor>();
  };
  EXPECT_EQ(color("ASIG"), QColor(Qt::red));
  EXPECT_EQ(color("GRUP"), QColor(Qt::black));
  // Showing the page again restores the order of filling; the title stays red.
  marco->PageControl->setCurrentWidget(marco->TabSinColocar);
  // Coming back from another page refills the list, so MAT is first again. The red title therefore
  // records the last title clicked, not the present order.
  marco->PageControl->setCurrentWidget(marco->TabColocadas);
  EXPECT_EQ(Columna(1, "ASIG").front(), "MAT");
  EXPECT_EQ(color("ASIG"), QColor(Qt::red));
  ClicTitulo(1, "GRUP");
  EXPECT_EQ(color("ASIG"), QColor(Qt::black));
  // All eight placed sessions are still there, five of 1A before three of 1B.
  EXPECT_EQ(Columna(1, "GRUP"), (V{"1A", "1A", "1A", "1A", "1A", "1B", "1B", "1B"}));
}

TEST_F(Listas, RowCommandsActOnTheSessionOfTheCurrentRow) {
  marco->PageControl->setCurrentWidget(marco->TabColocadas);
  RejillaTabla& g = Rejilla(1);
  // The list stands in its order of filling, MAT then LEN, so row 1 is LEN.
  g.setCurrentIndex(g.Modelo().index(1, 0));  // LEN
  // The inspector follows the current row.
  EXPECT_EQ(s.m.SesionActual, s.sLen);
  marco->MCopiar1Click();
  EXPECT_EQ(s.m.SesionEditada, s.sLen);
  EXPECT_EQ(s.m.IndTextoEditado, -1);
  // Double click edits the row's session.
  g.setCurrentIndex(g.Modelo().index(0, 0));  // MAT
  QApplication::processEvents();
  const QRect r = g.visualRect(g.Modelo().index(0, 1));
  // A cell outside the viewport would receive no click, and the checks below would then fail for
  // the wrong reason.
  ASSERT_TRUE(g.viewport()->rect().contains(r.center()));
  // An item view accepts a double click only on the cell that was last pressed, so a plain click
  // on it comes first.
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, r.center());
  QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(editadaEnEditor, s.sMat);
  EXPECT_EQ(s.m.SesionEditada, s.sMat);
  // "Mover (Generar)" on a placed list moves the row's session.
  g.setCurrentIndex(g.Modelo().index(1, 0));
  marco->MMoverGenerarClick();
  EXPECT_EQ(generaciones, (V{"MoverEditada"}));
  // SesionEditada still held MAT from the double click; LEN here shows that the command took the
  // session of its own row.
  EXPECT_EQ(s.m.SesionEditada, s.sLen);
  // Placing by a run belongs to the unplaced list only.
  marco->MPonerGenerarClick();
  EXPECT_EQ(generaciones.size(), 1u);
}

TEST_F(Listas, PlacingTheUnplacedRowByARunEmptiesTheList) {
  marco->PageControl->setCurrentWidget(marco->TabSinColocar);
  ASSERT_EQ(Columna(0, "ASIG"), (V{"EF"}));
  marco->MPonerGenerarClick();
  EXPECT_EQ(generaciones, (V{"PonerEditada"}));
  EXPECT_EQ(s.m.SesionEditada, s.sEf);
  EXPECT_EQ(s.m.ListaSesiones[s.sEf].Inicio, s.e.Celda(3, 0));
  // No page is switched here: the command itself refreshes the list after the run, and EF is gone
  // because it now has a place.
  EXPECT_TRUE(Columna(0, "ASIG").empty());
  // An empty list has no row session: nothing runs, nothing is edited.
  marco->MPonerGenerarClick();
  marco->MEditar2Click();
  EXPECT_EQ(generaciones.size(), 1u);
  EXPECT_EQ(editadaEnEditor, -2);
}

TEST_F(Listas, RowCommandsOutsideTheListPagesDoNothing) {
  marco->PageControl->setCurrentWidget(marco->TabComent);
  // Cleared first, so that a command that copied some session by mistake would show.
  s.m.SesionEditada = -1;
  marco->MCopiar1Click();
  marco->MEditar2Click();
  marco->MPonerGenerarClick();
  marco->MMoverGenerarClick();
  EXPECT_EQ(s.m.SesionEditada, -1);
  EXPECT_TRUE(generaciones.empty());
  EXPECT_EQ(editadaEnEditor, -2);
}

TEST_F(Listas, ThePopupEnablesItsCommandsOnlyWithASoundSolution) {
  s.m.HayErrores = 1;
  // The popup handlers work out what is enabled at the moment of opening, so they are called by
  // hand, and again after HayErrores changes.
  marco->PopupMenuSinColocarPopup();
  marco->PopupMenuOtrosInformesPopup();
  for (const char* n : {"MEditar2", "MPonerGenerar", "MEditar1", "MMoverGenerar1"})
    EXPECT_FALSE(marco->findChild<QAction*>(n)->isEnabled()) << n;
  // Copying stays possible with errors in the solution, as does the assistant's entry; editing and
  // the direct runs do not.
  for (const char* n : {"MCopiar1", "MCopiar2", "MAsistentePonerGenerar"})
    EXPECT_TRUE(marco->findChild<QAction*>(n)->isEnabled()) << n;
  s.m.HayErrores = 0;
  marco->PopupMenuSinColocarPopup();
  EXPECT_TRUE(marco->findChild<QAction*>("MPonerGenerar")->isEnabled());
}

TEST_F(Listas, CommentsTypedOnThePageReachTheModelAndSurviveASaveAndARead) {
  marco->MostrarVista(VISTA_GRUPO);
  // The comments page takes its resource from the view shown last, so the entity is chosen before
  // the page and appears as "1A" in EdAplicar.
  marco->Vista(VISTA_GRUPO).EntidadActual = s.g1a;
  marco->PageControl->setCurrentWidget(marco->TabComent);
  EXPECT_EQ(marco->EdAplicar->text(), "1A");
  marco->MemoComent->setPlainText("Revisar lunes");
  // The literal is split because "a" is also a hexadecimal digit: unsplit, the escape would run on
  // and swallow it.
  marco->MemoComentIndiv->setPlainText(
      "Tutor\xC3\xAD"
      "a\tmartes");
  // The pattern widens the comment from 1A to each group that begins with 1: both 1A and 1B get
  // it, 2A does not.
  marco->EdAplicar->setText("1*");
  // Nothing is stored while the page is shown.
  EXPECT_STREQ(s.m.ComentarioSoluc, "");
  // Leaving the page is what stores the texts, so this switch must come before the save.
  marco->PageControl->setCurrentWidget(marco->TabColocadas);
  EXPECT_EQ(std::string(s.m.ComentarioSoluc).rfind("Revisar lunes", 0), 0u);

  test::TempDir datos;
  const auto ruta = datos.path() / "ESCUELA.DAT";
  std::string error;
  ASSERT_TRUE(EscribirArchivoDatos(s.m, ruta, &error)) << error;
  // The file is read into a fresh, empty model, so the comments found there can only come from the
  // file.
  auto leido = vardes::prueba::ModeloBase(0, 0, 0);
  ASSERT_TRUE(LeerArchivoDatos(ruta, *leido).ok());
  EXPECT_EQ(std::string(leido->ComentarioSoluc).rfind("Revisar lunes", 0), 0u);
  for (int g : {s.g1a, s.g1b}) {
    // The call returns 1 when the resource has a comment and leaves its text in the model's
    // TextoComentario, which is therefore read before the next call.
    ASSERT_EQ(ComentarioRecurso(*leido, TipoRecurso::Grupo, g), 1) << g;
    // The model holds one byte for each letter: the accented i typed as the UTF-8 pair C3 AD is ED
    // here, and the page turns it back when shown.
    EXPECT_EQ(std::string(leido->TextoComentario)
                  .rfind("Tutor\xED"
                         "a\tmartes",
                         0),
              0u);
  }
  EXPECT_EQ(ComentarioRecurso(*leido, TipoRecurso::Grupo, s.g2a), 0);
  // Shown again, the page reads what the model holds.
  marco->PageControl->setCurrentWidget(marco->TabComent);
  EXPECT_EQ(marco->MemoComentIndiv->toPlainText(), QString::fromUtf8("Tutor\xC3\xAD"
                                                                     "a\tmartes"));
}

}  // namespace
}  // namespace vardes::ui::prueba
