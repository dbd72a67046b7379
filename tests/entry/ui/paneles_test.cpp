// The side panels of the data frame as a user meets them: the preference panel
// painted with the mouse and written through the clause wizard, the colour
// panel, the distribution panel on a flexible connection, the preference
// summary, and which panel shows on which page.
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/preferencias.h"
#include "entry/ui/pagina_pga.h"
#include "entry/ui/panel_asistente.h"
#include "entry/ui/panel_marco.h"
#include "entry/ui/panel_respref.h"
#include "prueba_marco.h"

namespace vardes::ui::prueba {
namespace {

void Raton(QWidget* w, QEvent::Type tipo, QPoint p, Qt::MouseButton boton = Qt::LeftButton) {
  // Qt reports in buttons() the buttons still held after the event, so a release carries none
  // while a press or a move carries the pressed one.
  const Qt::MouseButtons botones = tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(boton);
  QMouseEvent e(tipo, QPointF(p), w->mapToGlobal(QPointF(p)), boton, botones, Qt::NoModifier);
  // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
  QApplication::sendEvent(w, &e);
}
void Clic(QWidget* w, QPoint p, Qt::MouseButton boton = Qt::LeftButton) {
  Raton(w, QEvent::MouseButtonPress, p, boton);
  Raton(w, QEvent::MouseButtonRelease, p, boton);
}
// A drag through the given points.
void Arrastrar(QWidget* w, std::initializer_list<QPoint> puntos) {
  auto it = puntos.begin();
  Raton(w, QEvent::MouseButtonPress, *it);
  QPoint ultimo = *it;
  for (++it; it != puntos.end(); ++it) {
    Raton(w, QEvent::MouseMove, *it);
    ultimo = *it;
  }
  Raton(w, QEvent::MouseButtonRelease, ultimo);
}

class PanelesPrueba : public MarcoPrueba {
 protected:
  void SetUp() override {
    MarcoPrueba::SetUp();
    huesped = std::make_unique<QWidget>();
    huesped->setObjectName("PanelInfo");
    // The layout belongs to the widget passed to it, so nothing here has to delete it.
    new QVBoxLayout(huesped.get());
    // The lambda captures the fixture, so it must not outlive it: TearDown resets the factory. The
    // callback records the visibility that the panels ask of their host.
    TMarcoDatos::FabricaPaneles = [this](TMarcoDatos& f) -> std::unique_ptr<PanelesMarco> {
      return std::make_unique<PanelesDatos>(f, huesped.get(), [this](bool v) { huespedVisible = v; });
    };
    TMarcoDatos::FabricaPaginaResPref = [](TMarcoDatos& f) -> QWidget* { return new TabResPref(f); };
  }
  void TearDown() override {
    // The base teardown runs while the host widget still exists, because the panels were given a
    // plain pointer to it; the host is released last.
    MarcoPrueba::TearDown();
    TMarcoDatos::FabricaPaneles = nullptr;
    TMarcoDatos::FabricaPaginaResPref = nullptr;
    // One test below installs this factory itself, and clearing it here covers that case even when
    // the test stops at a failed ASSERT.
    TMarcoDatos::FabricaPaginaPGA = nullptr;
    // The tests' wizard handlers capture local variables by reference, so none may remain after
    // the test body ends.
    TFormPref::AbrirAsistente = nullptr;
    huesped.reset();
  }
  // The cast holds because the factory set in SetUp builds a PanelesDatos for every frame of this
  // fixture.
  PanelesDatos& Paneles() { return static_cast<PanelesDatos&>(marco->Paneles()); }
  TFormPref& Pref() {
    TFormPref* p = Paneles().FormPref();
    // EXPECT is used because the fatal ASSERT macros need a function returning void.
    EXPECT_NE(p, nullptr);
    return *p;
  }
  // Returns a reference into the model, so tests can both prepare and inspect the record. An
  // unknown code records a failure and falls back to the first teacher, and with a repeated code
  // the first match wins.
  TRecurso& Profe(const char* abrev) {
    for (int i = 0; i < m->NumProfes; ++i)
      if (std::string(m->ListaProfes[i].Abrev) == abrev) return m->ListaProfes[i];
    ADD_FAILURE() << abrev;
    return m->ListaProfes[0];
  }
  // The teacher the teachers page stands on.
  std::string ProfeActual() { return dm->TablaProf->row().asString("ABREV"); }

  std::unique_ptr<QWidget> huesped;
  // The last visibility requested for the host through the callback given to the panels.
  bool huespedVisible = false;
};

TEST_F(PanelesPrueba, PaintedCellsAndTheWizardsClausesReachTheTeacherAndReadBackAlike) {
  Abrir();
  Pagina(PaginaDatos::Profes);
  ASSERT_TRUE(Paneles().FormPref());
  EXPECT_FALSE(Pref().isHidden());
  EXPECT_TRUE(huespedVisible);
  const std::string abrev = ProfeActual();
  ASSERT_EQ(abrev, "JPG");
  auto* titulo = Pref().findChild<QLabel*>("LProf");
  ASSERT_NE(titulo, nullptr);
  EXPECT_TRUE(titulo->text().contains("JPG"));
  RejillaPref* rejilla = Pref().Rejilla(SeccionPref::Prof);
  ASSERT_EQ(rejilla->objectName(), "gridPrefProf");
  // Drag over Monday's and Tuesday's first hour with the legend's "x".
  Arrastrar(rejilla, {rejilla->Rectangulo(1, 1).center(), rejilla->Rectangulo(1, 3).center()});
  TRecurso& jpg = Profe("JPG");
  // Cuadro holds two half hours for each of the six hours, so a day takes 12 characters. Monday's
  // first hour is at 0 and 1, Tuesday's at 12 and 13.
  EXPECT_EQ(std::string(jpg.Cuadro, 14), "xx..........xx");
  // The legend's "p" paints the next cell; the right button clears one.
  auto* leyenda = Pref().findChild<LeyendaPref*>("ImagePref");
  ASSERT_NE(leyenda, nullptr);
  EXPECT_EQ(leyenda->width(), 82);
  // Each code in the legend is 11 pixels wide, so x = 16 falls in the second one.
  Clic(leyenda, QPoint(1 * 11 + 5, 8));
  Clic(rejilla, rejilla->Rectangulo(2, 1).center());
  Clic(rejilla, rejilla->Rectangulo(1, 3).center(), Qt::RightButton);
  // Monday's second hour takes positions 2 and 3, which become "pp", and Tuesday's 12 and 13 are
  // back to dots.
  EXPECT_EQ(std::string(jpg.Cuadro, 14), "xxpp..........");

  // The wizard: Wednesday and Friday, "p", hours 1 to 3.
  std::string recibido;
  // Drives a real wizard from code instead of waiting for a user: it loads the text received, sets
  // the controls and returns the composed text as the accepted answer.
  TFormPref::AbrirAsistente = [&](QWidget* padre, const std::string& texto) -> std::optional<std::string> {
    recibido = texto;
    TFormPrefAsist d(*m, padre);
    d.PonerMuestra(texto);
    d.findChild<QCheckBox*>("CBMierc")->click();
    d.findChild<QCheckBox*>("CBViernes")->click();
    // Choosing single days has released the every-day choice, so the clause is made for those days
    // alone.
    EXPECT_FALSE(d.findChild<QCheckBox*>("CBTodosDias")->isChecked());
    d.findChild<QRadioButton*>("RGTipo2")->click();
    d.findChild<QLineEdit*>("EdDesde")->setText("1");
    d.findChild<QLineEdit*>("EdHasta")->setText("3");
    d.findChild<QPushButton*>("BAnadir")->click();
    return d.Muestra();
  };
  Pref().findChild<QPushButton*>("BAsistente")->click();
  // Painted cells live in Cuadro and are not part of the clause text, so the wizard starts from an
  // empty string.
  EXPECT_EQ(recibido, "");
  const QString texto = Pref().Texto(SeccionPref::Prof)->toPlainText();
  // One clause is written for each chosen day, X for Wednesday and V for Friday, with the same
  // code and range.
  EXPECT_EQ(texto, "Xp(1,3),Vp(1,3)");
  // The record holds what the text reads as; the grid shows what it paints.
  char codigo[LON_PREF];
  std::string t = texto.toStdString();
  // Encodes the displayed text separately with the core routine, so the record can be compared
  // with what that text means.
  TextoAPref(codigo, t, m->Dias, m->Horas);
  EXPECT_STREQ(jpg.Pref, codigo);
  const EdicionPref& e = Pref().Edicion();
  for (int fila = 1; fila <= 6; ++fila)
    for (int col : {1, 5, 9}) {
      // Columns 1, 5 and 9 are the first halves of Monday, Wednesday and Friday. The range (1,3)
      // runs from the end of hour 1 to the end of hour 3, so it covers rows 2 and 3. Monday keeps
      // its painted "x" and "p" in rows 1 and 2, and the other cells show a dot.
      const char esperado =
          (col == 5 || col == 9) && fila >= 2 && fila <= 3 ? 'p' : (col == 1 && fila <= 2 ? "xp"[fila - 1] : '.');
      EXPECT_EQ(e.CodigoMostrado(SeccionPref::Prof, IndiceCelda(fila, col, 6)), esperado) << fila << "," << col;
    }
  // Loaded again from the record: the same text and the same grid.
  marco->ActualizarPref();
  EXPECT_EQ(Pref().Texto(SeccionPref::Prof)->toPlainText(), texto);
  EXPECT_EQ(e.CodigoMostrado(SeccionPref::Prof, IndiceCelda(3, 9, 6)), 'p');
  EXPECT_EQ(m->DatosModificados, 1);
}

TEST_F(PanelesPrueba, TypedCodesAreStoredSmallAndACellUnderAClauseComesBack) {
  Abrir();
  Pagina(PaginaDatos::Profes);
  Pref().SeccionActiva(SeccionPref::Prof, false);
  Pref().Texto(SeccionPref::Prof)->setPlainText("Jz(0,1)");
  // Leaving the text box is what commits the clause; setting the text alone is not relied on.
  Pref().EditPrefExit();
  RejillaPref* rejilla = Pref().Rejilla(SeccionPref::Prof);
  Clic(rejilla, rejilla->Rectangulo(1, 1).center(), Qt::RightButton);  // the cursor on Monday, hour 1
  auto tecla = [&](int key, const QString& texto) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, texto);
    QApplication::sendEvent(rejilla, &e);
  };
  tecla(Qt::Key_X, "X");
  TRecurso& jpg = Profe("JPG");
  EXPECT_EQ(jpg.Cuadro[0], 'x');
  EXPECT_EQ(jpg.Cuadro[1], 'x');  // half hours off: both halves of the hour
  // The cursor moved on to Tuesday; a space cycles there without moving.
  EXPECT_EQ(rejilla->Columna, 3);
  tecla(Qt::Key_Space, " ");
  tecla(Qt::Key_Space, " ");
  // Two presses of the space take the empty cell to "x". Position 12 is Tuesday's first half hour.
  EXPECT_EQ(jpg.Cuadro[12], 'x');
  EXPECT_EQ(rejilla->Columna, 3);
  // Thursday's first hour is under the clause: it shows "z" again, the record keeps its code.
  rejilla->Columna = 7;
  tecla(Qt::Key_P, "p");
  EXPECT_EQ(Pref().Edicion().CodigoMostrado(SeccionPref::Prof, 36), 'z');
  // The painted code hides the clause only in the grid's own layer: typing "p" here leaves the
  // record's cell empty and the clause's "z" showing.
  EXPECT_EQ(jpg.Cuadro[36], '.');
}

// Two teachers of one code, from a file: the jump from "Abreviatura repetida
// en nº 3" shows the third teacher on the page and on the panel, and a cell
// painted there is the third teacher's.
TEST_F(PanelesPrueba, AfterAJumpToARepeatedCodeThePanelFollowsTheRecordByItsNumber) {
  // The new teacher gets index 2 and shares its code with index 0, so a lookup by code would reach
  // the wrong record.
  AnadirRecurso(*m, TipoRecurso::Profe, "JPG");
  m->ListaProfes[2].N = 30;
  // Different names make it possible to tell which of the two equal codes the page and the panel
  // are showing.
  text::copyToField(m->ListaProfes[2].Nombre, "SEGUNDO");
  text::copyToField(m->ListaProfes[0].Nombre, "PRIMERO");
  m->ComprobacionActiva = 1;
  Abrir();
  marco->ComprobarDatos();
  auto* lista = Hijo<RejillaTabla>("gridErrores");
  int fila = -1;
  for (int i = 0; i < lista->Modelo().rowCount(); ++i)
    if (lista->Modelo().Texto(i, 0).startsWith(QString::fromUtf8("Abreviatura repetida en nº 3"))) fila = i;
  ASSERT_GE(fila, 0);
  // The double-click handler acts on the current row, so the row of the error is selected first.
  lista->setCurrentIndex(lista->Modelo().index(fila, 0));
  marco->gridErroresDblClick();
  ASSERT_EQ(marco->PaginaActual(), PaginaDatos::Profes);
  EXPECT_EQ(Hijo<QLineEdit>("wwDBEditNomProf")->text(), "SEGUNDO");
  auto* titulo = Pref().findChild<QLabel*>("LProf");
  ASSERT_NE(titulo, nullptr);
  EXPECT_TRUE(titulo->text().contains("SEGUNDO")) << titulo->text().toStdString();
  RejillaPref* rejilla = Pref().Rejilla(SeccionPref::Prof);
  Arrastrar(rejilla, {rejilla->Rectangulo(1, 1).center()});
  // Both records share a code, so the check needs both halves: the third teacher's cell changed
  // and the first teacher's did not.
  EXPECT_EQ(m->ListaProfes[2].Cuadro[0], 'x');
  EXPECT_EQ(m->ListaProfes[0].Cuadro[0], '.');
}

TEST_F(PanelesPrueba, AClauseTheWizardCannotComposeIsShownAndKept) {
  Abrir();
  Pagina(PaginaDatos::Profes);
  Pref().SeccionActiva(SeccionPref::Prof, false);
  Pref().Texto(SeccionPref::Prof)->setPlainText("alt,lx(0,2)");
  Pref().EditPrefExit();
  // On commit the text comes back in its normal spelling, with "alt,lx" turned into "Alt,Lx".
  EXPECT_EQ(Pref().Texto(SeccionPref::Prof)->toPlainText(), "Alt,Lx(0,2)");
  QString muestra;
  TFormPref::AbrirAsistente = [&](QWidget* padre, const std::string& texto) -> std::optional<std::string> {
    TFormPrefAsist d(*m, padre);
    d.PonerMuestra(texto);
    muestra = d.findChild<QLineEdit*>("EdMuestra")->text();
    d.findChild<QCheckBox*>("CBLunes")->click();
    d.findChild<QRadioButton*>("RGTipo0")->click();
    d.findChild<QLineEdit*>("EdDesde")->setText("5");
    d.findChild<QLineEdit*>("EdHasta")->setText("6");
    d.findChild<QPushButton*>("BAnadir")->click();
    return d.Muestra();
  };
  Pref().SeccionActiva(SeccionPref::Prof, false);
  Pref().findChild<QPushButton*>("BAsistente")->click();
  EXPECT_EQ(muestra, "Alt,Lx(0,2)");
  // The new clause is appended after a comma and "Alt" is left untouched, although the wizard has
  // no control used here to compose it. The range (5,6) is the sixth hour alone.
  EXPECT_EQ(Pref().Texto(SeccionPref::Prof)->toPlainText(), "Alt,Lx(0,2),Lz(5,6)");
}

TEST_F(PanelesPrueba, EachPageShowsItsOwnPanel) {
  Abrir();
  Pagina(PaginaDatos::Profes);
  ASSERT_TRUE(Paneles().FormPref());
  Pagina(PaginaDatos::NomAsg);
  // The panel is hidden and not destroyed: Pref() still finds it after the page has changed.
  EXPECT_TRUE(Pref().isHidden());
  ASSERT_TRUE(Paneles().FormColorNomAsg());
  EXPECT_FALSE(Paneles().FormColorNomAsg()->isHidden());
  Pagina(PaginaDatos::Conex);
  EXPECT_TRUE(Paneles().FormColorNomAsg()->isHidden());
  ASSERT_TRUE(Paneles().FormDistriConex());
  EXPECT_FALSE(Paneles().FormDistriConex()->isHidden());
  Pagina(PaginaDatos::ResPref);
  EXPECT_TRUE(Paneles().FormDistriConex()->isHidden());
  // The preference summary has no side panel, so the host itself is asked to hide and gives its
  // room back.
  EXPECT_FALSE(huespedVisible);
  // The subject lines: the line, its group, teacher and room.
  Pagina(PaginaDatos::Asig);
  EXPECT_FALSE(Pref().isHidden());
  // Refreshes the sections from the current line before they are inspected.
  marco->ActualizarPref();
  const EdicionPref& e = Pref().Edicion();
  EXPECT_TRUE(e.Seccion(SeccionPref::Asig).Visible);
  EXPECT_TRUE(e.Seccion(SeccionPref::Prof).Visible);
  EXPECT_TRUE(Pref().findChild<QLabel*>("LAsig")->text().startsWith("Asignatura:"));
}

TEST_F(PanelesPrueba, OnTheCrossTableThePanelShowsTheActiveCellsLineAndFollowsIt) {
  TMarcoDatos::FabricaPaginaPGA = [](TMarcoDatos& f) { return new TPaginaPGA(f); };
  m->PrGrAs = 1;
  // Added before Abrir() so that the cross table is built with the third row.
  AnadirRecurso(*m, TipoRecurso::Profe, "LUI");  // a teacher without lines: an empty row
  Profe("LUI").N = 30;
  Abrir();
  Pagina(PaginaDatos::PGA);
  ASSERT_TRUE(Paneles().FormPref());
  EXPECT_FALSE(Pref().isHidden());
  auto* tabla = Hijo<QTableView>("OvcTablePGA");
  ASSERT_NE(tabla, nullptr);
  const EdicionPref& e = Pref().Edicion();
  // Gives the section's name when it is visible and "-" when it is hidden, so one comparison
  // checks both.
  auto clave = [&](SeccionPref s) { return e.Seccion(s).Visible ? e.Seccion(s).Nombre : std::string("-"); };
  struct Caso {
    int fila, columna;  // 0-based cell: teachers JPG, ANA, LUI by groups 1A, 1B
    // Index of the expected line in ListaAsig, or -1 for a cell without lines.
    int linea;
    const char *asig, *prof, *grup, *aula;
  };
  // The page opens on the first cell; clicks move the active cell.
  const Caso casos[] = {
      {0, 0, 0, "MAT", "JPG", "1A", "A1"},
      {1, 1, 4, "LEN", "ANA", "1B", "A2"},  // the cell shows the later of its two lines
      {2, 0, -1, "-", "-", "-", "-"},       // an empty cell shows no section
      {1, 0, 1, "LEN", "ANA", "1A", "A2"},
  };
  bool primero = true;
  for (const Caso& c : casos) {
    // The first case makes no click, so it checks the cell that the page makes active on opening.
    if (!primero) tabla->setCurrentIndex(tabla->model()->index(c.fila, c.columna));
    primero = false;
    QApplication::processEvents();
    // Labels failures with row and column as two digits: 20 is the third row, first column.
    SCOPED_TRACE(c.fila * 10 + c.columna);
    EXPECT_EQ(e.AsigPref, c.linea);
    EXPECT_EQ(clave(SeccionPref::Asig), c.asig);
    EXPECT_EQ(clave(SeccionPref::Prof), c.prof);
    EXPECT_EQ(clave(SeccionPref::Grup), c.grup);
    EXPECT_EQ(clave(SeccionPref::Aula), c.aula);
  }
  // A cell painted in the panel writes into the active cell's line.
  RejillaPref* rejilla = Pref().Rejilla(SeccionPref::Asig);
  Clic(rejilla, rejilla->Rectangulo(1, 1).center());
  EXPECT_EQ(m->ListaAsig[1].Cuadro[0], e.Seccion(SeccionPref::Asig).Propio[0]);
  EXPECT_NE(m->ListaAsig[1].Cuadro[0], '.');
  EXPECT_EQ(m->ListaAsig[0].Cuadro[0], '.');
}

TEST_F(PanelesPrueba, BarringNewNamesKeepsTheLineCommandsOnAsTheSubjectLinesCursorMoves) {
  // Both values are run through the same steps, which shows that the commands come back because of
  // the option and not through the cursor move alone.
  for (int32_t noNuevos : {0, 1}) {
    SCOPED_TRACE(noNuevos);
    m->NoNuevosNomasgProfGrupAula = noNuevos;
    Abrir();
    Pagina(PaginaDatos::Asig);
    RejillaDatos* r = Rejilla("DBGridAsig");
    ASSERT_FALSE(Pref().isHidden());
    // Switches the edit commands off, so that whatever is on after the cursor move was put on by
    // that move.
    marco->InhabilitarEdicion();
    r->setCurrentIndex(r->Modelo().index(2, r->Modelo().ColumnaDe("ASIG")));
    QApplication::processEvents();
    for (auto [orden, nombre] :
         {std::pair{Orden::Suprimir, "MSuprimirLinea"}, std::pair{Orden::Insertar, "MInsertar"},
          std::pair{Orden::Duplicar, "MDuplicarLinea"}, std::pair{Orden::Recuperar, "MRecuperarLinea"}}) {
      // The state is checked twice, in the frame and in what the window was told, since the two
      // could drift apart.
      EXPECT_EQ(marco->OrdenHabilitada(orden), noNuevos == 1) << nombre;
      EXPECT_EQ(ventana->habilitadas[orden], noNuevos == 1) << nombre;
    }
    // Commands that need a selection stay off.
    EXPECT_FALSE(marco->OrdenHabilitada(Orden::Cortar));
    // The frame goes before the next round changes the option; the model m stays and is opened
    // again.
    marco.reset();
  }
}

TEST_F(PanelesPrueba, TheColourButtonPostsTheRowAndTheSubjectRecord) {
  Abrir();
  Pagina(PaginaDatos::NomAsg);
  TFormColorNomAsg* panel = Paneles().FormColorNomAsg();
  ASSERT_NE(panel, nullptr);
  // ElegirColores() gives access to a shared handler, so the old one is kept and put back as soon
  // as the button has been clicked. The replacement captures a local variable and must not remain.
  const DialogoColores antes = ElegirColores();
  ColoresCelda mostrados;
  ElegirColores() = [&](QWidget*, const QString& titulo, ColoresCelda& c) {
    EXPECT_EQ(titulo, QString::fromUtf8("Color de la asignatura en el horario"));
    mostrados = c;
    // Background, text colour and fill style, in that order. Returning true accepts the choice.
    c = {0x0000FF, 0xFFFFFF, 6};
    return true;
  };
  panel->findChild<QPushButton*>("BColorAsig")->click();
  ElegirColores() = antes;
  const long long id = dm->TablaNomAsg->row().asInt("ID");
  // The table stores colours as decimal text: 0x0000FF is 255 and 0xFFFFFF is 16777215.
  EXPECT_EQ(dm->TablaNomAsg->row().asString("COLORFONDO"), "255");
  EXPECT_EQ(dm->TablaNomAsg->row().asString("COLORFUENT"), "16777215");
  EXPECT_EQ(dm->TablaNomAsg->row().asInt("ESTILOFOND"), 6);
  // The row's ID is also the index of the subject's record, so the table and the model are checked
  // for the same subject.
  EXPECT_EQ(m->ListaNomAsg[id].ColorFondo, 0x0000FF);
  EXPECT_EQ(m->ListaNomAsg[id].EstiloFond, 6);
  EXPECT_EQ(panel->ShapeMuestra->Colores().Estilo, 6);
  EXPECT_EQ(panel->ShapeMuestraSolido->Colores().Fondo, 0x0000FF);
}

TEST_F(PanelesPrueba, TheSummaryCountsFreeAndForbiddenTeachersPerHalfHour) {
  Profe("JPG").Cuadro[0] = 'x';
  Profe("JPG").Cuadro[1] = 'z';
  Profe("ANA").Cuadro[1] = '5';  // counts in neither
  Profe("ANA").Cuadro[12] = 'p';
  Abrir();
  Pagina(PaginaDatos::ResPref);
  auto* pagina = marco->findChild<TabResPref*>("PaginaResPref");
  ASSERT_NE(pagina, nullptr);
  pagina->findChild<QPushButton*>("BPrefProf")->click();
  QTableWidget* g = pagina->SGResPref;
  // Three heading rows come before the six hours, so hour 1 is row 3 and hour 6 is row 8.
  ASSERT_EQ(g->rowCount(), 6 + 3);
  // One column for the hour plus two half hours for each of the five days. The second halves exist
  // even when they are hidden.
  ASSERT_EQ(g->columnCount(), 11);
  // Each cell reads free/forbidden. In this half hour ANA is free and JPG has "x".
  EXPECT_EQ(g->item(3, 1)->text(), "1/1");  // Monday, first half of hour 1
  // JPG's "z" counts as forbidden too, and ANA's "5" adds to neither side, so the sum is less than
  // the number of teachers.
  EXPECT_EQ(g->item(3, 2)->text(), "0/1");  // its second half
  EXPECT_EQ(g->item(3, 3)->text(), "2/0");  // Tuesday: "p" counts as free
  EXPECT_EQ(g->item(8, 0)->text(), " 6");
  EXPECT_TRUE(g->isColumnHidden(2));  // no half hours: one column a day
  EXPECT_EQ(g->item(1, 0)->text(), "Hora");
  // A pattern with blanks matches as without them.
  pagina->Patrones[2]->setEditText("  AN*  ");
  pagina->findChild<QPushButton*>("BPrefProf")->click();
  // Only ANA matches "AN*", so JPG's "x" drops out of the count and 1/1 becomes 1/0.
  EXPECT_EQ(g->item(3, 1)->text(), "1/0");
}

TEST_F(PanelesPrueba, TheWizardsDayChoicesExcludeEachOtherAndOnlyTheWeeksDaysShow) {
  // The wizard needs only the model, so it is tested without a frame or a parent.
  TFormPrefAsist d(*m, nullptr);
  auto* todos = d.findChild<QCheckBox*>("CBTodosDias");
  auto* num = d.findChild<QCheckBox*>("CBNumDias");
  auto* numero = d.findChild<QLineEdit*>("EdNumDias");
  auto* lunes = d.findChild<QCheckBox*>("CBLunes");
  EXPECT_TRUE(todos->isChecked());
  EXPECT_FALSE(numero->isEnabled());
  // The range ends by default at the last of the day's six hours.
  EXPECT_EQ(d.findChild<QLineEdit*>("EdHasta")->text(), "6");
  // The dialog is not shown here, so isVisible would be false for every box. isHidden tells which
  // ones were hidden on purpose.
  EXPECT_TRUE(d.findChild<QCheckBox*>("CBSabado")->isHidden());
  EXPECT_TRUE(d.findChild<QCheckBox*>("CBDomingo")->isHidden());
  EXPECT_FALSE(d.findChild<QCheckBox*>("CBViernes")->isHidden());
  lunes->click();
  EXPECT_FALSE(todos->isChecked());
  num->click();
  EXPECT_FALSE(lunes->isChecked());
  EXPECT_TRUE(numero->isEnabled());
  todos->click();
  EXPECT_FALSE(num->isChecked());
  EXPECT_FALSE(numero->isEnabled());
  // The defaults make one every-day clause over the whole day; "Borrar" then
  // "Añadir" starts afresh without a leading comma.
  d.PonerMuestra("Lz(0,1)");
  d.findChild<QPushButton*>("BBorrar")->click();
  d.findChild<QPushButton*>("BAnadir")->click();
  // A clause without a day letter holds for every day, and (0,6) spans the six hours.
  EXPECT_EQ(d.Muestra(), "x(0,6)");
}

// ---------------------------------------------------------------- the connections page

// The school with two connections: 5, ordinary, of two lines; 9, flexible, of
// two levels of two lines each.
class ConexionesPrueba : public PanelesPrueba {
 protected:
  // Extends the base school's five lines with six connected ones and resolves their keys, so
  // frames open on a model whose connections are already assigned.
  void Escuela() override {
    PanelesPrueba::Escuela();
    // Adds a one-hour line. A line belongs either to an ordinary connection, through ncon, or to a
    // flexible one, through nconflex and nivel; -1 marks the kind not used.
    auto conectada = [&](const char* asig, const char* grup, const char* prof, int ncon, int nconflex, int nivel) {
      DatosLinea d;
      d.asig = asig;
      d.grup = grup;
      d.prof = prof;
      d.aula = "A1";
      d.nhoras = d.sesi = "1";
      d.sesicon = "1";
      d.ncon = ncon;
      d.nconflex = nconflex;
      d.nivel = nivel;
      return NuevaLinea(*m, d);
    };
    conectada("LEN", "1A", "JPG", 5, -1, -1);
    conectada("FIS", "1B", "ANA", 5, -1, -1);
    conectada("MAT", "1A", "JPG", -1, 9, 1);
    conectada("LEN", "1A", "ANA", -1, 9, 1);
    conectada("FIS", "1B", "ANA", -1, 9, 2);
    conectada("MAT", "1B", "JPG", -1, 9, 2);
    m->ListaConexiones[9].TipoDistrib = 1;
    // Marks the keys as pending after the new lines were added, so that AsignaClav assigns them.
    m->ClavesPendientes = 1;
    Preparacion p;
    ASSERT_EQ(AsignaClav(*m, p), 1);
  }
  // The connection the page stands on.
  std::string Conexion() { return dm->TablaConex->row().asString("ABREV"); }
  TFormDistriConex& Distri() {
    TFormDistriConex* d = Paneles().FormDistriConex();
    EXPECT_NE(d, nullptr);
    return *d;
  }
};

TEST_F(ConexionesPrueba, TheFrameSaysFlexibleBesideAFlexibleConnectionOnly) {
  Abrir();
  Pagina(PaginaDatos::Conex);
  auto* flex = Hijo<QLabel>("LFlex");
  ASSERT_NE(flex, nullptr);
  EXPECT_EQ(Distri().findChild<QLabel*>("LFlex"), nullptr) << "the label is the frame's, not the panel's";
  EXPECT_TRUE(Hijo<QTabWidget>("PageControl")->widget(static_cast<int>(PaginaDatos::Conex))->isAncestorOf(flex))
      << "it stands on the connections page";
  struct Caso {
    const char* boton;
    const char* conexion;
    const char* texto;
    bool otra;
  };
  const Caso casos[] = {
      {nullptr, "005", "", false},
      {"wwDBNavigatorConexNext", "009", "Flexible", true},
      {"wwDBNavigatorConexPrior", "005", "", false},
  };
  for (const Caso& c : casos) {
    if (c.boton) Pulsar(c.boton);
    SCOPED_TRACE(c.conexion);
    EXPECT_EQ(Conexion(), c.conexion);
    EXPECT_EQ(flex->text(), c.texto);
    // The label stays visible on an ordinary connection and only its text is emptied, so the text
    // is what tells the two kinds apart.
    EXPECT_EQ(flex->isVisibleTo(marco.get()), true);
    EXPECT_EQ(Distri().findChild<QPushButton*>("BOtra")->isVisibleTo(&Distri()), c.otra);
  }
}

TEST_F(ConexionesPrueba, RebuildingTheFirstArrangementRenumbersThePagesLinesAndNamesTheSessions) {
  // The rebuilding of sessions checked at the end applies to a school without a timetable, so that
  // is made sure of first.
  ASSERT_EQ(m->HaySolucion, 0);
  Abrir();
  Pagina(PaginaDatos::Conex);
  Pulsar("wwDBNavigatorConexNext");
  ASSERT_EQ(Conexion(), "009");
  RejillaDatos* r = Rejilla("DBGridConex");
  EXPECT_EQ(Columna(r, "N"), (QStringList{"1", "2", "3", "4"}));
  // The lines disturbed: all of them shown, the cursor on the last.
  TablaDatos& lineas = dm->TablaAsigEstruct;
  lineas.SetFiltrado(false);
  lineas->last();
  // Proves that the filter is really off. Otherwise the four rows counted after the rebuild would
  // show nothing.
  ASSERT_GT(lineas->rowCount(), 4);
  // Moves away from the first arrangement, so that the rebuild has something to undo.
  Distri().findChild<QPushButton*>("BOtra")->click();  // another arrangement first
  Distri().findChild<QPushButton*>("BActDistribSes")->click();
  QApplication::processEvents();
  EXPECT_EQ(lineas->rowCount(), 4) << "only the connection's lines";
  EXPECT_EQ(Columna(r, "N"), (QStringList{"1", "2", "3", "4"}));
  EXPECT_EQ(Columna(r, "NCONFLEX"), (QStringList{"009", "009", "009", "009"}));
  EXPECT_EQ(lineas->row().asInt("N"), 1) << "the cursor back on the first line";
  EXPECT_FALSE(ventana->habilitadas[Orden::Filtro]);
  // Without a timetable the sessions were built again too: each cell names
  // the session standing there.
  EXPECT_EQ(m->SesionesAlDia, 1);
  const DistriConex& d = Distri().Distri();
  int celdas = 0;
  for (int f = 0; f < d.NumFilasConex; ++f)
    for (int c = 0; c < d.NumColumnasConex; ++c)
      if (const TCeldaConex* x = d.Celda(f, c); x && x->IndAsig != VACIO) {
        ++celdas;
        // ASSERT is needed for these bounds because the index is used on the session list right
        // after; UltimaSesion is itself a valid index.
        ASSERT_GE(x->IndSesion, 0);
        ASSERT_LE(x->IndSesion, m->UltimaSesion);
        EXPECT_EQ(m->ListaSesiones[x->IndSesion].IndAsig, x->IndAsig);
      }
  // Two levels of two one-hour lines fill exactly four cells. The count also guards against the
  // loop passing because it found none.
  EXPECT_EQ(celdas, 4);
}

// ---------------------------------------------------------------- distribution

class DistriPrueba : public ::testing::Test {
 protected:
  void SetUp() override {
    m = vardes::prueba::ModeloBase(2, 4, 2);
    int profe = 1;
    for (int nivel = 1; nivel <= 2; ++nivel)
      for (const char* asig : {"MAT", "LEN"}) {
        DatosLinea d;
        d.asig = asig;
        d.nhoras = "1";
        d.sesi = d.sesicon = "1";
        d.nconflex = 9;
        d.nivel = nivel;
        // Each line gets its own teacher, T1 to T4. The string is a named local because d.prof
        // takes its c_str(), which must stay valid until NuevaLinea has read it.
        const std::string prof = "T" + std::to_string(profe++);
        d.prof = prof.c_str();
        NuevaLinea(*m, d);
      }
    m->ClavesPendientes = 1;
    ASSERT_EQ(AsignaClav(*m, p), 1);
    // The panel is built directly on the model and the key data, without a frame around it, so its
    // callbacks are left empty.
    panel = std::make_unique<TFormDistriConex>(
        *m, p, [] { return nullptr; }, nullptr);
    // The grid needs a real size, since the drag aims at the centres of its cells.
    panel->resize(600, 300);
    panel->show();
    panel->MostrarConexion(9);
  }
  // The line index of each column of a level, counting levels from 0; an empty cell gives VACIO.
  // The row must exist in the arrangement.
  std::vector<int> Fila(int r) {
    std::vector<int> v;
    for (int c = 0; c < panel->Distri().NumColumnasConex; ++c) v.push_back(panel->Distri().Celda(r, c)->IndAsig);
    return v;
  }
  std::unique_ptr<Modelo> m;
  Preparacion p;
  // Declared last so that it is destroyed first: the panel was given the model and p, which must
  // outlive it.
  std::unique_ptr<TFormDistriConex> panel;
};

TEST_F(DistriPrueba, OtherArrangementRotatesTheSecondLevelAndADragMovesABlockToTheSpareColumn) {
  RejillaConex* g = panel->DGConex;
  EXPECT_FALSE(g->isHidden());
  // Two columns of lines, a spare one to drop blocks on and a leading one make four.
  EXPECT_EQ(panel->Distri().ColumnasRejilla(), 4);
  const auto nivel2 = Fila(1);
  ASSERT_EQ(nivel2.size(), 2u);
  panel->findChild<QPushButton*>("BOtra")->click();
  // With two lines in the level, one turn of the arrangement swaps them.
  EXPECT_EQ(Fila(1), (std::vector<int>{nivel2[1], nivel2[0]}));
  // The first line of level 1 dragged onto the spare column.
  const auto nivel1 = Fila(0);
  // Row 2 of the grid is level 1. Grid column 1 is the arrangement's first column and grid column
  // 3 the spare one.
  Arrastrar(g, {g->Celda(2, 1).center(), g->Celda(2, 3).center()});
  // The dragged line leaves a gap behind and the others do not close up. The spare column becomes
  // a real one, so a new spare is added and the grid grows from 4 to 5.
  EXPECT_EQ(Fila(0), (std::vector<int>{VACIO, nivel1[1], nivel1[0]}));
  EXPECT_EQ(panel->Distri().ColumnasRejilla(), 5);
  // "Fijar" fixes the arrangement.
  panel->findChild<QCheckBox*>("CBFijarConex")->click();
  // Fixing is stored in the model's connection record, not only in the check box.
  EXPECT_EQ(m->ListaConexiones[9].TipoDistrib, 2);
}

}  // namespace
}  // namespace vardes::ui::prueba
