// Rings of sessions placed on and removed from the occupancy grids.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "core/colocacion.h"
#include "modelo_prueba.h"

using namespace vardes;
using namespace vardes::prueba;

namespace {

// The tests place rings through PonerSesion and then read the grids cell by cell, where -1 is a
// free cell and any other value is the session that holds it. With whole hours an hour takes two
// cells, so a day of six hours is 12 cells and Tuesday starts at cell 12.
class Colocacion : public ::testing::Test {
 protected:
  void SetUp() override {
    mp = NuevoModelo();
    ASSERT_TRUE(mp);
    for (const char* g : {"1A", "1B", "2A", "2B", "3A"}) AnadirRecurso(m(), TipoRecurso::Grupo, g);
    for (const char* p : {"ANA", "LUIS", "EVA", "PEPE", "RUTH"}) AnadirRecurso(m(), TipoRecurso::Profe, p);
    aulaNormal = AnadirRecurso(m(), TipoRecurso::Aula, "A1");
    aulaTres = AnadirRecurso(m(), TipoRecurso::Aula, "GIM");
    // The code 3 in every cell lets three rings share the room at a time.
    std::memset(m().ListaAulas[aulaTres].Cuadro, '3', MAX_CELDAS);
    aulaZ = AnadirRecurso(m(), TipoRecurso::Aula, "LAB");
    // Only cell 15 is closed, the second half of an hour, so a session of two cells at 14 meets it
    // while one at 16 does not.
    m().ListaAulas[aulaZ].Cuadro[15] = 'z';
    aulaCero = AnadirRecurso(m(), TipoRecurso::Aula, "CERO");
    m().ListaAulas[aulaCero].Cuadro[15] = '0';
    sesiones = std::make_unique<Sesiones>(Sesiones{m()});
  }
  Modelo& m() { return *mp; }
  const TSesion& S(int i) { return m().ListaSesiones[i]; }
  int32_t G(int g, int c) { return m().ListaGrupos[g].Ocupacion[c]; }
  int32_t P(int p, int c) { return m().ListaProfes[p].Ocupacion[c]; }
  // A room's grid is a stack of layers of MAX_CELDAS cells, one layer for each ring that can share
  // a cell; group and teacher grids have a single layer.
  int32_t A(int a, int capa, int c) { return m().ListaAulas[a].Ocupacion[capa * MAX_CELDAS + c]; }

  Sesiones& Ses() { return *sesiones; }

  std::unique_ptr<Modelo> mp;
  std::unique_ptr<Sesiones> sesiones;
  int aulaNormal = 0, aulaTres = 0, aulaZ = 0, aulaCero = 0;
};

// A session of two cells at 14 fills 14 and 15 and nothing on either side. Removal hands back the
// start cell, which lets a caller put the session back where it was.
TEST_F(Colocacion, SingleSessionFillsGroupTeacherAndRoomCells) {
  const int s = Ses().Anadir(0, 1, 2, aulaNormal, 2);
  EXPECT_EQ(PonerSesion(m(), s, 14), 1);
  EXPECT_EQ(S(s).Inicio, 14);
  for (int c : {14, 15}) {
    EXPECT_EQ(G(1, c), s);
    EXPECT_EQ(P(2, c), s);
    EXPECT_EQ(A(aulaNormal, 0, c), s);
  }
  EXPECT_EQ(G(1, 13), -1);
  EXPECT_EQ(G(1, 16), -1);
  EXPECT_EQ(m().SolucionModificada, 1);
  EXPECT_TRUE(RejillasCoherentes(m()));
  EXPECT_EQ(QuitarSesion(m(), s), 14);
  EXPECT_EQ(S(s).Inicio, -1);
  EXPECT_TRUE(RejillasCoherentes(m()));
}

TEST_F(Colocacion, MemberRunningPastTheDayRefusesTheWholeRing) {
  // Horas 6: cell 10 is Monday's last hour; four cells would reach Tuesday.
  const int s = Ses().Anadir(0, 0, 0, aulaNormal, 4);
  // The snapshot is compared after each refusal to prove that no grid cell was touched.
  const FotoRejillas antes(m());
  EXPECT_EQ(PonerSesion(m(), s, 10), 0);
  EXPECT_EQ(S(s).Inicio, -1);
  EXPECT_TRUE(antes == FotoRejillas(m()));

  // A two-member block whose second hour would fall on Tuesday.
  const int a = Ses().Anadir(1, 1, 1, -1, 2, 0);
  // Offset 1 is one hour, or two cells, so with the ring at 10 this member would start at 12,
  // Tuesday's first cell. With the ring at 8 it starts at 10 and ends with the day.
  const int b = Ses().Anadir(1, 1, 1, -1, 2, 1);
  Enlazar(m(), {a, b});
  EXPECT_EQ(PonerSesion(m(), a, 10), 0);
  EXPECT_EQ(S(a).Inicio, -1);
  EXPECT_EQ(S(b).Inicio, -1);
  EXPECT_TRUE(antes == FotoRejillas(m()));
  EXPECT_EQ(PonerSesion(m(), a, 8), 1);
  EXPECT_EQ(S(b).Inicio, 10);
}

TEST_F(Colocacion, LastCellOfTheWeekIsUsableAndTheWeekEndIsNot) {
  m().MediasHoras = 1;
  const int s = Ses().Anadir(0, 0, 0, -1, 1);
  // CeldasSemana is a count, so the last valid start for a session of one cell is one less.
  const int semana = m().CeldasSemana();
  EXPECT_EQ(PonerSesion(m(), s, semana), 0);
  EXPECT_EQ(S(s).Inicio, -1);
  EXPECT_EQ(PonerSesion(m(), s, semana - 1), 1);
  EXPECT_EQ(G(0, semana - 1), s);
}

// An offset is multiplied by the cells in a session unit, 1 with half hours and 2 without: from
// cell 4, offset 3 gives 4 + 3 = 7 or 4 + 6 = 10.
TEST_F(Colocacion, MemberOffsetCountsInSessionUnits) {
  for (int medias : {1, 0}) {
    m().MediasHoras = medias;
    const int a = Ses().Anadir(0, 0, 0, -1, 1, 0);
    const int b = Ses().Anadir(0, 0, 0, -1, 1, 3);
    Enlazar(m(), {a, b});
    // The ring is placed through b, but the cell given is where the ring starts, so a, with offset
    // 0, lands on 4.
    ASSERT_EQ(PonerSesion(m(), b, 4), 1);
    EXPECT_EQ(S(a).Inicio, 4);
    EXPECT_EQ(S(b).Inicio, medias ? 7 : 10);
    // The next round uses the same group, teacher and cell, so the ring has to be taken off first.
    QuitarSesion(m(), a);
  }
}

// Session a needs teacher 3, who is already busy at cells 2 and 3. One member's clash refuses the
// whole ring, b included, although the teacher clash is not b's.
TEST_F(Colocacion, ConflictAtTheAnchorLeavesTheRingUnplaced) {
  const int otro = Ses().Anadir(0, 4, 3, -1, 2);
  ASSERT_EQ(PonerSesion(m(), otro, 2), 1);
  const int a = Ses().Anadir(1, 0, 3, aulaNormal, 2, 0);
  const int b = Ses().Anadir(2, 1, 1, aulaNormal, 2, 0, 0);
  Enlazar(m(), {a, b});
  m().SolucionModificada = 0;
  const FotoRejillas antes(m());
  EXPECT_EQ(PonerSesion(m(), a, 2), 0);
  EXPECT_EQ(S(a).Inicio, -1);
  EXPECT_EQ(S(b).Inicio, -1);
  // The flag was cleared just before, so a refused placement raises it too: a set flag does not
  // prove that the timetable changed.
  EXPECT_EQ(m().SolucionModificada, 1);
  EXPECT_TRUE(antes == FotoRejillas(m()));
  EXPECT_EQ(P(3, 2), otro);
}

// The first member fits at cell 2 and the clash appears only at cell 4, where the second one goes.
// The first must not be left behind on the grids, which is what the check of group 0 at cell 2 is
// for.
TEST_F(Colocacion, ConflictOfALaterMemberChangesNothing) {
  // The ring's second member (offset 1) meets group 2's other session.
  const int otro = Ses().Anadir(0, 2, 4, -1, 2);
  ASSERT_EQ(PonerSesion(m(), otro, 4), 1);
  const int a = Ses().Anadir(1, 0, 0, aulaNormal, 2, 0);
  const int b = Ses().Anadir(1, 2, 1, -1, 2, 1);
  Enlazar(m(), {a, b});
  const FotoRejillas antes(m());
  EXPECT_EQ(PonerSesion(m(), a, 2), 0);
  EXPECT_EQ(S(a).Inicio, -1);
  EXPECT_EQ(S(b).Inicio, -1);
  EXPECT_TRUE(antes == FotoRejillas(m()));
  EXPECT_EQ(G(2, 4), otro);
  EXPECT_EQ(G(0, 2), -1);
  EXPECT_TRUE(RejillasCoherentes(m()));
}

// Each ring has its own group and teacher, so the room alone can refuse one. Rings fill the layers
// from the bottom, and when one leaves, those above move down, so the free layers of a cell stay
// at the top.
TEST_F(Colocacion, RoomOfCapacityThreeTakesThreeRingsAndPacksOnRemoval) {
  int r[4];
  for (int k = 0; k < 4; ++k) r[k] = Ses().Anadir(k, k, k, aulaTres, 2);
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(PonerSesion(m(), r[k], 20), 1);
    EXPECT_EQ(A(aulaTres, k, 20), r[k]);
    EXPECT_EQ(A(aulaTres, k, 21), r[k]);
  }
  const FotoRejillas llena(m());
  EXPECT_EQ(PonerSesion(m(), r[3], 20), 0);
  EXPECT_EQ(PonerSesion(m(), r[3], 21), 0);  // overlaps the full cell 21
  EXPECT_EQ(S(r[3]).Inicio, -1);
  EXPECT_TRUE(llena == FotoRejillas(m()));

  EXPECT_EQ(QuitarSesion(m(), r[0]), 20);
  for (int c : {20, 21}) {
    EXPECT_EQ(A(aulaTres, 0, c), r[1]);
    EXPECT_EQ(A(aulaTres, 1, c), r[2]);
    EXPECT_EQ(A(aulaTres, 2, c), -1);
  }
  EXPECT_TRUE(RejillasCoherentes(m()));
  EXPECT_EQ(PonerSesion(m(), r[3], 20), 1);
  EXPECT_EQ(A(aulaTres, 2, 20), r[3]);
}

// Cell 14 itself is open and the refusal comes from cell 15, so the room's code has to be checked
// at each cell of the session, not just at its start.
TEST_F(Colocacion, RoomCodeZeroOrZRefusesEveryRing) {
  for (int aula : {aulaZ, aulaCero}) {
    const int s = Ses().Anadir(0, 0, 0, aula, 2);
    EXPECT_EQ(PonerSesion(m(), s, 14), 0) << m().ListaAulas[aula].Abrev;
    EXPECT_EQ(S(s).Inicio, -1);
    EXPECT_EQ(PonerSesion(m(), s, 16), 1) << "cells 16-17 are free";
    QuitarSesion(m(), s);
  }
}

// A line without a group or a teacher (its group deleted, say) has no grid
// to keep its sessions apart: two of its sessions never share a cell, with
// no room or in a room that takes three; another such line may.
TEST_F(Colocacion, SessionsOfALineWithoutGroupOrTeacherKeepApart) {
  for (int aula : {-1, aulaTres}) {
    SCOPED_TRACE(aula);
    sesiones = std::make_unique<Sesiones>(Sesiones{m()});
    const int a = Ses().Anadir(7, -1, -1, aula, 2);
    const int b = Ses().Anadir(7, -1, -1, aula, 2);
    const int otra = Ses().Anadir(8, -1, -1, aula, 2);
    ASSERT_EQ(PonerSesion(m(), a, 20), 1);
    EXPECT_EQ(PonerSesion(m(), b, 20), 0);
    EXPECT_EQ(PonerSesion(m(), b, 21), 0);  // overlaps cell 21
    EXPECT_EQ(S(b).Inicio, -1);
    EXPECT_EQ(PonerSesion(m(), otra, 20), 1);
    EXPECT_EQ(PonerSesion(m(), b, 22), 1);
    // A session moved within its own cells is no other session of its line.
    EXPECT_EQ(PonerSesion(m(), a, 21), 0) << "cell 22 holds b";
    // At 19 the session covers 19 and 20, and 20 is its own old cell, which must not count as
    // taken.
    EXPECT_EQ(PonerSesion(m(), a, 19), 1);
    EXPECT_TRUE(RejillasCoherentes(m()));
    for (int s : {a, b, otra}) QuitarSesion(m(), s);
  }
}

// Two members with the same teacher at the same time are no clash when they are in one ring, and
// together they use one place of the room's capacity. Removing the ring through either member
// frees the cells of both.
TEST_F(Colocacion, MembersOfOneRingShareTheirCells) {
  // A connection ring whose two members share the teacher and the room.
  const int a = Ses().Anadir(0, 0, 2, aulaNormal, 2);
  const int b = Ses().Anadir(1, 1, 2, aulaNormal, 2);
  Enlazar(m(), {a, b});
  ASSERT_EQ(PonerSesion(m(), a, 6), 1);
  EXPECT_EQ(S(b).Inicio, 6);
  EXPECT_EQ(A(aulaNormal, 1, 6), -1) << "the ring takes one layer";
  EXPECT_TRUE(RejillasCoherentes(m()));
  QuitarSesion(m(), b);
  EXPECT_EQ(P(2, 6), -1);
  EXPECT_EQ(A(aulaNormal, 0, 6), -1);
}

// A placeholder has no subject line. It keeps its start at -1 and writes nothing on the grids, but
// the other offsets still count from the ring's start: real has offset 1 and lands on 2.
TEST_F(Colocacion, PlaceholdersAreSkippedAndNeverAnchor) {
  const int hueco = Ses().Anadir(VACIO, 0, 0, -1, 2, 0);
  const int real = Ses().Anadir(0, 1, 1, -1, 2, 1);
  Enlazar(m(), {hueco, real});
  EXPECT_EQ(PrimeraDelBloque(m(), hueco), real);
  ASSERT_EQ(PonerSesion(m(), hueco, 0), 1);
  EXPECT_EQ(S(hueco).Inicio, -1);
  EXPECT_EQ(S(real).Inicio, 2);
  EXPECT_EQ(G(0, 0), -1);

  // A ring made only of placeholders has nothing to place and is refused.
  const int solo = Ses().Anadir(VACIO, 2, 2, -1, 2);
  EXPECT_EQ(PonerSesion(m(), solo, 0), 0);
  EXPECT_EQ(G(2, 0), -1);
}

// Going from 0 to 1 the session keeps cell 1, so its own cells must not refuse the move, and cell
// 0, which it leaves, must be freed.
TEST_F(Colocacion, PlacingAPlacedRingMovesIt) {
  const int s = Ses().Anadir(0, 0, 0, aulaNormal, 2);
  ASSERT_EQ(PonerSesion(m(), s, 0), 1);
  ASSERT_EQ(PonerSesion(m(), s, 1), 1);  // overlaps its own cells
  EXPECT_EQ(S(s).Inicio, 1);
  EXPECT_EQ(G(0, 0), -1);
  EXPECT_TRUE(RejillasCoherentes(m()));
}

// A reassigned group replaces the line's group, and the chosen teacher and room stand in where the
// line says VARIOS. Removal must resolve them in the same way, or it would leave cells filled on
// the grids of 4, 3 and the chosen room.
TEST_F(Colocacion, EffectiveEntitiesFollowReassignmentAndChoice) {
  const int s = Ses().Anadir(0, 0, VARIOS, VARIOS, 2);
  m().ListaSesiones[s].IndProfeElegido = 3;
  m().ListaSesiones[s].IndAulaElegida = aulaNormal;
  m().ListaSesiones[s].IndGrupoReasig = 4;
  ASSERT_EQ(PonerSesion(m(), s, 30), 1);
  EXPECT_EQ(G(4, 30), s);
  EXPECT_EQ(G(0, 30), -1);
  EXPECT_EQ(P(3, 30), s);
  EXPECT_EQ(A(aulaNormal, 0, 30), s);
  EXPECT_EQ(GrupoSesion(S(s)), 4);
  EXPECT_EQ(ProfeSesion(S(s)), 3);
  EXPECT_EQ(AulaSesion(S(s)), aulaNormal);
  QuitarSesion(m(), s);
  EXPECT_TRUE(RejillasCoherentes(m()));
}

TEST_F(Colocacion, RemovalReturnsTheStartOfTheFirstMemberMet) {
  const int a = Ses().Anadir(0, 0, 0, -1, 2, 0);
  const int b = Ses().Anadir(0, 0, 0, -1, 2, 1);
  const int c = Ses().Anadir(0, 0, 0, -1, 2, 2);
  Enlazar(m(), {a, b, c});
  EXPECT_EQ(QuitarSesion(m(), a), -1);
  ASSERT_EQ(PonerSesion(m(), b, 12), 1);
  // The ring starts at 12, with b at 14 and c at 16. The walk begins at the session given, so the
  // result is c's own 16 and not the ring's start.
  EXPECT_EQ(QuitarSesion(m(), c), 12 + 2 * 2);
  for (int i : {a, b, c}) EXPECT_EQ(S(i).Inicio, -1);
  EXPECT_TRUE(RejillasCoherentes(m()));
}

// From a the chain goes to b and then stays on b, so a walk that waits to meet a again would not
// end. Placement refuses such a ring and removal still returns.
TEST_F(Colocacion, BrokenRingIsRefusedAndRemovalEnds) {
  const int a = Ses().Anadir(0, 0, 0, -1, 2);
  const int b = Ses().Anadir(0, 1, 1, -1, 2);
  m().ListaSesiones[a].Siguiente = b;
  m().ListaSesiones[b].Siguiente = b;  // a never comes back
  EXPECT_EQ(PonerSesion(m(), a, 0), 0);
  m().ListaSesiones[b].Siguiente = 5000;  // out of range
  EXPECT_EQ(PonerSesion(m(), a, 0), 0);
  EXPECT_EQ(QuitarSesion(m(), a), -1);
  // Only two sessions exist, so 7 is a slot inside the array that no session uses, and it is
  // refused like an index out of range.
  EXPECT_EQ(PonerSesion(m(), 7, 0), 0) << "past UltimaSesion";
  EXPECT_EQ(QuitarSesion(m(), -1), -1);
}

TEST_F(Colocacion, RingQueries) {
  const int a = Ses().Anadir(3, 0, 0, -1, 2, 1);
  const int b = Ses().Anadir(4, 1, 1, -1, 2, 0);
  const int c = Ses().Anadir(5, 2, 2, -1, 2, 0);
  const int solo = Ses().Anadir(6, 3, 3, -1, 2);
  const int hueco = Ses().Anadir(VACIO, -1, -1, -1, 2);
  Enlazar(m(), {a, b, c, hueco});
  // From a the walk meets b before c, both with offset 0, so b wins; starting at c, it meets c
  // first. The answer on a tie thus depends on the member asked.
  EXPECT_EQ(PrimeraDelBloque(m(), a), b) << "smallest offset, first met on a tie";
  EXPECT_EQ(PrimeraDelBloque(m(), c), c);
  EXPECT_EQ(UltimaDelBloque(m(), a), c);
  // The walk starts at the placeholder itself, which is passed over in favour of a real member.
  EXPECT_EQ(UltimaDelBloque(m(), hueco), c);
  EXPECT_EQ(MismoBloque(m(), solo, solo), 1);
  EXPECT_EQ(MismoBloque(m(), a, c), 1);
  EXPECT_EQ(MismoBloque(m(), a, solo), 0);
  EXPECT_EQ(MismoBloque(m(), -1, a), 0);

  ASSERT_EQ(PonerSesion(m(), a, 12), 1);
  // b and c start at 12, a at 14.
  const int d = Ses().Anadir(5, 2, 2, -1, 2, 0);
  const int e = Ses().Anadir(4, 1, 1, -1, 2, 0);
  Enlazar(m(), {d, e});
  ASSERT_EQ(PonerSesion(m(), d, 24), 1);
  EXPECT_EQ(MismasAsignaturas(m(), a, d, 12, 24), 1);
  EXPECT_EQ(MismasAsignaturas(m(), a, d, 14, 24), 0);
  EXPECT_EQ(MismasAsignaturas(m(), a, d, -1, 24), 0);
}

TEST_F(Colocacion, ReplayedMovesRemoveThenPlaceFromTheLast) {
  const int a = Ses().Anadir(0, 0, 0, -1, 2);
  const int b = Ses().Anadir(1, 0, 1, -1, 2);  // same group as a
  const int c = Ses().Anadir(2, 2, 2, -1, 2);
  ASSERT_EQ(PonerSesion(m(), c, 40), 1);
  // Each entry names a session, the cell where the replay puts it and the cell it came from, with
  // -1 for unplaced. Entries are placed from the last to the first, so c goes from 40 to 20, then
  // b takes cell 10, and a, of the same group, is refused.
  const Movimiento movs[] = {
      {a, 10, -1},
      {b, 10, -1},          // placed first, so a is refused at the same cell
      {MaxSesiones, 0, 0},  // a cell-text entry: skipped
      {c, 20, 40},
  };
  RehacerMovimientos(m(), movs, 4);
  EXPECT_EQ(S(b).Inicio, 10);
  EXPECT_EQ(S(a).Inicio, -1);
  EXPECT_EQ(S(c).Inicio, 20);
  EXPECT_EQ(G(2, 40), -1);
  EXPECT_TRUE(RejillasCoherentes(m()));
}

// Random rings on a small, crowded model: every step keeps the grids equal to
// what the sessions' start cells imply; a refused placement changes nothing;
// placing then removing a ring restores every grid exactly.
TEST(ColocacionAleatoria, GridsFollowTheSessionsThroughRandomMoves) {
  for (int semilla = 1; semilla <= 3; ++semilla) {
    auto mp = NuevoModelo();
    ASSERT_TRUE(mp);
    Modelo& m = *mp;
    // The seed is fixed so that a failing run can be repeated; the messages give the seed and the
    // step.
    std::mt19937 rng(static_cast<std::mt19937::result_type>(semilla));
    auto azar = [&](int n) { return static_cast<int>(rng() % static_cast<std::size_t>(n)); };
    // Only seed 2 runs with half hours, so both session units are covered.
    m.MediasHoras = semilla == 2;
    const int ng = 6, np = 6, na = 4;
    for (int i = 0; i < ng; ++i) AnadirRecurso(m, TipoRecurso::Grupo, "G");
    for (int i = 0; i < np; ++i) AnadirRecurso(m, TipoRecurso::Profe, "P");
    for (int i = 0; i < na; ++i) {
      const int a = AnadirRecurso(m, TipoRecurso::Aula, "A");
      // One of five codes is drawn for each cell: two chances of the plain code and one each of 2,
      // 3 and z, so a room's capacity changes from cell to cell.
      for (int c = 0; c < MAX_CELDAS; ++c) m.ListaAulas[a].Cuadro[c] = ".23.z"[azar(5)];
    }
    // Sessions may still draw teacher 5, so the moves also cover a session whose teacher slot is
    // not in use.
    m.ListaProfes[5].Id = VACIO;  // a teacher slot not in use
    Sesiones ses{m};
    std::vector<int> anclas;
    while (ses.num < 90) {
      const int miembros = 1 + azar(3);
      const bool bloque = azar(2) == 0;
      const int g = azar(ng), p = azar(np), a = azar(na);
      std::vector<int> anillo;
      for (int k = 0; k < miembros; ++k) {
        // About one session in ten is a placeholder. The rest use their own number as the line, so
        // no two of them share a line.
        const int linea = azar(10) == 0 ? VACIO : ses.num;
        const int dur = m.MediasHoras ? 1 + azar(3) : 2 * (1 + azar(2));
        // A block shares group, teacher and perhaps room, and its members follow one another. The
        // offset is in session units, so the duration is divided by the unit: with four cells and
        // a unit of 2, the third member has offset 2 * 2 = 4, or 8 cells.
        const int i = bloque ? ses.Anadir(linea, g, p, azar(3) ? a : -1, dur, k * (dur / m.UnidadSesion()))
                             : ses.Anadir(linea, azar(ng), azar(np), azar(2) ? azar(na) : -1, dur);
        TSesion& s = m.ListaSesiones[i];
        if (azar(8) == 0) s.IndProfeReasig = azar(np);
        if (azar(8) == 0) {
          // The room is saved as the chosen one before VARIOS overwrites it; the other order would
          // lose it.
          s.IndAulaElegida = s.IndAula == VACIO ? VACIO : s.IndAula;
          s.IndAula = VARIOS;
        }
        anillo.push_back(i);
      }
      Enlazar(m, anillo);
      // Any member may stand for its ring, a placeholder too, so the moves also enter rings at
      // places other than their first member.
      anclas.push_back(anillo[static_cast<std::size_t>(azar(miembros))]);
    }
    const FotoRejillas vacia(m);
    int colocadas = 0, rechazadas = 0;
    for (int paso = 0; paso < 400; ++paso) {
      const int s = anclas[static_cast<std::size_t>(azar(static_cast<int>(anclas.size())))];
      // Whether the ring is placed is read from its anchor, because s may be a placeholder, whose
      // start stays at -1 even when the ring is placed.
      const int ancla = PrimeraDelBloque(m, s);
      const bool colocado = m.ListaSesiones[ancla].Inicio >= 0;
      // A placed ring is taken off one time in three and otherwise left alone, so the grids stay
      // crowded enough to cause refusals.
      if (colocado && azar(3) == 0) {
        QuitarSesion(m, s);
      } else if (!colocado) {
        std::vector<int> inicios;
        // The starts of all sessions are noted, not just the ring's, so a refusal that disturbs
        // some other session is caught too.
        for (int i = 0; i <= m.UltimaSesion; ++i) inicios.push_back(m.ListaSesiones[i].Inicio);
        const FotoRejillas antes(m);
        const int celda = azar(m.CeldasSemana());
        if (PonerSesion(m, s, celda)) {
          ++colocadas;
          ASSERT_TRUE(RejillasCoherentes(m, false)) << "seed " << semilla << " step " << paso;
          // Half of the placed rings come straight off again, and the grids must then equal the
          // snapshot taken just before, room layers included.
          if (azar(2) == 0) {
            QuitarSesion(m, s);
            ASSERT_TRUE(antes == FotoRejillas(m)) << "seed " << semilla << " step " << paso;
          }
        } else {
          ++rechazadas;
          ASSERT_TRUE(antes == FotoRejillas(m)) << "seed " << semilla << " step " << paso;
          for (int i = 0; i <= m.UltimaSesion; ++i)
            ASSERT_EQ(m.ListaSesiones[i].Inicio, inicios[static_cast<std::size_t>(i)]) << "session " << i;
        }
      }
      ASSERT_TRUE(RejillasCoherentes(m, false)) << "seed " << semilla << " step " << paso;
    }
    EXPECT_TRUE(RejillasCoherentes(m));
    // These floors make sure that both outcomes were really exercised; without them a run that
    // refused or accepted everything could pass.
    EXPECT_GT(colocadas, 20);
    EXPECT_GT(rechazadas, 20);
    // Some of these rings are not placed; removing one of those changes nothing, so no check is
    // needed first.
    for (int s : anclas) QuitarSesion(m, s);
    for (int i = 0; i <= m.UltimaSesion; ++i) EXPECT_EQ(m.ListaSesiones[i].Inicio, -1);
    EXPECT_TRUE(vacia == FotoRejillas(m)) << "seed " << semilla;
  }
}

}  // namespace
