// The change dialog lays its small timetables out in rows as wide as the page
// allows, and none when not even one fits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <memory>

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

}  // namespace
}  // namespace vardes::ui::prueba
