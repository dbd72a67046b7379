// The headless rules of the data-entry frame: the filters over the subject
// lines, the row deposit, renumbering, renames and the teacher's summary, the
// key filter and the input masks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/claves.h"
#include "entry/deposito.h"
#include "entry/filtros_lineas.h"
#include "entry/propagacion.h"
#include "entry/renumerar.h"
#include "entry/teclas.h"
#include "platform/text.h"
#include "tests/core/claves_prueba.h"
#include "tests/entry/prueba_comprobacion.h"
#include "tests/tables/entorno_tablas.h"

namespace vardes::prueba {
namespace {

// A model with teachers T1, T2, groups G1, G2, rooms R1, R2 and five lines,
// copied into asig.dbf.
class LineasEnTabla : public EntornoTablas {
 protected:
  // The order matters: records first, then the lines that name them, then Claves over the whole
  // model, and CargarAsig last, so that the table gets finished lines. The IDs the tests expect
  // are the positions of the Linea calls, from 0: the line of teacher "*" is 3.
  void SetUp() override {
    EntornoTablas::SetUp();
    AnadirNomAsg(*m, "MAT");
    AnadirNomAsg(*m, "LEN");
    for (const char* g : {"G1", "G2"}) AnadirRecurso(*m, TipoRecurso::Grupo, g);
    for (const char* p : {"T1", "T2"}) AnadirRecurso(*m, TipoRecurso::Profe, p);
    for (const char* a : {"R1", "R2"}) AnadirRecurso(*m, TipoRecurso::Aula, a);
    Linea("MAT", "G1", "T1", {"R1"});
    Linea("LEN", "G1", "T2", {"", "R1"});  // its only room in the second field
    Linea("MAT", "G2", "T1", {"R1", "R2"});
    Linea("LEN", "G2", "*", {"R2"}, 4);
    Linea("MAT", "G2", "T2", {"R*"}, -1, 4);
    Preparacion p;
    Claves(*m, p);
    marco->CargarAsig();
  }
  // A connection of -1 means none. The rooms go into the fields by position, so {"", "R1"} leaves
  // Aula[0] empty and fills Aula[1]; the list must not be longer than the line's room fields.
  void Linea(const char* asig, const char* grup, const char* prof, std::vector<const char*> aulas, int ncon = -1,
             int nconflex = -1) {
    DatosLinea d;
    d.asig = asig;
    d.grup = grup;
    d.prof = prof;
    d.ncon = ncon;
    d.nconflex = nconflex;
    const int i = NuevaLinea(*m, d);
    for (std::size_t k = 0; k < aulas.size(); ++k) text::copyToField(m->ListaAsig[i].Aula[k], aulas[k]);
  }
  // The IDs of the rows the filter shows, in file order.
  std::vector<long long> Ids(const dbf::Table::Filter& f) {
    dbf::Table& t = dm->TablaAsig.T();
    // Walking by ID makes the result independent of the order a test left active, so the expected
    // lists can be written in rising order. The tag stays on ID afterwards.
    t.setTag("ID");
    // A filter without a predicate stands for no condition and must show every row, so it clears
    // the table's filter instead of setting an empty one.
    if (f)
      t.setFilter(f);
    else
      t.clearFilter();
    std::vector<long long> v;
    for (t.first(); !t.eof(); t.next()) v.push_back(t.row().asInt("ID"));
    t.clearFilter();
    return v;
  }
};

TEST_F(LineasEnTabla, TheLowerGridOfARecordShowsItsLines) {
  EXPECT_EQ(Ids(FiltroRecurso(TipoRecurso::Profe, "T1", false).Predicado), (std::vector<long long>{0, 2}));
  EXPECT_EQ(Ids(FiltroRecurso(TipoRecurso::Profe, "*", false).Predicado), (std::vector<long long>{3}));
  EXPECT_EQ(Ids(FiltroRecurso(TipoRecurso::Grupo, "G2", false).Predicado), (std::vector<long long>{2, 3, 4}));
  EXPECT_EQ(FiltroRecurso(TipoRecurso::Grupo, "G2", false).Expresion, "GRUP='G2'");
  // A room lists the lines whose only room it is, whatever field holds it; a
  // line with two rooms or a room pattern goes under the room "*".
  EXPECT_EQ(Ids(FiltroRecurso(TipoRecurso::Aula, "R1", false).Predicado), (std::vector<long long>{0, 1}));
  EXPECT_EQ(Ids(FiltroRecurso(TipoRecurso::Aula, "R2", false).Predicado), (std::vector<long long>{3}));
  EXPECT_EQ(Ids(FiltroRecurso(TipoRecurso::Aula, "*", false).Predicado), (std::vector<long long>{2, 4}));
  EXPECT_EQ(FiltroRecurso(TipoRecurso::Aula, "*", false).Expresion, "AULAN='29998'");
  EXPECT_EQ(FiltroRecurso(TipoRecurso::Aula, "A", false).Expresion,
            "((AULA0='A') AND (AULA1='')  AND (AULA2='') AND (AULA3='')  AND (AULA4='')) OR "
            "((AULA0='') AND (AULA1='A')  AND (AULA2='') AND (AULA3='')  AND (AULA4='')) OR "
            "((AULA0='') AND (AULA1='')  AND (AULA2='A') AND (AULA3='')  AND (AULA4='')) OR "
            "((AULA0='') AND (AULA1='')  AND (AULA2='') AND (AULA3='A')  AND (AULA4='')) OR "
            "((AULA0='') AND (AULA1='')  AND (AULA2='') AND (AULA3='')  AND (AULA4='A'))");
  // An empty record table shows no line.
  for (TipoRecurso t : {TipoRecurso::Profe, TipoRecurso::Grupo, TipoRecurso::Aula})
    EXPECT_TRUE(Ids(FiltroRecurso(t, "", true).Predicado).empty());
  EXPECT_EQ(Ids(FiltroConexion("004", false).Predicado), (std::vector<long long>{3}));
  EXPECT_EQ(Ids(FiltroConexion("004", true).Predicado), (std::vector<long long>{4}));
}

TEST_F(LineasEnTabla, TheFilterCombosJoinTheirConditions) {
  // Only connection 7 counts as flexible here, so a 7 is looked up in NCONFLEX and any other
  // number in NCON.
  auto flexible = [](int n) { return n == 7; };
  struct Caso {
    TextosFiltro textos;
    std::string expresion;
    std::vector<long long> ids;
  };
  const Caso casos[] = {
      {{"MAT", "T1", "", "", ""}, "ASIG='MAT' AND PROF='T1'", {0, 2}},
      {{"", "", "G2", "", ""}, "GRUP='G2'", {2, 3, 4}},
      {{"  ", "", "", "", ""}, "", {0, 1, 2, 3, 4}},  // blanks only: no condition
      {{" MAT", "", "", "", ""}, "ASIG=' MAT'", {}},  // leading blanks count
      {{"", "", "", "", "4"}, "NCON='004'", {3}},     // typed by hand, the connection still matches
      {{"", "", "", "", "004"}, "NCON='004'", {3}},
      {{"", "", "", "", "7"}, "NCONFLEX='007'", {}},
      {{"", "", "", "", "1000"}, "", {0, 1, 2, 3, 4}},
      {{"MAT", "T1", "G1", "R1", "1"}, "ASIG='MAT' AND PROF='T1' AND GRUP='G1' AND AULA0='R1' AND NCON='001'", {}},
  };
  for (const Caso& c : casos) {
    const auto f = FiltroCombos(c.textos, flexible);
    // An empty expression is a valid result that shows all lines; a false result means the texts
    // were refused. The assertion keeps the two apart before f is used.
    ASSERT_TRUE(f) << c.expresion;
    EXPECT_EQ(f->Expresion, c.expresion);
    EXPECT_EQ(Ids(f->Predicado), c.ids) << c.expresion;
  }
  // A connection that is not wholly a number refuses the entire filter, unlike "1000", which is
  // merely left out.
  EXPECT_FALSE(FiltroCombos({"", "", "", "", "4a"}, flexible));
  EXPECT_FALSE(FiltroCombos({"", "", "", "", "x"}, flexible));
}

TEST_F(LineasEnTabla, RenumberingFollowsTheOrderAndTouchesOnlyTheVisibleRows) {
  TablaDatos& t = dm->TablaAsig;
  ASSERT_TRUE(OrdenarPor(t, "PROF"));
  EXPECT_EQ(t->activeTag(), "PROF");
  EXPECT_FALSE(OrdenarPor(t, "SESI"));  // no index: order unchanged
  EXPECT_EQ(t->activeTag(), "PROF");
  // Renumerar numbers the rows in the order active when it is called, writing N and N2 alike, and
  // then switches to the order of N. The walk below therefore meets 1, 2, 3 and so on in turn.
  Renumerar(t);
  EXPECT_EQ(t->activeTag(), "N");
  std::vector<std::string> profes;
  for (t->first(); !t->eof(); t->next()) {
    profes.push_back(t->row().asString("PROF"));
    EXPECT_EQ(t->row().asInt("N"), static_cast<long long>(profes.size()));
    EXPECT_EQ(t->row().asInt("N2"), static_cast<long long>(profes.size()));
  }
  // "*" sorts before the letters, so the line without a fixed teacher gets number 1.
  EXPECT_EQ(profes, (std::vector<std::string>{"*", "T1", "T1", "T2", "T2"}));
  // Filtered: the visible rows become 1, 2 ...; the others keep their numbers.
  t.SetFiltro(FiltroRecurso(TipoRecurso::Grupo, "G2", false).Predicado);
  t.SetFiltrado(true);
  OrdenarPor(t, "ASIG");
  Renumerar(t);
  std::vector<long long> ns;
  for (t->first(); !t->eof(); t->next()) ns.push_back(t->row().asInt("N"));
  EXPECT_EQ(ns, (std::vector<long long>{1, 2, 3}));
  t.SetFiltrado(false);
  // A second table on the same file has its own filter and cursor, so the rows of G1 can be read
  // without disturbing `t`.
  dbf::Table g1(t.Ruta());
  g1.setFilter([](const dbf::RowView& r) { return r.asString("GRUP") == "G1"; });
  std::vector<long long> otros;
  for (g1.first(); !g1.eof(); g1.next()) otros.push_back(g1.row().asInt("N"));
  std::sort(otros.begin(), otros.end());
  // By teacher, "*" took 1, the lines of T1 took 2 and 3, and those of T2 took 4 and 5. G1 has the
  // first line of each teacher, hence 2 and 4. After a filtered renumbering N is no longer unique:
  // number 2 now also belongs to a line of G2.
  EXPECT_EQ(otros, (std::vector<long long>{2, 4}));  // as numbered by teacher
}

TEST_F(LineasEnTabla, TheDepositFitsOnlyTablesThatListTheSameFields) {
  TablaDatos& asig = dm->TablaAsig;
  TablaDatos& estruct = dm->TablaAsigEstruct;
  estruct.Open();
  dm->TablaNomAsg.Open();
  DepositoFilas d;
  EXPECT_FALSE(d.Preparado());
  // Preparar fixes the field layout the deposit accepts, and a later call replaces it: once
  // prepared for `asig`, it no longer fits `estruct`.
  d.Preparar(estruct);
  EXPECT_TRUE(d.Compatible(estruct));
  EXPECT_FALSE(d.Compatible(asig));  // same file, another field order
  EXPECT_FALSE(d.Compatible(dm->TablaNomAsg));
  d.Preparar(asig);
  EXPECT_TRUE(d.Compatible(asig));
  EXPECT_FALSE(d.Compatible(estruct));
  // Rows travel field by field.
  estruct.SetIndice("ID");
  estruct->first();
  // The deposit last took the layout of `asig`, so it must be prepared again before it can store
  // rows of `estruct`.
  d.Preparar(estruct);
  d.Guardar(estruct);
  estruct->next();
  d.Guardar(estruct);
  EXPECT_EQ(d.Filas(), 2);
  // Stored rows count from 0, so this changes the copy of the second row, ID 1. The row in the
  // table keeps its number.
  d.PonerN(1, "77");
  {
    // The object lives to the closing brace, so the append, the copy and the post all happen
    // within its span.
    auto copiando = dm->Copiando();
    ASSERT_TRUE(estruct->append());
    d.CopiarEn(1, estruct);
    ASSERT_TRUE(estruct->post());
  }
  EXPECT_EQ(estruct->row().asInt("N"), 77);
  EXPECT_EQ(estruct->row().asString("ASIG"), "LEN");
  EXPECT_EQ(estruct->row().asString("AULA1"), "R1");
  EXPECT_EQ(estruct->row().asInt("ID"), 1);
  EXPECT_TRUE(std::filesystem::exists(programa / "Deposito.dbf"));
}

// The frame's propagation over the same tables, with no window: the teachers,
// subject names and connections loaded, the teachers' page's master table set.
class PropagacionEnTabla : public LineasEnTabla {
 protected:
  void SetUp() override {
    LineasEnTabla::SetUp();
    marco->CargarNomAsg();
    marco->CargarProf();
    marco->CargarConex();
    marco->TablaMaestra = &dm->TablaProf;
    dm->TablaAsigEstruct.Open();
    // The lower grid's table and the master table are ready before the propagation is built. The
    // two callbacks only count their calls, which lets the tests tell a refresh of the page from a
    // filtering of the grid.
    propagacion = std::make_unique<PropagacionCambios>(*marco, prep);
    PropagacionCambios& p = *propagacion;
    p.Sincronizar = [this] { ++sincronizaciones; };
    p.ConexFiltrada = [this] { ++conexFiltradas; };
  }
  // Puts the cursor of `t` on the row whose ABREV is `abrev`.
  static void Ir(TablaDatos& t, const std::string& abrev) {
    // The cursor itself is the result: the propagation reads the current row of the table. FAIL
    // leaves only this function, so after a missing abbreviation the test goes on with the cursor
    // past the end.
    for (t->first(); !t->eof(); t->next())
      if (t->row().asString("ABREV") == abrev) return;
    FAIL() << abrev;
  }
  // The IDs and numbers of the lower grid's rows, in its order.
  std::vector<std::pair<long long, long long>> Inferior() {
    // Unlike Ids, this keeps the filter and order the propagation has set, since those are what is
    // under test. It leaves the cursor at the end.
    TablaDatos& e = dm->TablaAsigEstruct;
    std::vector<std::pair<long long, long long>> v;
    for (e->first(); !e->eof(); e->next()) v.emplace_back(e->row().asInt("ID"), e->row().asInt("N"));
    return v;
  }
  using Filas = std::vector<std::pair<long long, long long>>;

  // Declared before the propagation that is built with it, and so destroyed after it.
  Preparacion prep;
  std::unique_ptr<PropagacionCambios> propagacion;
  int sincronizaciones = 0, conexFiltradas = 0;
};

TEST_F(PropagacionEnTabla, ASelectedRecordShowsItsLinesAndRefreshesThePageOnce) {
  PropagacionCambios& p = *propagacion;
  Ir(dm->TablaProf, "T1");
  EXPECT_TRUE(p.RecursoCambiado(TipoRecurso::Profe, false));
  EXPECT_EQ(Inferior(), (Filas{{0, 1}, {2, 2}}));
  EXPECT_EQ(sincronizaciones, 1);
  EXPECT_EQ(p.RegistroAnterior(TipoRecurso::Profe), dm->TablaProf->recordNumber());
  // The result tells whether the record differs from the last one seen. The solution view is
  // synchronised either way, which is why its count still rises.
  EXPECT_FALSE(p.RecursoCambiado(TipoRecurso::Profe, false));  // the same record: the page stays
  EXPECT_EQ(sincronizaciones, 2);
  Ir(dm->TablaProf, "T2");
  EXPECT_TRUE(p.RecursoCambiado(TipoRecurso::Profe, false));
  EXPECT_EQ(Inferior(), (Filas{{1, 1}, {4, 2}}));
  // The indeterminate teacher shows its lines but moves no solution view.
  Ir(dm->TablaProf, "*");
  EXPECT_TRUE(p.RecursoCambiado(TipoRecurso::Profe, false));
  EXPECT_EQ(Inferior(), (Filas{{3, 1}}));
  EXPECT_EQ(sincronizaciones, 3);
  // Another page's master table: nothing follows.
  marco->TablaMaestra = &dm->TablaAsig;
  Ir(dm->TablaProf, "T1");
  EXPECT_FALSE(p.RecursoCambiado(TipoRecurso::Profe, false));
  EXPECT_EQ(Inferior(), (Filas{{3, 1}}));
  EXPECT_EQ(sincronizaciones, 3);
}

TEST_F(PropagacionEnTabla, TheGuardsStopTheRecordsPropagation) {
  PropagacionCambios& p = *propagacion;
  struct Caso {
    const char* nombre;
    // A pointer to member lets one loop drive four different flags. The value that stops the
    // propagation is not the same for all: RegistroNuevo stops it at 0, the others at 1.
    int32_t TDataMod::*bandera;
    int32_t valor;
    bool filtra;  // the lower grid still follows (only while the solution view moves it)
  };
  const Caso casos[] = {
      {"copying", &TDataMod::CopiandoTablas, 1, false},
      {"checking", &TDataMod::Comprobando, 1, false},
      {"new row", &TDataMod::RegistroNuevo, 0, false},
      {"synchronising", &TDataMod::Sincronizando, 1, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Ir(dm->TablaProf, "T2");
    // With the filter off beforehand, finding it on afterwards proves that this very call has
    // filtered the grid.
    dm->TablaAsigEstruct.SetFiltrado(false);
    const long antes = p.RegistroAnterior(TipoRecurso::Profe);
    const int32_t previo = dm.get()->*c.bandera;
    dm.get()->*c.bandera = c.valor;
    // Sincronizando is not part of the common guard: the grid is filtered, but the call still
    // returns false and does not synchronise back, which would otherwise go round in a circle.
    EXPECT_EQ(p.GuardiaComun(), !c.filtra);
    EXPECT_FALSE(p.RecursoCambiado(TipoRecurso::Profe, false));
    dm.get()->*c.bandera = previo;
    EXPECT_EQ(dm->TablaAsigEstruct.Filtrado(), c.filtra);
    EXPECT_EQ(sincronizaciones, 0);
    // The remembered record must not move while the propagation is stopped; otherwise the next
    // real change to this row would pass for the same record.
    EXPECT_EQ(p.RegistroAnterior(TipoRecurso::Profe), antes);
  }
}

TEST_F(PropagacionEnTabla, AnEditedAbbreviationReachesTheModelAndTheLines) {
  PropagacionCambios& p = *propagacion;
  // A teacher: its slot, its lines (model and table) and the lower grid.
  Ir(dm->TablaProf, "T1");
  // The ID of a teacher's row is its index in ListaProfes.
  const auto slot = dm->TablaProf->row().asInt("ID");
  dm->TablaProf->edit();
  dm->TablaProf->field("ABREV").setString("JPG");
  // The row is still being edited and has not been posted, so the new abbreviation is taken from
  // the edited fields.
  EXPECT_TRUE(p.RecursoCambiado(TipoRecurso::Profe, true));
  EXPECT_EQ(text::fieldView(m->ListaProfes[slot].Abrev), "JPG");
  for (int l : {0, 2}) EXPECT_EQ(text::fieldView(m->ListaAsig[l].Prof), "JPG");
  // The grid keeps the same two lines because both the rows and the filter now carry "JPG";
  // changing only one of them would empty it.
  EXPECT_EQ(Inferior(), (Filas{{0, 1}, {2, 2}}));
  EXPECT_EQ(m->DatosModificados, 1);
  EXPECT_EQ(marco->CambiosPendientes, 1);
  // This drops the edit in the teachers' table alone; the model and the lines keep "JPG".
  dm->TablaProf->cancel();

  // A subject name: under a guard nothing moves; unmodified, nothing changes.
  m->DatosModificados = 0;
  Ir(dm->TablaNomAsg, "MAT");
  dm->TablaNomAsg->edit();
  dm->TablaNomAsg->field("ABREV").setString("MAT2");
  // The result says that the call was not stopped, not that something changed: it is true here
  // although the model stays untouched.
  EXPECT_TRUE(p.NomAsgCambiado(false));
  EXPECT_EQ(m->DatosModificados, 0);
  dm->Comprobando = 1;
  EXPECT_FALSE(p.NomAsgCambiado(true));
  dm->Comprobando = 0;
  EXPECT_EQ(text::fieldView(m->ListaAsig[0].Asig), "MAT");
  EXPECT_TRUE(p.NomAsgCambiado(true));
  EXPECT_EQ(m->DatosModificados, 1);
  for (int l : {0, 2, 4}) EXPECT_EQ(text::fieldView(m->ListaAsig[l].Asig), "MAT2");
  std::vector<std::string> asig;
  dbf::Table lineas(dm->TablaAsig.Ruta());
  for (lineas.first(); !lineas.eof(); lineas.next()) asig.push_back(lineas.row().asString("ASIG"));
  EXPECT_EQ(std::count(asig.begin(), asig.end(), "MAT2"), 3);
}

TEST_F(PropagacionEnTabla, AnEditedLineGoesIntoItsSlotOnlyFromItsOwnGrid) {
  PropagacionCambios& p = *propagacion;
  struct Caso {
    const char* nombre;
    bool suya;
    int32_t copiando;
    bool copiada;
  };
  const Caso casos[] = {
      {"its grid", true, 0, true},
      {"another grid", false, 0, false},
      {"while copying", true, 1, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    m->DatosModificados = 0;
    // The first case leaves "G2" in the slot, so it is set back each time; the later cases could
    // not otherwise show that nothing was copied.
    text::copyToField(m->ListaAsig[1].Grup, "G1");
    TablaDatos& t = dm->TablaAsig;
    t->setTag("ID");
    t->first();
    t->next();
    ASSERT_EQ(t->row().asInt("ID"), 1);
    t->edit();
    t->field("GRUP").setString("G2");
    dm->CopiandoTablas = c.copiando;
    p.LineaCambiada(t, c.suya);
    dm->CopiandoTablas = 0;
    // Cancelling restores "G1" in the row, so every case starts from the same table.
    t->cancel();
    EXPECT_EQ(text::fieldView(m->ListaAsig[1].Grup), c.copiada ? "G2" : "G1");
    EXPECT_EQ(m->DatosModificados, c.copiada ? 1 : 0);
    EXPECT_EQ(marco->TablaActual, nullptr);  // the frame's current table is given back
  }
}

TEST_F(PropagacionEnTabla, AConnectionShowsItsLinesOrItsFlexibleOnes) {
  PropagacionCambios& p = *propagacion;
  Ir(dm->TablaConex, "004");
  for (const auto& [tipo, filas] : {std::pair{0, Filas{{3, 1}}}, std::pair{1, Filas{{4, 1}}}}) {
    // ListaConexiones is indexed by the connection number itself, so "004" is entry 4.
    m->ListaConexiones[4].TipoDistrib = tipo;
    EXPECT_TRUE(p.ConexCambiada("ASIG"));
    EXPECT_EQ(Inferior(), filas);
  }
  // ConexFiltrada runs once for each successful filtering. The refused calls below must leave the
  // count at 2.
  EXPECT_EQ(conexFiltradas, 2);
  // No master table, or under the guard: nothing is filtered.
  marco->TablaMaestra = nullptr;
  EXPECT_FALSE(p.ConexCambiada("ASIG"));
  marco->TablaMaestra = &dm->TablaConex;
  dm->CopiandoTablas = 1;
  EXPECT_FALSE(p.ConexCambiada("ASIG"));
  dm->CopiandoTablas = 0;
  // Without a connection row there is nothing to show.
  dm->TablaConex.Close();
  EXPECT_FALSE(p.ConexCambiada("ASIG"));
  EXPECT_FALSE(p.FiltrarLineasConex("ASIG"));
  EXPECT_EQ(conexFiltradas, 2);
}

TEST(Propagacion, RenamesReachTheLinesAndTheSubjectsOfTeachers) {
  auto m = ModeloBase(2, 2, 2);
  const int mat = 0;
  DatosLinea d;
  d.grup = "G1";
  d.prof = "T1";
  const int l0 = NuevaLinea(*m, d);
  d.asig = "LEN";
  const int l1 = NuevaLinea(*m, d);
  text::copyToField(m->ListaAsig[l1].Activ, "MAT");
  text::copyToField(m->ListaAsig[l1].Aula[2], "R2");  // its only room, in the third field
  Preparacion p;
  Claves(*m, p);
  // The indices are set by hand after Claves, so these are the values the renames find. A subject
  // is looked up by index, since its rename is not given the old text.
  m->ListaAsig[l1].IndActiv = mat;
  m->ListaAsig[l1].IndAula = 1;
  // T2 comes first in the entry and T1 second, so IndProfes holds 1 and then 0. The rename of T1
  // must reach Pr[1] and leave Pr[0] alone.
  NuevaAsigProf(*m, "MAT", "1ESO", "1", {{"T2", 1}, {"T1", 2}});
  m->ListaAsigProf[0].IndNomAsg = mat;
  m->ListaAsigProf[0].IndProfes[0] = 1;
  m->ListaAsigProf[0].IndProfes[1] = 0;

  // The record takes its new name first; the renames then copy it from there into whatever refers
  // to it.
  text::copyToField(m->ListaNomAsg[mat].Abrev, "MAT2");
  EXPECT_TRUE(RenombrarNomAsgEnLineas(*m, mat));
  EXPECT_EQ(text::fieldView(m->ListaAsig[l0].Asig), "MAT2");
  // Line l1 has "LEN" as its subject and the renamed one only in Activ: the two fields are
  // followed separately.
  EXPECT_EQ(text::fieldView(m->ListaAsig[l1].Asig), "LEN");
  EXPECT_EQ(text::fieldView(m->ListaAsig[l1].Activ), "MAT2");
  EXPECT_FALSE(RenombrarNomAsgEnLineas(*m, mat));  // nothing left to change
  EXPECT_TRUE(RenombrarNomAsgEnAsigProf(*m, mat));
  EXPECT_EQ(text::fieldView(m->ListaAsigProf[0].Asig), "MAT2");

  text::copyToField(m->ListaProfes[0].Abrev, "JPG");
  // For teachers and rooms the old abbreviation is passed as well, because the record already
  // holds the new one.
  EXPECT_TRUE(RenombrarRecursoEnLineas(*m, TipoRecurso::Profe, 0, "T1"));
  EXPECT_EQ(text::fieldView(m->ListaAsig[l0].Prof), "JPG");
  EXPECT_TRUE(RenombrarProfeEnAsigProf(*m, 0, "T1"));
  EXPECT_EQ(text::fieldView(m->ListaAsigProf[0].Pr[1]), "JPG");
  EXPECT_EQ(text::fieldView(m->ListaAsigProf[0].Pr[0]), "T2");

  text::copyToField(m->ListaAulas[1].Abrev, "B12");
  EXPECT_TRUE(RenombrarRecursoEnLineas(*m, TipoRecurso::Aula, 1, "R2"));
  EXPECT_EQ(text::fieldView(m->ListaAsig[l1].Aula[2]), "B12");
  EXPECT_EQ(text::fieldView(m->ListaAsig[l1].Aula[0]), "");  // still one room
}

TEST(Propagacion, TheTeacherSummaryCountsHoursFromTheIndeterminateLine) {
  auto m = ModeloBase(2, 2, 2);
  DatosGrupo(m->ListaGrupos[0], "1ESO", "1", "A");
  DatosLinea d;
  d.grup = "G1";
  // The lines of teacher "*" supply the hours of each subject: 3 for MAT and, with the half sign
  // \xBD, 1.5 for LEN.
  d.prof = "*";
  d.nhoras = "3";
  NuevaLinea(*m, d);
  d.asig = "LEN";
  d.nhoras = "1\xBD";
  NuevaLinea(*m, d);
  Preparacion p;
  Claves(*m, p);
  NuevaAsigProf(*m, "MAT", "1ESO", "1", {{"T1", 2}});
  NuevaAsigProf(*m, "LEN", "1ESO", "1", {{"T2", 1}, {"T1", 2}});
  NuevaAsigProf(*m, "FIS", "1ESO", "1", {{"T1", 2}});
  // Hours are groups times the line's hours: 2 x 3 = 6.0 and 2 x 1.5 = 3.0. FIS has no line and
  // gives 0.0 but is still listed. In LEN the teacher stands second, and its own count of 2 is
  // used, not the 1 of T2.
  EXPECT_EQ(ResumenAsigProf(*m, "T1"),
            (std::vector<std::string>{"2 grups de MAT niv 1ESO cur 1 (6.0 h)", "2 grups de LEN niv 1ESO cur 1 (3.0 h)",
                                      "2 grups de FIS niv 1ESO cur 1 (0.0 h)"}));
  EXPECT_TRUE(ResumenAsigProf(*m, "T3").empty());
}

TEST(Teclas, TheKeyFilterOfTheLineGrids) {
  struct Caso {
    const char* campo;
    char32_t tecla, resultado;
  };
  // A result of 0 swallows the key. The quote key types the half sign in NHORAS, SESI and
  // SESICON's neighbours only where halves make sense, so NCONFLEX drops it; the half sign itself
  // is refused as a key in NHORAS. Code 8, the backspace, must pass or nothing could be deleted,
  // and ASIG has no filter.
  const Caso casos[] = {
      {"NALUM", U'7', U'7'},
      {"NALUM", U'a', 0},
      {"NCON", U' ', 0},
      {"NCONFLEX", U'"', 0},
      {"NHORAS", U'"', U'\u00BD'},
      {"NHORAS", U'2', U'2'},
      {"NHORAS", U'.', 0},
      {"NHORAS", U'\u00BD', 0},
      {"SESI", U'.', U'.'},
      {"SESI", U' ', 0},
      {"SESI", U'"', U'\u00BD'},
      {"SESICON", U'(', U'('},
      {"SESICON", U')', U')'},
      {"SESICON", U'x', 0},
      {"ASIG", U'x', U'x'},
      {"ASIG", U' ', U' '},
      {"NALUM", 8, 8},
      {"SESI", 8, 8},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(FiltrarTecla(c.campo, c.tecla), c.resultado) << c.campo << " " << static_cast<unsigned>(c.tecla);
}

TEST(Teclas, TheMasksOfAWholeEntry) {
  struct Caso {
    const char* campo;
    const char* texto;
    bool vale;
  };
  // An empty entry passes in NALUM, which takes up to three digits. The half sign is valid here
  // though NHORAS refuses it as a key, because the quote key puts it into the text.
  const Caso casos[] = {
      {"NALUM", "", true},       {"NALUM", "123", true},    {"NALUM", "1234", false},         {"NCON", "4a", false},
      {"NHORAS", "1½", true},    {"NHORAS", "1½½½", false}, {"SESI", "2.1½", true},           {"SESI", "2 1", false},
      {"SESICON", "(2)1", true}, {"SESICON", "2x", false},  {"ASIG", "cualquier cosa", true},
  };
  for (const Caso& c : casos) EXPECT_EQ(CumpleMascara(c.campo, c.texto), c.vale) << c.campo << " " << c.texto;
  // The limit for SESI lies exactly between these two: 28 characters pass and 29 do not.
  EXPECT_EQ(CumpleMascara("SESI", std::string(28, '1')), true);
  EXPECT_EQ(CumpleMascara("SESI", std::string(29, '1')), false);
  // A field with a mask has a text that describes it; for one without, such as ASIG, the text is
  // empty.
  EXPECT_FALSE(DescripcionMascara("NALUM").empty());
  EXPECT_TRUE(DescripcionMascara("ASIG").empty());
}

}  // namespace
}  // namespace vardes::prueba
