// The data-entry frame as a user meets it: the pages and what each shows, the
// commit when a page is left, sorting by a column title, the record pages and
// their lower grids.
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

#include "tests/entry/ui/prueba_marco.h"

namespace vardes::ui::prueba {
namespace {

using MarcoPaginas = MarcoPrueba;

TEST_F(MarcoPaginas, OpeningFillsTheTablesAndShowsTheSubjectNames) {
  TMarcoDatos& f = Abrir();
  EXPECT_EQ(f.windowTitle(), "Datos");
  auto* pages = Hijo<QTabWidget>("PageControl");
  EXPECT_EQ(pages->currentWidget()->objectName(), "TabNomAsg");
  QStringList visibles;
  for (int i = 0; i < pages->count(); ++i)
    if (pages->isTabVisible(i)) visibles << pages->tabText(i);
  EXPECT_EQ(visibles.join("|"), "Nombres de asig|Profes.|Grupos|Aulas|Asignaturas|Conex.|Coment.");
  EXPECT_EQ(Columna(Rejilla("DBGridNomAsg"), "ABREV"), (QStringList{"FIS", "LEN", "MAT"}));  // by ABREV
  EXPECT_EQ(Columna(Rejilla("DBGridNomAsg"), "N"), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(f.GridActual(), Rejilla("DBGridNomAsg"));
  EXPECT_EQ(dm->TablaAsig->recordCount(), 5);
  EXPECT_EQ(m->ComprobacionActiva, 1);
  // The names page offers insert, delete and search, nothing that needs a selection.
  EXPECT_TRUE(ventana->habilitadas[Orden::Insertar]);
  EXPECT_TRUE(ventana->habilitadas[Orden::Suprimir]);
  EXPECT_TRUE(ventana->habilitadas[Orden::Buscar]);
  EXPECT_FALSE(ventana->habilitadas[Orden::Cortar]);
}

TEST_F(MarcoPaginas, TheTeacherPageShowsTheTeacherAndHisLinesNumbered) {
  TMarcoDatos& f = Abrir();
  Pagina(PaginaDatos::Profes);
  EXPECT_EQ(Hijo<QLineEdit>("wwDBEditAbrevProf")->text(), "JPG");
  RejillaDatos* lineas = Rejilla("DBGridAsigProf");
  EXPECT_EQ(f.GridActual(), lineas);
  EXPECT_EQ(Columna(lineas, "GRUP"), (QStringList{"1A", "1B"}));
  EXPECT_EQ(Columna(lineas, "N"), (QStringList{"1", "2"}));
  // The navigator moves to the next teacher; the lower grid follows.
  Pulsar("wwDBNavigator1Next");
  EXPECT_EQ(Hijo<QLineEdit>("wwDBEditAbrevProf")->text(), "ANA");
  EXPECT_EQ(Columna(lineas, "ASIG"), (QStringList{"LEN", "FIS", "LEN"}));  // in their display order
  // Leaving the teacher page renumbers every line in the teacher page's order (ASIG).
  Pagina(PaginaDatos::Asig);
  EXPECT_EQ(Columna(Rejilla("DBGridAsig"), "ASIG"), (QStringList{"FIS", "LEN", "LEN", "MAT", "MAT"}));
  EXPECT_EQ(Columna(Rejilla("DBGridAsig"), "N"), (QStringList{"1", "2", "3", "4", "5"}));
}

TEST_F(MarcoPaginas, RenamingATeacherReachesHisLinesAndTheLowerGridKeepsThem) {
  Abrir();
  Pagina(PaginaDatos::Profes);
  auto* abrev = Hijo<QLineEdit>("wwDBEditAbrevProf");
  abrev->setText("JPX");
  emit abrev->editingFinished();
  EXPECT_EQ(Abrev(TipoRecurso::Profe, 0), "JPX");
  EXPECT_EQ(text::fieldView(m->ListaAsig[0].Prof), "JPX");
  EXPECT_EQ(text::fieldView(m->ListaAsig[2].Prof), "JPX");
  EXPECT_EQ(text::fieldView(m->ListaAsig[1].Prof), "ANA");
  EXPECT_EQ(Columna(Rejilla("DBGridAsigProf"), "PROF"), (QStringList{"JPX", "JPX"}));
  EXPECT_EQ(m->DatosModificados, 1);
}

TEST_F(MarcoPaginas, ClickingATitleSortsTheLinesAndThePageKeepsIt) {
  TMarcoDatos& f = Abrir();
  Pagina(PaginaDatos::Asig);
  RejillaDatos* r = Rejilla("DBGridAsig");
  emit r->TituloPulsado("PROF");
  EXPECT_EQ(TMarcoDatos::CampoOrdenAsig, "PROF");
  EXPECT_EQ(Columna(r, "PROF"), (QStringList{"ANA", "ANA", "ANA", "JPG", "JPG"}));
  const int prof = r->Modelo().ColumnaDe("PROF");
  EXPECT_EQ(r->Modelo().headerData(prof, Qt::Horizontal, Qt::DisplayRole).toString(), "Prof.\n(abr)");
  EXPECT_EQ(r->Modelo().headerData(prof, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  // A second click orders by the teacher's slot (JPG is slot 0).
  emit r->TituloPulsado("PROF");
  EXPECT_EQ(TMarcoDatos::CampoOrdenAsig, "PROFN");
  EXPECT_EQ(Columna(r, "PROF"), (QStringList{"JPG", "JPG", "ANA", "ANA", "ANA"}));
  EXPECT_EQ(r->Modelo().headerData(prof, Qt::Horizontal, Qt::DisplayRole).toString(), "Prof.\n(num)");
  // "N" sorts nothing.
  emit r->TituloPulsado("N");
  EXPECT_EQ(TMarcoDatos::CampoOrdenAsig, "PROFN");
  (void)f;
  TMarcoDatos::CampoOrdenAsig = "ASIG";
}

TEST_F(MarcoPaginas, AnErrorFreeCommitClearsThePendingChangesAndAFaultyOneKeepsThem) {
  TMarcoDatos& f = Abrir();
  m->DatosModificados = 0;
  Pagina(PaginaDatos::Asig);
  EXPECT_EQ(f.Tablas().CambiosPendientes, 0);
  EXPECT_EQ(m->DatosModificados, 0);  // a commit that changes no value is no change
  // A line naming an unknown group fails the subject-line check on commit.
  RejillaDatos* r = Rejilla("DBGridAsig");
  Escribir(r, 0, "GRUP", "9Z");
  EXPECT_EQ(f.Tablas().CambiosPendientes, 1);
  Pagina(PaginaDatos::NomAsg);
  EXPECT_EQ(m->HayErrores, 1);
  EXPECT_EQ(f.Tablas().CambiosPendientes, 1);
  EXPECT_EQ(m->SesionesAlDia, 0);
}

TEST_F(MarcoPaginas, TheCommentPageKeepsAtMost1190Characters) {
  std::memcpy(m->ComentarioDatos, "Primera\r\nSegunda\r\n", 18);
  Abrir();
  Pagina(PaginaDatos::Coment);
  auto* memo = Hijo<QPlainTextEdit>("MemoComent");
  EXPECT_EQ(memo->toPlainText(), "Primera\nSegunda");  // no empty last line
  EXPECT_FALSE(ventana->fuentes);
  m->DatosModificados = 0;
  memo->setPlainText(QString(1500, 'x'));
  // Typed, the comment is data at once: saving now would keep it.
  EXPECT_EQ(m->DatosModificados, 1);
  EXPECT_EQ(std::strlen(m->ComentarioDatos), 1190u);
  Pagina(PaginaDatos::NomAsg);
  EXPECT_EQ(std::strlen(m->ComentarioDatos), 1190u);
  EXPECT_TRUE(ventana->fuentes);
}

TEST_F(MarcoPaginas, TheRoomPageListsLinesWhoseOnlyRoomItIs) {
  text::copyToField(m->ListaAsig[4].Aula[1], "A1");  // LEN of 1B has two rooms
  Abrir();
  Pagina(PaginaDatos::Aulas);
  EXPECT_EQ(Hijo<QLineEdit>("wwDBEditAbrevAula")->text(), "A1");
  EXPECT_EQ(Columna(Rejilla("DBGridAsigAula"), "GRUP"), (QStringList{"1A", "1B"}));
  Pulsar("wwDBNavigator3Next");
  EXPECT_EQ(Columna(Rejilla("DBGridAsigAula"), "ASIG"), (QStringList{"LEN", "FIS"}));
}

TEST_F(MarcoPaginas, TheTeacherSummaryListsHisSubjectsOfTeachers) {
  m->ProfIndet = 1;
  vardes::prueba::NuevaAsigProf(*m, "MAT", "", "", {{"JPG", 2}});
  m->ListaAsigProf[0].IndProfes[0] = 0;
  Abrir();
  Pagina(PaginaDatos::Profes);
  // The indeterminate teacher comes first; his boxes are off.
  EXPECT_EQ(Hijo<QLineEdit>("wwDBEditAbrevProf")->text(), "*");
  EXPECT_FALSE(Hijo<QLineEdit>("wwDBEditNomProf")->isEnabled());
  Pulsar("wwDBNavigator1Next");
  EXPECT_TRUE(Hijo<QLineEdit>("wwDBEditNomProf")->isEnabled());
  auto* lista = Hijo<QListWidget>("LBAsigProf");
  ASSERT_EQ(lista->count(), 1);
  EXPECT_EQ(lista->item(0)->text(), "2 grups de MAT niv  cur  (0.0 h)");
}

TEST_F(MarcoPaginas, OptionalColumnsAndPagesFollowTheGeneralParameters) {
  Abrir();
  Pagina(PaginaDatos::Asig);
  RejillaDatos* r = Rejilla("DBGridAsig");
  EXPECT_FALSE(r->ColumnaVisible("NCONFLEX"));
  EXPECT_FALSE(r->ColumnaVisible("AULA1"));
  EXPECT_FALSE(Hijo<QTabWidget>("PageControl")->isTabVisible(static_cast<int>(PaginaDatos::AsigProf)));
  m->ConexFlex = 1;
  m->AulaIndet = 1;
  m->ProfIndet = 1;
  marco->TraducirMarco();
  EXPECT_TRUE(r->ColumnaVisible("NCONFLEX"));
  EXPECT_TRUE(r->ColumnaVisible("AULA4"));
  EXPECT_TRUE(Hijo<QTabWidget>("PageControl")->isTabVisible(static_cast<int>(PaginaDatos::AsigProf)));
  const int aula = r->Modelo().ColumnaDe("AULA0");
  EXPECT_TRUE(r->Modelo().headerData(aula, Qt::Horizontal, Qt::DisplayRole).toString().startsWith("Aula1"));
}

}  // namespace
}  // namespace vardes::ui::prueba

namespace vardes::ui::prueba {
namespace {

TEST_F(MarcoPaginas, AfterAnImportTheFrameReadsTheTablesIntoTheModel) {
  Abrir();  // the tables now hold the school
  marco.reset();
  for (int i = 0; i < MaxAsig; ++i) m->ListaAsig[i] = TAsig{};
  m->NumAsig = 0;
  m->NumNomAsg = 0;
  // The import brought a department for ANA.
  dbf::Table& p = dm->TablaProf.T();
  for (p.first(); !p.eof() && p.row().asString("ABREV") != "ANA"; p.next()) {
  }
  ASSERT_FALSE(p.eof());
  p.edit();
  p.field("DEPART").setString("Ciencias");
  ASSERT_TRUE(p.post());
  ventana->tag = 1;
  Abrir();
  EXPECT_EQ(m->NumAsig, 5);
  EXPECT_EQ(m->NumNomAsg, 3);
  EXPECT_EQ(text::fieldView(m->ListaAsig[3].Asig), "FIS");
  EXPECT_EQ(m->ListaAsig[3].IndProfe, 1);
  // Every teacher's department is in the departments table; none is "-".
  std::vector<std::string> deps;
  dbf::Table d(dm->TablaDepart.Ruta());
  for (d.first(); !d.eof(); d.next()) deps.push_back(d.row().asString("DEP"));
  std::sort(deps.begin(), deps.end());
  EXPECT_EQ(deps, (std::vector<std::string>{"-", "Ciencias"}));
  EXPECT_EQ(text::fieldView(m->ListaProfes[0].Depart), "-");
  EXPECT_EQ(m->ComprobacionActiva, 1);
}

}  // namespace
}  // namespace vardes::ui::prueba
