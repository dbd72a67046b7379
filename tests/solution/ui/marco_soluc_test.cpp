// The solution frame driven by the mouse: a session dragged onto a free cell
// is placed; onto a cell held by a fixed block the change dialog explains the
// refusal and nothing changes; a move that displaces a block shows the
// blocks in small timetables and can hand them to a generation run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "generation/edicion.h"
#include "platform/text.h"
#include "solution/filas.h"
#include "solution/ui/contexto.h"
#include "solution/ui/form_cambios.h"
#include "solution/ui/form_editar_sesion.h"
#include "solution/ui/form_info_sesion.h"
#include "solution/ui/form_intercambiar.h"
#include "solution/ui/form_permutar.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/rejilla_distribucion.h"
#include "solution/ui/rejilla_horario.h"
#include "tests/core/ui/prueba_dialogos.h"
#include "tests/solution/escuela_solucion.h"

namespace vardes::ui::prueba {
namespace {

using vardes::prueba::EscuelaSolucion;

// What a change dialog showed.
struct Cambios {
  std::vector<QString> lineas;
  bool ponerVisible = false;
  std::vector<int> profesDibujados;
};

struct Marco : ::testing::Test {
  EscuelaSolucion s;
  DialogosPrueba dialogos;
  QWidget principal;
  std::unique_ptr<ContextoSoluciones> c;
  std::unique_ptr<TMarcoSoluc> marco;
  std::vector<Cambios> vistos;
  static constexpr int CERRAR = -1;
  int respuesta = 2;
  std::vector<std::string> generaciones;

  void SetUp() override {
    s.m.HaySolucion = 1;
    c = std::make_unique<ContextoSoluciones>(s.m, s.cfg, dialogos, &principal);
    c->Enlaces.EjecutarGeneracion = [this](const std::string& modo) { generaciones.push_back(modo); };
    dialogos.alEjecutar = [this](QDialog* d) {
      if (auto* f = qobject_cast<TFormVerCambios*>(d)) {
        Cambios v;
        for (int i = 0; i < f->ListBox->count(); ++i) v.lineas.push_back(f->ListBox->item(i)->text());
        v.ponerVisible = !f->BPoner->isHidden();
        v.profesDibujados = f->Entidades[0];
        vistos.push_back(v);
        if (respuesta == CERRAR) {
          // The window's close box.
          f->show();
          f->close();
          return f->result();
        }
        return respuesta;
      }
      return int(QDialog::Rejected);
    };
    marco = std::make_unique<TMarcoSoluc>(*c);
    marco->resize(900, 500);
    marco->show();
    marco->MostrarVista(VISTA_GRUPO);
  }

  RejillaHorario& Rejilla() { return *marco->RejillaActual(); }
  // The centre of the grid cell of day d (from 0) and hour h (from 0).
  QPoint Centro(int d, int h) { return Rejilla().RectCelda(d + 1, h + 1).center(); }
  void Arrastrar(int d0, int h0, int d1, int h1) {
    QWidget* vp = Rejilla().viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, Centro(d0, h0));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, Centro(d1, h1));
  }
  // Everything a refused change must leave as it was.
  std::vector<int32_t> Estado() {
    std::vector<int32_t> v;
    for (int i = 0; i <= s.m.UltimaSesion; ++i) {
      const TSesion& x = s.m.ListaSesiones[i];
      v.insert(v.end(), {x.Inicio, x.IndAulaElegida, x.IndProfeElegido, x.Marcas});
    }
    for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula})
      for (int e = 0; e < s.m.NumRecursos(t); ++e) {
        const int capas = t == TipoRecurso::Aula ? CAPAS_AULA : 1;
        v.insert(v.end(), s.m.Lista(t)[e].Ocupacion, s.m.Lista(t)[e].Ocupacion + capas * MAX_CELDAS);
      }
    return v;
  }
};

TEST_F(Marco, ADragOntoAFreeCellPlacesTheSessionAndMarksTheSolutionModified) {
  s.m.ListaSesiones[s.sLen].Marcas = 0;
  s.m.SolucionModificada = 0;
  ASSERT_EQ(marco->VistaActual, VISTA_GRUPO);
  marco->Vista(VISTA_GRUPO).EntidadActual = s.g1a;
  Arrastrar(0, 2, 1, 3);  // LEN from Monday 3rd hour to Tuesday 4th
  EXPECT_EQ(s.m.ListaSesiones[s.sLen].Inicio, s.e.Celda(1, 3));
  EXPECT_EQ(s.m.ListaGrupos[s.g1a].Ocupacion[s.e.Celda(0, 2)], -1);
  EXPECT_EQ(s.m.ListaProfes[s.ana].Ocupacion[s.e.Celda(1, 3)], s.sLen);
  EXPECT_EQ(s.m.SolucionModificada, 1);
  EXPECT_TRUE(vistos.empty());  // nothing to explain
}

TEST_F(Marco, AfterADropTheInspectorShowsTheSessionsNewDayAndHour) {
  c->Enlaces.MostrarInspector = [this](QWidget* w) { w->setParent(&principal); };
  s.m.ListaSesiones[s.sLen].Marcas = 0;
  marco->Vista(VISTA_GRUPO).EntidadActual = s.g1a;
  Arrastrar(0, 2, 1, 3);  // LEN from Monday 3rd hour to Tuesday 4th
  ASSERT_EQ(s.m.ListaSesiones[s.sLen].Inicio, s.e.Celda(1, 3));
  ASSERT_TRUE(c->Inspector);
  EXPECT_EQ(c->Inspector->labNomAsg->text(), "LEN");
  EXPECT_EQ(c->Inspector->labdh->text(), QString::fromUtf8("Día: 2, Hora: 4.0"));
}

TEST_F(Marco, ADragOntoAFixedBlockIsExplainedAndRefusedLeavingEverythingAsItWas) {
  s.m.ListaSesiones[s.sIngA].Marcas = MARCA_FIJA;  // Tuesday 1st hour of 1A
  s.m.SolucionModificada = 0;
  marco->Vista(VISTA_GRUPO).EntidadActual = s.g1a;
  const auto antes = Estado();
  respuesta = 1;  // even "Poner" cannot be pressed: it is not offered
  Arrastrar(0, 2, 1, 0);
  ASSERT_EQ(vistos.size(), 1u);
  EXPECT_FALSE(vistos[0].ponerVisible);
  ASSERT_FALSE(vistos[0].lineas.empty());
  EXPECT_TRUE(vistos[0].lineas.back().contains("Imposible")) << vistos[0].lineas.back().toStdString();
  EXPECT_EQ(Estado(), antes);
  EXPECT_EQ(s.m.SolucionModificada, 0);
  EXPECT_TRUE(generaciones.empty());
}

TEST_F(Marco, ADisplacingMoveShowsTheTouchedTimetablesAndCanLeaveTheDisplacedToARun) {
  s.m.ListaSesiones[s.sLen].Marcas = 0;
  marco->Vista(VISTA_GRUPO).EntidadActual = s.g1a;
  respuesta = 6;          // "Poner desplazadas (Generar)"
  Arrastrar(0, 2, 1, 0);  // LEN onto 1A's ING of Tuesday
  ASSERT_EQ(vistos.size(), 1u);
  EXPECT_TRUE(vistos[0].ponerVisible);
  EXPECT_NE(std::find(vistos[0].profesDibujados.begin(), vistos[0].profesDibujados.end(), s.ana),
            vistos[0].profesDibujados.end());
  EXPECT_EQ(s.m.ListaSesiones[s.sLen].Inicio, s.e.Celda(1, 0));
  EXPECT_EQ(s.m.ListaSesiones[s.sIngA].Inicio, -1);
  EXPECT_EQ(generaciones, std::vector<std::string>{"PonerDesplazadas"});
}

// The change dialog is laid out to its content: not maximised, inside a
// 1280 x 800 screen, its lines above timetables wide enough for the whole
// day names, every timetable of the page in sight.
TEST_F(Marco, TheChangeDialogIsLaidOutToItsLinesAndReadableTimetables) {
  s.m.ListaSesiones[s.sLen].Marcas = 0;
  marco->Vista(VISTA_GRUPO).EntidadActual = s.g1a;
  bool visto = false;
  dialogos.alEjecutar = [&](QDialog* d) {
    auto* f = qobject_cast<TFormVerCambios*>(d);
    if (!f) return int(QDialog::Rejected);
    visto = true;
    f->show();
    QApplication::processEvents();
    EXPECT_FALSE(f->windowState() & Qt::WindowMaximized);
    EXPECT_LE(f->width(), 1280);
    EXPECT_LE(f->height(), 800);
    EXPECT_GE(f->ListBox->count(), 1);
    EXPECT_LE(f->ListBox->height(), 12 * f->ListBox->fontMetrics().lineSpacing());
    QFont letra("Arial");
    letra.setPointSize(8);
    int dias = 0;
    for (int k = 0; k < s.m.Dias; ++k)
      dias += QFontMetrics(letra).horizontalAdvance(QString::fromLatin1(text::fieldView(s.cfg.NombresDias[k])));
    int horarios = 0;
    for (QWidget* h : f->Paginas[0]->findChildren<QWidget*>()) {
      if (!h->property("Tag").isValid()) continue;
      ++horarios;
      EXPECT_GE(h->width(), dias);
      EXPECT_GE(h->height(), s.m.Horas * QFontMetrics(letra).height());
      EXPECT_TRUE(h->parentWidget()->isVisible());
      const QRect r(h->mapTo(f, QPoint(0, 0)), h->size());
      EXPECT_TRUE(f->rect().contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    }
    EXPECT_GE(horarios, 1);
    return 2;
  };
  Arrastrar(0, 2, 1, 0);  // LEN onto 1A's ING of Tuesday: a change to consent to
  EXPECT_TRUE(visto);
}

TEST_F(Marco, ClosingTheChangeDialogRefusesTheMoveLeavingEverythingAsItWas) {
  s.m.ListaSesiones[s.sLen].Marcas = 0;
  marco->Vista(VISTA_GRUPO).EntidadActual = s.g1a;
  const auto antes = Estado();
  respuesta = CERRAR;
  Arrastrar(0, 2, 1, 0);  // LEN onto 1A's ING of Tuesday: a change to consent to
  ASSERT_EQ(vistos.size(), 1u);
  EXPECT_TRUE(vistos[0].ponerVisible);
  EXPECT_EQ(Estado(), antes);
  EXPECT_TRUE(generaciones.empty());
}

// The teacher page's navigator: a row marked is found again after moving
// away; the search dialog lists the rows by abbreviation and name and shows
// the one whose text starts with what was typed; cancelling changes nothing.
TEST_F(Marco, TheNavigatorsMarkGoesBackToTheMarkedRowAndItsSearchShowsTheRowFound) {
  marco->MostrarVista(VISTA_PROFE);
  auto boton = [&](int k) {
    auto* b = marco->findChild<QToolButton*>(QString("NavegadorTabProfe%1").arg(k));
    EXPECT_NE(b, nullptr) << k;
    return b;
  };
  const int& actual = marco->Vista(VISTA_PROFE).EntidadActual;
  boton(0)->click();  // first
  boton(3)->click();  // next
  const int marcada = actual;
  boton(6)->click();  // mark
  boton(5)->click();  // last
  ASSERT_NE(actual, marcada);
  boton(7)->click();  // go to mark
  EXPECT_EQ(actual, marcada);

  QStringList listadas;
  QString titulo, escrito = "lu";
  int respuestaBusqueda = QDialog::Accepted;
  dialogos.alEjecutar = [&](QDialog* d) {
    auto* q = qobject_cast<QInputDialog*>(d);
    if (!q) return int(QDialog::Rejected);
    titulo = q->windowTitle();
    listadas = q->comboBoxItems();
    q->setTextValue(escrito);
    return respuestaBusqueda;
  };
  boton(8)->click();
  EXPECT_EQ(titulo, "Lista de profesores");
  EXPECT_TRUE(listadas.contains("ANA  Ana Gil"));
  EXPECT_FALSE(listadas.contains("*  "));
  EXPECT_EQ(actual, s.lui);
  respuestaBusqueda = QDialog::Rejected;
  escrito = "ana";
  boton(8)->click();
  EXPECT_EQ(actual, s.lui);
  respuestaBusqueda = QDialog::Accepted;
  escrito = "nadie";
  boton(8)->click();
  EXPECT_EQ(actual, s.lui);
}

TEST_F(Marco, DraggingTheSecondHourOfABlockMovesTheWholeBlockFromItsFirstCell) {
  marco->Vista(VISTA_GRUPO).EntidadActual = s.g1a;
  respuesta = 1;
  Arrastrar(0, 1, 3, 2);  // the second hour of MAT (Monday 1-2): the block starts on Thursday 3rd
  EXPECT_EQ(s.m.ListaSesiones[s.sMat].Inicio, s.e.Celda(3, 2));
  for (int h : {0, 1}) EXPECT_EQ(s.m.ListaGrupos[s.g1a].Ocupacion[s.e.Celda(0, h)], -1);
}

TEST_F(Marco, DroppingOnTheSameDayAndHourDoesNothing) {
  marco->MostrarVista(VISTA_GRUPOS);
  const auto antes = Estado();
  // Rows of the all-groups view: 1A, 1B, 2A; from 1A's Wednesday 5th to 1B's.
  RejillaHorario& r = Rejilla();
  const int col = 2 * 6 + 4 + 1;
  QTest::mousePress(r.viewport(), Qt::LeftButton, {}, r.RectCelda(col, 1).center());
  QTest::mouseRelease(r.viewport(), Qt::LeftButton, {}, r.RectCelda(col, 2).center());
  EXPECT_EQ(Estado(), antes);
  EXPECT_TRUE(vistos.empty());
}

TEST_F(Marco, CutThenPasteMovesTheBlockAndFixTogglesTheFlag) {
  marco->Vista(VISTA_GRUPO).EntidadActual = s.g1a;
  s.m.ListaSesiones[s.sLen].Marcas = 0;
  RejillaHorario& r = Rejilla();
  r.IrA(1, 3);  // Monday 3rd hour: LEN
  marco->MFijarClick();
  EXPECT_TRUE(s.m.ListaSesiones[s.sLen].Marcas & MARCA_FIJA);
  marco->MFijarClick();
  EXPECT_FALSE(s.m.ListaSesiones[s.sLen].Marcas & MARCA_FIJA);
  marco->MQuitarClick();
  EXPECT_EQ(s.m.ListaSesiones[s.sLen].Inicio, -1);
  EXPECT_EQ(s.m.SesionEditada, s.sLen);
  r.IrA(3, 4);  // Wednesday 4th
  marco->MPonerClick();
  EXPECT_EQ(s.m.ListaSesiones[s.sLen].Inicio, s.e.Celda(2, 3));
}

// The popup acts on the cell right-clicked, not on the one picked before.
TEST_F(Marco, TheRightButtonMovesTheCursorToTheClickedCellBeforeThePopup) {
  c->Enlaces.MostrarInspector = [this](QWidget* w) { w->setParent(&principal); };
  marco->Vista(VISTA_GRUPO).EntidadActual = s.g1a;
  s.m.ListaSesiones[s.sLen].Marcas = 0;
  s.m.ListaSesiones[s.sIngA].Marcas = 0;
  QWidget* vp = Rejilla().viewport();
  QTest::mouseClick(vp, Qt::LeftButton, {}, Centro(0, 2));  // Monday 3rd hour: LEN
  ASSERT_EQ(s.m.SesionActual, s.sLen);
  // "Fijar" chosen from the popup that opens on Tuesday 1st hour (ING).
  bool elegido = false;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    menu->setActiveAction(marco->findChild<QAction*>("MFijar"));
    QTest::keyClick(menu, Qt::Key_Return);
    elegido = true;
  });
  // The press, then the popup request the platform sends after it.
  const QPoint p = Centro(1, 0);
  QTest::mousePress(vp, Qt::RightButton, {}, p);
  QContextMenuEvent pedir(QContextMenuEvent::Mouse, p, vp->mapToGlobal(p));
  QApplication::sendEvent(vp, &pedir);
  QTest::mouseRelease(vp, Qt::RightButton, {}, p);
  ASSERT_TRUE(elegido);
  EXPECT_EQ(Rejilla().Col(), 2);
  EXPECT_EQ(Rejilla().Row(), 1);
  EXPECT_TRUE(s.m.ListaSesiones[s.sIngA].Marcas & MARCA_FIJA);
  EXPECT_FALSE(s.m.ListaSesiones[s.sLen].Marcas & MARCA_FIJA);
  // Nothing was dragged.
  EXPECT_EQ(marco->EstadoArrastre, 0);
}

// A group renamed on the data side: the navigator names it by its new name
// after the next refresh, and keeps showing it when its row moves.
TEST_F(Marco, TheNavigatorFollowsARenamedGroupToItsNewNameAndPlace) {
  // The rows in the order of their names, as a data grid sorted by them.
  c->Enlaces.Filas = [this](TipoRecurso t) {
    auto filas = FilasDelModelo(s.m, t);
    std::stable_sort(filas.begin(), filas.end(),
                     [](const FilaEntidad& a, const FilaEntidad& b) { return a.Abrev < b.Abrev; });
    return filas;
  };
  marco->MostrarVista(VISTA_PROFE);
  marco->MostrarVista(VISTA_GRUPO);
  auto* etiqueta = marco->findChild<QLabel*>("labEntidadTabGrupo");
  ASSERT_NE(etiqueta, nullptr);
  ASSERT_EQ(marco->Vista(VISTA_GRUPO).EntidadActual, s.g1a);
  ASSERT_TRUE(etiqueta->text().startsWith("1A")) << etiqueta->text().toStdString();
  text::copyToField(s.m.ListaGrupos[s.g1a].Abrev, "1Z");
  c->RefrescarTodas();
  EXPECT_TRUE(etiqueta->text().startsWith("1Z")) << etiqueta->text().toStdString();
  // The page shown again reads the rows anew: 1Z is now after 1B.
  marco->MostrarVista(VISTA_PROFE);
  marco->MostrarVista(VISTA_GRUPO);
  EXPECT_EQ(marco->Vista(VISTA_GRUPO).EntidadActual, s.g1a);
  EXPECT_TRUE(etiqueta->text().startsWith("1Z")) << etiqueta->text().toStdString();
}

// Copy leaves the block where it is; Paste puts down an identical block
// that is not placed yet.
TEST_F(Marco, CopyThenPastePlacesAnIdenticalUnplacedBlock) {
  const int otra = s.e.Bloque(s.lLen);  // a second LEN of 1A, unplaced
  ASSERT_EQ(s.m.ListaSesiones[otra].Inicio, -1);
  marco->Vista(VISTA_GRUPO).EntidadActual = s.g1a;
  RejillaHorario& r = Rejilla();
  r.IrA(1, 3);  // Monday 3rd hour: LEN
  marco->MCopiarClick();
  EXPECT_EQ(s.m.SesionEditada, s.sLen);
  EXPECT_EQ(s.m.ListaSesiones[s.sLen].Inicio, s.e.Celda(0, 2));
  r.IrA(3, 4);  // Wednesday 4th
  marco->MPonerClick();
  EXPECT_EQ(s.m.ListaSesiones[s.sLen].Inicio, s.e.Celda(0, 2));
  EXPECT_EQ(s.m.ListaSesiones[otra].Inicio, s.e.Celda(2, 3));
  EXPECT_EQ(s.m.ListaGrupos[s.g1a].Ocupacion[s.e.Celda(2, 3)], otra);
}

TEST_F(Marco, MoverGenerarHandsTheCurrentCellsSessionToARunAndAnEmptyCellNothing) {
  marco->Vista(VISTA_GRUPO).EntidadActual = s.g1a;
  marco->PopupMenuSolPopup();
  QAction* mover = marco->findChild<QAction*>("MMoverGenerar");
  ASSERT_NE(mover, nullptr);
  EXPECT_TRUE(mover->isEnabled());
  RejillaHorario& r = Rejilla();
  r.IrA(1, 3);  // Monday 3rd hour: LEN
  mover->trigger();
  EXPECT_EQ(s.m.SesionEditada, s.sLen);
  EXPECT_EQ(generaciones, std::vector<std::string>{"MoverEditada"});
  r.IrA(5, 6);  // an empty cell
  mover->trigger();
  EXPECT_EQ(generaciones.size(), 1u);
  // Without a solution the item is off.
  s.m.HaySolucion = 0;
  marco->PopupMenuSolPopup();
  EXPECT_FALSE(mover->isEnabled());
}

TEST_F(Marco, TwoBlocksMarkedThroughThePermuteDialogChangePlace) {
  marco->Vista(VISTA_GRUPO).EntidadActual = s.g1a;
  s.m.ListaSesiones[s.sLen].Marcas = 0;
  std::vector<int> respuestas = {6, 6, 1};  // mark MAT, mark LEN, permute
  auto cambios = dialogos.alEjecutar;
  dialogos.alEjecutar = [&](QDialog* d) {
    if (qobject_cast<TFormPermutar*>(d)) {
      const int r = respuestas.front();
      respuestas.erase(respuestas.begin());
      return r;
    }
    return cambios(d);
  };
  RejillaHorario& r = Rejilla();
  r.IrA(1, 2);  // MAT's second hour
  marco->MPermutarClick();
  r.IrA(1, 3);  // LEN
  marco->MPermutarClick();
  EXPECT_EQ(c->Permutacion[1].Sesion >= 0, true);
  EXPECT_EQ(c->Permutacion[2].Sesion, s.sLen);
  marco->MPermutarClick();
  EXPECT_EQ(s.m.ListaSesiones[s.sMat].Inicio, s.e.Celda(0, 2));
  EXPECT_EQ(s.m.ListaSesiones[s.sLen].Inicio, s.e.Celda(0, 0));
  EXPECT_EQ(c->Permutacion[1].Sesion, -1);
}

TEST_F(Marco, TheSwapDialogExchangesTwoHoursOfEveryDayForTheViewsGroup) {
  marco->Vista(VISTA_GRUPO).EntidadActual = s.g1b;
  auto cambios = dialogos.alEjecutar;
  dialogos.alEjecutar = [&](QDialog* d) {
    if (auto* f = qobject_cast<TFormIntercambiar*>(d)) {
      // The group pattern starts as the view's group.
      EXPECT_EQ(f->wwDBLookupComboDlgGrupos->currentText(), "1B");
      EXPECT_EQ(f->wwDBLookupComboDlgProfes->currentText(), "*");
      f->EdHora1->setValue(1);
      f->EdHora2->setValue(3);
      return int(QDialog::Accepted);
    }
    return cambios(d);
  };
  respuesta = 1;
  Rejilla().IrA(1, 1);
  marco->MIntercambiarClick();
  EXPECT_EQ(s.m.ListaSesiones[s.sIngB].Inicio, s.e.Celda(0, 2));  // 1B's ING
  EXPECT_EQ(s.m.ListaSesiones[s.sMat].Inicio, s.e.Celda(0, 0));   // 1A's untouched
}

TEST_F(Marco, WithHalfHoursUpAndDownStepThroughBothHalvesOfEachHour) {
  s.m.MediasHoras = 1;
  // In the one-group view the rows are hours, in the all-groups view groups:
  // the halves are stepped through alike.
  for (int vista : {VISTA_GRUPO, VISTA_GRUPOS}) {
    marco->MostrarVista(VISTA_PROFE);
    marco->MostrarVista(vista);
    marco->Vista(vista).EntidadActual = s.g1a;
    RejillaHorario& r = Rejilla();
    r.IrA(1, 2);
    r.setFocus();
    TConfCelda& conf = marco->Vista(vista).Conf();
    conf.CursorMedia = 0;
    std::vector<std::pair<int, int>> pasos;  // (row, half) after each key
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}) {
      QTest::keyClick(&r, k);
      pasos.push_back({r.Row(), conf.CursorMedia});
    }
    const std::vector<std::pair<int, int>> esperados = {{2, 1}, {3, 0}, {2, 1}, {2, 0}, {1, 1}};
    EXPECT_EQ(pasos, esperados) << vista;
    // The cell under the cursor is the half-slot of the lower half.
    r.IrA(1, 2);
    conf.CursorMedia = 1;
    int d, f, e;
    ASSERT_TRUE(marco->CeldaActual(d, f, e));
    EXPECT_EQ(f, vista == VISTA_GRUPO ? 3 : 1) << vista;  // row 2: the 2nd hour, or Monday's 1st of 1B
  }
}

// A double click opens the editor and starts no drag; the press after it,
// even when the editor took the double click's release, is a click of its
// own that can drag.
TEST_F(Marco, ADoubleClickOpensTheEditorAndTheNextPressCanDrag) {
  s.m.ListaSesiones[s.sLen].Marcas = 0;
  marco->Vista(VISTA_GRUPO).EntidadActual = s.g1a;
  int editores = 0;
  auto cambios = dialogos.alEjecutar;
  dialogos.alEjecutar = [&](QDialog* d) {
    if (qobject_cast<TFormEditarSesion1*>(d)) return ++editores, int(QDialog::Rejected);
    return cambios(d);
  };
  QWidget* vp = Rejilla().viewport();
  const std::vector<int32_t> antes = Estado();
  QTest::mousePress(vp, Qt::LeftButton, {}, Centro(0, 2));
  QTest::mouseRelease(vp, Qt::LeftButton, {}, Centro(0, 2));
  QMouseEvent doble(QEvent::MouseButtonDblClick, QPointF(Centro(0, 2)), vp->mapToGlobal(QPointF(Centro(0, 2))),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &doble);
  EXPECT_EQ(editores, 1);
  EXPECT_EQ(marco->EstadoArrastre, 0);
  EXPECT_EQ(Estado(), antes);
  Arrastrar(0, 2, 1, 3);  // LEN from Monday 3rd hour to Tuesday 4th
  EXPECT_EQ(s.m.ListaSesiones[s.sLen].Inicio, s.e.Celda(1, 3));
}

// A block fixed from the grid stays where it is through a run that moves
// every block breaking its conditions; the same block unfixed is moved.
TEST_F(Marco, ARunLeavesTheBlockFixedFromTheGrid) {
  for (bool fijar : {true, false}) {
    EscuelaSolucion e;
    e.m.HaySolucion = 1;
    e.m.ListaSesiones[e.sLen].Marcas = 0;
    e.m.ListaGrupos[e.g1a].Cuadro[e.e.Celda(0, 2)] = 'x';  // LEN's cell is now forbidden to 1A
    ContextoSoluciones ctx(e.m, e.cfg, dialogos, &principal);
    TMarcoSoluc f(ctx);
    f.MostrarVista(VISTA_GRUPO);
    f.Vista(VISTA_GRUPO).EntidadActual = e.g1a;
    if (fijar) {
      f.RejillaActual()->IrA(1, 3);
      f.MFijarClick();
      ASSERT_TRUE(e.m.ListaSesiones[e.sLen].Marcas & MARCA_FIJA);
    }
    vardes::prueba::AnfitrionPrueba h;
    Generador g(e.m, h);
    g.Ajustes.Parametros.TiempoParada = 0;
    g.Ajustes.CarpetaRespaldo = "/nonexistent";
    g.IniciarAzar(3);
    g.Ajustes.ModoGeneracion = "MoverNoCondic";
    g.FormCreate();
    g.Ejecutar(0);
    if (fijar)
      EXPECT_EQ(e.m.ListaSesiones[e.sLen].Inicio, e.e.Celda(0, 2));
    else
      EXPECT_NE(e.m.ListaSesiones[e.sLen].Inicio, e.e.Celda(0, 2));
  }
}

TEST_F(Marco, ThePressedCellsSessionIsShownInTheInspectorWhichSplitsItsBlock) {
  c->Enlaces.MostrarInspector = [this](QWidget* w) { w->setParent(&principal); };
  marco->Vista(VISTA_GRUPO).EntidadActual = s.g1a;
  QWidget* vp = Rejilla().viewport();
  QTest::mousePress(vp, Qt::LeftButton, {}, Centro(0, 1));  // MAT's second hour
  QTest::mouseRelease(vp, Qt::LeftButton, {}, Centro(0, 1));
  ASSERT_TRUE(c->Inspector);
  TFormInfoSesion& i = *c->Inspector;
  EXPECT_EQ(i.labNomAsg->text(), "MAT");
  EXPECT_EQ(i.labProf->text(), "PEP");
  EXPECT_EQ(i.labGrup->text(), "1A");
  EXPECT_EQ(i.labAula->text(), "A1");
  EXPECT_TRUE(i.labses->text().endsWith(" 2")) << i.labses->text().toStdString();
  EXPECT_TRUE(i.labHoras->text().startsWith("Grupo: 1A")) << i.labHoras->text().toStdString();
  ASSERT_TRUE(i.BDisgregar->isEnabled());
  const int segunda = s.m.SesionActual;
  i.BDisgregarClick();
  // Two single sessions where the block stood.
  EXPECT_EQ(s.m.ListaSesiones[s.sMat].Siguiente, s.sMat);
  EXPECT_EQ(s.m.ListaSesiones[segunda].LongBloque, 1);
  EXPECT_EQ(s.m.ListaSesiones[s.sMat].Inicio, s.e.Celda(0, 0));
  EXPECT_EQ(s.m.ListaSesiones[segunda].Inicio, s.e.Celda(0, 1));
  EXPECT_FALSE(i.BDisgregar->isEnabled());
  // Copy picks it up; cutting it takes only the split-off hour out.
  i.BCopiarClick();
  EXPECT_EQ(s.m.SesionEditada, segunda);
  i.BQuitarClick();
  EXPECT_EQ(s.m.ListaSesiones[segunda].Inicio, -1);
  EXPECT_EQ(s.m.ListaSesiones[s.sMat].Inicio, s.e.Celda(0, 0));
}

TEST_F(Marco, TheInspectorsEditarShowsThePickedUpSessionAgain) {
  c->Enlaces.MostrarInspector = [this](QWidget* w) { w->setParent(&principal); };
  marco->Vista(VISTA_GRUPO).EntidadActual = s.g1a;
  QWidget* vp = Rejilla().viewport();
  QTest::mouseClick(vp, Qt::LeftButton, {}, Centro(0, 2));  // LEN
  ASSERT_TRUE(c->Inspector);
  TFormInfoSesion& i = *c->Inspector;
  EXPECT_FALSE(i.BEditar->isEnabled());  // nothing picked up yet
  i.BCopiar->click();
  ASSERT_EQ(s.m.SesionEditada, s.sLen);
  QTest::mouseClick(vp, Qt::LeftButton, {}, Centro(3, 2));  // an empty cell
  EXPECT_EQ(i.labNomAsg->text(), "");
  ASSERT_TRUE(i.BEditar->isEnabled());
  i.BEditar->click();
  EXPECT_EQ(s.m.SesionActual, s.sLen);
  EXPECT_EQ(i.labNomAsg->text(), "LEN");
  i.BLimpiar->click();
  EXPECT_FALSE(i.BEditar->isEnabled());
}

TEST_F(Marco, TheEditorReassignsAnUnplacedSessionAndWritesTheCellsText) {
  marco->Vista(VISTA_GRUPO).EntidadActual = s.g1a;
  s.m.SesionEditada = s.sEf;  // EF of 1A, unplaced, picked up
  auto cambios = dialogos.alEjecutar;
  dialogos.alEjecutar = [&](QDialog* d) {
    auto* f = qobject_cast<TFormEditarSesion1*>(d);
    if (!f) return cambios(d);
    EXPECT_EQ(f->labNomAsg->text(), "EF");
    EXPECT_EQ(f->labProf->text(), "PEP");
    EXPECT_EQ(f->DGConex->Distribucion().Columnas, 1);  // EF's one session
    EXPECT_TRUE(f->Reasignar[0]->isEnabled());
    f->Reasignar[0]->setEditText("ANA");
    // The text of the cell: an unknown owner keeps the dialog open.
    f->LineasTexto[0]->setEditText("Guardia");
    f->Propietarios[2]->setEditText("XX");
    f->BOKTextosClick();
    EXPECT_EQ(f->result(), 0);
    EXPECT_FALSE(dialogos.cajas.empty());
    f->Propietarios[2]->setEditText("");
    f->BCerrarClick();
    return f->result();
  };
  Rejilla().IrA(4, 6);  // Thursday 6th: 1A's free text
  marco->MEditarClick();
  EXPECT_EQ(s.m.ListaSesiones[s.sEf].IndProfeReasig, s.ana);

  // A placed session cannot be reassigned; OK writes the cell's text.
  dialogos.alEjecutar = [&](QDialog* d) {
    auto* f = qobject_cast<TFormEditarSesion1*>(d);
    if (!f) return cambios(d);
    EXPECT_FALSE(f->Reasignar[0]->isEnabled());
    EXPECT_EQ(f->Propietarios[1]->currentText(), "1A");
    f->LineasTexto[0]->setEditText("Guardia de patio muy larga que no cabe");
    f->BOKTextosClick();
    return f->result();
  };
  Rejilla().IrA(1, 3);  // LEN, Monday 3rd
  marco->MEditarClick();
  const int t = TextoLibreEn(s.m, 0, 4, TipoRecurso::Grupo, s.g1a);
  ASSERT_GE(t, 0);
  EXPECT_EQ(std::string(text::fieldView(s.m.ListaTextosCelda[t].Texto[0])), "Guardia de patio muy larg");
}

// An unknown code in one reassignment box is named as the search names it,
// and the boxes after it still take effect when the editor closes.
TEST_F(Marco, TheEditorNamesAnUnknownCodeAndKeepsTheOtherBoxes) {
  marco->Vista(VISTA_GRUPO).EntidadActual = s.g1a;
  s.m.SesionEditada = s.sEf;
  auto cambios = dialogos.alEjecutar;
  dialogos.alEjecutar = [&](QDialog* d) {
    auto* f = qobject_cast<TFormEditarSesion1*>(d);
    if (!f) return cambios(d);
    f->Reasignar[0]->setEditText("ANA");
    f->Reasignar[1]->setEditText("ZZZZ");
    f->Reasignar[2]->setEditText("LAB");
    dialogos.cajas.clear();
    f->BCerrarClick();
    return f->result();
  };
  Rejilla().IrA(4, 6);
  marco->MEditarClick();
  const TSesion& x = s.m.ListaSesiones[s.sEf];
  EXPECT_EQ(x.IndProfeReasig, s.ana);
  EXPECT_EQ(x.IndGrupoReasig, VACIO);
  EXPECT_EQ(x.IndAulaReasig, s.lab);
  bool nombrado = false;
  for (const auto& caja : dialogos.cajas) nombrado = nombrado || caja.texto == "Grupo desconocido: ZZZZ";
  EXPECT_TRUE(nombrado);
}

// The inspector's "Poner" reads the same boxes: an unknown code is named and
// the boxes around it still take effect as the session is put down.
TEST_F(Marco, TheInspectorsPonerNamesAnUnknownCodeAndKeepsTheOtherBoxes) {
  c->Enlaces.MostrarInspector = [this](QWidget* w) { w->setParent(&principal); };
  marco->Vista(VISTA_GRUPO).EntidadActual = s.g1a;
  s.m.ListaSesiones[s.sLen].Marcas = 0;
  QWidget* vp = Rejilla().viewport();
  QTest::mousePress(vp, Qt::LeftButton, {}, Centro(0, 2));  // LEN
  QTest::mouseRelease(vp, Qt::LeftButton, {}, Centro(0, 2));
  ASSERT_TRUE(c->Inspector);
  TFormInfoSesion& i = *c->Inspector;
  i.Reasignar[0]->setEditText("LUI");
  i.Reasignar[1]->setEditText("ZZZZ");
  i.Reasignar[2]->setEditText("LAB");
  respuesta = 1;
  dialogos.cajas.clear();
  Rejilla().IrA(4, 4);  // Thursday 4th
  i.BPonerClick();
  const TSesion& x = s.m.ListaSesiones[s.sLen];
  EXPECT_EQ(x.Inicio, s.e.Celda(3, 3));
  EXPECT_EQ(x.IndProfeReasig, s.lui);
  EXPECT_EQ(x.IndGrupoReasig, VACIO);
  EXPECT_EQ(x.IndAulaReasig, s.lab);
  bool nombrado = false;
  for (const auto& caja : dialogos.cajas) nombrado = nombrado || caja.texto == "Grupo desconocido: ZZZZ";
  EXPECT_TRUE(nombrado);
}

TEST_F(Marco, TheInspectorsPonerReassignsAPlacedSessionOnlyAsItPutsItDown) {
  c->Enlaces.MostrarInspector = [this](QWidget* w) { w->setParent(&principal); };
  marco->Vista(VISTA_GRUPO).EntidadActual = s.g1a;
  s.m.ListaSesiones[s.sLen].Marcas = 0;
  QWidget* vp = Rejilla().viewport();
  QTest::mousePress(vp, Qt::LeftButton, {}, Centro(0, 2));  // LEN
  QTest::mouseRelease(vp, Qt::LeftButton, {}, Centro(0, 2));
  ASSERT_TRUE(c->Inspector);
  TFormInfoSesion& i = *c->Inspector;
  ASSERT_TRUE(i.Reasignar[0]->isEnabled());
  i.Reasignar[0]->setEditText("LUI");
  EXPECT_EQ(s.m.SesionEditada, s.sLen);                        // a changed box picks the session up
  EXPECT_EQ(s.m.ListaSesiones[s.sLen].IndProfeReasig, VACIO);  // placed: unchanged so far
  respuesta = 1;
  Rejilla().IrA(4, 4);  // Thursday 4th
  i.BPonerClick();
  EXPECT_EQ(s.m.ListaSesiones[s.sLen].Inicio, s.e.Celda(3, 3));
  EXPECT_EQ(s.m.ListaSesiones[s.sLen].IndProfeReasig, s.lui);
  EXPECT_EQ(s.m.ListaProfes[s.lui].Ocupacion[s.e.Celda(3, 3)], s.sLen);
  EXPECT_EQ(s.m.ListaProfes[s.ana].Ocupacion[s.e.Celda(0, 2)], -1);
}

TEST_F(Marco, TheInspectorsTextIsWrittenOnlyByPonerAndPutAtAnotherCellAsACopy) {
  c->Enlaces.MostrarInspector = [this](QWidget* w) { w->setParent(&principal); };
  marco->Vista(VISTA_GRUPO).EntidadActual = s.g1a;
  QWidget* vp = Rejilla().viewport();
  QTest::mousePress(vp, Qt::LeftButton, {}, Centro(3, 5));  // Thursday 6th: "Tutoría"
  QTest::mouseRelease(vp, Qt::LeftButton, {}, Centro(3, 5));
  ASSERT_TRUE(c->Inspector);
  TFormInfoSesion& i = *c->Inspector;
  EXPECT_EQ(i.PageControl->currentIndex(), 1);
  EXPECT_EQ(i.LineasTexto[0]->currentText(), QString::fromUtf8("Tutoría"));
  EXPECT_EQ(i.Propietarios[1]->currentText(), "1A");
  i.LineasTexto[0]->setEditText("Reunión");
  EXPECT_EQ(std::string(text::fieldView(s.m.ListaTextosCelda[0].Texto[0])),
            "Tutor\xED"
            "a");  // not yet
  // An unknown owner: a message and nothing written.
  i.Propietarios[0]->setEditText("XX");
  i.BPonerTextoClick();
  EXPECT_FALSE(dialogos.cajas.empty());
  i.Propietarios[0]->setEditText("");
  Rejilla().IrA(2, 6);  // Tuesday 6th
  i.BPonerTextoClick();
  const int copia = TextoLibreEn(s.m, 1, 10, TipoRecurso::Grupo, s.g1a);
  ASSERT_GE(copia, 0);
  EXPECT_NE(copia, 0);
  EXPECT_EQ(std::string(text::fieldView(s.m.ListaTextosCelda[copia].Texto[0])), "Reuni\xF3n");
  EXPECT_EQ(std::string(text::fieldView(s.m.ListaTextosCelda[0].Texto[0])),
            "Tutor\xED"
            "a");
  EXPECT_EQ(s.m.ListaTextosCelda[0].Posicion, s.e.Celda(3, 5));
}

TEST_F(Marco, TheProfesoresPageSwapsTheTeachersOfTwoClassesAndChecksItsBoxes) {
  marco->Vista(VISTA_GRUPO).EntidadActual = s.g1a;
  std::vector<int> lineas;
  c->Enlaces.LineasCambiadas = [&](const std::vector<int>& l) { lineas = l; };
  auto cambios = dialogos.alEjecutar;
  const char* textos[6] = {"MAT", "1A", "PEP", "ING", "1B", "PEP"};
  dialogos.alEjecutar = [&](QDialog* d) {
    auto* f = qobject_cast<TFormIntercambiar*>(d);
    if (!f) return cambios(d);
    for (std::size_t k = 0; k < 3; ++k) {
      f->Clase1[k]->setEditText(textos[k]);
      f->Clase2[k]->setEditText(textos[k + 3]);
    }
    return 6;
  };
  respuesta = 1;
  Rejilla().IrA(1, 1);
  marco->MIntercambiarClick();  // the same teacher twice
  ASSERT_EQ(dialogos.cajas.size(), 1u);
  EXPECT_EQ(dialogos.cajas[0].texto, "El profesor es el mismo.");
  textos[5] = "";
  marco->MIntercambiarClick();
  EXPECT_EQ(dialogos.cajas.back().texto, "Datos incompletos");
  textos[5] = "LUI";
  marco->MIntercambiarClick();
  EXPECT_EQ(s.m.ListaSesiones[s.sMat].IndProfe, s.lui);
  EXPECT_EQ(s.m.ListaSesiones[s.sIngB].IndProfe, s.pep);
  EXPECT_EQ(lineas.size(), 2u);
}

}  // namespace
}  // namespace vardes::ui::prueba
