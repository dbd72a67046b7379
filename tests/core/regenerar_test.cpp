// Regeneration after data edits: the old placement and user settings come
// back where the data allow, conflicts remove rings, the grids always agree
// with the sessions, and a failed rebuild keeps the old placement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "claves_prueba.h"
#include "core/aulas_lineas.h"
#include "core/colocacion.h"
#include "core/regenerar.h"
#include "core/sueltas.h"
#include "platform/text.h"

#ifdef VARDES_ESCUELA_SINTETICA
#include "testing/synthetic_school.h"
#endif

using namespace vardes;
using namespace vardes::prueba;

namespace {

// What regeneration must keep of a session.
struct Estado {
  int32_t asig, inicio, profeReasig, grupoReasig, aulaReasig, elegido;
  uint8_t marcas, disgregada;
  bool operator==(const Estado&) const = default;
};

std::vector<Estado> Estados(const Modelo& m) {
  std::vector<Estado> v;
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    const TSesion& s = m.ListaSesiones[i];
    v.push_back({s.IndAsig, s.Inicio, s.IndProfeReasig, s.IndGrupoReasig, s.IndAulaReasig, s.IndProfeElegido, s.Marcas,
                 s.Disgregada});
  }
  return v;
}

int NoColocadas(const Modelo& m) {
  int n = 0;
  for (int i = 0; i <= m.UltimaSesion; ++i) n += SesionReal(m.ListaSesiones[i]) && m.ListaSesiones[i].Inicio < 0;
  return n;
}

// The first session of line `linea`.
int SesionDe(const Modelo& m, int linea) {
  for (int i = 0; i <= m.UltimaSesion; ++i)
    if (m.ListaSesiones[i].IndAsig == linea) return i;
  return -1;
}

// The rebuild after the lines `editadas` were edited, given the sessions
// the edit took (none when it took none).
int RegenerarEditadas(Modelo& m, Preparacion& p, TrabajoNumeracion& t, std::vector<int> editadas,
                      std::vector<TSesion> anteriores = {}) {
  OpcionesRegenerar o;
  o.LineasEditadas = std::move(editadas);
  o.SesionesAnteriores = std::move(anteriores);
  o.Avisar = false;
  m.ClavesPendientes = 1;
  return Regenerar(m, p, t, nullptr, o);
}

// A line cut or deleted as the grids do it (its sessions leave the timetable
// and stay as placeholders of their rings), then pasted back: the rebuild
// after the paste, given what the line had.
int CortarYPegar(Modelo& m, Preparacion& p, TrabajoNumeracion& t, int linea) {
  OpcionesRegenerar o;
  for (int s = 0; s <= m.UltimaSesion; ++s)
    if (m.ListaSesiones[s].IndAsig == linea) o.SesionesAnteriores.push_back(m.ListaSesiones[s]);
  for (int s = 0; s <= m.UltimaSesion; ++s)
    if (m.ListaSesiones[s].IndAsig == linea && m.ListaSesiones[s].Inicio >= 0) QuitarSesion(m, s);
  for (int s = 0; s <= m.UltimaSesion; ++s) {
    TSesion& x = m.ListaSesiones[s];
    if (x.IndAsig == linea) x.IndAsig = x.IndNomAsg = x.IndGrupo = x.IndProfe = x.IndAula = VACIO;
  }
  o.LineasEditadas = {linea};
  o.Avisar = false;
  m.ClavesPendientes = 1;
  return Regenerar(m, p, t, nullptr, o);
}

struct Regeneracion : ::testing::Test {
  std::unique_ptr<Modelo> m = ModeloBase(3, 3, 3);
  Preparacion p;
  AvisosGrabados av;
  TrabajoNumeracion t;
  Regeneracion() { p.avisos = &av; }

  int Linea(const char* grup, const char* prof, const char* sesi, const char* aula = "") {
    DatosLinea d;
    d.grup = grup;
    d.prof = prof;
    d.sesi = sesi;
    d.aula = aula;
    return NuevaLinea(*m, d);
  }
  // Lines G1 T1 and G2 T2 of connection 5, both of the pattern `patron`; the
  // first of them.
  int Conectadas(const char* patron) {
    DatosLinea d;
    d.sesi = d.nhoras = d.sesicon = patron;
    d.ncon = 5;
    d.grup = "G1";
    d.prof = "T1";
    const int a = NuevaLinea(*m, d);
    d.grup = "G2";
    d.prof = "T2";
    NuevaLinea(*m, d);
    return a;
  }
  // Stacks the lines and places each line's first ring at the given cell.
  void Colocar(const std::vector<std::pair<int, int>>& lineaCelda) {
    ASSERT_EQ(Preparar(*m, p, t), 1);
    for (const auto& [linea, celda] : lineaCelda) {
      const int s = SesionDe(*m, linea);
      ASSERT_GE(s, 0);
      ASSERT_EQ(PonerSesion(*m, s, celda), 1) << "line " << linea;
    }
    ASSERT_TRUE(RejillasCoherentes(*m));
    m->SolucionModificada = 0;
  }
  int Regenerar() {
    m->ClavesPendientes = 1;  // the data changed
    return vardes::Regenerar(*m, p, t);
  }
};

TEST_F(Regeneracion, UnchangedDataKeepsEveryStartMarkAndReassignment) {
  const int a = Linea("G1", "T1", "21");
  const int b = Linea("G2", "T2", "1", "R1");
  const int c = Linea("G3", "*", "1");
  Colocar({{a, 0}, {b, 2}});
  // The single of a, a fixed and marked session, a reassigned teacher, and a
  // chosen teacher for the set.
  const int sa = SesionDe(*m, a);
  int suelta = -1;
  for (int i = 0; i <= m->UltimaSesion; ++i)
    if (m->ListaSesiones[i].IndAsig == a && m->ListaSesiones[i].Siguiente == i) suelta = i;
  ASSERT_GE(suelta, 0);
  ASSERT_EQ(PonerSesion(*m, suelta, 24), 1);
  m->ListaSesiones[sa].Marcas = MARCA_FIJA | MARCA_MARCADA;
  const int sb = SesionDe(*m, b);
  QuitarSesion(*m, sb);
  m->ListaSesiones[sb].IndProfeReasig = 2;
  ASSERT_EQ(PonerSesion(*m, sb, 2), 1);
  const int sc = SesionDe(*m, c);
  m->ListaSesiones[sc].IndProfeElegido = 1;
  ASSERT_EQ(PonerSesion(*m, sc, 40), 1);
  m->SolucionModificada = 0;
  m->FirmaDatos[8] = 'H';
  const auto antes = Estados(*m);
  const FotoRejillas rejillas(*m);

  ASSERT_EQ(Regenerar(), 1);
  EXPECT_EQ(Estados(*m), antes);
  EXPECT_TRUE(FotoRejillas(*m) == rejillas);
  EXPECT_TRUE(av.mensajes.empty());
  EXPECT_EQ(m->SesionesAlDia, 1);
  EXPECT_EQ(m->FirmaDatos[8], 'K');
  EXPECT_EQ(m->SolucionModificada, 0);
  EXPECT_EQ(m->HacerComprobaciones, 1);
  EXPECT_TRUE(av.estados.back().empty());
}

// An unplaced session keeps what it was reassigned (the inspector's
// "Copiar"): its teacher, its group or its room, whichever of its line's
// sessions it is and whether its line has others placed.
TEST_F(Regeneracion, AnUnplacedSessionKeepsItsReassignment) {
  const struct {
    const char* que;
    int32_t TSesion::*campo;
    int32_t valor;
    const char* sesi;   // the line's pattern; its first session is reassigned
    bool otraColocada;  // the line's other session is placed
  } casos[] = {{"teacher", &TSesion::IndProfeReasig, 2, "1", false},
               {"room", &TSesion::IndAulaReasig, 1, "1", false},
               {"group", &TSesion::IndGrupoReasig, 2, "1", false},
               {"teacher, the line's second session placed", &TSesion::IndProfeReasig, 2, "11", true},
               {"room of a two-hour block", &TSesion::IndAulaReasig, 1, "2", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    m = ModeloBase(3, 3, 3);
    const int a = Linea("G1", "T1", c.sesi, "R1");
    const int b = Linea("G2", "T2", "1", "R2");
    Colocar({{b, 2}});
    const int sa = SesionDe(*m, a);
    if (c.otraColocada) {
      ASSERT_EQ(m->ListaSesiones[sa + 1].IndAsig, a);
      ASSERT_EQ(PonerSesion(*m, sa + 1, 20), 1);
    }
    m->ListaSesiones[sa].*c.campo = c.valor;
    const ColocacionLineas antes = Colocacion(*m);
    ASSERT_EQ(Regenerar(), 1);
    // The rebuild may give the line's cells and its reassignment to its
    // sessions in another order: one unplaced session of it has it.
    std::vector<int> conElla;
    for (int i = 0; i <= m->UltimaSesion; ++i)
      if (m->ListaSesiones[i].IndAsig == a && m->ListaSesiones[i].*c.campo == c.valor) conElla.push_back(i);
    ASSERT_EQ(conElla.size(), 1u);
    EXPECT_LT(m->ListaSesiones[conElla[0]].Inicio, 0);
    EXPECT_EQ(m->ListaSesiones[conElla[0]].PosBloque, 0);
    EXPECT_EQ(Colocacion(*m).Inicios, antes.Inicios);
    EXPECT_EQ(Colocacion(*m).SinColocar, antes.SinColocar);
    EXPECT_TRUE(RejillasCoherentes(*m));
  }
}

TEST_F(Regeneracion, AReplacedTeacherWhoClashesLosesOneRingWithTheWarning) {
  const int a = Linea("G1", "T1", "1");
  const int b = Linea("G2", "T2", "1");
  Colocar({{a, 0}, {b, 0}});
  text::copyToField(m->ListaAsig[b].Prof, "T1");
  m->ReorganizarAutomat = 1;
  ASSERT_EQ(Regenerar(), 1);
  EXPECT_EQ(NoColocadas(*m), 1);
  EXPECT_EQ(m->ListaSesiones[SesionDe(*m, a)].Inicio, 0);  // the earlier ring stays
  EXPECT_EQ(m->ListaSesiones[SesionDe(*m, b)].Inicio, -1);
  EXPECT_TRUE(RejillasCoherentes(*m));
  ASSERT_EQ(av.mensajes.size(), 1u);
  EXPECT_EQ(av.iconos[0], IconoMensaje::Exclamacion);
  // The box names the line and the cell it left.
  EXPECT_EQ(av.mensajes[0],
            "Se han quitado algunas sesiones debido a los cambios efectuados en los datos.\n\n"
            "  MAT G2 T1: Lunes (1.0)\n\n"
            "Tenga en cuenta que est\xC3\xA1 activada la reorganizaci\xC3\xB3n autom\xC3\xA1tica.");
  EXPECT_EQ(m->SolucionModificada, 1);
}

TEST_F(Regeneracion, AReplacedTeacherWithoutClashKeepsThePosition) {
  const int a = Linea("G1", "T1", "1");
  Colocar({{a, 6}});
  text::copyToField(m->ListaAsig[a].Prof, "T3");
  ASSERT_EQ(Regenerar(), 1);
  EXPECT_EQ(m->ListaSesiones[SesionDe(*m, a)].Inicio, 6);
  EXPECT_EQ(m->ListaProfes[2].Ocupacion[6], SesionDe(*m, a));
  EXPECT_EQ(m->ListaProfes[0].Ocupacion[6], -1);
  EXPECT_TRUE(av.mensajes.empty());
}

TEST_F(Regeneracion, OverlappingRingsWithDifferentStartsAreResolved) {
  const int a = Linea("G1", "T1", "2");
  const int b = Linea("G2", "T2", "1");
  Colocar({{a, 0}, {b, 2}});  // a holds cells 0-3, b cells 2-3
  text::copyToField(m->ListaAsig[b].Prof, "T1");
  ASSERT_EQ(Regenerar(), 1);
  // b (the easier line) has the lower index and keeps its cell; a's block
  // would overlap it in T1's timetable and is removed.
  ASSERT_LT(SesionDe(*m, b), SesionDe(*m, a));
  EXPECT_EQ(m->ListaSesiones[SesionDe(*m, b)].Inicio, 2);
  EXPECT_EQ(m->ListaSesiones[SesionDe(*m, a)].Inicio, -1);
  EXPECT_EQ(m->ListaSesiones[SesionDe(*m, a) + 1].Inicio, -1);
  EXPECT_TRUE(RejillasCoherentes(*m));
  EXPECT_EQ(av.mensajes.size(), 1u);
}

TEST_F(Regeneracion, ARemovedLineVanishesWithoutWarning) {
  const int a = Linea("G1", "T1", "1");
  const int b = Linea("G2", "T2", "11");
  Colocar({{a, 0}, {b, 4}});
  m->ListaAsig[a] = TAsig{};
  m->ListaAsig[a].Id = VACIO;
  ASSERT_EQ(Regenerar(), 1);
  EXPECT_EQ(SesionDe(*m, a), -1);
  EXPECT_EQ(m->ListaSesiones[SesionDe(*m, b)].Inicio, 4);
  EXPECT_TRUE(av.mensajes.empty());
  EXPECT_TRUE(RejillasCoherentes(*m));
}

TEST_F(Regeneracion, AStartBeyondTheNewWeekStaysUnplaced) {
  const int a = Linea("G1", "T1", "1");
  const int b = Linea("G2", "T2", "1");
  Colocar({{a, 4 * 12 + 2}, {b, 0}});  // a on the fifth day
  m->Dias = 4;
  ASSERT_EQ(Regenerar(), 1);
  EXPECT_EQ(m->ListaSesiones[SesionDe(*m, a)].Inicio, -1);
  EXPECT_EQ(m->ListaSesiones[SesionDe(*m, b)].Inicio, 0);
  EXPECT_TRUE(RejillasCoherentes(*m));
}

TEST_F(Regeneracion, ASavedStartIsCheckedBeforeItIsUsed) {
  const int a = Linea("G1", "T1", "2");
  const int b = Linea("G2", "T2", "1");
  Colocar({{a, 0}, {b, 12}});
  // The block's second unit claims another cell than its ring's start gives;
  // b's start lies in the middle of an hour past the grid.
  const int sa = SesionDe(*m, a);
  m->ListaSesiones[sa + 1].Inicio = 7;
  m->ListaSesiones[SesionDe(*m, b)].Inicio = 5000;
  ASSERT_EQ(Regenerar(), 1);
  EXPECT_EQ(m->ListaSesiones[SesionDe(*m, a)].Inicio, -1);
  EXPECT_EQ(m->ListaSesiones[SesionDe(*m, b)].Inicio, -1);
  EXPECT_TRUE(RejillasCoherentes(*m));
}

TEST_F(Regeneracion, ARoomThatTakesTwoKeepsTwoRingsAndRemovesAThird) {
  std::memset(m->ListaAulas[0].Cuadro, '2', MAX_CELDAS);
  const int a = Linea("G1", "T1", "1", "R1");
  const int b = Linea("G2", "T2", "1", "R1");
  const int c = Linea("G3", "T3", "1", "R2");
  Colocar({{a, 0}, {b, 0}, {c, 0}});
  ASSERT_EQ(Regenerar(), 1);
  EXPECT_EQ(NoColocadas(*m), 0);
  text::copyToField(m->ListaAsig[c].Aula[0], "R1");
  ASSERT_EQ(Regenerar(), 1);
  EXPECT_EQ(NoColocadas(*m), 1);
  EXPECT_EQ(m->ListaSesiones[SesionDe(*m, c)].Inicio, -1);
  EXPECT_TRUE(RejillasCoherentes(*m));
}

// A room cell made forbidden, or smaller, where rings stand: a rebuild puts
// them back as they stood (the user kept that edit); a ring whose line was
// given the room since still finds no place there.
TEST_F(Regeneracion, ARoomCellMadeSmallerKeepsTheRingsThatStoodThere) {
  const int a = Linea("G1", "T1", "1", "R1");
  const int b = Linea("G2", "T2", "1", "R1");
  const int c = Linea("G3", "T3", "1", "R2");
  std::memset(m->ListaAulas[0].Cuadro, '2', MAX_CELDAS);
  Colocar({{a, 0}, {b, 0}, {c, 0}});
  for (char codigo : {'z', '1'}) {
    SCOPED_TRACE(codigo);
    m->ListaAulas[0].Cuadro[0] = m->ListaAulas[0].Cuadro[1] = codigo;
    ASSERT_EQ(Regenerar(), 1);
    EXPECT_EQ(m->ListaSesiones[SesionDe(*m, a)].Inicio, 0);
    EXPECT_EQ(m->ListaSesiones[SesionDe(*m, b)].Inicio, 0);
    EXPECT_EQ(m->ListaSesiones[SesionDe(*m, c)].Inicio, 0);
    EXPECT_TRUE(RejillasCoherentes(*m));
  }
  text::copyToField(m->ListaAsig[c].Aula[0], "R1");
  ASSERT_EQ(Regenerar(), 1);
  EXPECT_EQ(m->ListaSesiones[SesionDe(*m, c)].Inicio, -1);
  EXPECT_EQ(NoColocadas(*m), 1);
  EXPECT_TRUE(RejillasCoherentes(*m));
}

TEST_F(Regeneracion, ASplitBlockStaysSplit) {
  const int a = Linea("G1", "T1", "2");
  Colocar({{a, 0}});
  // The solution view splits the block into two sessions and moves one.
  const int s0 = SesionDe(*m, a), s1 = s0 + 1;
  for (int s : {s0, s1}) {
    TSesion& x = m->ListaSesiones[s];
    x.Siguiente = s;
    x.PosBloque = 0;
    x.LongBloque = 1;
    x.IdBloque = static_cast<int16_t>(VACIO);
    x.Disgregada = 1;
  }
  QuitarSesion(*m, s1);
  ASSERT_EQ(PonerSesion(*m, s1, 6), 1);
  ASSERT_TRUE(RejillasCoherentes(*m));
  ASSERT_EQ(Regenerar(), 1);
  const int n0 = SesionDe(*m, a);
  for (int s : {n0, n0 + 1}) {
    EXPECT_EQ(m->ListaSesiones[s].Disgregada, 1);
    EXPECT_EQ(m->ListaSesiones[s].Siguiente, s);
  }
  EXPECT_EQ(m->ListaSesiones[n0].Inicio, 0);
  EXPECT_EQ(m->ListaSesiones[n0 + 1].Inicio, 6);
  EXPECT_TRUE(RejillasCoherentes(*m));
  EXPECT_TRUE(av.mensajes.empty());
}

// The session kept aside (an unplaced single hour) is found again after a
// rebuild, also one in half hours after "Usar medias horas" was ticked: an
// unplaced session of its line that begins a block of one hour.
TEST_F(Regeneracion, TheSessionKeptAsideIsFoundAgainInEitherUnit) {
  for (const int medias : {0, 1}) {
    SCOPED_TRACE(medias ? "half hours ticked" : "whole hours");
    m = ModeloBase(3, 3, 3);
    const int a = Linea("G1", "T1", "21");
    Colocar({{a, 0}});
    int suelta = -1;
    for (int i = 0; i <= m->UltimaSesion; ++i)
      if (m->ListaSesiones[i].IndAsig == a && m->ListaSesiones[i].Inicio < 0) suelta = i;
    ASSERT_GE(suelta, 0);
    const SesionRecordada aparte = RecordarSesion(*m, suelta);
    m->MediasHoras = medias;
    ASSERT_EQ(Regenerar(), 1);
    const int ahora = SesionRecordadaAhora(*m, aparte);
    ASSERT_GE(ahora, 0);
    const TSesion& x = m->ListaSesiones[ahora];
    EXPECT_EQ(x.IndAsig, a);
    EXPECT_LT(x.Inicio, 0);
    EXPECT_EQ(x.PosBloque, 0);
    EXPECT_EQ(x.LongBloque * x.Duracion, 2);
  }
}

// A split connection block with its middle hour taken out: the freed
// sessions come back split, and their cells of the connection's matrix (what
// the distribution view draws and the data file keeps) say so too.
TEST_F(Regeneracion, FreedConnectionSessionsAreSplitInTheMatrixToo) {
  const int a = Conectadas("3");
  Colocar({{a, 0}});
  // The solution view splits the block: one ring a column, every cell a block
  // of one unit.
  std::map<int, std::vector<int>> columnas;
  for (int i = 0; i <= m->UltimaSesion; ++i)
    if (m->ListaSesiones[i].NCon == 5) columnas[m->ListaSesiones[i].ColConex].push_back(i);
  ASSERT_EQ(columnas.size(), 3u);
  for (const auto& [columna, miembros] : columnas)
    for (std::size_t k = 0; k < miembros.size(); ++k) {
      TSesion& x = m->ListaSesiones[miembros[k]];
      x.Siguiente = miembros[(k + 1) % miembros.size()];
      x.PosBloque = 0;
      x.LongBloque = 1;
      x.IdBloque = static_cast<int16_t>(VACIO);
      x.Disgregada = 1;
      TCeldaConex* celda = DameCeldaConex(*m, 5, x.FilaConex, columna);
      ASSERT_NE(celda, nullptr);
      celda->PosBloque = 0;
      celda->LongBloque = 1;
    }
  QuitarSesion(*m, columnas[1][0]);
  ASSERT_TRUE(RejillasCoherentes(*m));
  ASSERT_EQ(Regenerar(), 1);
  int libres = 0;
  for (int i = 0; i <= m->UltimaSesion; ++i) {
    const TSesion& x = m->ListaSesiones[i];
    if (x.NCon != 5) continue;
    libres += x.Inicio < 0;
    EXPECT_EQ(x.Disgregada, 1) << "session " << i;
    EXPECT_EQ(x.LongBloque, 1) << "session " << i;
    const TCeldaConex* celda = DameCeldaConex(*m, 5, x.FilaConex, x.ColConex);
    ASSERT_NE(celda, nullptr);
    EXPECT_EQ(celda->PosBloque, x.PosBloque) << "session " << i;
    EXPECT_EQ(celda->LongBloque, x.LongBloque) << "session " << i;
  }
  EXPECT_EQ(libres, 2);
  EXPECT_TRUE(RejillasCoherentes(*m));
}

TEST_F(Regeneracion, ConnectedRingsComeBackAsAWhole) {
  const int a = Conectadas("2");
  const int c = Linea("G3", "T3", "1");
  Colocar({{a, 12}, {c, 14}});
  const auto antes = Estados(*m);
  ASSERT_EQ(Regenerar(), 1);
  EXPECT_EQ(Estados(*m), antes);
  // c moves onto the teacher of the connection's second column: the ring of
  // the connection wins although c comes first by index.
  text::copyToField(m->ListaAsig[c].Prof, "T2");
  ASSERT_LT(SesionDe(*m, c), SesionDe(*m, a));
  ASSERT_EQ(Regenerar(), 1);
  EXPECT_EQ(m->ListaSesiones[SesionDe(*m, a)].Inicio, 12);
  EXPECT_EQ(m->ListaSesiones[SesionDe(*m, c)].Inicio, -1);
  EXPECT_TRUE(RejillasCoherentes(*m));
}

// A line that comes back (recovered, pasted, the line a duplicate keeps)
// with one of its blocks split on the timetable and a whole block of the same
// unit before it: the split block comes back split, the whole one whole,
// every session on its cell; a copy with nothing kept stays unplaced.
struct CasoPartida {
  const char* nombre;
  int medias;               // "Usar medias horas"
  const char* patron;       // the line's sessions
  std::vector<int> celdas;  // where each of its blocks starts, in ring order
  std::vector<int> trozos;  // where the pieces of its longest block go, in order
};

const CasoPartida CASOS_PARTIDA[] = {
    // Two hours and three hours, the three split, one piece to Wednesday.
    {"whole hours", 0, "23", {0, 12}, {12, 14, 24}},
    // Half hours: one hour, one hour and two hours, the two split in four
    // pieces, two of them later in the day (as an hour inserted leaves them).
    {"half hours", 1, "112", {0, 12, 24}, {24, 25, 30, 31}},
};

TEST_F(Regeneracion, ALineBackWithASplitBlockTakesEveryCellAgain) {
  for (const CasoPartida& c : CASOS_PARTIDA) {
    SCOPED_TRACE(c.nombre);
    m = ModeloBase(3, 3, 3);
    m->MediasHoras = static_cast<uint8_t>(c.medias);
    DatosLinea d;
    d.grup = "G1";
    d.prof = "T1";
    d.sesi = d.nhoras = c.patron;
    const int a = NuevaLinea(*m, d);
    ASSERT_EQ(Preparar(*m, p, t), 1);
    // The line's rings, in index order.
    std::vector<std::vector<int>> anillos;
    std::set<int> vistos;
    for (int i = 0; i <= m->UltimaSesion; ++i) {
      if (m->ListaSesiones[i].IndAsig != a || vistos.count(i)) continue;
      anillos.emplace_back();
      for (int s = i; !vistos.count(s); s = m->ListaSesiones[s].Siguiente) {
        vistos.insert(s);
        anillos.back().push_back(s);
      }
    }
    ASSERT_EQ(anillos.size(), c.celdas.size());
    for (std::size_t k = 0; k < anillos.size(); ++k)
      ASSERT_EQ(PonerSesion(*m, anillos[k].front(), c.celdas[k]), 1) << k;
    // The longest block, the last one, is split and its pieces moved.
    std::vector<int> bloque = anillos.back();
    ASSERT_EQ(bloque.size(), c.trozos.size());
    std::sort(bloque.begin(), bloque.end(),
              [&](int x, int y) { return m->ListaSesiones[x].Inicio < m->ListaSesiones[y].Inicio; });
    QuitarSesion(*m, bloque.front());
    for (const int s : bloque) EnlazarSueltas(*m, {s});
    for (std::size_t k = 0; k < bloque.size(); ++k) ASSERT_EQ(PonerSesion(*m, bloque[k], c.trozos[k]), 1) << k;
    ASSERT_TRUE(RejillasCoherentes(*m));
    const ColocacionLineas antes = Colocacion(*m);
    // The line leaves as a deletion takes it: its sessions as they stood are
    // kept, and those in the table become placeholders of no line.
    std::vector<TSesion> anteriores;
    for (int i = 0; i <= m->UltimaSesion; ++i)
      if (m->ListaSesiones[i].IndAsig == a) anteriores.push_back(m->ListaSesiones[i]);
    for (int i = 0; i <= m->UltimaSesion; ++i)
      if (m->ListaSesiones[i].IndAsig == a && m->ListaSesiones[i].Inicio >= 0) QuitarSesion(*m, i);
    for (int i = 0; i <= m->UltimaSesion; ++i) {
      TSesion& x = m->ListaSesiones[i];
      if (x.IndAsig != a) continue;
      x.IndAsig = x.IndNomAsg = x.IndGrupo = x.IndProfe = x.IndAula = VACIO;
    }
    // It comes back in its slot, with a copy of it beside.
    const int copia = NuevaLinea(*m, d);
    ASSERT_EQ(RegenerarEditadas(*m, p, t, {a, copia}, anteriores), 1);
    ColocacionLineas despues = Colocacion(*m);
    EXPECT_EQ(despues.Inicios[a], antes.Inicios.at(a));
    EXPECT_EQ(despues.SinColocar[a], 0);
    EXPECT_EQ(despues.Inicios.count(copia), 0u);
    EXPECT_TRUE(RejillasCoherentes(*m));
  }
}

// A line whose block stands split is cut (its pieces become placeholders of
// rings of their own) and pasted back, or deleted and another line edited
// while it is away, in whole hours and in half hours, while a connection's
// placed ring holds a placeholder of a row with no line in that block: the
// connection's ring stays whole, one block on its day, not two pieces of its
// subject with no word, and every line keeps its cells.
TEST_F(Regeneracion, ACutSplitLineLeavesAConnectionsPlaceholderInItsRing) {
  for (const int medias : {0, 1})
    for (const bool pegada : {true, false}) {
      SCOPED_TRACE(std::string(medias ? "half hours, " : "whole hours, ") +
                   (pegada ? "pasted back" : "another line edited while it is away"));
      m = ModeloBase(3, 3, 3);
      m->MediasHoras = medias;
      DatosLinea d;
      d.ncon = 5;
      d.grup = "G1";
      d.prof = "T1";
      d.nhoras = d.sesi = d.sesicon = "2";
      const int a = NuevaLinea(*m, d);
      d.grup = "G2";
      d.prof = "T2";
      d.nhoras = d.sesi = d.sesicon = "1";
      NuevaLinea(*m, d);
      const int c = Linea("G3", "T3", "2");
      const int otra = Linea("G3", "T2", "1");
      Colocar({{a, 0}, {c, 24}, {otra, 48}});
      bool hueco = false;
      for (int i = 0; i <= m->UltimaSesion; ++i) hueco = hueco || m->ListaSesiones[i].IndAsig == VACIO;
      ASSERT_TRUE(hueco) << "the connection's ring holds a placeholder";
      // c's block split into its pieces, the last one moved to another day.
      std::vector<int> piezas;
      for (int i = 0; i <= m->UltimaSesion; ++i)
        if (m->ListaSesiones[i].IndAsig == c) piezas.push_back(i);
      ASSERT_GE(piezas.size(), 2u);
      QuitarSesion(*m, piezas[0]);
      for (const int s : piezas) EnlazarSueltas(*m, {s});
      for (std::size_t k = 0; k < piezas.size(); ++k) {
        const int celda = k + 1 == piezas.size() ? 36 : 24 + int(k) * m->UnidadSesion();
        ASSERT_EQ(PonerSesion(*m, piezas[k], celda), 1) << k;
      }
      ASSERT_TRUE(RejillasCoherentes(*m));
      ColocacionLineas antes = Colocacion(*m);
      if (pegada) {
        ASSERT_EQ(CortarYPegar(*m, p, t, c), 1);
      } else {
        // Deleted as the grids do it; then another line's room typed.
        for (int s = 0; s <= m->UltimaSesion; ++s)
          if (m->ListaSesiones[s].IndAsig == c && m->ListaSesiones[s].Inicio >= 0) QuitarSesion(*m, s);
        for (int s = 0; s <= m->UltimaSesion; ++s)
          if (TSesion& x = m->ListaSesiones[s]; x.IndAsig == c)
            x.IndAsig = x.IndNomAsg = x.IndGrupo = x.IndProfe = x.IndAula = VACIO;
        m->ListaAsig[c] = TAsig{};
        m->ListaAsig[c].Id = VACIO;
        antes.Inicios.erase(c);
        text::copyToField(m->ListaAsig[otra].Aula[0], "R1");
        ASSERT_EQ(RegenerarEditadas(*m, p, t, {otra}), 1);
      }
      EXPECT_EQ(Colocacion(*m).Inicios, antes.Inicios);
      for (int i = 0; i <= m->UltimaSesion; ++i) {
        const TSesion& x = m->ListaSesiones[i];
        if (x.NCon != 5) continue;
        EXPECT_EQ(x.Disgregada, 0) << "session " << i;
        // The ring of the connection's block still holds all its members.
        int miembros = 0;
        for (int cur = i; miembros < 10; cur = m->ListaSesiones[cur].Siguiente) {
          ++miembros;
          if (m->ListaSesiones[cur].Siguiente == i) break;
        }
        EXPECT_EQ(miembros, medias ? 8 : 4) << "session " << i;
      }
      EXPECT_TRUE(RejillasCoherentes(*m));
    }
}

// A copy of a line of a placed connection (Duplicar línea, Recuperar línea
// again) joins the connection's ring with no cell of its own: where it cannot
// stand there (its line has a list of rooms and it has none chosen) it stays
// apart, unplaced, and the connection keeps its cells, then and at the next
// rebuild; a copy that can stand there runs with its connection.
TEST_F(Regeneracion, ACopyThatCannotStandInItsConnectionStaysApart) {
  for (const bool aulas : {false, true}) {
    SCOPED_TRACE(aulas ? "a list of rooms" : "no list of rooms");
    m = ModeloBase(3, 3, 3);
    DatosLinea d;
    d.ncon = 5;
    d.nhoras = d.sesi = d.sesicon = "2";
    d.grup = "G1";
    d.prof = "T1";
    const int a = NuevaLinea(*m, d);
    d.grup = "G2";
    d.prof = "T2";
    d.aula = aulas ? "R*" : "";
    const int b = NuevaLinea(*m, d);
    ASSERT_EQ(Preparar(*m, p, t), 1);
    for (int i = 0; i <= m->UltimaSesion; ++i)
      if (m->ListaSesiones[i].IndAsig == b && aulas) m->ListaSesiones[i].IndAulaElegida = 0;
    ASSERT_EQ(PonerSesion(*m, SesionDe(*m, a), 0), 1);
    ASSERT_TRUE(RejillasCoherentes(*m));
    const ColocacionLineas antes = Colocacion(*m);
    d.prof = "T3";
    const int copia = NuevaLinea(*m, d);
    ASSERT_EQ(RegenerarEditadas(*m, p, t, {copia}), 1);
    for (const int vez : {0, 1}) {
      SCOPED_TRACE(vez ? "the next rebuild" : "the copy's");
      const ColocacionLineas despues = Colocacion(*m);
      EXPECT_EQ(despues.Inicios.count(copia), aulas ? 0u : 1u);
      for (const int l : {a, b})
        EXPECT_EQ(despues.Inicios.count(l) ? despues.Inicios.at(l) : std::vector<int32_t>{}, antes.Inicios.at(l)) << l;
      EXPECT_TRUE(RejillasCoherentes(*m));
      OpcionesRegenerar luego;
      luego.LineasEditadas = {a};
      luego.Avisar = false;
      m->ClavesPendientes = 1;
      ASSERT_EQ(vardes::Regenerar(*m, p, t, nullptr, luego), 1);
    }
  }
}

// Two lines of one connection with the same group and teacher (a placed
// connected line duplicated, or brought twice by a merge) stand in one ring
// with their partner. A rebuild that changes none of their lines (an edit of
// another line, a change of the week's structure or entering the timetable,
// a run's) leaves the ring as it was: every cell, fixed mark and chosen room.
// A copy made by "Duplicar línea" joins the ring where it can stand there
// and stays apart, unplaced, where its line has a list of rooms and it has
// none chosen; either way the rebuilds after it keep the ring as it was.
struct CasoGemelas {
  const char* caso;
  const char* patron;
  bool flexible;  // a flexible connection (level 1) instead of an ordinary one
  bool aulas;     // the lines take a room from a list, each one chosen
  bool fija;
  bool copia;            // the second twin is a copy made after the ring was placed
  bool sinAula = false;  // the second twin stands with no room of its list (a file of an earlier version)
};

TEST_F(Regeneracion, TwinsOfAConnectionKeepTheirRingWhenNoneOfItsLinesChanges) {
  const CasoGemelas casos[] = {
      {"singles", "11", false, false, false, false},
      {"a block, fixed", "2", false, false, true, false},
      {"rooms from a list", "21", false, true, false, false},
      {"flexible", "2", true, true, true, false},
      {"a copy", "2", false, false, false, true},
      {"a copy without a room of its list", "2", false, true, false, true},
      {"a twin placed without a room of its list", "2", false, true, false, false, true},
  };
  enum Camino { OtraLinea, ConservarApartadas, Ejecucion };
  for (const CasoGemelas& c : casos)
    for (const Camino camino : {OtraLinea, ConservarApartadas, Ejecucion}) {
      SCOPED_TRACE(std::string(c.caso) + ", road " + std::to_string(int(camino)));
      // A run's rebuild places a ring whole, each member with a room of its
      // line, or not at all, and the run places it again
      // (ALaterRebuildKeepsTheSetApartSessionApart).
      if (((c.copia && c.aulas) || c.sinAula) && camino == Ejecucion) continue;
      m = ModeloBase(3, 3, 3);
      DatosLinea d;
      d.sesi = d.nhoras = d.sesicon = c.patron;
      (c.flexible ? d.nconflex : d.ncon) = 5;
      d.nivel = c.flexible ? 1 : -1;
      d.aula = c.aulas ? "R*" : "";
      std::vector<int> anillo;
      auto linea = [&](const char* grup, const char* prof) {
        d.grup = grup;
        d.prof = prof;
        anillo.push_back(NuevaLinea(*m, d));
      };
      linea("G1", "T1");
      linea("G2", "T2");
      if (!c.copia) linea("G1", "T1");
      const int otra = Linea("G3", "T3", "1");
      ASSERT_EQ(Preparar(*m, p, t), 1);
      for (int i = 0; i <= m->UltimaSesion; ++i) {
        TSesion& x = m->ListaSesiones[i];
        if (c.aulas && x.IndAsig != otra) x.IndAulaElegida = x.IndAsig == anillo[1] ? 1 : 0;
        if (c.sinAula && x.IndAsig == anillo[2]) x.IndAulaElegida = VACIO;
        if (c.fija && x.IndAsig != otra) x.Marcas = MARCA_FIJA;
      }
      // Every ring on a day of its own, at the second hour.
      ASSERT_EQ(PonerSesion(*m, SesionDe(*m, otra), 40), 1);
      for (int i = 0, dia = 0; i <= m->UltimaSesion; ++i)
        if (SesionReal(m->ListaSesiones[i]) && m->ListaSesiones[i].Inicio < 0) {
          ASSERT_LT(dia, 5) << i;
          ASSERT_EQ(PonerSesion(*m, i, dia++ * 12 + 2), 1) << i;
        }
      ASSERT_TRUE(RejillasCoherentes(*m));
      // What the ring's sessions hold, by line.
      auto ring = [&] {
        std::multiset<std::tuple<int32_t, int32_t, uint8_t, int32_t>> v;
        for (int i = 0; i <= m->UltimaSesion; ++i) {
          const TSesion& x = m->ListaSesiones[i];
          if (SesionReal(x) && x.IndAsig != otra) v.insert({x.IndAsig, x.Inicio, x.Marcas, x.IndAulaElegida});
        }
        return v;
      };
      if (c.copia) {
        const auto original = ring();
        linea("G1", "T1");
        ASSERT_EQ(RegenerarEditadas(*m, p, t, {anillo[2]}), 1);
        auto sinCopia = ring();
        std::erase_if(sinCopia, [&](const auto& x) { return std::get<0>(x) == anillo[2]; });
        ASSERT_EQ(sinCopia, original);
        ASSERT_EQ(Colocacion(*m).Inicios.count(anillo[2]), c.aulas ? 0u : 1u);
      }
      const auto antes = ring();
      for (const auto& [l, inicio, marcas, aula] : antes)
        if (!c.copia || !c.aulas || l != anillo[2]) {
          ASSERT_GE(inicio, 0) << l;
        }
      text::copyToField(m->ListaAsig[otra].Prof, "T2");
      OpcionesRegenerar o;
      o.Avisar = false;
      if (camino == OtraLinea) o.LineasEditadas = {otra};
      o.ConservarApartadas = camino == ConservarApartadas;
      m->ClavesPendientes = 1;
      ASSERT_EQ(vardes::Regenerar(*m, p, t, nullptr, o), 1);
      EXPECT_EQ(ring(), antes);
      EXPECT_TRUE(RejillasCoherentes(*m));
    }
}

// ---------------------------------------------------------------- an edit of one line

// The school of the edits below, 5 days x 6 hours (cell = day x 12 + hour x
// 2): a line of two singles (Monday and Tuesday at 8) and a line of its group
// never placed; a fixed block (Monday 8-10), a line of its group and shape
// never placed, and another block at the same time; two lines of a
// connection (Wednesday at 10), a line without a room (Thursday at 8) and a
// line of a group and teacher of their own never placed. A partial match of
// the old cells with any line but their own, or a conflict pass that does not
// keep the untouched lines first, moves or drops one of those.
struct EscuelaEdicion {
  int singles, mismoGrupo, fija, mismaForma, bloque, conexA, conexB, sinAula, trampa;
};

struct CasoEdicion {
  const char* nombre;
  // What the edit does to the lines of the school.
  void (*editar)(Modelo& m, const EscuelaEdicion& e);
  int EscuelaEdicion::*editada;
  std::multiset<int> celdas;  // where the edited line's sessions stand after it
  int quitadas;               // sessions of the edited line named as taken off
};

const CasoEdicion CASOS_EDICION[] = {
    // The teacher is free at both cells: nothing moves.
    {"teacher free",
     [](Modelo& m, const EscuelaEdicion& e) { text::copyToField(m.ListaAsig[e.singles].Prof, "T2"); },
     &EscuelaEdicion::singles,
     {0, 12},
     0},
    // The teacher of the fixed block: the edited line's Monday session leaves.
    {"teacher busy",
     [](Modelo& m, const EscuelaEdicion& e) { text::copyToField(m.ListaAsig[e.singles].Prof, "T3"); },
     &EscuelaEdicion::singles,
     {12},
     1},
    {"group busy",
     [](Modelo& m, const EscuelaEdicion& e) { text::copyToField(m.ListaAsig[e.singles].Grup, "G2"); },
     &EscuelaEdicion::singles,
     {12},
     1},
    {"rooms cleared",
     [](Modelo& m, const EscuelaEdicion& e) { text::copyToField(m.ListaAsig[e.singles].Aula[0], ""); },
     &EscuelaEdicion::singles,
     {0, 12},
     0},
    {"room of the line without one",
     [](Modelo& m, const EscuelaEdicion& e) { text::copyToField(m.ListaAsig[e.sinAula].Aula[0], "R1"); },
     &EscuelaEdicion::sinAula,
     {36},
     0},
    {"subject",
     [](Modelo& m, const EscuelaEdicion& e) { text::copyToField(m.ListaAsig[e.singles].Asig, "LEN"); },
     &EscuelaEdicion::singles,
     {0, 12},
     0},
    // Two singles become a block: it would take the hour beside the first
    // one, which the line never had, so it leaves, and both are named.
    {"sessions into a block",
     [](Modelo& m, const EscuelaEdicion& e) { text::copyToField(m.ListaAsig[e.singles].Sesi, "2"); },
     &EscuelaEdicion::singles,
     {},
     2},
    // One more hour: the new session is not placed, nor named.
    {"hours up",
     [](Modelo& m, const EscuelaEdicion& e) {
       text::copyToField(m.ListaAsig[e.singles].Sesi, "111");
       text::copyToField(m.ListaAsig[e.singles].NHoras, "3");
     },
     &EscuelaEdicion::singles,
     {0, 12},
     0},
    // One hour less: the line keeps one of its cells; nothing is named.
    {"hours down",
     [](Modelo& m, const EscuelaEdicion& e) {
       text::copyToField(m.ListaAsig[e.singles].Sesi, "1");
       text::copyToField(m.ListaAsig[e.singles].NHoras, "1");
     },
     &EscuelaEdicion::singles,
     {0},
     0},
    // The block beside the fixed one gets a free teacher: it stays, and so
    // does the fixed block, whatever the never placed line of its shape.
    {"block beside the fixed one",
     [](Modelo& m, const EscuelaEdicion& e) { text::copyToField(m.ListaAsig[e.bloque].Prof, "T6"); },
     &EscuelaEdicion::bloque,
     {0, 2},
     0},
    // A line joins the placed connection at an hour it never had: the
    // connection's lines keep their cell, the line's session is set apart,
    // unplaced, and named.
    {"joins a connection",
     [](Modelo& m, const EscuelaEdicion& e) {
       m.ListaAsig[e.sinAula].NCon = 5;
       text::copyToField(m.ListaAsig[e.sinAula].SesiCon, "1");
     },
     &EscuelaEdicion::sinAula,
     {},
     1},
    // Its connection number cleared first, a connected line makes its
    // session its own: it keeps its cell, and so does the connection's other
    // line.
    {"connection number cleared",
     [](Modelo& m, const EscuelaEdicion& e) { m.ListaAsig[e.conexA].NCon = static_cast<int16_t>(VACIO); },
     &EscuelaEdicion::conexA,
     {28},
     0},
    // A connected line given a list of rooms, none of which its class
    // stood in: its class leaves, named, and the other line keeps the cell.
    {"connected line given a list of rooms",
     [](Modelo& m, const EscuelaEdicion& e) { text::copyToField(m.ListaAsig[e.conexA].Aula[0], "R*"); },
     &EscuelaEdicion::conexA,
     {},
     1},
    // A room renamed out of the pattern of a connected line whose class
    // stood in it (the record's box, its grid, "Reemplazar todo"): that
    // class leaves, named, and the other line keeps the cell, also through
    // the next edit of the line.
    {"room renamed out of a connected line's pattern",
     [](Modelo& m, const EscuelaEdicion& e) {
       // The line takes the rooms "R*", its class standing in R2.
       const int s = SesionDe(m, e.conexA);
       const int celda = m.ListaSesiones[s].Inicio;
       QuitarSesion(m, s);
       text::copyToField(m.ListaAsig[e.conexA].Aula[0], "R*");
       Preparacion p;
       Claves(m, p);
       for (int i = 0; i <= m.UltimaSesion; ++i)
         if (m.ListaSesiones[i].IndAsig == e.conexA) {
           m.ListaSesiones[i].IndAula = VARIOS;
           m.ListaSesiones[i].IndAulaElegida = 1;
         }
       EXPECT_EQ(PonerSesion(m, s, celda), 1);
       // R2 renamed; the line that names it by its code follows.
       text::copyToField(m.ListaAulas[1].Abrev, "X2");
       text::copyToField(m.ListaAsig[e.fija].Aula[0], "X2");
       Claves(m, p);
       SesionesSegunAulasDeLineas(m);
     },
     &EscuelaEdicion::conexA,
     {},
     1},
    // A line leaves it: both keep the cell.
    {"leaves a connection",
     [](Modelo& m, const EscuelaEdicion& e) {
       m.ListaAsig[e.conexA].NCon = static_cast<int16_t>(VACIO);
       text::copyToField(m.ListaAsig[e.conexA].SesiCon, "");
     },
     &EscuelaEdicion::conexA,
     {28},
     0},
};

struct EdicionDeUnaLinea : Regeneracion {
  // The school above, placed.
  EscuelaEdicion Escuela() {
    m = ModeloBase(6, 7, 2);
    EscuelaEdicion e{};
    e.singles = Linea("G1", "T1", "11", "R1");
    e.mismoGrupo = Linea("G1", "T2", "1");
    e.fija = Linea("G2", "T3", "2", "R2");
    e.mismaForma = Linea("G2", "T5", "2");
    e.bloque = Linea("G4", "T4", "2");
    DatosLinea d;
    d.ncon = 5;
    d.sesi = d.nhoras = d.sesicon = "1";
    d.grup = "G3";
    d.prof = "T4";
    e.conexA = NuevaLinea(*m, d);
    d.grup = "G5";
    d.prof = "T5";
    e.conexB = NuevaLinea(*m, d);
    e.sinAula = Linea("G1", "T6", "1");
    e.trampa = Linea("G6", "T7", "1");
    EXPECT_EQ(Preparar(*m, p, t), 1);
    auto primera = [&](int linea) {
      for (int i = 0; i <= m->UltimaSesion; ++i)
        if (m->ListaSesiones[i].IndAsig == linea && m->ListaSesiones[i].Inicio < 0) return i;
      return -1;
    };
    for (auto [linea, celda] :
         {std::pair{e.singles, 0}, {e.singles, 12}, {e.fija, 0}, {e.bloque, 0}, {e.conexA, 28}, {e.sinAula, 36}})
      EXPECT_EQ(PonerSesion(*m, primera(linea), celda), 1) << linea;
    for (int i = 0; i <= m->UltimaSesion; ++i)
      if (m->ListaSesiones[i].IndAsig == e.fija) m->ListaSesiones[i].Marcas = MARCA_FIJA;
    EXPECT_TRUE(RejillasCoherentes(*m));
    m->SolucionModificada = 0;
    return e;
  }
};

// An edit of one line rebuilds the sessions changing that line only: every
// other line keeps its cells and its unplaced sessions, the fixed block stays
// fixed, and what the edited line lost is all that is named.
TEST_F(EdicionDeUnaLinea, AnEditChangesTheEditedLineOnly) {
  for (const CasoEdicion& c : CASOS_EDICION) {
    SCOPED_TRACE(c.nombre);
    const EscuelaEdicion e = Escuela();
    const ColocacionLineas antes = Colocacion(*m);
    c.editar(*m, e);
    const int editada = e.*c.editada;
    ASSERT_EQ(RegenerarEditadas(*m, p, t, {editada}), 1);
    const ColocacionLineas despues = Colocacion(*m);
    for (int l = 0; l < m->NumAsig; ++l) {
      if (l == editada) continue;
      auto inicios = [l](const ColocacionLineas& x) {
        const auto it = x.Inicios.find(l);
        return it == x.Inicios.end() ? std::vector<int32_t>{} : it->second;
      };
      auto sin = [l](const ColocacionLineas& x) {
        const auto it = x.SinColocar.find(l);
        return it == x.SinColocar.end() ? 0 : it->second;
      };
      EXPECT_EQ(inicios(despues), inicios(antes)) << "line " << l;
      EXPECT_EQ(sin(despues), sin(antes)) << "line " << l;
    }
    std::multiset<int> celdas;
    for (int i = 0; i <= m->UltimaSesion; ++i) {
      const TSesion& x = m->ListaSesiones[i];
      if (x.IndAsig == editada && x.Inicio >= 0) celdas.insert(x.Inicio);
      if (x.IndAsig == e.fija) {
        EXPECT_EQ(x.Marcas, MARCA_FIJA);
      }
    }
    EXPECT_EQ(celdas, c.celdas);
    const auto quitadas = Quitadas(antes, despues);
    int nombradas = 0;
    for (const SesionesQuitadas& q : quitadas) {
      EXPECT_EQ(q.Linea, editada);
      nombradas += q.Sesiones;
    }
    EXPECT_EQ(nombradas, c.quitadas);
    EXPECT_TRUE(RejillasCoherentes(*m));
  }
}

// After a line joined the placed connection and was set apart, a later
// rebuild that keeps what edits set apart (entering the timetable, the
// structure editor) leaves the connection's lines on their cell and the
// joined line's session off; a run's rebuild, which places rings whole,
// takes the connection off with it.
TEST_F(EdicionDeUnaLinea, ALaterRebuildKeepsTheSetApartSessionApart) {
  for (const bool conservar : {true, false}) {
    SCOPED_TRACE(conservar ? "keeps what edits set apart" : "a run's rebuild");
    const EscuelaEdicion e = Escuela();
    m->ListaAsig[e.sinAula].NCon = 5;
    text::copyToField(m->ListaAsig[e.sinAula].SesiCon, "1");
    ASSERT_EQ(RegenerarEditadas(*m, p, t, {e.sinAula}), 1);
    const ColocacionLineas apartada = Colocacion(*m);
    ASSERT_EQ(apartada.Inicios.count(e.sinAula), 0u);
    ASSERT_EQ(apartada.Inicios.at(e.conexA), std::vector<int32_t>{28});

    OpcionesRegenerar luego;
    luego.ConservarApartadas = conservar;
    luego.Avisar = false;
    m->ClavesPendientes = 1;
    ASSERT_EQ(vardes::Regenerar(*m, p, t, nullptr, luego), 1);
    const ColocacionLineas despues = Colocacion(*m);
    EXPECT_EQ(despues.Inicios.count(e.sinAula), 0u);
    for (const int linea : {e.conexA, e.conexB}) {
      if (conservar)
        EXPECT_EQ(despues.Inicios.count(linea) ? despues.Inicios.at(linea) : std::vector<int32_t>{},
                  std::vector<int32_t>{28})
            << linea;
      else
        EXPECT_EQ(despues.Inicios.count(linea), 0u) << linea;
    }
    // Every other line keeps its cells.
    for (const int linea : {e.singles, e.fija, e.bloque})
      EXPECT_EQ(despues.Inicios.at(linea), apartada.Inicios.at(linea)) << linea;
    EXPECT_TRUE(RejillasCoherentes(*m));
  }
}

// A placed line of one room (R1) given a pattern or a list of rooms: its
// class keeps a room the line admits now, the one it stood in, in the
// room's grid too; a class whose room the line no longer admits leaves the
// timetable and is named.
struct CasoAulas {
  const char* caso;
  const char* antes[2];    // the line's rooms, placed in the first
  const char* despues[2];  // the rooms it is given
  int aula;                // the room the class keeps (0 R1, 1 R2, 2 R3), -1 none: it leaves
};

TEST_F(Regeneracion, AClassKeepsARoomItsLineAdmits) {
  const CasoAulas casos[] = {
      {"one room made a pattern", {"R1", ""}, {"R*", ""}, 0},
      {"a second room added", {"R1", ""}, {"R1", "R3"}, 0},
      {"a list without its room", {"R1", ""}, {"R2", "R3"}, -1},
      {"a pattern widened", {"R1", "R2"}, {"R*", ""}, 0},
      {"a pattern narrowed past its room", {"R1", "R2"}, {"R2*", ""}, -1},
  };
  for (const CasoAulas& c : casos) {
    SCOPED_TRACE(c.caso);
    m = ModeloBase(3, 3, 3);
    const int l = Linea("G1", "T1", "2", c.antes[0]);
    text::copyToField(m->ListaAsig[l].Aula[1], c.antes[1]);
    ASSERT_EQ(Preparar(*m, p, t), 1);
    const int s = SesionDe(*m, l);
    if (m->ListaAsig[l].IndAula == VARIOS)
      for (int i = 0; i <= m->UltimaSesion; ++i)
        if (m->ListaSesiones[i].IndAsig == l) m->ListaSesiones[i].IndAulaElegida = 0;
    ASSERT_EQ(PonerSesion(*m, s, 4), 1);
    ASSERT_EQ(m->ListaAulas[0].Ocupacion[4], s);
    const ColocacionLineas antes = Colocacion(*m);
    for (int k = 0; k < 2; ++k) text::copyToField(m->ListaAsig[l].Aula[k], c.despues[k]);
    ASSERT_EQ(RegenerarEditadas(*m, p, t, {l}), 1);
    ASSERT_EQ(m->ListaAsig[l].IndAula, VARIOS);
    const std::vector<SesionesQuitadas> quitadas = Quitadas(antes, Colocacion(*m));
    for (int i = 0; i <= m->UltimaSesion; ++i) {
      const TSesion& x = m->ListaSesiones[i];
      if (x.IndAsig != l) continue;
      if (c.aula < 0) {
        EXPECT_EQ(x.Inicio, -1) << "sesión " << i;
        continue;
      }
      ASSERT_GE(x.Inicio, 0) << "sesión " << i;
      EXPECT_EQ(x.IndAulaElegida, c.aula) << "sesión " << i;
      EXPECT_EQ(AulaSesion(x), c.aula);
      for (int celda = x.Inicio; celda < x.Inicio + x.Duracion; ++celda)
        EXPECT_GE(m->ListaAulas[c.aula].Ocupacion[celda], 0) << "celda " << celda;
    }
    ASSERT_EQ(quitadas.size(), c.aula < 0 ? 1u : 0u);
    if (c.aula < 0) {
      EXPECT_EQ(quitadas[0].Linea, l);
    }
    EXPECT_TRUE(RejillasCoherentes(*m));
  }
}

// A placed line of a room pattern (its class in R2, chosen) given one room
// or none: its class keeps its cell and no chosen room, and stands in the
// line's room or in none; R2 is freed unless it is the line's room now.
TEST_F(Regeneracion, AClassOfALineLeftWithOneRoomOrNoneKeepsNoChosenRoom) {
  const struct {
    const char* aula;  // the line's room now
    int32_t queda;     // the room the class stands in
  } casos[] = {{"", VACIO}, {"R2", 1}, {"R3", 2}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string("rooms «") + c.aula + "»");
    m = ModeloBase(3, 3, 3);
    const int l = Linea("G1", "T1", "2", "R*");
    ASSERT_EQ(Preparar(*m, p, t), 1);
    const int s = SesionDe(*m, l);
    for (int i = 0; i <= m->UltimaSesion; ++i)
      if (m->ListaSesiones[i].IndAsig == l)
        m->ListaSesiones[i].IndAulaElegida = m->ListaSesiones[i].IndAulaGuardada = 1;
    ASSERT_EQ(PonerSesion(*m, s, 4), 1);
    ASSERT_EQ(m->ListaAulas[1].Ocupacion[4], s);
    const ColocacionLineas antes = Colocacion(*m);
    text::copyToField(m->ListaAsig[l].Aula[0], c.aula);
    ASSERT_EQ(RegenerarEditadas(*m, p, t, {l}), 1);
    EXPECT_EQ(Colocacion(*m).Inicios, antes.Inicios);
    for (int i = 0; i <= m->UltimaSesion; ++i) {
      const TSesion& x = m->ListaSesiones[i];
      if (x.IndAsig != l) continue;
      EXPECT_EQ(x.IndAulaElegida, VACIO) << "sesión " << i;
      EXPECT_EQ(x.IndAulaGuardada, VACIO) << "sesión " << i;
      EXPECT_EQ(AulaSesion(x), c.queda) << "sesión " << i;
      EXPECT_EQ(AulaEfectiva(x), c.queda == VACIO ? -1 : c.queda) << "sesión " << i;
    }
    if (c.queda != 1) {
      for (int celda = 0; celda < m->CeldasSemana(); ++celda)
        EXPECT_EQ(m->ListaAulas[1].Ocupacion[celda], -1) << "celda " << celda;
    }
    EXPECT_TRUE(RejillasCoherentes(*m));
  }
}

// A failed rebuild leaves sessions, grids and counters exactly as they were.
struct ComprobadorQueFalla : Comprobador {
  int Comprobaciones(Modelo&, Preparacion&, TrabajoNumeracion&) override { return 0; }
};

TEST_F(Regeneracion, AFailurePartWayKeepsTheOldPlacement) {
  const int a = Linea("G1", "T1", "21");
  const int b = Linea("G2", "T2", "1");
  Colocar({{a, 0}, {b, 2}});
  m->SesionActual = 1;
  m->ListaAsigProf[0].NGrUsados[3] = 2;
  const int ultima = m->UltimaSesion;
  const auto estados = Estados(*m);
  std::vector<int32_t> enlaces;
  for (int i = 0; i <= ultima; ++i) enlaces.push_back(m->ListaSesiones[i].Siguiente);
  const FotoRejillas rejillas(*m);

  ComprobadorQueFalla falla;
  m->ClavesPendientes = 1;
  EXPECT_EQ(vardes::Regenerar(*m, p, t, &falla), 0);
  auto igual = [&] {
    std::vector<int32_t> ahora;
    for (int i = 0; i <= m->UltimaSesion; ++i) ahora.push_back(m->ListaSesiones[i].Siguiente);
    return m->UltimaSesion == ultima && Estados(*m) == estados && ahora == enlaces && FotoRejillas(*m) == rejillas &&
           m->SesionActual == 1 && m->ListaAsigProf[0].NGrUsados[3] == 2;
  };
  EXPECT_TRUE(igual());
  EXPECT_EQ(m->HacerComprobaciones, 1);

  // A connection that grew past 100 members fails the key assignment.
  DatosLinea d;
  d.ncon = 9;
  d.sesicon = "1";
  for (int k = 0; k < 101; ++k) NuevaLinea(*m, d);
  EXPECT_EQ(Regenerar(), 0);
  EXPECT_TRUE(igual());
  EXPECT_EQ(av.mensajes.size(), 1u);  // only the key assignment's own message
}

// Entities past the grid rows prepared at allocation: a failed rebuild puts
// their grids back as they were, a successful one places their rings again.
TEST_F(Regeneracion, LateEntitiesKeepTheirGrids) {
  m = ModeloBase(3, 60, 40);
  ASSERT_GT(50, FILAS_REJILLA_INICIALES);
  const int a = Linea("G1", "T50", "21", "R35");
  const int b = Linea("G2", "T45", "1", "R40");
  Colocar({{a, 0}, {b, 4}});
  const auto estados = Estados(*m);
  const FotoRejillas rejillas(*m);
  ASSERT_GE(m->ListaProfes[49].Ocupacion[0], 0);
  ComprobadorQueFalla falla;
  m->ClavesPendientes = 1;
  EXPECT_EQ(vardes::Regenerar(*m, p, t, &falla), 0);
  EXPECT_TRUE(FotoRejillas(*m) == rejillas);
  EXPECT_EQ(Estados(*m), estados);
  ASSERT_EQ(Regenerar(), 1);
  EXPECT_EQ(Estados(*m), estados);
  EXPECT_TRUE(FotoRejillas(*m) == rejillas);
  EXPECT_TRUE(RejillasCoherentes(*m));
}

#ifdef VARDES_ESCUELA_SINTETICA
TEST(RegeneracionEscuela, AWholeSchoolComesBackUnchanged) {
  auto m = NuevoModelo();
  sintetica::OpcionesEscuela o;
  o.Grupos = 24;
  o.Profes = 36;
  o.Aulas = 20;
  o.HorarioCompleto = true;
  const sintetica::Escuela e = sintetica::ConstruirEscuela(*m, o);
  ASSERT_EQ(e.Colocados, int(e.Anillos.size()));
  Preparacion p;
  AvisosGrabados av;
  p.avisos = &av;
  TrabajoNumeracion t;
  m->ClavesPendientes = 1;
  ASSERT_EQ(Regenerar(*m, p, t), 1);
  EXPECT_EQ(NoColocadas(*m), 0);
  EXPECT_TRUE(RejillasCoherentes(*m));
  EXPECT_TRUE(av.mensajes.empty());
  const auto antes = Estados(*m);
  m->ClavesPendientes = 1;
  ASSERT_EQ(Regenerar(*m, p, t), 1);
  EXPECT_EQ(Estados(*m), antes);
}
#endif

}  // namespace
