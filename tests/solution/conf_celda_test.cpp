// The element keys and the two default models of a cell layout.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/text.h"
#include "solution/conf_celda.h"

namespace vardes {
namespace {

// Checks that ModeloCelda fills a cell layout with either the small or the large default model,
// that keys resolve to element codes, and that out-of-range line counts and heights are clamped.
// The small model is compared with what a default Configuracion already holds, the large one with
// literal boxes. The two helpers read a slot's key as a string and compare a box's four edges.
std::string Clave(const TConfCelda& c, int slot) {
  return std::string(text::fieldView(c.ClavesCelda[slot]));
}

bool MismaCaja(const TRectangulo& r, int izquierda, int arriba, int derecha, int abajo) {
  return r.Izquierda == izquierda && r.Arriba == arriba && r.Derecha == derecha && r.Abajo == abajo;
}

TEST(ConfCelda, TheSmallModelIsTheLayoutTheProgramStartsWith) {
  const Configuracion inicio;
  for (int vista = 0; vista < NUM_VISTAS_CONF; ++vista) {
    SCOPED_TRACE(vista);
    TConfCelda c = inicio.ConfCelda[vista];
    // The junk in the keys and width makes equality prove that ModeloCelda rewrites them; memcmp
    // also covers the bytes after each key's end.
    std::memset(c.ClavesCelda, 'Q', sizeof c.ClavesCelda);
    c.AnchoCelda = 1;
    ModeloCelda(c, vista, false, inicio.Horas);
    EXPECT_EQ(std::memcmp(c.ClavesCelda, inicio.ConfCelda[vista].ClavesCelda, sizeof c.ClavesCelda), 0);
    EXPECT_EQ(std::memcmp(c.RectCelda, inicio.ConfCelda[vista].RectCelda, sizeof c.RectCelda), 0);
    EXPECT_EQ(c.AnchoCelda, inicio.ConfCelda[vista].AnchoCelda);
  }
  // Groups show no group, teachers no teacher, rooms all three.
  EXPECT_EQ(Clave(inicio.ConfCelda[VistaGrupo], 2), ".");
  EXPECT_EQ(Clave(inicio.ConfCelda[VistaProfes], 1), ".");
  EXPECT_EQ(inicio.ConfCelda[VistaAula].AnchoCelda, 136);
}

TEST(ConfCelda, TheLargeModelDoublesTheBoxes) {
  TConfCelda c{};
  c.CursorFila = 7;
  c.AltoCabecera = 55;
  ModeloCelda(c, VistaGrupos, true, 6);
  EXPECT_EQ(Clave(c, 0), "As4");
  EXPECT_EQ(Clave(c, 1), "Pr4");
  EXPECT_EQ(Clave(c, 2), ".");
  EXPECT_TRUE(MismaCaja(c.RectCelda[0], 4, 4, 84, 20));
  EXPECT_TRUE(MismaCaja(c.RectCelda[1], 88, 4, 168, 20));
  // The width is the last box's right edge plus a margin of 4: 168 + 4 = 172, and for rooms below
  // 252 + 4 = 256.
  EXPECT_EQ(c.AnchoCelda, 172);
  EXPECT_EQ(c.Lineas, 2);
  EXPECT_EQ(c.UltimaHora, 6);
  // The cursor entity and the print half stay.
  EXPECT_EQ(c.CursorFila, 7);
  EXPECT_EQ(c.AltoCabecera, 55);

  // The same layout is reused, so each call must also replace the keys and boxes left by the
  // previous view. With the teacher slot blank, the third slot takes the second position, starting
  // at 88.
  ModeloCelda(c, VistaProfe, true, 6);
  EXPECT_EQ(Clave(c, 1), ".");
  EXPECT_TRUE(MismaCaja(c.RectCelda[2], 88, 4, 168, 20));
  ModeloCelda(c, VistaAulas, true, 6);
  EXPECT_EQ(Clave(c, 2), "Gr");
  EXPECT_TRUE(MismaCaja(c.RectCelda[2], 172, 4, 252, 20));
  EXPECT_EQ(c.AnchoCelda, 256);
}

TEST(ConfCelda, KeysNameElementsWithoutRegardToCase) {
  EXPECT_EQ(CodigoElemento("As4"), ElemAs4);
  EXPECT_EQ(CodigoElemento("PREF"), ElemPref);
  EXPECT_EQ(CodigoElemento("horD"), ElemHorD);
  EXPECT_EQ(CodigoElemento("."), ElemNinguno);
  EXPECT_EQ(CodigoElemento("Xyz"), ElemNinguno);
  EXPECT_EQ(CodigoCabecera("tncg"), 8);
  EXPECT_EQ(CodigoCabecera("Pref"), 0);
  EXPECT_EQ(ElementosCelda().size(), 21u);
  // Codes follow table order from 1, so index 0 has code 1 and index 20 has code 21; reordering
  // the table breaks this.
  for (std::size_t i = 0; i < ElementosCelda().size(); ++i) EXPECT_EQ(ElementosCelda()[i].Codigo, int(i) + 1);
  const char usada[LON_CLAVE_ELEMENTO] = "Gr", libre[LON_CLAVE_ELEMENTO] = ".";
  EXPECT_TRUE(ClaveEnUso(usada));
  EXPECT_FALSE(ClaveEnUso(libre));
}

TEST(ConfCelda, LinesAndHeightsStayUsable) {
  TConfCelda c{};
  c.Lineas = 0;
  c.AltoCelda = -5;
  EXPECT_EQ(LineasPorHora(c), 1);
  EXPECT_EQ(AltoLinea(c), 1);
  c.Lineas = 40;
  EXPECT_EQ(LineasPorHora(c), 10);
}

}  // namespace
}  // namespace vardes
