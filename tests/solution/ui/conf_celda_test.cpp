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
  std::string Clave(int vista, int slot) { return std::string(text::fieldView(cfg.ConfCelda[vista].ClavesCelda[slot])); }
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
