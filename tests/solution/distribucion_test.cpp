// The spread of a session's line or connection: a plain line gives a cell per
// session of its hours (a block painted as one bar, placed sessions marked);
// a connection gives its matrix under the column-group marks, each cell
// standing for the session placed from it.
#include <gtest/gtest.h>

#include "solution/distribucion.h"
#include "tests/solution/escuela_solucion.h"
#include "tests/solution/matriz_conexion.h"

namespace vardes::prueba {
namespace {

TEST(Distribucion, APlainLineHasACellPerSessionAndABlockReadsAsOneBar) {
  EscuelaSolucion s;
  const DistribucionSesiones d = PrepararDistribucion(s.m, s.sMat);
  EXPECT_TRUE(d.Visible);
  EXPECT_FALSE(d.DeConexion());
  EXPECT_EQ(d.Filas, 1);
  EXPECT_EQ(d.Columnas, 2);  // "2" hours in one-hour units
  const CeldaDistribucion primera = CeldaDe(s.m, d, 0, 0), segunda = CeldaDe(s.m, d, 0, 1);
  EXPECT_EQ(primera.Texto, "MA");
  EXPECT_EQ(primera.Fondo, 0x00FFCC);
  EXPECT_EQ(primera.Letra, 0x000080);
  EXPECT_TRUE(primera.Extender);   // not the last of its block
  EXPECT_FALSE(segunda.Extender);  // the last one
  EXPECT_TRUE(primera.Colocada);
  EXPECT_EQ(SesionDeCelda(s.m, d, 0, 1), s.sMat + 1);
  EXPECT_EQ(SesionDeCelda(s.m, d, 0, 2), -1);  // outside the line's sessions
  // Three one-hour sessions: three columns; an unplaced one has no mark.
  s.m.ListaAsig[s.lEf].NHoras[0] = '3';
  const DistribucionSesiones ef = PrepararDistribucion(s.m, s.sEf);
  EXPECT_EQ(ef.Columnas, 3);
  EXPECT_FALSE(CeldaDe(s.m, ef, 0, 0).Colocada);
  // Half hours: a unit is a half-slot, so the same hours give twice the cells.
  s.m.MediasHoras = 1;
  EXPECT_EQ(PrepararDistribucion(s.m, s.sEf).Columnas, 6);
}

TEST(Distribucion, WithoutARealSessionTheGridIsBlankAndHidden) {
  EscuelaSolucion s;
  for (int sesion : {-1, s.m.UltimaSesion + 1}) {
    const DistribucionSesiones d = PrepararDistribucion(s.m, sesion);
    EXPECT_FALSE(d.Visible);
    EXPECT_FALSE(CeldaDe(s.m, d, 0, 0).Pintada);
    EXPECT_EQ(SesionDeCelda(s.m, d, 0, 0), -1);
  }
}

TEST(Distribucion, AConnectionShowsItsMatrixAndEachCellItsSession) {
  EscuelaSolucion s;
  // A connection whose matrix holds no line is not drawn.
  MatrizConexion(s.m, 1, {s.lFrA, s.lFrB}, 0, 4);
  EXPECT_FALSE(PrepararDistribucion(s.m, s.sFr).Visible);
  MatrizConexion(s.m, 1, {s.lFrA, s.lFrB}, 1, 4);
  const DistribucionSesiones d = PrepararDistribucion(s.m, s.sFr);
  ASSERT_TRUE(d.Visible);
  EXPECT_EQ(d.Conexion, 1);
  EXPECT_EQ(d.Filas, 3);     // the marks row and one per line
  EXPECT_EQ(d.Columnas, 1);  // up to the last column holding a line
  // The sessions wrote their place and index into the cells.
  const CeldaDistribucion a = CeldaDe(s.m, d, 1, 0), b = CeldaDe(s.m, d, 2, 0);
  EXPECT_EQ(a.Sesion, s.sFr);
  EXPECT_EQ(b.Sesion, s.sFr + 1);
  EXPECT_EQ(a.Texto, "FR");
  EXPECT_TRUE(b.Colocada);
  const CeldaDistribucion marca = CeldaDe(s.m, d, 0, 0);
  EXPECT_TRUE(marca.Marca);
  EXPECT_EQ(marca.Fondo, 0xFFFFFF);  // group 1: odd, white
  // The first row only marks; a cell picks its session.
  EXPECT_EQ(SesionDeCelda(s.m, d, 0, 0), -1);
  EXPECT_EQ(SesionDeCelda(s.m, d, 2, 0), s.sFr + 1);
  EXPECT_EQ(SesionDeCelda(s.m, d, 3, 0), -1);
}

}  // namespace
}  // namespace vardes::prueba
