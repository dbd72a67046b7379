// The model: allocation and clearing, bounded accessors, half-hour use,
// comments and the palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/colocacion.h"
#include "core/modelo.h"
#include "modelo_prueba.h"

using namespace vardes;
using namespace vardes::prueba;

namespace {

// Checks a timetable model whose arrays have fixed capacities and are cleared in place: defaults,
// empty slots, bounded accessors, half-hour detection, comments and colours. Tests that need a
// model build their own, write slots directly or through the helpers, call a core function and
// read the arrays back. The two fixtures prepare theirs in SetUp. Comment functions take and
// return their text through the model's single TextoComentario buffer, so a test must fill it
// before storing and read it before the next call overwrites it.
bool TodoPuntos(const char* cuadro) {
  for (int c = 0; c < MAX_CELDAS; ++c)
    if (cuadro[c] != '.') return false;
  return true;
}

TEST(Modelo, ReservedModelHasDefaultsAndEmptySlots) {
  auto mp = NuevoModelo();
  ASSERT_TRUE(mp);
  const Modelo& m = *mp;
  EXPECT_EQ(m.Dias, 5);
  EXPECT_EQ(m.Horas, 6);
  EXPECT_EQ(m.MaxHoras, 5);
  EXPECT_EQ(m.MinHoras, 2);
  for (int c : m.Cortes) EXPECT_EQ(c, 0);
  // ASSERT inside these loops stops at the first wrong slot instead of reporting thousands of
  // them.
  for (int i = 0; i < MaxNomAsg; ++i) ASSERT_EQ(m.ListaNomAsg[i].Id, VACIO);
  for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula}) {
    // A room's grid holds CAPAS_AULA layers of MAX_CELDAS cells, one after another; groups and
    // teachers have a single layer, so reading more would leave their row.
    const int capas = t == TipoRecurso::Aula ? CAPAS_AULA : 1;
    for (int i = 0; i < Modelo::MaxRecursos(t); ++i) {
      const TRecurso& r = m.Lista(t)[i];
      ASSERT_EQ(r.Id, VACIO);
      ASSERT_TRUE(TodoPuntos(r.Cuadro));
      ASSERT_NE(r.Ocupacion, nullptr);
      for (int c = 0; c < capas * MAX_CELDAS; ++c) ASSERT_EQ(r.Ocupacion[c], -1);
    }
  }
  for (int i = 0; i < MaxAsig; ++i) {
    const TAsig& a = m.ListaAsig[i];
    ASSERT_EQ(a.Id, VACIO);
    ASSERT_EQ(a.NCon, VACIO);
    ASSERT_TRUE(TodoPuntos(a.Cuadro));
  }
  for (int i = 0; i < MaxSesiones; ++i) {
    const TSesion& s = m.ListaSesiones[i];
    ASSERT_EQ(s.IndAsig, VACIO);
    ASSERT_EQ(s.IndAulaReasig, VACIO);
    ASSERT_EQ(s.LongBloque, 1);
    ASSERT_EQ(s.FilaConex, 255);
    // A session's ring closes on itself when it is alone, so an empty slot points to its own
    // index.
    ASSERT_EQ(s.Siguiente, i);
  }
  for (int i = 0; i < MaxTextosCelda; ++i) ASSERT_EQ(m.ListaTextosCelda[i].Posicion, -1);
  EXPECT_EQ(m.ListaClavesAsig, nullptr);
  EXPECT_EQ(m.ListaConexiones[7].ColorFondo, ColorPaleta(7));
  EXPECT_EQ(m.ListaConexiones[7].EstiloFond, 5);
  EXPECT_EQ(m.SesionEditada, -1);
}

TEST(Modelo, ClearingKeepsTheGridsOfEntities) {
  auto mp = NuevoModelo();
  Modelo& m = *mp;
  const int p = AnadirRecurso(m, TipoRecurso::Profe, "ANA");
  // The raw pointer is kept to show that clearing resets the cells in place: the entity must still
  // point to this same memory afterwards.
  int32_t* rejilla = m.ListaProfes[p].Ocupacion;
  rejilla[3] = 12;
  text::copyToField(m.ListaProfes[p].Nombre, "Ana");
  LimpiarDatos(m);
  EXPECT_EQ(m.ListaProfes[p].Ocupacion, rejilla);
  EXPECT_EQ(rejilla[3], -1);
  EXPECT_EQ(m.ListaProfes[p].Id, VACIO);
  EXPECT_EQ(m.ListaProfes[p].Nombre[0], 0);
  EXPECT_EQ(m.NumProfes, 0);
}

TEST(Modelo, ClearingSessionsResetsPlacementAndOptionallyTexts) {
  auto mp = NuevoModelo();
  Modelo& m = *mp;
  m.ListaSesiones[4].IndAsig = 2;
  m.UltimaSesion = 4;
  m.ListaTextosCelda[1].Posicion = 3;
  m.ListaAsigProf[0].NGrUsados[2] = 5;
  m.SesionActual = 4;
  // The second argument decides about cell texts: 0 leaves them as they were, 1 empties them too.
  // Placement, the per-teacher group counts and the current session are reset by the first call
  // already.
  LimpiarSesiones(m, 0);
  EXPECT_EQ(m.ListaSesiones[4].IndAsig, VACIO);
  EXPECT_EQ(m.ListaSesiones[4].Inicio, -1);
  // The highest session index falls back to 0, whereas the current session below uses -1 for none.
  EXPECT_EQ(m.UltimaSesion, 0);
  EXPECT_EQ(m.ListaAsigProf[0].NGrUsados[2], 0);
  EXPECT_EQ(m.SesionActual, -1);
  EXPECT_EQ(m.ListaTextosCelda[1].Posicion, 3);
  LimpiarSesiones(m, 1);
  EXPECT_EQ(m.ListaTextosCelda[1].Posicion, -1);
  EXPECT_EQ(m.ListaTextosCelda[1].IndGrupo, VACIO);
}

// Grid rows past those prepared at allocation are prepared as their entities
// take a session; every other entity keeps reading an empty grid, and
// removing or clearing leaves every grid empty again.
TEST(Modelo, GridRowsArePreparedAsTheirEntitiesTakeSessions) {
  auto mp = NuevoModelo();
  Modelo& m = *mp;
  const TipoRecurso tipos[3] = {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula};
  // Slots far beyond the prepared rows. The teacher's has a valid neighbour above it, which the
  // end of the test reads as an unprepared entity.
  const int lejos[3] = {MaxGrupos - 1, 700, MaxAulas - 1};
  for (int k = 0; k < 3; ++k) {
    // Without this precondition the rows would exist from the start and the test would prove
    // nothing about later preparation.
    ASSERT_GT(lejos[k], FILAS_REJILLA_INICIALES);
    m.Lista(tipos[k])[lejos[k]].Id = lejos[k];
    // The count is the highest used index plus one, so the lower slots lie within it although
    // their Id is empty.
    m.NumRecursos(tipos[k]) = lejos[k] + 1;
  }
  // Counts afresh on each call the cells of all grids that hold something other than -1, so stray
  // writes show up wherever they land.
  auto ocupadas = [&] {
    const std::vector<int32_t> c = TodasLasCeldas(m);
    return std::count_if(c.begin(), c.end(), [](int32_t v) { return v != -1; });
  };
  EXPECT_EQ(ocupadas(), 0);
  Sesiones ses{m};
  const int s = ses.Anadir(0, lejos[0], lejos[1], lejos[2]);
  // Starting at half-slot 4 the session fills cells 4 and 5 of its group, teacher and room, which
  // gives the total of 6 expected below.
  ASSERT_EQ(PonerSesion(m, s, 4), 1);
  for (int k = 0; k < 3; ++k) {
    const TRecurso* lista = m.Lista(tipos[k]);
    EXPECT_EQ(lista[lejos[k]].Ocupacion[5], s);
    EXPECT_EQ(lista[lejos[k] - 1].Ocupacion[5], -1);
    EXPECT_GE(m.FilasPreparadas[k], lejos[k] + 1);
    EXPECT_LE(FilasEnUso(m, tipos[k]), m.FilasPreparadas[k]);
  }
  EXPECT_EQ(ocupadas(), 6) << "two cells in each of the three grids, nowhere else";
  QuitarSesion(m, s);
  EXPECT_EQ(ocupadas(), 0);
  ASSERT_EQ(PonerSesion(m, s, 8), 1);
  // Emptying the grids without removing the session first must also leave no cell behind, and the
  // session can then be placed again.
  VaciarRejillas(m);
  EXPECT_EQ(ocupadas(), 0);
  ASSERT_EQ(PonerSesion(m, s, 2), 1);
  Modelo otro = std::move(m);
  // After the move a prepared row must still lie at its index times the row size inside the new
  // owner's buffer; an unprepared one points to the shared empty grid.
  EXPECT_EQ(otro.ListaAulas[lejos[2]].Ocupacion,
            otro.OcupacionAulas.get() + std::size_t(lejos[2]) * CAPAS_AULA * MAX_CELDAS);
  EXPECT_EQ(otro.ListaProfes[lejos[1] + 1].Ocupacion, otro.RejillaVacia.get());
  EXPECT_EQ(otro.ListaGrupos[lejos[0]].Ocupacion[3], s);
}

TEST(Modelo, ModelsLiveSideBySideAndMove) {
  auto a = NuevoModelo();
  auto b = NuevoModelo();
  AnadirRecurso(*a, TipoRecurso::Grupo, "1A");
  int32_t* rejilla = a->ListaGrupos[0].Ocupacion;
  EXPECT_EQ(b->NumGrupos, 0);
  Modelo c = std::move(*a);
  EXPECT_EQ(c.ListaGrupos[0].Ocupacion, rejilla) << "grids move with their model";
  EXPECT_EQ(c.NumGrupos, 1);
  // Once the memory is released even index 0 is out of reach, so accessors must return null rather
  // than rely on the capacity alone.
  LiberarMemoria(c);
  EXPECT_FALSE(c.Reservado());
  EXPECT_EQ(DameAsig(c, 0), nullptr);
}

TEST(Modelo, AccessorsStopAtTheCapacity) {
  auto mp = NuevoModelo();
  Modelo& m = *mp;
  // The limit is the capacity, not the number of lines in use: nothing has been added, yet the
  // last slot is reachable.
  EXPECT_NE(DameAsig(m, MaxAsig - 1), nullptr);
  EXPECT_EQ(DameAsig(m, MaxAsig), nullptr);
  EXPECT_EQ(DameAsig(m, -1), nullptr);
  EXPECT_NE(DameSesion(m, MaxSesiones - 1), nullptr);
  EXPECT_EQ(DameSesion(m, MaxSesiones), nullptr);
  EXPECT_NE(DameTextoCelda(m, MaxTextosCelda - 1), nullptr);
  EXPECT_EQ(DameTextoCelda(m, MaxTextosCelda), nullptr);
  EXPECT_EQ(DameClaveAsig(m, 0), nullptr) << "no key array yet";
  // The array has RESERVA_LISTAS spare entries past MaxAsig, but the accessor must still refuse
  // index MaxAsig.
  m.ListaClavesAsig = std::make_unique<TClaveAsig[]>(MaxAsig + RESERVA_LISTAS);
  EXPECT_NE(DameClaveAsig(m, MaxAsig - 1), nullptr);
  EXPECT_EQ(DameClaveAsig(m, MaxAsig), nullptr);
}

TEST(Modelo, ConnectionCellsIncludeTheMarkRow) {
  auto mp = NuevoModelo();
  Modelo& m = *mp;
  EXPECT_EQ(DameCeldaConex(m, 3, 0, 0), nullptr) << "no matrix";
  TConexion& c = m.ListaConexiones[3];
  c.Filas = 2;
  c.Columnas = 4;
  // Rows 0 to Filas are valid, the last being the mark row. With 2 rows and 4 columns that makes
  // 12 cells plus one spare.
  c.Matriz = std::make_unique<TCeldaConex[]>(static_cast<std::size_t>((c.Filas + 1) * c.Columnas + 1));
  // Cells are stored row by row: row 2, column 0 is 2 * 4 + 0 = 8, and row 1, column 3 is 7.
  EXPECT_EQ(DameCeldaConex(m, 3, 2, 0), &c.Matriz[8]);
  EXPECT_EQ(DameCeldaConex(m, 3, 1, 3), &c.Matriz[7]);
  EXPECT_EQ(DameCeldaConex(m, 3, 3, 0), nullptr);
  // Column 4 of row 0 would fall on index 4, the start of row 1, so the column needs its own
  // bound.
  EXPECT_EQ(DameCeldaConex(m, 3, 0, 4), nullptr);
  EXPECT_EQ(DameCeldaConex(m, MAX_CONEXIONES, 0, 0), nullptr);
  LimpiarDatos(m);
  EXPECT_EQ(c.Matriz, nullptr);
  EXPECT_EQ(DameCeldaConex(m, 3, 0, 0), nullptr);
}

TEST(Modelo, PaletteCyclesOverTwentyThreeColours) {
  EXPECT_EQ(ColorPaleta(0), 0xFF2020);
  EXPECT_EQ(ColorPaleta(22), 0xFF80FF);
  // The index wraps modulo 23, so 23 gives the colour of 0 again.
  EXPECT_EQ(ColorPaleta(23), 0xFF2020);
  for (int i = 0; i < 100; ++i) EXPECT_NE(ColorPaleta(i), 0xFFC0FF);
}

// One line of two hours with three unplaced sessions. UsaMediasHoras answers 0 for no half hours,
// 1 for an hours text, 2 for a session's odd start and 3 for a cell text.
class MediasHoras : public ::testing::Test {
 protected:
  void SetUp() override {
    mp = NuevoModelo();
    const int g = AnadirRecurso(m(), TipoRecurso::Grupo, "1A");
    const int p = AnadirRecurso(m(), TipoRecurso::Profe, "ANA");
    const int n = AnadirNomAsg(m(), "MAT");
    linea = AnadirLinea(m(), n, g, p, "2");
    Sesiones ses{m()};
    for (int k = 0; k < 3; ++k) ses.Anadir(linea, g, p, -1, 2);
    m().HaySolucion = 1;
  }
  Modelo& m() { return *mp; }
  std::unique_ptr<Modelo> mp;
  int linea = 0;
};

TEST_F(MediasHoras, HalfInAnHourTextCountsEvenWithoutPlacement) {
  // Byte BD is the one-half sign in Latin-1, so the text reads one and a half hours. It counts
  // even with HaySolucion at 0.
  text::copyToField(m().ListaAsig[linea].NHoras, "1\xBD");
  m().HaySolucion = 0;
  EXPECT_EQ(UsaMediasHoras(m()), 1);
}

TEST_F(MediasHoras, OddStartOfTheLastSession) {
  EXPECT_EQ(UsaMediasHoras(m()), 0);
  // Half-slot 17 is cell 5 of the second day, as a day of 6 hours has 12. Being odd, it begins in
  // the middle of an hour. Without a solution the start is ignored.
  m().ListaSesiones[m().UltimaSesion].Inicio = 12 + 5;
  EXPECT_EQ(UsaMediasHoras(m()), 2);
  m().HaySolucion = 0;
  EXPECT_EQ(UsaMediasHoras(m()), 0);
}

TEST_F(MediasHoras, CellTextsThatSurviveTheFreeTextCheck) {
  TTextoCelda& t = m().ListaTextosCelda[10];
  t.Posicion = 3;
  t.IndGrupo = 0;
  EXPECT_EQ(UsaMediasHoras(m()), 3);

  // On a cell the group occupies the text would be dropped: not counted, and
  // the query leaves it in place.
  ASSERT_EQ(PonerSesion(m(), 0, 2), 1);
  // Both flags are set after placing the session, so the later check on SolucionModificada
  // measures the query alone.
  m().HaySolucion = 1;
  m().SolucionModificada = 0;
  EXPECT_EQ(UsaMediasHoras(m()), 0);
  EXPECT_EQ(t.Posicion, 3);
  EXPECT_EQ(t.IndGrupo, 0);
  EXPECT_EQ(m().SolucionModificada, 0);

  // The first cell past the week is outside it.
  t.IndGrupo = VACIO;
  t.Posicion = static_cast<int16_t>(m().CeldasSemana() + 1);
  EXPECT_EQ(UsaMediasHoras(m()), 0);
  // This position and the previous one lie two apart and have the same parity, so only the limit
  // of the week can explain the different answers.
  t.Posicion = static_cast<int16_t>(m().CeldasSemana() - 1);
  EXPECT_EQ(UsaMediasHoras(m()), 3);
}

// Two teachers and one group make three entities, and with them three usable comment records,
// shared by all kinds.
class Comentarios : public ::testing::Test {
 protected:
  void SetUp() override {
    mp = NuevoModelo();
    for (const char* p : {"ANA", "LUIS"}) AnadirRecurso(m(), TipoRecurso::Profe, p);
    AnadirRecurso(m(), TipoRecurso::Grupo, "1A");
  }
  Modelo& m() { return *mp; }
  void Escribir(const char* texto) { text::copyToField(m().TextoComentario, texto); }
  std::string Leido() { return m().TextoComentario; }
  std::unique_ptr<Modelo> mp;
};

TEST_F(Comentarios, StoredAndReadPerEntity) {
  Escribir("Lunes libre");
  GuardarComentario(m(), TipoRecurso::Profe, 1);
  Escribir("Tutoría");
  GuardarComentario(m(), TipoRecurso::Grupo, 0);
  // Teacher 0 has no comment although group 0 does: kind and index identify a record together. The
  // failed lookup must also wipe the text left in the buffer.
  EXPECT_EQ(ComentarioRecurso(m(), TipoRecurso::Profe, 0), 0);
  EXPECT_EQ(Leido(), "");
  EXPECT_EQ(ComentarioRecurso(m(), TipoRecurso::Profe, 1), 1);
  EXPECT_EQ(Leido(), "Lunes libre");
  EXPECT_EQ(ComentarioRecurso(m(), TipoRecurso::Grupo, 0), 1);
  EXPECT_EQ(Leido(), "Tutoría");
  Escribir("Martes libre");
  GuardarComentario(m(), TipoRecurso::Profe, 1);
  ComentarioRecurso(m(), TipoRecurso::Profe, 1);
  EXPECT_EQ(Leido(), "Martes libre");
}

TEST_F(Comentarios, DuplicateRecordsCollapseToTheFirst) {
  TComentario* c = m().ListaComentarios.get();
  c[0] = TComentario{'P', 0, "uno"};
  // Record 1 stays empty between the duplicates, so the search cannot stop at the first gap.
  // Reading is what frees the second record.
  c[2] = TComentario{'P', 0, "dos"};
  EXPECT_EQ(ComentarioRecurso(m(), TipoRecurso::Profe, 0), 1);
  EXPECT_EQ(Leido(), "uno");
  EXPECT_EQ(c[2].IdRecurso, VACIO);
  EXPECT_EQ(c[0].IdRecurso, 0);
}

TEST_F(Comentarios, EmptyTextStoresNothingAndTheCommentStays) {
  Escribir("algo");
  GuardarComentario(m(), TipoRecurso::Profe, 0);
  Escribir("");
  GuardarComentario(m(), TipoRecurso::Profe, 0);
  EXPECT_EQ(ComentarioRecurso(m(), TipoRecurso::Profe, 0), 1);
  EXPECT_EQ(Leido(), "algo");
  Escribir("");
  GuardarComentario(m(), TipoRecurso::Profe, 1);  // no comment: none is made
  EXPECT_EQ(ComentarioRecurso(m(), TipoRecurso::Profe, 1), 0);
  int usados = 0;
  for (int k = 0; k < 3; ++k) usados += m().ListaComentarios[k].IdRecurso != VACIO;
  EXPECT_EQ(usados, 1);
}

TEST_F(Comentarios, LongTextKeepsItsTerminatorAndFullRangeDropsTheComment) {
  // Fills LON_COMENTARIO bytes without a terminator, so storing must cut the text to one character
  // less.
  std::memset(m().TextoComentario, 'x', LON_COMENTARIO);
  GuardarComentario(m(), TipoRecurso::Profe, 0);
  ASSERT_EQ(ComentarioRecurso(m(), TipoRecurso::Profe, 0), 1);
  EXPECT_EQ(Leido().size(), std::size_t(LON_COMENTARIO - 1));

  // Three entities, three records: all in use by others, nothing is stored.
  TComentario* c = m().ListaComentarios.get();
  // Records of other owners fill places 1 and 2 while the first teacher holds 0, which leaves no
  // room for the second teacher's comment.
  c[1] = TComentario{'A', 7, "a"};
  c[2] = TComentario{'A', 8, "b"};
  Escribir("nuevo");
  GuardarComentario(m(), TipoRecurso::Profe, 1);
  EXPECT_EQ(ComentarioRecurso(m(), TipoRecurso::Profe, 1), 0);
}

}  // namespace
