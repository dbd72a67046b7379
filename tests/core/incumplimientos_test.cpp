// The rules a placed timetable breaks, and what an edit leaves newly broken:
// a cell its line, group, teacher or room forbids, a clause it takes part in
// breaking, a teacher's day over his maximum; and a timetable whose sessions
// are built again in half hours (or whole ones) keeps every class in its
// cells.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "core/incumplimientos.h"
#include "core/preferencias.h"
#include "core/regenerar.h"
#include "tests/core/claves_prueba.h"

namespace vardes::prueba {
namespace {

// Two groups, three teachers, two rooms, six days of nine hours. MAT of G1
// with T1 in R1 is a two-hour block on Monday, hours 2 and 3; LEN of G2 with
// T1 in R2 is an hour on Tuesday and one on Wednesday, both the first.
struct EscuelaColocada {
  std::unique_ptr<Modelo> m = ModeloBase(2, 3, 2, 6, 9);
  Preparacion p;
  TrabajoNumeracion t;
  int mat = -1, len = -1;

  EscuelaColocada() {
    for (TipoRecurso k : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula})
      for (int i = 0; i < m->NumRecursos(k); ++i) {
        std::memset(m->Lista(k)[i].Cuadro, '.', MAX_CELDAS);
        m->Lista(k)[i].MaxHDia = 5;
      }
    DatosLinea a;
    a.grup = "G1";
    a.prof = "T1";
    a.aula = "R1";
    a.nhoras = "2";
    a.sesi = "2";
    mat = NuevaLinea(*m, a);
    DatosLinea b;
    b.asig = "LEN";
    b.grup = "G2";
    b.prof = "T1";
    b.aula = "R2";
    b.nhoras = "2";
    b.sesi = "11";
    len = NuevaLinea(*m, b);
    for (int i = 0; i < m->NumAsig; ++i) std::memset(m->ListaAsig[i].Cuadro, '.', MAX_CELDAS);
    EXPECT_EQ(Preparar(*m, p, t), 1);
    int dia = 1;
    for (int s = 0; s <= m->UltimaSesion; ++s) {
      const TSesion& x = m->ListaSesiones[s];
      const int celda = x.IndAsig == mat && x.PosBloque == 0 ? 2 : x.IndAsig == len ? Celda(dia++, 0) : -1;
      if (celda >= 0) {
        EXPECT_EQ(PonerSesion(*m, s, celda), 1);
      }
    }
    m->HaySolucion = 1;
  }
  int Celda(int dia, int hora) const { return dia * m->CeldasDia() + 2 * hora; }
  void Texto(char* codigo, const char* texto) {
    std::string s = texto;
    TextoAPref(codigo, s, m->Dias, m->Horas);
  }
};

std::string Dia(int d) {
  static const char* const dias[] = {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES", "SABADO", "DOMINGO"};
  return d >= 0 && d < 7 ? dias[d] : "";
}

struct CasoRegla {
  const char* nombre;
  std::function<void(EscuelaColocada&)> editar;
  ReglaIncumplida regla;
  DuenoRegla dueno;
  int indice;
  bool deMat;  // the block of MAT (else LEN's Tuesday hour); a teacher's day: day 0
  const char* dice;
};

TEST(RestriccionesSobreColocadas, CadaReglaRotaSeNombra) {
  const CasoRegla casos[] = {
      {"teacher cell x", [](EscuelaColocada& e) { e.m->ListaProfes[0].Cuadro[5] = 'x'; },
       ReglaIncumplida::CeldaProhibida, DuenoRegla::Profe, 0, true,
       "MAT G1 T1, LUNES (2.0): celda prohibida para el profesor T1"},
      {"group cell z", [](EscuelaColocada& e) { e.m->ListaGrupos[1].Cuadro[e.Celda(1, 0)] = 'z'; },
       ReglaIncumplida::CeldaProhibida, DuenoRegla::Grupo, 1, false,
       "LEN G2 T1, MARTES (1.0): celda prohibida para el grupo G2"},
      {"line cell x", [](EscuelaColocada& e) { e.m->ListaAsig[e.mat].Cuadro[4] = 'x'; },
       ReglaIncumplida::CeldaProhibida, DuenoRegla::Linea, 0, true, "celda prohibida para la propia línea"},
      {"room text", [](EscuelaColocada& e) { e.Texto(e.m->ListaAulas[0].Pref, "Lx(2,3)"); },
       ReglaIncumplida::CeldaProhibida, DuenoRegla::Aula, 0, true, "celda prohibida para el aula R1"},
      {"teacher daily maximum", [](EscuelaColocada& e) { e.m->ListaProfes[0].MaxHDia = 1; },
       ReglaIncumplida::HorasDiaProfesor, DuenoRegla::Profe, 0, true,
       "Profesor T1, LUNES: 2.0 horas, más de las 1 que puede tener al día"},
      {"group clause", [](EscuelaColocada& e) { e.Texto(e.m->ListaGrupos[0].Pref, "6z(2,3)"); },
       ReglaIncumplida::Clausula, DuenoRegla::Grupo, 0, true, "no cumple la condición de el grupo G1 (6z(2,3))"},
      // A part of the day starts at hour 3: the block of hours 2 and 3 runs across the cut.
      {"cut of the day", [](EscuelaColocada& e) { e.m->Cortes[0] = 2; }, ReglaIncumplida::Corte, DuenoRegla::Linea, 0,
       true, "MAT G1 T1, LUNES (2.0): pasa por encima de un corte del día"},
  };
  for (const CasoRegla& c : casos) {
    SCOPED_TRACE(c.nombre);
    EscuelaColocada e;
    const std::vector<Incumplimiento> antes = Incumplimientos(*e.m);
    EXPECT_TRUE(antes.empty());
    c.editar(e);
    const std::vector<Incumplimiento> despues = Incumplimientos(*e.m);
    const std::vector<Incumplimiento> nuevos = NuevosIncumplimientos(antes, despues);
    ASSERT_EQ(nuevos.size(), 1u);
    const Incumplimiento& x = nuevos[0];
    EXPECT_EQ(x.Regla, c.regla);
    EXPECT_EQ(x.Dueno, c.dueno);
    EXPECT_EQ(x.Indice, c.dueno == DuenoRegla::Linea ? e.mat : c.indice);
    if (c.regla == ReglaIncumplida::HorasDiaProfesor) {
      EXPECT_EQ(x.Celda, 0);
      EXPECT_EQ(x.Medias, 4);
    } else {
      EXPECT_EQ(x.Linea, c.deMat ? e.mat : e.len);
      EXPECT_EQ(x.Celda, c.deMat ? 2 : e.Celda(1, 0));
    }
    const std::vector<std::string> lineas = LineasIncumplimientos(*e.m, nuevos, Dia);
    ASSERT_EQ(lineas.size(), 1u);
    EXPECT_NE(lineas[0].find(c.dice), std::string::npos) << lineas[0];
    // Broken before and after: nothing new.
    EXPECT_TRUE(NuevosIncumplimientos(despues, Incumplimientos(*e.m)).empty());
  }
}

struct CasoCorte {
  std::vector<int32_t> cortes;
  int horas, franja, largo;
  bool cruza;
};

// A block crosses a cut that falls strictly inside it, unless it is longer
// than every part of the day; cuts outside the day count for nothing.
TEST(RestriccionesSobreColocadas, UnBloqueCruzaElCorteQueCaeDentroDeEl) {
  const CasoCorte casos[] = {
      {{3}, 6, 4, 4, true},         // hours 3 and 4 (from 1) around the cut at hour 3
      {{3}, 6, 6, 4, false},        // starts at the cut
      {{3}, 6, 2, 4, false},        // ends at it
      {{3}, 6, 5, 2, true},         // an hour from half past
      {{2, 4}, 6, 2, 6, false},     // three hours, longer than every part of two
      {{2, 4}, 6, 2, 4, true},      // two hours across the first cut
      {{6}, 6, 8, 4, false},        // a cut at the day's end is none
      {{0, 0, 0}, 6, 0, 12, false}  // no cut
  };
  for (const CasoCorte& c : casos) {
    int32_t cortes[NUM_CORTES] = {};
    std::copy(c.cortes.begin(), c.cortes.end(), cortes);
    EXPECT_EQ(CruzaCorte(cortes, c.horas, c.franja, c.largo), c.cruza)
        << "cut " << c.cortes[0] << ", from " << c.franja << " for " << c.largo;
  }
}

// A teacher's day that gets more hours over the limit is new again; one
// that keeps them is not.
TEST(RestriccionesSobreColocadas, UnDiaConMasHorasEsNuevo) {
  EscuelaColocada e;
  e.m->ListaProfes[0].MaxHDia = 1;
  const std::vector<Incumplimiento> antes = Incumplimientos(*e.m);
  ASSERT_EQ(antes.size(), 1u);  // Monday's two hours
  EXPECT_TRUE(NuevosIncumplimientos(antes, Incumplimientos(*e.m)).empty());
  std::vector<Incumplimiento> mas = antes;
  mas[0].Medias += 2;
  ASSERT_EQ(NuevosIncumplimientos(antes, mas).size(), 1u);
  // A maximum of 0 was never set: it names nothing.
  e.m->ListaProfes[0].MaxHDia = 0;
  EXPECT_TRUE(Incumplimientos(*e.m).empty());
}

// Two classes at once in a room that takes two there (MAT of G1 with T1 and
// LEN of G2 with T2, Monday's second hour in R1): a cell's capacity lowered
// under them names both; a capacity they fit does not.
TEST(RestriccionesSobreColocadas, UnAulaConMasClasesDeLasQueAdmiteSeNombra) {
  const struct {
    const char* caso;
    char codigo;
    int celda;  // the half-slot of Monday given the code
    bool rota;
  } casos[] = {{"1 at the start", '1', 2, true},
               {"free cell at the second half", '.', 3, true},
               {"3 where it had 2", '3', 2, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    auto m = ModeloBase(2, 2, 1, 5, 6);
    for (TipoRecurso k : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula})
      for (int i = 0; i < m->NumRecursos(k); ++i) std::memset(m->Lista(k)[i].Cuadro, '.', MAX_CELDAS);
    for (int k = 0; k < m->NumProfes; ++k) m->ListaProfes[k].MaxHDia = 8;
    m->ListaAulas[0].Cuadro[2] = m->ListaAulas[0].Cuadro[3] = '2';
    int lineas[2];
    for (int k = 0; k < 2; ++k) {
      DatosLinea d;
      d.asig = k == 0 ? "MAT" : "LEN";
      d.grup = k == 0 ? "G1" : "G2";
      d.prof = k == 0 ? "T1" : "T2";
      d.aula = "R1";
      d.nhoras = "1";
      d.sesi = "1";
      lineas[k] = NuevaLinea(*m, d);
      std::memset(m->ListaAsig[lineas[k]].Cuadro, '.', MAX_CELDAS);
    }
    Preparacion p;
    TrabajoNumeracion t;
    ASSERT_EQ(Preparar(*m, p, t), 1);
    for (int s = 0; s <= m->UltimaSesion; ++s)
      if (SesionReal(m->ListaSesiones[s])) {
        ASSERT_EQ(PonerSesion(*m, s, 2), 1);
      }
    m->HaySolucion = 1;
    const std::vector<Incumplimiento> antes = Incumplimientos(*m);
    EXPECT_TRUE(antes.empty()) << (antes.empty() ? std::string() : LineasIncumplimientos(*m, antes, Dia)[0]);
    m->ListaAulas[0].Cuadro[c.celda] = c.codigo;
    const std::vector<Incumplimiento> nuevos = NuevosIncumplimientos(antes, Incumplimientos(*m));
    if (!c.rota) {
      EXPECT_TRUE(nuevos.empty());
      continue;
    }
    ASSERT_EQ(nuevos.size(), 2u);
    const std::vector<std::string> dichas = LineasIncumplimientos(*m, nuevos, Dia);
    std::set<int32_t> nombradas;
    for (std::size_t k = 0; k < nuevos.size(); ++k) {
      EXPECT_EQ(nuevos[k].Regla, ReglaIncumplida::CapacidadAula);
      EXPECT_EQ(nuevos[k].Dueno, DuenoRegla::Aula);
      EXPECT_EQ(nuevos[k].Celda, 2);
      nombradas.insert(nuevos[k].Linea);
      EXPECT_NE(dichas[k].find("LUNES (2.0): el aula R1 tiene 2 clases a la vez y admite 1"), std::string::npos)
          << dichas[k];
    }
    EXPECT_EQ(nombradas, (std::set<int32_t>{lineas[0], lineas[1]}));
    // Broken before and after: nothing new.
    EXPECT_TRUE(NuevosIncumplimientos(Incumplimientos(*m), Incumplimientos(*m)).empty());
  }
}

// A block that repeated one subject on its group's day and, its line edited,
// repeats another there breaks the rule anew: the box names it again.
TEST(RestriccionesSobreColocadas, OtraAsignaturaRepetidaEsNueva) {
  const Incumplimiento antes{ReglaIncumplida::MateriaRepetida, DuenoRegla::Grupo, 0, 3, 10, 7, 0, 1};
  Incumplimiento despues = antes;
  EXPECT_TRUE(NuevosIncumplimientos({antes}, {despues}).empty());
  despues.Asignatura = 2;
  EXPECT_EQ(NuevosIncumplimientos({antes}, {despues}).size(), 1u);
}

// Half hours switched on for a placed timetable: the sessions are built
// again in half hours and every class goes back to its cells, fixed ones
// still fixed; and off again the same way.
TEST(RestriccionesSobreColocadas, MediasHorasConservaLasCeldas) {
  EscuelaColocada e;
  Modelo& m = *e.m;
  for (int s = 0; s <= m.UltimaSesion; ++s)
    if (m.ListaSesiones[s].IndAsig == e.len) m.ListaSesiones[s].Marcas |= MARCA_FIJA;
  auto fijas = [&m, &e] {
    int n = 0;
    for (int s = 0; s <= m.UltimaSesion; ++s)
      n += m.ListaSesiones[s].IndAsig == e.len && (m.ListaSesiones[s].Marcas & MARCA_FIJA) ? 1 : 0;
    return n;
  };
  const auto antes = CeldasPorLinea(m);
  const int sesiones = m.UltimaSesion + 1;
  for (const int32_t medias : {1, 0}) {
    SCOPED_TRACE(medias);
    m.MediasHoras = medias;
    m.ClavesPendientes = 1;
    ASSERT_EQ(Regenerar(m, e.p, e.t), 1);
    EXPECT_EQ(m.UltimaSesion + 1, medias ? 2 * sesiones : sesiones);
    EXPECT_EQ(CeldasPorLinea(m), antes);
    EXPECT_EQ(fijas(), medias ? 4 : 2);
  }
}

// Half hours switched on with two one-hour blocks of a line side by side on
// a day and its two-hour block off the timetable: the two stay two blocks on
// their cells, and the long one stays off (taken for one block, the pair
// would leave a one-hour block off and stand across a cut of the day).
TEST(RestriccionesSobreColocadas, MediasHorasNoJuntaDosBloquesEnUno) {
  std::unique_ptr<Modelo> m = ModeloBase(2, 3, 2, 6, 9);
  Preparacion p;
  TrabajoNumeracion t;
  for (TipoRecurso k : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula})
    for (int i = 0; i < m->NumRecursos(k); ++i) std::memset(m->Lista(k)[i].Cuadro, '.', MAX_CELDAS);
  DatosLinea a;
  a.grup = "G1";
  a.prof = "T1";
  a.aula = "R1";
  a.nhoras = "4";
  a.sesi = "211";
  const int linea = NuevaLinea(*m, a);
  std::memset(m->ListaAsig[linea].Cuadro, '.', MAX_CELDAS);
  m->Cortes[0] = 3;
  ASSERT_EQ(Preparar(*m, p, t), 1);
  const int cd = m->CeldasDia();
  int hora = 2;
  for (int s = 0; s <= m->UltimaSesion; ++s) {
    const TSesion& x = m->ListaSesiones[s];
    if (x.IndAsig == linea && x.LongBloque * x.Duracion == 2) {
      ASSERT_EQ(PonerSesion(*m, s, cd + 2 * hora++), 1);
    }
  }
  ASSERT_EQ(hora, 4);
  m->HaySolucion = 1;
  // (first cell, length in half-slots) of each block of the line.
  auto bloques = [&] {
    std::multiset<std::pair<int, int>> v;
    for (int s = 0; s <= m->UltimaSesion; ++s) {
      const TSesion& x = m->ListaSesiones[s];
      if (x.IndAsig == linea && x.PosBloque == 0) v.insert({x.Inicio, x.LongBloque * x.Duracion});
    }
    return v;
  };
  const auto antes = bloques();
  m->MediasHoras = 1;
  m->ClavesPendientes = 1;
  ASSERT_EQ(Regenerar(*m, p, t), 1);
  EXPECT_EQ(bloques(), antes);
}

}  // namespace
}  // namespace vardes::prueba
