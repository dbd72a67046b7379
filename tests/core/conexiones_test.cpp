// Connection matrices: cell layouts, column groups, the arrangement kept
// between key assignments, flexible rows without clashes, reorganisation,
// permutations and combinations.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <tuple>
#include <vector>

#include "claves_prueba.h"
#include "core/conexiones.h"

using namespace vardes;
using namespace vardes::prueba;

namespace {

// VACIO cut down to 16 bits so that it can be compared with IdBloque. IndAsig is compared with
// VACIO itself.
constexpr int16_t V16 = static_cast<int16_t>(VACIO);

// (line, Duracion, PosBloque, LongBloque, block set) of a cell.
struct Celda {
  // -1 for a cell without a line; Fila puts it there in place of VACIO.
  int linea;
  // Half-hours that the cell lasts: 2 for an hour unit, 1 when the model counts in half-hours. An
  // empty cell reads 255.
  int duracion;
  // Place of the unit within its block, from 0. A single unit also has 0, so a value above 0 means
  // the cell continues the one on its left.
  int pos;
  int largo;
  // True only for blocks of two or more units; a lone hour has largo 1 and no block number.
  bool bloque;
  bool operator==(const Celda&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Celda& c) {
  return o << "{" << c.linea << "," << c.duracion << "," << c.pos << "," << c.largo << "," << c.bloque << "}";
}

// Copies the first `columnas` cells of row r for comparison. The block number is reduced to set or
// not set, and Inicio, ColBloque and NCon are left out, so tests that depend on those read the
// cell itself.
std::vector<Celda> Fila(const Modelo& m, int n, int r, int columnas) {
  std::vector<Celda> v;
  for (int col = 0; col < columnas; ++col) {
    const TCeldaConex& x = CeldaConex(m, n, r, col);
    v.push_back({x.IndAsig == VACIO ? -1 : x.IndAsig, x.Duracion, x.PosBloque, x.LongBloque, x.IdBloque != V16});
  }
  return v;
}

const Celda kVacia{-1, 255, -1, -1, false};
// A "." inside parentheses. It has no line, like kVacia, but its Duracion of 1 tells it apart from
// a column that the row does not use.
const Celda kHueco{-1, 1, -1, -1, false};

// An ordinary connection 4 of the given SESICON patterns (SESI the same).
std::unique_ptr<Modelo> Ordinaria(std::initializer_list<const char*> patrones, Preparacion& p) {
  // Lines are added in the order of the patterns, and the tests find line r in row r. Claves
  // builds the matrix; a test that calls it again passes the same Preparacion.
  auto m = ModeloBase();
  for (const char* pat : patrones) {
    DatosLinea d;
    d.sesi = pat;
    d.sesicon = pat;
    d.ncon = 4;
    NuevaLinea(*m, d);
  }
  EXPECT_EQ(Claves(*m, p), 1);
  return m;
}

TEST(ConstruirConexion, TwoOneHourBlockAndSingle) {
  // The "2" becomes a block in columns 0 and 1, the "1" a single unit in column 2. Both rows have
  // the same layout, so the marks are 1, 1, 2, and 255 from the first unused column on.
  Preparacion p;
  auto m = Ordinaria({"21", "21"}, p);
  const TConexion& c = m->ListaConexiones[4];
  ASSERT_EQ(c.Filas, 2);
  ASSERT_EQ(c.Columnas, 30);
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(Fila(*m, 4, r, 4),
              (std::vector<Celda>{{r, 2, 0, 2, true}, {r, 2, 1, 2, true}, {r, 2, 0, 1, false}, kVacia}));
    // Fila shows only that a block number is set, so this checks that both units carry the same
    // one.
    EXPECT_EQ(CeldaConex(*m, 4, r, 0).IdBloque, CeldaConex(*m, 4, r, 1).IdBloque);
    EXPECT_EQ(CeldaConex(*m, 4, r, 0).NCon, 4);
  }
  EXPECT_EQ(Marcas(*m, 4, 5), (std::vector<int>{1, 1, 2, 255, 255}));
  EXPECT_EQ(CeldaConex(*m, 4, 0, 1).ColBloque, 0);
  EXPECT_EQ(CeldaConex(*m, 4, 0, 2).ColBloque, 0);
}

TEST(ConstruirConexion, GapInsideParenthesesJoinsTheGroupBeforeIt) {
  Preparacion p;
  auto m = Ordinaria({"(1.1)"}, p);
  EXPECT_EQ(Fila(*m, 4, 0, 4), (std::vector<Celda>{{0, 2, 0, 1, false}, kHueco, {0, 2, 0, 1, false}, kVacia}));
  // The gap in column 1 takes mark 1 from the hour before it, and the second hour opens group 2.
  // The parentheses alone do not make the two hours one group.
  EXPECT_EQ(Marcas(*m, 4, 4), (std::vector<int>{1, 1, 2, 255}));
}

TEST(ConstruirConexion, DotOutsideParenthesesLeavesTheColumnEmpty) {
  Preparacion p;
  auto m = Ordinaria({"2.1", "1111"}, p);
  EXPECT_EQ(Fila(*m, 4, 0, 4),
            (std::vector<Celda>{{0, 2, 0, 2, true}, {0, 2, 1, 2, true}, kVacia, {0, 2, 0, 1, false}}));
  // Marks describe columns across all rows. The block of row 0 ties columns 0 and 1 together
  // although row 1 has separate hours there, and column 2, empty in row 0, still gets mark 2
  // because row 1 uses it.
  EXPECT_EQ(Marcas(*m, 4, 5), (std::vector<int>{1, 1, 2, 3, 255}));
}

TEST(ConstruirConexion, ParenthesisedGroupIsOneBlockOfAllItsUnits) {
  Preparacion p;
  auto m = Ordinaria({"(21)"}, p);
  // Without parentheses "21" gives a block of two and a single; here the units are numbered 0 to 2
  // in one block of length 3, so all three columns share mark 1.
  EXPECT_EQ(Fila(*m, 4, 0, 4),
            (std::vector<Celda>{{0, 2, 0, 3, true}, {0, 2, 1, 3, true}, {0, 2, 2, 3, true}, kVacia}));
  EXPECT_EQ(CeldaConex(*m, 4, 0, 0).IdBloque, CeldaConex(*m, 4, 0, 2).IdBloque);
  EXPECT_EQ(Marcas(*m, 4, 4), (std::vector<int>{1, 1, 1, 255}));
}

TEST(ConstruirConexion, HalfHourUnitsGiveOneColumnPerHalfHour) {
  Preparacion p;
  auto m = ModeloBase();
  m->MediasHoras = 1;
  DatosLinea d;
  d.sesi = d.sesicon = "1\xBD";
  d.ncon = 4;
  NuevaLinea(*m, d);
  ASSERT_EQ(Claves(*m, p), 1);
  // Twice the 30 columns of the same week in whole hours. The pattern fills three of them as one
  // block, each unit with a Duracion of 1.
  EXPECT_EQ(m->ListaConexiones[4].Columnas, 60);
  EXPECT_EQ(Fila(*m, 4, 0, 4),
            (std::vector<Celda>{{0, 1, 0, 3, true}, {0, 1, 1, 3, true}, {0, 1, 2, 3, true}, kVacia}));
}

TEST(AgruparFilasConex, AGroupThatReachesTheLastColumnIsNumbered) {
  Preparacion p;
  auto m = ModeloBase(2, 2, 2, 1, 2);  // one day of two hours: two columns
  DatosLinea d;
  d.sesi = d.sesicon = "12";
  d.ncon = 4;
  NuevaLinea(*m, d);
  ASSERT_EQ(Claves(*m, p), 1);
  // "1" fills column 0, "2" has room for one unit only: column 1.
  EXPECT_EQ(Marcas(*m, 4, 2), (std::vector<int>{1, 2}));
  // A block of two fills both columns, so its group ends at the edge of the matrix with no empty
  // column after it. Both columns must still get mark 1.
  d.sesi = d.sesicon = "2";
  auto m2 = ModeloBase(2, 2, 2, 1, 2);
  NuevaLinea(*m2, d);
  ASSERT_EQ(Claves(*m2, p), 1);
  EXPECT_EQ(Marcas(*m2, 4, 2), (std::vector<int>{1, 1}));
  EXPECT_EQ(CeldaConex(*m2, 4, 0, 1).ColBloque, 0);
}

struct CasoPermutacion {
  int k;
  uint64_t indice;
  std::vector<int> esperada;
};

class PermutacionCasos : public ::testing::TestWithParam<CasoPermutacion> {};

TEST_P(PermutacionCasos, WritesTheListedOrder) {
  const auto& c = GetParam();
  uint8_t out[20] = {};
  Permutacion(c.k, c.indice, out);
  // Only the first k entries are compared; the buffer is sized for the largest k used here, 20.
  EXPECT_EQ(std::vector<int>(out, out + c.k), c.esperada);
}

// From k = 3 on, index 0 gives the descending order and the last index the ascending one; k = 2
// runs the other way, with {0, 1} first. Indexes wrap modulo k!: 6 mod 6 is 0 for k = 3, and 7 mod
// 2 is 1 for k = 2, hence {1, 0}.
INSTANTIATE_TEST_SUITE_P(Casos, PermutacionCasos,
                         ::testing::Values(CasoPermutacion{3, 0, {2, 1, 0}}, CasoPermutacion{3, 1, {1, 2, 0}},
                                           CasoPermutacion{3, 5, {0, 1, 2}},
                                           CasoPermutacion{3, 6, {2, 1, 0}},  // past k!: wraps
                                           CasoPermutacion{2, 0, {0, 1}}, CasoPermutacion{2, 7, {1, 0}},
                                           CasoPermutacion{1, 3, {0}}, CasoPermutacion{4, 1, {2, 3, 1, 0}}));

TEST(Permutacion, EveryIndexBelowKFactorialGivesADifferentPermutation) {
  for (int k = 3; k <= 6; ++k) {
    std::set<std::vector<int>> vistas;
    for (uint64_t i = 0; i < Factorial(k); ++i) {
      uint8_t out[20];
      Permutacion(k, i, out);
      std::vector<int> v(out, out + k);
      // Checks that each value from 0 to k - 1 appears exactly once. The set then proves the
      // results distinct: for k = 3, six indexes must leave six entries.
      EXPECT_TRUE(std::is_permutation(v.begin(), v.end(),
                                      std::vector<int>([k] {
                                        std::vector<int> x(static_cast<std::size_t>(k));
                                        std::iota(x.begin(), x.end(), 0);
                                        return x;
                                      }())
                                          .begin()));
      vistas.insert(v);
    }
    EXPECT_EQ(vistas.size(), Factorial(k));
  }
  uint8_t out[20];
  // As with index 5 for k = 3, the last index gives the ascending order, so out[j] is j. The index
  // needs 64 bits.
  Permutacion(20, Factorial(20) - 1, out);  // the last of 20!: 0, 1, ..., 19 reversed
  for (int j = 0; j < 20; ++j) EXPECT_EQ(out[j], j);
}

TEST(Factorial, ExactForEveryLevelCountAndNeverWraps) {
  EXPECT_EQ(Factorial(0), 1u);
  EXPECT_EQ(Factorial(1), 1u);
  EXPECT_EQ(Factorial(12), 479001600u);
  EXPECT_EQ(Factorial(13), 6227020800u);
  EXPECT_EQ(Factorial(20), 2432902008176640000u);
  // 20! is the largest factorial that fits in 64 bits. Beyond it the function stays at UINT64_MAX,
  // so a comparison with the result never sees a small wrapped value.
  EXPECT_EQ(Factorial(21), UINT64_MAX);
}

TEST(SiguienteCombinacion, StepsThroughTheSubsetsInColexOrder) {
  // The caller supplies the first subset, {0, 1}, and each call advances it in place. The result
  // is nonzero while a subset of the four elements remains. The sixth call returns 0 and leaves
  // {0, 4}, where 4 is out of range, so the buffer must not be used after a 0.
  uint8_t buf[2] = {0, 1};
  const std::vector<std::tuple<int, int, int>> pasos = {{0, 2, 2}, {1, 2, 3}, {0, 3, 1},
                                                        {1, 3, 3}, {2, 3, 2}, {0, 4, 0}};
  for (const auto& [a, b, r] : pasos) {
    EXPECT_EQ(SiguienteCombinacion(buf, 4, 2), r);
    EXPECT_EQ(buf[0], a);
    EXPECT_EQ(buf[1], b);
  }
}

// Moves the cells of row r from column `desde` to `hasta` (a user's rearrangement).
void MoverColumna(Modelo& m, int n, int desde, int hasta) {
  TConexion& c = m.ListaConexiones[n];
  // The bound includes row Filas, one past the last row of lines, so what is stored there for the
  // two columns moves with them.
  for (int r = 0; r <= c.Filas; ++r) std::swap(*DameCeldaConex(m, n, r, desde), *DameCeldaConex(m, n, r, hasta));
}

TEST(ArreglosConservados, UnchangedPatternsKeepTheColumnOrder) {
  Preparacion p;
  auto m = Ordinaria({"21", "21"}, p);
  MoverColumna(*m, 4, 2, 5);  // the single hour moved to column 5
  // Fila does not report Inicio, so a value is planted here to show that the second Claves keeps
  // the cell's contents as well as its position.
  DameCeldaConex(*m, 4, 0, 5)->Inicio = 7;
  const std::vector<Celda> fila0 = Fila(*m, 4, 0, 30);
  ASSERT_EQ(Claves(*m, p), 1);
  EXPECT_EQ(Fila(*m, 4, 0, 30), fila0);
  EXPECT_EQ(DameCeldaConex(*m, 4, 0, 5)->Inicio, 7);
  // The moved hour has mark 5, not 2: the three empty columns between it and the block advance the
  // numbering although they show 255 themselves.
  EXPECT_EQ(Marcas(*m, 4, 7), (std::vector<int>{1, 1, 255, 255, 255, 5, 255}));
}

TEST(ArreglosConservados, AChangedPatternOrWeekOrARedistributionDropsIt) {
  for (int caso = 0; caso < 3; ++caso) {
    Preparacion p;
    auto m = Ordinaria({"21", "21"}, p);
    MoverColumna(*m, 4, 2, 5);
    // Only the second line's pattern changes, yet the checks below look at row 0: one changed line
    // discards the arrangement of the whole connection.
    if (caso == 0) text::copyToField(m->ListaAsig[1].SesiCon, "111");
    if (caso == 1) m->Horas = 7;
    if (caso == 2) p.ConexionRedistribuir = 4;
    ASSERT_EQ(Claves(*m, p), 1);
    // The single hour is back in column 2, where a fresh build puts it, and the column the user
    // chose is empty.
    EXPECT_EQ(CeldaConex(*m, 4, 0, 2).IndAsig, 0) << "case " << caso;
    EXPECT_EQ(CeldaConex(*m, 4, 0, 5).IndAsig, VACIO) << "case " << caso;
  }
}

// Swaps the cells of one row between two columns.
void MoverCelda(Modelo& m, int n, int r, int desde, int hasta) {
  std::swap(*DameCeldaConex(m, n, r, desde), *DameCeldaConex(m, n, r, hasta));
}

TEST(ArreglosConservados, AnArrangementWithATeacherClashIsDropped) {
  Preparacion p;
  auto m = ModeloBase();
  DatosLinea d;
  d.sesi = d.sesicon = "1";
  d.nconflex = 9;
  d.nivel = 1;
  d.prof = "T1";
  NuevaLinea(*m, d);
  d.nivel = 2;
  d.prof = "T2";
  NuevaLinea(*m, d);
  ASSERT_EQ(Claves(*m, p), 1);
  ASSERT_EQ(CeldaConex(*m, 9, 0, 0).IndAsig, 0);
  ASSERT_EQ(CeldaConex(*m, 9, 1, 0).IndAsig, 1);  // different teachers share column 0
  // Moves the second level's hour alone to column 3. There is no clash, so the next Claves must
  // keep it there.
  MoverCelda(*m, 9, 1, 0, 3);
  ASSERT_EQ(Claves(*m, p), 1);
  EXPECT_EQ(CeldaConex(*m, 9, 1, 3).IndAsig, 1);  // the user's column kept
  // Back to column 0 beside the other line, which is allowed until the teacher changes on the next
  // line. The clash thus comes from edited data, not from the move.
  MoverCelda(*m, 9, 1, 3, 0);
  text::copyToField(m->ListaAsig[1].Prof, "T1");  // now the column holds a clash
  ASSERT_EQ(Claves(*m, p), 1);
  EXPECT_EQ(CeldaConex(*m, 9, 1, 0).IndAsig, VACIO);
  // The rebuilt row puts the line in column 1, the first column without T1, and not in column 3
  // where the user once had it.
  EXPECT_EQ(CeldaConex(*m, 9, 1, 1).IndAsig, 1);
}

// A flexible connection 9 with `niveles` levels (1, 2, ...), each holding one
// line per pattern, every line with a teacher of its own.
std::unique_ptr<Modelo> FlexibleDistinta(Preparacion& p, int niveles, std::initializer_list<const char*> patrones) {
  // One teacher for each line, so no two lines clash through a teacher and the rows can be
  // rearranged freely.
  auto m = ModeloBase(2, niveles * int(patrones.size()), 2);
  int profe = 1;
  for (int nivel = 1; nivel <= niveles; ++nivel)
    for (const char* pat : patrones) {
      DatosLinea d;
      d.sesi = d.sesicon = pat;
      d.nconflex = 9;
      d.nivel = nivel;
      // d.prof only points into this string, so it has to live until NuevaLinea has been called.
      const std::string prof = "T" + std::to_string(profe++);
      d.prof = prof.c_str();
      NuevaLinea(*m, d);
    }
  EXPECT_EQ(Claves(*m, p), 1);
  return m;
}

// A flexible connection 9: level 1 with lines of teachers T1, T2, level 2 with
// T1, T3; every line SESICON "11".
std::unique_ptr<Modelo> Flexible(Preparacion& p, const char* sesicon = "11") {
  auto m = ModeloBase(2, 3, 2);
  const std::pair<int, const char*> lineas[] = {{1, "T1"}, {1, "T2"}, {2, "T1"}, {2, "T3"}};
  for (const auto& [nivel, prof] : lineas) {
    DatosLinea d;
    d.sesi = d.sesicon = sesicon;
    d.nconflex = 9;
    d.nivel = nivel;
    d.prof = prof;
    NuevaLinea(*m, d);
  }
  EXPECT_EQ(Claves(*m, p), 1);
  return m;
}

// Every column of connection n: no two lines that clash, and every block's
// units side by side.
::testing::AssertionResult SinConflictos(const Modelo& m, const Preparacion& p, int n) {
  const TConexion& c = m.ListaConexiones[n];
  for (int col = 0; col < c.Columnas; ++col)
    for (int r = 0; r < c.Filas; ++r) {
      const TCeldaConex& x = CeldaConex(m, n, r, col);
      if (x.IndAsig == VACIO) continue;
      // The line asked about already stands in this column, so the test relies on its own cell not
      // counting as a clash.
      if (ConflictoColumnaConex(m, p, n, x.IndAsig, col))
        return ::testing::AssertionFailure() << "line " << x.IndAsig << " clashes in column " << col;
      // Each later unit must have its predecessor directly on the left: unit 1 of a block needs
      // the same IdBloque and PosBloque 0 in column col - 1. Empty cells and first units are
      // skipped, so column 0 is not read past its left edge as long as no block starts with a
      // later unit.
      if (x.PosBloque > 0) {
        const TCeldaConex& a = CeldaConex(m, n, r, col - 1);
        if (a.IdBloque != x.IdBloque || a.PosBloque != x.PosBloque - 1)
          return ::testing::AssertionFailure() << "block broken at column " << col;
      }
    }
  return ::testing::AssertionSuccess();
}

// Counts occupied cells, not distinct lines: a two-hour block adds 2.
int Lineas(const Modelo& m, int n) {
  int total = 0;
  const TConexion& c = m.ListaConexiones[n];
  for (int r = 0; r < c.Filas; ++r)
    for (int col = 0; col < c.Columnas; ++col) total += CeldaConex(m, n, r, col).IndAsig != VACIO;
  return total;
}

TEST(ConexionFlexible, TwoLevelsInTwoRowsWithoutAClash) {
  Preparacion p;
  auto m = Flexible(p);
  const TConexion& c = m->ListaConexiones[9];
  EXPECT_EQ(c.TipoDistrib, 1);
  EXPECT_EQ(c.Filas, 2);  // levels 1 and 2; level 0 has no members
  // Four lines of two single hours each: none was dropped to avoid the clash.
  EXPECT_EQ(Lineas(*m, 9), 8);
  EXPECT_TRUE(SinConflictos(*m, p, 9));
  EXPECT_EQ(ConflictoColumnaConex(*m, p, 9, 2,
                                  [&] {
                                    for (int col = 0; col < 30; ++col)
                                      if (CeldaConex(*m, 9, 0, col).IndAsig == 0) return col;
                                    return -1;
                                  }()),
            1);  // T1 of level 2 would clash where T1 of level 1 is
}

TEST(ConexionFlexible, NoMatrixWhenTheHighestLevelIsOutOfRange) {
  for (int nivel : {0, 21}) {
    Preparacion p;
    auto m = ModeloBase();
    DatosLinea d;
    d.sesicon = "1";
    d.nconflex = 9;
    d.nivel = nivel;
    NuevaLinea(*m, d);
    ASSERT_EQ(Claves(*m, p), 1);
    // Claves still returns 1 here, so its result does not say that a matrix exists; code that
    // reads cells has to check Matriz first.
    EXPECT_EQ(m->ListaConexiones[9].Matriz, nullptr) << nivel;
  }
  Preparacion p;  // level 20 is the highest accepted
  auto m = ModeloBase();
  DatosLinea d;
  d.sesicon = "1";
  d.nconflex = 9;
  d.nivel = 20;
  NuevaLinea(*m, d);
  ASSERT_EQ(Claves(*m, p), 1);
  // Rows are given only to levels that have lines, so level 20 alone makes one row, at index 0.
  EXPECT_EQ(m->ListaConexiones[9].Filas, 1);
  EXPECT_EQ(CeldaConex(*m, 9, 0, 0).IndAsig, 0);
}

TEST(ReorganizarConexion, AnOrdinaryConnectionDoesNotMove) {
  Preparacion p;
  auto m = Ordinaria({"21", "1"}, p);
  const auto antes = Fila(*m, 4, 0, 30);
  // The result 0 means that no new arrangement was made; 1 means that the matrix changed.
  EXPECT_EQ(ReorganizarConexion(*m, p, 4), 0);
  EXPECT_EQ(Fila(*m, 4, 0, 30), antes);
}

TEST(ReorganizarConexion, OneRowOnlyRenumbersTheMarks) {
  Preparacion p;
  auto m = ModeloBase(2, 2, 2, 7, 20);
  // More columns than one byte can number, so marks have to repeat. Equal marks therefore mean one
  // group only in neighbouring columns.
  m->MediasHoras = 1;  // 280 columns
  DatosLinea d;
  d.sesi = d.sesicon = "1";
  d.nconflex = 9;
  d.nivel = 1;
  NuevaLinea(*m, d);
  ASSERT_EQ(Claves(*m, p), 1);
  const auto antes = Fila(*m, 9, 0, 280);
  EXPECT_EQ(ReorganizarConexion(*m, p, 9), 0);
  EXPECT_EQ(Fila(*m, 9, 0, 280), antes);
  const auto marcas = Marcas(*m, 9, 280);
  // Every column marked, within one byte and never the "no cells" value; the
  // block's two columns share a mark and the other groups differ from their
  // neighbours.
  EXPECT_EQ(marcas[0], 1);
  EXPECT_EQ(marcas[1], 1);
  // Starts at 2 because the hour is a block of two half-hour units, and columns 0 and 1 rightly
  // share a mark.
  for (std::size_t col = 2; col < 280; ++col) {
    EXPECT_GE(marcas[col], 1);
    EXPECT_LE(marcas[col], MAX_MARCA);
    EXPECT_NE(marcas[col], marcas[col - 1]) << col;
  }
}

// All rows over 30 columns, the width of the default week, so it suits only models of that size.
std::vector<std::vector<Celda>> Filas(const Modelo& m, int n) {
  std::vector<std::vector<Celda>> v;
  for (int r = 0; r < m.ListaConexiones[n].Filas; ++r) v.push_back(Fila(m, n, r, 30));
  return v;
}

TEST(ReorganizarConexion, OneMovableRowAlternatesItsArrangements) {
  Preparacion p;
  auto m = FlexibleDistinta(p, 2, {"2", "1"});
  const auto inicial = Filas(*m, 9);
  ASSERT_EQ(CeldaConex(*m, 9, 1, 2).IndAsig, 3);  // row 1: block of line 2, then line 3
  EXPECT_EQ(ReorganizarConexion(*m, p, 9), 1);
  const auto segunda = Filas(*m, 9);
  EXPECT_EQ(segunda[0], inicial[0]);  // row 0 never moves
  EXPECT_EQ(CeldaConex(*m, 9, 1, 0).IndAsig, 3);
  EXPECT_EQ(CeldaConex(*m, 9, 1, 1).IndAsig, 2);
  EXPECT_TRUE(SinConflictos(*m, p, 9));
  // None left: nothing changes and the counters start over.
  EXPECT_EQ(ReorganizarConexion(*m, p, 9), 0);
  EXPECT_EQ(Filas(*m, 9), segunda);
  for (int k = 0; k < NUM_GIRO_FILAS; ++k) EXPECT_EQ(p.GiroFilas[k], 0);
  // With the counters at zero the cycle begins again from the arrangement now standing, and its
  // one other order is the initial one.
  EXPECT_EQ(ReorganizarConexion(*m, p, 9), 1);
  EXPECT_EQ(Filas(*m, 9), inicial);
}

TEST(ReorganizarConexion, TheShallowerRowMovesWhenTheDeeperHasGoneRound) {
  Preparacion p;
  auto m = FlexibleDistinta(p, 3, {"2", "1"});
  auto antes = Filas(*m, 9);
  const auto fila0 = antes[0];
  bool fila1Movida = false;
  int exitos = 0, vueltas = 0;
  // Rows 1 and 2 have two orders each, so the search must run out well before 12 calls; the limit
  // keeps a search that never ends from hanging the test.
  for (; vueltas < 12; ++vueltas) {
    const int r = ReorganizarConexion(*m, p, 9);
    const auto ahora = Filas(*m, 9);
    EXPECT_EQ(ahora[0], fila0);
    EXPECT_TRUE(SinConflictos(*m, p, 9));
    if (r == 0) {
      EXPECT_EQ(ahora, antes);
      break;
    }
    ++exitos;
    EXPECT_NE(ahora, antes) << "call " << vueltas;
    // Remembers whether row 1 moved in any call. Changes in row 2 alone would satisfy the other
    // checks.
    fila1Movida = fila1Movida || ahora[1] != antes[1];
    antes = ahora;
  }
  EXPECT_LT(vueltas, 12);
  EXPECT_GE(exitos, 2);
  EXPECT_TRUE(fila1Movida);
}

TEST(ReorganizarConexion, ColumnsOfPlacedSessionsStay) {
  Preparacion p;
  auto m = FlexibleDistinta(p, 2, {"1", "1", "1"});
  DameCeldaConex(*m, 9, 1, 0)->Inicio = 3;  // a placed session in column 0
  const Celda arriba = Fila(*m, 9, 0, 30)[0], abajo = Fila(*m, 9, 1, 30)[0];
  const auto antes = Filas(*m, 9);
  ASSERT_EQ(ReorganizarConexion(*m, p, 9), 1);
  EXPECT_NE(Filas(*m, 9), antes);
  EXPECT_EQ(Fila(*m, 9, 0, 30)[0], arriba);
  EXPECT_EQ(Fila(*m, 9, 1, 30)[0], abajo);
  // Read directly because Fila leaves out Inicio: the placed hour must keep its start as well as
  // its column.
  EXPECT_EQ(CeldaConex(*m, 9, 1, 0).Inicio, 3);
  EXPECT_TRUE(SinConflictos(*m, p, 9));
}

}  // namespace
