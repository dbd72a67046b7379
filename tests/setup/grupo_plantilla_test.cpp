// A group built from a template on a small data set: common subjects become
// its lines, optional ones wait in the side list, missing subject names come
// from the template, slots are never shared and a second creation rewrites.
#include <gtest/gtest.h>

#include "platform/dbf/table.h"
#include "platform/text.h"
#include "setup/grupo_plantilla.h"
#include "setup/plantillas.h"
#include "tests/tables/entorno_tablas.h"

using namespace vardes;
using namespace vardes::setup;
namespace fs = std::filesystem;

namespace {

struct FilaLinea {
  std::string asig, grup, nhoras, sesi;
  long long id;
  bool operator==(const FilaLinea&) const = default;
};

struct GrupoPlantilla : prueba::EntornoTablas {
  std::unique_ptr<GrupoDesdePlantilla> g;
  void SetUp() override {
    EntornoTablas::SetUp();
    const fs::path base = programa / "Plantillas";
    EscribirTablasBase(base);
    // Three common and two optional subjects in ESO 1; MUS is new to the data set.
    Curriculo c;
    c.Nombres = {{"LEN", "Lengua", "Lengua Castellana", 3},
                 {"MAT", "Matemát", "Matemáticas", 3},
                 {"MUS", "Música", "Música", 2},
                 {"FRA", "Francés", "Francés", 1},
                 {"REL", "Religión", "Religión", 1}};
    c.Cursos = {{"ESO",
                 "1",
                 {{"LEN", 'C', "4", "1111"},
                  {"MAT", 'C', "4", "22"},
                  {"MUS", 'C', "2", "11"},
                  {"FRA", 'O', "2", "11"},
                  {"REL", 'c', "1", "1"}}},
                {"ESO", "2", {{"LEN", 'C', "3", "111"}}}};
    EscribirPlantilla(base / "general", c);
    // The data set already knows LEN and MAT (model slots 0 and 1 in use).
    dbf::Table n(dm->TablaNomAsg.Ruta());
    int i = 0;
    for (const char* a : {"LEN", "MAT"}) {
      n.append();
      n.field("N").setInt(i + 1);
      n.field("ID").setInt(i);
      n.field("ABREV").setString(a);
      n.post();
      m->ListaNomAsg[i].Id = i;
      ++i;
    }
    m->NumNomAsg = 2;
    // Model line slot 0 in use: new lines must avoid it.
    m->ListaAsig[0].Id = 0;
    m->NumAsig = 1;
    g = std::make_unique<GrupoDesdePlantilla>(*dm, *m);
    g->Abrir("general");
  }
  std::vector<FilaLinea> Lineas(const std::string& grupo) {
    std::vector<FilaLinea> v;
    dbf::Table t(dm->TablaAsig.Ruta());
    for (t.first(); !t.eof(); t.next())
      if (t.row().asString("GRUP") == grupo)
        v.push_back({t.row().asString("ASIG"), t.row().asString("GRUP"), t.row().asString("NHORAS"),
                     t.row().asString("SESI"), t.row().asInt("ID")});
    return v;
  }
  int Grupos() { return dbf::Table(dm->TablaGrup.Ruta()).recordCount(); }
};

TEST_F(GrupoPlantilla, CommonSubjectsBecomeLinesOptionalOnesWait) {
  EXPECT_EQ(GrupoDesdePlantilla::ProponerAbrev("", "ESO", "1", "A"), "E1A");
  EXPECT_EQ(GrupoDesdePlantilla::ProponerAbrev("M", "BAC", "2", "B"), "MB2B");
  g->Cargar("E1A", "ESO1");
  EXPECT_EQ(g->Trabajo()->recordCount(), 3);
  ASSERT_EQ(g->NumOptativas(), 2);  // "c" in lower case counts as optional
  EXPECT_EQ(g->Optativas()[0].Abrev, "FRA");
  EXPECT_EQ(g->Optativas()[1].Abrev, "REL");
  EXPECT_EQ(g->Optativas()[1].Nombre, text::utf8ToCp1252("Religión"));

  ASSERT_EQ(g->CrearGrupo({"E1A", "", "ESO", "1", "A"}), "");
  EXPECT_EQ(Lineas("E1A"),
            (std::vector<FilaLinea>{
                {"LEN", "E1A", "4", "1111", 1}, {"MAT", "E1A", "4", "22", 2}, {"MUS", "E1A", "2", "11", 3}}));
  // MUS came from the template with its slot's palette colour, names renumbered by abbreviation.
  dbf::Table n(dm->TablaNomAsg.Ruta());
  n.setTag("ABREV");
  ASSERT_TRUE(n.findKey({"MUS"}));
  EXPECT_EQ(n.row().asInt("ID"), 2);
  EXPECT_EQ(n.row().asString("NOMBRE"), text::utf8ToCp1252("Música"));
  EXPECT_EQ(n.row().asInt("POND"), 2);
  EXPECT_EQ(n.row().asString("COLORFONDO"), std::to_string(ColorPaleta(2)));
  EXPECT_EQ(n.row().asInt("N"), 3);
  dbf::Table gr(dm->TablaGrup.Ruta());
  gr.first();
  EXPECT_EQ(gr.row().asString("ABREV"), "E1A");
  EXPECT_EQ(gr.row().asString("NIVEL"), "ESO");
  EXPECT_EQ(gr.row().asString("CUAD1"), std::string(200, '.'));
}

TEST_F(GrupoPlantilla, MovingSubjectsBothWays) {
  g->Cargar("E1B", "ESO1");
  ASSERT_TRUE(g->PasarDerecha(1));  // REL
  EXPECT_EQ(g->NumOptativas(), 1);
  EXPECT_EQ(g->Optativas()[0].Abrev, "FRA");
  EXPECT_EQ(g->Trabajo()->recordCount(), 4);
  EXPECT_FALSE(g->PasarDerecha(5));  // an empty row moves nothing
  g->PasarTodoIzquierda();
  EXPECT_EQ(g->Trabajo()->recordCount(), 0);
  EXPECT_EQ(g->NumOptativas(), 5);
  g->PasarTodoDerecha();
  EXPECT_EQ(g->NumOptativas(), 0);
  EXPECT_EQ(g->Trabajo()->recordCount(), 5);
}

TEST_F(GrupoPlantilla, TwoGroupsNeverShareSlotsAndCreatingTwiceRewrites) {
  g->Cargar("E1A", "ESO1");
  ASSERT_EQ(g->CrearGrupo({"E1A", "", "ESO", "1", "A"}), "");
  ASSERT_EQ(g->CrearGrupo({"E1A", "", "ESO", "1", "A"}), "");
  EXPECT_EQ(Grupos(), 1);
  EXPECT_EQ(Lineas("E1A").size(), 3u);
  g->Cargar("E2A", "ESO2");
  ASSERT_EQ(g->CrearGrupo({"E2A", "", "ESO", "2", "A"}), "");
  EXPECT_EQ(Grupos(), 2);
  std::set<long long> ids;
  for (const auto& f : Lineas("E1A")) ids.insert(f.id);
  for (const auto& f : Lineas("E2A")) EXPECT_FALSE(ids.count(f.id)) << f.id;
  dbf::Table gr(dm->TablaGrup.Ruta());
  std::set<long long> grupos;
  for (gr.first(); !gr.eof(); gr.next()) grupos.insert(gr.row().asInt("ID"));
  EXPECT_EQ(grupos.size(), 2u);

  // Loading an existing group shows its lines and the template subjects it lacks.
  g->Cargar("E1A", "ESO1");
  EXPECT_EQ(g->Trabajo()->recordCount(), 3);
  EXPECT_EQ(g->NumOptativas(), 2);
  g->BorrarGrupo("E1A");
  EXPECT_TRUE(Lineas("E1A").empty());
  EXPECT_EQ(Grupos(), 1);
}

// A group of another turn may share a level, course and letter (the proposed
// abbreviation carries the turn for that); one of the same turn may not.
TEST_F(GrupoPlantilla, AnotherTurnMayShareTheLevelCourseAndLetter) {
  g->Cargar("1BACA", "ESO1");
  ASSERT_EQ(g->CrearGrupo({"1BACA", "", "ESO", "1", "A"}), "");
  g->Cargar("TE1A", "ESO1");
  EXPECT_EQ(g->CrearGrupo({"TE1A", "T", "ESO", "1", "A"}), "");
  g->Cargar("XE1A", "ESO1");
  EXPECT_NE(g->CrearGrupo({"XE1A", "T", "ESO", "1", "A"}), "");
  EXPECT_EQ(Grupos(), 2);
}

TEST_F(GrupoPlantilla, AGroupWithoutAbbreviationIsRefusedAndNothingWritten) {
  g->Cargar("X", "ESO1");
  EXPECT_NE(g->CrearGrupo({"  ", "", "ESO", "1", "A"}), "");
  EXPECT_EQ(Grupos(), 0);
  EXPECT_TRUE(Lineas("").empty());
}

TEST_F(GrupoPlantilla, ThePlaceholderGroupGoesWhenItIsTheOnlyOne) {
  dbf::Table gr(dm->TablaGrup.Ruta());
  gr.append();
  gr.field("ABREV").setString("10");
  gr.post();
  g->Abrir("general");
  EXPECT_EQ(Grupos(), 0);
}

// The row the groups table gives a first group ("10") goes when the dialog
// opens only as nothing typed into it leaves it, and then from the model as
// well; a group "10" the user filled in stays, in the table and the model.
struct CasoProvisional {
  const char* nombre;
  int maxAlum;    // typed into the row and the model
  bool conLinea;  // a line names the group
  bool seVa;
};

class GrupoProvisional : public GrupoPlantilla, public ::testing::WithParamInterface<CasoProvisional> {};

TEST_P(GrupoProvisional, SeVaSoloSinTocarYDelModeloTambien) {
  const CasoProvisional& c = GetParam();
  // The new-row rule writes "10" into the table and the model's slot 0.
  dm->TablaGrup.Open();
  ASSERT_TRUE(dm->TablaGrup->append());
  if (dm->TablaGrup->state() != dbf::Table::State::Browse) {
    ASSERT_TRUE(dm->TablaGrup->post());
  }
  ASSERT_EQ(Grupos(), 1);
  ASSERT_EQ(m->ListaGrupos[0].Id, 0);
  ASSERT_EQ(text::fieldView(m->ListaGrupos[0].Abrev), "10");
  if (c.maxAlum) {
    dm->TablaGrup->first();
    dm->TablaGrup->edit();
    dm->TablaGrup->field("MAXALUM").setInt(c.maxAlum);
    ASSERT_TRUE(dm->TablaGrup->post());
    m->ListaGrupos[0].MaxAlum() = c.maxAlum;
  }
  if (c.conLinea) {
    dbf::Table a(dm->TablaAsig.Ruta());
    a.append();
    a.field("ID").setInt(0);
    a.field("ASIG").setString("LEN");
    a.field("GRUP").setString("10");
    a.post();
  }
  GrupoDesdePlantilla otro(*dm, *m);
  otro.Abrir("general");
  EXPECT_EQ(Grupos(), c.seVa ? 0 : 1);
  EXPECT_EQ(m->ListaGrupos[0].Id, c.seVa ? VACIO : 0);
  EXPECT_EQ(otro.Escrito(), c.seVa);
}

INSTANTIATE_TEST_SUITE_P(Casos, GrupoProvisional,
                         ::testing::Values(CasoProvisional{"SinTocar", 0, false, true},
                                           CasoProvisional{"ConAlumnos", 8, false, false},
                                           CasoProvisional{"ConLinea", 0, true, false}),
                         [](const auto& i) { return std::string(i.param.nombre); });

// A group deleted in "Grupos creados" leaves the model too; loading and
// moving subjects write nothing into the data set's tables.
TEST_F(GrupoPlantilla, BorrarUnGrupoLoQuitaDelModeloYCargarNoEscribe) {
  g->Cargar("E1A", "ESO1");
  g->PasarDerecha(0);
  EXPECT_FALSE(g->Escrito());
  ASSERT_EQ(g->CrearGrupo({"E1A", "", "ESO", "1", "A"}), "");
  EXPECT_TRUE(g->Escrito());
  // The model holds the group, as the caller reads it back.
  dbf::Table gr(dm->TablaGrup.Ruta());
  gr.first();
  const long long id = gr.row().asInt("ID");
  m->ListaGrupos[id].Id = static_cast<int32_t>(id);
  text::copyToField(m->ListaGrupos[id].Abrev, "E1A");
  m->NumGrupos = static_cast<int32_t>(id + 1);
  gr.close();
  g->BorrarGrupo("E1A");
  EXPECT_EQ(Grupos(), 0);
  EXPECT_EQ(m->ListaGrupos[id].Id, VACIO);
}

}  // namespace
