// Placement feasibility: the conflict codes, the blocks to displace, the room
// choice and the incidents.
#include <gtest/gtest.h>

#include "tests/generation/apoyo_generacion.h"

namespace vardes::prueba {
namespace {

struct Base {
  Escenario e;
  AnfitrionPrueba h;
  std::unique_ptr<Generador> gen;
  ListaDesplazadas lista;
  void Motor() {
    gen = std::make_unique<Generador>(e.m, h);
    gen->Estado.Poniendo = 1;
    lista.fill(-1);
  }
  int Conflictos(int s, int dia, int hora) {
    lista.fill(-1);
    return gen->ComprobarConflictos(s, e.Celda(dia, hora), lista, 0);
  }
};

TEST(Conflictos, MismoBloqueYaColocado) {
  Base b;
  const int g = b.e.Grupo("1A"), t = b.e.Profe("PEP"), mat = b.e.Materia("MAT");
  const int l = b.e.Linea(mat, g, t, -1, "2");
  const int s1 = b.e.Bloque(l), s2 = b.e.Bloque(l);
  b.e.Poner(s1, 0, 0);
  b.Motor();
  EXPECT_EQ(b.Conflictos(s2, 0, 0), ConfMismaSesion);
  // A type "G" line is never refused as the same block.
  b.e.m.ListaSesiones[s2].Tipo = 'G';
  EXPECT_NE(b.Conflictos(s2, 0, 0), ConfMismaSesion);
}

TEST(Conflictos, NoCabeEnElDiaNiCruzaUnCorte) {
  Base b;
  b.e.m.Cortes[0] = 3;
  const int l = b.e.Linea(b.e.Materia("MAT"), b.e.Grupo("1A"), b.e.Profe("PEP"), -1, "2");
  const int s = b.e.Bloque(l, 2);
  b.Motor();
  EXPECT_EQ(b.Conflictos(s, 0, 5), ConfNoCabe);  // one hour before the end of the day
  EXPECT_EQ(b.Conflictos(s, 0, 1), 0);           // ends exactly at the cut
  EXPECT_EQ(b.Conflictos(s, 0, 3), 0);           // starts at the cut
  EXPECT_EQ(b.Conflictos(s, 0, 2), ConfNoCabe);  // crosses it
}

TEST(Conflictos, UnBloqueMasLargoQueCadaParteCruzaLosCortes) {
  Base b;
  b.e.m.Horas = 2;
  b.e.m.Cortes[0] = 1;
  const int l = b.e.Linea(b.e.Materia("MAT"), b.e.Grupo("1A"), b.e.Profe("PEP"), -1, "2");
  const int s = b.e.Bloque(l, 2);
  b.Motor();
  EXPECT_EQ(b.Conflictos(s, 0, 0), 0);
}

TEST(Conflictos, OcupantesDesplazablesYSostenidos) {
  Base b;
  const int g = b.e.Grupo("1A"), mat = b.e.Materia("MAT"), fis = b.e.Materia("FIS");
  const int otro = b.e.Bloque(b.e.Linea(fis, g, b.e.Profe("OTRO")));
  const int s = b.e.Bloque(b.e.Linea(mat, g, b.e.Profe("PEP")));
  b.e.Poner(otro, 0, 0);
  b.Motor();
  EXPECT_EQ(b.Conflictos(s, 0, 0), 1);
  EXPECT_EQ(b.lista[0], otro);
  b.e.m.ListaSesiones[otro].Marcas = MARCA_FIJA;
  EXPECT_EQ(b.Conflictos(s, 0, 0), ConfSesionFija);
  b.e.m.ListaSesiones[otro].Marcas = MARCA_BUSQUEDA;
  EXPECT_EQ(b.Conflictos(s, 0, 0), ConfSesionFija);
}

TEST(Conflictos, MismaAsignaturaDosVecesElMismoDia) {
  Base b;
  const int g = b.e.Grupo("1A"), mat = b.e.Materia("MAT");
  const int l = b.e.Linea(mat, g, b.e.Profe("PEP"), -1, "3");
  const int a = b.e.Bloque(l), c = b.e.Bloque(l), s = b.e.Bloque(l);
  b.e.Poner(a, 0, 0);
  b.e.Poner(c, 0, 3);
  b.Motor();
  // Every such block of the day enters the list (in cell order): the day
  // may hold two already, and the block placed must meet neither.
  EXPECT_EQ(b.Conflictos(s, 0, 5), 2);
  EXPECT_EQ(b.lista[0], a);
  EXPECT_EQ(b.lista[1], c);
  EXPECT_EQ(b.Conflictos(s, 1, 0), 0);
  // A "B" block shares the day only with other "B" blocks: a block of
  // another kind forbids its subject a second time that day.
  b.e.m.ListaSesiones[s].Tipo = 'B';
  EXPECT_EQ(b.Conflictos(s, 0, 5), 2);
  b.e.m.ListaSesiones[a].Tipo = b.e.m.ListaSesiones[c].Tipo = 'B';
  EXPECT_EQ(b.Conflictos(s, 0, 5), 0);
  // Classes with no subject ("-") have none to repeat.
  for (int x : {a, c, s}) b.e.m.ListaSesiones[x].Tipo = 0, b.e.m.ListaSesiones[x].IndNomAsg = VACIO;
  EXPECT_EQ(b.Conflictos(s, 0, 5), 0);
}

// Classes meet in the group each is given to: a block reassigned to another
// group may not join that group's block of its subject on one day, nor may a
// block of the group join one reassigned into it.
TEST(Conflictos, MismaAsignaturaEnElGrupoReasignado) {
  Base b;
  const int g = b.e.Grupo("1A"), g2 = b.e.Grupo("1B"), mat = b.e.Materia("MAT");
  const int propia = b.e.Bloque(b.e.Linea(mat, g2, b.e.Profe("ANA")));
  const int s = b.e.Bloque(b.e.Linea(mat, g, b.e.Profe("PEP")));
  const int t = b.e.Bloque(b.e.Linea(mat, g2, b.e.Profe("LUI")));
  b.e.m.ListaSesiones[s].IndGrupoReasig = g2;
  b.e.Poner(propia, 0, 0);
  b.Motor();
  EXPECT_EQ(b.Conflictos(s, 0, 3), 1);
  EXPECT_EQ(b.lista[0], propia);
  EXPECT_EQ(b.Conflictos(s, 1, 3), 0);
  // Reassigned into 1B and placed, it forbids 1B's own block that day.
  b.e.Poner(s, 1, 0);
  b.Motor();
  EXPECT_EQ(b.Conflictos(t, 1, 3), 1);
  EXPECT_EQ(b.lista[0], s);
}

TEST(Conflictos, MaximoDiarioDelProfesor) {
  Base b;
  const int t = b.e.Profe("PEP", 2), mat = b.e.Materia("MAT");
  const int l = b.e.Linea(mat, b.e.Grupo("1A"), t, -1, "3");
  const int x = b.e.Bloque(l), y = b.e.Bloque(l), s = b.e.Bloque(b.e.Linea(mat, b.e.Grupo("1B"), t));
  b.e.Poner(x, 0, 0);
  b.e.Poner(y, 1, 0);
  b.Motor();
  EXPECT_EQ(b.Conflictos(s, 0, 2), 0);  // two hours on day 0
  b.e.Poner(y, 0, 1);
  EXPECT_EQ(b.Conflictos(s, 0, 2), ConfMaxHorasProf);
  // Displacing one of the teacher's own sessions makes room under the maximum.
  EXPECT_EQ(b.Conflictos(s, 0, 1), 1);
}

// A session with no group whose teacher is reassigned fills the grid of the
// teacher it is given: that teacher's day and cells are checked.
TEST(Conflictos, ReasignadaSinGrupoMiraAlProfesorQueLaTiene) {
  Base b;
  const int t = b.e.Profe("PEP", 2), mat = b.e.Materia("MAT");
  const int l = b.e.Linea(mat, b.e.Grupo("1A"), t, -1, "3");
  const int x = b.e.Bloque(l), y = b.e.Bloque(l);
  const int s = b.e.Bloque(b.e.Linea(b.e.Materia("GUA"), VACIO, b.e.Profe("ANA")));
  b.e.m.ListaSesiones[s].IndProfeReasig = t;
  b.e.Poner(x, 0, 0);
  b.e.Poner(y, 0, 1);
  b.Motor();
  EXPECT_EQ(b.Conflictos(s, 0, 2), ConfMaxHorasProf);
  EXPECT_EQ(b.Conflictos(s, 0, 0), 1);  // the teacher's own cell holds a block
  EXPECT_EQ(b.Conflictos(s, 1, 0), 0);
}

TEST(Conflictos, CapasDeAula) {
  // A room taking three sessions at once, its layers held by blocks of 2, 1
  // and 3 sessions.
  Base b;
  const int aula = b.e.Aula("GIM", '3');
  const int mat = b.e.Materia("EF");
  auto bloque = [&](const char* grupo, const char* profe, int unidades) {
    const int l = b.e.Linea(mat, b.e.Grupo(grupo), b.e.Profe(profe), aula, "3");
    return b.e.Bloque(l, unidades);
  };
  const int dos = bloque("G2", "P2", 2), uno = bloque("G1", "P1", 1), tres = bloque("G3", "P3", 3);
  const int s = bloque("GS", "PS", 1);
  b.e.Poner(dos, 0, 0);
  b.e.Poner(uno, 0, 0);
  b.e.Poner(tres, 0, 0);
  b.Motor();
  EXPECT_EQ(b.Conflictos(s, 0, 0), 1);
  EXPECT_EQ(b.lista[0], uno);
  b.e.m.ListaSesiones[uno].Marcas = MARCA_FIJA;
  EXPECT_EQ(b.Conflictos(s, 0, 0), 1);
  EXPECT_EQ(b.lista[0], dos);
  for (int i = dos; i < dos + 2; ++i) b.e.m.ListaSesiones[i].Marcas = MARCA_FIJA;
  for (int i = tres; i < tres + 3; ++i) b.e.m.ListaSesiones[i].Marcas = MARCA_FIJA;
  EXPECT_EQ(b.Conflictos(s, 0, 0), ConfSesionFija);
  // A room prohibited absolutely there takes nothing.
  b.e.Codigo(b.e.m.ListaAulas[aula].Cuadro, 1, 0, 'z');
  EXPECT_EQ(b.Conflictos(s, 1, 0), ConfSesionFija);
}

TEST(Conflictos, ListaDeAulasSinAulaLibre) {
  Base b;
  const int a1 = b.e.Aula("R1"), a2 = b.e.Aula("R2");
  b.e.Aula("X1");
  const int mat = b.e.Materia("MAT");
  const int o1 = b.e.Bloque(b.e.Linea(mat, b.e.Grupo("G1"), b.e.Profe("P1"), a1));
  const int o2 = b.e.Bloque(b.e.Linea(mat, b.e.Grupo("G2"), b.e.Profe("P2"), a2));
  const int s = b.e.Bloque(b.e.Linea(mat, b.e.Grupo("GS"), b.e.Profe("PS"), VARIOS, "1", "R*"));
  b.e.Poner(o1, 0, 0);
  b.Motor();
  EXPECT_EQ(b.Conflictos(s, 0, 0), 0);
  EXPECT_EQ(b.e.m.ListaSesiones[s].IndAulaElegida, a2);
  b.e.m.ListaSesiones[s].IndAulaElegida = VACIO;
  b.e.Poner(o2, 0, 0);
  EXPECT_EQ(b.Conflictos(s, 0, 0), ConfSinAula);
}

TEST(Conflictos, ConjuntoSinProfesorEscribeUnaIncidenciaPorLinea) {
  Base b;
  const int l = b.e.Linea(b.e.Materia("MAT"), b.e.Grupo("1A"), VARIOS, -1, "2");
  const int s1 = b.e.Bloque(l), s2 = b.e.Bloque(l);
  b.Motor();
  b.gen->FormCreate();
  EXPECT_EQ(b.Conflictos(s1, 0, 0), ConfSinProfesor);
  EXPECT_EQ(b.Conflictos(s2, 1, 0), ConfSinProfesor);
  EXPECT_EQ(b.Conflictos(s1, 2, 0), ConfSinProfesor);
  ASSERT_EQ(b.h.incidencias.size(), 1u);
  EXPECT_EQ(b.h.incidencias[0].first, l);
  EXPECT_NE(b.h.incidencias[0].second.find("Compruebe si el profesor de la asignatura MAT"), std::string::npos);
  // A reassigned teacher is a teacher.
  b.e.m.ListaSesiones[s1].IndProfeReasig = b.e.Profe("PEP");
  EXPECT_EQ(b.Conflictos(s1, 0, 0), 0);
}

TEST(Viabilidad, OnceBloquesDesplazablesNoEsViable) {
  Base b;
  const int mat = b.e.Materia("MAT"), fis = b.e.Materia("FIS");
  std::vector<int> lineas;
  const int n = 11;
  for (int k = 0; k < n; ++k) {
    const std::string gr = "G" + std::to_string(k);
    const int g = b.e.Grupo(gr.c_str());
    const int o = b.e.Bloque(b.e.Linea(fis, g, b.e.Profe(("O" + gr).c_str())));
    b.e.Poner(o, 0, 0);
    lineas.push_back(b.e.Linea(mat, g, b.e.Profe(("P" + gr).c_str())));
  }
  const int anillo = b.e.Columna(lineas);
  b.Motor();
  EXPECT_EQ(b.gen->ViabilidadColocacion(anillo, b.e.Celda(0, 0), 0, 0, 0, 0, b.lista), NoViable);
  EXPECT_EQ(b.gen->ViabilidadColocacion(anillo, b.e.Celda(0, 1), 0, 0, 0, 0, b.lista), 0);
  EXPECT_EQ(b.gen->ViabilidadColocacion(anillo, -1, 0, 0, 0, 0, b.lista), NoViable);
}

TEST(Viabilidad, UnFalloBorraLasAulasElegidasSalvoEnLaAvanzada) {
  Base b;
  b.e.Aula("R1");
  const int t = b.e.Profe("PEP");
  const int s = b.e.Bloque(b.e.Linea(b.e.Materia("MAT"), b.e.Grupo("1A"), t, VARIOS, "1", "R*"));
  b.e.Codigo(b.e.m.ListaProfes[t].Cuadro, 0, 0, 'x');
  b.Motor();
  b.gen->Ajustes.Parametros.RespetarProhibiciones = 1;
  EXPECT_EQ(b.gen->ViabilidadColocacion(s, b.e.Celda(0, 1), 0, 0, 0, 0, b.lista), 0);
  EXPECT_EQ(b.e.m.ListaSesiones[s].IndAulaElegida, 0);
  EXPECT_EQ(b.gen->ViabilidadColocacion(s, b.e.Celda(0, 0), 0, 0, 0, 0, b.lista), NoViable);
  EXPECT_EQ(b.e.m.ListaSesiones[s].IndAulaElegida, VACIO);
  b.gen->Ajustes.Parametros.GeneracionAvanzada = 1;
  b.e.Codigo(b.e.m.ListaProfes[t].Cuadro, 0, 0, 'z');
  b.gen->InvalidarCaches();
  EXPECT_EQ(b.gen->ViabilidadColocacion(s, b.e.Celda(0, 0), 0, 0, 0, 0, b.lista), NoViable);
  EXPECT_EQ(b.e.m.ListaSesiones[s].IndAulaElegida, 0);
}

TEST(AulasLibres, UnaSolaAulaNoDaCandidatas) {
  Base b;
  const int a = b.e.Aula("R1");
  const int s = b.e.Bloque(b.e.Linea(b.e.Materia("MAT"), b.e.Grupo("1A"), b.e.Profe("PEP"), a));
  b.Motor();
  int32_t salida[400];
  EXPECT_EQ(b.gen->AulasLibres(s, 0, 2, salida), 0);
  for (int32_t r : salida) EXPECT_EQ(r, -1);
}

TEST(AnadirDesplazada, SinRepetirBloquesNiPasarDeVeinte) {
  Base b;
  const int mat = b.e.Materia("MAT");
  const int l = b.e.Linea(mat, b.e.Grupo("1A"), b.e.Profe("PEP"), -1, "30");
  const int doble = b.e.Bloque(l, 2);
  std::vector<int> sueltas;
  for (int k = 0; k < 21; ++k) sueltas.push_back(b.e.Bloque(l));
  b.Motor();
  EXPECT_EQ(b.gen->AnadirDesplazada(b.lista, doble + 1), 1);
  EXPECT_EQ(b.lista[0], doble);  // the block's anchor
  EXPECT_EQ(b.gen->AnadirDesplazada(b.lista, doble), 0);
  for (int k = 0; k < 19; ++k) EXPECT_EQ(b.gen->AnadirDesplazada(b.lista, sueltas[std::size_t(k)]), 1);
  EXPECT_EQ(LongitudLista(b.lista), 20);
  EXPECT_EQ(b.gen->AnadirDesplazada(b.lista, sueltas[20]), 0);
}

}  // namespace
}  // namespace vardes::prueba
