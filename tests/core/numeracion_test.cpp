// Numbering: the difficulty of a line, the ascending order, the checks called
// through their interface and the work arrays left for the generation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "claves_prueba.h"
#include "core/cuadros.h"
#include "core/medidas.h"
#include "core/numeracion.h"

using namespace vardes;
using namespace vardes::prueba;

namespace {

// Checks how lines get a difficulty and are sorted from easiest to hardest before the generation.
// Patron measures one line's session patterns alone, assigning keys first and then reading the
// difficulty. The Numerar tests run the whole path: keys, then a checker behind an interface, then
// difficulties and order, with results left in TrabajoNumeracion. A fake checker fixes the
// available half-slots so expected values can be worked out by hand, and the last tests compare
// loads gathered for all entities at once with the single-entity measures.
float Patron(const char* sesi, const char* sesicon, int dias = 5) {
  auto m = ModeloBase();
  m->Dias = dias;
  Preparacion p;
  DatosLinea d;
  d.sesi = sesi;
  d.sesicon = sesicon;
  const int i = NuevaLinea(*m, d);
  EXPECT_EQ(Claves(*m, p), 1);
  return DificultadSesiones(*m, i);
}

TEST(DificultadSesiones, PatternTermOfTheListedCases) {
  // A pattern gives 2 * longest session in half-slots * 5, plus its element count / 5. For "2"
  // that is 2 * 4 * 5 + 1 / 5 = 40.2.
  EXPECT_FLOAT_EQ(Patron("2", ""), 40.2f);
  // The block in the connection pattern multiplies the same 40.2 by 50.
  EXPECT_FLOAT_EQ(Patron("2", "(11)"), 2010.0f);
  // A session of one and a half hours is 3 half-slots long, and the half hour multiplies the term
  // by 10: 30.2 becomes 302.
  EXPECT_FLOAT_EQ(Patron("1\xBD", ""), (2.0f * 3 * 5 + 1.0f / 5) * 10);
  EXPECT_FLOAT_EQ(Patron("", ""), 0.0f);
}

TEST(DificultadSesiones, MarksAreNotSessionLengths) {
  // "(11)": longest 2 half-slots, four elements, no half hour (')' is odd).
  EXPECT_FLOAT_EQ(Patron("(11)", ""), 2.0f * 2 * 5 + 4.0f / 5);
  // "2.1": longest 4, not the 46 of '.'.
  EXPECT_FLOAT_EQ(Patron("2.1", ""), 2.0f * 4 * 5 + 3.0f / 5);
}

// Checks that run the basic part and then set the available half-slots of
// every line, or fail.
struct ComprobadorFijo : Comprobador {
  int celdas = 40;
  int resultado = 1;
  int llamadas = 0;
  int Comprobaciones(Modelo& m, Preparacion& p, TrabajoNumeracion& t) override {
    ++llamadas;
    if (!resultado) return 0;
    // The loads must be computed first, because this call writes Celdas for each line; the fixed
    // value then replaces it.
    CargasNumeracion(m, p, t);
    for (auto& o : t.OrdenAsig) o.Celdas = celdas;
    return 1;
  }
};

float DificultadDe(const TrabajoNumeracion& t, int linea) {
  for (const auto& o : t.OrdenAsig)
    if (o.Linea == linea) return o.Dificultad;
  ADD_FAILURE() << "line " << linea << " not in the order";
  // NaN equals nothing, so the caller's float comparison fails as well instead of passing on a
  // made-up number.
  return NAN;
}

// The line asks for 4 hours, or 8 half-slots. The expected values fit 8 / available times a factor
// that grows with scarcity: 0.2 * 2, 0.5 * 10 and 1 * 20. With none available the result is 160,
// as if one were left.
struct CasoBase {
  int celdas;
  float base;
};

class BaseDificultad : public ::testing::TestWithParam<CasoBase> {};

TEST_P(BaseDificultad, HoursAgainstAvailableHalfSlots) {
  auto m = ModeloBase();
  Preparacion p;
  TrabajoNumeracion t;
  DatosLinea d;
  d.nhoras = "4";
  d.sesi = "";  // pattern term 0
  const int i = NuevaLinea(*m, d);
  ComprobadorFijo c;
  c.celdas = GetParam().celdas;
  ASSERT_EQ(Numerar(*m, p, t, &c), 1);
  EXPECT_FLOAT_EQ(DificultadDe(t, i), GetParam().base);
}

INSTANTIATE_TEST_SUITE_P(Casos, BaseDificultad,
                         ::testing::Values(CasoBase{40, 0.4f}, CasoBase{16, 5.0f}, CasoBase{8, 20.0f},
                                           CasoBase{0, 160.0f}));

TEST(Numerar, IndeterminateTeacherAndRoomAddHalfWithoutWarnings) {
  auto m = ModeloBase();
  Preparacion p;
  TrabajoNumeracion t;
  DatosLinea d;
  d.nhoras = "4";
  d.sesi = "";
  const int sola = NuevaLinea(*m, d);
  // The same data is changed step by step, so the third line has both the indeterminate teacher
  // and the indeterminate room.
  d.prof = "*";
  const int conjunto = NuevaLinea(*m, d);
  d.aula = "R*";
  const int ambos = NuevaLinea(*m, d);
  ComprobadorFijo c;
  ASSERT_EQ(Numerar(*m, p, t, &c), 1);
  // Subtracting the plain line cancels the shared hours term, leaving 0.5 for each indeterminate
  // entity.
  EXPECT_FLOAT_EQ(DificultadDe(t, conjunto) - DificultadDe(t, sola), 0.5f);
  EXPECT_FLOAT_EQ(DificultadDe(t, ambos) - DificultadDe(t, sola), 1.0f);
}

TEST(Numerar, ConnectionsAddTheirMemberCounts) {
  auto m = ModeloBase();
  Preparacion p;
  TrabajoNumeracion t;
  DatosLinea d;
  d.nhoras = "4";
  d.sesi = "";
  const int sola = NuevaLinea(*m, d);
  d.ncon = 3;
  const int ordinaria = NuevaLinea(*m, d);
  NuevaLinea(*m, d);
  NuevaLinea(*m, d);  // connection 3 has three members
  // Leaves the ordinary connection, so that the next lines count only for the flexible one.
  d.ncon = -1;
  d.nconflex = 5;
  d.nivel = 1;
  const int flexible = NuevaLinea(*m, d);
  NuevaLinea(*m, d);  // connection 5 has two
  ComprobadorFijo c;
  ASSERT_EQ(Numerar(*m, p, t, &c), 1);
  EXPECT_FLOAT_EQ(DificultadDe(t, ordinaria) - DificultadDe(t, sola), 3.0f);
  // An ordinary connection adds its number of members, 3 here; a flexible one adds twice its
  // number, 2 * 2 = 4.
  EXPECT_FLOAT_EQ(DificultadDe(t, flexible) - DificultadDe(t, sola), 4.0f);
}

TEST(Numerar, SortsAscendingWithFreeSlotsAmongTheLines) {
  auto m = ModeloBase();
  Preparacion p;
  TrabajoNumeracion t;
  const char* patrones[] = {"3", "1", "", "2", "11", "1", "21"};
  for (const char* pat : patrones) {
    DatosLinea d;
    d.sesi = pat;
    NuevaLinea(*m, d);
  }
  // A freed slot keeps its place in the order with the lowest difficulty; the list still has 7
  // entries.
  m->ListaAsig[2].Id = VACIO;  // a free slot
  ComprobadorFijo c;
  ASSERT_EQ(Numerar(*m, p, t, &c), 1);
  ASSERT_EQ(t.OrdenAsig.size(), 7u);
  std::vector<int> lineas;
  for (std::size_t k = 0; k < t.OrdenAsig.size(); ++k) {
    lineas.push_back(t.OrdenAsig[k].Linea);
    if (k > 0) {
      EXPECT_LE(t.OrdenAsig[k - 1].Dificultad, t.OrdenAsig[k].Dificultad);
    }
  }
  // The two "1" lines tie and may come in either order, so the sorted indices only show that each
  // line appears once; the ends are then checked by position.
  std::sort(lineas.begin(), lineas.end());
  EXPECT_EQ(lineas, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(t.OrdenAsig[0].Linea, 2);  // no pattern: the easiest
  EXPECT_EQ(t.OrdenAsig[6].Linea, 0);  // one three-hour session: the hardest
}

TEST(Numerar, FailedChecksFreeEveryArray) {
  auto m = ModeloBase();
  Preparacion p;
  AvisosGrabados av;
  p.avisos = &av;
  TrabajoNumeracion t;
  NuevaLinea(*m, DatosLinea{});
  // Left-over data shows that a failure empties arrays it did not fill itself.
  t.HorasClaseProfe.assign(3, 7);  // left from an earlier run
  ComprobadorFijo c;
  c.resultado = 0;
  EXPECT_EQ(Numerar(*m, p, t, &c), 0);
  EXPECT_EQ(c.llamadas, 1);
  EXPECT_TRUE(t.OrdenAsig.empty());
  EXPECT_TRUE(t.HorasClaseProfe.empty());
  EXPECT_TRUE(t.TrabajoAulas.empty());
  EXPECT_TRUE(t.CargaConex.empty());
  // The last status shown must be blank, so that no progress text stays behind after a failure.
  // Reading back() needs at least one recorded status.
  EXPECT_TRUE(av.estados.back().empty());
}

TEST(Numerar, KeepsTheGenerationArraysAndFreesTheLoads) {
  auto m = ModeloBase(2, 3, 4);
  Preparacion p;
  TrabajoNumeracion t;
  DatosLinea d;
  d.grup = "G2";
  d.prof = "T3";
  d.aula = "R1";
  d.nhoras = "3";
  d.sesi = "21";
  NuevaLinea(*m, d);
  m->ListaNomAsg[0].Pond = 2;
  // With no checker passed, the default checks run instead of the fake one.
  ASSERT_EQ(Numerar(*m, p, t), 1);
  EXPECT_EQ(t.TrabajoAulas.size(), 4u);
  EXPECT_EQ(t.TrabajoProfes.size(), 3u);
  // Hours are held in half-slots at the entity's index: 3 hours of T3 become 6 in the third place.
  EXPECT_EQ(t.HorasClaseProfe, (std::vector<int32_t>{0, 0, 6}));
  EXPECT_EQ(t.HorasClaseGrupo, (std::vector<int32_t>{0, 6}));
  EXPECT_EQ(t.HorasClaseAula, (std::vector<int32_t>{6, 0, 0, 0}));
  EXPECT_EQ(t.NivelPondGrupo[1], CargaPonderadaGrupo(*m, 1, 6));
  // The loads serve only to compute the difficulty and are released, unlike the hour arrays above.
  EXPECT_TRUE(t.CargaGrupo.empty());
  EXPECT_TRUE(t.CargaConex.empty());
  EXPECT_EQ(t.OrdenAsig.size(), 1u);
  EXPECT_EQ(m->ClavesPendientes, 1);  // the next key assignment recomputes
}

TEST(Numerar, AFailingKeyAssignmentStopsBeforeTheChecks) {
  auto m = ModeloBase();
  Preparacion p;
  TrabajoNumeracion t;
  DatosLinea d;
  d.ncon = 2;
  d.sesicon = "1";
  // So many members in one connection make the key assignment fail. The pending flag below makes
  // Numerar compute the keys anew, and zero calls show that the checker was never reached.
  for (int k = 0; k < 101; ++k) NuevaLinea(*m, d);
  m->ClavesPendientes = 1;
  ComprobadorFijo c;
  EXPECT_EQ(Numerar(*m, p, t, &c), 0);
  EXPECT_EQ(c.llamadas, 0);
}

}  // namespace

namespace {

// Lines with blocks, an ordinary and a flexible connection, an indeterminate
// teacher and a subjects-of-teachers row that gives two teachers groups.
std::unique_ptr<Modelo> Cargas() {
  auto m = ModeloBase(3, 3, 3);
  // Only G1 and G2 get this level and course, so the subject row further down matches them and not
  // G3.
  for (int g : {0, 1}) {
    text::copyToField(m->ListaGrupos[g].Nivel(), TRecurso::LON_NIVEL_G, "ESO");
    text::copyToField(m->ListaGrupos[g].Curso(), TRecurso::LON_CURSO_G, "1");
  }
  auto linea = [&](const char* asig, const char* grup, const char* prof, const char* aula, const char* nhoras,
                   const char* sesi, int ncon, int nconflex, int nivel, const char* sesicon) {
    DatosLinea d;
    d.asig = asig;
    d.grup = grup;
    d.prof = prof;
    d.aula = aula;
    d.nhoras = nhoras;
    d.sesi = sesi;
    d.ncon = ncon;
    d.nconflex = nconflex;
    d.nivel = nivel;
    d.sesicon = sesicon;
    return NuevaLinea(*m, d);
  };
  linea("MAT", "G1", "T1", "R1", "3", "21", -1, -1, -1, "");
  linea("LEN", "G2", "T2", "R2", "3", "21", 4, -1, -1, "1");
  const int libre = linea("MAT", "G1", "T1", "R1", "5", "5", -1, -1, -1, "");
  // The freed line still holds 5 hours for G1, T1 and R1, so any sum that forgets to skip free
  // slots comes out visibly wrong.
  m->ListaAsig[libre].Id = VACIO;
  linea("LEN", "G3", "T1", "R3", "2", "11", 4, -1, -1, "1");
  linea("MAT", "G2", "*", "", "2", "2", -1, -1, -1, "");
  linea("MAT", "G3", "T3", "R1", "2", "2", -1, 6, 1, "2");
  linea("LEN", "G1", "T2", "R2", "1", "1", -1, 6, 2, "1");
  TAsigProf& f = m->ListaAsigProf[0];
  f.Id = 0;
  f.IndNomAsg = 0;
  text::copyToField(f.Asig, "MAT");
  text::copyToField(f.Nivel, "ESO");
  text::copyToField(f.Curso, "1");
  text::copyToField(f.Pr[0], "T3");
  // The row gives T3 two groups and T1 one, adding hours that no line states for them by name.
  f.NGr[0] = 2;
  text::copyToField(f.Pr[1], "T1");
  f.NGr[1] = 1;
  m->NumAsigProf = 1;
  m->ListaNomAsg[0].Pond = 3;
  return m;
}

TEST(CargasNumeracion, LoadsOfEveryEntityInOnePassEqualTheMeasures) {
  auto m = Cargas();
  Preparacion p;
  ASSERT_EQ(Claves(*m, p), 1);
  TrabajoNumeracion t;
  HorasClaseTodas(*m, t);
  // HorasRecurso numbers the kinds 1 to 3 as group, teacher and room, hence the k - 1 when
  // indexing this table.
  const std::vector<int32_t>* horas[] = {&t.HorasClaseGrupo, &t.HorasClaseProfe, &t.HorasClaseAula};
  int distintas = 0;
  for (int k = 1; k <= 3; ++k) {
    ASSERT_EQ(horas[k - 1]->size(), 3u);
    for (int i = 0; i < 3; ++i) {
      const int32_t h = (*horas[k - 1])[static_cast<std::size_t>(i)];
      EXPECT_EQ(h, HorasRecurso(*m, k, i)) << "kind " << k << " slot " << i;
      distintas += h != 0;
    }
  }
  EXPECT_GE(distintas, 7);             // the case is not trivial
  // T3's own line gives 2 hours, or 4 half-slots, so anything above 4 has to come from the subject
  // row.
  EXPECT_GT(t.HorasClaseProfe[2], 4);  // T3 takes the rows' groups
  // The weighted levels are written into an array that has to be sized beforehand, one entry per
  // group.
  t.NivelPondGrupo.assign(3, 0);
  NivelesPonderados(*m, t);
  for (int g = 0; g < 3; ++g) {
    const auto i = static_cast<std::size_t>(g);
    EXPECT_EQ(t.NivelPondGrupo[i], CargaPonderadaGrupo(*m, g, t.HorasClaseGrupo[i])) << g;
  }
}

TEST(CargasNumeracion, AvailableHalfSlotsOfAConnectionMergeAllItsLines) {
  auto m = Cargas();
  Preparacion p;
  TrabajoNumeracion t;
  // Numerar is not used here, so the test sizes the order, free slot included, and the connection
  // loads itself.
  t.OrdenAsig.assign(static_cast<std::size_t>(m->NumAsig), TOrdenAsig{});
  t.CargaConex.assign(MAX_CONEXIONES, 0.0f);
  std::memset(m->ListaGrupos[2].Cuadro, 'x', 12);  // G3 loses its first day
  // Cell 20 lies on the second day, apart from the 12 cells taken from G3, so the two losses add
  // up without overlap.
  m->ListaProfes[1].Cuadro[20] = 'z';              // T2 one cell
  ASSERT_EQ(CargasNumeracion(*m, p, t), 1);
  for (int i = 0; i < m->NumAsig; ++i) {
    if (m->ListaAsig[i].Id == VACIO) continue;
    char cuadro[MAX_CELDAS];
    // Starts from an all-free grid, into which the restrictions of the line and of its whole
    // connection are merged.
    std::memset(cuadro, '.', sizeof cuadro);
    CuadroAsig(*m, m->ListaAsig[i], cuadro, 2);
    const TOrdenAsig& o = t.OrdenAsig[static_cast<std::size_t>(i)];
    EXPECT_EQ(o.Celdas, CeldasDisponibles(*m, cuadro, nullptr)) << i;
    EXPECT_EQ(o.Linea, i);
  }
  EXPECT_EQ(t.OrdenAsig[1].Celdas, 60 - 12 - 1);  // both lines of connection 4
  EXPECT_FLOAT_EQ(t.CargaConex[4], 2.0f);
  EXPECT_FLOAT_EQ(t.CargaConex[6], 2.0f);
  EXPECT_EQ(m->ClavesPendientes, 1);
}

}  // namespace
