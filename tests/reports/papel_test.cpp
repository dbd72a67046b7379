// The paper table and the sheet of the reports.
#include <gtest/gtest.h>

#include "reports/papel.h"

namespace vardes::informes {
namespace {

// Checks the sheet table, the measures MedidasPapel gives for a sheet and orientation, and how
// Geometria divides the width left by the margins.
TEST(Papel, TableHoldsTheFortyThreeSheetsInOrder) {
  const auto& t = TamPapel();
  ASSERT_EQ(t.size(), 43u);
  EXPECT_EQ(t[0].Nombre, "Definido por el usuario");
  EXPECT_EQ(t[7].Nombre, "A4 210 × 297");
  EXPECT_EQ(t[35].Nombre, "C10 28 × 40");
  EXPECT_EQ(t[38].Nombre, "Cuartilla  160 × 220");
  EXPECT_EQ(t[42].Nombre, "Tabloid 432 × 279");
}

struct CasoPapel {
  int indice;
  Orientacion orienta;
  double ancho, alto;
};

TEST(Papel, OrientationLaysTheSheet) {
  const CasoPapel casos[] = {
      {7, Orientacion::Vertical, 210, 297},
      {7, Orientacion::Apaisada, 297, 210},
      {35, Orientacion::Vertical, 28, 40},
      {35, Orientacion::Apaisada, 40, 28},
      // Letter is stored wider than high; portrait is still portrait.
      {40, Orientacion::Vertical, 216, 279},
      {40, Orientacion::Apaisada, 279, 216},
      {42, Orientacion::Vertical, 279, 432},
      {0, Orientacion::Apaisada, 210, 210},
      {43, Orientacion::Vertical, 0, 0},
      {-1, Orientacion::Vertical, 0, 0},
  };
  for (const CasoPapel& c : casos) {
    // Portrait puts the shorter side across whatever order the table has: sheet 42, named 432 ×
    // 279, gives 279 by 432. Sheet 0 is square, so turning it changes nothing, and indexes outside
    // 0 to 42 give 0 by 0 rather than an error.
    Medidas m = MedidasPapel(c.indice, c.orienta);
    EXPECT_EQ(m.Ancho, c.ancho) << c.indice;
    EXPECT_EQ(m.Alto, c.alto) << c.indice;
  }
}

TEST(Papel, ListReportsTakeA4OrA3EitherWay) {
  // The default choice is A4 portrait; the true in the next one asks for A3.
  EXPECT_EQ(MedidasPapel(EleccionPapel{}).Ancho, 210);
  Medidas a3 = MedidasPapel(EleccionPapel{true, Orientacion::Apaisada});
  EXPECT_EQ(a3.Ancho, 420);
  EXPECT_EQ(a3.Alto, 297);
  Geometria g = GeometriaListado({true, Orientacion::Vertical});
  EXPECT_EQ(g.AnchoPapel, 297);
  EXPECT_EQ(g.AltoPapel, 420);
  // 297 less a 10 mm margin on each side.
  EXPECT_EQ(g.AnchoUtil(), 277);
}

TEST(Papel, ColumnsShareTheWidthLessTheirSpacing) {
  Geometria g;  // A4, 10 mm margins: 190 mm wide
  g.Columnas = 2;
  g.EspacioColumnas = 5;
  // The gap comes off before dividing: (190 - 5) / 2. The second column then starts at 10 + 92.5 +
  // 5.
  EXPECT_DOUBLE_EQ(g.AnchoColumna(), 92.5);
  EXPECT_DOUBLE_EQ(g.IzquierdaColumna(0), 10);
  EXPECT_DOUBLE_EQ(g.IzquierdaColumna(1), 107.5);
}

}  // namespace
}  // namespace vardes::informes
