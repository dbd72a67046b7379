// Edit primitives: fixed and marked flags, taking a block out, teacher-set
// counters, free cell texts, the backward walk over a connection and the
// effective resources.
#include <gtest/gtest.h>

#include "core/colocacion.h"
#include "generation/edicion.h"
#include "tests/generation/manual_apoyo.h"

namespace vardes::prueba {
namespace {

uint8_t Flags(const Modelo& m, int s) {
  return m.ListaSesiones[s].Marcas;
}

struct CasoBandera {
  const char* nombre;
  uint8_t antes;
  bool fijar;  // "&Fijar" (else "&Marcar")
  uint8_t despues;
};

TEST(Banderas, FijarYMarcarSobreUnBloque) {
  const CasoBandera casos[] = {
      {"plain fixed", 0, true, MARCA_FIJA},
      {"fixed unfixed", MARCA_FIJA, true, 0},
      {"marked becomes fixed", MARCA_MARCADA, true, MARCA_FIJA},
      {"plain marked", 0, false, MARCA_MARCADA},
      {"marked unmarked", MARCA_MARCADA, false, 0},
      {"fixed becomes marked", MARCA_FIJA, false, MARCA_MARCADA},
      {"both, fix ends with neither", MARCA_FIJA | MARCA_MARCADA, true, 0},
      {"both, mark ends with neither", MARCA_FIJA | MARCA_MARCADA, false, 0},
      {"in-search mark kept", MARCA_BUSQUEDA, true, MARCA_FIJA | MARCA_BUSQUEDA},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Escenario e;
    const int g = e.Grupo("1A");
    const int l = e.Linea(e.Materia("MAT"), g, e.Profe("PEP"), -1, "2");
    const int s = e.Bloque(l, 2);
    e.Poner(s, 1, 2);
    e.m.ListaSesiones[s].Marcas = e.m.ListaSesiones[s + 1].Marcas = c.antes;
    // The click lands on the block's second hour.
    if (c.fijar)
      CambiarFija(e.m, TipoRecurso::Grupo, g, 1, 6);
    else
      CambiarMarcada(e.m, TipoRecurso::Grupo, g, 1, 6);
    EXPECT_EQ(Flags(e.m, s), c.despues);
    EXPECT_EQ(Flags(e.m, s + 1), c.despues);
  }
}

TEST(Banderas, DosVecesDejanElBloqueComoEstaba) {
  Escenario e;
  const int g = e.Grupo("1A");
  const int s = e.Bloque(e.Linea(e.Materia("MAT"), g, e.Profe("PEP")));
  e.Poner(s, 0, 0);
  for (auto cambiar : {&CambiarFija, &CambiarMarcada}) {
    cambiar(e.m, TipoRecurso::Grupo, g, 0, 0);
    EXPECT_NE(Flags(e.m, s), 0);
    cambiar(e.m, TipoRecurso::Grupo, g, 0, 0);
    EXPECT_EQ(Flags(e.m, s), 0);
  }
  // An empty cell changes nothing.
  CambiarFija(e.m, TipoRecurso::Grupo, g, 0, 4);
  CambiarFija(e.m, TipoRecurso::Grupo, g, 9, 0);
  EXPECT_EQ(Flags(e.m, s), 0);
}

TEST(Banderas, TodoElHorarioYTodaLaSolucion) {
  Escenario e;
  const int g1 = e.Grupo("1A"), g2 = e.Grupo("1B"), t = e.Profe("PEP"), a = e.Aula("A1", '2');
  const int mat = e.Materia("MAT");
  const int s1 = e.Bloque(e.Linea(mat, g1, t, a));
  const int s2 = e.Bloque(e.Linea(mat, g1, e.Profe("ANA"), a));
  const int s3 = e.Bloque(e.Linea(mat, g2, e.Profe("LUI"), a));
  const int s4 = e.Bloque(e.Linea(mat, g2, e.Profe("EVA")));  // stays unplaced
  e.Poner(s1, 0, 0);
  e.Poner(s2, 1, 0);
  e.Poner(s3, 1, 0);  // second layer of room A1 at (1, 0)
  e.m.ListaSesiones[s2].Marcas = MARCA_MARCADA;
  e.m.ListaSesiones[s4].Marcas = MARCA_MARCADA;

  // "Fijar &todo" on the room's fixed block fixes every block of its timetable,
  // the second layer included, and clears their marks.
  e.m.ListaSesiones[s1].Marcas = MARCA_FIJA;
  FijarHorarioEntidad(e.m, TipoRecurso::Aula, a, 0, 0);
  EXPECT_EQ(Flags(e.m, s2), MARCA_FIJA);
  EXPECT_EQ(Flags(e.m, s3), MARCA_FIJA);
  // On an unfixed block it unfixes them all.
  e.m.ListaSesiones[s1].Marcas = 0;
  FijarHorarioEntidad(e.m, TipoRecurso::Aula, a, 0, 0);
  EXPECT_EQ(Flags(e.m, s2), 0);
  EXPECT_EQ(Flags(e.m, s3), 0);
  // "Marcar t&odo" of group 1A only.
  e.m.ListaSesiones[s1].Marcas = MARCA_MARCADA;
  MarcarHorarioEntidad(e.m, TipoRecurso::Grupo, g1, 0, 0);
  EXPECT_EQ(Flags(e.m, s2), MARCA_MARCADA);
  EXPECT_EQ(Flags(e.m, s3), 0);
  // "Fijar &horario": every placed session; the unplaced one keeps its flags.
  e.m.ListaSesiones[s1].Marcas = MARCA_FIJA | MARCA_BUSQUEDA;
  FijarSolucion(e.m, TipoRecurso::Grupo, g1, 0, 0);
  EXPECT_EQ(Flags(e.m, s1), MARCA_FIJA | MARCA_BUSQUEDA);
  EXPECT_EQ(Flags(e.m, s2), MARCA_FIJA);
  EXPECT_EQ(Flags(e.m, s3), MARCA_FIJA);
  EXPECT_EQ(Flags(e.m, s4), MARCA_MARCADA);
}

// A teacher set line: row with members PEP (2 groups) and ANA (1 group).
struct Conjunto : Escuela {
  int fila, linea;
  Conjunto() {
    fila = Fila(mat, {{pep, 2}, {ana, 1}});
    linea = e.Linea(mat, g, VARIOS, -1, "3");
  }
  uint8_t Usados(int k) const { return e.m.ListaAsigProf[fila].NGrUsados[k]; }
};

TEST(Miembros, QuitarUnBloqueDevuelveElContadorSoloConElUltimo) {
  Conjunto c;
  const int s1 = c.e.Bloque(c.linea), s2 = c.e.Bloque(c.linea, 2);
  c.ConFila(c.linea, c.fila);
  for (int i = s1; i <= s2 + 1; ++i) c.e.m.ListaSesiones[i].IndProfeElegido = c.pep;
  c.e.Poner(s1, 0, 0);
  c.e.Poner(s2, 1, 0);
  c.e.m.ListaAsigProf[c.fila].NGrUsados[0] = 1;  // the line counts once for PEP

  QuitarBloque(c.e.m, TipoRecurso::Profe, c.pep, 0, 0);
  EXPECT_EQ(c.e.m.ListaSesiones[s1].Inicio, -1);
  EXPECT_EQ(c.Usados(0), 1);  // PEP still teaches the line's other block
  // The two-session block: its ring counts once, not once per session.
  QuitarBloque(c.e.m, TipoRecurso::Profe, c.pep, 1, 2);
  EXPECT_EQ(c.Usados(0), 0);
  EXPECT_EQ(c.e.m.ListaSesiones[s2 + 1].Inicio, -1);
  EXPECT_TRUE(c.e.m.SolucionModificada);
  // Putting the ring back counts it once; taking it out again gives it back.
  c.e.Poner(s2, 1, 0);
  ContarAnillo(c.e.m, s2);
  EXPECT_EQ(c.Usados(0), 1);
  DescontarAnillo(c.e.m, s2);
  DescontarAnillo(c.e.m, s2);
  EXPECT_EQ(c.Usados(0), 0);  // never below 0
}

TEST(Miembros, SoloCuentanLosConjuntosConMiembroElegido) {
  Conjunto c;
  const int s = c.e.Bloque(c.linea);
  c.ConFila(c.linea, c.fila);
  ContarMiembro(c.e.m, s);  // no member chosen: an empty slot must not count
  EXPECT_EQ(c.Usados(0) + c.Usados(1) + c.Usados(2), 0);
  c.e.m.ListaSesiones[s].IndProfeElegido = c.ana;
  ContarMiembro(c.e.m, s);
  EXPECT_EQ(c.Usados(1), 1);
  // A line with its own teacher never counts.
  const int otra = c.e.Bloque(c.e.Linea(c.mat, c.g, c.pep));
  c.e.m.ListaSesiones[otra].IndAsigProf = c.fila;
  c.e.m.ListaSesiones[otra].IndProfeElegido = c.pep;
  ContarMiembro(c.e.m, otra);
  EXPECT_EQ(c.Usados(0), 0);
}

TEST(TextosLibres, TodasLasPosicionesDelArray) {
  Escenario e;
  const int g = e.Grupo("1A");
  // The last record of the 3000 is found and reused like the first ones.
  for (int i = 0; i < MaxTextosCelda; ++i) {
    TTextoCelda& t = e.m.ListaTextosCelda[i];
    LimpiarTextoCelda(t);
    t.Posicion = 0;
    t.IndProfe = 0;
    t.Texto[0][0] = 'x';
  }
  EXPECT_EQ(NuevoTextoLibre(e.m), -1);
  TTextoCelda& ultimo = e.m.ListaTextosCelda[MaxTextosCelda - 1];
  ultimo.IndProfe = VACIO;
  ultimo.IndGrupo = g;
  ultimo.Posicion = static_cast<int16_t>(e.Celda(4, 5) + 1);
  EXPECT_EQ(TextoLibreEn(e.m, 4, 11, TipoRecurso::Grupo, g), MaxTextosCelda - 1);
  EXPECT_EQ(TextoLibreEn(e.m, 4, 11, TipoRecurso::Profe, g), -1);
  // A record with a position but five empty lines is free.
  ultimo.Texto[0][0] = 0;
  EXPECT_EQ(NuevoTextoLibre(e.m), MaxTextosCelda - 1);
  EXPECT_EQ(ultimo.Posicion, -1);
  EXPECT_EQ(ultimo.IndGrupo, VACIO);
}

TEST(TextosLibres, ValidarQuitaLosDeFueraYLosTapados) {
  Escenario e;
  const int g = e.Grupo("1A"), t = e.Profe("PEP");
  const int s = e.Bloque(e.Linea(e.Materia("MAT"), g, t));
  e.Poner(s, 0, 0);
  auto texto = [&](int i, int pos, int grupo, int profe) {
    TTextoCelda& x = e.m.ListaTextosCelda[i];
    LimpiarTextoCelda(x);
    x.Posicion = static_cast<int16_t>(pos);
    x.IndGrupo = grupo;
    x.IndProfe = profe;
    x.Texto[4][0] = 'z';
  };
  const int semana = e.m.CeldasSemana();
  texto(0, semana, g, VACIO);      // one past the last cell
  texto(1, semana - 1, g, VACIO);  // the last cell, free
  texto(2, 1, VACIO, t);           // under the teacher's session
  texto(3, 2, g, t);               // free cell
  texto(2999, -5, g, VACIO);       // below -1
  e.m.SolucionModificada = 0;
  ValidarTextosLibres(e.m);
  EXPECT_EQ(e.m.ListaTextosCelda[0].Posicion, -1);
  EXPECT_EQ(e.m.ListaTextosCelda[1].Posicion, semana - 1);
  EXPECT_EQ(e.m.ListaTextosCelda[2].Posicion, -1);
  EXPECT_EQ(e.m.ListaTextosCelda[3].Posicion, 2);
  EXPECT_EQ(e.m.ListaTextosCelda[2999].Posicion, -1);
  EXPECT_EQ(e.m.ListaTextosCelda[2].IndProfe, VACIO);
  EXPECT_TRUE(e.m.SolucionModificada);
}

TEST(Tramo, RecorridoHaciaAtrasDeUnaConexion) {
  Escenario e;
  const int mat = e.Materia("MAT");
  const int l0 = e.Linea(mat, e.Grupo("1A"), e.Profe("PEP"));
  const int l1 = e.Linea(mat, e.Grupo("1B"), e.Profe("ANA"));
  const int l2 = e.Linea(mat, e.Grupo("1C"), e.Profe("LUI"));
  e.m.ListaAsig[l1].NCon = e.m.ListaAsig[l2].NCon = 7;
  const int suelta = e.Bloque(l0);
  const int col = e.Columna({l1, l2});
  e.Poner(col, 2, 1);
  EXPECT_EQ(PrimeraSesionTramo(e.m, suelta), -1);  // the first session
  EXPECT_EQ(PrimeraSesionTramo(e.m, -3), -3);
  EXPECT_EQ(PrimeraSesionTramo(e.m, col), suelta);      // no run before it
  EXPECT_EQ(PrimeraSesionTramo(e.m, col + 1), suelta);  // skips the run of its column
  // A placeholder in the column carries the connection's number and goes on.
  const int ph = e.sesiones++;
  e.m.UltimaSesion = ph;
  e.m.ListaSesiones[ph] = e.m.ListaSesiones[col];
  e.m.ListaSesiones[ph].IndAsig = VACIO;
  e.m.ListaSesiones[ph].NCon = 7;
  e.m.ListaSesiones[ph].Inicio = -1;
  const int tras = e.Bloque(l1);
  e.m.ListaSesiones[tras].Inicio = e.m.ListaSesiones[col].Inicio;
  EXPECT_EQ(PrimeraSesionTramo(e.m, tras), suelta);
  // Without a connection: the index before.
  const int otra = e.Bloque(l0);
  EXPECT_EQ(PrimeraSesionTramo(e.m, otra), otra - 1);
}

TEST(Efectivos, ReasignadoPropioYElegido) {
  TSesion s{};
  s.IndGrupo = 3;
  s.IndGrupoReasig = VACIO;
  s.IndProfe = VARIOS;
  s.IndProfeElegido = VACIO;
  s.IndProfeReasig = VACIO;
  s.IndAula = VARIOS;
  s.IndAulaElegida = VACIO;
  s.IndAulaReasig = VACIO;
  EXPECT_EQ(GrupoEfectivo(s), 3);
  EXPECT_EQ(ProfesorEfectivo(s), -1);
  EXPECT_EQ(AulaEfectiva(s), -1);  // a room list with no chosen room
  s.IndProfeElegido = 5;
  s.IndAulaElegida = 6;
  EXPECT_EQ(ProfesorEfectivo(s), 5);
  EXPECT_EQ(AulaEfectiva(s), 6);
  s.IndAula = 2;  // a single room: the reassigned one wins over it
  s.IndAulaReasig = 8;
  s.IndGrupoReasig = 9;
  EXPECT_EQ(AulaEfectiva(s), 8);
  EXPECT_EQ(GrupoEfectivo(s), 9);
  s.IndProfe = VACIO;  // a chosen teacher counts only for a set
  EXPECT_EQ(ProfesorEfectivo(s), -1);
}

}  // namespace
}  // namespace vardes::prueba
