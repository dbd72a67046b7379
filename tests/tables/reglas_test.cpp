// The row rules of the data module: new rows reserve their slot and get their
// defaults whatever editor appends them; deletions free the slot and leave no
// reference to it; the template tables refuse duplicates.
#include <gtest/gtest.h>

#include <cstring>

#include "core/colocacion.h"
#include "platform/text.h"
#include "tests/core/modelo_prueba.h"
#include "tests/tables/entorno_tablas.h"

namespace fs = std::filesystem;
using namespace vardes;
using vardes::prueba::EntornoTablas;

namespace {

// The default width is that of an abbreviation; a field of another width has to pass its own n.
std::string T(const char* campo, std::size_t n = LON_ABREV) {
  return std::string(text::fieldView(campo, n));
}

// Moves the component to the row whose column holds the text.
bool IrA(TablaDatos& tabla, const char* campo, const std::string& valor) {
  // The scan follows the current index and stops on the first match, and that position matters:
  // deleteRow and the rules for new lines act on the row left current here. A miss leaves the
  // table at its end.
  dbf::Table& t = tabla.T();
  for (t.first(); !t.eof(); t.next())
    if (t.row().asString(campo) == valor) return true;
  return false;
}

// Looks the row up by its ID column, which is the slot in the model, and moves the cursor as it
// does so. A missing row gives a marker instead of an empty string, so a check that a column was
// emptied cannot pass because the row has vanished.
std::string Columna(TablaDatos& tabla, long long id, const char* campo) {
  dbf::Table& t = tabla.T();
  for (t.first(); !t.eof(); t.next())
    if (t.row().asInt("ID") == id) return t.row().asString(campo);
  return "<no row>";
}

// Compared whole with the recorded question, so a change of wording in the rule has to be repeated
// here.
const std::string kPregunta =
    "Hay asignaturas que usan este nombre. Si lo borra, será eliminado de ellas. Puede cambiar la "
    "abreviatura. ¿Borrar?";

// Raw bytes of a stretch of records, to see that nothing changed.
template <class R>
std::string Bytes(const R* lista, int n) {
  // Copies the records as they lie in memory, so a change in a field that no test names is noticed
  // too.
  return std::string(reinterpret_cast<const char*>(lista), sizeof(R) * static_cast<std::size_t>(n));
}

class Reglas : public EntornoTablas {};

// ---------------------------------------------------------------- a used teacher

// Two teachers, a group, a room and a subject; line 0 is taught by P0, line 1 by
// P1 with one session reassigned to P0; P0 is PR3 of a subjects-of-teachers row
// and PR1 of a department line, and has a comment and a cell text.
class TeacherInUse : public Reglas {
 protected:
  // The model is filled by hand, text and index side by side, because a reference to a teacher is
  // held in both forms and the deletion has to clear both.
  void SetUp() override {
    Reglas::SetUp();
    Modelo& x = *m;
    prueba::AnadirNomAsg(x, "MAT");
    prueba::AnadirRecurso(x, TipoRecurso::Profe, "P0");
    prueba::AnadirRecurso(x, TipoRecurso::Profe, "P1");
    x.ListaProfes[0].N = 10;
    x.ListaProfes[1].N = 20;
    prueba::AnadirRecurso(x, TipoRecurso::Grupo, "G");
    prueba::AnadirRecurso(x, TipoRecurso::Aula, "A");
    prueba::AnadirLinea(x, 0, 0, 0);
    prueba::AnadirLinea(x, 0, 0, 1);
    prueba::Sesiones s{x};
    s.Anadir(0, 0, 0, 0);
    const int reasignada = s.Anadir(1, 0, 1, 0);
    x.ListaSesiones[reasignada].IndProfeReasig = 0;
    s.Anadir(1, 0, 1, 0);
    // The three sessions share group 0 and room 0, so they go to separate cells, 0, 4 and 8. A
    // result of 1 means the session was placed.
    ASSERT_EQ(PonerSesion(x, 0, 0), 1);
    ASSERT_EQ(PonerSesion(x, 1, 4), 1);
    ASSERT_EQ(PonerSesion(x, 2, 8), 1);
    TAsigProf& ap = x.ListaAsigProf[0];
    ap.Id = 0;
    ap.IndNomAsg = 0;
    text::copyToField(ap.Asig, "MAT");
    // Pr counts from 0 and the table columns from 1: Pr[2] is column PR3, and Pr[0] below is PR1.
    text::copyToField(ap.Pr[2], "P0");
    ap.IndProfes[2] = 0;
    ap.NGr[2] = 2;
    x.NumAsigProf = 1;
    TAsigDepart& d = x.ListaAsigDepart[0];
    d.Id = 0;
    d.IndNomAsg = 0;
    text::copyToField(d.Asig, "MAT");
    text::copyToField(d.Pr[0], "P0");
    d.IndProfes[0] = 0;
    x.NumAsigDepart = 1;
    // The comment text passes through the model's TextoComentario field, from which
    // GuardarComentario files it under the teacher in slot 0.
    text::copyToField(x.TextoComentario, "comentario de P0");
    GuardarComentario(x, TipoRecurso::Profe, 0);
    TTextoCelda& tc = x.ListaTextosCelda[0];
    tc.Posicion = 3;
    tc.IndProfe = 0;
    x.NumTextosCelda = 1;
    // Loading copies the model into the tables, so it has to follow the filling above. The cursor
    // is then left on P0, the row that the tests delete.
    marco->CargarTablas();
    ASSERT_TRUE(IrA(dm->TablaProf, "ABREV", "P0"));
  }
};

TEST_F(TeacherInUse, AnsweringNoChangesNothing) {
  const Modelo& x = *m;
  // Covers each list that can refer to the teacher, plus the occupation grid of both teachers,
  // MAX_CELDAS cells apiece. It reads the model anew at each call, so the same lambda gives the
  // state before and after.
  auto foto = [&] {
    return Bytes(x.ListaProfes.get(), 2) + Bytes(x.ListaAsig.get(), 2) + Bytes(x.ListaSesiones.get(), 3) +
           Bytes(x.ListaAsigProf.get(), 1) + Bytes(x.ListaAsigDepart.get(), 1) + Bytes(x.ListaComentarios.get(), 3) +
           Bytes(x.ListaTextosCelda.get(), 1) + Bytes(x.OcupacionProfes.get(), 2 * MAX_CELDAS);
  };
  const std::string antes = foto();
  avisos.respuesta = false;
  EXPECT_FALSE(dm->TablaProf->deleteRow());
  EXPECT_EQ(avisos.preguntas, std::vector<std::string>{kPregunta});
  // Compared as a boolean so that a failure does not print the raw bytes.
  EXPECT_TRUE(antes == foto());
  EXPECT_EQ(dm->TablaProf->recordCount(), 2);
  EXPECT_EQ(x.NumProfes, 2);
  // A refused deletion must not count as a changed record either.
  EXPECT_EQ(marco->RegistrosCambiados, 0);
}

TEST_F(TeacherInUse, AnsweringYesLeavesNoReferenceBehind) {
  Modelo& x = *m;
  avisos.respuesta = true;
  ASSERT_TRUE(dm->TablaProf->deleteRow());
  EXPECT_EQ(dm->TablaProf->recordCount(), 1);
  EXPECT_EQ(x.ListaProfes[0].Id, VACIO);
  // The count is the highest used slot plus one, not the number of teachers: P1 in slot 1 keeps it
  // at 2 although slot 0 is now free.
  EXPECT_EQ(x.NumProfes, 2);  // slot 1 is still in use
  EXPECT_EQ(marco->RegistrosCambiados, 1);
  EXPECT_EQ(marco->CambiosPendientes, 1);
  // Lines, subjects of teachers and department lines: texts and indices emptied,
  // in the model and in the rebuilt tables.
  EXPECT_EQ(T(x.ListaAsig[0].Prof), "");
  EXPECT_EQ(x.ListaAsig[0].IndProfe, VACIO);
  EXPECT_EQ(T(x.ListaAsig[1].Prof), "P1");
  EXPECT_EQ(Columna(dm->TablaAsig, 0, "PROF"), "");
  EXPECT_EQ(Columna(dm->TablaAsig, 1, "PROF"), "P1");
  EXPECT_TRUE(dm->TablaAsigEstruct.Active());
  EXPECT_EQ(T(x.ListaAsigProf[0].Pr[2]), "");
  EXPECT_EQ(Columna(dm->TablaAsigProf, 0, "PR3"), "");
  EXPECT_EQ(T(x.ListaAsigDepart[0].Pr[0]), "");
  EXPECT_EQ(Columna(dm->TablaAsigDepart, 0, "PR1"), "");
  // The sessions that named the teacher left the timetable; the other stays.
  EXPECT_EQ(x.ListaSesiones[0].Inicio, -1);
  EXPECT_EQ(x.ListaSesiones[1].Inicio, -1);
  EXPECT_EQ(x.ListaSesiones[2].Inicio, 8);
  EXPECT_TRUE(prueba::RejillasCoherentes(x));
  // Nothing anywhere names slot 0 as a teacher.
  for (int i = 0; i <= x.UltimaSesion; ++i) {
    // UltimaSesion is the index of the last session, hence the inclusive bound, while NumAsig
    // below is a count and is excluded.
    const TSesion& s = x.ListaSesiones[i];
    for (int32_t v : {s.IndProfe, s.IndProfeElegido, s.IndProfeGuardado, s.IndProfeReasig})
      EXPECT_NE(v, 0) << "session " << i;
  }
  for (int i = 0; i < x.NumAsig; ++i) EXPECT_NE(x.ListaAsig[i].IndProfe, 0);
  for (int k = 0; k < NUM_PR; ++k) {
    EXPECT_NE(x.ListaAsigProf[0].IndProfes[k], 0);
    EXPECT_NE(x.ListaAsigDepart[0].IndProfes[k], 0);
  }
  // The cell text belonged to the teacher, and position -1 marks its entry as free.
  EXPECT_EQ(x.ListaTextosCelda[0].Posicion, -1);
  // The next teacher takes the slot without the comment of the deleted one.
  ASSERT_TRUE(dm->TablaProf->append());
  EXPECT_EQ(dm->TablaProf->row().asInt("ID"), 0);
  EXPECT_EQ(ComentarioRecurso(x, TipoRecurso::Profe, 0), 0);
}

// ---------------------------------------------------------------- what counts as use

TEST_F(Reglas, OnlyAUsedEntityIsAskedForAndTheCountersFollow) {
  // Each case receives three entities, E0 to E2 in slots 0 to 2, and usar ties slot 2 to something
  // in one single way. pregunta tells whether that tie alone is enough for the deletion to ask
  // first.
  struct Caso {
    const char* nombre;
    TipoRecurso tipo;
    void (*usar)(Modelo&);
    bool pregunta;
  } casos[] = {
      {"unused teacher", TipoRecurso::Profe, [](Modelo&) {}, false},
      {"teacher as PR3 only", TipoRecurso::Profe,
       [](Modelo& x) {
         // The index and the text are both set, but no line and no session names the teacher: the
         // third place of a subjects-of-teachers row has to count as use by itself.
         x.ListaAsigProf[0].Id = 0;
         text::copyToField(x.ListaAsigProf[0].Asig, "MAT");
         text::copyToField(x.ListaAsigProf[0].Pr[2], "X");
         x.ListaAsigProf[0].IndProfes[2] = 2;
         x.NumAsigProf = 1;
       },
       true},
      {"teacher kept by the generator", TipoRecurso::Profe,
       [](Modelo& x) { prueba::Sesiones{x}.Anadir(VACIO, -1, -1, -1), x.ListaSesiones[0].IndProfeGuardado = 2; }, true},
      {"group of a line", TipoRecurso::Grupo, [](Modelo& x) { prueba::AnadirLinea(x, -1, 2, -1); }, true},
      {"room reassigned to the last session", TipoRecurso::Aula,
       [](Modelo& x) {
         // Two sessions are added so that the reassigned one sits exactly at index UltimaSesion; a
         // search that stopped one short would miss it and ask nothing.
         prueba::Sesiones s{x};
         s.Anadir(VACIO, -1, -1, -1);
         s.Anadir(VACIO, -1, -1, -1);
         x.ListaSesiones[1].IndAulaReasig = 2;
       },
       true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Emptying the model makes the next three entities start again at slot 0, which the fixed
    // index 2 in the cases depends on.
    LimpiarDatos(*m);
    LimpiarSesiones(*m, 1);
    for (const char* a : {"E0", "E1", "E2"}) prueba::AnadirRecurso(*m, c.tipo, a);
    c.usar(*m);
    // The recorder outlives the loop's passes, so the questions of the previous case are dropped
    // before counting.
    avisos.preguntas.clear();
    avisos.respuesta = true;
    TablaDatos& tabla = c.tipo == TipoRecurso::Profe   ? dm->TablaProf
                        : c.tipo == TipoRecurso::Grupo ? dm->TablaGrup
                                                       : dm->TablaAula;
    // The case wrote straight into the model, so the tables still hold the previous case until
    // they are loaded again.
    marco->CargarTablas();
    ASSERT_TRUE(IrA(tabla, "ABREV", "E2"));
    ASSERT_TRUE(tabla->deleteRow());
    EXPECT_EQ(avisos.preguntas.size(), c.pregunta ? 1u : 0u);
    EXPECT_EQ(m->NumRecursos(c.tipo), 2);  // the highest slot went
    // Slot 2 is free now and could be given to a new entity, so an index left behind would
    // silently point to that one.
    for (int i = 0; i <= m->UltimaSesion; ++i)
      for (int32_t v : {m->ListaSesiones[i].IndProfeGuardado, m->ListaSesiones[i].IndAulaReasig}) EXPECT_NE(v, 2);
    // E0 is in slot 0 while E1 still holds slot 1, so the count stays at 2 with one entity left.
    ASSERT_TRUE(IrA(tabla, "ABREV", "E0"));
    ASSERT_TRUE(tabla->deleteRow());
    EXPECT_EQ(m->NumRecursos(c.tipo), 2);  // a lower one leaves the count
  }
}

TEST_F(Reglas, ARoomNamedOnlyAsAFurtherRoomIsAskedForAndLeavesTheLine) {
  for (const char* a : {"A1", "B2", "C3"}) prueba::AnadirRecurso(*m, TipoRecurso::Aula, a);
  for (int l = 0; l < 2; ++l) {
    TAsig& x = m->ListaAsig[prueba::AnadirLinea(*m, -1, -1, -1)];
    text::copyToField(x.Aula[0], "A1");
    text::copyToField(x.Aula[1], "B2");
    if (l == 0) text::copyToField(x.Aula[2], "C3");
    // VARIOS in the index says that the rooms are to be read from the list of texts and not from
    // one slot.
    x.IndAula = VARIOS;
  }
  marco->CargarTablas();
  avisos.respuesta = true;
  ASSERT_TRUE(IrA(dm->TablaAula, "ABREV", "B2"));
  ASSERT_TRUE(dm->TablaAula->deleteRow());
  EXPECT_EQ(avisos.preguntas.size(), 1u);
  const TAsig* a = m->ListaAsig.get();
  EXPECT_EQ(T(a[0].Aula[0]), "A1");
  // The rooms behind the deleted one move up: C3 goes from place 2 to place 1, so the list has no
  // gap.
  EXPECT_EQ(T(a[0].Aula[1]), "C3");
  EXPECT_EQ(T(a[0].Aula[2]), "");
  EXPECT_EQ(a[0].IndAula, VARIOS);
  EXPECT_EQ(T(a[1].Aula[1]), "");
  EXPECT_EQ(a[1].IndAula, 0);  // one room left: it is the line's room
  // The room columns count from 0 like the array, so AULA1 is Aula[1], unlike the PR columns,
  // which start at 1.
  EXPECT_EQ(Columna(dm->TablaAsig, 0, "AULA1"), "C3");
  EXPECT_EQ(Columna(dm->TablaAsig, 1, "AULA1"), "");
}

// A room deleted that a line's pattern admitted without naming it: the line
// resolves its rooms again, and its sessions follow (the pattern that matched
// only that room names none now; one that matches others stays a list). A
// session that stood in the room leaves the timetable, after the question.
TEST_F(Reglas, ARoomDeletedThatAPatternAdmittedLeavesThePatternsSessionsToo) {
  // indAula is the index expected after B2 has gone. With rooms A1 and B2, "B*" matched B2 alone
  // and ends as VACIO. "*" still matches A1 and stays VARIOS: a pattern is not reduced to the
  // index of its one match, as a list of named rooms is.
  const struct {
    const char* patron;
    bool colocada;
    int32_t indAula;
  } casos[] = {
      {"B*", true, VACIO},
      {"B*", false, VACIO},
      {"*", true, VARIOS},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.patron) + (c.colocada ? ", placed in B2" : ", unplaced"));
    // Each case on fresh tables and data.
    marco.reset();
    // The frame was built on this module, so it is released first. SetUp then builds a new model,
    // module and frame in the same temporary folder.
    dm.reset();
    SetUp();
    // SetUp does not touch the recorder, so its questions have to be cleared by hand.
    avisos.preguntas.clear();
    for (const char* a : {"A1", "B2"}) prueba::AnadirRecurso(*m, TipoRecurso::Aula, a);
    prueba::AnadirRecurso(*m, TipoRecurso::Profe, "P");
    const int l = prueba::AnadirLinea(*m, -1, -1, 0);
    text::copyToField(m->ListaAsig[l].Aula[0], c.patron);
    m->ListaAsig[l].IndAula = VARIOS;
    prueba::Sesiones s{*m};
    s.Anadir(l, -1, 0, VARIOS);
    if (c.colocada) {
      // Slot 1 is B2. Choosing it before placing makes the session occupy that room, although the
      // line's text is still just the pattern.
      m->ListaSesiones[0].IndAulaElegida = 1;
      ASSERT_EQ(PonerSesion(*m, 0, 2), 1);
    }
    marco->CargarTablas();
    avisos.respuesta = true;
    ASSERT_TRUE(IrA(dm->TablaAula, "ABREV", "B2"));
    ASSERT_TRUE(dm->TablaAula->deleteRow());
    // Being matched by a pattern is not use and asks nothing; a session placed in the room is.
    EXPECT_EQ(avisos.preguntas.size(), c.colocada ? 1u : 0u);
    // The pattern text is kept even when nothing matches it any more; what changes is the index
    // resolved from it.
    EXPECT_EQ(T(m->ListaAsig[l].Aula[0]), c.patron);
    EXPECT_EQ(m->ListaAsig[l].IndAula, c.indAula);
    EXPECT_EQ(m->ListaSesiones[0].IndAula, c.indAula);
    EXPECT_EQ(m->ListaSesiones[0].IndAulaElegida, VACIO);
    EXPECT_EQ(m->ListaSesiones[0].Inicio, -1);
    EXPECT_TRUE(prueba::RejillasCoherentes(*m));
  }
}

TEST_F(Reglas, AGroupOfAPlacedLineIsDetachedAndItsSessionsUnplaced) {
  prueba::AnadirRecurso(*m, TipoRecurso::Grupo, "G0");
  prueba::AnadirRecurso(*m, TipoRecurso::Grupo, "G1");
  prueba::AnadirRecurso(*m, TipoRecurso::Profe, "P");
  // The line uses group slot 1 and teacher slot 0 and has no subject, so the group is the one
  // reference that the deletion has to undo.
  prueba::AnadirLinea(*m, -1, 1, 0);
  prueba::Sesiones s{*m};
  s.Anadir(0, 1, 0, -1);
  ASSERT_EQ(PonerSesion(*m, 0, 2), 1);
  marco->CargarTablas();
  avisos.respuesta = true;
  ASSERT_TRUE(IrA(dm->TablaGrup, "ABREV", "G1"));
  ASSERT_TRUE(dm->TablaGrup->deleteRow());
  EXPECT_EQ(T(m->ListaAsig[0].Grup), "");
  EXPECT_EQ(m->ListaAsig[0].IndGrupo, VACIO);
  // Losing its group costs the session its cell, whereas losing its subject name does not, as a
  // later test shows.
  EXPECT_EQ(m->ListaSesiones[0].Inicio, -1);
  EXPECT_EQ(m->ListaSesiones[0].IndGrupo, VACIO);
  EXPECT_EQ(m->NumGrupos, 1);
  EXPECT_TRUE(prueba::RejillasCoherentes(*m));
}

TEST_F(Reglas, TheIndeterminateRowsCannotBeDeleted) {
  // With these flags set, loading gives each of the two tables a row "*". The lists are otherwise
  // empty, so that row is the single record counted below.
  m->ProfIndet = m->AulaIndet = 1;
  marco->CargarTablas();
  for (TablaDatos* t : {&dm->TablaProf, &dm->TablaAula}) {
    ASSERT_TRUE(IrA(*t, "ABREV", "*"));
    EXPECT_FALSE((*t)->deleteRow());
    EXPECT_EQ((*t)->recordCount(), 1);
  }
  // The refusal comes before any question, so the user's answer has no say in it.
  EXPECT_TRUE(avisos.preguntas.empty());
}

TEST_F(Reglas, NoNewNamesEntitiesRefusesThemSilentlyButNotLines) {
  prueba::AnadirNomAsg(*m, "MAT");
  prueba::AnadirRecurso(*m, TipoRecurso::Grupo, "G");
  marco->CargarTablas();
  // Set after loading. From here on, appending and deleting groups or subject names both fail, and
  // the model keeps its entries.
  m->NoNuevosNomasgProfGrupAula = 1;
  EXPECT_FALSE(dm->TablaGrup->append());
  EXPECT_EQ(dm->TablaGrup->recordCount(), 1);
  EXPECT_FALSE(dm->TablaNomAsg->append());
  ASSERT_TRUE(IrA(dm->TablaGrup, "ABREV", "G"));
  EXPECT_FALSE(dm->TablaGrup->deleteRow());
  ASSERT_TRUE(IrA(dm->TablaNomAsg, "ABREV", "MAT"));
  EXPECT_FALSE(dm->TablaNomAsg->deleteRow());
  EXPECT_EQ(m->ListaGrupos[0].Id, 0);
  // A timetable line is not one of the protected entities, so the same flag lets it in.
  EXPECT_TRUE(dm->TablaAsig->append());
  EXPECT_TRUE(avisos.advertencias.empty());
  EXPECT_TRUE(avisos.preguntas.empty());
}

// ---------------------------------------------------------------- subject names and lines

TEST_F(Reglas, DeletingASubjectNameAsksNothingAndDetachesItsUses) {
  prueba::AnadirNomAsg(*m, "MAT");
  prueba::AnadirNomAsg(*m, "LEN");
  prueba::AnadirRecurso(*m, TipoRecurso::Grupo, "G");
  for (int l = 0; l < 2; ++l) prueba::AnadirLinea(*m, 0, 0, -1);
  text::copyToField(m->ListaAsig[1].Activ, "MAT");
  m->ListaAsig[1].IndActiv = 0;
  prueba::Sesiones s{*m};
  s.Anadir(0, 0, -1, -1);
  // The helper's arguments are line, group, teacher and room, so the subject of the session is set
  // separately.
  m->ListaSesiones[0].IndNomAsg = 0;
  ASSERT_EQ(PonerSesion(*m, 0, 0), 1);
  TAsigDepart& d = m->ListaAsigDepart[0];
  d.Id = 0;
  text::copyToField(d.Asig, "MAT");
  d.IndNomAsg = 0;
  m->NumAsigDepart = 1;
  marco->CargarTablas();
  ASSERT_TRUE(IrA(dm->TablaNomAsg, "ABREV", "MAT"));
  ASSERT_TRUE(dm->TablaNomAsg->deleteRow());
  // MAT is in use here, yet no question is asked, unlike for teachers, groups and rooms.
  EXPECT_TRUE(avisos.preguntas.empty());
  EXPECT_EQ(m->ListaNomAsg[0].Id, VACIO);
  // LEN in slot 1 keeps the count at 2.
  EXPECT_EQ(m->NumNomAsg, 2);
  for (int l = 0; l < 2; ++l) {
    // A removed subject is replaced by "-", whereas a removed teacher or group leaves the text
    // empty. New lines start with "." instead, so the two cases can be told apart.
    EXPECT_EQ(T(m->ListaAsig[l].Asig), "-");
    EXPECT_EQ(m->ListaAsig[l].IndNomAsg, VACIO);
    EXPECT_EQ(Columna(dm->TablaAsig, l, "ASIG"), "-");
  }
  EXPECT_EQ(T(m->ListaAsig[1].Activ), "-");
  EXPECT_EQ(m->ListaAsig[1].IndActiv, VACIO);
  EXPECT_EQ(m->ListaSesiones[0].Inicio, 0);  // the session keeps its place
  EXPECT_EQ(m->ListaSesiones[0].IndNomAsg, VACIO);
  // The planning line names no subject either, as the lines do; what was
  // planned stays.
  EXPECT_EQ(T(d.Asig), "-");
  EXPECT_EQ(d.IndNomAsg, VACIO);
  EXPECT_EQ(Columna(dm->TablaAsigDepart, 0, "ASIG"), "-");
}

TEST_F(Reglas, DeletingAPlacedLineTakesItsSessionsOffTheTimetable) {
  prueba::AnadirRecurso(*m, TipoRecurso::Grupo, "G");
  prueba::AnadirRecurso(*m, TipoRecurso::Profe, "P");
  prueba::AnadirLinea(*m, -1, 0, 0);
  prueba::AnadirLinea(*m, -1, 0, 0);
  prueba::Sesiones s{*m};
  s.Anadir(0, 0, 0, -1);
  s.Anadir(0, 0, 0, -1);
  s.Anadir(1, 0, 0, -1);
  ASSERT_EQ(PonerSesion(*m, 0, 0), 1);
  ASSERT_EQ(PonerSesion(*m, 1, 2), 1);
  ASSERT_EQ(PonerSesion(*m, 2, 4), 1);
  marco->CargarTablas();
  dm->TablaAsig.SetIndice("ID");
  ASSERT_TRUE(IrA(dm->TablaAsig, "ID", "0"));
  ASSERT_TRUE(dm->TablaAsig->deleteRow());
  for (int i : {0, 1}) {
    EXPECT_EQ(m->ListaSesiones[i].Inicio, -1);
    // The sessions lose their line as well as their cell; otherwise the next line to take slot 0
    // would inherit them.
    EXPECT_EQ(m->ListaSesiones[i].IndAsig, VACIO);
  }
  EXPECT_EQ(m->ListaSesiones[2].Inicio, 4);
  EXPECT_TRUE(prueba::RejillasCoherentes(*m));
  const TAsig& a = m->ListaAsig[0];
  EXPECT_EQ(a.Id, VACIO);
  for (int32_t v : {a.IndNomAsg, a.IndGrupo, a.IndProfe, a.IndAula, a.IndActiv}) EXPECT_EQ(v, VACIO);
  EXPECT_EQ(m->NumAsig, 2);
  ASSERT_TRUE(IrA(dm->TablaAsig, "ID", "1"));
  ASSERT_TRUE(dm->TablaAsig->deleteRow());
  EXPECT_EQ(m->NumAsig, 0);
}

// ---------------------------------------------------------------- new rows

TEST_F(Reglas, TheFirstTeacherGetsItsDefaultsAndIsCopiedAtOnce) {
  marco->CargarTablas();
  dbf::Table& t = dm->TablaProf.T();
  // The append alone completes the row: it fills in the defaults, posts it and copies it into the
  // model, without waiting for the user.
  ASSERT_TRUE(t.append());
  EXPECT_EQ(t.state(), dbf::Table::State::Browse);  // stored already
  EXPECT_EQ(t.recordCount(), 1);
  // The numbering goes in tens, which leaves room to insert between rows, and the abbreviation is
  // that number as text: 10 here and 20 for the second teacher.
  EXPECT_EQ(t.row().asInt("N"), 10);
  EXPECT_EQ(t.row().asInt("ID"), 0);
  EXPECT_EQ(t.row().asString("ABREV"), "10");
  EXPECT_EQ(t.row().asInt("MAXHDIA"), 5);
  EXPECT_EQ(t.row().asInt("MINHDIA"), 2);
  EXPECT_EQ(t.row().asString("CUAD1"), std::string(200, '.'));
  EXPECT_EQ(t.row().asString("CUAD2"), std::string(200, '.'));
  EXPECT_EQ(m->ListaProfes[0].Id, 0);
  EXPECT_EQ(T(m->ListaProfes[0].Abrev), "10");
  EXPECT_EQ(m->ListaProfes[0].MaxHDia, 5);
  EXPECT_EQ(m->NumProfes, 1);
  EXPECT_EQ(enlace.actualizacionesPref, 1);
  // The marker of the row being added is back at -1, so nothing is left pending from this append.
  EXPECT_EQ(dm->RegistroNuevo, -1);
  EXPECT_EQ(marco->RegistrosCambiados, 1);
  EXPECT_EQ(marco->CambiosPendientes, 1);
  ASSERT_TRUE(t.append());
  EXPECT_EQ(t.row().asInt("N"), 20);
  EXPECT_EQ(t.row().asString("ABREV"), "20");
  EXPECT_EQ(t.row().asInt("ID"), 1);
  // Groups and rooms start with no students.
  ASSERT_TRUE(dm->TablaAula->append());
  EXPECT_EQ(dm->TablaAula->row().asInt("MAXALUM"), 0);
  // Each table numbers its own rows: the room starts at 10 although two teachers already exist.
  EXPECT_EQ(dm->TablaAula->row().asString("ABREV"), "10");
}

TEST_F(Reglas, ANewTeacherTakesTheLowestFreeSlot) {
  for (const char* a : {"P0", "P1", "P2", "P3"}) prueba::AnadirRecurso(*m, TipoRecurso::Profe, a);
  // The numbers are 10, 20, 30 and 40. After P1 goes, the new row fills the gap in the slots but
  // not in the order: it takes ID 1, and N is the highest number plus ten, 50.
  for (int i = 0; i < 4; ++i) m->ListaProfes[i].N = 10 * (i + 1);
  marco->CargarTablas();
  ASSERT_TRUE(IrA(dm->TablaProf, "ABREV", "P1"));
  ASSERT_TRUE(dm->TablaProf->deleteRow());
  ASSERT_TRUE(dm->TablaProf->append());
  EXPECT_EQ(dm->TablaProf->row().asInt("ID"), 1);
  EXPECT_EQ(dm->TablaProf->row().asInt("N"), 50);
}

TEST_F(Reglas, TwoRowsInsertedOneAfterTheOtherNeverShareAnId) {
  marco->CargarTablas();
  // campo is a text column of each table that can be typed into without breaking a rule.
  struct Caso {
    TablaDatos* tabla;
    const char* campo;
  } casos[] = {{&dm->TablaNomAsg, "NOMBRE"},
               {&dm->TablaAsig, "GRUP"},
               {&dm->TablaAsigProf, "NIVEL"},
               {&dm->TablaAsigDepart, "NIVEL"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tabla->Nombre());
    dbf::Table& t = c.tabla->T();
    // A set drops repeated values, so two rows with the same ID would leave fewer than three
    // members.
    std::set<long long> ids;
    for (const char* valor : {"uno", "dos", "tres"}) {
      ASSERT_TRUE(t.append());
      // The user types and posts; the frame has not copied the row yet.
      t.edit();
      t.field(c.campo).setString(valor);
      ASSERT_TRUE(t.post());
      // The model has not received the posted row, so a slot chosen just by looking for free
      // entries in it would give 0 each time. Reserving the slot at the append is what yields 0, 1
      // and 2.
      ids.insert(t.row().asInt("ID"));
    }
    EXPECT_EQ(ids, (std::set<long long>{0, 1, 2}));
    EXPECT_EQ(t.recordCount(), 3);
  }
}

TEST_F(Reglas, AFullArrayRefusesANewRowAndSaysWhy) {
  // Fills the array to its last slot, with distinct numbers and abbreviations.
  for (int i = 0; i < MaxProfes; ++i) {
    TRecurso& p = m->ListaProfes[i];
    p.Id = i;
    p.N = i + 1;
    text::copyToField(p.Abrev, "P" + std::to_string(i));
  }
  m->NumProfes = MaxProfes;
  // Here the array is full while the table has no rows, so the refusal has to come from the slots
  // in the model and not from the number of records.
  for (int i = 0; i < MaxNomAsg; ++i) m->ListaNomAsg[i].Id = i;  // the table is still empty
  m->NumNomAsg = MaxNomAsg;
  // Loads the teachers alone; the subject names table is just opened, which keeps it empty.
  marco->CargarProf();
  dm->TablaNomAsg.Open();
  EXPECT_FALSE(dm->TablaProf->append());
  EXPECT_EQ(dm->TablaProf->recordCount(), MaxProfes);
  // The refused append leaves the table in browse state, with no half-made row to cancel.
  EXPECT_EQ(dm->TablaProf->state(), dbf::Table::State::Browse);
  EXPECT_FALSE(dm->TablaNomAsg->append());
  EXPECT_EQ(dm->TablaNomAsg->recordCount(), 0);
  ASSERT_EQ(avisos.advertencias.size(), 2u);
  // Each warning has to quote the limit of its own array, 1000 teachers and 2000 subject names.
  EXPECT_NE(avisos.advertencias[0].find("1000"), std::string::npos);
  EXPECT_NE(avisos.advertencias[1].find("2000"), std::string::npos);
}

TEST_F(Reglas, ANewSubjectNameGetsItsDefaultsAndWaitsForTheUser) {
  marco->CargarTablas();
  dbf::Table& t = dm->TablaNomAsg.T();
  ASSERT_TRUE(t.append());
  // Unlike a teacher, the row stays in insert state until the user posts it.
  EXPECT_EQ(t.state(), dbf::Table::State::Insert);
  EXPECT_EQ(t.row().asInt("N"), 1);
  EXPECT_EQ(t.row().asInt("ID"), 0);
  EXPECT_EQ(t.row().asInt("POND"), 1);
  EXPECT_EQ(t.row().asInt("ESTILOFOND"), 4);
  EXPECT_EQ(t.row().asString("COLORFUENT"), "0");
  // The column is text and holds the colour as a decimal number: 0xFF4040 is stored as "16728128".
  EXPECT_EQ(t.row().asString("COLORFONDO"), std::to_string(0xFF4040));
  // The ID is already given in the row, but the model's slot stays empty until the row is copied.
  EXPECT_EQ(m->ListaNomAsg[0].Id, VACIO);
  EXPECT_EQ(marco->RegistrosCambiados, 1);
  EXPECT_EQ(marco->CambiosPendientes, 0);
}

TEST_F(Reglas, ANewLineFollowsTheQuickFilters) {
  marco->CargarTablas();
  // Makes connection 5 a flexible one, so that the same filter leads to a different column
  // depending on the connection it names.
  m->ListaConexiones[5].TipoDistrib = 1;
  // Each case lists the filters in force and the columns they should produce. A filter of blanks
  // counts as none. "005" names connection 5 and goes to NCONFLEX as typed, "7" goes to NCON
  // because its type was not set, and "1000" and "abc" fill neither.
  struct Caso {
    std::map<FiltroRapido, std::string> filtros;
    std::map<std::string, std::string> esperado;
  } casos[] = {
      {{}, {{"ASIG", "."}, {"GRUP", ""}, {"NCON", ""}, {"NCONFLEX", ""}}},
      {{{FiltroRapido::CBAsigFiltro, "MAT"}, {FiltroRapido::CBGrupFiltro, "1A"}},
       {{"ASIG", "MAT"}, {"GRUP", "1A"}, {"PROF", ""}, {"AULA0", ""}}},
      {{{FiltroRapido::CBProfFiltro, "  "}, {FiltroRapido::CBAulaFiltro, "A1"}}, {{"PROF", ""}, {"AULA0", "A1"}}},
      {{{FiltroRapido::CBConexFiltro, "005"}}, {{"NCONFLEX", "005"}, {"NCON", ""}}},
      {{{FiltroRapido::CBConexFiltro, "7"}}, {{"NCON", "7"}, {"NCONFLEX", ""}}},
      {{{FiltroRapido::CBConexFiltro, "1000"}}, {{"NCON", ""}, {"NCONFLEX", ""}}},
      {{{FiltroRapido::CBConexFiltro, "abc"}}, {{"NCON", ""}, {"NCONFLEX", ""}}},
  };
  dbf::Table& t = dm->TablaAsig.T();
  for (const Caso& c : casos) {
    enlace.filtros = c.filtros;
    ASSERT_TRUE(t.append());  // the first line of the table stays in insert mode
    for (const auto& [campo, valor] : c.esperado) EXPECT_EQ(t.row().asString(campo), valor) << campo;
    // Dropping the row keeps the table empty, so the next case is again the first line and stays
    // in insert mode.
    t.cancel();
  }
  EXPECT_EQ(t.recordCount(), 0);
  // Once the table has rows a new line is stored at once and the grid is by N.
  enlace.filtros.clear();
  // This first line has to be posted by hand; the append after it finds a row in the table and is
  // stored by the rule itself.
  ASSERT_TRUE(t.append());
  t.field("ASIG").setString("X");
  ASSERT_TRUE(t.post());
  ASSERT_TRUE(t.append());
  EXPECT_EQ(t.state(), dbf::Table::State::Browse);
  EXPECT_EQ(t.recordCount(), 2);
  EXPECT_EQ(t.row().asInt("N"), 2);
  EXPECT_EQ(dm->TablaAsig.Indice(), "N");
}

TEST_F(Reglas, ALineAddedOnAPageTakesThePagesEntity) {
  m->AulaIndet = 1;
  prueba::AnadirRecurso(*m, TipoRecurso::Profe, "P");
  marco->CargarTablas();
  dm->TablaAsigEstruct.Open();
  // The number the next new row is to take, which shows up as N = 4 below.
  dm->NRegistroNuevo = 4;
  enlace.pagina = PaginaMarco::TabAulas;
  // The new line takes the room on which this table's cursor stands, so the position is part of
  // the test's input.
  ASSERT_TRUE(IrA(dm->TablaAula, "ABREV", "*"));
  dbf::Table& t = dm->TablaAsigEstruct.T();
  ASSERT_TRUE(t.append());
  EXPECT_EQ(t.state(), dbf::Table::State::Browse);
  EXPECT_EQ(t.row().asString("AULA0"), "*");
  // The indeterminate room has no slot of its own, so the index is VARIOS and the "*" is kept as
  // text.
  EXPECT_EQ(t.row().asInt("AULAN"), VARIOS);
  EXPECT_EQ(t.row().asInt("N"), 4);
  EXPECT_EQ(t.row().asString("ASIG"), ".");
  enlace.pagina = PaginaMarco::TabProfes;
  ASSERT_TRUE(IrA(dm->TablaProf, "ABREV", "P"));
  ASSERT_TRUE(t.append());
  EXPECT_EQ(t.row().asString("PROF"), "P");
  // The line added from the rooms page holds ID 0, so this one gets the next slot.
  EXPECT_EQ(t.row().asInt("ID"), 1);
  // Both appends switched the controls back on as often as they had switched them off.
  EXPECT_EQ(enlace.controlesDesactivados, 0);
}

TEST_F(Reglas, ANewDepartmentLineIsStoredMarkedAndOpenForEditing) {
  marco->CargarTablas();
  dm->TablaDepart.Open();
  // The department row posted here stays current, and the new line takes its DEPART from it.
  dm->TablaDepart->append();
  dm->TablaDepart->field("DEP").setString("MATES");
  dm->TablaDepart->post();
  dbf::Table& t = dm->TablaAsigDepart.T();
  ASSERT_TRUE(t.append());
  // The row is already counted as a record and is open again for editing, so cancelling would undo
  // the typing and not the row.
  EXPECT_EQ(t.state(), dbf::Table::State::Edit);
  EXPECT_EQ(t.recordCount(), 1);
  EXPECT_TRUE(t.row().asBool("MARCA"));
  EXPECT_EQ(t.row().asString("DEPART"), "MATES");
  EXPECT_EQ(t.row().asString("ASIG"), ".");
  EXPECT_EQ(t.row().asInt("N"), 1);
}

// ---------------------------------------------------------------- template tables

class Plantillas : public Reglas {
 protected:
  // The template tables are created by hand with the columns and index tags that the rules need,
  // since the base fixture does not put them in this folder.
  void SetUp() override {
    Reglas::SetUp();
    const fs::path carpeta = programa / "plantillas" / "general";
    fs::create_directories(carpeta);
    dbf::Table::create(carpeta / "NomAsgpl.dbf",
                       {dbf::floatField("N"), dbf::charField("ABREV", 4), dbf::charField("ABREV8", 8),
                        dbf::charField("NOMBRE", 40), dbf::floatField("POND"), dbf::charField("COLORFUENT", 10),
                        dbf::charField("COLORFONDO", 10), dbf::floatField("ESTILOFOND")},
                       {dbf::tag("N"), dbf::tag("ABREV"), dbf::tag("ABREV8"), dbf::tag("NOMBRE")});
    dbf::Table::create(carpeta / "NivCurPl.dbf",
                       {dbf::charField("NIVCUR", 8), dbf::charField("NIVEL", 5), dbf::charField("CURSO", 3)},
                       {dbf::tag("NIVCUR")});
    dbf::Table::create(carpeta / "AsigCurPl.dbf",
                       {dbf::intField("N"), dbf::charField("NIVCUR", 8), dbf::charField("ABREV", 4),
                        dbf::charField("BLOQUE", 1), dbf::charField("NHORAS", 3), dbf::charField("SESIONES", 28)},
                       {dbf::tag("ABREV"), dbf::tag("NIVCUR"), dbf::tag("N"), dbf::tag("BLOQUE"), dbf::tag("NHORAS"),
                        dbf::tag("SESIONES")});
    // A second module: the folder exists now.
    dm2 = std::make_unique<TDataMod>(programa);
    dm2->Avisos = &avisos;
    dm2->TablaNomAsgPl.Open();
    dm2->TablaNivCurPl.Open();
    dm2->TablaAsigCurPl.Open();
  }

  // Posts the level and course without touching NIVCUR, which the rule has to fill in. A refused
  // post leaves the row pending, so the caller must cancel it before going on.
  bool Curso(const char* nivel, const char* curso) {
    dbf::Table& t = dm2->TablaNivCurPl.T();
    t.append();
    t.field("NIVEL").setString(nivel);
    t.field("CURSO").setString(curso);
    return t.post();
  }

  // The course is taken from the current row of the courses table, hence the search first. Unlike
  // Curso, it cancels a refused row itself, so calls can follow one another.
  bool Asignatura(const char* nivcur, const char* abrev) {
    EXPECT_TRUE(IrA(dm2->TablaNivCurPl, "NIVCUR", nivcur));
    dbf::Table& t = dm2->TablaAsigCurPl.T();
    t.append();
    t.field("ABREV").setString(abrev);
    const bool ok = t.post();
    if (!ok) t.cancel();
    return ok;
  }

  // Declared in the derived class, so it is destroyed before the base fixture's recorder, which it
  // points to.
  std::unique_ptr<TDataMod> dm2;
};

TEST_F(Plantillas, ACourseIsKeyedByLevelAndCourseAndNotRepeated) {
  ASSERT_TRUE(Curso("ESO", "1"));
  // The key is the level followed by the course: "ESO" and "1" give "ESO1".
  EXPECT_EQ(dm2->TablaNivCurPl->row().asString("NIVCUR"), "ESO1");
  EXPECT_FALSE(Curso("ESO", "1"));
  EXPECT_EQ(avisos.advertencias, std::vector<std::string>{"Este curso ya existe."});
  dm2->TablaNivCurPl->cancel();
  ASSERT_TRUE(Curso("BAC", ""));
  // Without a course no key is formed, not even one with the level alone.
  EXPECT_EQ(dm2->TablaNivCurPl->row().asString("NIVCUR"), "");
  ASSERT_TRUE(Curso("ESO", "2"));
  // The three rows are ESO1, BAC and ESO2; the refused repeat left nothing behind.
  EXPECT_EQ(dm2->TablaNivCurPl->recordCount(), 3);
}

TEST_F(Plantillas, ASubjectMayRepeatAcrossCoursesButNotWithinOne) {
  ASSERT_TRUE(Curso("ESO", "1"));
  ASSERT_TRUE(Curso("ESO", "2"));
  dm2->NRegistroNuevo = 3;
  ASSERT_TRUE(Asignatura("ESO1", "MAT"));
  EXPECT_EQ(dm2->TablaAsigCurPl->row().asInt("N"), 3);
  EXPECT_EQ(dm2->TablaAsigCurPl->row().asString("NIVCUR"), "ESO1");
  EXPECT_TRUE(Asignatura("ESO2", "MAT"));
  // MAT under ESO2 was accepted just before, so what is refused is the pair of course and subject,
  // not the subject.
  EXPECT_FALSE(Asignatura("ESO1", "MAT"));
  EXPECT_EQ(avisos.advertencias, std::vector<std::string>{"Esta asignatura ya existe."});
  // A level that holds a quote is compared as data, not as filter text.
  ASSERT_TRUE(Curso("E'O", "1"));
  EXPECT_TRUE(Asignatura("E'O1", "MAT"));
}

TEST_F(Plantillas, ATemplateSubjectNameGetsDefaultsAndIsNotRepeated) {
  dm2->NRegistroNuevo = 2;
  dbf::Table& t = dm2->TablaNomAsgPl.T();
  ASSERT_TRUE(t.append());
  EXPECT_EQ(t.row().asInt("N"), 2);
  EXPECT_EQ(t.row().asInt("POND"), 1);
  EXPECT_EQ(t.row().asInt("ESTILOFOND"), 4);
  EXPECT_EQ(t.row().asString("COLORFUENT"), "0");
  // The background colour follows from the row's number, here 2, and is stored as decimal text.
  EXPECT_EQ(t.row().asString("COLORFONDO"), std::to_string(ColorPaleta(2)));
  t.field("ABREV").setString("MAT");
  ASSERT_TRUE(t.post());
  ASSERT_TRUE(t.append());
  t.field("ABREV").setString("MAT");
  // The refused post keeps the row open, so correcting the abbreviation to LEN is enough for the
  // next post to succeed.
  EXPECT_FALSE(t.post());
  EXPECT_EQ(avisos.advertencias, std::vector<std::string>{"Esta asignatura ya existe."});
  t.field("ABREV").setString("LEN");
  EXPECT_TRUE(t.post());
}

// A row stored empty at once ("Insertar línea") and typed into afterwards is
// checked as a new one: a subject already there, in any letter case, is
// refused; so is a weight outside 1 to 5, and hours or a session pattern
// with characters other than figures and "½" (and "." in the pattern).
TEST_F(Plantillas, AStoredRowTypedIntoIsCheckedAsANewOne) {
  dbf::Table& n = dm2->TablaNomAsgPl.T();
  // The second row has an empty abbreviation and stays current, so it is the one that the cases
  // below edit.
  for (const char* a : {"MAT", ""}) {
    ASSERT_TRUE(n.append());
    n.field("ABREV").setString(a);
    ASSERT_TRUE(n.post());
  }
  struct Caso {
    const char *campo, *valor;
    bool vale;
  };
  // The cases run in order on the same row. Refused values are cancelled and accepted ones stay,
  // so after the last case the row holds weight 5 and LEN. "mat" clashes with the stored MAT, and
  // 0 and 9 fall outside the range of weights.
  for (const Caso& c :
       {Caso{"ABREV", "MAT", false}, Caso{"ABREV", "mat", false}, Caso{"POND", "9", false}, Caso{"POND", "-1", false},
        Caso{"POND", "0", false}, Caso{"POND", "5", true}, Caso{"ABREV", "LEN", true}}) {
    SCOPED_TRACE(std::string(c.campo) + "=" + c.valor);
    avisos.advertencias.clear();
    n.edit();
    if (std::string(c.campo) == "POND")
      n.field(c.campo).setInt(std::stoi(c.valor));
    else
      n.field(c.campo).setString(c.valor);
    EXPECT_EQ(n.post(), c.vale);
    // A warning must appear exactly when the post is refused.
    EXPECT_EQ(avisos.advertencias.empty(), c.vale);
    if (!c.vale) n.cancel();
  }
  EXPECT_EQ(n.row().asString("ABREV"), "LEN");
  EXPECT_EQ(n.row().asInt("POND"), 5);

  ASSERT_TRUE(Curso("ESO", "1"));
  ASSERT_TRUE(Asignatura("ESO1", "MAT"));
  // Stores the blank subject that the next cases edit, in the same course as MAT so that the
  // repeat is detected.
  ASSERT_TRUE(Asignatura("ESO1", ""));
  dbf::Table& a = dm2->TablaAsigCurPl.T();
  // "1e3" and "1e30" would read as numbers, but the letter rules them out, as the sign does "-1"
  // and the space "2 2". The byte BD is "½" in Windows-1252, accepted in both columns.
  for (const Caso& c : {Caso{"ABREV", "MAT", false}, Caso{"NHORAS", "1e3", false}, Caso{"NHORAS", "-1", false},
                        Caso{"SESIONES", "1e30", false}, Caso{"SESIONES", "2 2", false},
                        Caso{"SESIONES", "2\xBD.", true}, Caso{"NHORAS", "2\xBD", true}, Caso{"ABREV", "LEN", true}}) {
    SCOPED_TRACE(std::string(c.campo) + "=" + c.valor);
    avisos.advertencias.clear();
    a.edit();
    a.field(c.campo).setString(c.valor);
    EXPECT_EQ(a.post(), c.vale);
    EXPECT_EQ(avisos.advertencias.empty(), c.vale);
    if (!c.vale) a.cancel();
  }
}

}  // namespace
