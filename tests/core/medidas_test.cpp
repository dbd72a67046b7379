// Timetable measures: pattern elements, gaps and bad cells, loads, joined
// cells and the weighted load of a group.
#include <gtest/gtest.h>

#include <cstring>

#include "core/colocacion.h"
#include "core/medidas.h"
#include "modelo_prueba.h"

using namespace vardes;
using namespace vardes::prueba;

namespace {

// A digit is that many hours of two cells each, so "2" gives 4. The 1 and the byte after it are
// one element of 3 cells, brackets come back as themselves, and an index past the end gives 0. The
// total is 4 + 2 + 2 + 3 = 11; a dot adds nothing.
TEST(Medidas, PatternElements) {
  const char* patron = "2(11)1\xBD";
  const int esperado[] = {4, '(', 2, 2, ')', 3, 0, 0};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(DecodificarSesion(patron, k), esperado[k]) << k;
  EXPECT_EQ(CeldasPatron(patron), 11);
  EXPECT_EQ(DecodificarSesion("", 0), 0);
  EXPECT_EQ(CeldasPatron("2.2"), 8);
}

// One teacher's timetable, without groups or rooms. ses keeps a reference to the model, so SetUp
// must create mp first.
class Huecos : public ::testing::Test {
 protected:
  void SetUp() override {
    mp = NuevoModelo();
    profe = AnadirRecurso(m(), TipoRecurso::Profe, "ANA");
    ses = std::make_unique<Sesiones>(Sesiones{m()});
  }
  Modelo& m() { return *mp; }
  // Passing the session number as line index gives each session a line of its own, so no two count
  // as the same class. A failed ASSERT leaves only this helper, and the test goes on.
  void Poner(int celda, int duracion = 2) {
    const int s = ses->Anadir(ses->num, -1, profe, -1, duracion);
    ASSERT_EQ(PonerSesion(m(), s, celda), 1);
  }
  std::unique_ptr<Modelo> mp;
  std::unique_ptr<Sesiones> ses;
  int profe = 0;
};

// The sessions cover cells 0-1 and 6-7, so cells 2-5 are the gap of 4. A cut is given in hours
// from the start of the day, and one that falls between the sessions leaves each alone in its
// part.
TEST_F(Huecos, GapsLieBetweenOccupiedCellsOfEachPart) {
  Poner(0);
  Poner(6);
  EXPECT_EQ(HuecosRecurso(m(), TipoRecurso::Profe, profe).Huecos, 4);
  m().Cortes[0] = 2;  // parts 0-3 and 4-11
  EXPECT_EQ(HuecosRecurso(m(), TipoRecurso::Profe, profe).Huecos, 0);
  m().Cortes[0] = 4;  // parts 0-7 and 8-11
  EXPECT_EQ(HuecosRecurso(m(), TipoRecurso::Profe, profe).Huecos, 4);
  Poner(12 + 10);  // Tuesday alone: no gap
  EXPECT_EQ(HuecosRecurso(m(), TipoRecurso::Profe, profe).Huecos, 4);
}

TEST_F(Huecos, SessionsOnForbiddenAndAvoidedCells) {
  char* cuadro = m().ListaProfes[profe].Cuadro;
  cuadro[0] = 'z';
  cuadro[1] = 'x';
  cuadro[2] = 'p';
  cuadro[3] = 'o';
  Poner(0, 4);
  ResultadoHuecos r = HuecosRecurso(m(), TipoRecurso::Profe, profe);
  // Four cells give 2 and 3, so the two counts do not split the cells between them. Placement
  // itself does not refuse any of these marks.
  EXPECT_EQ(r.Prohibidas, 2);
  EXPECT_EQ(r.Evitadas, 3);
  // The preference code counts too: "p" over Tuesday's first hour.
  std::strcpy(m().ListaProfes[profe].Pref, "Bp02");
  Poner(12, 2);
  r = HuecosRecurso(m(), TipoRecurso::Profe, profe);
  EXPECT_EQ(r.Prohibidas, 2);
  EXPECT_EQ(r.Evitadas, 5);
  // An index one past the last teacher slot gives zero gaps.
  EXPECT_EQ(HuecosRecurso(m(), TipoRecurso::Profe, MaxProfes).Huecos, 0);
}

// The subject weights, 5 for MAT and 2 for LEN, matter only to the weighted load; the other loads
// are in cells, two for each hour.
class Cargas : public ::testing::Test {
 protected:
  void SetUp() override {
    mp = NuevoModelo();
    grupo = AnadirRecurso(m(), TipoRecurso::Grupo, "1A");
    otroGrupo = AnadirRecurso(m(), TipoRecurso::Grupo, "1B");
    profe = AnadirRecurso(m(), TipoRecurso::Profe, "ANA");
    mat = AnadirNomAsg(m(), "MAT", 5);
    len = AnadirNomAsg(m(), "LEN", 2);
  }
  Modelo& m() { return *mp; }
  int Linea(int nomasg, int g, int p, const char* nhoras) { return AnadirLinea(m(), nomasg, g, p, nhoras); }
  std::unique_ptr<Modelo> mp;
  int grupo = 0, otroGrupo = 0, profe = 0, mat = 0, len = 0;
};

// Group 1A has 6 cells from its free line plus 2 + 2 from columns 0 and 1 of the connection.
// Adding its two connected lines one by one would give 8 instead of 4.
TEST_F(Cargas, ConnectionCountsOncePerGroupByItsLongestCells) {
  Linea(mat, grupo, profe, "3");
  const int l1 = Linea(len, grupo, -1, "2");
  const int l2 = Linea(mat, grupo, -1, "2");
  const int l3 = Linea(mat, otroGrupo, -1, "2");
  for (int l : {l1, l2, l3}) {
    m().ListaAsig[l].NCon = 5;
    std::strcpy(m().ListaAsig[l].Sesi, "11");
    std::strcpy(m().ListaAsig[l].SesiCon, "11");
  }
  TConexion& c = m().ListaConexiones[5];
  c.Filas = 3;
  c.Columnas = 3;
  c.Matriz = std::make_unique<TCeldaConex[]>(static_cast<std::size_t>((c.Filas + 1) * c.Columnas + 1));
  // Unused cells must hold VACIO, because 0 is a valid line index. The loop covers the mark row
  // too.
  for (int k = 0; k < (c.Filas + 1) * c.Columnas; ++k) c.Matriz[k].IndAsig = VACIO;
  *DameCeldaConex(m(), 5, 0, 0) = TCeldaConex{l1, 2, 0, 1, 0, 5, VACIO, -1, -1};
  *DameCeldaConex(m(), 5, 1, 1) = TCeldaConex{l2, 2, 0, 1, 0, 5, VACIO, -1, -1};
  *DameCeldaConex(m(), 5, 2, 2) = TCeldaConex{l3, 4, 0, 1, 0, 5, VACIO, -1, -1};
  // The mark row is no member row.
  *DameCeldaConex(m(), 5, 3, 2) = TCeldaConex{l1, 9, 0, 1, 0, 5, VACIO, -1, -1};
  EXPECT_EQ(HorasGrupo(m(), grupo), 6 + 4);
  EXPECT_EQ(HorasRecurso(m(), 1, grupo), 10);
  EXPECT_EQ(HorasGrupo(m(), otroGrupo), 4);
  EXPECT_EQ(HorasRecurso(m(), 4, grupo), 0);

  // Sessions of a line beyond its connected ones add their own cells.
  std::strcpy(m().ListaAsig[l1].Sesi, "112");
  // "112" has one element more than the connected "11": the 2, worth 4 cells.
  EXPECT_EQ(HorasGrupo(m(), grupo), 6 + 4 + 4);
}

// ANA has 4 cells of her own. The "*" line adds the 6 cells of MAT in ESO 1, times the 2 groups
// her plan row gives her: 4 + 12 = 16.
TEST_F(Cargas, TeacherLoadIncludesIndeterminateLinesOfItsPlanRows) {
  Linea(len, otroGrupo, profe, "2");
  std::strcpy(m().ListaGrupos[grupo].Nivel(), "ESO");
  std::strcpy(m().ListaGrupos[grupo].Curso(), "1");
  const int l = Linea(mat, grupo, -1, "3");
  std::strcpy(m().ListaAsig[l].Prof, "*");
  // AnadirLinea left this index VACIO; VARIOS is what goes with the "*" text.
  m().ListaAsig[l].IndProfe = VARIOS;
  TAsigProf& f = m().ListaAsigProf[0];
  f.Id = 0;
  std::strcpy(f.Asig, "MAT");
  std::strcpy(f.Nivel, "ESO");
  std::strcpy(f.Curso, "1");
  // The name and its number of groups share position 3 of the row.
  std::strcpy(f.Pr[3], "ANA");
  f.NGr[3] = 2;
  m().NumAsigProf = 1;
  EXPECT_DOUBLE_EQ(HorasAsigCurso(m(), "MAT", "ESO", "1"), 6.0);
  EXPECT_DOUBLE_EQ(HorasAsigCurso(m(), "MAT", "ESO", "2"), 0.0);
  EXPECT_EQ(HorasProfe(m(), profe), 4 + 6 * 2);
  EXPECT_EQ(HorasRecurso(m(), 2, profe), 16);
}

TEST_F(Cargas, WeightedLoadOfAGroup) {
  // Without lines the load is 1, even with a zero or negative divisor.
  EXPECT_EQ(CargaPonderadaGrupo(m(), grupo, 0), 1);
  EXPECT_EQ(CargaPonderadaGrupo(m(), grupo, -3), 1);
  // 5 x 26 cells = 130, beyond what a byte holds.
  Linea(mat, grupo, profe, "13");
  EXPECT_EQ(CargaPonderadaGrupo(m(), grupo, 2), 130 / 2 + 1);
  // Only the first line of a connection counts.
  const int a = Linea(len, grupo, -1, "2");
  const int b = Linea(len, grupo, -1, "3");
  m().ListaAsig[a].NCon = m().ListaAsig[b].NCon = 8;
  // Line a adds weight 2 times 4 cells; line b, later in the same connection, would have added 12.
  EXPECT_EQ(CargaPonderadaGrupo(m(), grupo, 1), 130 + 2 * 4 + 1);
  // A subject index at the counter names no subject.
  const int c = Linea(len, grupo, -1, "2");
  m().ListaAsig[c].IndNomAsg = m().NumNomAsg;
  EXPECT_EQ(CargaPonderadaGrupo(m(), grupo, 1), 130 + 2 * 4 + 1);
}

// Two rings of the same two lines stand side by side at cells 0-1 and 2-3. Placing one member
// places its whole ring, so the links must come first.
TEST_F(Cargas, JoinedCellsCompareLinesAndEffectiveEntities) {
  Sesiones ses{m()};
  const int l1 = Linea(mat, grupo, profe, "1");
  const int l2 = Linea(len, otroGrupo, profe, "1");
  const int a1 = ses.Anadir(l1, grupo, profe, -1, 2);
  const int a2 = ses.Anadir(l2, otroGrupo, profe, -1, 2);
  Enlazar(m(), {a1, a2});
  const int b1 = ses.Anadir(l1, grupo, profe, -1, 2);
  const int b2 = ses.Anadir(l2, otroGrupo, profe, -1, 2);
  Enlazar(m(), {b1, b2});
  ASSERT_EQ(PonerSesion(m(), a1, 0), 1);
  ASSERT_EQ(PonerSesion(m(), b1, 2), 1);
  EXPECT_EQ(CeldasIguales(m(), a1, b2, 0, 2, TipoRecurso::Profe, profe), 1);
  // Cell 4 is free and -1 is outside the grid: neither can match.
  EXPECT_EQ(CeldasIguales(m(), a1, b1, 0, 4, TipoRecurso::Profe, profe), 0);
  EXPECT_EQ(CeldasIguales(m(), a1, b1, -1, 2, TipoRecurso::Profe, profe), 0);
  // For the group only the group's own line counts.
  EXPECT_EQ(CeldasIguales(m(), a1, b1, 0, 2, TipoRecurso::Grupo, grupo), 1);

  m().ListaSesiones[b2].IndAulaReasig = 0;
  // A reassigned room on b2 alone makes the rings differ here, while CeldasIgualesGP ignores
  // rooms.
  EXPECT_EQ(CeldasIguales(m(), a1, b1, 0, 2, TipoRecurso::Profe, profe), 0);
  EXPECT_EQ(CeldasIgualesGP(m(), a1, b1, 0, 2, TipoRecurso::Profe, profe), 1);
  // The ring is not placed again, so the grid still shows it under ANA; the difference comes from
  // the session's own reassigned teacher.
  m().ListaSesiones[b2].IndProfeReasig = AnadirRecurso(m(), TipoRecurso::Profe, "LUIS");
  EXPECT_EQ(CeldasIgualesGP(m(), a1, b1, 0, 2, TipoRecurso::Profe, profe), 0);
}

}  // namespace
