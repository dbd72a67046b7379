// The teacher/group/subject cross table on a small school: which line each
// cell holds in every layout, the marker of cells with more lines, cycling,
// creating and moving lines.
#include "entry/cruce_pga.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"
#include "tests/core/modelo_prueba.h"

namespace vardes {
namespace {

using prueba::AnadirLinea;
using prueba::AnadirNomAsg;
using prueba::AnadirRecurso;

// Subjects MAT LEN FIS, teachers JPG ANA, groups 1A 1B; lines by slot:
//   0 MAT 1A JPG   1 LEN 1A ANA   2 MAT 1B JPG   3 FIS 1B ANA   4 LEN 1B ANA
//   5 MAT 1A "*" (a teacher of a set)
class CruceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m = NuevoModelo();
    for (const char* a : {"MAT", "LEN", "FIS"}) AnadirNomAsg(*m, a);
    for (const char* p : {"JPG", "ANA"}) AnadirRecurso(*m, TipoRecurso::Profe, p);
    for (const char* g : {"1A", "1B"}) AnadirRecurso(*m, TipoRecurso::Grupo, g);
    AnadirLinea(*m, 0, 0, 0);
    AnadirLinea(*m, 1, 0, 1);
    AnadirLinea(*m, 0, 1, 0);
    AnadirLinea(*m, 2, 1, 1);
    AnadirLinea(*m, 1, 1, 1);
    const int estrella = AnadirLinea(*m, 0, 0, VARIOS);
    text::copyToField(m->ListaAsig[estrella].Prof, "*");
    cuadro.PonerLista('A', {0, 1, 2});
    cuadro.PonerLista('P', {0, 1});
    cuadro.PonerLista('G', {0, 1});
    cuadro.Llenar(*m);
  }
  std::string Texto(int r, int c) const { return std::string(cuadro.Texto(*m, r, c)); }
  std::string Campo(int linea, char tipo) const { return std::string(CuadroPGA::Campo(m->ListaAsig[linea], tipo)); }

  std::unique_ptr<Modelo> m;
  CuadroPGA cuadro;
};

TEST_F(CruceTest, TeachersByGroupsShowTheSubjectOfTheHighestLineOfEachCell) {
  EXPECT_EQ(cuadro.Filas(), 'P');
  EXPECT_EQ(cuadro.Columnas(), 'G');
  EXPECT_EQ(cuadro.Tercera(), 'A');
  const int32_t esperado[2][2] = {{0, 2}, {1, 4}};
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 2; ++c) EXPECT_EQ(cuadro.Celda(r, c), esperado[r - 1][c - 1]) << r << "," << c;
  EXPECT_EQ(Texto(2, 2), "LEN");
  EXPECT_EQ(Texto(1, 1), "MAT");
  // ANA x 1B holds two lines: the marker tells "Otra Asig." has one to show.
  EXPECT_EQ(cuadro.LineasDeCelda(*m, 2, 2), 2);
  EXPECT_TRUE(cuadro.HayOtra(*m, 2, 2));
  EXPECT_EQ(cuadro.LineasDeCelda(*m, 1, 1), 1) << "the teacher-set line has another teacher field";
  EXPECT_FALSE(cuadro.HayOtra(*m, 1, 1));
  for (auto [r, c] : {std::pair{0, 1}, {1, 0}, {3, 1}, {1, 3}, {-1, -1}}) EXPECT_EQ(cuadro.Celda(r, c), VACIO);
}

// Each layout: the kinds on the axes, the third kind, the filled cells.
struct CasoDisposicion {
  char filas, columnas, tercera;
  int celdas;
  const char* textos;  // every cell's text, row by row, "." for an empty one
};

TEST_F(CruceTest, EveryLayoutPlacesTheLinesByTheKindsOnItsAxes) {
  const CasoDisposicion casos[] = {
      {'P', 'G', 'A', 4, "MAT MAT LEN LEN"},
      {'G', 'P', 'A', 4, "MAT LEN MAT LEN"},
      // The teacher-set line has a group and a subject: it shows as "*".
      {'G', 'A', 'P', 5, "* ANA . JPG ANA ANA"},
      {'A', 'P', 'G', 3, "1B . . 1B . 1B"},
  };
  for (const CasoDisposicion& k : casos) {
    CuadroPGA c;
    c.PonerLista('A', {0, 1, 2});
    c.PonerLista('P', {0, 1});
    c.PonerLista('G', {0, 1});
    // The axes set as a user must: a kind moves only to a free axis, the
    // third kind standing in while two are swapped.
    for (int paso = 0; paso < 3 && (c.Filas() != k.filas || c.Columnas() != k.columnas); ++paso) {
      if (c.Filas() != k.filas && !c.CambiarEje(k.filas, true)) c.CambiarEje(k.tercera, false);
      if (c.Columnas() != k.columnas && !c.CambiarEje(k.columnas, false)) c.CambiarEje(k.tercera, true);
    }
    ASSERT_EQ(c.Filas(), k.filas);
    ASSERT_EQ(c.Columnas(), k.columnas);
    EXPECT_EQ(c.Tercera(), k.tercera);
    c.Llenar(*m);
    int llenas = 0;
    std::string textos;
    for (int r = 1; r <= c.NumFilas(); ++r)
      for (int col = 1; col <= c.NumColumnas(); ++col) {
        const std::string t(c.Texto(*m, r, col));
        llenas += c.Celda(r, col) != VACIO;
        textos += (textos.empty() ? "" : " ") + (t.empty() ? std::string(".") : t);
      }
    EXPECT_EQ(llenas, k.celdas) << k.filas << k.columnas;
    EXPECT_EQ(textos, k.textos) << k.filas << k.columnas;
  }
}

TEST_F(CruceTest, AKindCannotStandOnBothAxes) {
  EXPECT_FALSE(cuadro.CambiarEje('G', true));
  EXPECT_FALSE(cuadro.CambiarEje('P', false));
  EXPECT_FALSE(cuadro.CambiarEje('X', true));
  EXPECT_EQ(cuadro.Filas(), 'P');
  EXPECT_EQ(cuadro.Columnas(), 'G');
}

TEST_F(CruceTest, OtraAsigCyclesTheLinesOfACellAndEmptiesACellOfOne) {
  EXPECT_EQ(cuadro.Otra(*m, 2, 2), 3);
  EXPECT_EQ(Texto(2, 2), "FIS");
  EXPECT_EQ(cuadro.Otra(*m, 2, 2), 4);
  EXPECT_EQ(cuadro.Otra(*m, 1, 1), VACIO);
  EXPECT_TRUE(cuadro.HayOtra(*m, 1, 1)) << "one line belongs to the cell, none shown";
  EXPECT_EQ(cuadro.Otra(*m, 1, 1), 0);
}

TEST_F(CruceTest, ANewLineTakesTheFirstSlotWithoutASubjectAndTheCellsEntities) {
  cuadro.PonerCelda(VACIO, 1, 1);  // "Nueva Asig."
  const int32_t s = cuadro.CrearLinea(*m, 1, 1, "FIS");
  EXPECT_EQ(s, 6);
  EXPECT_EQ(m->NumAsig, 7);
  EXPECT_EQ(Campo(s, 'P'), "JPG");
  EXPECT_EQ(Campo(s, 'G'), "1A");
  EXPECT_EQ(Campo(s, 'A'), "FIS");
  EXPECT_EQ(m->ListaAsig[s].Id, s);
  EXPECT_EQ(m->ListaAsig[s].NCon, static_cast<int16_t>(VACIO));
  EXPECT_EQ(cuadro.Celda(1, 1), s);
  EXPECT_EQ(cuadro.LineasDeCelda(*m, 1, 1), 2);
  // A slot freed in the middle is taken first; a line in use whose subject
  // was cleared keeps its slot and what it holds.
  text::copyToField(m->ListaAsig[2].Asig, "");
  text::copyToField(m->ListaAsig[3].Asig, "");
  m->ListaAsig[3].Id = VACIO;
  EXPECT_EQ(cuadro.CrearLinea(*m, 2, 1, "MAT"), 3);
  EXPECT_EQ(Campo(3, 'P'), "ANA");
  EXPECT_EQ(Campo(2, 'P'), "JPG");
  EXPECT_EQ(m->ListaAsig[2].Id, 2);
}

TEST_F(CruceTest, MovingALineGivesItTheTargetsEntitiesInItsOwnSlot) {
  text::copyToField(m->ListaAsig[1].Asig, "");  // slot 1 free
  m->ListaAsig[1].Id = VACIO;
  m->DatosModificados = 0;
  // MAT 1B JPG (slot 2) to ANA x 1A: a free slot before it is not taken.
  const int32_t s = cuadro.MoverLinea(*m, 1, 2, 2, 1);
  EXPECT_EQ(s, 2);
  EXPECT_EQ(Campo(2, 'A'), "MAT");
  EXPECT_EQ(Campo(2, 'P'), "ANA");
  EXPECT_EQ(Campo(2, 'G'), "1A");
  EXPECT_EQ(m->ListaAsig[2].Id, 2);
  EXPECT_EQ(Campo(1, 'A'), "") << "the free slot stays free";
  EXPECT_EQ(m->ListaAsig[1].Id, VACIO);
  EXPECT_EQ(cuadro.Celda(2, 1), 2);
  EXPECT_EQ(cuadro.Celda(1, 2), VACIO) << "no other line of JPG for 1B";
  EXPECT_EQ(m->DatosModificados, 1);
  // The map built again from the model keeps it there.
  cuadro.Llenar(*m);
  EXPECT_EQ(cuadro.Celda(2, 1), 2);
  // Dropping on the origin or outside moves nothing.
  EXPECT_EQ(cuadro.MoverLinea(*m, 2, 1, 2, 1), VACIO);
  EXPECT_EQ(cuadro.MoverLinea(*m, 2, 1, 3, 1), VACIO);
  EXPECT_EQ(cuadro.Celda(2, 1), 2);
}

TEST_F(CruceTest, CutCopyPasteAndClearWorkThroughTheOneLineClipboard) {
  TAsig portapapeles{};
  // Copy MAT 1A JPG, paste it at ANA x 1B: a second line there, shown.
  EXPECT_TRUE(cuadro.Copiar(*m, 1, 1, portapapeles));
  m->DatosModificados = 0;
  const int32_t pegada = cuadro.Pegar(*m, 2, 2, portapapeles);
  EXPECT_EQ(pegada, 6);
  EXPECT_EQ(Campo(6, 'A'), "MAT");
  EXPECT_EQ(Campo(6, 'P'), "ANA");
  EXPECT_EQ(Campo(6, 'G'), "1B");
  EXPECT_EQ(cuadro.Celda(2, 2), 6);
  EXPECT_EQ(cuadro.LineasDeCelda(*m, 2, 2), 3);
  EXPECT_EQ(m->DatosModificados, 1);
  // Cut ANA x 1B's shown line: the cell brings the next one forward.
  EXPECT_TRUE(cuadro.Cortar(*m, 2, 2, portapapeles));
  EXPECT_EQ(Campo(6, 'A'), "") << "the slot is free";
  EXPECT_NE(cuadro.Celda(2, 2), VACIO);
  EXPECT_EQ(text::fieldView(portapapeles.Asig), "MAT");
  // Clear deletes the line and leaves the cell empty; the clipboard keeps
  // the line cut before.
  const int32_t borrada = cuadro.Celda(2, 2);
  cuadro.Borrar(*m, 2, 2);
  EXPECT_EQ(Campo(borrada, 'A'), "");
  EXPECT_EQ(cuadro.Celda(2, 2), VACIO);
  EXPECT_EQ(text::fieldView(portapapeles.Asig), "MAT");
  // Cut or copy on an empty cell takes nothing and replaces nothing.
  EXPECT_FALSE(cuadro.Copiar(*m, 2, 2, portapapeles));
  EXPECT_FALSE(cuadro.Cortar(*m, 2, 2, portapapeles));
  EXPECT_EQ(text::fieldView(portapapeles.Asig), "MAT");
  // An empty clipboard pastes nothing.
  const int32_t antes = m->NumAsig;
  m->DatosModificados = 0;
  EXPECT_EQ(cuadro.Pegar(*m, 1, 1, TAsig{}), VACIO);
  EXPECT_EQ(m->NumAsig, antes);
  EXPECT_EQ(m->DatosModificados, 1) << "marked modified all the same";
}

TEST_F(CruceTest, ALargeLayoutHasACellForEveryListedEntity) {
  auto grande = NuevoModelo();
  std::vector<int32_t> asig, profes;
  for (int i = 0; i < 1500; ++i) asig.push_back(AnadirNomAsg(*grande, ("A" + std::to_string(i)).c_str()));
  for (int i = 0; i < 1000; ++i)
    profes.push_back(AnadirRecurso(*grande, TipoRecurso::Profe, ("P" + std::to_string(i)).c_str()));
  const int l = AnadirLinea(*grande, 1499, -1, 999);
  CuadroPGA c;
  c.PonerLista('A', asig);
  c.PonerLista('P', profes);
  c.PonerLista('G', {});
  ASSERT_TRUE(c.CambiarEje('A', false));
  c.Llenar(*grande);
  EXPECT_EQ(c.Celda(1000, 1500), l);
  EXPECT_EQ(c.Celda(1000, 1501), VACIO);
}

}  // namespace
}  // namespace vardes
