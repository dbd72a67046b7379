// The line commands of the data-entry frame, as a user gives them: insert,
// delete (also a deletion the rules refuse) and recover a line, cut, copy and
// paste through the deposit, duplicate and replicate, the key filter and the
// masks of the line columns, the filter combos and the filter dialog.
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <tuple>

#include "entry/ui/filtro_asig.h"
#include "tests/entry/ui/prueba_marco.h"

namespace vardes::ui::prueba {
namespace {

using MarcoOrdenes = MarcoPrueba;

int LineasUsadas(const Modelo& m) {
  int n = 0;
  for (int i = 0; i < m.NumAsig; ++i) n += m.ListaAsig[i].Id != VACIO;
  return n;
}

TEST_F(MarcoOrdenes, InsertDeleteAndRecoverASubjectLine) {
  TMarcoDatos& f = Abrir();
  Pagina(PaginaDatos::Asig);
  RejillaDatos* r = Rejilla("DBGridAsig");
  r->setCurrentIndex(r->Modelo().index(1, 0));
  f.InsertarLinea();
  EXPECT_EQ(dm->TablaAsig->recordCount(), 6);
  EXPECT_EQ(LineasUsadas(*m), 6);
  // The new line takes the first free slot and the number of the row it was
  // inserted at; the user fills it in.
  const int nueva = Fila(r, "ASIG", ".");
  ASSERT_GE(nueva, 0);
  Escribir(r, nueva, "ASIG", "FIS");
  Escribir(r, nueva, "GRUP", "1A");
  Escribir(r, nueva, "PROF", "JPG");
  EXPECT_EQ(text::fieldView(m->ListaAsig[5].Asig), "FIS");
  EXPECT_EQ(m->ListaAsig[5].IndGrupo, 0);
  EXPECT_EQ(m->ListaAsig[5].IndProfe, 0);
  // Delete the line: it goes from table and model and waits in the deposit.
  r->setCurrentIndex(r->Modelo().index(Fila(r, "ASIG", "FIS"), 0));
  const int antes = Fila(r, "ASIG", "FIS");
  r->setCurrentIndex(r->Modelo().index(antes, 1));
  f.MSuprimirLineaClick();
  EXPECT_EQ(LineasUsadas(*m), 5);
  EXPECT_TRUE(ventana->habilitadas[Orden::Recuperar]);
  EXPECT_EQ(m->DatosModificados, 1);
  f.RecuperarLinea();
  f.RecuperarLinea();  // as often as chosen
  EXPECT_EQ(LineasUsadas(*m), 7);
  EXPECT_EQ(dm->TablaAsig->recordCount(), 7);
}

TEST_F(MarcoOrdenes, AUsedSubjectNameIsDeletedOnlyAfterTheQuestion) {
  TMarcoDatos& f = Abrir();
  RejillaDatos* r = Rejilla("DBGridNomAsg");
  r->setCurrentIndex(r->Modelo().index(Fila(r, "ABREV", "MAT"), 1));
  dialogos->respuestas = {Respuesta::No};
  f.MSuprimirLineaClick();
  ASSERT_EQ(dialogos->cajas.size(), 1u);
  EXPECT_TRUE(dialogos->cajas[0].texto.startsWith("Hay asignaturas que usan este nombre"));
  EXPECT_EQ(dm->TablaNomAsg->recordCount(), 3);
  EXPECT_EQ(m->ListaNomAsg[0].Id, 0);
  dialogos->respuestas = {Respuesta::Si};
  r->setCurrentIndex(r->Modelo().index(Fila(r, "ABREV", "MAT"), 1));
  f.MSuprimirLineaClick();
  EXPECT_EQ(dm->TablaNomAsg->recordCount(), 2);
  EXPECT_EQ(m->ListaNomAsg[0].Id, VACIO);
  EXPECT_EQ(text::fieldView(m->ListaAsig[0].Asig), "-");  // detached from its lines
  EXPECT_FALSE(ventana->habilitadas[Orden::Recuperar]);   // never on the names page
}

TEST_F(MarcoOrdenes, DeletingAUsedTeacherIsRefusedWhenTheUserSaysNo) {
  TMarcoDatos& f = Abrir();
  Pagina(PaginaDatos::Profes);
  ASSERT_EQ(Hijo<QLineEdit>("wwDBEditAbrevProf")->text(), "JPG");
  // "¿Borrar registro actual?" Yes, then the rule's question about his lines: No.
  dialogos->respuestas = {Respuesta::Si, Respuesta::No};
  Pulsar("wwDBNavigator1Delete");
  ASSERT_EQ(dialogos->cajas.size(), 2u);
  EXPECT_EQ(dialogos->cajas[0].texto, QString::fromUtf8("¿Borrar registro actual?"));
  EXPECT_TRUE(dialogos->cajas[1].texto.startsWith("Hay asignaturas que usan este nombre"));
  EXPECT_EQ(dm->TablaProf->recordCount(), 2);
  EXPECT_EQ(m->ListaProfes[0].Id, 0);
  EXPECT_EQ(text::fieldView(m->ListaAsig[0].Prof), "JPG");
  EXPECT_EQ(Hijo<QLineEdit>("wwDBEditAbrevProf")->text(), "JPG");
  // Said Yes, the teacher goes and leaves his lines.
  dialogos->respuestas = {Respuesta::Si, Respuesta::Si};
  Pulsar("wwDBNavigator1Delete");
  EXPECT_EQ(dm->TablaProf->recordCount(), 1);
  EXPECT_EQ(m->ListaProfes[0].Id, VACIO);
  EXPECT_EQ(text::fieldView(m->ListaAsig[0].Prof), "");
  (void)f;
}

TEST_F(MarcoOrdenes, ANewTeachersEmptyLowerGridOffersALineThatGoesIfLeftUntouched) {
  Abrir();
  Pagina(PaginaDatos::Profes);
  Pulsar("wwDBNavigator1Insert");
  EXPECT_EQ(m->NumProfes, 3);
  EXPECT_EQ(Hijo<QLineEdit>("wwDBEditAbrevProf")->text(), "30");  // the new row's defaults
  RejillaDatos* lineas = Rejilla("DBGridAsigProf");
  EXPECT_EQ(lineas->Modelo().rowCount(), 0);
  emit lineas->EntradaRejilla();
  EXPECT_EQ(Columna(lineas, "PROF"), (QStringList{"30"}));
  EXPECT_EQ(LineasUsadas(*m), 6);
  emit lineas->SalidaRejilla();
  EXPECT_EQ(Columna(lineas, "PROF"), QStringList());
  EXPECT_EQ(LineasUsadas(*m), 5);
  // Filled in, it stays.
  emit lineas->EntradaRejilla();
  Escribir(lineas, 0, "ASIG", "MAT");
  emit lineas->SalidaRejilla();
  EXPECT_EQ(Columna(lineas, "ASIG"), (QStringList{"MAT"}));
  EXPECT_EQ(LineasUsadas(*m), 6);
}

TEST_F(MarcoOrdenes, NamesCannotBeDeletedWhileTheyAreLocked) {
  m->NoNuevosNomasgProfGrupAula = 1;
  TMarcoDatos& f = Abrir();
  EXPECT_FALSE(f.OrdenHabilitada(Orden::Suprimir));
  RejillaDatos* r = Rejilla("DBGridNomAsg");
  r->setCurrentIndex(r->Modelo().index(0, 1));
  f.SuprimirLinea(0);  // the rule refuses it silently
  EXPECT_EQ(dm->TablaNomAsg->recordCount(), 3);
  EXPECT_TRUE(dialogos->cajas.empty());
  EXPECT_TRUE(Hijo<QToolButton>("wwDBNavigator1Insert")->isHidden());
}

TEST_F(MarcoOrdenes, LinesCutFromATeacherArePastedIntoAGroup) {
  TMarcoDatos& f = Abrir();
  Pagina(PaginaDatos::Profes);
  RejillaDatos* lineas = Rejilla("DBGridAsigProf");
  lineas->Seleccion = {dm->TablaAsigEstruct->bookmarkAt(0), dm->TablaAsigEstruct->bookmarkAt(1)};
  f.Copiar();
  EXPECT_TRUE(ventana->habilitadas[Orden::Pegar]);
  Pagina(PaginaDatos::Grupos);
  RejillaDatos* grupo = Rejilla("DBGridAsigGrup");
  EXPECT_EQ(Columna(grupo, "ASIG").size(), 2);
  grupo->setCurrentIndex(grupo->Modelo().index(0, 0));
  f.Pegar();
  // Two copies with slots of their own (5 and 6) beside the five lines.
  EXPECT_EQ(LineasUsadas(*m), 7);
  EXPECT_EQ(m->ListaAsig[5].Id, 5);
  EXPECT_EQ(m->ListaAsig[6].Id, 6);
  EXPECT_EQ(text::fieldView(m->ListaAsig[5].Prof), "JPG");
  // Lines of a lower grid do not fit the subject-lines page.
  Pagina(PaginaDatos::Asig);
  f.Pegar();
  EXPECT_EQ(LineasUsadas(*m), 7);
}

TEST_F(MarcoOrdenes, DuplicateAndReplicateALine) {
  TMarcoDatos& f = Abrir();
  Pagina(PaginaDatos::Asig);
  RejillaDatos* r = Rejilla("DBGridAsig");
  r->setCurrentIndex(r->Modelo().index(Fila(r, "ASIG", "FIS"), 1));
  f.MDuplicarLineaClick();
  EXPECT_EQ(Columna(r, "ASIG").count("FIS"), 2);
  EXPECT_EQ(LineasUsadas(*m), 6);
  r->setCurrentIndex(r->Modelo().index(Fila(r, "ASIG", "FIS"), 1));
  f.ReplicarLinea(1);  // to every other teacher: JPG
  EXPECT_EQ(Columna(r, "ASIG").count("FIS"), 3);
  EXPECT_EQ(LineasUsadas(*m), 7);
  bool jpg = false;
  for (int i = 0; i < m->NumAsig; ++i)
    jpg = jpg || (text::fieldView(m->ListaAsig[i].Asig) == "FIS" && text::fieldView(m->ListaAsig[i].Prof) == "JPG");
  EXPECT_TRUE(jpg);
}

TEST_F(MarcoOrdenes, TheHoursColumnTakesAQuoteAsAHalfAndRefusesWhatTheMaskDoesNot) {
  Abrir();
  Pagina(PaginaDatos::Asig);
  RejillaDatos* r = Rejilla("DBGridAsig");
  const QModelIndex i = r->Modelo().index(0, r->Modelo().ColumnaDe("NHORAS"));
  r->setCurrentIndex(i);
  r->edit(i);
  auto* editor = qobject_cast<QLineEdit*>(Editor(r, "NHORAS"));
  ASSERT_NE(editor, nullptr);
  editor->clear();
  for (const QString& k : {QString("1"), QString("\""), QString("x"), QString(" ")}) {
    QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, k);
    QApplication::sendEvent(editor, &e);
  }
  EXPECT_EQ(editor->text(), QString::fromUtf8("1½"));
  emit r->itemDelegate()->commitData(editor);
  emit r->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
  QApplication::processEvents();
  const int linea = static_cast<int>(dm->TablaAsig->rowAt(0).asInt("ID"));
  EXPECT_EQ(text::fieldView(m->ListaAsig[linea].NHoras), "1\xBD");
  // Four digits of students: the mask's message, and the editor opens again
  // with what was typed.
  Escribir(r, 0, "NALUM", "1234");
  QApplication::processEvents();
  ASSERT_FALSE(dialogos->cajas.empty());
  EXPECT_TRUE(dialogos->cajas.back().texto.contains("1234"));
  EXPECT_TRUE(dialogos->cajas.back().texto.contains(QString::fromUtf8("de uno a tres dígitos")));
  auto* otra = qobject_cast<QLineEdit*>(Editor(r, "NALUM"));
  ASSERT_NE(otra, nullptr);
  EXPECT_EQ(otra->text(), "1234");
  EXPECT_EQ(m->ListaAsig[linea].NAlum, 0);
}

TEST_F(MarcoOrdenes, TypingIntoACellReplacesItsText) {
  Abrir();
  Pagina(PaginaDatos::Asig);
  RejillaDatos* r = Rejilla("DBGridAsig");
  const int linea = static_cast<int>(dm->TablaAsig->rowAt(0).asInt("ID"));
  const TAsig& a = m->ListaAsig[linea];
  const struct {
    const char* campo;
    QString tecleo;
    const char* guardado;
  } casos[] = {{"ASIG", "FIS", a.Asig},
               {"GRUP", "1B", a.Grup},
               {"PROF", "ANA", a.Prof},
               {"AULA0", "A2", a.Aula[0]},
               {"NHORAS", "4", a.NHoras}};
  for (const auto& c : casos) {
    const int fila = r->Tabla().rowOf(dm->TablaAsig->bookmarkAt(0));
    r->setCurrentIndex(r->Modelo().index(fila < 0 ? 0 : fila, r->Modelo().ColumnaDe(c.campo)));
    // The first key opens the editor on the cell, the others go into it.
    for (int k = 0; k < c.tecleo.size(); ++k) {
      QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, c.tecleo.mid(k, 1));
      QApplication::sendEvent(k == 0 ? static_cast<QWidget*>(r) : Editor(r, c.campo), &e);
    }
    QWidget* editor = Editor(r, c.campo);
    ASSERT_NE(editor, nullptr) << c.campo;
    emit r->itemDelegate()->commitData(editor);
    emit r->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    QApplication::processEvents();
    EXPECT_EQ(QString::fromLatin1(c.guardado), c.tecleo) << c.campo;
  }
}

TEST_F(MarcoOrdenes, TheFilterCombosNarrowTheLinesAndExcludeTheFilterDialog) {
  TMarcoDatos& f = Abrir();
  Pagina(PaginaDatos::Asig);
  RejillaDatos* r = Rejilla("DBGridAsig");
  auto* prof = Hijo<QComboBox>("CBProfFiltro");
  EXPECT_TRUE(prof->findText("ANA") > 0);
  prof->setEditText("ANA");
  emit prof->lineEdit()->editingFinished();
  QApplication::processEvents();
  EXPECT_EQ(Columna(r, "PROF"), (QStringList{"ANA", "ANA", "ANA"}));
  EXPECT_EQ(Columna(r, "N"), (QStringList{"1", "2", "3"}));
  EXPECT_FALSE(ventana->habilitadas[Orden::Filtro]);
  auto* grupo = Hijo<QComboBox>("CBGrupFiltro");
  grupo->setEditText("1B");
  emit grupo->lineEdit()->editingFinished();
  EXPECT_EQ(Columna(r, "ASIG"), (QStringList{"FIS", "LEN"}));
  // A new line keeps the filter's values, so it stays in sight.
  f.InsertarLinea();
  EXPECT_EQ(Columna(r, "GRUP"), (QStringList{"1B", "1B", "1B"}));
  EXPECT_EQ(Columna(r, "PROF"), (QStringList{"ANA", "ANA", "ANA"}));
  r->setCurrentIndex(r->Modelo().index(Fila(r, "ASIG", "."), 1));
  f.SuprimirLinea(0);  // an empty line would be a fault, which keeps any filter
  prof->setEditText("");
  emit prof->lineEdit()->editingFinished();
  grupo->setEditText("");
  emit grupo->lineEdit()->editingFinished();
  EXPECT_EQ(Columna(r, "ASIG").size(), 5);
  EXPECT_TRUE(ventana->habilitadas[Orden::Filtro]);
  // The filter dialog: lines of MAT; the combos hide while it filters.
  dialogos->alEjecutar = [](QDialog* d) {
    auto* t = d->findChild<QTableWidget*>("TablaCriterios");
    t->item(1, 1)->setText("mat");  // ASIG, letter case ignored
    return QDialog::Accepted;
  };
  f.FiltrarAsig();
  EXPECT_EQ(Columna(r, "ASIG"), (QStringList{"MAT", "MAT"}));
  EXPECT_TRUE(Hijo<QFrame>("Draw3D8")->isHidden());
  EXPECT_EQ(dialogos->cajas.back().texto, "Filtro activado");
  dialogos->alEjecutar = [](QDialog* d) {
    d->findChild<QTableWidget*>("TablaCriterios")->item(1, 1)->setText("");
    return QDialog::Accepted;
  };
  f.FiltrarAsig();
  EXPECT_EQ(dialogos->cajas.back().texto, "Filtro desactivado");
  EXPECT_FALSE(Hijo<QFrame>("Draw3D8")->isHidden());
  EXPECT_EQ(Columna(r, "ASIG").size(), 5);
}

// A key pressed and released in a widget, as typing sends it.
void Tecla(QWidget* w, int tecla, QString texto = {}) {
  QKeyEvent abajo(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
  QApplication::sendEvent(w, &abajo);
  QKeyEvent arriba(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
  QApplication::sendEvent(w, &arriba);
}

// A code typed into a filter combo is the code: the combo does not take it
// for the one of its list that differs from it only in letter case.
TEST_F(MarcoOrdenes, AFilterComboKeepsTheLetterCaseTyped) {
  Abrir();
  Pagina(PaginaDatos::Asig);
  RejillaDatos* r = Rejilla("DBGridAsig");
  for (const char* nombre : {"CBProfFiltro", "CBAsigFiltro"}) {
    SCOPED_TRACE(nombre);
    auto* combo = Hijo<QComboBox>(nombre);
    const QString tecleado = std::string(nombre) == "CBProfFiltro" ? "ana" : "mat";
    combo->lineEdit()->setFocus();
    for (const QChar ch : tecleado)
      Tecla(combo->lineEdit(), Qt::Key_A + (ch.unicode() - QChar(u'a').unicode()), QString(ch));
    Tecla(combo->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(combo->currentText(), tecleado);
    EXPECT_TRUE(Columna(r, "ASIG").isEmpty()) << Columna(r, "ASIG").join(",").toStdString();
    combo->lineEdit()->selectAll();
    Tecla(combo->lineEdit(), Qt::Key_Delete);
    Tecla(combo->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Columna(r, "ASIG").size(), 5);
  }
}

// A school with codes of the full ten characters.
struct MarcoCodigos : MarcoPrueba {
  void Escuela() override {
    MarcoPrueba::Escuela();
    AnadirNomAsg(*m, "BIOLOGIAMW");
    AnadirRecurso(*m, TipoRecurso::Profe, "ALICIAMWMW");
    m->ListaProfes[m->NumProfes - 1].N = 100;
    Linea("BIOLOGIAMW", "1A", "ALICIAMWMW", "A1", "2");
    m->ClavesPendientes = 1;
    Preparacion p;
    AsignaClav(*m, p);
  }
};

TEST_F(MarcoCodigos, CodeColumnsFitTheirCodesInTheFontAndKeepAWidthSetByHand) {
  Abrir();
  Pagina(PaginaDatos::Asig);
  RejillaDatos* r = Rejilla("DBGridAsig");
  QFont grande = r->font();
  grande.setPointSize(grande.pointSize() + 6);
  for (RejillaDatos* g : {r, Rejilla("DBGridNomAsg")}) g->setFont(grande);
  const struct {
    const char* rejilla;
    const char* campo;
    const char* codigo;
  } casos[] = {{"DBGridAsig", "ASIG", "BIOLOGIAMW"},
               {"DBGridAsig", "PROF", "ALICIAMWMW"},
               {"DBGridNomAsg", "ABREV", "BIOLOGIAMW"}};
  for (const auto& c : casos) {
    RejillaDatos* g = Rejilla(c.rejilla);
    EXPECT_GE(g->columnWidth(g->Modelo().ColumnaDe(c.campo)), g->fontMetrics().horizontalAdvance(c.codigo))
        << c.rejilla << " " << c.campo;
  }
  // A width the user gives a column stays when the page is shown again.
  const int grupo = r->Modelo().ColumnaDe("GRUP");
  r->horizontalHeader()->resizeSection(grupo, 211);
  Pagina(PaginaDatos::NomAsg);
  Pagina(PaginaDatos::Asig);
  EXPECT_EQ(r->columnWidth(grupo), 211);
}

}  // namespace
}  // namespace vardes::ui::prueba

namespace vardes::ui::prueba {
namespace {

// The subject lookup of the line grids: every name, or with the exchange
// folder's MATIB.DBF the subjects of the line's level and course.
TEST_F(MarcoOrdenes, TheSubjectLookupFollowsTheOptionalListOfTheExchangeFolder) {
  m->ListaNomAsg[2].Activ = 1;  // FIS is an activity
  auto lista = [&](RejillaDatos* r, int fila) {
    const QModelIndex i = r->Modelo().index(fila, r->Modelo().ColumnaDe("ASIG"));
    r->setCurrentIndex(i);
    r->edit(i);
    auto* combo = qobject_cast<QComboBox*>(Editor(r, "ASIG"));
    QStringList l;
    for (int k = 0; combo && k < combo->count(); ++k) l << combo->itemText(k);
    emit r->itemDelegate()->closeEditor(combo, QAbstractItemDelegate::RevertModelCache);
    QApplication::processEvents();
    return l;
  };
  {
    Abrir();
    Pagina(PaginaDatos::Asig);
    EXPECT_EQ(lista(Rejilla("DBGridAsig"), 0), (QStringList{"FIS", "LEN", "MAT"}));
    marco.reset();
  }
  const std::filesystem::path vtemp = raiz.path() / "VTEMP";
  std::filesystem::create_directories(vtemp);
  dbf::Table::create(vtemp / "MATIB.DBF", {dbf::charField("ABREV", 10), dbf::charField("NIVEL", 5),
                                           dbf::charField("CURSO", 3), dbf::charField("NOMBRE", 40)});
  {
    dbf::Table t(vtemp / "MATIB.DBF");
    for (auto [abrev, nivel, curso] : {std::tuple{"MAT", "ESO", "1"}, {"BIO", "ESO", "1"}, {"LAT", "BAC", "1"}}) {
      t.append();
      t.field("ABREV").setString(abrev);
      t.field("NIVEL").setString(nivel);
      t.field("CURSO").setString(curso);
      t.post();
    }
  }
  Abrir();
  Pagina(PaginaDatos::Asig);
  RejillaDatos* r = Rejilla("DBGridAsig");
  EXPECT_EQ(lista(r, 0), (QStringList{"BIO", "MAT"}));  // group 1B: ESO, 1
  // A line without a group offers only the activities.
  Escribir(r, 0, "GRUP", "");
  EXPECT_EQ(lista(r, 0), (QStringList{"FIS"}));
}

}  // namespace
}  // namespace vardes::ui::prueba
