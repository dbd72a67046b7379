// The preference panel's editing model and the wizard's clause composer:
// painting cells, committing texts, the clipboard, the counts, and the round
// trip between the text form of a preference and the grid it paints.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/cuadros.h"
#include "core/preferencias.h"
#include "core/traduccion.h"
#include "entry/asistente_pref.h"
#include "entry/edicion_pref.h"
#include "tests/core/claves_prueba.h"
#include "tests/support/temp_dir.h"

namespace vardes {
namespace {

using prueba::DatosLinea;
using prueba::ModeloBase;
using prueba::NuevaLinea;

std::string Cuadro(const char* c, int n) {
  return std::string(c, static_cast<std::size_t>(n));
}

// The grid a text paints on a blank week, with the marks.
std::string Rejilla(const Modelo& m, const std::string& texto) {
  char codigo[LON_PREF];
  std::string t = texto;
  TextoAPref(codigo, t, m.Dias, m.Horas);
  char c[MAX_CELDAS];
  std::memset(c, '.', sizeof c);
  AplicarPref(m, c, codigo, 1);
  return Cuadro(c, m.CeldasSemana());
}

struct PanelPref : ::testing::Test {
  std::unique_ptr<Modelo> m = ModeloBase(2, 2, 2, 5, 6);
  EdicionPref e{*m};
  int linea = -1;
  void SetUp() override {
    DatosLinea d;
    d.grup = "G1";
    d.prof = "T1";
    d.aula = "R1";
    d.nhoras = "3";
    linea = NuevaLinea(*m, d);
    Preparacion p;
    ASSERT_EQ(prueba::Claves(*m, p), 1);
  }
  void CargarProfe(const char* abrev = "T1") {
    e.Vaciar();
    e.CargarRecurso(TipoRecurso::Profe, abrev);
    e.Actualizar();
  }
};

TEST_F(PanelPref, PaintedCellsReachTheRecordAndTheLineView) {
  CargarProfe();
  // Monday's first hour and Tuesday's third, half hours off: both halves.
  EXPECT_TRUE(e.Pintar(SeccionPref::Prof, IndiceCelda(1, 1, 6), 'x'));
  EXPECT_TRUE(e.Pintar(SeccionPref::Prof, IndiceCelda(3, 3, 6), 'z'));
  const TRecurso& t1 = m->ListaProfes[0];
  EXPECT_EQ(t1.Cuadro[0], 'x');
  EXPECT_EQ(t1.Cuadro[1], 'x');
  EXPECT_EQ(t1.Cuadro[12 + 4], 'z');
  EXPECT_EQ(t1.Cuadro[12 + 5], 'z');
  EXPECT_EQ(t1.Cuadro[2], '.');
  EXPECT_EQ(m->DatosModificados, 1);
  // The line of that teacher shows it in its combined view.
  e.Vaciar();
  e.CargarLinea(linea);
  e.Actualizar();
  EXPECT_EQ(e.CodigoMostrado(SeccionPref::Asig, 0), 'x');
  EXPECT_EQ(e.CodigoMostrado(SeccionPref::Prof, 0), 'x');
  EXPECT_TRUE(e.Seccion(SeccionPref::Grup).Visible);
  EXPECT_TRUE(e.Seccion(SeccionPref::Aula).Visible);
}

TEST_F(PanelPref, KeysFollowEachSectionsAlphabetAndCycle) {
  CargarProfe();
  // `guardado` 0: the key is no code of the section and the cell keeps its
  // code (Esc, Backspace, Ctrl+Z, another letter, a digit outside rooms).
  struct Caso {
    SeccionPref s;
    char antes, tecla, guardado;
  } casos[] = {
      {SeccionPref::Prof, 'o', ' ', '.'},  {SeccionPref::Aula, 'o', ' ', '1'},  {SeccionPref::Aula, '9', ' ', '.'},
      {SeccionPref::Prof, '.', 'X', 'x'},  {SeccionPref::Prof, 'p', 'q', 0},    {SeccionPref::Prof, 'p', '5', 0},
      {SeccionPref::Aula, '.', '5', '5'},  {SeccionPref::Prof, 'p', '\b', 0},   {SeccionPref::Prof, 'x', ' ', 'z'},
      {SeccionPref::Prof, 'p', '\x1b', 0}, {SeccionPref::Prof, 'p', '\x1a', 0}, {SeccionPref::Grup, 'x', '?', 0},
      {SeccionPref::Prof, 'p', '.', '.'},  {SeccionPref::Aula, '3', 'q', 0},
  };
  for (const Caso& c : casos) {
    e.Seccion(c.s).Edicion[7] = c.antes;
    m->DatosModificados = 0;
    EXPECT_EQ(e.Tecla(c.s, 7, c.tecla), c.guardado) << int(c.s) << " " << c.antes << " + " << int(c.tecla);
    EXPECT_EQ(e.Seccion(c.s).Edicion[7], c.guardado ? c.guardado : c.antes) << int(c.tecla);
    EXPECT_EQ(m->DatosModificados, c.guardado ? 1 : 0) << int(c.tecla);
  }
}

TEST_F(PanelPref, ACellCoveredByAClauseKeepsItsCodeAndTheRestIsWritten) {
  e.Vaciar();
  e.CargarRecurso(TipoRecurso::Profe, "T1");
  e.Actualizar();
  e.ConfirmarTexto(SeccionPref::Prof, "Lx(0,2)");
  ASSERT_EQ(e.Seccion(SeccionPref::Prof).Edicion[0], 'x');
  e.Tecla(SeccionPref::Prof, 0, 'p');
  EXPECT_FALSE(e.TerminarEdicion(SeccionPref::Prof, 0));
  EXPECT_EQ(e.CodigoMostrado(SeccionPref::Prof, 0), 'x');
  EXPECT_EQ(m->ListaProfes[0].Cuadro[0], '.');  // the record keeps its own code
  EXPECT_TRUE(e.Pintar(SeccionPref::Prof, IndiceCelda(1, 3, 6), 'p'));
  EXPECT_EQ(m->ListaProfes[0].Cuadro[12], 'p');
}

TEST_F(PanelPref, TheCommittedTextIsTheRecordsCodeAndPaintsTheGrid) {
  CargarProfe();
  e.ConfirmarTexto(SeccionPref::Prof, "mp(1,3) , vz(0,1)");
  const std::string texto = e.Seccion(SeccionPref::Prof).Texto;
  EXPECT_EQ(texto, "Mp(1,3),Vz(0,1)");
  char codigo[LON_PREF];
  std::string t = texto;
  TextoAPref(codigo, t, 5, 6);
  EXPECT_STREQ(m->ListaProfes[0].Pref, codigo);
  // The grid shows exactly what the text paints.
  EXPECT_EQ(Cuadro(e.Seccion(SeccionPref::Prof).Edicion, m->CeldasSemana()), Rejilla(*m, texto));
  // Loaded again from the record, the text reads the same.
  CargarProfe();
  EXPECT_EQ(e.Seccion(SeccionPref::Prof).Texto, texto);
}

TEST_F(PanelPref, ALinesAlternationAndARoomsCapacityClauseGoWithoutTakingTheirNeighbours) {
  struct Caso {
    SeccionPref s;
    const char* texto;
    const char* normal;
  } casos[] = {
      {SeccionPref::Asig, "Alt,Lx(0,2)", "Lx(0,2)"},     {SeccionPref::Asig, "Lx(0,2),alt", "Lx(0,2)"},
      {SeccionPref::Prof, "Alt,Lx(0,2)", "Alt,Lx(0,2)"}, {SeccionPref::Aula, "L2(0,4)", ""},
      {SeccionPref::Aula, "L2(0,4),Mx(1,3)", "Mx(1,3)"}, {SeccionPref::Aula, "Mx(1,3),3(0,2)", "Mx(1,3)"},
  };
  for (const Caso& c : casos) {
    char codigo[LON_PREF];
    EXPECT_EQ(NormalizarTextoPref(c.s, c.texto, codigo, 5, 6), c.normal) << c.texto;
  }
}

TEST_F(PanelPref, CutAndPasteMoveAStringAndATextFromATeacherToARoom) {
  CargarProfe();
  e.Pintar(SeccionPref::Prof, 2, 'x');
  e.ConfirmarTexto(SeccionPref::Prof, "Jp(0,1)");
  e.Cortar(SeccionPref::Prof);
  EXPECT_EQ(m->ListaProfes[0].Cuadro[2], '.');
  EXPECT_EQ(m->ListaProfes[0].Pref[0], 0);
  EXPECT_TRUE(e.HayPortapapeles());
  e.Vaciar();
  e.CargarRecurso(TipoRecurso::Aula, "R2");
  e.Actualizar();
  m->DatosModificados = 0;
  e.Pegar(SeccionPref::Aula);
  EXPECT_EQ(m->ListaAulas[1].Cuadro[2], 'x');
  EXPECT_EQ(e.Seccion(SeccionPref::Aula).Texto, "Jp(0,1)");
  EXPECT_NE(m->ListaAulas[1].Pref[0], 0);
  EXPECT_EQ(m->DatosModificados, 1);
}

TEST_F(PanelPref, CountsOnASmallSchoolMatchTheHandFigures) {
  // T1 teaches three lines: 3 + 2 + 1½ hours; one of them MAT to G1 again.
  DatosLinea d;
  d.grup = "G1";
  d.prof = "T1";
  d.nhoras = "2";
  NuevaLinea(*m, d);
  d.asig = "LEN";
  d.grup = "G2";
  d.nhoras = "1\xBD";
  NuevaLinea(*m, d);
  Preparacion p;
  ASSERT_EQ(prueba::Claves(*m, p), 1);
  e.Vaciar();
  e.CargarLinea(linea);
  e.Actualizar();
  // Teacher: 6.5 hours in all; 30 cells of the week open.
  EXPECT_EQ(e.Seccion(SeccionPref::Prof).Recuento.substr(0, 8), "Tot:6.5 ");
  EXPECT_NE(e.Seccion(SeccionPref::Prof).Recuento.find("Disp:30.0"), std::string::npos);
  // The line: MAT, T1, G1 twice: 5 hours; its own 3 hours.
  EXPECT_EQ(e.Seccion(SeccionPref::Asig).Recuento.substr(0, 17), "Tot:5.0 Real:3.0 ");
  EXPECT_EQ(e.Seccion(SeccionPref::Grup).Recuento.substr(0, 8), "Tot:5.0 ");
  EXPECT_EQ(e.AnchoLeyenda, 82);
  EXPECT_EQ(e.Seccion(SeccionPref::Prof).Titulo, "Profesor:\nT1 >> ");
}

TEST_F(PanelPref, CountWordsFromTheLanguageFileAreShownAsTheyStandNeverAsAFormat) {
  // Conversions in the words once made the counts read arguments that were
  // never passed (and "%n" write through one).
  test::TempDir dir;
  test::writeFileBytes(dir.path() / "Raro.IDI", "[Otros]\r\nSTot=%s%s%s%s%s%s\r\nSReal=%n%n\r\nSDisp=50% %d%f\r\n");
  AbrirFicheroIdioma(dir.path() / "Raro.IDI");
  CargarProfe();
  CerrarFicheroIdioma();
  EXPECT_EQ(e.Seccion(SeccionPref::Prof).Recuento, "%s%s%s%s%s%s:3.0 %n%n:3.0 50% %d%f:30.0 ");
}

TEST_F(PanelPref, AnIndeterminateTeacherShowsNoSection) {
  e.Vaciar();
  e.CargarRecurso(TipoRecurso::Profe, "*");
  e.Actualizar();
  EXPECT_FALSE(e.Seccion(SeccionPref::Prof).Visible);
  EXPECT_FALSE(e.PrefCargada);
  EXPECT_FALSE(e.Pintar(SeccionPref::Prof, 0, 'x'));
  EXPECT_EQ(e.AnchoLeyenda, 82);
}

// ---------------------------------------------------------------- wizard

OpcionesAsistente Dias(std::initializer_list<int> dias, int tipo, const char* desde, const char* hasta) {
  OpcionesAsistente o;
  o.todosDias = false;
  for (int d : dias) o.dias[static_cast<std::size_t>(d)] = true;
  o.tipo = tipo;
  o.desde = desde;
  o.hasta = hasta;
  return o;
}

TEST(AsistentePref, ClausesAsTheGrammarWritesThem) {
  OpcionesAsistente todos;
  todos.hasta = "6";
  OpcionesAsistente num = todos;
  num.todosDias = false;
  num.numDias = true;
  num.textoNumDias = "3";
  num.tipo = 2;
  num.hasta = "2";
  struct Caso {
    const char* muestra;
    OpcionesAsistente o;
    const char* texto;
  } casos[] = {
      {"", todos, "x(0,6)"},
      {"", Dias({2, 4}, 2, "1", "3"), "Xp(1,3),Vp(1,3)"},
      {"Lz(0,1)", Dias({1}, 0, "1\xBD", "3"), "Lz(0,1),Mz(1\xBD,3)"},
      {"", num, "3p(0,2)"},
      {"Alt", Dias({0}, 1, "0", "2"), "Alt,Lx(0,2)"},
      {"", Dias({5, 6}, 1, "0", "2"), ""},  // Saturday and Sunday are outside a five-day week
  };
  for (const Caso& c : casos) {
    const ResultadoAsistente r = AnadirClausulas(c.muestra, c.o, 5, 6);
    EXPECT_EQ(r.texto, c.texto) << c.muestra;
  }
}

TEST(AsistentePref, WhatTheWizardWritesReadsBackToTheSameGrid) {
  auto m = ModeloBase(1, 1, 1, 5, 6);
  const std::string texto = AnadirClausulas("", Dias({2, 4}, 2, "1", "3"), 5, 6).texto;
  const std::string rejilla = Rejilla(*m, texto);
  // Wednesday (day 2) and Friday (day 4), hours 2 and 3.
  for (int d = 0; d < 5; ++d)
    for (int s = 0; s < 12; ++s)
      EXPECT_EQ(rejilla[static_cast<std::size_t>(d * 12 + s)], (d == 2 || d == 4) && s >= 2 && s < 6 ? 'p' : '.')
          << d << "," << s;
  // The panel stores it and reads it back to the same text and grid.
  EdicionPref e(*m);
  e.CargarRecurso(TipoRecurso::Profe, "T1");
  e.Actualizar();
  e.ConfirmarTexto(SeccionPref::Prof, texto);
  EXPECT_EQ(e.Seccion(SeccionPref::Prof).Texto, texto);
  EXPECT_EQ(Cuadro(e.Seccion(SeccionPref::Prof).Edicion, m->CeldasSemana()), rejilla);
}

TEST(AsistentePref, ClausesItCannotComposeStayAndAFullSampleIsNotCutShort) {
  // The alternation clause has no control of its own: shown and kept.
  const ResultadoAsistente r = AnadirClausulas("Alt,Lx(0,2)", Dias({4}, 2, "0", "1"), 5, 6);
  EXPECT_TRUE(r.completo);
  EXPECT_EQ(r.texto, "Alt,Lx(0,2),Vp(0,1)");
  // Clauses are added until the grammar's limits would drop one: then the
  // sample stays whole.
  std::string muestra;
  int anadidas = 0;
  ResultadoAsistente a;
  for (int i = 0; i < 12; ++i) {
    a = AnadirClausulas(muestra, Dias({i % 5}, i % 6, "0", "1"), 5, 6);
    if (!a.completo) break;
    muestra = a.texto;
    ++anadidas;
  }
  EXPECT_FALSE(a.completo);
  EXPECT_GE(anadidas, 8);
  EXPECT_EQ(a.texto, muestra);
  EXPECT_EQ(ClausulasTexto(muestra, 5, 6), anadidas);
}

}  // namespace
}  // namespace vardes
