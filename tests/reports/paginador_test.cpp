// Page breaking: bands stacked down columns and pages under the page header.
#include <gtest/gtest.h>

#include "reports/paginador.h"

namespace vardes::informes {
namespace {

// Feeds Paginador bands of one text each and checks which page, column and position Terminar gives
// them. The text sits 1 mm below the top of its band, so an expected y is the band's top plus 1.
// Where a test sets Cabecera or Pie, that band's text is element 0 of the page and the rows start
// at index 1; elsewhere they start at 0.
Banda BandaTexto(const std::string& s, double alto, double x = 0, double ancho = 20) {
  Banda b;
  b.Alto = alto;
  Texto t;
  t.Caja = {x, 1, ancho, 4};
  t.Cadena = s;
  b.Anadir(t);
  return b;
}

// Both at and std::get throw on a missing index or another kind of element, so a wrong page layout
// fails the test instead of reading something else.
const Texto& TextoDe(const Pagina& p, std::size_t i) {
  return std::get<Texto>(p.Elementos.at(i));
}

// A4 with 10 mm margins: 277 mm of height; the header takes 17 of them.
class PaginadorTest : public ::testing::Test {
 protected:
  PaginadorTest() : pag(Geometria{}) {
    pag.Cabecera = [this](int n) {
      ++cabeceras;
      return BandaTexto("Página " + std::to_string(n), 17);
    };
  }
  Paginador pag;
  int cabeceras = 0;
};

TEST_F(PaginadorTest, NoBandsNoPages) {
  // A forced break alone must not open a page, even with a header set.
  pag.NuevaPagina();
  EXPECT_TRUE(pag.Terminar().empty());
}

TEST_F(PaginadorTest, BandsThatDoNotFitGoToANewPageUnderItsHeader) {
  // 260 mm under the header: 26 bands of 10 mm fit on a page, the 27th breaks.
  for (int i = 0; i < 60; ++i) pag.Anadir(BandaTexto("fila " + std::to_string(i), 10));
  std::vector<Pagina> p = pag.Terminar();
  // 60 bands at 26 a page make 26 + 26 + 8.
  ASSERT_EQ(p.size(), 3u);
  // Each page: its header, then its bands.
  EXPECT_EQ(TextoDe(p[0], 0).Cadena, "Página 1");
  EXPECT_EQ(TextoDe(p[1], 0).Cadena, "Página 2");
  EXPECT_EQ(p[0].Elementos.size(), 27u);
  EXPECT_EQ(TextoDe(p[1], 1).Cadena, "fila 26");
  EXPECT_EQ(p[2].Elementos.size(), 1u + 60 - 52);
  // The first band sits right below the header, in the margin's column.
  EXPECT_DOUBLE_EQ(TextoDe(p[0], 1).Caja.y, 10 + 17 + 1);
  EXPECT_DOUBLE_EQ(TextoDe(p[0], 1).Caja.x, 10);
  EXPECT_DOUBLE_EQ(TextoDe(p[1], 1).Caja.y, 10 + 17 + 1);
}

TEST_F(PaginadorTest, ABandOfExactlyTheRoomLeftStillFits) {
  pag.Anadir(BandaTexto("a", 200));
  // 277 - 17 - 200 = 60, so the next band fills the page to the last millimetre and even 0.5 mm
  // more needs a new one.
  EXPECT_DOUBLE_EQ(pag.Restante(), 60);
  pag.Anadir(BandaTexto("b", 60));
  EXPECT_EQ(pag.Paginas(), 1);
  pag.Anadir(BandaTexto("c", 0.5));
  EXPECT_EQ(pag.Paginas(), 2);
}

TEST_F(PaginadorTest, ForcedBreaksMakeNoEmptyPage) {
  // A break before the first band does nothing, and the two in a row further down count as one.
  pag.NuevaPagina();
  pag.Anadir(BandaTexto("a", 10));
  pag.NuevaPagina();
  pag.NuevaPagina();
  pag.Anadir(BandaTexto("b", 10));
  std::vector<Pagina> p = pag.Terminar();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(TextoDe(p[1], 1).Cadena, "b");
}

TEST_F(PaginadorTest, ABandTallerThanAPageGetsAPageOfItsOwn) {
  pag.Anadir(BandaTexto("a", 10));
  // 400 mm exceeds the 260 under the header, so no page could hold it; it is still placed, sharing
  // its page with neither neighbour.
  pag.Anadir(BandaTexto("enorme", 400));
  pag.Anadir(BandaTexto("b", 10));
  std::vector<Pagina> p = pag.Terminar();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(TextoDe(p[1], 1).Cadena, "enorme");
  EXPECT_EQ(TextoDe(p[2], 1).Cadena, "b");
}

TEST(Paginador, ColumnsFillLeftToRightThenANewPage) {
  Geometria g;
  g.Columnas = 2;
  g.EspacioColumnas = 5;
  Paginador pag(g);
  for (int i = 0; i < 5; ++i) pag.Anadir(BandaTexto(std::to_string(i), 100));
  std::vector<Pagina> p = pag.Terminar();
  ASSERT_EQ(p.size(), 2u);
  // Two bands of 100 mm a column (277 mm high), two columns a page.
  ASSERT_EQ(p[0].Elementos.size(), 4u);
  EXPECT_DOUBLE_EQ(TextoDe(p[0], 1).Caja.x, 10);
  // Each column is (190 - 5) / 2 = 92.5 wide, so the second starts at 10 + 92.5 + 5. Its first
  // band goes back to the top margin.
  EXPECT_DOUBLE_EQ(TextoDe(p[0], 2).Caja.x, 107.5);
  EXPECT_DOUBLE_EQ(TextoDe(p[0], 2).Caja.y, 11);
  EXPECT_EQ(TextoDe(p[1], 0).Cadena, "4");
}

TEST(Paginador, NewColumnMovesToTheNextColumnOrPage) {
  Geometria g;
  g.Columnas = 2;
  Paginador pag(g);
  pag.Anadir(BandaTexto("a", 10));
  pag.NuevaColumna();
  pag.Anadir(BandaTexto("b", 10));
  // The second column is the last one, so this moves on to a new page.
  pag.NuevaColumna();
  pag.Anadir(BandaTexto("c", 10));
  std::vector<Pagina> p = pag.Terminar();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_DOUBLE_EQ(TextoDe(p[0], 1).Caja.x, 105);
  EXPECT_EQ(TextoDe(p[1], 0).Cadena, "c");
}

TEST(Paginador, WhatCrossesTheColumnEdgeIsCutAndWhatLiesBeyondIsDropped) {
  Geometria g;  // 190 mm wide
  Paginador pag(g);
  Banda b;
  b.Alto = 10;
  Texto dentro, cruza, fuera;
  dentro.Caja = {0, 0, 50, 4};
  // On the page this runs from 180 to 220; the column ends at 200, which leaves 20 of its width.
  cruza.Caja = {170, 0, 50, 4};
  // It starts at 195, past the 190 mm of the column, so it is dropped and the line below becomes
  // element 2.
  fuera.Caja = {195, 0, 10, 4};
  b.Anadir(dentro);
  b.Anadir(cruza);
  b.Anadir(fuera);
  b.Anadir(Linea{0, 5, 300, 5, Pluma{}});
  pag.Anadir(b);
  std::vector<Pagina> p = pag.Terminar();
  ASSERT_EQ(p[0].Elementos.size(), 3u);
  EXPECT_DOUBLE_EQ(TextoDe(p[0], 1).Caja.ancho, 20);
  EXPECT_DOUBLE_EQ(std::get<Linea>(p[0].Elementos[2]).x2, 200);
}

TEST(Paginador, TheFooterSitsAtTheBottomAndShortensTheColumns) {
  Paginador pag(Geometria{});
  pag.Pie = [](int n) { return BandaTexto("pie " + std::to_string(n), 7); };
  for (int i = 0; i < 28; ++i) pag.Anadir(BandaTexto("x", 10));
  std::vector<Pagina> p = pag.Terminar();
  ASSERT_EQ(p.size(), 2u);  // 270 mm of room: 27 bands
  EXPECT_EQ(TextoDe(p[0], 0).Cadena, "pie 1");
  // The bottom margin begins at 297 - 10 = 287 and the footer's 7 mm end there.
  EXPECT_DOUBLE_EQ(TextoDe(p[0], 0).Caja.y, 287 - 7 + 1);
  EXPECT_EQ(p[0].Elementos.size(), 28u);
}

}  // namespace
}  // namespace vardes::informes
