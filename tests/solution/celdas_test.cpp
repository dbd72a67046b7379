// What each cell of a timetable grid shows: lines, element texts, colours,
// joined cells, free texts, marks and lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solution/vista.h"
#include "tests/solution/escuela_solucion.h"

namespace vardes::prueba {
namespace {

struct Celdas : ::testing::Test {
  EscuelaSolucion s;

  ContenidoCelda Celda(int vista, int columna, int fila, int entidad = -1) {
    VistaSolucion v(s.m, s.cfg, vista);
    if (entidad >= 0) v.EntidadActual = entidad;
    v.Permutacion = &permutacion;
    ContenidoCelda c;
    v.Celda(columna, fila, v.ConfigurarRejilla(), c);
    return c;
  }
  // The texts of each line of a part, elements joined by "|".
  static std::vector<std::string> Textos(const ContenidoCelda& c, int parte = 0) {
    std::vector<std::string> t;
    for (int k = 0; k < c.Partes[parte].NumLineas; ++k) {
      const LineaCelda& l = *c.Linea(parte, k);
      std::string x = l.Tipo == TipoLinea::TextoLibre ? "texto:" + l.Texto : "";
      for (int e = 0; e < l.NumElementos; ++e)
        x += (e ? "|" : "") + c.Elementos[static_cast<std::size_t>(l.PrimerElemento + e)].Texto;
      t.push_back(x);
    }
    return t;
  }
  void Clave(int vistaConf, int slot, const char* clave, TRectangulo r = {90, 4, 110, 20}) {
    text::copyToField(s.cfg.ConfCelda[vistaConf].ClavesCelda[slot], clave);
    s.cfg.ConfCelda[vistaConf].RectCelda[slot] = r;
  }
  using V = std::vector<std::string>;
  ListaPermutacion permutacion;
};

TEST_F(Celdas, AClassIsWrittenThroughTheSlotsOfTheLayout) {
  const ContenidoCelda c = Celda(VISTA_GRUPO, 1, 1, s.g1a);
  ASSERT_EQ(c.Tipo, TipoCelda::Datos);
  EXPECT_EQ(c.Dia, 0);
  EXPECT_EQ(c.Franja, 0);
  EXPECT_EQ(c.Ancho, 112);
  EXPECT_EQ(c.Alto, 48);
  const ParteCelda& p = c.Partes[0];
  EXPECT_FALSE(p.Unida);
  EXPECT_EQ(p.Fondo, COLOR_OCUPADA);
  EXPECT_EQ(p.Sesion, s.sMat);
  ASSERT_EQ(p.NumLineas, 1);
  const LineaCelda& l = *c.Linea(0, 0);
  EXPECT_EQ(l.Sesion, s.sMat);
  ASSERT_EQ(l.NumElementos, 2);
  const ElementoEscrito& asig = c.Elementos[0];
  EXPECT_EQ(asig.Texto, "MAT");
  EXPECT_EQ(asig.Codigo, ElemAs4);
  // The small group box (4, 4, 44, 20) moved 20 pixels right, in the subject's colours.
  EXPECT_EQ(asig.Rect.Izquierda, 24);
  EXPECT_EQ(asig.Rect.Arriba, 4);
  EXPECT_EQ(asig.Rect.Derecha, 64);
  EXPECT_EQ(asig.Rect.Abajo, 20);
  EXPECT_EQ(asig.Fondo, 0x00FFCC);
  EXPECT_EQ(asig.Letra, 0x000080);
  EXPECT_EQ(c.Elementos[1].Texto, "PEP");
  EXPECT_EQ(c.Elementos[1].Rect.Izquierda, 68);
  // Without colour every box is white with black letters.
  s.cfg.ConfCelda[VistaGrupo].VerEnColor = 0;
  const ContenidoCelda b = Celda(VISTA_GRUPO, 1, 1, s.g1a);
  EXPECT_EQ(b.Elementos[0].Fondo, COLOR_BLANCO);
  EXPECT_EQ(b.Elementos[0].Letra, COLOR_NEGRO);
}

// Codes of ten letters in the small layout the program starts with: every
// view widens its cells so that each code shows whole, the elements of a line
// apart, in a cell as wide as the grid's column.
TEST_F(Celdas, TenLetterCodesShowWholeAndApartInEveryView) {
  s.CodigosLargos();
  const MedidorTexto medidor;
  struct Caso {
    int vista, columna, fila, entidad;
  } casos[] = {{VISTA_GRUPO, 1, 1, s.g1a}, {VISTA_GRUPOS, 1, 1, -1}, {VISTA_PROFE, 1, 1, s.pep},
               {VISTA_PROFES, 1, 1, -1},   {VISTA_AULA, 1, 1, s.a1}, {VISTA_AULAS, 1, 1, -1}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.vista);
    VistaSolucion v(s.m, s.cfg, caso.vista);
    if (caso.entidad >= 0) v.EntidadActual = caso.entidad;
    if (caso.vista == VISTA_PROFES) v.FilasVista = {s.pep};
    if (caso.vista == VISTA_AULAS) v.FilasVista = {s.a1};
    const GeometriaRejilla g = v.ConfigurarRejilla(medidor);
    ContenidoCelda c;
    v.Celda(caso.columna, caso.fila, g, c);
    ASSERT_EQ(c.Tipo, TipoCelda::Datos);
    ASSERT_GE(c.Partes[0].NumLineas, 1);
    const Fuente* fuentes = s.cfg.ConfCelda[ConfDeVista(caso.vista)].Fuentes;
    for (int l = 0; l < c.Partes[0].NumLineas; ++l) {
      const LineaCelda& linea = *c.Linea(0, l);
      ASSERT_GE(linea.NumElementos, 2);
      for (int k = 0; k < linea.NumElementos; ++k) {
        const ElementoEscrito& e = c.Elementos[static_cast<std::size_t>(linea.PrimerElemento + k)];
        SCOPED_TRACE(e.Texto);
        EXPECT_GE(e.Rect.Derecha - e.Rect.Izquierda, medidor.AnchoTexto(e.Texto, fuentes[e.Slot]));
        EXPECT_LE(e.Rect.Derecha, c.Ancho - 2);
        if (k > 0) {
          EXPECT_GT(e.Rect.Izquierda, c.Elementos[static_cast<std::size_t>(linea.PrimerElemento + k - 1)].Rect.Derecha);
        }
      }
    }
    EXPECT_EQ(c.Ancho, g.AnchoColumna);
    EXPECT_GT(g.AnchoColumna, s.cfg.ConfCelda[ConfDeVista(caso.vista)].AnchoCelda + 20);
  }
}

TEST_F(Celdas, TheSecondHourOfABlockIsJoinedToTheFirst) {
  const ContenidoCelda c = Celda(VISTA_GRUPO, 1, 2, s.g1a);
  EXPECT_TRUE(c.Partes[0].Unida);
  EXPECT_EQ(c.Partes[0].NumLineas, 0);
  EXPECT_EQ(c.Partes[0].Fondo, COLOR_OCUPADA);
  // Written again when the layout asks for it, in the all-entity views, and
  // when the hour has a free text.
  s.cfg.ConfCelda[VistaGrupo].EscribirTodas = 1;
  EXPECT_EQ(Textos(Celda(VISTA_GRUPO, 1, 2, s.g1a)), (V{"MAT|PEP"}));
  s.cfg.ConfCelda[VistaGrupo].EscribirTodas = 0;
  EXPECT_EQ(Textos(Celda(VISTA_GRUPOS, 2, 1)), (V{"MAT|PEP"}));
  TTextoCelda& t = s.m.ListaTextosCelda[1];
  t = {static_cast<int16_t>(s.e.Celda(0, 1)), VACIO, s.g1a, VACIO, {"Examen"}};
  EXPECT_EQ(Textos(Celda(VISTA_GRUPO, 1, 2, s.g1a)), (V{"MAT|PEP", "texto:Examen"}));
  // The first hour shown is never joined.
  s.cfg.ConfCelda[VistaGrupo].PrimeraHora = 2;
  t.Posicion = -1;
  EXPECT_FALSE(Celda(VISTA_GRUPO, 1, 1, s.g1a).Partes[0].Unida);
}

// With half hours, a block of two half-hour classes is joined within the
// hour in the one-entity views; the all-entity views join nothing.
TEST_F(Celdas, InTheAllEntityViewsNoHalfIsJoined) {
  s.m.MediasHoras = 1;
  const int bloque = s.e.Bloque(s.e.Linea(s.len, s.g2a, s.ana), 2);
  ASSERT_EQ(PonerSesion(s.m, bloque, s.e.Celda(0, 0)), 1);
  const ContenidoCelda una = Celda(VISTA_GRUPO, 1, 1, s.g2a);
  ASSERT_GE(una.Partes[1].Sesion, 0);
  ASSERT_NE(una.Partes[1].Sesion, una.Partes[0].Sesion);
  ASSERT_TRUE(una.Partes[1].Unida);
  const ContenidoCelda todas = Celda(VISTA_GRUPOS, 1, 3);
  ASSERT_EQ(todas.Entidad, s.g2a);
  EXPECT_FALSE(todas.Partes[1].Unida);
  EXPECT_EQ(Textos(todas, 1), (V{"LEN|ANA"}));
}

TEST_F(Celdas, EachTimetableShowsOnlyItsOwnMembersOfARing) {
  EXPECT_EQ(Textos(Celda(VISTA_GRUPO, 5, 1, s.g1b)), (V{"REL|PEP"}));
  EXPECT_EQ(Textos(Celda(VISTA_GRUPO, 3, 5, s.g1b)), (V{"FR|ANA"}));
  // The teacher's timetable has both classes of the connection, one line each.
  const ContenidoCelda c = Celda(VISTA_PROFE, 5, 1, s.pep);
  EXPECT_EQ(Textos(c), (V{"REL|1A", "REL|1B"}));
  EXPECT_EQ(c.Linea(0, 0)->ColorConex, 0x00FF00);
  EXPECT_EQ(c.Linea(0, 0)->ColorConexFlex, -1);
  // The reassigned class is on the new teacher's timetable, not the old one's.
  EXPECT_EQ(Textos(Celda(VISTA_PROFE, 2, 1, s.ana)), (V{"ING|1A"}));
  EXPECT_EQ(Celda(VISTA_PROFE, 2, 1, s.lui).Partes[0].Sesion, -1);
}

TEST_F(Celdas, ARoomWithTwoClassesAtOnceShowsBoth) {
  EXPECT_EQ(Textos(Celda(VISTA_AULA, 1, 1, s.a1)), (V{"MAT|PEP|1A", "ING|LUI|1B"}));
  s.cfg.ConfCelda[VistaAula].Lineas = 1;
  EXPECT_EQ(Textos(Celda(VISTA_AULA, 1, 1, s.a1)), (V{"MAT|PEP|1A"}));
}

TEST_F(Celdas, AccumulatedGroupsShareOneLine) {
  s.cfg.ConfCelda[VistaProfe].AcumularGrupos = 1;
  Clave(VistaProfe, 3, "Gru");
  Clave(VistaProfe, 4, "NAI");
  EXPECT_EQ(Textos(Celda(VISTA_PROFE, 5, 1, s.pep)), (V{"REL|1A|A,B|22"}));
  s.cfg.ConfCelda[VistaProfe].AcumularGrupos = 0;
  EXPECT_EQ(Textos(Celda(VISTA_PROFE, 5, 1, s.pep)), (V{"REL|1A|A|10", "REL|1B|B|12"}));
  // A two-hour block of one group lists its group once.
  s.cfg.ConfCelda[VistaProfe].AcumularGrupos = 1;
  EXPECT_EQ(Textos(Celda(VISTA_PROFE, 1, 1, s.pep)), (V{"MAT|1A|A|"}));
}

TEST_F(Celdas, FixedMarkedAndCursorColours) {
  const ContenidoCelda fija = Celda(VISTA_GRUPO, 1, 3, s.g1a);
  EXPECT_EQ(fija.Partes[0].Fondo, COLOR_FIJA);
  EXPECT_EQ(fija.Partes[0].Letra, COLOR_NEGRO);
  const ContenidoCelda marcada = Celda(VISTA_GRUPO, 1, 1, s.g1b);
  EXPECT_EQ(marcada.Partes[0].Fondo, COLOR_MARCADA);
  EXPECT_EQ(marcada.Partes[0].Letra, COLOR_BLANCO);
  EXPECT_EQ(Celda(VISTA_GRUPO, 2, 2, s.g1a).Partes[0].Fondo, COLOR_BLANCO);
  // The cursor on Monday hour 1 of 1A: the cells of the same class turn black.
  TConfCelda& c = s.cfg.ConfCelda[VistaGrupo];
  c.CursorSesion = s.sMat;
  c.CursorDia = 0;
  c.CursorFranja = 0;
  c.CursorFila = s.g1a;
  const ContenidoCelda cursor = Celda(VISTA_GRUPO, 1, 1, s.g1a);
  EXPECT_EQ(cursor.Partes[0].Fondo, COLOR_NEGRO);
  EXPECT_EQ(cursor.Partes[0].Letra, COLOR_BLANCO);
  EXPECT_TRUE(cursor.Foco);
  EXPECT_EQ(cursor.RectFoco.Izquierda, 2);
  EXPECT_EQ(cursor.RectFoco.Abajo, 46);
  EXPECT_EQ(Celda(VISTA_GRUPO, 1, 3, s.g1a).Partes[0].Fondo, COLOR_FIJA);
  EXPECT_FALSE(Celda(VISTA_GRUPO, 1, 3, s.g1a).Foco);
}

TEST_F(Celdas, EmptyCellsShowTheAvailabilityMark) {
  Clave(VistaGrupo, 2, "Pref");
  s.e.Codigo(s.m.ListaGrupos[s.g1a].Cuadro, 1, 2, 'x');
  const ContenidoCelda c = Celda(VISTA_GRUPO, 2, 3, s.g1a);
  ASSERT_EQ(c.Partes[0].NumLineas, 1);
  EXPECT_EQ(c.Linea(0, 0)->Tipo, TipoLinea::Disponibilidad);
  EXPECT_EQ(Textos(c), (V{"x"}));
  EXPECT_EQ(c.Elementos[0].Fondo, COLOR_BLANCO);
  // A class shows the mark of its cell on its first line; a joined hour only the mark.
  EXPECT_EQ(Textos(Celda(VISTA_GRUPO, 1, 1, s.g1a)), (V{"MAT|PEP|."}));
  EXPECT_EQ(Textos(Celda(VISTA_GRUPO, 1, 2, s.g1a)), (V{"."}));
  // A free text pushes the mark below its lines.
  const ContenidoCelda t = Celda(VISTA_GRUPO, 4, 6, s.g1a);
  EXPECT_EQ(Textos(t), (V{"texto:Tutor\xC3\xAD"
                          "a",
                          "texto:1\xC2\xBD h"}));
  EXPECT_EQ(t.Linea(0, 0)->X, 20);
  EXPECT_EQ(t.Linea(0, 1)->Y, 24);
}

TEST_F(Celdas, TimesAndDurations) {
  Clave(VistaGrupo, 2, "Hora", {90, 4, 130, 20});
  Clave(VistaGrupo, 3, "Dura", {0, 24, 40, 40});
  Clave(VistaGrupo, 4, "HorD", {44, 24, 90, 40});
  s.cfg.ConfCelda[VistaGrupo].EscribirTodas = 1;
  EXPECT_EQ(Textos(Celda(VISTA_GRUPO, 1, 1, s.g1a)), (V{"MAT|PEP|01:00|[120m]|1-1"}));
  EXPECT_EQ(Textos(Celda(VISTA_GRUPO, 1, 2, s.g1a)), (V{"MAT|PEP|02:00|[60m]|1-2"}));
  EXPECT_EQ(Textos(Celda(VISTA_GRUPO, 1, 3, s.g1a)), (V{"LEN|ANA|03:00|[60m]|1-3"}));
  // The box is kept 2 pixels inside the line.
  const ContenidoCelda c = Celda(VISTA_GRUPO, 1, 1, s.g1a);
  EXPECT_EQ(c.Elementos[2].Rect.Izquierda, 110);
  EXPECT_EQ(c.Elementos[2].Rect.Derecha, 110);
  // With half hours the second half shows the end of the hour, and the
  // duration sums the half-hour rows the class takes.
  s.m.MediasHoras = 1;
  for (TTextoHora& t : s.cfg.TextosHoras) text::copyToField(t.Minutos, "30");
  ASSERT_EQ(PonerSesion(s.m, s.sEf, s.e.Celda(1, 3) + 1), 1);
  const ContenidoCelda h = Celda(VISTA_GRUPO, 2, 4, s.g1a);
  EXPECT_EQ(h.Partes[0].NumLineas, 0);
  EXPECT_EQ(h.Partes[0].Fondo, COLOR_BLANCO);
  EXPECT_EQ(h.Partes[1].Arriba, 48);
  EXPECT_EQ(Textos(h, 1), (V{"EF|PEP|05:00|[60m]|2-4\xC2\xBD"}));
  EXPECT_EQ(Textos(h, 1).size(), 1u);
}

TEST_F(Celdas, BreakLinesAndPermutationDigits) {
  s.m.Cortes[0] = 3;
  EXPECT_TRUE(Celda(VISTA_GRUPO, 1, 3, s.g1a).LineaCorte);
  EXPECT_FALSE(Celda(VISTA_GRUPO, 1, 3, s.g1a).CorteDerecha);
  EXPECT_FALSE(Celda(VISTA_GRUPO, 1, 2, s.g1a).LineaCorte);
  EXPECT_TRUE(Celda(VISTA_GRUPOS, 3, 1).CorteDerecha);
  s.cfg.ConfCelda[VistaGrupo].DibujarLineas = 0;
  EXPECT_FALSE(Celda(VISTA_GRUPO, 1, 3, s.g1a).LineaCorte);
  // A block marked on its second hour shows its digit where it is written in full.
  permutacion[1] = {s.sLen, 4};
  permutacion[2] = {s.sMat + 1, 2};
  EXPECT_EQ(Celda(VISTA_GRUPO, 1, 1, s.g1a).Partes[0].Digito, 2);
  EXPECT_EQ(Celda(VISTA_GRUPO, 1, 2, s.g1a).Partes[0].Digito, 0);
  EXPECT_EQ(Celda(VISTA_GRUPO, 1, 3, s.g1a).Partes[0].Digito, 1);
}

TEST_F(Celdas, Headings) {
  EXPECT_EQ(Celda(VISTA_GRUPO, 0, 0, s.g1a).Tipo, TipoCelda::Esquina);
  const ContenidoCelda dia = Celda(VISTA_GRUPO, 3, 0, s.g1a);
  EXPECT_EQ(dia.Tipo, TipoCelda::CabeceraColumna);
  EXPECT_EQ(dia.Cabecera, "MIERCOLES");
  EXPECT_EQ(Celda(VISTA_GRUPO, 0, 4, s.g1a).Cabecera, "4");
  EXPECT_EQ(Celda(VISTA_GRUPOS, 9, 0).Cabecera, "MARTES-3");
  EXPECT_EQ(Celda(VISTA_GRUPOS, 0, 2).Cabecera, "1B");
  EXPECT_EQ(Celda(VISTA_PROFES, 0, 1).Cabecera, "Jos\xC3\xA9 P\xC3\xA9rez");
  EXPECT_EQ(Celda(VISTA_GRUPO, 7, 1, s.g1a).Tipo, TipoCelda::Vacia);
}

}  // namespace
}  // namespace vardes::prueba
