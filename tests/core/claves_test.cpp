// Key assignment: names resolved to indices, patterns decoded, member lists,
// sessions a week and the count of teachers of indeterminate lines.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "claves_prueba.h"
#include "core/busquedas.h"
#include "core/claves.h"

using namespace vardes;
using namespace vardes::prueba;

namespace {

// Reading stops at the first zero, which ends the list, or at the array's capacity when the list
// fills it. Whatever lies after the zero is not compared.
std::vector<int> Elementos(const uint8_t* v) {
  std::vector<int> r;
  for (int k = 0; k < LON_SESIONES_CLAVE && v[k] != 0; ++k) r.push_back(v[k]);
  return r;
}

// A digit d decodes to 2d and the half sign adds 1, so a one, a half sign and a two give {3, 4},
// and the half sign alone gives {1}. Brackets and points stay in the list as their own character
// codes, so lengths and marks share one array.
struct CasoPatron {
  const char* patron;
  std::vector<int> elementos;
  // For "2(11)1" the list is 4, (, 2, 2, ), 2: six elements here, but four in the next field,
  // which leaves the marks out.
  int numSesiones;     // as SESI: every element
  int numSesionesCon;  // as SESICON: lengths only
  // A bracketed run counts once and so does each length outside brackets: "2(11)1" gives 2, (11)
  // and 1, so 3, while "(1.1)" gives 1.
  int gruposCon;
};

class DecodificarPatron : public ::testing::TestWithParam<CasoPatron> {};

// The same text goes into both fields, so the two decoded lists must be equal while their counts
// may differ. The line has no connection number, which shows that SESICON is decoded even for an
// unconnected line.
TEST_P(DecodificarPatron, SesiAndSesiconDecodeToTheListedElements) {
  const CasoPatron& c = GetParam();
  auto m = ModeloBase();
  Preparacion p;
  DatosLinea d;
  d.sesi = c.patron;
  d.sesicon = c.patron;
  const int i = NuevaLinea(*m, d);
  ASSERT_EQ(Claves(*m, p), 1);
  const TClaveAsig& k = *DameClaveAsig(*m, i);
  EXPECT_EQ(Elementos(k.Sesiones), c.elementos);
  EXPECT_EQ(Elementos(k.SesionesCon), c.elementos);
  EXPECT_EQ(k.NumSesiones, c.numSesiones);
  EXPECT_EQ(k.NumSesionesCon, c.numSesionesCon);
  EXPECT_EQ(k.GruposCon, c.gruposCon);
}

// Literals with the half sign before a digit are split in two because a hex escape takes in every
// hex digit that follows: written together, \xBD and 2 would be read as one escape, \xBD2. In the
// last case sixteen ones are typed and the final two are dropped.
INSTANTIATE_TEST_SUITE_P(
    Casos, DecodificarPatron,
    ::testing::Values(CasoPatron{"21", {4, 2}, 2, 2, 2}, CasoPatron{"(1.1)", {'(', 2, '.', 2, ')'}, 5, 2, 1},
                      CasoPatron{"2.1", {4, '.', 2}, 3, 2, 2}, CasoPatron{"\xBD", {1}, 1, 1, 1},
                      CasoPatron{"1\xBD"
                                 "2",
                                 {3, 4},
                                 2,
                                 2,
                                 2},
                      CasoPatron{"2(11)1", {4, '(', 2, 2, ')', 2}, 6, 4, 3},
                      CasoPatron{"(11)", {'(', 2, 2, ')'}, 4, 2, 1}, CasoPatron{"", {}, 0, 0, 0},
                      // A "0" makes no session and ends nothing: the other digits make theirs.
                      CasoPatron{"101", {2, 2}, 2, 2, 2}, CasoPatron{"1012", {2, 2, 4}, 3, 3, 3},
                      CasoPatron{"0211", {4, 2, 2}, 3, 3, 3}, CasoPatron{"0", {}, 0, 0, 0},
                      CasoPatron{"0\xBD"
                                 "1",
                                 {1, 2},
                                 2,
                                 2,
                                 2},
                      // At most 14 elements are kept.
                      CasoPatron{"1111111111111111", {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 14, 14, 14}));

// AsignaClav is called directly because the Claves helper would raise the pending flag first. With
// the flag at 0 the call reports success, says nothing on the status line and does not even
// allocate the key records.
TEST(AsignaClav, DoesNothingWhileKeysAreNotPending) {
  auto m = ModeloBase();
  Preparacion p;
  AvisosGrabados av;
  p.avisos = &av;
  DatosLinea d;
  d.grup = "G1";
  const int i = NuevaLinea(*m, d);
  m->ClavesPendientes = 0;
  EXPECT_EQ(AsignaClav(*m, p), 1);
  // G1 exists at index 0, so a real run would have stored 0; VACIO is the fresh model's value left
  // untouched.
  EXPECT_EQ(m->ListaAsig[i].IndGrupo, VACIO);
  EXPECT_TRUE(av.estados.empty());
  EXPECT_EQ(m->ListaClavesAsig, nullptr);
}

// One DatosLinea is changed step by step, so each line inherits what the earlier ones set: the
// flexible line also has the teacher "*". The three flags belong to the whole model, and a single
// line of the kind is enough to raise each.
TEST(AsignaClav, ResolvesNamesAndRaisesTheFlags) {
  auto m = ModeloBase();
  Preparacion p;
  DatosLinea d;
  d.grup = "G2";
  d.prof = "T1";
  d.aula = "R2";
  const int normal = NuevaLinea(*m, d);
  const int unaSolaEnAula2 = NuevaLinea(*m, d);
  // The whole field is cleared so that the line's one room name stands in slot 2, with slot 0
  // empty.
  std::memset(m->ListaAsig[unaSolaEnAula2].Aula[0], 0, LON_ABREV);
  text::copyToField(m->ListaAsig[unaSolaEnAula2].Aula[2], "R1");
  const int dosAulas = NuevaLinea(*m, d);
  text::copyToField(m->ListaAsig[dosAulas].Aula[3], "ZZZ");
  d.prof = "*";
  const int indeterminada = NuevaLinea(*m, d);
  d.nconflex = 3;
  d.nivel = 1;
  const int flexible = NuevaLinea(*m, d);
  ASSERT_EQ(Claves(*m, p), 1);

  const TAsig& a = m->ListaAsig[normal];
  EXPECT_EQ(a.IndNomAsg, 0);
  EXPECT_EQ(a.IndGrupo, 1);
  EXPECT_EQ(a.IndProfe, 0);
  EXPECT_EQ(a.IndAula, 1);
  EXPECT_EQ(m->ListaAsig[unaSolaEnAula2].IndAula, VACIO);  // only AULA0 is looked up
  // Two filled room slots make the line VARIOS even though "ZZZ" names no room of the model.
  EXPECT_EQ(m->ListaAsig[dosAulas].IndAula, VARIOS);
  EXPECT_EQ(m->ListaAsig[indeterminada].IndProfe, VARIOS);
  EXPECT_EQ(m->ListaAsig[flexible].IndProfe, VARIOS);
  EXPECT_EQ(m->AulaIndet, 1);
  EXPECT_EQ(m->ProfIndet, 1);
  EXPECT_EQ(m->ConexFlex, 1);
}

// The row is found by the line's subject together with the level and course of its group. Row 0
// fails on the subject and row 1 on the course, so row 2 is the answer. A line without a group has
// no level or course to compare and gets VACIO.
TEST(AsignaClav, IndeterminateTeacherFindsItsSubjectsOfTeachersRow) {
  auto m = ModeloBase();
  Preparacion p;
  TRecurso& g = m->ListaGrupos[0];
  text::copyToField(g.Nivel(), TRecurso::LON_NIVEL_G, "ESO");
  text::copyToField(g.Curso(), TRecurso::LON_CURSO_G, "1");
  for (int k = 0; k < 3; ++k) {
    TAsigProf& r = m->ListaAsigProf[k];
    r.Id = k;
    r.IndNomAsg = k == 0 ? 1 : 0;  // row 0 is another subject
    text::copyToField(r.Nivel, "ESO");
    text::copyToField(r.Curso, k == 1 ? "2" : "1");  // row 1 another course
  }
  m->NumAsigProf = 3;
  DatosLinea d;
  d.grup = "G1";
  d.prof = "*";
  const int conGrupo = NuevaLinea(*m, d);
  d.grup = "";
  const int sinGrupo = NuevaLinea(*m, d);
  ASSERT_EQ(Claves(*m, p), 1);
  EXPECT_EQ(DameClaveAsig(*m, conGrupo)->IndAsigProf, 2);
  EXPECT_EQ(DameClaveAsig(*m, sinGrupo)->IndAsigProf, VACIO);
}

// Both lines have the same subject and group, so each carries the total of the two: 3 + 3 = 6.
// Once they share connection 4 with one connected session each, that session is held in common and
// counts once: 6 - 1 = 5. Without a group there is nothing to add up, hence 0.
TEST(AsignaClav, SessionsAWeekCountConnectedSessionsOnce) {
  auto m = ModeloBase();
  Preparacion p;
  DatosLinea d;
  d.grup = "G1";
  d.sesi = "111";
  const int a = NuevaLinea(*m, d);
  const int b = NuevaLinea(*m, d);
  d.grup = "";
  const int sinGrupo = NuevaLinea(*m, d);
  ASSERT_EQ(Claves(*m, p), 1);
  EXPECT_EQ(DameClaveAsig(*m, a)->SesionesSemana, 6);
  EXPECT_EQ(DameClaveAsig(*m, b)->SesionesSemana, 6);
  EXPECT_EQ(DameClaveAsig(*m, sinGrupo)->SesionesSemana, 0);

  for (int i : {a, b}) {
    m->ListaAsig[i].NCon = 4;
    text::copyToField(m->ListaAsig[i].SesiCon, "1");
  }
  // The lines were edited after the first run, so the keys must be assigned again; the helper
  // raises the pending flag, without which the old totals would stay.
  ASSERT_EQ(Claves(*m, p), 1);
  EXPECT_EQ(DameClaveAsig(*m, a)->SesionesSemana, 5);
  EXPECT_EQ(DameClaveAsig(*m, b)->SesionesSemana, 5);
}

// Line b belongs to two connections at once, 6 through NCon and 8 through NConFlex, and must
// appear in both lists. Lines a and c share connection 5 with b between them, so the list follows
// slot order and not adjacency.
TEST(AsignaClav, MemberListsInSlotOrderWithTheirKind) {
  auto m = ModeloBase();
  Preparacion p;
  DatosLinea d;
  d.sesicon = "1";
  d.ncon = 5;
  const int a = NuevaLinea(*m, d);
  d.ncon = 6;
  d.nconflex = 8;
  d.nivel = 1;
  const int b = NuevaLinea(*m, d);
  d.ncon = 5;
  d.nconflex = -1;
  const int c = NuevaLinea(*m, d);
  m->ListaConexiones[8].TipoDistrib = 2;  // fixed by the user before
  ASSERT_EQ(Claves(*m, p), 1);
  // A member list ends at the first negative entry, and a connection without a list reads as
  // empty.
  auto lista = [&](int n) {
    std::vector<int> v;
    for (const int32_t* l = m->ListaConexiones[n].Lineas.get(); l && *l >= 0; ++l) v.push_back(*l);
    return v;
  };
  EXPECT_EQ(lista(5), (std::vector<int>{a, c}));
  EXPECT_EQ(lista(6), (std::vector<int>{b}));
  EXPECT_EQ(lista(8), (std::vector<int>{b}));
  EXPECT_EQ(m->ListaConexiones[5].TipoDistrib, 0);
  EXPECT_EQ(m->ListaConexiones[8].TipoDistrib, 2);
  EXPECT_EQ(p.CuentaAsigConex[5], 2);
  EXPECT_EQ(p.CuentaAsigConex[8], 1);
  EXPECT_FLOAT_EQ(NumAsigConex(*m, 5), 2.0f);
  EXPECT_FLOAT_EQ(NumAsigConex(*m, 7), 0.0f);
  // The only member of a connection still gets a matrix of one row.
  EXPECT_EQ(m->ListaConexiones[6].Filas, 1);
  // 30 columns are the five days of six hours that ModeloBase sets.
  EXPECT_EQ(m->ListaConexiones[6].Columnas, 30);
}

// A connection of `n` member lines with SESICON "1".
void Conexion(Modelo& m, int numero, int n) {
  // The lines are appended to whatever the connection already has, so calling this with 100 and
  // then with 1 for the same number makes 101 members.
  DatosLinea d;
  d.sesi = "1";
  d.sesicon = "1";
  d.ncon = numero;
  for (int k = 0; k < n; ++k) NuevaLinea(m, d);
}

TEST(AsignaClav, AHundredMembersAreAccepted) {
  auto m = ModeloBase();
  Preparacion p;
  Conexion(*m, 7, 100);
  ASSERT_EQ(Claves(*m, p), 1);
  EXPECT_EQ(m->ListaConexiones[7].Filas, 100);
  EXPECT_EQ(p.CuentaAsigConex[7], 100);
}

// The first run must succeed so that there are matrices and lists to lose. The member limit has to
// be checked before any connection is rebuilt: connection 3 is within the limit, yet it too must
// keep its matrix when connection 7 is refused.
TEST(AsignaClav, TheHundredAndFirstMemberIsRefusedAndConnectionsStayAsTheyWere) {
  auto m = ModeloBase();
  Preparacion p;
  AvisosGrabados av;
  p.avisos = &av;
  Conexion(*m, 3, 2);
  Conexion(*m, 7, 100);
  ASSERT_EQ(Claves(*m, p), 1);
  // The raw addresses are kept to detect a rebuild: a list or matrix made anew with equal contents
  // would pass a comparison by value.
  const TCeldaConex* matriz = m->ListaConexiones[3].Matriz.get();
  const int32_t* lineas = m->ListaConexiones[7].Lineas.get();
  DameCeldaConex(*m, 3, 0, 0)->Inicio = 12;  // a placed session recorded in the matrix

  Conexion(*m, 7, 1);
  EXPECT_EQ(Claves(*m, p), 0);
  ASSERT_EQ(av.mensajes.size(), 1u);
  // The message is UTF-8, with the accented o as two bytes, unlike the typed patterns above, where
  // the half sign is the single byte BD.
  EXPECT_EQ(av.mensajes[0], "Demasiadas asignaturas conectadas (mas de 100) en conexi\xC3\xB3n 7");
  EXPECT_EQ(av.iconos[0], IconoMensaje::Error);
  EXPECT_EQ(m->ListaConexiones[3].Matriz.get(), matriz);
  EXPECT_EQ(m->ListaConexiones[7].Lineas.get(), lineas);
  EXPECT_EQ(m->ListaConexiones[7].Filas, 100);
  EXPECT_EQ(DameCeldaConex(*m, 3, 0, 0)->Inicio, 12);
  EXPECT_EQ(p.CuentaAsigConex[7], 100);
  EXPECT_EQ(DameClaveAsig(*m, 0)->NumSesiones, 0);  // key records zeroed
  EXPECT_TRUE(av.estados.back().empty());           // status line restored
}

// The refusal is said once while it stands (the data frame assigns keys at
// every page it shows); said again once the note is cleared (a command it
// stops clears it).
TEST(AsignaClav, ARefusalIsSaidOnceWhileItStands) {
  // The note lives in the model, not in Preparacion. It silences the message only: each call still
  // returns 0, so a caller must go by the result and not by whether something was said.
  auto m = ModeloBase();
  Preparacion p;
  AvisosGrabados av;
  p.avisos = &av;
  Conexion(*m, 7, 101);
  EXPECT_EQ(Claves(*m, p), 0);
  EXPECT_EQ(Claves(*m, p), 0);
  EXPECT_EQ(av.mensajes.size(), 1u);
  m->RechazoClavesDicho.clear();
  EXPECT_EQ(Claves(*m, p), 0);
  EXPECT_EQ(av.mensajes.size(), 2u);
}

// Sessions of an indeterminate-teacher line placed with chosen teachers.
struct SesionesIndeterminadas {
  std::unique_ptr<Modelo> m = ModeloBase(1, 3, 1);
  SesionesIndeterminadas() {
    TRecurso& g = m->ListaGrupos[0];
    text::copyToField(g.Nivel(), TRecurso::LON_NIVEL_G, "ESO");
    text::copyToField(g.Curso(), TRecurso::LON_CURSO_G, "1");
    TAsigProf& r = m->ListaAsigProf[0];
    r.Id = 0;
    r.IndNomAsg = 0;
    text::copyToField(r.Nivel, "ESO");
    text::copyToField(r.Curso, "1");
    // The counters in NGrUsados run parallel to this list: teacher 1 is counted in slot 0 and
    // teacher 2 in slot 1.
    r.IndProfes[0] = 1;
    r.IndProfes[1] = 2;
    m->NumAsigProf = 1;
    DatosLinea d;
    d.grup = "G1";
    d.prof = "*";
    const int linea = NuevaLinea(*m, d);
    // Key assignment is not run here, so the indices it would resolve are set by hand.
    m->ListaAsig[linea].IndProfe = VARIOS;
    m->ListaAsig[linea].IndGrupo = 0;
    m->ListaAsig[linea].IndNomAsg = 0;
    Sesiones s{*m};
    // Teacher 1 twice, teacher 2 once, one unplaced, one with a definite teacher.
    const int elegido[] = {1, 1, 2, 2, 1};
    // A start of -1 marks session 3 as unplaced. Session 4 is placed but has IndProfe 0, so its
    // chosen teacher must be ignored.
    const int inicio[] = {0, 4, 8, -1, 12};
    for (int k = 0; k < 5; ++k) {
      const int i = s.Anadir(linea, 0, -1, -1);
      TSesion& x = m->ListaSesiones[i];
      x.IndProfe = k == 4 ? 0 : VARIOS;
      x.IndNomAsg = 0;
      x.IndProfeElegido = elegido[k];
      x.Inicio = inicio[k];
      x.IndAsigProf = VACIO;
    }
  }
};

// Sessions 0 and 1 are the same line with the same teacher and add 1 together, not 2. Session 3
// chose teacher 2, already counted for this line through session 2, so the counter alone could not
// show that it was skipped; its IndAsigProf does.
TEST(ContarProfeAsigProf, CountsEachChosenTeacherOncePerLine) {
  SesionesIndeterminadas e;
  Modelo& m = *e.m;
  for (int s = 0; s <= m.UltimaSesion; ++s) ContarProfeAsigProf(m, s);
  const TAsigProf& r = m.ListaAsigProf[0];
  EXPECT_EQ(r.NGrUsados[0], 1);  // teacher 1
  EXPECT_EQ(r.NGrUsados[1], 1);  // teacher 2
  EXPECT_EQ(m.ListaSesiones[0].IndAsigProf, 0);
  EXPECT_EQ(m.ListaSesiones[1].IndAsigProf, 0);      // copied from session 0
  EXPECT_EQ(m.ListaSesiones[3].IndAsigProf, VACIO);  // unplaced
  EXPECT_EQ(m.ListaSesiones[4].IndAsigProf, VACIO);  // definite teacher
}

TEST(ContarProfeAsigProf, AllAtOnceGivesTheSameCounts) {
  SesionesIndeterminadas uno, todas;
  for (int s = 0; s <= uno.m->UltimaSesion; ++s) ContarProfeAsigProf(*uno.m, s);
  // The call for one session adds to what the row holds, while the call for all must start from
  // zero, or this 9 would remain in the count.
  todas.m->ListaAsigProf[0].NGrUsados[0] = 9;  // cleared first
  ContarProfeAsigProfTodas(*todas.m);
  EXPECT_EQ(0, std::memcmp(uno.m->ListaAsigProf[0].NGrUsados, todas.m->ListaAsigProf[0].NGrUsados, NUM_PR));
  for (int s = 0; s <= uno.m->UltimaSesion; ++s)
    EXPECT_EQ(uno.m->ListaSesiones[s].IndAsigProf, todas.m->ListaSesiones[s].IndAsigProf);
}

}  // namespace

namespace {

// The expected values come from the lookup functions themselves, so the two ways of resolving a
// name cannot drift apart. Lines are added to an empty model, which makes textos[i] the text of
// line i.
TEST(AsignaClav, ResolvesEveryNameAsTheLookupsDo) {
  auto m = ModeloBase(4, 2, 2);
  m->ListaGrupos[2].Id = VACIO;                      // a free slot that still holds "G3"
  // Slot 3 held "G4", so that text now names no group, while "G1" stands in slots 0 and 3 and must
  // resolve to the first.
  text::copyToField(m->ListaGrupos[3].Abrev, "G1");  // a repeated abbreviation
  m->ListaGrupos[3].Id = 3;
  Preparacion p;
  const char* textos[] = {"G1", "G2", "G3", "G4", "*", "G*", "*2", "*3", "X", "X*", "g1", ""};
  for (const char* t : textos) {
    DatosLinea d;
    d.grup = t;
    d.prof = t;
    d.asig = t;
    NuevaLinea(*m, d);
  }
  ASSERT_EQ(Claves(*m, p), 1);
  for (int i = 0; i < m->NumAsig; ++i) {
    const TAsig& a = m->ListaAsig[i];
    EXPECT_EQ(a.IndGrupo, BuscarRecurso(*m, TipoRecurso::Grupo, textos[i], -1)) << textos[i];
    EXPECT_EQ(a.IndProfe, BuscarRecurso(*m, TipoRecurso::Profe, textos[i], -1)) << textos[i];
    EXPECT_EQ(a.IndNomAsg, BuscarNomAsg(*m, textos[i], -1)) << textos[i];
  }
  EXPECT_EQ(m->ListaAsig[2].IndGrupo, VARIOS);  // the free slot's text, as the lookup gives it
  EXPECT_EQ(m->ListaAsig[0].IndGrupo, 0);
}

}  // namespace
