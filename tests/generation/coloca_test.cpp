// Block placement: stepping over blocks, the relaxation passes, teacher sets.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "tests/generation/apoyo_generacion.h"

namespace vardes::prueba {
namespace {

// BloqueAnterior is expected to give the index just below the first session of the block it is
// asked about. Session 7 is the third of the block 5 to 7, so the answer is 4, and both sessions
// of the first block give -1. The checks rely on Nueva handing out consecutive indices, so the
// order of the Bloque calls matters.
TEST(Bloques, AnteriorSiguienteYEquivalentes) {
  Escenario e;
  const int mat = e.Materia("MAT");
  // The pattern's eight hours are split below into blocks of 2, 2, 1 and 3, giving unequal
  // neighbours to step over and compare.
  const int l = e.Linea(mat, e.Grupo("1A"), e.Profe("PEP"), -1, "8");
  const int otra = e.Linea(mat, e.Grupo("1B"), e.Profe("PEP"), -1, "2");
  e.Bloque(l, 2);     // 0, 1
  e.Bloque(l, 2);     // 2, 3
  e.Bloque(l, 1);     // 4
  e.Bloque(l, 3);     // 5, 6, 7
  e.Bloque(otra, 2);  // 8, 9
  const Modelo& m = e.m;
  EXPECT_EQ(BloqueAnterior(m, 0), -1);
  EXPECT_EQ(BloqueAnterior(m, 1), -1);
  EXPECT_EQ(BloqueAnterior(m, 3), 1);
  EXPECT_EQ(BloqueAnterior(m, 4), 3);
  EXPECT_EQ(BloqueAnterior(m, 7), 4);
  // A negative index comes back unchanged, so a walk that has already run off the start stays
  // there.
  EXPECT_EQ(BloqueAnterior(m, -5), -5);
  EXPECT_EQ(BloqueSiguiente(m, 1), 3);  // the next block has two sessions
  EXPECT_EQ(BloqueSiguiente(m, 3), 5);  // the next block has one
  EXPECT_EQ(BloqueSiguiente(m, -1), -1);
  EXPECT_EQ(BloquesEquivalentes(m, 0, 2), 1);
  EXPECT_EQ(BloquesEquivalentes(m, 1, 3), 1);
  EXPECT_EQ(BloquesEquivalentes(m, 0, 0), 1);
  // A block of two hours and one of one hour of the same line are not alike,
  // whichever way they are compared.
  EXPECT_EQ(BloquesEquivalentes(m, 0, 4), 0);
  EXPECT_EQ(BloquesEquivalentes(m, 4, 0), 0);
  EXPECT_EQ(BloquesEquivalentes(m, 1, 4), 0);
  EXPECT_EQ(BloquesEquivalentes(m, 5, 0), 0);  // three hours against two
  EXPECT_EQ(BloquesEquivalentes(m, 0, 5), 0);
  EXPECT_EQ(BloquesEquivalentes(m, 0, 8), 0);  // another line
  EXPECT_EQ(BloquesEquivalentes(m, -1, 0), 0);
}

// Sets the window from the parameters, as the window's creation does.
void Ventana(Generador& g) {
  // Tests that change Ajustes.Parametros do it before this call, because the window takes its
  // values from them here.
  g.FormCreate();
}

// A line of pattern "211" whose two-hour block has a single legal cell (day 1,
// hours 1-2) while its one-hour blocks may also go to the first hour of days
// 2 and 3. `ocupada`: the first one-hour block already stands in that cell.
struct Patron211 {
  // Hours and days count from 0 in the code, so the double's only cell is day 0, hours 0 and 1.
  // The four open hours match the line's four hours exactly: once the double is in, the two
  // singles must take the first hour of days 1 and 2.
  Escenario e;
  int dos = -1, uno = -1, otro = -1;
  explicit Patron211(bool ocupada) {
    const int l = e.Linea(e.Materia("MAT"), e.Grupo("1A"), e.Profe("PEP"), -1, "211");
    char* cuadro = e.m.ListaAsig[l].Cuadro;
    // Linea leaves the whole Cuadro at '.', so every hour is closed with 'z' first and only four
    // are opened again. The two-hour block needs two adjacent open hours, which day 0 alone
    // offers.
    std::memset(cuadro, 'z', MAX_CELDAS);
    e.Codigo(cuadro, 0, 0, '.');
    e.Codigo(cuadro, 0, 1, '.');
    e.Codigo(cuadro, 1, 0, '.');
    e.Codigo(cuadro, 2, 0, '.');
    dos = e.Bloque(l, 2);
    uno = e.Bloque(l);
    otro = e.Bloque(l);
    if (ocupada) e.Poner(uno, 0, 0);
  }
};

TEST(ColocaSesion, UnBloqueDeDosHorasDesplazaAlDeUnaDeSuLinea) {
  Patron211 p(true);
  AnfitrionPrueba h;
  Generador gen(p.e.m, h);
  gen.Ajustes.Parametros.Potencia = 2;
  Ventana(gen);
  // ColocaSesion is called directly, without Ejecutar, so the test sets this state by hand.
  gen.Estado.Poniendo = 1;
  EXPECT_EQ(gen.ColocaSesion(p.dos, -1), 1);
  EXPECT_EQ(p.e.m.ListaSesiones[p.dos].Inicio, p.e.Celda(0, 0));
  // Celda(1, 0) is 1 * 6 * 2 = 12, the first cell of day 1. A start of 12 or more proves that the
  // single left day 0 and was placed again; a single that was only taken out would have -1.
  EXPECT_GE(p.e.m.ListaSesiones[p.uno].Inicio, p.e.Celda(1, 0));
  EXPECT_TRUE(RejillasCoherentes(p.e.m));
}

// The same line goes through a full run, from an empty week and from one where a single blocks the
// double, with three seeds each, so that success does not hang on one random order.
TEST(ColocaSesion, UnaLineaDosUnoUnoSeColocaEntera) {
  for (const bool ocupada : {false, true}) {
    for (const uint64_t semilla : {1u, 2u, 3u}) {
      Patron211 p(ocupada);
      AnfitrionPrueba h;
      Generador gen(p.e.m, h);
      gen.Ajustes.Parametros.Potencia = 3;
      gen.Ajustes.Parametros.TiempoParada = 0;
      gen.IniciarAzar(semilla);
      gen.Ajustes.ModoGeneracion = std::string(ModoPonerNoColocadas);
      gen.FormCreate();
      gen.Ejecutar();
      EXPECT_TRUE(gen.Estado.Terminada);
      // dos + 1 is the second session of the two-hour block. Nueva starts sessions at -1, so any
      // hour left unplaced fails here.
      for (const int s : {p.dos, p.dos + 1, p.uno, p.otro})
        EXPECT_GE(p.e.m.ListaSesiones[s].Inicio, 0) << "session " << s << " ocupada " << ocupada;
      EXPECT_EQ(gen.Estado.Metricas.BloquesFallidos, 0u);
      EXPECT_TRUE(RejillasCoherentes(p.e.m));
    }
  }
}

// The parameters open several relaxation levels, yet a block that fits at the strictest one must
// be placed in a single pass, without touching the rest.
TEST(ColocaSesion, UnBloqueQueCabeSeColocaEnLaPrimeraPasada) {
  Escenario e;
  const int s = e.Bloque(e.Linea(e.Materia("MAT"), e.Grupo("1A"), e.Profe("PEP")));
  AnfitrionPrueba h;
  Generador gen(e.m, h);
  gen.Ajustes.Parametros.PonderacionDesde = 1;
  gen.Ajustes.Parametros.ContiguidadDesde = 2;
  gen.Ajustes.Parametros.PreferenciasDesde = 1;
  gen.Ajustes.Parametros.Potencia = 6;
  Ventana(gen);
  gen.Estado.Poniendo = 1;
  EXPECT_EQ(gen.ColocaSesion(s, -1), 1);
  EXPECT_GE(e.m.ListaSesiones[s].Inicio, 0);
  EXPECT_EQ(gen.Estado.Metricas.PasadasRecurre, 1u);
  EXPECT_EQ(gen.Estado.EstadoGeneracion, GenEnMarcha);
}

TEST(ColocaSesion, UnBloqueImposibleRecorreTodosLosNiveles) {
  Escenario e;
  const int l = e.Linea(e.Materia("MAT"), e.Grupo("1A"), e.Profe("PEP"));
  const int s = e.Bloque(l);
  // The codes belong to the line and not to its sessions, so closing the week after the block was
  // made still leaves it without a legal cell.
  std::memset(e.m.ListaAsig[l].Cuadro, 'z', MAX_CELDAS);
  AnfitrionPrueba h;
  Generador gen(e.m, h);
  ParametrosGeneracion& p = gen.Ajustes.Parametros;
  p.PonderacionDesde = 1;
  p.AlternanciaDesde = 2;
  p.ContiguidadDesde = 2;
  p.PreferenciasDesde = 1;
  p.MinimoSesionesProf = 1;
  p.Potencia = 6;
  Ventana(gen);
  gen.Estado.Poniendo = 1;
  EXPECT_EQ(gen.ColocaSesion(s, -1), 0);
  // The levels multiply. The first five parameters, set to 1, 2, 2, 1 and 1, give one level more
  // than their value, and Potencia gives its own 6: 2 * 3 * 3 * 2 * 2 * 6 = 432 passes.
  EXPECT_EQ(gen.Estado.Metricas.PasadasRecurre, 2u * 3 * 3 * 2 * 2 * 6);
  EXPECT_EQ(gen.Estado.EstadoGeneracion, GenParada);
  EXPECT_EQ(gen.Estado.BloquesNodos, 0);
  ASSERT_EQ(gen.Estado.CausasFallidas.size(), 1u);
  // The cause is counted once for the block, not once for each of the 432 passes.
  EXPECT_EQ(gen.Estado.CausasFallidas[0].second[CausaSinCeldas], 1u);
}

TEST(ColocaSesion, UnFalloSoloCambiaAulasYProfesoresElegidos) {
  Escenario e(1, 3);
  const int g = e.Grupo("1A");
  std::vector<int> puestas;
  for (int k = 0; k < 3; ++k) {
    const int s = e.Bloque(e.Linea(e.Materia("M"), g, e.Profe(("P" + std::to_string(k)).c_str())));
    e.Poner(s, 0, k);
    // The three fixed sessions fill the group's only three hours, so the fourth session can
    // neither find a free cell nor win one by displacement.
    e.m.ListaSesiones[s].Marcas = MARCA_FIJA;
  }
  e.Aula("R1");
  const int s = e.Bloque(e.Linea(e.Materia("N"), g, e.Profe("Q"), VARIOS, "1", "R*"));
  e.m.ListaSesiones[s].IndAulaElegida = 0;
  const FotoSolucion antes(e.m);
  AnfitrionPrueba h;
  Generador gen(e.m, h);
  gen.Ajustes.Parametros.Potencia = 4;
  Ventana(gen);
  gen.Estado.Poniendo = 1;
  EXPECT_EQ(gen.ColocaSesion(s, -1), 0);
  FotoSolucion despues(e.m);
  EXPECT_EQ(despues.aulas[std::size_t(s)], VACIO);
  // The cleared room choice is the one difference allowed. Putting the old value back lets a
  // single comparison cover starts, teachers, marks and grids.
  despues.aulas[std::size_t(s)] = antes.aulas[std::size_t(s)];
  EXPECT_TRUE(despues == antes);
}

// ---------------------------------------------------------------------------
// Teacher sets

struct Conjunto {
  // Row 0 of the teacher sets has T1, T2 and T3 as members, in that order, with NGr 1 each.
  // NGrUsados beside it counts the lines a member has taken.
  Escenario e;
  int fila = 0;
  int t1, t2, t3;
  Conjunto() {
    t1 = e.Profe("T1");
    t2 = e.Profe("T2");
    t3 = e.Profe("T3");
    TAsigProf& r = e.m.ListaAsigProf[0];
    r.Id = 0;
    r.IndProfes[0] = t1;
    r.IndProfes[1] = t2;
    r.IndProfes[2] = t3;
    r.NGr[0] = r.NGr[1] = r.NGr[2] = 1;
    e.m.NumAsigProf = 1;
  }
  int Linea(int grupo, int profe, int aula = -1, const char* horas = "1", int16_t ncon = int16_t(VACIO)) {
    const int l = e.Linea(e.Materia("MAT"), grupo, profe, aula, horas);
    // The connection number must be on the line before its sessions are made, because Nueva copies
    // NCon into them.
    e.m.ListaAsig[l].NCon = ncon;
    return l;
  }
  // Call this after making the sessions: it ties those from `desde` to the last one made to the
  // row, and sessions made later are not reached.
  void Fila(int desde) {
    for (int i = desde; i < e.sesiones; ++i) e.m.ListaSesiones[i].IndAsigProf = fila;
  }
};

TEST(ProfesoresConjunto, CadaLineaDeLaConexionTomaElSiguienteMiembro) {
  Conjunto c;
  const int l1 = c.Linea(c.e.Grupo("1A"), VARIOS, -1, "1", 7);
  const int l2 = c.Linea(c.e.Grupo("1B"), VARIOS, -1, "1", 7);
  const int s = c.e.Columna({l1, l2});
  c.Fila(s);
  AnfitrionPrueba h;
  Generador gen(c.e.m, h);
  EXPECT_EQ(gen.ElegirProfesoresConjunto(s, 0), 1);
  EXPECT_EQ(c.e.m.ListaSesiones[s].IndProfeElegido, c.t1);
  EXPECT_EQ(c.e.m.ListaSesiones[s + 1].IndProfeElegido, c.t2);
  EXPECT_EQ(c.e.m.ListaAsigProf[0].NGrUsados[0], 1);
  EXPECT_EQ(c.e.m.ListaAsigProf[0].NGrUsados[1], 1);
}

TEST(ProfesoresConjunto, UnProfesorDeLaMismaColumnaSoloSiCompartenAula) {
  for (bool mismaAula : {false, true}) {
    Conjunto c;
    // With room for five lines, T1 cannot be passed over for having its quota used up; only the
    // clash within the column decides.
    c.e.m.ListaAsigProf[0].NGr[0] = 5;
    const int r1 = c.e.Aula("R1"), r2 = c.e.Aula("R2");
    const int l1 = c.Linea(c.e.Grupo("1A"), c.t1, r1, "1", 7);
    const int l2 = c.Linea(c.e.Grupo("1B"), VARIOS, mismaAula ? r1 : r2, "1", 7);
    const int s = c.e.Columna({l1, l2});
    c.Fila(s);
    AnfitrionPrueba h;
    Generador gen(c.e.m, h);
    gen.ElegirProfesoresConjunto(s + 1, 0);
    // T1 already teaches the first line at that same time. In the same room T1 can take both
    // groups at once; in another room the choice must move on to T2.
    EXPECT_EQ(c.e.m.ListaSesiones[s + 1].IndProfeElegido, mismaAula ? c.t1 : c.t2) << mismaAula;
  }
}

// Each used counter equals the number of lines whose placed sessions its
// member teaches.
void ComprobarContadores(const Modelo& m) {
  std::map<std::pair<int, int>, int> lineas;  // (row, teacher) -> lines
  std::map<int, int> profeDe;
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    const TSesion& z = m.ListaSesiones[i];
    // Lines with a teacher of their own and unplaced sessions do not count towards a set.
    if (!SesionReal(z) || z.IndProfe != VARIOS || z.Inicio < 0) continue;
    ASSERT_LT(z.IndProfeElegido, VARIOS) << "placed session " << i << " without a member";
    // The first placed session of a line records its teacher and counts the line; later ones are
    // only compared with that record. A line of 21 placed sessions therefore adds 1, not 21.
    auto [it, nueva] = profeDe.try_emplace(z.IndAsig, z.IndProfeElegido);
    EXPECT_EQ(it->second, z.IndProfeElegido) << "line " << z.IndAsig << " with two members";
    if (nueva) ++lineas[{z.IndAsigProf, z.IndProfeElegido}];
  }
  for (int r = 0; r < m.NumAsigProf; ++r)
    for (int k = 0; k < NUM_PR; ++k) {
      const int t = m.ListaAsigProf[r].IndProfes[k];
      if (t == VACIO) continue;
      // A member without lines is missing from the map, and the lookup then yields 0, so counters
      // that were not given back are caught too.
      EXPECT_EQ(int(m.ListaAsigProf[r].NGrUsados[k]), (lineas[{r, t}])) << "row " << r << " member " << k;
    }
}

TEST(ProfesoresConjunto, UnBloqueEquivalenteColocadoPrestaSuProfesor) {
  Conjunto c;
  c.e.Bloque(c.Linea(c.e.Grupo("1B"), c.t3));  // index 0: the chain stops above it
  const int l = c.Linea(c.e.Grupo("1A"), VARIOS, -1, "2");
  const int s1 = c.e.Bloque(l), s2 = c.e.Bloque(l);
  c.Fila(s1);
  AnfitrionPrueba h;
  Generador gen(c.e.m, h);
  Ventana(gen);
  gen.Estado.Poniendo = 1;
  // The second block (the highest index) first, as a walk goes.
  ASSERT_EQ(gen.ColocaSesion(s2, -1), 1);
  ASSERT_GE(c.e.m.ListaSesiones[s1].Inicio, 0) << "the line's other block goes in the same pass";
  EXPECT_EQ(c.e.m.ListaSesiones[s1].IndProfeElegido, c.t1);
  EXPECT_EQ(c.e.m.ListaSesiones[s2].IndProfeElegido, c.t1);
  // Only s1 is taken out, so s2 still holds T1 for the line. T1's quota of 1 is already used by
  // this same line, and s1 must get T1 back without being counted again.
  QuitarSesion(c.e.m, s1);
  ASSERT_EQ(gen.ColocaSesion(s1, -1), 1);
  EXPECT_EQ(c.e.m.ListaSesiones[s1].IndProfeElegido, c.t1);
  ComprobarContadores(c.e.m);
  EXPECT_TRUE(RejillasCoherentes(c.e.m));
}

TEST(ProfesoresConjunto, UnaPrimeraPasadaFallidaDevuelveTodosSusBloques) {
  // A line of 25 one-hour blocks whose first member can only teach 21 hours:
  // the first pass places 21 blocks and fails; all 21 come out and their
  // member is given back before the final pass.
  Conjunto c;
  const int l = c.Linea(c.e.Grupo("1A"), VARIOS, -1, "25");
  c.e.m.ListaAsig[l].Tipo = 'B';
  const int primera = c.e.sesiones;
  for (int k = 0; k < 25; ++k) c.e.m.ListaSesiones[c.e.Bloque(l)].Tipo = 'B';
  c.Fila(primera);
  // Hours 21 to 29 of the 30-hour week are closed to T1: the last three of day 3 and the whole of
  // day 4. That leaves 21 hours for 25 blocks.
  for (int d = 0; d < 5; ++d)
    for (int hh = 0; hh < 6; ++hh)
      if (d * 6 + hh >= 21) c.e.Codigo(c.e.m.ListaProfes[c.t1].Cuadro, d, hh, 'z');
  AnfitrionPrueba h;
  Generador gen(c.e.m, h);
  Ventana(gen);
  gen.Estado.Poniendo = 1;
  std::vector<int> colocadasPorPasada;
  int antes = 0;
  // At each pump the hook counts the placed blocks and records the count whenever it has fallen. A
  // clean withdrawal goes from 21 straight to 0; if one block stayed behind, the first record
  // would be 1.
  h.alBombear = [&](Generador&) {
    int n = 0;
    for (int i = primera; i < primera + 25; ++i) n += c.e.m.ListaSesiones[i].Inicio >= 0;
    if (n < antes) colocadasPorPasada.push_back(n);
    antes = n;
  };
  // Pumping at the shortest interval lets the hook see the drop between passes before new
  // placements hide it.
  gen.Ajustes.IntervaloBombeo = 1;
  EXPECT_EQ(gen.ColocaSesion(primera + 24, -1), 0);
  ASSERT_FALSE(colocadasPorPasada.empty());
  EXPECT_EQ(colocadasPorPasada[0], 0) << "blocks of the failed first pass stayed placed";
  ComprobarContadores(c.e.m);
  EXPECT_TRUE(RejillasCoherentes(c.e.m));
}

TEST(Reagrupar, SoloEnUnaGeneracionCompletaYSinDistribucionFija) {
  Escenario e;
  const int l = e.Linea(e.Materia("MAT"), e.Grupo("1A"), e.Profe("PEP"));
  const int s = e.Columna({l});
  e.m.ListaSesiones[s].NConFlex = 5;
  e.m.ListaConexiones[5].Matriz = std::make_unique<TCeldaConex[]>(8);
  e.m.ListaConexiones[5].Filas = 1;
  e.m.ListaConexiones[5].Columnas = 2;
  AnfitrionPrueba h;
  ServiciosNucleo serv;
  int llamadas = 0;
  // The stub reports success without changing the connection, so no attempt brings anything new.
  // It would go on for 99 calls, which shows that the limit of six comes from the generator.
  serv.ReorganizarConexion = [&](Modelo&, int) { return ++llamadas < 100 ? 1 : 0; };
  Generador gen(e.m, h, serv);
  gen.Ajustes.ModoGeneracion = std::string(ModoPonerNoColocadas);
  EXPECT_EQ(gen.ReagruparConexion(s), 0);
  // The mode is now the full one, so the fixed distribution alone must cause the refusal. The next
  // step lifts that and leaves only the placed block as an obstacle.
  e.m.ListaConexiones[5].TipoDistrib = 2;
  gen.Ajustes.ModoGeneracion = std::string(ModoPonerTodas);
  EXPECT_EQ(gen.ReagruparConexion(s), 0);
  e.m.ListaConexiones[5].TipoDistrib = 1;
  e.Poner(s, 0, 0);
  EXPECT_EQ(gen.ReagruparConexion(s), 0) << "a connection with placed blocks is not rewritten";
  EXPECT_EQ(llamadas, 0);
  QuitarSesion(e.m, s);
  EXPECT_EQ(gen.ReagruparConexion(s), 0);  // nothing new for the block
  EXPECT_EQ(llamadas, 6) << "at most six groupings are tried";
}

}  // namespace
}  // namespace vardes::prueba

namespace vardes::prueba {
namespace {

TEST(ProfesoresConjunto, UnaLineaConSesionesColocadasConservaSuProfesor) {
  Conjunto c;
  const int l = c.Linea(c.e.Grupo("1A"), VARIOS, -1, "3");
  const int doble = c.e.Bloque(l, 2);
  const int suelta = c.e.Bloque(l);
  c.Fila(doble);
  // T2 is chosen on purpose, since a fresh choice would begin with T1. The placed block has one
  // hour and the other two, so they are not equivalent and the teacher must be carried over
  // through the line.
  c.e.m.ListaSesiones[suelta].IndProfeElegido = c.t2;
  c.e.Poner(suelta, 0, 0);
  // Poner bypasses the teacher choice, so the test enters the line in T2's counter itself. It must
  // still be 1 afterwards, as the line was already counted.
  c.e.m.ListaAsigProf[0].NGrUsados[1] = 1;
  AnfitrionPrueba h;
  Generador gen(c.e.m, h);
  gen.ElegirProfesoresConjunto(doble, 0);
  EXPECT_EQ(c.e.m.ListaSesiones[doble].IndProfeElegido, c.t2);
  EXPECT_EQ(c.e.m.ListaSesiones[doble + 1].IndProfeElegido, c.t2);
  EXPECT_EQ(c.e.m.ListaSesiones[suelta].IndProfeElegido, c.t2);
  EXPECT_EQ(c.e.m.ListaAsigProf[0].NGrUsados[0], 0);
  EXPECT_EQ(c.e.m.ListaAsigProf[0].NGrUsados[1], 1);
  EXPECT_TRUE(RejillasCoherentes(c.e.m));
}

// The sessions are 1 (abajo), 2 (fija) and 3 (arriba), and the pass walks down from 3. It takes T1
// from the fixed block, stops there and still reports success, leaving 1 unplaced.
TEST(ProfesoresConjunto, LaPasadaNoMueveUnBloqueFijoDeLaLinea) {
  Conjunto c;
  c.e.Bloque(c.Linea(c.e.Grupo("1B"), c.t3));  // index 0
  const int l = c.Linea(c.e.Grupo("1A"), VARIOS, -1, "3");
  const int abajo = c.e.Bloque(l);
  const int fija = c.e.Bloque(l);
  const int arriba = c.e.Bloque(l);
  c.Fila(abajo);
  c.e.m.ListaSesiones[fija].IndProfeElegido = c.t1;
  c.e.Poner(fija, 2, 3);
  c.e.m.ListaSesiones[fija].Marcas = MARCA_FIJA;
  AnfitrionPrueba h;
  Generador gen(c.e.m, h);
  Ventana(gen);
  gen.Estado.Poniendo = 1;
  EXPECT_EQ(gen.ColocaSesion(arriba, -1), 1);
  EXPECT_GE(c.e.m.ListaSesiones[arriba].Inicio, 0);
  EXPECT_EQ(c.e.m.ListaSesiones[fija].Inicio, c.e.Celda(2, 3));
  EXPECT_EQ(c.e.m.ListaSesiones[abajo].Inicio, -1) << "the pass stops at the fixed block";
  EXPECT_EQ(c.e.m.ListaSesiones[arriba].IndProfeElegido, c.t1);
  ComprobarContadores(c.e.m);
  EXPECT_TRUE(RejillasCoherentes(c.e.m));
}

}  // namespace
}  // namespace vardes::prueba
