// Rows of the all-entity views, the grid layout and the hit tests.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/dbf/table.h"
#include "solution/vista.h"
#include "tables/definiciones.h"
#include "tests/solution/escuela_solucion.h"
#include "tests/support/temp_dir.h"

namespace vardes::prueba {
namespace {

// Every character 7 pixels wide.
MedidorTexto Medidor() {
  MedidorTexto t;
  t.Ancho = [](std::string_view s, const Fuente&) { return static_cast<int>(s.size()) * 7; };
  return t;
}

TEST(FilasVista, FollowTheTableIndexAndSkipTeachersNamedStar) {
  test::TempDir dir;
  const auto& def = tablas::Prof();
  const auto ruta = dir / "prof.dbf";
  dbf::Table::create(ruta, def.Campos, def.Tags);
  {
    dbf::Table t(ruta);
    for (auto [id, abrev] : {std::pair{0, "PEP"}, {1, "*"}, {2, "ANA"}, {3, "LUI"}}) {
      t.append();
      t.field("ID").setInt(id);
      t.field("ABREV").setString(abrev);
      t.post();
    }
  }
  std::string error;
  const auto filas = LeerFilasTabla(ruta, "ABREV", &error);
  EXPECT_TRUE(error.empty()) << error;
  ASSERT_EQ(filas.size(), 4u);
  EXPECT_EQ(ConstruirFilasVista(TipoRecurso::Profe, filas), (std::vector<int32_t>{2, 3, 0}));
  // Groups are never left out, whatever their name.
  EXPECT_EQ(ConstruirFilasVista(TipoRecurso::Grupo, filas), (std::vector<int32_t>{1, 2, 3, 0}));
  // File order without a tag.
  EXPECT_EQ(ConstruirFilasVista(TipoRecurso::Profe, LeerFilasTabla(ruta, "")), (std::vector<int32_t>{0, 2, 3}));
}

TEST(FilasVista, InTheOrderOfTheAbbreviationNumbersCountAsNumbers) {
  test::TempDir dir;
  const auto& def = tablas::Grup();
  const auto ruta = dir / "grup.dbf";
  dbf::Table::create(ruta, def.Campos, def.Tags);
  {
    dbf::Table t(ruta);
    int id = 0;
    for (const char* abrev :
         {"103", "11", "10", "2", "102", "1b", "1A", "2ESO", "10ESO", "A9", "A10", "A", "007", "7"}) {
      t.append();
      t.field("ID").setInt(id++);
      t.field("N").setInt(10 * id);
      t.field("ABREV").setString(abrev);
      t.post();
    }
  }
  std::vector<std::string> nombres;
  for (const FilaEntidad& f : LeerFilasTabla(ruta, "ABREV")) nombres.push_back(f.Abrev);
  // Equal numbers ("007", "7") keep the order of the index.
  EXPECT_EQ(nombres, (std::vector<std::string>{"1A", "1b", "2", "2ESO", "007", "7", "10", "10ESO", "11", "102", "103",
                                               "A", "A9", "A10"}));
  // Another order stays as the table gives it.
  EXPECT_EQ(ConstruirFilasVista(TipoRecurso::Grupo, LeerFilasTabla(ruta, "N")),
            (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
}

TEST(FilasVista, AMissingTableGivesNoRowsAndSaysWhy) {
  test::TempDir dir;
  std::string error;
  EXPECT_TRUE(LeerFilasTabla(dir / "prof.dbf", "ABREV", &error).empty());
  EXPECT_FALSE(error.empty());
}

TEST(FilasVista, TheModelOrderFollowsTheDisplayNumber) {
  EscuelaSolucion s;
  s.m.ListaProfes[s.pep].N = 30;
  s.m.ListaProfes[s.ana].N = 10;
  s.m.ListaProfes[s.lui].N = 20;
  s.m.ListaProfes[s.estrella].N = 5;
  auto v = s.Vista(VISTA_PROFES);
  EXPECT_EQ(v->FilasVista, (std::vector<int32_t>{s.ana, s.lui, s.pep}));
}

TEST(FilasVista, AOneEntityViewFollowsTheTablesRowByAbbreviation) {
  EscuelaSolucion s;
  auto v = s.Vista(VISTA_AULA);
  v->SeguirFila("LAB");
  EXPECT_EQ(v->EntidadActual, s.lab);
  v->SeguirFila("LA");
  EXPECT_EQ(v->EntidadActual, 0);
}

TEST(Rejilla, OneEntityViewsHaveADayPerColumnAndAnHourPerRow) {
  EscuelaSolucion s;
  auto v = s.Vista(VISTA_GRUPO);
  const GeometriaRejilla g = v->ConfigurarRejilla(Medidor());
  EXPECT_EQ(g.Columnas, 6);
  EXPECT_EQ(g.Filas, 7);
  EXPECT_EQ(g.AnchoColumna, 92 + 20);
  EXPECT_EQ(g.AltoFila, 24 * 2);
  EXPECT_EQ(g.AltoFila0, 17);  // Arial 10 at 96 pixels per inch
  // Widest hour label "1" is 7 pixels, at least 10, plus 10.
  EXPECT_EQ(g.AnchoColumna0, 20);
  s.cfg.ConfCelda[VistaGrupo].OcultarColumna0 = 1;
  EXPECT_EQ(v->ConfigurarRejilla(Medidor()).AnchoColumna0, 0);
  text::copyToField(s.cfg.TextosHoras[4].Etiqueta, "08:30-09:25");
  s.cfg.ConfCelda[VistaGrupo].OcultarColumna0 = 0;
  EXPECT_EQ(v->ConfigurarRejilla(Medidor()).AnchoColumna0, 11 * 7 + 10);
}

TEST(Rejilla, AllEntityViewsHaveAColumnPerHourShownAndARowPerEntity) {
  EscuelaSolucion s;
  s.cfg.ConfCelda[VistaProfes].PrimeraHora = 2;
  s.cfg.ConfCelda[VistaProfes].UltimaHora = 4;
  s.m.MediasHoras = 1;
  auto v = s.Vista(VISTA_PROFES);
  const GeometriaRejilla g = v->ConfigurarRejilla(Medidor());
  EXPECT_EQ(g.Columnas, 3 * 5 + 1);
  EXPECT_EQ(g.Filas, 3 + 1);  // PEP, ANA, LUI; "*" has no row
  EXPECT_EQ(g.AnchoColumna0, 17 * 15);
  EXPECT_EQ(g.AltoFila, 24 * 2 * 2);
  EXPECT_EQ(s.Vista(VISTA_AULAS)->ConfigurarRejilla().AnchoColumna0, 17 * 4);
  // Column 4 is Tuesday's first hour shown (hour index 1).
  PosicionCelda p;
  ASSERT_TRUE(v->Posicion(4, 2, p));
  EXPECT_EQ(p.Dia, 1);
  EXPECT_EQ(p.Franja, 2);
  EXPECT_EQ(p.Entidad, s.ana);
}

TEST(Rejilla, AFirstHourPastTheLastShowsTheLastHourAlone) {
  EscuelaSolucion s;
  s.cfg.ConfCelda[VistaGrupo].PrimeraHora = 5;
  s.cfg.ConfCelda[VistaGrupo].UltimaHora = 3;
  auto v = s.Vista(VISTA_GRUPO);
  EXPECT_EQ(v->ConfigurarRejilla().Filas, 2);
  s.cfg.ConfCelda[VistaGrupo].PrimeraHora = -4;
  s.cfg.ConfCelda[VistaGrupo].UltimaHora = 40;
  EXPECT_EQ(v->Horas().Desde, 1);
  EXPECT_EQ(v->Horas().Hasta, 6);
}

// A point of the grid and what the cursor becomes.
struct CasoRaton {
  int vista, desde, x, y;
  int dia, franja, mitad, entidad, sesion;
};

TEST(Rejilla, AMousePointSetsTheCursorOfTheView) {
  EscuelaSolucion s;
  // Row 0 is 17 high, column 0 20 wide (one-entity) or 68 (groups); cells 112 x 48.
  const CasoRaton casos[] = {
      {VISTA_GRUPO, 1, 25, 20, 0, 0, 0, s.g1a, s.sMat},                // Monday hour 1, upper half
      {VISTA_GRUPO, 1, 25, 17 + 48 + 30, 0, 2, 1, s.g1a, s.sMat + 1},  // Monday hour 2, lower half
      {VISTA_GRUPO, 1, 20 + 112 + 5, 20, 1, 0, 0, s.g1a, s.sIngA},     // Tuesday hour 1
      {VISTA_GRUPO, 3, 25, 20, 0, 4, 0, s.g1a, s.sLen},                // hours from 3: row 1 is hour 3
      {VISTA_GRUPO, 1, 5, 5, 0, 0, 0, s.g1a, s.sMat},                  // the corner counts as column 1, row 1
      {VISTA_GRUPOS, 1, 70, 17 + 48 + 5, 0, 0, 0, s.g1b, s.sIngB},     // row 2 is 1B
      {VISTA_GRUPOS, 2, 68 + 112 * 5 + 1, 20, 1, 2, 0, s.g1a, -1},     // column 6: Tuesday, first hour shown (2)
  };
  for (const CasoRaton& c : casos) {
    SCOPED_TRACE(testing::Message() << "vista " << c.vista << " x " << c.x << " y " << c.y);
    s.cfg.ConfCelda[ConfDeVista(c.vista)].PrimeraHora = c.desde;
    auto v = s.Vista(c.vista);
    const GeometriaRejilla g = v->ConfigurarRejilla(Medidor());
    ASSERT_EQ(v->CeldaDelRaton(g, c.x, c.y, 2000, 2000), 1);
    const TConfCelda& conf = v->Conf();
    EXPECT_EQ(conf.CursorDia, c.dia);
    EXPECT_EQ(conf.CursorFranja, c.franja);
    EXPECT_EQ(conf.CursorMedia, c.mitad);
    EXPECT_EQ(conf.CursorFila, c.entidad);
    EXPECT_EQ(v->EntidadActual, c.entidad);
    EXPECT_EQ(conf.CursorSesion, c.sesion);
    s.cfg.ConfCelda[ConfDeVista(c.vista)].PrimeraHora = 1;
  }
}

TEST(Rejilla, PartlyHiddenCellsAndPointsOutsideTheGridDoNotCount) {
  EscuelaSolucion s;
  auto v = s.Vista(VISTA_GRUPO);
  const GeometriaRejilla g = v->ConfigurarRejilla(Medidor());
  s.cfg.ConfCelda[VistaGrupo].CursorDia = 9;
  EXPECT_EQ(v->CeldaDelRaton(g, 25 + 112, 20, 20 + 112 + 50, 2000), 0);    // Tuesday cut at the right
  EXPECT_EQ(v->CeldaDelRaton(g, 25, 17 + 48 + 5, 2000, 17 + 48 + 40), 0);  // hour 2 cut at the bottom
  EXPECT_EQ(v->CeldaDelRaton(g, 20 + 112 * 5 + 3, 20, 4000, 4000), 0);     // past the last day
  EXPECT_EQ(v->CeldaDelRaton(g, -1, 20, 2000, 2000), 0);
  EXPECT_EQ(s.cfg.ConfCelda[VistaGrupo].CursorDia, 9);
  // A cell that ends exactly at the visible edge is whole.
  EXPECT_EQ(v->CeldaDelRaton(g, 25, 20, 20 + 112, 17 + 48), 1);
  // Scrolled so that Wednesday comes first: x = 25 is Wednesday.
  ASSERT_EQ(v->CeldaDelRaton(g, 25, 20, 2000, 2000, 3, 1), 1);
  EXPECT_EQ(s.cfg.ConfCelda[VistaGrupo].CursorDia, 2);
}

TEST(Rejilla, TheCurrentCellAddsTheHalfOnlyWithHalfHours) {
  EscuelaSolucion s;
  auto v = s.Vista(VISTA_GRUPO);
  s.cfg.ConfCelda[VistaGrupo].CursorMedia = 1;
  int dia = -1, franja = -1, entidad = -1;
  ASSERT_EQ(v->CeldaActual(2, 3, dia, franja, entidad), 1);
  EXPECT_EQ(dia, 1);
  EXPECT_EQ(franja, 4);
  EXPECT_EQ(entidad, s.g1a);
  s.m.MediasHoras = 1;
  ASSERT_EQ(v->CeldaActual(2, 3, dia, franja, entidad), 1);
  EXPECT_EQ(franja, 5);
  // A free entity, a row past the hours shown, the headings.
  v->EntidadActual = s.g2a;
  s.m.ListaGrupos[s.g2a].Id = VACIO;
  EXPECT_EQ(v->CeldaActual(2, 3, dia, franja, entidad), 0);
  v->EntidadActual = s.g1a;
  EXPECT_EQ(v->CeldaActual(2, 7, dia, franja, entidad), 0);
  EXPECT_EQ(v->CeldaActual(0, 1, dia, franja, entidad), 0);
}

TEST(Rejilla, RectanglesFollowTheScroll) {
  GeometriaRejilla g{10, 8, 50, 100, 20, 40, {}};
  EXPECT_EQ(g.AnchoTotal(), 50 + 9 * 100);
  const TRectangulo r = g.RectCelda(3, 2);
  EXPECT_EQ(r.Izquierda, 250);
  EXPECT_EQ(r.Arriba, 60);
  EXPECT_EQ(r.Derecha, 350);
  EXPECT_EQ(r.Abajo, 100);
  EXPECT_EQ(g.RectCelda(3, 2, 3, 1).Izquierda, 50);
  EXPECT_EQ(g.RectCelda(2, 2, 3, 1).Derecha, 0);  // scrolled out
  int c = 0, f = 0;
  ASSERT_TRUE(g.CeldaEn(55, 5, c, f, 4, 1));
  EXPECT_EQ(c, 4);
  EXPECT_EQ(f, 0);
  EXPECT_FALSE(g.CeldaEn(50 + 9 * 100, 5, c, f));
}

// A code wider than its box widens the box; the elements after it on the same
// line move along, those on another line stay, and the line widens with them.
// A line limited in width shares the room in proportion to what each lacks.
TEST(Rejilla, TheElementsOfALineAreLaidOutToTheCodesTheyShow) {
  TConfCelda c{};
  ModeloCelda(c, VistaAula, false, 6);  // (4, 4, 44, 20) (48, 4, 88, 20) (92, 4, 132, 20), 136 wide
  text::copyToField(c.ClavesCelda[3], "Au4");
  c.RectCelda[3] = {4, 24, 44, 40};  // under the first one
  using Rects = std::vector<TRectangulo>;
  struct Caso {
    std::array<int, NUM_ELEMENTOS_CELDA> necesarios;
    int maximo;
    Rects rects;
    int ancho;
  } casos[] = {
      {{30, 40, 12, 0}, 0, {{4, 4, 44, 20}, {48, 4, 88, 20}, {92, 4, 132, 20}, {4, 24, 44, 40}}, 136},
      {{70, 0, 50, 60}, 0, {{4, 4, 74, 20}, {78, 4, 118, 20}, {122, 4, 172, 20}, {4, 24, 64, 40}}, 176},
      {{70, 0, 50, 60}, 156, {{4, 4, 59, 20}, {63, 4, 103, 20}, {107, 4, 152, 20}, {4, 24, 54, 40}}, 156},
      {{70, 0, 50, 60}, 100, {{4, 4, 44, 20}, {48, 4, 88, 20}, {92, 4, 132, 20}, {4, 24, 44, 40}}, 136},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.maximo);
    const DisposicionLinea d = DisponerLinea(c, caso.necesarios, caso.maximo);
    EXPECT_EQ(d.AnchoCelda, caso.ancho);
    for (std::size_t j = 0; j < caso.rects.size(); ++j) {
      const TRectangulo& r = d.Rect[j];
      const TRectangulo& e = caso.rects[j];
      EXPECT_TRUE(r.Izquierda == e.Izquierda && r.Arriba == e.Arriba && r.Derecha == e.Derecha && r.Abajo == e.Abajo)
          << j << ": " << r.Izquierda << "," << r.Arriba << "," << r.Derecha << "," << r.Abajo;
    }
  }
}

// Each slot needs the widest code its element can show, in its own font: the
// subjects', teachers', groups' or rooms' abbreviations; names need nothing.
TEST(Rejilla, EachCodeSlotNeedsTheWidestCodeOfItsKind) {
  EscuelaSolucion s;
  text::copyToField(s.m.ListaProfes[s.ana].Abrev, "ANAGILMART");
  text::copyToField(s.m.ListaAulas[s.lab].Abrev, "LABQU\xCDMICA");
  TConfCelda c{};
  ModeloCelda(c, VistaAula, false, 6);
  text::copyToField(c.ClavesCelda[3], "Au4");
  text::copyToField(c.ClavesCelda[4], "As40");
  c.Fuentes[3] = FuenteArial(20);
  MedidorTexto medidor;
  medidor.Ancho = [](std::string_view t, const Fuente& f) {
    int letras = 0;
    for (char x : t) letras += (static_cast<unsigned char>(x) & 0xC0) != 0x80;
    return letras * f.Tamano;
  };
  const auto anchos = AnchosCodigos(c, s.m, medidor);
  EXPECT_EQ(anchos[0], 3 * 10 + 2);   // MAT, LEN ... in 10 points
  EXPECT_EQ(anchos[1], 10 * 10 + 2);  // ANAGILMART
  EXPECT_EQ(anchos[2], 2 * 10 + 2);   // 1A, 1B, 2A
  EXPECT_EQ(anchos[3], 10 * 20 + 2);  // LABQUÍMICA in 20 points
  EXPECT_EQ(anchos[4], 0);
}

}  // namespace
}  // namespace vardes::prueba
