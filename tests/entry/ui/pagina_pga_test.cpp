// The page "Pr/Gr/As" inside the data frame, and the cell rules of the line
// grids: what the cross table shows of the school, edits made on it reaching
// the subject-lines page and edits made there reaching it.
#include "entry/ui/pagina_pga.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "tests/entry/ui/prueba_marco.h"

namespace vardes::ui::prueba {
namespace {

// Fixture for the cross table. The frame builds its page through a static factory, so the fixture
// installs one for each test and takes it away afterwards. Tests call AbrirPGA() first, because
// the table helpers read the pointer it stores.
class PaginaPGATest : public MarcoPrueba {
 protected:
  void SetUp() override {
    // Set before the base SetUp and long before Abrir(), so the factory is in place when a frame
    // is built.
    TMarcoDatos::FabricaPaginaPGA = [](TMarcoDatos& f) { return new TPaginaPGA(f); };
    MarcoPrueba::SetUp();
    m->PrGrAs = 1;
  }
  void TearDown() override {
    MarcoPrueba::TearDown();
    // The factory is static and would otherwise carry over into tests of other fixtures in the
    // same program.
    TMarcoDatos::FabricaPaginaPGA = nullptr;
  }
  TPaginaPGA& AbrirPGA() {
    Abrir();
    Pagina(PaginaDatos::PGA);
    pagina = Hijo<TPaginaPGA>("PaginaPGA");
    tabla = Hijo<QTableView>("OvcTablePGA");
    return *pagina;
  }
  // Rows and columns count from 1 here, as in ActiveCellChanged and Arrastrar, while the Qt model
  // counts from 0: Texto(2, 2) reads index(1, 1).
  QString Texto(int r, int c) { return tabla->model()->index(r - 1, c - 1).data().toString(); }
  // Flattens the table row by row, so a 2 x 2 table reads as JPG x 1A, JPG x 1B, ANA x 1A, ANA x
  // 1B.
  QStringList Textos() {
    QStringList l;
    for (int r = 1; r <= tabla->model()->rowCount(); ++r)
      for (int c = 1; c <= tabla->model()->columnCount(); ++c) l << Texto(r, c);
    return l;
  }
  QStringList Cabeceras(Qt::Orientation o) {
    QStringList l;
    const int n = o == Qt::Horizontal ? tabla->model()->columnCount() : tabla->model()->rowCount();
    for (int i = 0; i < n; ++i) l << tabla->model()->headerData(i, o).toString();
    return l;
  }
  void Teclear(const char* editor, const QString& texto) {
    auto* e = Hijo<QLineEdit>(editor);
    e->setText(texto);
    // QLineEdit::setText clears the modified flag, so it is set again to make the text look typed
    // by a user.
    e->setModified(true);
    // No focus moves in the test, so the signal that normally follows Enter or leaving the field
    // is sent by hand.
    emit e->editingFinished();
    QApplication::processEvents();
  }

  TPaginaPGA* pagina = nullptr;
  QTableView* tabla = nullptr;
};

TEST_F(PaginaPGATest, TheTabIsOfferedOnlyWithTheOption) {
  m->PrGrAs = 0;
  Abrir();
  auto* pc = Hijo<QTabWidget>("PageControl");
  EXPECT_FALSE(pc->isTabVisible(static_cast<int>(PaginaDatos::PGA)));
  // The first frame is destroyed before the option changes, so the second Abrir() builds its tabs
  // with the new value.
  marco.reset();
  m->PrGrAs = 1;
  Abrir();
  EXPECT_TRUE(Hijo<QTabWidget>("PageControl")->isTabVisible(static_cast<int>(PaginaDatos::PGA)));
}

TEST_F(PaginaPGATest, ShowsTeachersByGroupsWithTheSubjectOfEachCell) {
  TPaginaPGA& p = AbrirPGA();
  EXPECT_EQ(Cabeceras(Qt::Vertical), (QStringList{"JPG", "ANA"}));
  EXPECT_EQ(Cabeceras(Qt::Horizontal), (QStringList{"1A", "1B"}));
  // ANA x 1B holds FIS and LEN: the later line shows.
  EXPECT_EQ(Textos(), (QStringList{"MAT", "MAT", "LEN", "LEN"}));
  p.ActiveCellChanged(2, 2);
  EXPECT_EQ(tabla->model()->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(Hijo<QLineEdit>("EdNHoras")->text(), "2");
  EXPECT_EQ(Hijo<QComboBox>("wwDBLookupComboDlgAsig2")->currentText(), "LEN");
  // Teacher and group are fixed by the cell's row and column, so only the subject, the third kind,
  // can be chosen.
  EXPECT_TRUE(Hijo<QComboBox>("wwDBLookupComboDlgAsig2")->isEnabled());
  EXPECT_FALSE(Hijo<QComboBox>("wwDBLookupComboDlgProf2")->isEnabled());
  Hijo<QPushButton>("BOtraAsig")->click();
  EXPECT_EQ(Texto(2, 2), "FIS");
  // Subjects on the columns: the third kind is the group.
  Hijo<QToolButton>("BAsigColum")->click();
  // The subject names in the order of their page (by abbreviation).
  EXPECT_EQ(Cabeceras(Qt::Horizontal), (QStringList{"FIS", "LEN", "MAT"}));
  // Read by rows: JPG has only MAT, in 1A and 1B, and the later line shows 1B. ANA has FIS in 1B
  // and LEN in both groups, again showing 1B.
  EXPECT_EQ(Textos(), (QStringList{"", "", "1B", "1B", "1B", ""}));
  // The same kind on both axes springs back.
  Hijo<QToolButton>("BAsigFilas")->click();
  // Subjects already stand on the columns, so the rows refuse them and the teachers' button stays
  // checked.
  EXPECT_TRUE(Hijo<QToolButton>("BProfFilas")->isChecked());
}

TEST_F(PaginaPGATest, AnEditOnTheCrossTableReachesTheSubjectLinesPage) {
  TPaginaPGA& p = AbrirPGA();
  p.ActiveCellChanged(2, 2);
  Teclear("EdNHoras", "4");
  Teclear("EdSesion", "22");
  EXPECT_EQ(text::fieldView(m->ListaAsig[4].NHoras), "4");
  Pagina(PaginaDatos::Asig);
  RejillaDatos* r = Rejilla("DBGridAsig");
  // The pattern just typed is the key that finds the edited row.
  const int fila = Fila(r, "SESI", "22");
  ASSERT_GE(fila, 0);
  EXPECT_EQ(Celda(r, fila, "ASIG"), "LEN");
  EXPECT_EQ(Celda(r, fila, "GRUP"), "1B");
  EXPECT_EQ(Celda(r, fila, "NHORAS"), "4");
}

TEST_F(PaginaPGATest, AnEditOnTheSubjectLinesPageShowsOnTheCrossTable) {
  Abrir();
  Pagina(PaginaDatos::Asig);
  RejillaDatos* r = Rejilla("DBGridAsig");
  const int fila = Fila(r, "ASIG", "FIS");
  ASSERT_GE(fila, 0);
  Escribir(r, fila, "GRUP", "1A");
  Pagina(PaginaDatos::PGA);
  // This test opens the frame without AbrirPGA(), so it must set the table pointer before Textos()
  // uses it.
  tabla = Hijo<QTableView>("OvcTablePGA");
  // FIS now stands for ANA x 1A, above LEN's slot there.
  EXPECT_EQ(Textos(), (QStringList{"MAT", "MAT", "FIS", "LEN"}));
}

TEST_F(PaginaPGATest, ANewLineInACellTakesTheTypedFieldsAndReachesTheTable) {
  TPaginaPGA& p = AbrirPGA();
  p.ActiveCellChanged(1, 1);
  Hijo<QPushButton>("BNuevaAsig")->click();
  // The cell looks empty, but MAT 1A stays in the model: the count below is still 5.
  EXPECT_EQ(Texto(1, 1), "");
  Teclear("EdNHoras", "2");
  EXPECT_EQ(m->NumAsig, 5) << "field edits in an empty cell wait for the subject";
  auto* asig = Hijo<QComboBox>("wwDBLookupComboDlgAsig2");
  asig->setCurrentIndex(asig->findText("FIS"));
  // setCurrentIndex does not emit activated, which QComboBox sends only for a choice by the user.
  emit asig->activated(asig->currentIndex());
  QApplication::processEvents();
  ASSERT_EQ(m->NumAsig, 6);
  EXPECT_EQ(text::fieldView(m->ListaAsig[5].Asig), "FIS");
  // Nobody typed the teacher or the group: they come from the active cell, JPG x 1A, while the
  // hours are those typed before the line existed.
  EXPECT_EQ(text::fieldView(m->ListaAsig[5].Prof), "JPG");
  EXPECT_EQ(text::fieldView(m->ListaAsig[5].Grup), "1A");
  EXPECT_EQ(text::fieldView(m->ListaAsig[5].NHoras), "2");
  EXPECT_EQ(Texto(1, 1), "FIS");
  Pagina(PaginaDatos::Asig);
  EXPECT_EQ(dm->TablaAsig->recordCount(), 6);
  EXPECT_EQ(m->ListaAsig[5].IndNomAsg, 2) << "the commit resolved the new line";
}

TEST_F(PaginaPGATest, DraggingALineMovesItToTheTargetsTeacherAndGroup) {
  TPaginaPGA& p = AbrirPGA();
  p.Arrastrar(1, 1, 2, 1);  // MAT 1A JPG to ANA x 1A
  EXPECT_EQ(Texto(2, 1), "MAT");
  EXPECT_EQ(Texto(1, 1), "");
  EXPECT_EQ(text::fieldView(m->ListaAsig[0].Prof), "ANA");
  EXPECT_EQ(m->DatosModificados, 1);
  Pagina(PaginaDatos::Asig);
  RejillaDatos* r = Rejilla("DBGridAsig");
  EXPECT_EQ(Fila(r, "PROF", "JPG") >= 0, true) << "MAT 1B keeps its teacher";
  const int fila = Fila(r, "ASIG", "MAT");
  ASSERT_GE(fila, 0);
}

TEST_F(PaginaPGATest, TheFramesEditCommandsActOnTheActiveCell) {
  TPaginaPGA& p = AbrirPGA();
  p.ActiveCellChanged(1, 1);
  EXPECT_TRUE(ventana->habilitadas[Orden::Cortar]);
  EXPECT_TRUE(ventana->habilitadas[Orden::Copiar]);
  marco->Copiar();
  EXPECT_TRUE(ventana->habilitadas[Orden::Pegar]);
  p.ActiveCellChanged(1, 2);
  marco->Pegar();  // MAT 1A JPG copied onto JPG x 1B
  ASSERT_EQ(m->NumAsig, 6);
  EXPECT_EQ(text::fieldView(m->ListaAsig[5].Grup), "1B");
  EXPECT_EQ(marco->LineaActivaPGA(), 5) << "the line the preference panel follows";
  marco->Borrar();
  // Clearing empties the line's fields but leaves its slot in the list, so index 5 can still be
  // read here.
  EXPECT_EQ(text::fieldView(m->ListaAsig[5].Asig), "");
  EXPECT_EQ(Texto(1, 2), "") << "clearing does not bring the next line forward";
  EXPECT_FALSE(ventana->habilitadas[Orden::Cortar]) << "an empty cell has nothing to cut";
  // Cut brings the cell's next line forward.
  p.ActiveCellChanged(2, 2);
  marco->Cortar();
  EXPECT_EQ(Texto(2, 2), "FIS");
  Pagina(PaginaDatos::Asig);
  // Five lines, plus the pasted one, less the cleared and the cut ones, make 4. The table is
  // counted after the change of page.
  EXPECT_EQ(dm->TablaAsig->recordCount(), 4) << "the cleared and the cut lines are gone";
}

// ------------------------------------------------------------- cell rules

TEST_F(PaginaPGATest, LeavingTheHoursCellWithoutAPatternProposesTheDefault) {
  Abrir();
  Pagina(PaginaDatos::Asig);
  RejillaDatos* r = Rejilla("DBGridAsig");
  const int fila = Fila(r, "ASIG", "FIS");
  // Hours and pattern emptied (with no hours the rule stays out), then the
  // hours typed.
  Escribir(r, fila, "NHORAS", "");
  Escribir(r, fila, "SESI", "");
  // Five hours with no pattern should give five single sessions, "11111", once the cursor leaves
  // the cell.
  Escribir(r, fila, "NHORAS", "5");
  EXPECT_EQ(Celda(r, fila, "SESI"), "") << "not while the cursor stays on the hours";
  // Moving the current cell to another column is what triggers the rule; writing the value alone
  // does not.
  r->setCurrentIndex(r->Modelo().index(fila, r->Modelo().ColumnaDe("TIPO")));
  QApplication::processEvents();
  EXPECT_EQ(Celda(r, fila, "SESI"), "11111");
  EXPECT_EQ(text::fieldView(m->ListaAsig[3].Sesi), "11111");
  // A typed pattern stays.
  Escribir(r, fila, "SESI", "221");
  r->setCurrentIndex(r->Modelo().index(fila, r->Modelo().ColumnaDe("NHORAS")));
  QApplication::processEvents();
  EXPECT_EQ(Celda(r, fila, "SESI"), "221");
}

TEST_F(PaginaPGATest, ADotSubjectBecomesADashOnLeavingTheCell) {
  Abrir();
  Pagina(PaginaDatos::Asig);
  RejillaDatos* r = Rejilla("DBGridAsig");
  const int fila = Fila(r, "ASIG", "FIS");
  Escribir(r, fila, "ASIG", ".");
  // The replacement happens on leaving the cell, so the cursor moves to another column of the same
  // row first.
  r->setCurrentIndex(r->Modelo().index(fila, r->Modelo().ColumnaDe("GRUP")));
  QApplication::processEvents();
  EXPECT_EQ(Celda(r, Fila(r, "GRUP", "1B"), "ASIG").isEmpty(), false);
  // The row is searched again by its new value, since the edit may have changed its place in the
  // grid.
  EXPECT_GE(Fila(r, "ASIG", "-"), 0);
  EXPECT_EQ(Fila(r, "ASIG", "."), -1);
}

}  // namespace
}  // namespace vardes::ui::prueba
