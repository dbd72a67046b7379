// The cell layout editor: an element placed on the band is stored with its
// key, place and size; a deletion stays after Cancel; a narrow band shows at
// its minimum and is stored so; the hours shown never cross.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest/QTest>

#include "platform/text.h"
#include "solution/conf_celda.h"
#include "solution/ui/form_conf_celda.h"
#include "tests/core/ui/prueba_dialogos.h"

namespace vardes::ui::prueba {
namespace {

struct ConfCeldaEditor : ::testing::Test {
  Configuracion cfg;
  DialogosPrueba dialogos;
  void SetUp() override {
    for (int v = 0; v < NUM_VISTAS_CONF; ++v) ModeloCelda(cfg.ConfCelda[v], v, false, 6);
  }
  std::string Clave(int vista, int slot) {
    return std::string(text::fieldView(cfg.ConfCelda[vista].ClavesCelda[slot]));
  }
  int Usados(int vista) {
    int n = 0;
    for (int i = 0; i < NUM_ELEMENTOS_CELDA; ++i) n += ClaveEnUso(cfg.ConfCelda[vista].ClavesCelda[i]);
    return n;
  }
};

TEST_F(ConfCeldaEditor, APlacedElementIsStoredWithItsKeyPlaceAndSizeOnOk) {
  const int antes = Usados(VistaGrupo);
  TFormConfCelda f(nullptr, cfg, VistaGrupo, 6, dialogos);
  f.findChild<QPushButton*>("BAbrevAula")->click();
  ASSERT_GE(f.SlotPendiente, 0);
  const int slot = f.SlotPendiente;
  QTest::mousePress(f.PanelCelda, Qt::LeftButton, {}, QPoint(30, 3));
  EXPECT_EQ(f.SlotPendiente, -1);
  EXPECT_EQ(f.CodigoActual, ElemAu4);
  f.SpinNLin->setValue(3);
  f.findChild<QCheckBox*>("CBColor")->setChecked(true);
  f.BOKClick();
  const TConfCelda& c = cfg.ConfCelda[VistaGrupo];
  EXPECT_EQ(Clave(VistaGrupo, slot), "Au4");
  EXPECT_EQ(c.RectCelda[slot].Izquierda, 30);
  EXPECT_EQ(c.RectCelda[slot].Arriba, 3);
  EXPECT_GT(c.RectCelda[slot].Derecha, 30);
  EXPECT_EQ(Usados(VistaGrupo), antes + 1);
  EXPECT_EQ(c.Lineas, 3);
  EXPECT_EQ(c.VerEnColor, 1);

  // Opened again, the element is where it was stored.
  TFormConfCelda g(nullptr, cfg, VistaGrupo, 6, dialogos);
  QLabel* caja = g.CajasElemento[static_cast<std::size_t>(slot)];
  EXPECT_FALSE(caja->isHidden());
  EXPECT_EQ(caja->pos(), QPoint(30, 3));
  EXPECT_EQ(caja->property("Tag").toInt(), ElemAu4);
}

TEST_F(ConfCeldaEditor, AtMostTenElementsAndAPressBesideTheBandCancelsThePlacing) {
  TFormConfCelda f(nullptr, cfg, VistaProfe, 6, dialogos);
  for (int i = 0; i < 12; ++i) {
    f.findChild<QPushButton*>("BNivel")->click();
    QTest::mousePress(f.PanelCelda, Qt::LeftButton, {}, QPoint(2 + i, 2));
  }
  int visibles = 0;
  for (QLabel* c : f.CajasElemento) visibles += !c->isHidden();
  EXPECT_EQ(visibles, NUM_ELEMENTOS_CELDA);
  EXPECT_EQ(f.SlotPendiente, -1);  // the last buttons only reset the dialog

  TFormConfCelda g(nullptr, cfg, VistaProfe, 6, dialogos);
  g.findChild<QPushButton*>("BTurno")->click();
  const int slot = g.SlotPendiente;
  ASSERT_GE(slot, 0);
  QTest::mousePress(&g, Qt::LeftButton, {}, QPoint(1, 1));
  EXPECT_EQ(g.SlotPendiente, -1);
  EXPECT_TRUE(g.CajasElemento[static_cast<std::size_t>(slot)]->isHidden());
  g.BOKClick();
  EXPECT_EQ(Clave(VistaProfe, slot), ".");
}

TEST_F(ConfCeldaEditor, ADeletionStaysAfterCancelAndEmptySlotsTakeTheTextFont) {
  ASSERT_TRUE(ClaveEnUso(cfg.ConfCelda[VistaAula].ClavesCelda[0]));
  {
    TFormConfCelda f(nullptr, cfg, VistaAula, 6, dialogos);
    f.SizeControl1->PonerObjetivo(f.CajasElemento[0]);
    ASSERT_TRUE(f.BBorrar->isEnabled());
    f.BBorrarClick();
    f.reject();
  }
  EXPECT_EQ(Clave(VistaAula, 0), ".");
  TFormConfCelda f(nullptr, cfg, VistaAula, 6, dialogos);
  for (int i = 0; i < NUM_ELEMENTOS_CELDA; ++i) {
    f.SizeControl1->PonerObjetivo(f.CajasElemento[static_cast<std::size_t>(i)]);
    f.BBorrarClick();
  }
  f.BOKClick();
  for (int i = 0; i < NUM_ELEMENTOS_CELDA; ++i) {
    EXPECT_EQ(Clave(VistaAula, i), ".") << i;
    EXPECT_TRUE(cfg.ConfCelda[VistaAula].Fuentes[i] == cfg.ConfCelda[VistaAula].Fuentes[FUENTE_OTROS]) << i;
  }
}

// Rounds to the handle's grid of 8 pixels.
int Rejilla(int v) {
  return (v + 4) / 8 * 8;
}

// A drag from `desde` to `hasta`, in the coordinates `w` has when it starts;
// the mouse moves on the screen while `w` itself may move under it.
void Arrastrar(QWidget* w, QPoint desde, QPoint hasta, Qt::MouseButton b = Qt::LeftButton) {
  const QPoint medio = w->mapToGlobal((desde + hasta) / 2), fin = w->mapToGlobal(hasta);
  QTest::mousePress(w, b, {}, desde);
  QTest::mouseMove(w, w->mapFromGlobal(medio));
  QTest::mouseMove(w, w->mapFromGlobal(fin));
  QTest::mouseRelease(w, b, {}, w->mapFromGlobal(fin));
}

TEST_F(ConfCeldaEditor, DraggingTheBodyMovesABoxAndDraggingAGripResizesItAndOkStoresTheRect) {
  TConfCelda& c = cfg.ConfCelda[VistaGrupo];
  c.RectCelda[0] = {3, 2, 43, 18};
  TFormConfCelda f(nullptr, cfg, VistaGrupo, 6, dialogos);
  f.show();
  QLabel* caja = f.CajasElemento[0];
  ManejadorCaja* h = f.SizeControl1;
  ASSERT_FALSE(caja->isHidden());
  EXPECT_TRUE(h->isHidden());  // no target: nothing drawn

  // The body: a press chooses the box, the drag moves it on the grid.
  Arrastrar(caja, QPoint(5, 5), QPoint(5 + 21, 5 + 7));
  EXPECT_EQ(h->Objetivo(), caja);
  EXPECT_TRUE(h->Mover());
  EXPECT_EQ(caja->geometry(), QRect(Rejilla(3 + 21), Rejilla(2 + 7), 40, 16));
  // The grips stand on the box's corners and edges, all eight drawn.
  EXPECT_FALSE(h->isHidden());
  const QPoint esquina = caja->mapTo(h->parentWidget(), QPoint(caja->width(), caja->height()));
  EXPECT_LE((h->mapTo(h->parentWidget(), h->CentroAsa(ManejadorCaja::AbajoDer)) - esquina).manhattanLength(), 2);
  for (int a = 0; a < ManejadorCaja::NUM_ASAS; ++a) EXPECT_TRUE(h->AsaActiva(a)) << a;

  // The bottom-right grip widens and heightens; the box keeps its corner.
  const QRect g0 = caja->geometry();
  const QPoint asa = h->CentroAsa(ManejadorCaja::AbajoDer);
  Arrastrar(h, asa, asa + QPoint(17, 9));
  EXPECT_EQ(caja->geometry(), QRect(g0.topLeft(), QSize(Rejilla(g0.right() + 1 + 17) - g0.left(),
                                                        Rejilla(g0.bottom() + 1 + 9) - g0.top())));
  // The left grip (right button too) moves the left side only; never below the minimum.
  const QRect g1 = caja->geometry();
  const QPoint izq = h->CentroAsa(ManejadorCaja::Izquierda);
  Arrastrar(h, izq, izq + QPoint(-8, 0), Qt::RightButton);
  EXPECT_EQ(caja->geometry(), QRect(g1.left() - 8, g1.top(), g1.width() + 8, g1.height()));
  const QPoint arriba = h->CentroAsa(ManejadorCaja::Arriba);
  Arrastrar(h, arriba, arriba + QPoint(0, 200));
  EXPECT_EQ(caja->height(), ManejadorCaja::MINIMO);
  EXPECT_EQ(caja->geometry().bottom(), g1.bottom());

  const QRect final = caja->geometry();
  f.BOKClick();
  EXPECT_EQ(c.RectCelda[0].Izquierda, final.left());
  EXPECT_EQ(c.RectCelda[0].Arriba, final.top());
  EXPECT_EQ(c.RectCelda[0].Derecha, final.left() + final.width());
  EXPECT_EQ(c.RectCelda[0].Abajo, final.top() + final.height());
}

// The layout's fonts are printed too: letters larger than a sheet holds are
// refused when chosen, with the reason, and the font stays.
TEST_F(ConfCeldaEditor, AFontTooLargeForTheSheetIsRefusedAndTheFontStays) {
  TConfCelda& c = cfg.ConfCelda[VistaGrupo];
  c.RectCelda[0] = {3, 2, 43, 18};
  const TConfCelda antes = c;
  TFormConfCelda f(nullptr, cfg, VistaGrupo, 6, dialogos);
  f.show();
  QLabel* caja = f.CajasElemento[0];
  ASSERT_FALSE(caja->isHidden());
  Arrastrar(caja, QPoint(5, 5), QPoint(5, 5));  // chosen, not moved
  ASSERT_EQ(f.SizeControl1->Objetivo(), caja);
  dialogos.fuente = [](const QFont& q) {
    QFont g = q;
    g.setPointSize(500);
    return g;
  };
  const int tamano = caja->font().pointSize();
  f.BFuente->click();
  ASSERT_EQ(dialogos.cajas.size(), 1u);
  EXPECT_TRUE(dialogos.cajas[0].texto.contains("500")) << dialogos.cajas[0].texto.toStdString();
  EXPECT_EQ(caja->font().pointSize(), tamano);
  f.BFuenteTextos->click();
  EXPECT_EQ(dialogos.cajas.size(), 2u);
  f.BOKClick();
  EXPECT_EQ(c.Fuentes[0].Tamano, antes.Fuentes[0].Tamano);
  EXPECT_EQ(c.Fuentes[FUENTE_OTROS].Tamano, antes.Fuentes[FUENTE_OTROS].Tamano);
  // A size the sheet holds is taken.
  dialogos.fuente = [](const QFont& q) {
    QFont g = q;
    g.setPointSize(72);
    return g;
  };
  f.BFuente->click();
  EXPECT_EQ(caja->font().pointSize(), 72);
}

TEST_F(ConfCeldaEditor, TheBandIsOnlyResizedAndOkStoresItsSize) {
  TConfCelda& c = cfg.ConfCelda[VistaAula];
  c.AnchoCelda = 160;
  c.AltoCelda = 24;
  TFormConfCelda f(nullptr, cfg, VistaAula, 6, dialogos);
  f.show();
  ManejadorCaja* h = f.SizeControl1;
  const QPoint pos = f.PanelCelda->pos();
  // A press on the band away from the boxes chooses it.
  QTest::mousePress(f.PanelCelda, Qt::LeftButton, {}, QPoint(155, 20));
  QTest::mouseRelease(f.PanelCelda, Qt::LeftButton, {}, QPoint(155, 20));
  ASSERT_EQ(h->Objetivo(), f.PanelCelda);
  EXPECT_FALSE(h->Mover());
  EXPECT_FALSE(f.BBorrar->isEnabled());
  EXPECT_FALSE(h->AsaActiva(ManejadorCaja::ArribaIzq));
  EXPECT_TRUE(h->AsaActiva(ManejadorCaja::AbajoDer));
  // Dragging the band's body does not move it.
  Arrastrar(f.PanelCelda, QPoint(150, 10), QPoint(190, 40));
  EXPECT_EQ(f.PanelCelda->pos(), pos);
  const QPoint asa = h->CentroAsa(ManejadorCaja::AbajoDer);
  Arrastrar(h, asa, asa + QPoint(40, 8));
  EXPECT_EQ(f.PanelCelda->pos(), pos);
  EXPECT_EQ(f.PanelCelda->size(), QSize(Rejilla(160 + 40), Rejilla(24 + 8)));
  // A band wider than the area behind it makes that area grow.
  const QPoint asa2 = h->CentroAsa(ManejadorCaja::Derecha);
  Arrastrar(h, asa2, asa2 + QPoint(800, 0));
  EXPECT_GT(f.PanelCelda->parentWidget()->minimumWidth(), f.PanelCelda->geometry().right());
  Arrastrar(h, h->CentroAsa(ManejadorCaja::Derecha), h->CentroAsa(ManejadorCaja::Derecha) - QPoint(800, 0));
  f.BOKClick();
  EXPECT_EQ(c.AnchoCelda, Rejilla(200));
  EXPECT_EQ(c.AltoCelda, Rejilla(32));
}

TEST_F(ConfCeldaEditor, ANarrowBandIsShownAtItsMinimumAndTheHoursNeverCross) {
  TConfCelda& c = cfg.ConfCelda[VistaGrupos];
  c.AnchoCelda = 4;
  c.AltoCelda = 30;
  TFormConfCelda f(nullptr, cfg, VistaGrupos, 6, dialogos);
  EXPECT_EQ(f.PanelCelda->size(), QSize(150, 30));
  EXPECT_TRUE(f.CBOcultarColumnaHoras->isHidden());  // an all-entity view
  EXPECT_TRUE(f.CBAcumularGrupos->isHidden());       // not a teacher view
  f.SpinHasta->setValue(3);
  f.SpinDesde->setValue(5);
  EXPECT_EQ(f.SpinHasta->value(), 5);
  f.BOKClick();
  EXPECT_EQ(c.AnchoCelda, 150);
  EXPECT_LE(c.PrimeraHora, c.UltimaHora);
  TFormConfCelda profes(nullptr, cfg, VistaProfes, 6, dialogos);
  EXPECT_FALSE(profes.CBAcumularGrupos->isHidden());
}

}  // namespace
}  // namespace vardes::ui::prueba
