// The displacement search: candidate order, the never-return and depth rules,
// and the exact undo of a branch.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "tests/generation/apoyo_generacion.h"

namespace vardes::prueba {
namespace {

// Reduces a candidate list to its sequence of days. Neighbouring cells of the same day count once,
// but a day that came back later would appear again, so a list that mixes days fails the
// comparisons. Reading stops at the first negative entry, or after a full week when the list has
// none.
std::vector<int> OrdenDias(const Modelo& m, const int32_t* lista) {
  std::vector<int> dias;
  for (int k = 0; k < m.CeldasSemana() && lista[k] >= 0; ++k) {
    const int d = lista[k] / m.CeldasDia();
    if (dias.empty() || dias.back() != d) dias.push_back(d);
  }
  return dias;
}

// The first call creates the table with its entries zeroed; later calls change one line's weekly
// count and keep the rest, so a test can alter the count between two orderings.
void Claves(Modelo& m, int linea, int sesionesSemana) {
  if (!m.ListaClavesAsig) m.ListaClavesAsig = std::make_unique<TClaveAsig[]>(MaxAsig + RESERVA_LISTAS);
  m.ListaClavesAsig[linea].SesionesSemana = sesionesSemana;
}

TEST(OrdenCandidatos, CincoDiasYTresSesionesEmpiezanElLunesDeDosEnDos) {
  Escenario e;
  const int t = e.Profe("PEP");
  const int l = e.Linea(e.Materia("MAT"), e.Grupo("1A"), t, -1, "3");
  const int s = e.Bloque(l);
  // The teacher's least loaded day would be Thursday.
  for (int d : {0, 1, 2, 4}) e.Poner(e.Bloque(e.Linea(e.Materia("X"), e.Grupo("G"), t)), d, 0);
  // With three weekly sessions the teacher's load plays no part: the walk starts on Monday and
  // advances two days modulo five, 0, 2, 4, then 6 gives 1, then 3.
  Claves(e.m, l, 3);
  AnfitrionPrueba h;
  Generador gen(e.m, h);
  int32_t lista[MAX_CELDAS];
  gen.OrdenarHuecosCandidatos(s, lista);
  EXPECT_EQ(OrdenDias(e.m, lista), (std::vector<int>{0, 2, 4, 1, 3}));
  // With two sessions the walk starts on the least loaded day, 3, and keeps the same step: 3, then
  // 5 gives 0, then 2, 4, 1.
  Claves(e.m, l, 2);
  gen.OrdenarHuecosCandidatos(s, lista);
  EXPECT_EQ(OrdenDias(e.m, lista), (std::vector<int>{3, 0, 2, 4, 1}));
}

TEST(OrdenCandidatos, SeisDiasDesdeElMartes) {
  Escenario e(6, 6);
  const int t = e.Profe("PEP");
  const int s = e.Bloque(e.Linea(e.Materia("MAT"), e.Grupo("1A"), t));
  // One lesson on Monday leaves that day the most loaded. With six days a step of two from 1 would
  // come back to 1 after 5, so the other half of the week follows from 2: 1, 3, 5, then 2, 4, 0.
  e.Poner(e.Bloque(e.Linea(e.Materia("X"), e.Grupo("G"), t)), 0, 3);
  AnfitrionPrueba h;
  Generador gen(e.m, h);
  int32_t lista[MAX_CELDAS];
  gen.OrdenarHuecosCandidatos(s, lista);
  EXPECT_EQ(OrdenDias(e.m, lista), (std::vector<int>{1, 3, 5, 2, 4, 0}));
}

TEST(OrdenCandidatos, PorCodigoYLibresDesdeUnPuntoAlAzar) {
  Escenario e;
  const int l = e.Linea(e.Materia("MAT"), e.Grupo("1A"), e.Profe("PEP"));
  const int s = e.Bloque(l);
  Claves(e.m, l, 3);
  char* c = e.m.ListaAsig[l].Cuadro;
  e.Codigo(c, 0, 0, 'x');
  e.Codigo(c, 0, 1, 'p');
  e.Codigo(c, 0, 2, 'o');
  e.Codigo(c, 0, 5, 'z');
  // Closing the other four days leaves five usable cells, all on Monday, so the expected list is
  // five entries and the -1 that ends it.
  for (int d = 1; d < 5; ++d) e.CodigoDia(c, d, 'z');
  AnfitrionPrueba h;
  Generador gen(e.m, h);
  gen.IniciarAzar(7);
  int32_t lista[MAX_CELDAS];
  gen.OrdenarHuecosCandidatos(s, lista);
  EXPECT_EQ(lista[0], e.Celda(0, 2));  // obligatory first
  // The two free cells are compared as a set because the random starting point decides which of
  // them comes first.
  const std::set<int> libres{lista[1], lista[2]};
  EXPECT_EQ(libres, (std::set<int>{e.Celda(0, 3), e.Celda(0, 4)}));
  EXPECT_EQ(lista[3], e.Celda(0, 1));  // then undesired, then prohibited
  EXPECT_EQ(lista[4], e.Celda(0, 0));
  EXPECT_EQ(lista[5], -1);  // never an absolutely prohibited cell
}

TEST(OrdenCandidatos, LibresEnPosicionesParesDandoLaVuelta) {
  Escenario e;
  const int l = e.Linea(e.Materia("MAT"), e.Grupo("1A"), e.Profe("PEP"));
  const int s = e.Bloque(l);
  Claves(e.m, l, 3);
  AnfitrionPrueba h;
  std::vector<std::vector<int32_t>> vistas;
  // Seed 11 appears twice to compare two fresh generators; the other seeds vary the starting point
  // while the checks inside the loop must still hold.
  for (uint64_t semilla : {11u, 11u, 12u, 13u}) {
    Generador gen(e.m, h);
    gen.IniciarAzar(semilla);
    int32_t lista[MAX_CELDAS];
    gen.OrdenarHuecosCandidatos(s, lista);
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(lista[k] % 2, 0);
      EXPECT_EQ(lista[k] / 12, 0);
      if (k > 0) {
        // Adding 12 before the modulo accepts the wrap at the end of the day: from cell 10 to cell
        // 0 it gives (0 - 10 + 12) % 12 = 2, the same step as from 0 to 2.
        EXPECT_EQ((lista[k] - lista[k - 1] + 12) % 12, 2);
      }
    }
    // Monday's six starts fill entries 0 to 5, so entry 6 must already belong to the second day of
    // the walk, Wednesday.
    EXPECT_EQ(lista[6] / 12, 2);
    vistas.emplace_back(lista, lista + 30);
  }
  EXPECT_EQ(vistas[0], vistas[1]);  // the same seed, the same order
}

TEST(OrdenCandidatos, BloquesQueNoCabenEnElDia) {
  Escenario e;
  const int l = e.Linea(e.Materia("MAT"), e.Grupo("1A"), e.Profe("PEP"), -1, "3");
  const int s = e.Bloque(l, 3);
  AnfitrionPrueba h;
  Generador gen(e.m, h);
  int32_t lista[MAX_CELDAS];
  gen.OrdenarHuecosCandidatos(s, lista);
  int n = 0;
  for (int k = 0; k < e.m.CeldasSemana() && lista[k] >= 0; ++k, ++n)
    EXPECT_LE(lista[k] % 12, 6) << "a three-hour block starting at " << lista[k];
  // An hour takes two cells, so a three-hour block needs six of the day's twelve and can start at
  // 0, 2, 4 or 6: four starts on each of five days.
  EXPECT_EQ(n, 5 * 4);
}

// A block whose teacher can only teach on Monday at 8, where another block
// of its group stands that could go elsewhere.
struct UnicoHueco {
  Escenario e;
  int s = -1, otro = -1;
  UnicoHueco() {
    const int g = e.Grupo("1A"), t = e.Profe("PEP");
    s = e.Bloque(e.Linea(e.Materia("MAT"), g, t));
    otro = e.Bloque(e.Linea(e.Materia("FIS"), g, e.Profe("OTRO")));
    // The whole week is closed first and Monday's first hour reopened afterwards; in the other
    // order the day loop would overwrite the one open cell.
    for (int d = 0; d < 5; ++d) e.CodigoDia(e.m.ListaProfes[t].Cuadro, d, 'z');
    e.Codigo(e.m.ListaProfes[t].Cuadro, 0, 0, '.');
  }
};

TEST(Recurre, EnProfundidadCeroNoDesplaza) {
  UnicoHueco u;
  u.e.Poner(u.otro, 0, 0);
  AnfitrionPrueba h;
  Generador gen(u.e.m, h);
  gen.Estado.Poniendo = 1;
  gen.Ajustes.Parametros.Potencia = 1;
  // The only open cell is taken by the group's other block, and with this power the search may not
  // move it, so the call fails and both blocks stay as they were.
  EXPECT_EQ(gen.Coloca(u.s, -1), 0);
  EXPECT_EQ(u.e.m.ListaSesiones[u.s].Inicio, -1);
  EXPECT_EQ(u.e.m.ListaSesiones[u.otro].Inicio, 0);
  gen.Ajustes.Parametros.Potencia = 2;
  EXPECT_EQ(gen.Coloca(u.s, -1), 1);
  EXPECT_EQ(u.e.m.ListaSesiones[u.s].Inicio, 0);
  // The displaced block must still be placed, at a cell other than the one it gave up; a bare
  // check for "not 0" would also accept -1.
  EXPECT_GT(u.e.m.ListaSesiones[u.otro].Inicio, 0);
  EXPECT_TRUE(RejillasCoherentes(u.e.m));
  EXPECT_EQ(gen.Estado.BloquesNodos, 0);
  // One pass for the call with power 1 and two for the call with power 2 make three.
  EXPECT_EQ(gen.Estado.Metricas.PasadasRecurre, 3u);
}

TEST(Recurre, NuncaVuelveDeDondeVino) {
  UnicoHueco u;
  // The other block is left unplaced, so cell 0 is free and the first refusal can come only from
  // the second argument, the cell to avoid; -1 names none.
  AnfitrionPrueba h;
  Generador gen(u.e.m, h);
  gen.Estado.Poniendo = 1;
  gen.Ajustes.Parametros.Potencia = 3;
  EXPECT_EQ(gen.Coloca(u.s, 0), 0);  // its only cell is the one it came from
  EXPECT_EQ(gen.Coloca(u.s, -1), 1);
  EXPECT_EQ(u.e.m.ListaSesiones[u.s].Inicio, 0);
}

TEST(Recurre, UnBloqueYaEnElArbolNoSeDesplazaOtraVez) {
  // Two blocks of one group that can only be at Monday 8 or 9: placing a third
  // there would have to move one of them back through the tree.
  Escenario e(1, 2);
  const int g = e.Grupo("1A");
  const int a = e.Bloque(e.Linea(e.Materia("A"), g, e.Profe("PA")));
  const int b = e.Bloque(e.Linea(e.Materia("B"), g, e.Profe("PB")));
  const int c = e.Bloque(e.Linea(e.Materia("C"), g, e.Profe("PC")));
  e.Poner(a, 0, 0);
  e.Poner(b, 0, 1);
  const FotoSolucion antes(e.m);
  AnfitrionPrueba h;
  Generador gen(e.m, h);
  gen.Estado.Poniendo = 1;
  // A generous power rules out depth as the reason for the failure: three one-hour blocks of one
  // group cannot share two hours however far the search goes.
  gen.Ajustes.Parametros.Potencia = 6;
  EXPECT_EQ(gen.Coloca(c, -1), 0);
  EXPECT_TRUE(FotoSolucion(e.m) == antes);
  EXPECT_EQ(gen.Estado.BloquesNodos, 0);
}

// Random small schools: after any search pass and the undo of its tree,
// grids, start cells, chosen rooms and teachers and flags are as before.
TEST(Recurre, DeshacerRestauraExactamente) {
  // The fixed seed and plain remainders, without library distributions, give the same schools on
  // every run, so a failing case number can be reproduced.
  std::mt19937 azar(2024);
  int fallidas = 0, logradas = 0;
  for (int caso = 0; caso < 24; ++caso) {
    Escenario e(3, 4);
    const int ng = 3, np = 4;
    std::vector<int> grupos, profes, aulas;
    for (int k = 0; k < ng; ++k) grupos.push_back(e.Grupo(("G" + std::to_string(k)).c_str()));
    for (int k = 0; k < np; ++k) profes.push_back(e.Profe(("P" + std::to_string(k)).c_str()));
    for (int k = 0; k < 3; ++k) aulas.push_back(e.Aula(("R" + std::to_string(k)).c_str()));
    const int mat = e.Materia("M");
    std::vector<int> anillos;
    for (int k = 0; k < 22; ++k) {
      const int g = grupos[azar() % ng], p = profes[azar() % np];
      const bool lista = azar() % 3 == 0;
      const int l = e.Linea(mat, g, p, lista ? VARIOS : aulas[azar() % 3], "2", lista ? "R*" : nullptr);
      e.m.ListaAsig[l].Tipo = 'B';
      const int unidades = 1 + int(azar() % 2);
      const int s = e.Bloque(l, unidades);
      // Units of a block have consecutive indices from s. With one or two units, the later loops
      // from s to Siguiente cover the whole block.
      for (int i = s; i < s + unidades; ++i) e.m.ListaSesiones[i].Tipo = 'B';
      anillos.push_back(s);
    }
    // Place what fits at random cells, with a room chosen for room lists.
    for (int s : anillos) {
      // Three days of four hours give twelve hours of two cells, so the starts are the even cells
      // from 0 to 22.
      const int celda = int(azar() % 12) * 2;
      for (int i = s; i <= e.m.ListaSesiones[s].Siguiente; ++i)
        if (e.m.ListaSesiones[i].IndAula == VARIOS) e.m.ListaSesiones[i].IndAulaElegida = aulas[azar() % 3];
      if (azar() % 4 != 0) PonerSesion(e.m, s, celda);
      // The room was chosen before trying to place the block. If it was skipped or did not fit,
      // the choice is cleared so that unplaced blocks enter the search without a room.
      if (e.m.ListaSesiones[s].Inicio < 0)
        for (int i = s; i <= e.m.ListaSesiones[s].Siguiente; ++i) e.m.ListaSesiones[i].IndAulaElegida = VACIO;
    }
    ASSERT_TRUE(RejillasCoherentes(e.m));
    AnfitrionPrueba h;
    Generador gen(e.m, h);
    gen.Estado.Poniendo = 1;
    gen.IniciarAzar(uint64_t(caso));
    for (int s : anillos) {
      if (e.m.ListaSesiones[s].Inicio >= 0) continue;
      // One snapshot serves the three powers, since each pass has to leave the timetable as it
      // found it before the next one starts.
      const FotoSolucion antes(e.m);
      for (int p = 0; p < 3; ++p) {
        gen.PasoDeBusqueda(s, -1);
        gen.FijarPotenciaPasada(p);
        const int r = gen.Recurre(gen.RaizDeBusqueda(), p, 0, 0, 0, 0);
        (r ? logradas : fallidas)++;
        // A successful pass leaves its moves applied and is undone here, before the tree that
        // records them is released. A failed pass gets no such call and must already have put
        // everything back.
        if (r) gen.DeshacerRama(gen.RaizDeBusqueda());
        gen.LiberarArbol();
        FotoSolucion despues(e.m);
        // The searched block's own choices are not part of the promise.
        for (int i = s; i <= e.m.ListaSesiones[s].Siguiente; ++i) {
          despues.aulas[std::size_t(i)] = antes.aulas[std::size_t(i)];
          despues.profes[std::size_t(i)] = antes.profes[std::size_t(i)];
        }
        // Stops the test at the first difference, as later passes would start from an altered
        // timetable and report misleading failures.
        ASSERT_TRUE(despues == antes) << "case " << caso << " block " << s << " power " << p << " r " << r;
      }
      EXPECT_EQ(gen.Estado.BloquesNodos, 0);
    }
    EXPECT_TRUE(RejillasCoherentes(e.m));
  }
  // Both outcomes must occur often enough, or the test would pass while exercising just one of the
  // two ways of restoring.
  EXPECT_GT(fallidas, 20);
  EXPECT_GT(logradas, 20);
}

}  // namespace
}  // namespace vardes::prueba
