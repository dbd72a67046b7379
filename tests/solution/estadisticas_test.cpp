// The statistics of one timetable and their text.
#include <gtest/gtest.h>

#include "solution/estadisticas.h"
#include "solution/vistas.h"
#include "tests/generation/apoyo_generacion.h"
#include "tests/solution/escuela_solucion.h"

namespace vardes::prueba {
namespace {

// A teacher with one-hour classes at the given hours of Monday.
struct Profesor {
  Escenario e;
  int p;
  explicit Profesor(std::initializer_list<int> horas, int extra = 0) {
    const int g = e.Grupo("1A"), mat = e.Materia("MAT");
    p = e.Profe("PEP");
    for (int h : horas) e.Poner(e.Bloque(e.Linea(mat, g, p)), 0, h);
    for (int k = 0; k < extra; ++k) e.Bloque(e.Linea(mat, g, p));
  }
  EstadisticaEntidad Medir() {
    EstadisticaEntidad r;
    EXPECT_TRUE(EstadisticaHorario(e.m, TipoRecurso::Profe, p, r));
    return r;
  }
};

TEST(Estadisticas, GapsAndTimeAtSchoolByPartsOfTheDay) {
  struct Caso {
    int cortes[2];
    int puestas, huecos, permanencia;
  };
  // Classes at hours 1, 2 and 4.
  const Caso casos[] = {
      {{0, 0}, 6, 2, 8},  // one part: 3.0 placed, 1.0 gap, 4.0 at school
      {{2, 0}, 6, 0, 6},  // a break after hour 2
      {{6, 0}, 6, 2, 8},  // a break at the end of the day ends it once
      {{3, 3}, 6, 0, 6},  // the same break twice counts once
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.cortes[0] << "," << c.cortes[1]);
    Profesor t({0, 1, 3});
    t.e.m.Cortes[0] = c.cortes[0];
    t.e.m.Cortes[1] = c.cortes[1];
    const EstadisticaEntidad r = t.Medir();
    EXPECT_EQ(r.Puestas, c.puestas);
    EXPECT_EQ(r.Huecos, c.huecos);
    EXPECT_EQ(r.Permanencia, c.permanencia);
    EXPECT_EQ(r.SinPoner, 0);
  }
}

TEST(Estadisticas, UnplacedLoadAndFreeSlots) {
  Profesor t({0}, 2);
  EXPECT_EQ(t.Medir().SinPoner, 4);
  // More placed than the load: never negative.
  for (int l = 0; l < 3; ++l) t.e.m.ListaAsig[l].NHoras[0] = '0';
  EXPECT_EQ(t.Medir().SinPoner, 0);
  EstadisticaEntidad r;
  r.Huecos = 99;
  t.e.m.ListaProfes[t.p].Id = VACIO;
  EXPECT_FALSE(EstadisticaHorario(t.e.m, TipoRecurso::Profe, t.p, r));
  EXPECT_EQ(r.Huecos, 99);
  EXPECT_FALSE(EstadisticaHorario(t.e.m, TipoRecurso::Profe, -1, r));
}

TEST(Estadisticas, EveryRoomLayerCounts) {
  EscuelaSolucion s;
  EstadisticaEntidad r;
  ASSERT_TRUE(EstadisticaHorario(s.m, TipoRecurso::Aula, s.a1, r));
  // Monday: MAT (hours 1 and 2) in layer 0, ING (hour 1) in layer 1.
  EXPECT_EQ(r.Puestas, 6);
  EXPECT_EQ(r.Permanencia, 6);
  EXPECT_EQ(r.Huecos, 0);
}

TEST(Estadisticas, TheTextOfEachView) {
  EscuelaSolucion s;
  s.m.ListaSesiones[s.sMat].IndProfeReasig = s.ana;
  s.m.ListaSesiones[s.sMat + 1].IndProfeReasig = s.ana;
  // PEP: MAT Monday 1-2 and REL Friday 1 placed (3.0); the load is MAT's two
  // hours and EF's one (the connection lines count through their matrix,
  // which this school does not build), so nothing is left unplaced; no gaps,
  // 3.0 at school; the two MAT sessions reassigned (the grid stays as it was).
  EXPECT_EQ(*TextoEstadistica(s.m, VISTA_PROFE, s.pep),
            "Profesor: Jos\xC3\xA9 P\xC3\xA9rez\n"
            "Puestas: 3.0    Sin poner: 0.0 \n"
            "Huecos: 0.0    Reasig : 2.0 \n"
            "Permanencia: 3.0 ");
  EXPECT_EQ(*TextoEstadistica(s.m, VISTA_PROFES, s.pep),
            "Profesor: Jos\xC3\xA9 P\xC3\xA9rez\n"
            "Puestas: 3.0    Sin poner :0.0 \n"
            "Huecos: 0.0    Reasig : 2.0 Permanencia :3.0 \n");
  // 1A: MAT 2, LEN 1, ING 1, FR 1, REL 1 placed, over its load of 5 hours
  // without the connection lines; LEN reassigned to 2A.
  s.m.ListaSesiones[s.sLen].IndGrupoReasig = s.g2a;
  EXPECT_EQ(*TextoEstadistica(s.m, VISTA_GRUPO, s.g1a), "Grupo: 1A\nPuestas: 6.0 \nSin poner: 0.0 \nReasig: 1.0 ");
  EXPECT_EQ(*TextoEstadistica(s.m, VISTA_AULAS, s.a1), "Aula: A1\nPuestas: 3.0 \nSin poner: 0.0 \nReasig: 0.0 ");
  // A free slot shows zeros; a one-entity view without entities leaves the text.
  s.m.ListaGrupos[s.g2a].Id = VACIO;
  EXPECT_EQ(*TextoEstadistica(s.m, VISTA_GRUPO, s.g2a), "Grupo: 2A\nPuestas: 0.0 \nSin poner: 0.0 \nReasig: 0.0 ");
  s.m.NumAulas = 0;
  EXPECT_FALSE(TextoEstadistica(s.m, VISTA_AULA, 0).has_value());
  EXPECT_TRUE(TextoEstadistica(s.m, VISTA_AULAS, 0).has_value());
}

}  // namespace
}  // namespace vardes::prueba
