// The change dialog lays its small timetables out in rows as wide as the page
// allows, and none when not even one fits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QTableWidget>
#include <memory>

#include "platform/text.h"
#include "solution/ui/contexto.h"
#include "solution/ui/form_cambios.h"
#include "tests/core/ui/prueba_dialogos.h"
#include "tests/solution/escuela_solucion.h"

namespace vardes::ui::prueba {
namespace {

using vardes::prueba::EscuelaSolucion;

// The small timetables of a page: (caption and grid) boxes, shown ones only.
std::vector<QWidget*> Horarios(QWidget* pagina) {
  std::vector<QWidget*> v;
  for (QWidget* w : pagina->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!w->isHidden()) v.push_back(w);
  return v;
}

TEST(FormVerCambios, SmallTimetablesFillRowsAsWideAsThePage) {
  EscuelaSolucion s;
  s.m.HaySolucion = 1;
  DialogosPrueba dialogos;
  QWidget principal;
  ContextoSoluciones c(s.m, s.cfg, dialogos, &principal);
  // A change that moves the blocks of three teachers (PEP, LUI, ANA).
  Combinacion& comb = c.G().Estado.Combinaciones[200];
  comb.NumMovimientos = 3;
  comb.Movimientos[0] = {s.sMat, s.e.Celda(1, 2), s.e.Celda(0, 0)};
  comb.Movimientos[1] = {s.sIngB, s.e.Celda(3, 0), s.e.Celda(0, 0)};
  comb.Movimientos[2] = {s.sFr, -1, s.e.Celda(2, 4)};
  c.Ed().CombinacionActual = 200;
  TFormVerCambios f(nullptr, c);
  f.setWindowState(Qt::WindowNoState);
  MensajesCambios m;
  m.LineasMensaje = {"Una advertencia"};
  f.Preparar(1, &m);
  EXPECT_EQ(f.Entidades[0], (std::vector<int>{s.pep, s.ana, s.lui}));
  f.show();
  auto* scroll = f.findChild<QScrollArea*>("ScrollBoxProfes");
  ASSERT_TRUE(scroll);
  QWidget* pagina = f.Paginas[0];
  ASSERT_FALSE(Horarios(pagina).empty());
  const int ancho = Horarios(pagina).front()->width();
  for (int anchoDialogo : {1400, 900}) {
    f.resize(anchoDialogo, 640);
    QApplication::processEvents();
    const int porFila = (scroll->viewport()->width() - 20) / (ancho + 10);
    ASSERT_GE(porFila, 1) << anchoDialogo;
    const auto h = Horarios(pagina);
    ASSERT_EQ(h.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      const QWidget* caja = h[static_cast<std::size_t>(i)];
      EXPECT_EQ(caja->width(), ancho);
      EXPECT_EQ(caja->x(), (i % porFila) * (ancho + 5) + 5) << anchoDialogo << " " << i;
      EXPECT_EQ(caja->y(), (i / porFila) * (caja->height() - 18 + 20) + 2) << anchoDialogo << " " << i;
    }
  }
  // Narrower than one timetable: none is laid out.
  f.Paginas[0]->parentWidget()->parentWidget()->setFixedWidth(ancho);
  f.FormResize();
  EXPECT_TRUE(Horarios(pagina).empty());
}

// A day whose name was emptied ("Cambio de textos") heads its column of the
// small timetables and names the cells of the move table by its place, as
// every message names it; the named days keep their names.
TEST(FormVerCambios, ADayWithoutANameIsHeadedByItsPlace) {
  EscuelaSolucion s;
  s.m.HaySolucion = 1;
  text::copyToField(s.cfg.NombresDias[0], "LUNES");
  text::copyToField(s.cfg.NombresDias[1], "");
  DialogosPrueba dialogos;
  QWidget principal;
  ContextoSoluciones c(s.m, s.cfg, dialogos, &principal);
  // One alternative: a block from Monday's first hour to Tuesday's third.
  c.G().Estado.NumCombinaciones = 1;
  Combinacion& comb = c.G().Estado.Combinaciones[0];
  comb.NumMovimientos = 1;
  comb.Movimientos[0] = {s.sMat, s.e.Celda(1, 2), s.e.Celda(0, 0)};
  TFormVerCambios f(nullptr, c);
  f.Preparar(2, nullptr);
  const auto horarios = f.findChildren<HorarioCambio*>();
  ASSERT_FALSE(horarios.empty());
  for (const HorarioCambio* h : horarios) {
    EXPECT_EQ(h->Cabecera(0), "LUNES");
    EXPECT_EQ(h->Cabecera(1), QString::fromUtf8("día 2"));
  }
  const QTableWidgetItem* origen = f.StringGridCambios->item(0, 8);
  const QTableWidgetItem* destino = f.StringGridCambios->item(0, 9);
  ASSERT_TRUE(origen && destino);
  EXPECT_EQ(origen->text(), "LUNES(1.0)");
  EXPECT_EQ(destino->text(), QString::fromUtf8("día 2(3.0)"));
}

}  // namespace
}  // namespace vardes::ui::prueba
