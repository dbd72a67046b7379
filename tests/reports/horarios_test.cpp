// The timetables of one entity laid out on the page model: which timetables a
// run prints, where the cells' boxes and texts go, joined rows, marks, free
// texts, comments, subject lists and paging.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/colocacion.h"
#include "reports/horarios.h"
#include "reports/horarios_generales.h"
#include "reports/metricas.h"
#include "solution/conf_celda.h"
#include "solution/vistas.h"
#include "tests/reports/entorno_informes.h"
#include "tests/solution/escuela_solucion.h"

namespace vardes::prueba {
namespace {

using informes::Caja;
using informes::Documento;
using informes::SeleccionImpresion;
using informes::Texto;

struct Horarios : ::testing::Test {
  EscuelaSolucion s;
  informes::MetricasAproximadas medidor;
  informes::EntornoInforme e;

  Horarios() {
    e.Medidor = &medidor;
    e.NombreCentro = "IES Río Miño";
    for (int v = 0; v < NUM_VISTAS_CONF; ++v) ModeloCelda(s.cfg.ConfCelda[v], v, false, s.m.Horas);
  }
  TConfCelda& Conf(int vista) { return s.cfg.ConfCelda[ConfDeVista(vista)]; }
  Documento Informe(int vista, const SeleccionImpresion& sel) {
    return informes::InformeHorarios(s.m, s.cfg, vista, e, sel, FilasDelModelo(s.m, TipoDeVista(vista)));
  }
  Documento Uno(int vista, int entidad) { return Informe(vista, informes::SeleccionDeUno(s.m, s.cfg, vista, entidad)); }
};

TEST(SeleccionImpresion, TheFirstRuleThatAppliesDecides) {
  struct Caso {
    bool solo;
    int desde, hasta;
    const char* lista;
    const char* depart;
    int numero;
    const char* abrev;
    const char* suDepart;
    bool profes, imprime;
  };
  const Caso casos[] = {
      {true, 1, 9, "X", "", 2, "1A", "", false, false},  // only the current one (1B) beats a range
      {true, 0, 0, "", "", 5, "1B", "", false, true},
      {false, 3, 5, "1A", "", 2, "1A", "", false, false},  // a range makes the list irrelevant
      {false, 3, 5, "1A", "", 4, "11A", "", false, true},
      {false, 3, 0, "1A", "", 9, "1A", "", false, true},    // half a range is no range
      {false, 0, 0, "1A", "", 1, "11A", "", false, false},  // 1A is not 11A
      {false, 0, 0, "1A,2B", "", 1, "2B", "", false, true},
      {false, 0, 0, "1A, 2B", "", 1, "2B", "", false, false},  // a blank after a comma belongs to the name
      {false, 0, 0, "", "ciencias", 1, "P1", "CIENCIAS", true, true},
      {false, 0, 0, "", "ciencias", 1, "P1", "Letras", true, false},
      {false, 0, 0, "", "ciencias", 1, "1A", "Letras", false, true},  // departments only for teachers
      {false, 0, 0, "", "", 7, "Z", "", false, true},
  };
  for (const Caso& c : casos) {
    SeleccionImpresion sel;
    sel.SoloActual = c.solo;
    sel.AbrevActual = "1B";
    sel.Desde = c.desde;
    sel.Hasta = c.hasta;
    sel.PonerListaAbrev(c.lista);
    sel.PonerDepartamento(c.depart);
    EXPECT_EQ(sel.Imprime(c.numero, c.abrev, c.suDepart, c.profes), c.imprime) << c.abrev << " " << c.lista;
  }
  SeleccionImpresion sel;
  sel.PonerListaAbrev("1A, 2B   ");
  EXPECT_EQ(sel.ListaAbrev, ",1A, 2B,");
  sel.PonerListaAbrev(std::string(120, 'x'));
  EXPECT_EQ(sel.ListaAbrev.size(), 99u);
  EXPECT_EQ(informes::EnteroInicial("12abc"), 12);
  EXPECT_EQ(informes::EnteroInicial("abc"), 0);
}

TEST_F(Horarios, ATeachersTimetableHoldsItsClassesInTheirDayAndHour) {
  const Documento d = Uno(VISTA_PROFE, s.pep);
  ASSERT_EQ(d.Paginas.size(), 1u);
  for (const char* t :
       {"VardeWin T12", "IES Río Miño", "HORARIO - PROFESOR", "PEP", "José Pérez", " LUNES", " VIERNES", " 1", " 6"})
    EXPECT_FALSE(Todos(d, t).empty()) << t;
  // MAT (Monday, hours 1 and 2, one block) prints once, in Monday's column on the row of hour 1.
  const auto mat = Todos(d, "MAT");
  ASSERT_EQ(mat.size(), 1u);
  const Texto* lunes = Todos(d, " LUNES").front();
  const Texto* martes = Todos(d, " MARTES").front();
  const Texto* h1 = Todos(d, " 1").front();
  const Texto* h2 = Todos(d, " 2").front();
  EXPECT_GE(mat[0]->Caja.x, lunes->Caja.x);
  EXPECT_LT(mat[0]->Caja.x, martes->Caja.x);
  EXPECT_GE(mat[0]->Caja.y, h1->Caja.y - 1);
  EXPECT_LT(mat[0]->Caja.y, h2->Caja.y);
  // REL on Friday at hour 1, written with its group.
  const auto rel = Todos(d, "REL");
  ASSERT_EQ(rel.size(), 2u);  // the connection's two classes of PEP: 1A and 1B
  EXPECT_FALSE(Todos(d, "1A").empty());
  EXPECT_FALSE(Todos(d, "1B").empty());
  // The two-hour block's frame: open at the bottom on hour 1, open at the top on hour 2.
  int abiertasAbajo = 0, abiertasArriba = 0;
  for (const auto& el : d.Paginas[0].Elementos)
    if (const Caja* c = std::get_if<Caja>(&el); c && !c->Rellenar) {
      if (!(c->Lados & informes::LADO_ABAJO)) ++abiertasAbajo;
      if (!(c->Lados & informes::LADO_ARRIBA)) ++abiertasArriba;
    }
  EXPECT_EQ(abiertasAbajo, 1);
  EXPECT_EQ(abiertasArriba, 1);
  // The subject's colour fills the line of the class.
  bool amarilla = false;
  for (const auto& el : d.Paginas[0].Elementos)
    if (const Caja* c = std::get_if<Caja>(&el); c && c->Rellenar && c->Fondo.Tinta == informes::Color{0xCC, 0xFF, 0})
      amarilla = true;
  EXPECT_TRUE(amarilla);
}

TEST_F(Horarios, RoomsWriteEveryCellOfABlockAndDraftsPrintWithoutColour) {
  Conf(VISTA_AULA).Borrador = 1;
  const Documento d = Uno(VISTA_AULA, s.a1);
  EXPECT_EQ(Todos(d, "MAT").size(), 2u);  // hours 1 and 2 both written
  for (const auto& el : d.Paginas.at(0).Elementos) {
    const Caja* c = std::get_if<Caja>(&el);
    if (c && c->Rellenar) {
      EXPECT_EQ(c->Fondo.Tinta, informes::BLANCO);
    }
  }
}

TEST_F(Horarios, EmptyCellsShowTheMarkAndFreeTextsFillTheLinesLeft) {
  TConfCelda& c = Conf(VISTA_GRUPO);
  text::copyToField(c.ClavesCelda[3], "Pref");
  c.RectCelda[3] = {0, 0, 10, 12};
  s.m.ListaGrupos[s.g1a].Cuadro[s.e.Celda(1, 2)] = 'x';  // Tuesday hour 2 forbidden
  const Documento d = Uno(VISTA_GRUPO, s.g1a);
  EXPECT_EQ(Todos(d, "x").size(), 1u);
  EXPECT_FALSE(Todos(d, "Tutoría").empty());
  EXPECT_FALSE(Todos(d, "1½ h").empty());
}

TEST_F(Horarios, TheSelectionPicksTimetablesAndOnePerSheetBreaksPages) {
  SeleccionImpresion sel;
  informes::PapelDeConf(Conf(VISTA_GRUPO), sel);
  sel.PonerListaAbrev("1A,2A");
  Documento d = Informe(VISTA_GRUPO, sel);
  EXPECT_FALSE(Todos(d, "1A").empty());
  EXPECT_TRUE(Todos(d, "HORARIO - GRUPO").size() == 2u);
  Conf(VISTA_GRUPO).UnHorarioPorHoja = 1;
  d = Informe(VISTA_GRUPO, sel);
  EXPECT_EQ(d.Paginas.size(), 2u);
  // The teacher "*" is never printed but counts for the range: "*" first, then
  // PEP, ANA, LUI; numbers 1 to 3 print PEP and ANA.
  sel = {};
  sel.Desde = 1;
  sel.Hasta = 3;
  std::vector<FilaEntidad> filas = {{s.estrella, "*"}, {s.pep, "PEP"}, {s.ana, "ANA"}, {s.lui, "LUI"}};
  d = informes::InformeHorarios(s.m, s.cfg, VISTA_PROFE, e, sel, filas);
  EXPECT_EQ(Todos(d, "HORARIO - PROFESOR").size(), 2u);
  EXPECT_FALSE(Todos(d, "Ana Gil").empty());
  EXPECT_TRUE(Todos(d, "Luis Mar").empty());
}

TEST_F(Horarios, CommentsAndTheSubjectListFollowTheGrid) {
  TConfCelda& c = Conf(VISTA_GRUPO);
  c.Comentarios = 1;
  c.ListaProfesores = 1;
  text::copyToField(s.m.TextoComentario, text::utf8ToCp1252("Grupo bilingüe"));
  GuardarComentario(s.m, TipoRecurso::Grupo, s.g1a);
  const Documento d = Uno(VISTA_GRUPO, s.g1a);
  EXPECT_EQ(Todos(d, "Grupo bilingüe").size(), 1u);
  // One list row per subject line: MAT, LEN, ING, EF, FR, REL with their teachers.
  for (const char* t : {"MAT", "LEN", "ING", "EF", "FR", "REL", "José Pérez"}) EXPECT_FALSE(Todos(d, t).empty()) << t;
  const auto ef = Todos(d, "EF");
  EXPECT_EQ(ef.size(), 1u);  // unplaced: only in the list
}

TEST_F(Horarios, FittedRowsAreAsHighAsTheirFullestCell) {
  TConfCelda& c = Conf(VISTA_PROFE);
  c.Lineas = 4;
  c.AjustarAltura = 1;
  // José Pérez teaches REL to 1A and 1B at once on Friday hour 1: that row holds
  // two lines, the other rows one.
  const Documento d = Uno(VISTA_PROFE, s.pep);
  const double h1 = Todos(d, " 1").at(0)->Caja.y, h2 = Todos(d, " 2").at(0)->Caja.y, h3 = Todos(d, " 3").at(0)->Caja.y;
  const double linea = informes::MmDePx(c.AltoCelda);
  EXPECT_NEAR(h2 - h1, informes::MmDePx(2 * c.AltoCelda + 4), 1e-6);
  EXPECT_NEAR(h3 - h2, informes::MmDePx(c.AltoCelda + 4), 1e-6);
  EXPECT_GT(linea, 0);
  c.AjustarAltura = 0;
  const Documento todo = Uno(VISTA_PROFE, s.pep);
  EXPECT_NEAR(Todos(todo, " 3").at(0)->Caja.y - Todos(todo, " 2").at(0)->Caja.y, informes::MmDePx(4 * c.AltoCelda + 4),
              1e-6);
}

TEST_F(Horarios, ACellWiderThanTheSheetIsRefusedWithAMessage) {
  Conf(VISTA_GRUPO).AnchoCelda = 2000;
  std::string error;
  const Documento d =
      informes::InformeHorarios(s.m, s.cfg, VISTA_GRUPO, e, informes::SeleccionDeUno(s.m, s.cfg, VISTA_GRUPO, s.g1a),
                                FilasDelModelo(s.m, TipoRecurso::Grupo), &error);
  EXPECT_TRUE(d.Paginas.empty());
  EXPECT_NE(error.find("no caben"), std::string::npos);
}

// A sheet or a letter size no page can hold prints nothing and says why, in
// both reports: never a blank page, never a cut one, called done.
TEST_F(Horarios, ASheetNoPageCanHoldPrintsNothingAndSaysWhy) {
  struct Caso {
    const char* que;
    std::function<void(SeleccionImpresion&, TConfCelda&)> poner;
    const char* motivo;
  } casos[] = {
      {"ancho inf", [](SeleccionImpresion& x, TConfCelda&) { x.AnchoPapel = std::numeric_limits<double>::infinity(); },
       "ancho del papel (inf)"},
      {"ancho 1e30", [](SeleccionImpresion& x, TConfCelda&) { x.AnchoPapel = 1e30; }, "ancho del papel (1e+30)"},
      {"margen negativo", [](SeleccionImpresion& x, TConfCelda&) { x.MargenIzq = -40; }, "margen izquierdo (-40)"},
      {"columnas 500", [](SeleccionImpresion& x, TConfCelda&) { x.Columnas = 500; }, "columnas (500)"},
      {"letra 500", [](SeleccionImpresion&, TConfCelda& c) { c.Fuentes[FUENTE_FILA0].Tamano = 500; },
       "tamaño de letra 500"},
  };
  for (const Caso& c : casos)
    for (int vista : {VISTA_PROFE, VISTA_PROFES}) {
      for (int v = 0; v < NUM_VISTAS_CONF; ++v) ModeloCelda(s.cfg.ConfCelda[v], v, false, s.m.Horas);
      SeleccionImpresion sel;
      c.poner(sel, Conf(vista));
      std::string error;
      const Documento d =
          VistaGeneral(vista)
              ? informes::InformeHorariosGenerales(s.m, s.cfg, vista, e, sel, FilasDelModelo(s.m, TipoRecurso::Profe),
                                                   &error)
              : informes::InformeHorarios(s.m, s.cfg, vista, e, sel, FilasDelModelo(s.m, TipoRecurso::Profe), &error);
      EXPECT_TRUE(d.Paginas.empty()) << c.que << " " << vista;
      EXPECT_NE(error.find(c.motivo), std::string::npos) << c.que << ": " << error;
    }
}

TEST_F(Horarios, ALongRunSplitsOverPagesAndEveryPageStaysInsideTheSheet) {
  SeleccionImpresion sel;
  informes::PapelDeConf(Conf(VISTA_GRUPO), sel);
  Conf(VISTA_GRUPO).Lineas = 6;
  Documento d = Informe(VISTA_GRUPO, sel);
  ASSERT_GE(d.Paginas.size(), 2u);
  for (const auto& p : d.Paginas)
    for (const auto& el : p.Elementos)
      if (const Texto* t = std::get_if<Texto>(&el)) {
        EXPECT_LE(t->Caja.Derecha(), 200.01);
        EXPECT_LE(t->Caja.Abajo(), 287.01);
      }
}

// The texts of a page that start at the top band of hour headings (" 1" ... " 6").
std::vector<std::string> Horas(const informes::Pagina& p) {
  std::vector<std::string> r;
  for (const Texto* t : informes::TextosEnOrden(p))
    if (t->Cadena.size() == 2 && t->Cadena[0] == ' ' && t->Cadena[1] >= '1' && t->Cadena[1] <= '9')
      r.push_back(t->Cadena);
  return r;
}

TEST_F(Horarios, OverviewColumnsThatDoNotFitAreCutIntoStripsOverPages) {
  SeleccionImpresion sel;
  informes::PapelDeConf(Conf(VISTA_GRUPOS), sel);  // A4 portrait
  std::string error;
  const Documento d = informes::InformeHorariosGenerales(s.m, s.cfg, VISTA_GRUPOS, e, sel,
                                                         FilasDelModelo(s.m, TipoRecurso::Grupo), &error);
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_GE(d.Paginas.size(), 2u);
  // Every hour of the week is headed once over the strips, in order; each strip
  // starts with a day heading even in the middle of a day.
  std::vector<std::string> todas;
  for (const auto& p : d.Paginas) {
    const auto h = Horas(p);
    todas.insert(todas.end(), h.begin(), h.end());
    bool dia = false;
    for (const Texto* t : informes::TextosEnOrden(p))
      for (const char* n : {" LUNES", " MARTES", " MIERCOLES", " JUEVES", " VIERNES"}) dia = dia || t->Cadena == n;
    EXPECT_TRUE(dia);
    EXPECT_FALSE(Todos(d, "HORARIO x GRUPO").empty());
  }
  ASSERT_EQ(todas.size(), 30u);
  for (std::size_t i = 0; i < 30; ++i) EXPECT_EQ(todas[i], " " + std::to_string(i % 6 + 1)) << i;
  // Each strip prints every row: 1A, 1B, 2A on every page.
  for (std::size_t p = 0; p < d.Paginas.size(); ++p)
    for (const char* g : {" 1A", " 1B", " 2A"}) {
      const auto t = TextosPagina(d, p);
      EXPECT_NE(std::find(t.begin(), t.end(), g), t.end()) << g << " page " << p;
    }
  // The range counts the rows of each strip anew: row 2 (1B) alone on every page.
  sel.Desde = sel.Hasta = 2;
  const Documento r =
      informes::InformeHorariosGenerales(s.m, s.cfg, VISTA_GRUPOS, e, sel, FilasDelModelo(s.m, TipoRecurso::Grupo));
  ASSERT_EQ(r.Paginas.size(), d.Paginas.size());
  for (std::size_t p = 0; p < r.Paginas.size(); ++p) {
    const auto t = TextosPagina(r, p);
    EXPECT_NE(std::find(t.begin(), t.end(), " 1B"), t.end());
    EXPECT_EQ(std::find(t.begin(), t.end(), " 1A"), t.end());
  }
  // A cell wider than the sheet leaves no column: refused with a message.
  Conf(VISTA_GRUPOS).AnchoCelda = 2000;
  const Documento nada = informes::InformeHorariosGenerales(s.m, s.cfg, VISTA_GRUPOS, e, sel,
                                                            FilasDelModelo(s.m, TipoRecurso::Grupo), &error);
  EXPECT_TRUE(nada.Paginas.empty());
  EXPECT_FALSE(error.empty());
}

TEST_F(Horarios, OverviewCellsHoldTheClassesOfTheirRow) {
  SeleccionImpresion sel;
  informes::PapelDeConf(Conf(VISTA_PROFES), sel);
  sel.AnchoPapel = 1189;  // A0 landscape: every hour in one strip
  sel.AltoPapel = 841;
  const Documento d =
      informes::InformeHorariosGenerales(s.m, s.cfg, VISTA_PROFES, e, sel, FilasDelModelo(s.m, TipoRecurso::Profe));
  ASSERT_EQ(d.Paginas.size(), 1u);
  // José Pérez's row holds MAT twice (hours 1 and 2 are not joined in the overview)
  // and REL for both groups.
  EXPECT_EQ(Todos(d, "MAT").size(), 2u);
  EXPECT_EQ(Todos(d, "REL").size(), 2u);
  const Texto* pep = Todos(d, " José Pérez").at(0);
  for (const Texto* t : Todos(d, "MAT")) EXPECT_NEAR(t->Caja.y, pep->Caja.y, 6);
  // Exports: one data row per teacher row, the name first.
  bool fila = false;
  for (const auto& f : d.Filas)
    if (!f.Celdas.empty() && f.Celdas[0] == "José Pérez") fila = f.Celdas.size() == 31 && f.Celdas[1] == "MAT 1A";
  EXPECT_TRUE(fila);
}

TEST_F(Horarios, ACellTextReachesTheNextElementOrTheCellsEdgeButNeverPastIt) {
  // The subject drawn 12 px wide in the layout, the teacher far wider than the cell.
  TConfCelda& c = Conf(VISTA_GRUPOS);
  c.RectCelda[0] = {4, 4, 16, 20};
  c.RectCelda[1] = {48, 4, 400, 20};
  text::copyToField(s.m.ListaNomAsg[s.mat].Abrev, "BIOLC");
  SeleccionImpresion sel;
  informes::PapelDeConf(c, sel);
  sel.AnchoPapel = 1189;  // every hour in one strip
  sel.AltoPapel = 841;
  const Documento d =
      informes::InformeHorariosGenerales(s.m, s.cfg, VISTA_GRUPOS, e, sel, FilasDelModelo(s.m, TipoRecurso::Grupo));
  const auto biolc = Todos(d, "BIOLC");
  ASSERT_FALSE(biolc.empty());
  // The teacher beside a subject, on its line.
  auto profe = [&](const Texto* materia) -> const Texto* {
    const Texto* r = nullptr;
    for (const Texto* t : Todos(d, "PEP"))
      if (std::abs(t->Caja.y - materia->Caja.y) < 0.01 && t->Caja.x > materia->Caja.x && (!r || t->Caja.x < r->Caja.x))
        r = t;
    return r;
  };
  for (const Texto* t : biolc) {
    // Whole, and a blank short of the teacher beside it.
    EXPECT_GE(informes::PxDeMm(t->Caja.ancho), medidor.AnchoPx(t->Fuente, "BIOLC"));
    const Texto* p = profe(t);
    ASSERT_NE(p, nullptr);
    EXPECT_LE(informes::PxDeMm(t->Caja.Derecha()), informes::PxDeMm(p->Caja.x) - 3 + 1e-6);
    // The teacher stops at the cell's right edge: inside the cell's frame.
    bool enMarco = false;
    for (const auto& el : d.Paginas[0].Elementos)
      if (const Caja* marco = std::get_if<Caja>(&el); marco && marco->ConMarco && marco->Area.x < t->Caja.x &&
                                                      t->Caja.x < marco->Area.Derecha() && marco->Area.y < t->Caja.y &&
                                                      t->Caja.y < marco->Area.Abajo()) {
        enMarco = true;
        EXPECT_LE(p->Caja.Derecha(), marco->Area.Derecha() + 1e-6);
      }
    EXPECT_TRUE(enMarco);
  }
}

// Codes of ten letters in the small layout the program starts with. On a
// sheet with room the days' columns widen until every code prints whole; on a
// narrow one every day still prints and the codes print whole in smaller
// letters, a blank apart. The overview sheets widen their cells and go on in
// further strips.
TEST_F(Horarios, TenLetterCodesPrintWholeWhereTheSheetHasRoomAndNeverRunTogether) {
  s.CodigosLargos();
  const std::vector<std::string> codigos{"MATEMÁTICA", "PEPEGARCÍA", "1BACHCIENC"};
  struct Caso {
    int vista, entidad, orientacion;
    bool enteros;
  } casos[] = {{VISTA_GRUPO, s.g1a, 1, true},
               {VISTA_GRUPO, s.g1a, 0, true},
               {VISTA_PROFE, s.pep, 1, true},
               {VISTA_GRUPOS, -1, 0, true}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(testing::Message() << caso.vista << " " << caso.orientacion);
    Conf(caso.vista).Orientacion = caso.orientacion;
    Conf(caso.vista).AnchoPapel = caso.orientacion == 1 ? 297 : 210;  // the sheet as it lies
    Conf(caso.vista).AltoPapel = caso.orientacion == 1 ? 210 : 297;
    SeleccionImpresion sel;
    informes::PapelDeConf(Conf(caso.vista), sel);
    const Documento d = caso.entidad >= 0
                            ? Uno(caso.vista, caso.entidad)
                            : informes::InformeHorariosGenerales(s.m, s.cfg, caso.vista, e, sel,
                                                                 FilasDelModelo(s.m, TipoDeVista(caso.vista)));
    ASSERT_FALSE(d.Paginas.empty());
    int vistos = 0;
    for (const std::string& codigo : codigos)
      for (const Texto* t : Todos(d, codigo)) {
        ++vistos;
        if (caso.enteros) {
          EXPECT_GE(informes::PxDeMm(t->Caja.ancho) + 1e-6, medidor.AnchoPx(t->Fuente, codigo)) << codigo;
        }
        // Clear of the next text on its line by a blank.
        for (const auto& p : d.Paginas)
          for (const auto& el : p.Elementos)
            if (const Texto* o = std::get_if<Texto>(&el);
                o && o != t && !o->Cadena.empty() && std::abs(o->Caja.y - t->Caja.y) < 0.01 && o->Caja.x > t->Caja.x) {
              EXPECT_LE(informes::PxDeMm(t->Caja.Derecha()), informes::PxDeMm(o->Caja.x) - 3 + 1e-6)
                  << codigo << " / " << o->Cadena;
            }
      }
    EXPECT_GE(vistos, 2);
    // A timetable of one entity prints all five days.
    if (caso.entidad >= 0) {
      for (const auto& f : d.Filas) {
        if (f.Tipo == informes::TipoFila::Encabezado) {
          EXPECT_EQ(f.Celdas.size(), 6u);
        }
      }
    }
  }
}

TEST_F(Horarios, AHeaderItemLongerThanItsRoomPushesTheNextOneAlong) {
  text::copyToField(s.m.ListaProfes[s.pep].Abrev, "MAFERNANDE");
  text::copyToField(s.m.ListaProfes[s.pep].Nombre, text::utf8ToCp1252("María de los Ángeles Fernández"));
  const Documento d = Uno(VISTA_PROFE, s.pep);
  const auto abrev = Todos(d, "MAFERNANDE");
  const auto nombre = Todos(d, "María de los Ángeles Fernández");
  ASSERT_EQ(abrev.size(), 1u);
  ASSERT_EQ(nombre.size(), 1u);
  EXPECT_NEAR(abrev[0]->Caja.y, nombre[0]->Caja.y, 0.01);
  EXPECT_GE(abrev[0]->Caja.ancho, medidor.Ancho(abrev[0]->Fuente, "MAFERNANDE"));
  EXPECT_GE(nombre[0]->Caja.x, abrev[0]->Caja.Derecha());
}

TEST_F(Horarios, AOneTimetableDocumentNamesItsEntityAndItsRowsHoldEveryHourOfABlock) {
  const Documento d = Uno(VISTA_PROFE, s.pep);
  EXPECT_EQ(d.Titulo, "HORARIO - PROFESOR - PEP - José Pérez");
  // MAT runs on Monday's hours 1 and 2: both rows of the table hold it.
  std::vector<std::string> lunes;
  for (const auto& f : d.Filas)
    if (f.Tipo == informes::TipoFila::Detalle && f.Celdas.size() > 1) lunes.push_back(f.Celdas[1]);
  ASSERT_GE(lunes.size(), 3u);
  EXPECT_NE(lunes[0].find("MAT"), std::string::npos);
  EXPECT_EQ(lunes[1], lunes[0]);
  EXPECT_EQ(lunes[2].find("MAT"), std::string::npos);
  // Several timetables keep the report's own title.
  EXPECT_EQ(Informe(VISTA_PROFE, SeleccionImpresion{}).Titulo, "HORARIO - PROFESOR");
}

TEST(HorariosMediasHoras, AWholeHourIsOneCellAndAHalfHourSplitsIt) {
  Escenario e;
  e.m.MediasHoras = 1;
  const int mat = e.Materia("MAT"), len = e.Materia("LEN");
  const int g = e.Grupo("1A"), p = e.Profe("PEP");
  const int sMat = e.Bloque(e.Linea(mat, g, p), 2);  // two half-hour units: Monday's first hour
  ASSERT_EQ(PonerSesion(e.m, sMat, 0), 1);
  const int sLen = e.Bloque(e.Linea(len, g, p), 1);  // the first half of Monday's second hour
  ASSERT_EQ(PonerSesion(e.m, sLen, 2), 1);
  Configuracion cfg;
  for (int v = 0; v < NUM_VISTAS_CONF; ++v) ModeloCelda(cfg.ConfCelda[v], v, false, e.m.Horas);
  informes::MetricasAproximadas medidor;
  informes::EntornoInforme en;
  en.Medidor = &medidor;
  SeleccionImpresion sel;
  sel.AnchoPapel = 1189;
  sel.AltoPapel = 841;
  const Documento d =
      informes::InformeHorariosGenerales(e.m, cfg, VISTA_GRUPOS, en, sel, FilasDelModelo(e.m, TipoRecurso::Grupo));
  ASSERT_EQ(d.Paginas.size(), 1u);
  // The cells' boxes: one for the whole hour of MAT, two halves for every other hour.
  int cajas = 0;
  for (const auto& el : d.Paginas[0].Elementos)
    if (const Caja* c = std::get_if<Caja>(&el); c && c->Rellenar && c->ConMarco) ++cajas;
  EXPECT_EQ(cajas, 1 + 2 * 29);
  EXPECT_EQ(Todos(d, "MAT").size(), 1u);  // written once, in the first half
  EXPECT_EQ(Todos(d, "LEN").size(), 1u);
  // The timetable of the group has a row per half hour; MAT's two rows join.
  const Documento h =
      informes::InformeHorarios(e.m, cfg, VISTA_GRUPO, en, informes::SeleccionDeUno(e.m, cfg, VISTA_GRUPO, g),
                                FilasDelModelo(e.m, TipoRecurso::Grupo));
  EXPECT_EQ(Todos(h, "MAT").size(), 1u);
  EXPECT_EQ(Todos(h, "LEN").size(), 1u);
  int filas = 0;
  for (const auto& f : h.Filas) filas += f.Tipo == informes::TipoFila::Detalle;
  EXPECT_EQ(filas, 12);
}

}  // namespace
}  // namespace vardes::prueba

namespace vardes::prueba {
namespace {

// A week on any sheet prints every day: the layout's columns where the week
// fits, narrower ones (boxes and letters narrowed alike) where it does not,
// and the week in parts, one under the other, where even that would print
// the letters at less than two fifths of their size. Long codes, a class on
// every day; every text stays inside its report column.
TEST(HorariosSemanaEntera, EveryDayPrintsOnEverySheet) {
  struct Hoja {
    bool apaisada;
    int columnas;
  };
  const Hoja hojas[] = {{false, 1}, {true, 1}, {false, 2}, {true, 2}, {false, 3}, {true, 3}};
  informes::MetricasAproximadas medidor;
  informes::EntornoInforme e;
  e.Medidor = &medidor;
  for (const int dias : {5, 6, 7})
    for (const int vista : {VISTA_PROFE, VISTA_GRUPO, VISTA_AULA})
      for (const Hoja& h : hojas) {
        SCOPED_TRACE(testing::Message() << dias << " días, vista " << vista
                                        << (h.apaisada ? " apaisada " : " vertical ") << h.columnas << " columnas");
        Escenario s(dias, 9);
        const int g = s.Grupo("4ºCURSOESA"), p = s.Profe("PROFESORA1"), a = s.Aula("SALÓN2.003");
        const std::vector<std::string> materias{"MATEMATICA", "LENGUACAST", "GEOGRAFIAH", "BIOLOGIAGE",
                                                "EDFISICA01", "MUSICAMUS0", "RELIGION00"};
        for (int d = 0; d < dias; ++d)
          s.Poner(s.Bloque(s.Linea(s.Materia(materias[static_cast<std::size_t>(d)].c_str()), g, p, a)), d, d % 9);
        Configuracion cfg;
        for (int v = 0; v < NUM_VISTAS_CONF; ++v) ModeloCelda(cfg.ConfCelda[v], v, false, s.m.Horas);
        TConfCelda& c = cfg.ConfCelda[ConfDeVista(vista)];
        c.Orientacion = h.apaisada ? 1 : 0;
        c.AnchoPapel = h.apaisada ? 297 : 210;
        c.AltoPapel = h.apaisada ? 210 : 297;
        c.ColumnasHoja = h.columnas;
        SeleccionImpresion sel;
        informes::PapelDeConf(c, sel);
        std::string error;
        const Documento d =
            informes::InformeHorarios(s.m, cfg, vista, e, sel, FilasDelModelo(s.m, TipoDeVista(vista)), &error);
        ASSERT_EQ(error, "");
        ASSERT_FALSE(d.Paginas.empty());
        // Every day heads a column of the exported table and of the page,
        // whole; every day's class is printed.
        std::vector<std::string> cabeceras;
        for (const auto& f : d.Filas)
          if (f.Tipo == informes::TipoFila::Encabezado)
            cabeceras.insert(cabeceras.end(), f.Celdas.begin() + 1, f.Celdas.end());
        for (int k = 0; k < dias; ++k) {
          const std::string dia(text::trimRight(text::fieldView(cfg.NombresDias[k])));
          EXPECT_EQ(std::count(cabeceras.begin(), cabeceras.end(), dia), 1) << dia;
          EXPECT_EQ(Todos(d, " " + dia).size(), 1u) << dia;
          EXPECT_FALSE(Todos(d, materias[static_cast<std::size_t>(k)]).empty())
              << materias[static_cast<std::size_t>(k)];
        }
        // Inside the report columns, in letters at least two fifths of the
        // layout's.
        const informes::Geometria geo = sel.Hoja();
        for (const auto& pagina : d.Paginas)
          for (const auto& el : pagina.Elementos)
            if (const Texto* t = std::get_if<Texto>(&el); t && !t->Cadena.empty()) {
              int col = 0;
              while (col + 1 < geo.Columnas && t->Caja.x >= geo.IzquierdaColumna(col + 1) - 1e-6) ++col;
              EXPECT_GE(t->Caja.x, geo.IzquierdaColumna(col) - 1e-6) << t->Cadena;
              EXPECT_LE(t->Caja.Derecha(), geo.IzquierdaColumna(col) + geo.AnchoColumna() + 1e-6) << t->Cadena;
              EXPECT_GE(t->Fuente.Puntos, 10 * 0.4 - 1e-6) << t->Cadena;
            }
      }
}

}  // namespace
}  // namespace vardes::prueba
