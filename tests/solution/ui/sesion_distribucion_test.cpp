// The session inspector's and editor's connection grids and the inspector's
// free-room box: a room busy at the session's cells is listed last with "X"
// and picking a free one reassigns the block as it is put down; a cell of the
// distribution grid picks its session; the editor lists the lines of the
// session's connection (its own line alone for a plain one) and a change of
// row shows that line's session.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest/QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/dbf/table.h"
#include "platform/text.h"
#include "platform/ui/rejilla_tabla.h"
#include "solution/ui/contexto.h"
#include "solution/ui/form_editar_sesion.h"
#include "solution/ui/form_info_sesion.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/rejilla_distribucion.h"
#include "solution/ui/rejilla_horario.h"
#include "tables/definiciones.h"
#include "tables/modulo.h"
#include "tests/core/ui/prueba_dialogos.h"
#include "tests/solution/escuela_solucion.h"
#include "tests/solution/matriz_conexion.h"
#include "tests/support/temp_dir.h"

namespace vardes::ui::prueba {
namespace {

using vardes::prueba::EscuelaSolucion;

struct Sesiones : ::testing::Test {
  EscuelaSolucion s;
  DialogosPrueba dialogos;
  QWidget principal;
  test::TempDir dir;
  std::unique_ptr<TDataMod> dm;
  std::unique_ptr<ContextoSoluciones> c;
  std::unique_ptr<TMarcoSoluc> marco;

  void SetUp() override {
    s.m.HaySolucion = 1;
    vardes::prueba::MatrizConexion(s.m, 1, {s.lFrA, s.lFrB}, 1, 4);
    dm = std::make_unique<TDataMod>(dir.path());
    EscribirLineas();
    c = std::make_unique<ContextoSoluciones>(s.m, s.cfg, dialogos, &principal);
    c->Tablas = dm.get();
    c->Enlaces.MostrarInspector = [this](QWidget* w) { w->setParent(&principal); };
    dialogos.alEjecutar = [](QDialog*) { return 1; };  // the change dialog: place
    marco = std::make_unique<TMarcoSoluc>(*c);
    marco->resize(900, 500);
    marco->show();
    marco->MostrarVista(VISTA_GRUPO);
    marco->Vista(VISTA_GRUPO).EntidadActual = s.g1a;
  }
  // asig.dbf as the data frame writes it from the model.
  void EscribirLineas() {
    const tablas::DefinicionTabla& d = tablas::Asig();
    dbf::Table::create(dir / "asig.dbf", d.Campos, d.Tags);
    dbf::Table t(dir / "asig.dbf");
    for (int l = 0; l < s.m.NumAsig; ++l) {
      const TAsig& a = s.m.ListaAsig[l];
      t.append();
      t.field("N").setInt(l + 1);
      t.field("ID").setInt(a.Id);
      for (auto [campo, valor] : {std::pair{"ASIG", a.Asig},
                                  {"GRUP", a.Grup},
                                  {"PROF", a.Prof},
                                  {"AULA0", a.Aula[0]},
                                  {"NHORAS", a.NHoras},
                                  {"SESI", a.Sesi}})
        t.field(campo).setString(text::fieldView(valor, LON_ABREV));
      char n[8];
      if (a.NCon != int16_t(VACIO)) {
        std::snprintf(n, sizeof n, "%03d", a.NCon);
        t.field("NCON").setString(n);
      }
      t.post();
    }
  }
  RejillaHorario& Rejilla() { return *marco->RejillaActual(); }
  TFormInfoSesion& Pulsar(int d, int h) {
    QWidget* vp = Rejilla().viewport();
    const QPoint p = Rejilla().RectCelda(d + 1, h + 1).center();
    QTest::mousePress(vp, Qt::LeftButton, {}, p);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, p);
    EXPECT_TRUE(c->Inspector);
    return *c->Inspector;
  }
  static QPoint Centro(RejillaDistribucion& g, int fila, int columna) { return g.Celda(fila, columna).center(); }
  static QStringList Columna(QAbstractItemModel* m, int columna) {
    QStringList v;
    for (int r = 0; r < m->rowCount(); ++r) v << m->index(r, columna).data().toString();
    return v;
  }
};

TEST_F(Sesiones, TheRoomBoxListsFreeRoomsFirstAndAPickedOneReassignsTheBlockAsItIsPutDown) {
  TFormInfoSesion& i = Pulsar(0, 0);  // 1A's MAT block, Monday 1st-2nd, room A1 (full in the 1st hour)
  ASSERT_EQ(s.m.SesionActual, s.sMat);
  QComboBox* aulas = i.Reasignar[2];
  ASSERT_EQ(aulas->objectName(), "wwDBLookupComboDlgAulasLib");
  aulas->setFocus();
  i.wwDBLookupComboDlgAulasLibEnter();
  EXPECT_EQ(Columna(aulas->model(), 0), (QStringList{"LAB", "A1"}));
  EXPECT_EQ(Columna(aulas->model(), 1), (QStringList{"", "X"}));
  EXPECT_EQ(Columna(aulas->model(), 2), (QStringList{"", "Aula uno"}));
  // stocup.dbf holds the same list.
  ASSERT_TRUE(dm->TablaSTOcup.Active());
  EXPECT_EQ(dm->TablaSTOcup->rowCount(), 2);
  aulas->setCurrentIndex(0);
  EXPECT_EQ(aulas->currentText(), "LAB");
  EXPECT_EQ(s.m.SesionEditada, s.sMat);  // a changed box picks the session up
  Rejilla().IrA(4, 1);                   // Thursday 1st
  i.BPonerClick();
  for (int k : {0, 1}) {
    const TSesion& x = s.m.ListaSesiones[s.sMat + k];
    EXPECT_EQ(x.Inicio, s.e.Celda(3, k));
    EXPECT_EQ(x.IndAulaReasig, s.lab);
  }
  // Entering again rebuilds the list from the model: the typed text stays.
  aulas->setEditText("A1");
  i.wwDBLookupComboDlgAulasLibEnter();
  EXPECT_EQ(aulas->currentText(), "A1");
}

TEST_F(Sesiones, TheDistributionGridPicksTheCthSessionOfALineAndAConnectionCellsSession) {
  TFormInfoSesion& i = Pulsar(0, 0);
  RejillaDistribucion& g = *i.DGConex;
  ASSERT_FALSE(g.isHidden());
  EXPECT_EQ(g.Distribucion().Columnas, 2);
  EXPECT_EQ(g.height(), 16);  // one row of 14 pixels
  QTest::mouseClick(&g, Qt::LeftButton, {}, Centro(g, 0, 1));
  EXPECT_EQ(s.m.SesionActual, s.sMat + 1);
  EXPECT_EQ(s.m.SesionEditada, s.sMat + 1);
  EXPECT_TRUE(i.labdh->text().endsWith("2.0")) << i.labdh->text().toStdString();

  Pulsar(2, 4);  // Wednesday 5th: 1A's FR, in connection 1 with 1B's FR
  ASSERT_EQ(s.m.SesionActual, s.sFr);
  EXPECT_EQ(g.Distribucion().Filas, 3);
  QTest::mouseClick(&g, Qt::LeftButton, {}, Centro(g, 0, 0));  // the marks row picks nothing
  EXPECT_EQ(s.m.SesionActual, s.sFr);
  QTest::mouseClick(&g, Qt::LeftButton, {}, Centro(g, 2, 0));
  EXPECT_EQ(s.m.SesionActual, s.sFr + 1);
  EXPECT_EQ(i.labGrup->text(), "1B");
  // A double click copies the shown session.
  s.m.SesionEditada = -1;
  QTest::mouseDClick(&g, Qt::LeftButton, {}, Centro(g, 2, 0));
  EXPECT_EQ(s.m.SesionEditada, s.sFr + 1);
  // Limpiar hides the grid.
  i.BLimpiarClick();
  EXPECT_TRUE(g.isHidden());
}

TEST_F(Sesiones, TheEditorListsTheLinesOfTheConnectionAndARowChangeShowsThatLinesSession) {
  struct Caso {
    int sesion;
    QStringList grupos;
  } casos[] = {{s.sEf, {"1A"}}, {s.sFr, {"1A", "1B"}}};
  for (const Caso& caso : casos) {
    s.m.SesionEditada = caso.sesion;
    TFormEditarSesion1 f(&principal, *c, TipoRecurso::Grupo, s.g1a, 0, 0);
    QAbstractItemModel* filas = f.DBGridAsig->model();
    const int grup = f.DBGridAsig->Modelo().ColumnaDe("GRUP");
    EXPECT_EQ(Columna(filas, grup), caso.grupos);
    EXPECT_EQ(f.DBGridAsig->currentIndex().row(), 0);  // the session's own line
    EXPECT_EQ(f.SesionEdicion, caso.sesion);
  }
  // A row change shows one session of that line.
  s.m.SesionEditada = s.sFr;
  TFormEditarSesion1 f(&principal, *c, TipoRecurso::Grupo, s.g1a, 0, 0);
  f.show();
  f.DBGridAsig->setCurrentIndex(f.DBGridAsig->model()->index(1, 0));
  EXPECT_EQ(f.SesionEdicion, s.sFr + 1);
  EXPECT_EQ(s.m.SesionEditada, s.sFr + 1);
  EXPECT_EQ(f.labGrup->text(), "1B");
  EXPECT_EQ(f.labProf->text(), "ANA");
  EXPECT_EQ(f.DGConex->Distribucion().Conexion, 1);
  EXPECT_EQ(f.DGConex->height(), 1 + 4 + 2 * 10);  // the marks row of 3 pixels, two of 9
}

// The editor's line grid shows codes of ten letters whole.
TEST_F(Sesiones, TheEditorsLineGridShowsTenLetterCodesWhole) {
  for (int l : {s.lFrA, s.lFrB}) {
    TAsig& a = s.m.ListaAsig[l];
    text::copyToField(a.Asig, "FRANC\xC9SAVZ");
    text::copyToField(a.Prof, l == s.lFrA ? "LUISMARTIN" : "ANAGILLOPE");
    text::copyToField(a.Grup, l == s.lFrA ? "1BACHCIENC" : "1BACHHUMAN");
    text::copyToField(a.Aula[0], "LABIDIOMAS");
  }
  EscribirLineas();
  s.m.SesionEditada = s.sFr;
  TFormEditarSesion1 f(&principal, *c, TipoRecurso::Grupo, s.g1a, 0, 0);
  f.show();
  RejillaTabla& g = *f.DBGridAsig;
  ASSERT_EQ(g.Modelo().rowCount(), 2);
  const QFontMetrics letra(g.font());
  for (const char* campo : {"ASIG", "GRUP", "PROF", "AULA0"}) {
    const int columna = g.Modelo().ColumnaDe(campo);
    for (int fila = 0; fila < 2; ++fila) {
      const QString texto = g.Modelo().Texto(fila, columna).trimmed();
      EXPECT_EQ(texto.size(), 10) << campo;
      EXPECT_GE(g.columnWidth(columna), letra.horizontalAdvance(texto) + 6) << campo;
    }
  }
}

TEST_F(Sesiones, TheEditorHidesTheFlexibleColumnsWhenTheyAreNotUsedAndColoursItsCells) {
  for (int flex : {0, 1}) {
    s.m.ConexFlex = flex;
    s.m.SesionEditada = s.sFr;
    TFormEditarSesion1 f(&principal, *c, TipoRecurso::Grupo, s.g1a, 0, 0);
    for (const char* campo : {"NCONFLEX", "NIVELCON"})
      EXPECT_EQ(f.DBGridAsig->isColumnHidden(f.DBGridAsig->Modelo().ColumnaDe(campo)), flex == 0) << campo;
    const QModelIndex asig = f.DBGridAsig->model()->index(0, f.DBGridAsig->Modelo().ColumnaDe("ASIG"));
    const QModelIndex ncon = f.DBGridAsig->model()->index(0, f.DBGridAsig->Modelo().ColumnaDe("NCON"));
    EXPECT_EQ(ncon.data().toString(), "001");
    EXPECT_EQ(ncon.data(Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0, 0));  // connection 1's colour
    EXPECT_NE(asig.data(Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0, 0));
  }
  // Ayuda opens the help's contents page.
  std::filesystem::create_directories(dir / "ayuda");
  test::writeFileBytes(dir / "ayuda" / "indice.html", "<html></html>");
  dm->CarpetaPrograma = dir.path();
  s.m.SesionEditada = s.sEf;
  TFormEditarSesion1 f(&principal, *c, TipoRecurso::Grupo, s.g1a, 0, 0);
  f.BAyuda->click();
  ASSERT_EQ(dialogos.paginas.size(), 1u);
  EXPECT_TRUE(dialogos.paginas[0].toLocalFile().endsWith("indice.html"));
}

}  // namespace
}  // namespace vardes::ui::prueba
