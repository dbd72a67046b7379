// Copies between the model and the working tables: a model that uses every field
// comes back the same after model -> tables -> model, and the rules of each column
// (split availability, indeterminate rows, renumbering, packing of rooms,
// connection numbers, ignored rows, colours) hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/archivo_datos.h"
#include "core/busquedas.h"
#include "core/claves.h"
#include "platform/text.h"
#include "tests/tables/entorno_tablas.h"

namespace fs = std::filesystem;
using namespace vardes;
using vardes::prueba::EntornoTablas;

namespace {

// Turns a fixed-size character field into a string, so that a failed comparison prints the text
// and bytes after its end do not count. This form takes the length, for fields reached through an
// accessor such as Turno().
std::string T(const char* campo, std::size_t n) {
  return std::string(text::fieldView(campo, n));
}
template <std::size_t N>
std::string T(const char (&campo)[N]) {
  return std::string(text::fieldView(campo));
}

template <std::size_t N>
void Texto(char (&campo)[N], const char* valor) {
  text::copyToField(campo, valor);
}

// Fills one slot of a resource list. The count becomes the highest slot used plus one, not the
// number of entities: a teacher in slot 3 gives NumProfes 4 even when slots 1 and 2 are free. N is
// the display order and is independent of the slot.
TRecurso& Recurso(Modelo& m, TipoRecurso t, int slot, int n, const char* abrev) {
  TRecurso& r = m.Lista(t)[slot];
  r.Id = slot;
  r.N = n;
  Texto(r.Abrev, abrev);
  m.NumRecursos(t) = std::max(m.NumRecursos(t), slot + 1);
  return r;
}

TNomAsg& Nombre(Modelo& m, int slot, const char* abrev) {
  TNomAsg& a = m.ListaNomAsg[slot];
  a.Id = slot;
  Texto(a.Abrev, abrev);
  m.NumNomAsg = std::max(m.NumNomAsg, slot + 1);
  return a;
}

// Fills only the identity of a line; its texts and resolved indices are left to the caller, who
// must keep the two in agreement.
TAsig& Linea(Modelo& m, int slot) {
  TAsig& a = m.ListaAsig[slot];
  a.Id = slot;
  m.NumAsig = std::max(m.NumAsig, slot + 1);
  return a;
}

// A model that uses every field the tables carry, with gaps between slots, text
// in Windows-1252 and every kind of resolved index.
void ModeloCompleto(Modelo& m) {
  // 7 days of 20 hours make 140 cells, and with two characters for each the availability text
  // takes 280, the longest case of the split test below.
  m.Dias = 7;
  m.Horas = 20;
  TNomAsg& mat = Nombre(m, 0, "MAT");
  Texto(mat.Nombre, "Matem\xE1ticas");
  Texto(mat.Abrev8, "MATEMAT");
  mat.Pond = -3;
  mat.ColorFondo = 0x123456;
  mat.EstiloFond = 7;
  mat.ColorFuent = 0x00FF00;
  TNomAsg& len = Nombre(m, 1, "LEN");
  Texto(len.Nombre, "Lengua espa\xF1ola");
  len.Pond = 4;
  len.ColorFondo = -2147483643;  // a system colour passes unchanged
  // Slot 4 leaves 2 and 3 free, so NumNomAsg is 5 with three names in use.
  TNomAsg& gua = Nombre(m, 4, "GUA");
  Texto(gua.Nombre, "Guardia");
  gua.Activ = 1;  // the activity of line 0
  gua.ColorFondo = ColorPaleta(4);

  TRecurso& p0 = Recurso(m, TipoRecurso::Profe, 0, 30, "P0");
  // The literal is cut after \xF1 because a hexadecimal escape takes in all the hex digits that
  // follow, and the letter a is one. The name "espa\xF1ola" above needs no cut, since o is not a
  // hex digit.
  Texto(p0.Nombre,
        "Pe\xF1"
        "a");
  p0.MaxHDia = 6;
  p0.MinHDia = 1;
  Texto(p0.Depart, "Matem\xE1ticas");
  Texto(p0.Pref, "Ax26");
  // Index 279 is the last of the 280 characters, so this mark falls in the second availability
  // column.
  p0.Cuadro[279] = 'x';
  // Slot 3 with N 10 comes before P0 with N 30 in display order, so slot order and row order
  // differ.
  TRecurso& p1 = Recurso(m, TipoRecurso::Profe, 3, 10, "P1");
  Texto(p1.Nombre, "Otro");
  p1.MaxHDia = 5;
  p1.MinHDia = 2;

  for (int g = 0; g < 2; ++g) {
    TRecurso& r = Recurso(m, TipoRecurso::Grupo, g, 10 * (g + 1), g ? "1B" : "1A");
    text::copyToField(r.Turno(), TRecurso::LON_TURNO, "M");
    text::copyToField(r.Nivel(), TRecurso::LON_NIVEL_G, "ESO");
    text::copyToField(r.Curso(), TRecurso::LON_CURSO_G, "1");
    text::copyToField(r.Grupo(), TRecurso::LON_GRUPO, g ? "B" : "A");
    text::copyToField(r.Tutor(), TRecurso::LON_TUTOR, "P0");
    r.MaxAlum() = 30 + g;
    text::copyToField(r.Descrip(), LON_NOMBRE, "Primero de ESO");
  }
  for (int a = 0; a < 3; ++a) {
    const char* abrev[] = {"A1", "A2", "LAB"};
    TRecurso& r = Recurso(m, TipoRecurso::Aula, a, 10 + a, abrev[a]);
    Texto(r.Nombre, "Aula");
    text::copyToField(r.Edificio(), LON_NOMBRE, a == 2 ? "B" : "");
    r.MaxAlum() = 25;
  }

  TAsig& l0 = Linea(m, 0);
  // Each text is set with the index it resolves to, because the reader works the index out again
  // from the text; a pair that disagreed would not come back equal.
  Texto(l0.Asig, "MAT");
  l0.IndNomAsg = 0;
  Texto(l0.Grup, "1A");
  l0.IndGrupo = 0;
  Texto(l0.Prof, "P0");
  l0.IndProfe = 0;
  Texto(l0.Aula[0], "LAB");
  l0.IndAula = 2;
  Texto(l0.Activ, "GUA");
  l0.IndActiv = 4;
  l0.Edificio = 'B';
  // \xBD is the one-half sign in Windows-1252, so these two fields also check a character outside
  // ASCII.
  Texto(l0.NHoras, "2\xBD");
  Texto(l0.Sesi, "11\xBD");
  l0.NAlum = 25;
  l0.Tipo = 'G';
  l0.NCon = 7;
  Texto(l0.SesiCon, "2");
  TAsig& l1 = Linea(m, 1);
  Texto(l1.Asig, "LEN");
  l1.IndNomAsg = 1;
  Texto(l1.Grup, "1B");
  l1.IndGrupo = 1;
  // A star for the teacher and two rooms on one line both resolve to VARIOS, which stands for
  // several and is not a slot.
  Texto(l1.Prof, "*");
  l1.IndProfe = VARIOS;
  Texto(l1.Aula[0], "A1");
  Texto(l1.Aula[1], "A2");
  l1.IndAula = VARIOS;
  l1.NConFlex = 12;
  l1.NivelCon = 3;
  TAsig& l3 = Linea(m, 3);
  Texto(l3.Asig, "ZZZ");  // names no subject
  Texto(l3.Prof, "P1");
  l3.IndProfe = 3;

  TAsigProf& ap = m.ListaAsigProf[0];
  ap.Id = 0;
  Texto(ap.Asig, "LEN");
  ap.IndNomAsg = 1;
  Texto(ap.Nivel, "ESO");
  Texto(ap.Curso, "1");
  Texto(ap.Pr[0], "P0");
  ap.IndProfes[0] = 0;
  ap.NGr[0] = 2;
  // The second teacher goes in position 2 and leaves position 1 empty, so the trip also shows that
  // positions within a row are kept.
  Texto(ap.Pr[2], "P1");
  ap.IndProfes[2] = 3;
  ap.NGr[2] = 1;
  // Slot 1 stays free, which is why the count set below is 3 for two rows.
  TAsigProf& ap2 = m.ListaAsigProf[2];
  ap2.Id = 2;
  Texto(ap2.Asig, "MAT");
  ap2.IndNomAsg = 0;
  m.NumAsigProf = 3;

  TAsigDepart& d = m.ListaAsigDepart[1];
  d.Id = 1;
  d.Marca = 1;
  Texto(d.Depart, "Matem\xE1ticas");
  Texto(d.Asig, "MAT");
  d.IndNomAsg = 0;
  Texto(d.Nivel, "ESO");
  Texto(d.Curso, "1");
  Texto(d.NHoras, "4");
  Texto(d.Sesi, "22");
  d.Tipo = 'G';
  // The numbers agree with each other: 3 groups of 4 hours give the 12 in THoras, and the
  // teachers' group counts, 2 and 1, add up to the 3 groups.
  d.NGrupos = 3;
  d.THoras = 12;
  Texto(d.TextoGrupos, "1A,1B,1C");
  d.ProfIndeterminado = 1;
  Texto(d.Pr[0], "P0");
  d.IndProfes[0] = 0;
  d.NGr[0] = 2;
  Texto(d.Gr[0], "1A,1B");
  Texto(d.Pr[1], "*");  // a pattern: no teacher index, the rest is read
  d.NGr[1] = 1;
  Texto(d.Gr[1], "1C");
  m.NumAsigDepart = 2;

  Texto(m.ComentarioDatos, "Comentario con \xF1");
}

// Compares what the tables bring back for a resource. Preference code and availability are left
// out because they go from model to table and are not read back. Groups have their own columns,
// compared through the accessors, in place of Nombre.
void IgualRecurso(const TRecurso& a, const TRecurso& b, TipoRecurso t) {
  EXPECT_EQ(a.Id, b.Id);
  EXPECT_EQ(a.N, b.N);
  EXPECT_EQ(T(a.Abrev), T(b.Abrev));
  EXPECT_EQ(a.MaxHDia, b.MaxHDia);
  EXPECT_EQ(a.MinHDia, b.MinHDia);
  EXPECT_EQ(T(a.Depart), T(b.Depart));
  if (t != TipoRecurso::Grupo) {
    EXPECT_EQ(T(a.Nombre), T(b.Nombre));
    return;
  }
  EXPECT_EQ(T(a.Turno(), 2), T(b.Turno(), 2));
  EXPECT_EQ(T(a.Nivel(), 6), T(b.Nivel(), 6));
  EXPECT_EQ(T(a.Curso(), 4), T(b.Curso(), 4));
  EXPECT_EQ(T(a.Grupo(), 2), T(b.Grupo(), 2));
  EXPECT_EQ(T(a.Tutor(), 11), T(b.Tutor(), 11));
}

// Compares texts and resolved indices alike, so a line that kept its text but resolved to another
// entity fails too.
void IgualLinea(const TAsig& a, const TAsig& b) {
  EXPECT_EQ(a.Id, b.Id);
  EXPECT_EQ(T(a.Asig), T(b.Asig));
  EXPECT_EQ(T(a.Grup), T(b.Grup));
  EXPECT_EQ(T(a.Prof), T(b.Prof));
  for (int k = 0; k < 5; ++k) EXPECT_EQ(T(a.Aula[k]), T(b.Aula[k])) << k;
  EXPECT_EQ(T(a.Activ), T(b.Activ));
  EXPECT_EQ(a.IndNomAsg, b.IndNomAsg);
  EXPECT_EQ(a.IndGrupo, b.IndGrupo);
  EXPECT_EQ(a.IndProfe, b.IndProfe);
  EXPECT_EQ(a.IndAula, b.IndAula);
  EXPECT_EQ(a.IndActiv, b.IndActiv);
  EXPECT_EQ(a.Edificio, b.Edificio);
  EXPECT_EQ(T(a.NHoras), T(b.NHoras));
  EXPECT_EQ(T(a.Sesi), T(b.Sesi));
  EXPECT_EQ(a.NAlum, b.NAlum);
  EXPECT_EQ(a.Tipo, b.Tipo);
  EXPECT_EQ(a.NCon, b.NCon);
  EXPECT_EQ(a.NConFlex, b.NConFlex);
  EXPECT_EQ(a.NivelCon, b.NivelCon);
  EXPECT_EQ(T(a.SesiCon), T(b.SesiCon));
}

// One template serves the teachers' subjects and the department lines, whose rows share these
// member names. All NUM_PR positions are compared, so a teacher moved to another position is
// noticed.
template <class R>
void IgualFilaPlan(const R& a, const R& b) {
  EXPECT_EQ(a.Id, b.Id);
  EXPECT_EQ(a.IndNomAsg, b.IndNomAsg);
  EXPECT_EQ(T(a.Asig), T(b.Asig));
  EXPECT_EQ(T(a.Nivel), T(b.Nivel));
  EXPECT_EQ(T(a.Curso), T(b.Curso));
  for (int k = 0; k < NUM_PR; ++k) {
    EXPECT_EQ(a.IndProfes[k], b.IndProfes[k]) << k;
    EXPECT_EQ(T(a.Pr[k]), T(b.Pr[k])) << k;
    EXPECT_EQ(a.NGr[k], b.NGr[k]) << k;
  }
}

// Fixture for the copy tests. IdaYVuelta writes the model to the tables, keeps the old one in
// original and reads the tables into an empty one, so whatever the new model holds came through
// the tables or was set here by hand.
class Copias : public EntornoTablas {
 protected:
  // The model as it was, and the model read back from the tables.
  void IdaYVuelta() {
    marco->CargarTablas();
    // The model's contents are moved out and a fresh model is assigned into the same object, so
    // anything that refers to *m still refers to a live model. The lists must be reserved again
    // before the read fills them.
    original = std::make_unique<Modelo>(std::move(*m));
    *m = Modelo();
    ASSERT_TRUE(ReservarMemoria(*m));
    // The size of the week is carried over by hand, so it is not part of what the round trip
    // proves.
    m->Dias = original->Dias;
    m->Horas = original->Horas;
    // Marks the keys as still to be assigned and gives the frame the preparation to use, so that
    // reading the lines also builds ListaClavesAsig.
    m->ClavesPendientes = 1;
    marco->Prep = &prep;
    marco->LeerTablas();
  }

  // Opens the table when it is closed, so a test can look at a table whether or not the copy
  // before it left it open.
  dbf::Table& Tabla(TablaDatos& t) {
    if (!t.Active()) t.Open();
    return t.T();
  }

  std::unique_ptr<Modelo> original;
  Preparacion prep;
};

}  // namespace

// ---------------------------------------------------------------- identity

TEST_F(Copias, ModelToTablesToModelGivesTheSameModel) {
  ModeloCompleto(*m);
  // The comment does not travel in a table: the reader takes it from the frame's memo, which holds
  // UTF-8, while the model keeps Windows-1252. The memo is therefore filled here by hand before
  // the trip.
  enlace.comentario = text::cp1252ToUtf8(text::fieldView(m->ComentarioDatos));
  IdaYVuelta();
  const Modelo& a = *original;
  const Modelo& b = *m;
  // The keys were assigned once the lines were read: every line has its key.
  ASSERT_TRUE(b.ListaClavesAsig);
  EXPECT_GT(b.ListaClavesAsig[0].NumSesiones, 0);
  EXPECT_EQ(b.NumNomAsg, a.NumNomAsg);
  EXPECT_EQ(b.NumProfes, a.NumProfes);
  EXPECT_EQ(b.NumGrupos, a.NumGrupos);
  EXPECT_EQ(b.NumAulas, a.NumAulas);
  EXPECT_EQ(b.NumAsig, a.NumAsig);
  EXPECT_EQ(b.NumAsigProf, a.NumAsigProf);
  EXPECT_EQ(b.NumAsigDepart, a.NumAsigDepart);
  // The loops cover all slots below the count, gaps included, so a free slot must come back as
  // free as it was and not be filled by a neighbour.
  for (int i = 0; i < a.NumNomAsg; ++i) {
    SCOPED_TRACE("subject name " + std::to_string(i));
    const TNomAsg &x = a.ListaNomAsg[i], &y = b.ListaNomAsg[i];
    EXPECT_EQ(y.Id, x.Id);
    EXPECT_EQ(T(y.Nombre), T(x.Nombre));
    EXPECT_EQ(T(y.Abrev), T(x.Abrev));
    EXPECT_EQ(T(y.Abrev8), T(x.Abrev8));
    EXPECT_EQ(y.Pond, x.Pond);
    EXPECT_EQ(y.ColorFondo, x.ColorFondo);
    EXPECT_EQ(y.EstiloFond, x.EstiloFond);
    EXPECT_EQ(y.ColorFuent, x.ColorFuent);
    EXPECT_EQ(y.Activ, x.Activ);
  }
  for (TipoRecurso t : {TipoRecurso::Profe, TipoRecurso::Grupo, TipoRecurso::Aula})
    for (int i = 0; i < a.NumRecursos(t); ++i) {
      SCOPED_TRACE("entity " + std::to_string(int(t)) + "/" + std::to_string(i));
      IgualRecurso(b.Lista(t)[i], a.Lista(t)[i], t);
    }
  for (int i = 0; i < a.NumAsig; ++i) {
    SCOPED_TRACE("line " + std::to_string(i));
    IgualLinea(b.ListaAsig[i], a.ListaAsig[i]);
  }
  for (int i = 0; i < a.NumAsigProf; ++i) {
    SCOPED_TRACE("subjects of teachers " + std::to_string(i));
    IgualFilaPlan(b.ListaAsigProf[i], a.ListaAsigProf[i]);
  }
  for (int i = 0; i < a.NumAsigDepart; ++i) {
    SCOPED_TRACE("department line " + std::to_string(i));
    const TAsigDepart &x = a.ListaAsigDepart[i], &y = b.ListaAsigDepart[i];
    IgualFilaPlan(y, x);
    EXPECT_EQ(y.Marca, x.Marca);
    EXPECT_EQ(T(y.Depart), T(x.Depart));
    EXPECT_EQ(T(y.NHoras), T(x.NHoras));
    EXPECT_EQ(T(y.Sesi), T(x.Sesi));
    EXPECT_EQ(y.Tipo, x.Tipo);
    EXPECT_EQ(y.NGrupos, x.NGrupos);
    EXPECT_EQ(y.THoras, x.THoras);
    EXPECT_EQ(T(y.TextoGrupos), T(x.TextoGrupos));
    EXPECT_EQ(y.ProfIndeterminado, x.ProfIndeterminado);
    for (int k = 0; k < NUM_PR; ++k) EXPECT_EQ(T(y.Gr[k]), T(x.Gr[k])) << k;
  }
  // The whole array is compared, not only the text, so the bytes after its end must match as well.
  EXPECT_EQ(0, std::memcmp(b.ComentarioDatos, a.ComentarioDatos, sizeof a.ComentarioDatos));
  // The frame's grids were held still while the tables were walked.
  EXPECT_EQ(enlace.controlesDesactivados, 0);
}

// The table shows the preference code in another form, Ax26 as Lx(1,3), so reading it back would
// replace the model's own code. The model is changed after the write: LeerProf has to leave the
// new values, where a reader that took these columns would bring back the old ones.
TEST_F(Copias, PreferencesAndAvailabilityTravelOneWay) {
  ModeloCompleto(*m);
  TRecurso& p0 = m->ListaProfes[0];
  marco->CargarTablas();
  dbf::Table& prof = Tabla(dm->TablaProf);
  ASSERT_TRUE(prof.moveToRow(1));  // P0 (N 30) after P1 (N 10)
  EXPECT_EQ(prof.row().asString("ABREV"), "P0");
  EXPECT_EQ(prof.row().asString("PREF"), "Lx(1,3)");
  // The model's own code and availability are what a reader leaves.
  Texto(p0.Pref, "Bz02");
  p0.Cuadro[0] = 'z';
  marco->LeerProf();
  EXPECT_EQ(T(p0.Pref), "Bz02");
  EXPECT_EQ(p0.Cuadro[0], 'z');
  EXPECT_EQ(p0.Cuadro[279], 'x');
}

// ---------------------------------------------------------------- availability split

TEST_F(Copias, AvailabilitySplitsAt200CellsOfTheWeek) {
  // Each case gives the week and the lengths expected in the two columns. The text has two
  // characters per cell: 6 x 17 = 102 cells make 204, cut into 200 and 4, while 5 x 20 makes
  // exactly 200 and leaves the second column empty.
  struct Caso {
    int dias, horas;
    std::size_t cuad1, cuad2;
  } casos[] = {{7, 20, 200, 80}, {5, 20, 200, 0}, {5, 6, 60, 0}, {6, 17, 200, 4}};
  TRecurso& p = Recurso(*m, TipoRecurso::Profe, 0, 10, "P");
  // The text runs through four different characters, so one lost or doubled at the cut shifts the
  // rest and the joined columns no longer match.
  for (int c = 0; c < MAX_CELDAS; ++c) p.Cuadro[c] = "pxz."[c % 4];
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::to_string(caso.dias) + "x" + std::to_string(caso.horas));
    m->Dias = caso.dias;
    m->Horas = caso.horas;
    marco->CargarProf();
    dbf::Table& t = Tabla(dm->TablaProf);
    t.first();
    const std::string c1 = t.row().asString("CUAD1"), c2 = t.row().asString("CUAD2");
    EXPECT_EQ(c1.size(), caso.cuad1);
    EXPECT_EQ(c2.size(), caso.cuad2);
    EXPECT_EQ(c1 + c2, std::string(p.Cuadro, caso.cuad1 + caso.cuad2));
  }
}

// ---------------------------------------------------------------- rows and order

TEST_F(Copias, IndeterminateRowsAreAppendedAndSkippedByTheReaders) {
  Recurso(*m, TipoRecurso::Profe, 0, 10, "P0");
  Recurso(*m, TipoRecurso::Aula, 0, 10, "A0");
  // These flags ask for the extra row for lines without a fixed teacher or room. It belongs to the
  // tables alone: the readers skip it, and the counts stay at 1.
  m->ProfIndet = m->AulaIndet = 1;
  marco->CargarProf();
  marco->CargarAula();
  for (auto [tabla, nombre] : {std::pair{&dm->TablaProf, "***Asig. con Prof. indeterminado***"},
                               std::pair{&dm->TablaAula, "***Asig. con Aula indeterminada***"}}) {
    dbf::Table& t = Tabla(*tabla);
    // An empty tag gives record order, in which the appended row is last. In an order by N its 0
    // would put it first.
    t.setTag("");
    EXPECT_EQ(t.recordCount(), 2);
    t.last();
    EXPECT_EQ(t.row().asInt("N"), 0);
    EXPECT_EQ(t.row().asInt("ID"), VARIOS);
    EXPECT_EQ(t.row().asString("ABREV"), "*");
    EXPECT_EQ(t.row().asString("NOMBRE"), nombre);
    EXPECT_EQ(t.row().asString("CUAD1"), "");
  }
  marco->LeerProf();
  marco->LeerAula();
  EXPECT_EQ(m->NumProfes, 1);
  EXPECT_EQ(m->NumAulas, 1);
  // Clearing the flag and rebuilding takes the row away again, so the table depends on the flag's
  // present value and not on what it held before.
  m->ProfIndet = 0;
  marco->CargarProf();
  EXPECT_EQ(Tabla(dm->TablaProf).recordCount(), 1);
}

// Three entries in slots with gaps give rows numbered 1, 2, 3 for names and lines, whatever the
// slot. Teachers keep the N they were given, here 100 less the slot: 100, 99 and 95.
TEST_F(Copias, NamesAndLinesAreRenumberedOverSlotGapsWhileEntitiesKeepTheirOrder) {
  for (int s : {0, 1, 5}) Nombre(*m, s, ("S" + std::to_string(s)).c_str());
  for (int s : {0, 1, 5}) Recurso(*m, TipoRecurso::Profe, s, 100 - s, ("P" + std::to_string(s)).c_str());
  for (int s : {0, 1, 4}) Linea(*m, s);
  // The key list is made by hand because no keys are assigned in this test, and CargarAsig notes a
  // number for each line in it.
  m->ListaClavesAsig = std::make_unique<TClaveAsig[]>(MaxAsig + RESERVA_LISTAS);
  marco->CargarNomAsg();
  marco->CargarProf();
  marco->CargarAsig();
  // Collects one numeric column in record order, so the vectors show the order in which the rows
  // were written.
  auto columna = [&](TablaDatos& tabla, const char* campo) {
    std::vector<long long> v;
    dbf::Table& t = Tabla(tabla);
    t.setTag("");
    for (t.first(); !t.eof(); t.next()) v.push_back(t.row().asInt(campo));
    return v;
  };
  EXPECT_EQ(columna(dm->TablaNomAsg, "N"), (std::vector<long long>{1, 2, 3}));
  // After the write the order kept in the model is slot plus one, 6 for slot 5, although that
  // name's row has N 3. Reading the table back replaces the 6 with 3.
  EXPECT_EQ(m->OrdenNomAsg[5], 6);
  EXPECT_EQ(columna(dm->TablaProf, "N"), (std::vector<long long>{100, 99, 95}));
  EXPECT_EQ(columna(dm->TablaAsig, "N"), (std::vector<long long>{1, 2, 3}));
  EXPECT_EQ(m->ListaClavesAsig[4].N, 5);
  // Read back: a subject name's position is its row's N; a teacher's its place.
  marco->LeerNomAsg();
  EXPECT_EQ(m->OrdenNomAsg[5], 3);
  // With the index on N the rows come as 95, 99, 100, that is slots 5, 1, 0. A teacher's order is
  // the place in that walk, so slot 5 gets 1 and slot 0 gets 3, not the value of N.
  dm->TablaProf.SetIndice("N");
  marco->LeerProf();
  EXPECT_EQ(m->OrdenProfes[5], 1);
  EXPECT_EQ(m->OrdenProfes[0], 3);
}

// Both rows claim slot 2, so the second overwrites the first. Its order is 2 because it was the
// second row read, and the count is 3 because it follows the highest slot, not the number of rows.
TEST_F(Copias, TheLaterOfTwoRowsWithOneIdWins) {
  marco->CargarProf();
  dbf::Table& t = Tabla(dm->TablaProf);
  {
    // While this guard lives the tables count as being copied in bulk, which holds back the
    // write-back of rows. Its block ends before the read so that LeerProf runs in the normal
    // state.
    auto copiando = dm->Copiando();
    for (const char* abrev : {"PRIMERO", "SEGUNDO"}) {
      t.append();
      t.field("ID").setInt(2);
      t.field("N").setInt(abrev[0] == 'P' ? 10 : 20);
      t.field("ABREV").setString(abrev);
      t.post();
    }
  }
  marco->LeerProf();
  EXPECT_EQ(T(m->ListaProfes[2].Abrev), "SEGUNDO");
  EXPECT_EQ(m->OrdenProfes[2], 2);
  EXPECT_EQ(m->NumProfes, 3);
}

// An empty table means different things to the readers. Groups and lines keep what the model has,
// while teachers have their count set to 0; even then the old contents stay in the slots, as P1 in
// slot 3 shows.
TEST_F(Copias, EmptyGroupAndLineTablesLeaveTheModelWhileAnEmptyTeacherTableZeroesTheCount) {
  ModeloCompleto(*m);
  marco->CargarProf();
  marco->CargarGrup();
  marco->CargarAsig();
  dm->TablaProf.Close();
  dm->TablaGrup.Close();
  dm->TablaAsig.Close();
  for (TablaDatos* t : {&dm->TablaProf, &dm->TablaGrup, &dm->TablaAsig}) {
    // Several table objects can stand for the same file, so those with the same path are closed
    // before the file is emptied, not just the one named in the list.
    for (TablaDatos* u : dm->Tablas())
      if (u->Ruta() == t->Ruta()) u->Close();
    dm->VaciarTabla(*t);
  }
  // Key assignment is requested on purpose: the key list still missing afterwards shows that
  // LeerAsig left before that step when it found no rows.
  m->ClavesPendientes = 1;
  marco->Prep = &prep;
  const int grupos = m->NumGrupos, lineas = m->NumAsig, filasPlan = m->NumAsigProf;
  marco->LeerGrup();
  marco->LeerAsig();
  marco->LeerProf();
  EXPECT_EQ(m->NumGrupos, grupos);
  EXPECT_EQ(T(m->ListaGrupos[1].Abrev), "1B");
  EXPECT_EQ(m->NumAsig, lineas);
  EXPECT_EQ(T(m->ListaAsig[0].Asig), "MAT");
  EXPECT_FALSE(m->ListaClavesAsig);  // no keys assigned
  EXPECT_EQ(m->NumAsigProf, filasPlan);
  EXPECT_EQ(m->NumProfes, 0);
  EXPECT_EQ(T(m->ListaProfes[3].Abrev), "P1");
}

// ---------------------------------------------------------------- subject lines

TEST_F(Copias, LineRowsResolveTheirNamesAndNormaliseTheirColumns) {
  // Two rooms, one teacher and one group are enough for the names below to resolve; CargarAsig
  // then runs with no lines, and the rows are added by hand.
  Recurso(*m, TipoRecurso::Aula, 0, 10, "A1");
  Recurso(*m, TipoRecurso::Aula, 1, 20, "B2");
  Recurso(*m, TipoRecurso::Profe, 0, 10, "P");
  Recurso(*m, TipoRecurso::Grupo, 0, 10, "G");
  marco->CargarAsig();
  using Fila = std::map<std::string, std::string>;
  // Each row lists just the columns it tries. The first has rooms with gaps and a level of 21, one
  // too many; the second has the highest level accepted, 20, and a number followed by a letter;
  // the third has patterns and a negative connection; the last has empty or unreadable numbers.
  const std::vector<Fila> filas{{{"AULA1", "A1"},
                                 {"AULA3", "B2"},
                                 {"PROF", "*"},
                                 {"GRUP", "G*"},
                                 {"NCON", "7"},
                                 {"NIVELCON", "21"},
                                 {"NALUM", ""}},
                                {{"AULA0", "A1"},
                                 {"PROF", "*X"},
                                 {"GRUP", "G"},
                                 {"NCON", "0"},
                                 {"NIVELCON", "20"},
                                 {"NALUM", "25"},
                                 {"NCONFLEX", "12x"}},
                                {{"AULA0", "A*"}, {"PROF", "P*"}, {"NCON", "-5"}},
                                {{"PROF", "P"}, {"NCON", ""}, {"NIVELCON", "x"}}};
  dbf::Table& t = Tabla(dm->TablaAsig);
  {
    auto copiando = dm->Copiando();
    for (std::size_t i = 0; i < filas.size(); ++i) {
      t.append();
      t.field("ID").setInt(static_cast<long long>(i));
      t.field("N").setInt(static_cast<long long>(i + 1));
      t.field("ASIG").setString("X");
      for (const auto& [campo, valor] : filas[i]) t.field(campo).setString(valor);
      t.post();
    }
  }
  marco->LeerAsig();
  const TAsig* a = m->ListaAsig.get();
  EXPECT_EQ(m->NumAsig, 4);
  // Rooms (empty), A1, (empty), B2 pack to A1, B2 and name several rooms.
  EXPECT_EQ(T(a[0].Aula[0]), "A1");
  EXPECT_EQ(T(a[0].Aula[1]), "B2");
  EXPECT_EQ(T(a[0].Aula[2]), "");
  EXPECT_EQ(a[0].IndAula, VARIOS);
  EXPECT_EQ(a[1].IndAula, 0);
  EXPECT_EQ(a[2].IndAula, VARIOS);
  EXPECT_EQ(a[3].IndAula, VACIO);
  // For a teacher a leading star is enough, so "*" and "*X" both stand for several. "P*" names
  // nobody, even though a teacher P exists: unlike rooms, teachers are not matched by pattern. The
  // group "G*" below is refused in the same way.
  EXPECT_EQ(a[0].IndProfe, VARIOS);
  EXPECT_EQ(a[1].IndProfe, VARIOS);
  EXPECT_EQ(a[2].IndProfe, VACIO);
  EXPECT_EQ(a[3].IndProfe, 0);
  EXPECT_EQ(a[0].IndGrupo, VACIO);
  EXPECT_EQ(a[1].IndGrupo, 0);
  EXPECT_EQ(a[0].NCon, 7);
  // Zero, a negative number and an empty column all mean that the line has no connection.
  for (int i : {1, 2, 3}) EXPECT_EQ(a[i].NCon, int16_t(VACIO)) << i;
  // The digits at the start of "12x" are taken and the rest is dropped.
  EXPECT_EQ(a[1].NConFlex, 12);
  EXPECT_EQ(a[0].NivelCon, int16_t(VACIO));
  EXPECT_EQ(a[1].NivelCon, 20);
  EXPECT_EQ(a[3].NivelCon, int16_t(VACIO));
  EXPECT_EQ(a[0].NAlum, 0);
  EXPECT_EQ(a[1].NAlum, 25);

  // The write-back shows the packed rooms, the resolved indices and the numbers
  // read; a number out of range stays as it was typed.
  std::map<long long, Fila> leidas;
  // The rows are gathered by ID, so the checks below do not depend on the order of the walk.
  t.setTag("");
  for (t.first(); !t.eof(); t.next())
    for (const char* c : {"AULA0", "AULA1", "AULA3", "NCON", "NCONFLEX", "AULAN", "PROFN"})
      leidas[t.row().asInt("ID")][c] = t.row().asString(c);
  EXPECT_EQ(leidas[0]["AULA0"], "A1");
  EXPECT_EQ(leidas[0]["AULA1"], "B2");
  EXPECT_EQ(leidas[0]["AULA3"], "");
  // An accepted number is written back with three digits, "7" as "007" and "12x" as "012". The
  // refused "0" and "-5" remain as typed, so the user can still see them.
  EXPECT_EQ(leidas[0]["NCON"], "007");
  EXPECT_EQ(leidas[0]["AULAN"], std::to_string(VARIOS));
  EXPECT_EQ(leidas[1]["NCON"], "0");
  EXPECT_EQ(leidas[1]["NCONFLEX"], "012");
  EXPECT_EQ(leidas[2]["NCON"], "-5");
  EXPECT_EQ(leidas[3]["PROFN"], "0");

  // The next rebuild writes what the model holds.
  marco->CargarAsig();
  leidas.clear();
  dbf::Table& u = Tabla(dm->TablaAsig);
  for (u.first(); !u.eof(); u.next())
    for (const char* c : {"NCON", "NIVELCON", "NALUM", "PROFN", "AULAN"})
      leidas[u.row().asInt("ID")][c] = u.row().asString(c);
  // The refused "-5" disappears now, because the model holds no connection for that line and a
  // rebuild writes from the model. In the same way a count of 0 pupils becomes an empty column.
  EXPECT_EQ(leidas[2]["NCON"], "");
  EXPECT_EQ(leidas[1]["NIVELCON"], "20");
  EXPECT_EQ(leidas[0]["NALUM"], "");
  EXPECT_EQ(leidas[1]["NALUM"], "25");
  EXPECT_EQ(leidas[3]["PROFN"], "10");  // the teacher's display order again
  EXPECT_EQ(leidas[1]["AULAN"], "10");
}

// A line's room fields resolve to one room index whichever road reads them:
// its row in the grid, the key assignment and the data-set file read back. A
// pattern that matches no room names no room on all three; one that matches
// stands for several.
TEST_F(Copias, ALineRowResolvesItsRoomsAsTheKeysAndTheFileDo) {
  Recurso(*m, TipoRecurso::Aula, 0, 10, "A1");
  Recurso(*m, TipoRecurso::Aula, 1, 20, "B2");
  marco->CargarAsig();
  // A star at the start or the end makes a pattern: "A*" finds A1 and "*2" finds B2, and even a
  // single match gives VARIOS. In the middle it does not, so "A*1" names no room. Two filled
  // fields give VARIOS whether or not they match anything, and a single room after two empty
  // fields is still found.
  const struct {
    std::vector<const char*> aulas;
    int32_t indice;
  } casos[] = {{{"A1"}, 0},        {{"A*"}, VARIOS}, {{"*"}, VARIOS}, {{"*2"}, VARIOS},       {{"C?*"}, VACIO},
               {{"*Z"}, VACIO},    {{"A*1"}, VACIO}, {{"ZZ"}, VACIO}, {{"A1", "B2"}, VARIOS}, {{"C?*", "Z*"}, VARIOS},
               {{"", "", "B2"}, 1}};
  dbf::Table& t = Tabla(dm->TablaAsig);
  {
    auto copiando = dm->Copiando();
    for (std::size_t i = 0; i < std::size(casos); ++i) {
      t.append();
      t.field("ID").setInt(static_cast<long long>(i));
      t.field("N").setInt(static_cast<long long>(i + 1));
      t.field("ASIG").setString("X");
      for (std::size_t k = 0; k < casos[i].aulas.size(); ++k)
        t.field("AULA" + std::to_string(k)).setString(casos[i].aulas[k]);
      t.post();
    }
  }
  marco->LeerAsig();
  ASSERT_EQ(m->NumAsig, static_cast<int>(std::size(casos)));
  for (std::size_t i = 0; i < std::size(casos); ++i)
    EXPECT_EQ(m->ListaAsig[i].IndAula, casos[i].indice) << "fila " << i << " " << casos[i].aulas[0];

  // The file is written before AsignaClav runs on the model, so the indices read back cannot owe
  // anything to the key assignment.
  const fs::path ruta = dir / "AULAS.DAT";
  std::string error;
  ASSERT_TRUE(EscribirArchivoDatos(*m, ruta, &error)) << error;
  std::unique_ptr<Modelo> leido = NuevoModelo();
  ASSERT_TRUE(leido);
  ASSERT_TRUE(LeerArchivoDatos(ruta, *leido, {}, EstadoModelo::Nuevo).ok());
  // The keys are marked as pending so that AsignaClav has work to do; its result of 1 is required
  // before its indices are compared.
  m->ClavesPendientes = 1;
  ASSERT_EQ(AsignaClav(*m, prep), 1);
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    EXPECT_EQ(leido->ListaAsig[i].IndAula, casos[i].indice) << "releída, fila " << i << " " << casos[i].aulas[0];
    EXPECT_EQ(m->ListaAsig[i].IndAula, casos[i].indice) << "claves, fila " << i << " " << casos[i].aulas[0];
  }
}

// Reading a row may write the packed rooms back, which needs the bulk-copy guard. Inside a
// caller's guard the count must still be 1 afterwards and nothing may be written; outside one it
// must return to 0, and the room typed in AULA1 moves to AULA0.
TEST_F(Copias, ReadingALineKeepsTheBulkCopyGuardOfItsCaller) {
  Recurso(*m, TipoRecurso::Aula, 0, 10, "A1");
  marco->CargarAsig();
  dbf::Table& t = Tabla(dm->TablaAsig);
  {
    auto copiando = dm->Copiando();
    t.append();
    t.field("ID").setInt(0);
    t.field("AULA1").setString("A1");
    t.post();
  }
  // The row reader works on the record where the current table stands, so the table is chosen and
  // placed on its first row before the call.
  marco->TablaActual = &dm->TablaAsig;
  t.first();
  {
    auto copiando = dm->Copiando();
    marco->LeerRegAsig(0);
    EXPECT_EQ(dm->CopiandoTablas, 1);
    EXPECT_EQ(t.row().asString("AULA0"), "");  // no write-back inside a bulk write
  }
  EXPECT_EQ(dm->CopiandoTablas, 0);
  marco->LeerRegAsig(0);
  EXPECT_EQ(dm->CopiandoTablas, 0);
  EXPECT_EQ(t.row().asString("AULA0"), "A1");
  EXPECT_EQ(m->ListaAsig[0].IndAula, 0);
}

TEST_F(Copias, ActivityUseMarksTheSubjectNameWhenRead) {
  Nombre(*m, 0, "MAT");
  Nombre(*m, 1, "GUA");
  TAsig& l = Linea(*m, 0);
  Texto(l.Activ, "GUA");
  l.IndActiv = 1;
  m->ListaAsig[1].IndActiv = VACIO;  // a free slot names no subject
  marco->CargarNomAsg();
  marco->LeerNomAsg();
  EXPECT_EQ(m->ListaNomAsg[1].Activ, 1);
  EXPECT_EQ(m->ListaNomAsg[0].Activ, 0);
  // The row reader alone looks at the lines too.
  m->ListaNomAsg[1].Activ = 0;
  dbf::Table& t = Tabla(dm->TablaNomAsg);
  // The mark was cleared above, so it can return only through the row reader, which needs the
  // table on the row for GUA, the last one.
  t.last();
  marco->LeerRegNomAsg(1);
  EXPECT_EQ(m->ListaNomAsg[1].Activ, 1);
}

// Writing already corrects the model itself, not just the rows. White, 16777215, gives way to the
// palette colour of the slot, a text colour above that value becomes 0, and a style of 9 becomes
// 0. A negative background and style 7 pass unchanged.
TEST_F(Copias, ColoursAreNormalisedBothWays) {
  TNomAsg& a = Nombre(*m, 3, "A");
  a.ColorFondo = 16777215;
  a.EstiloFond = 9;
  a.ColorFuent = 20000000;
  TNomAsg& b = Nombre(*m, 4, "B");
  b.ColorFondo = -5;
  b.EstiloFond = 7;
  marco->CargarNomAsg();
  EXPECT_EQ(a.ColorFondo, ColorPaleta(3));
  EXPECT_EQ(a.EstiloFond, 0);
  EXPECT_EQ(a.ColorFuent, 0);
  dbf::Table& t = Tabla(dm->TablaNomAsg);
  t.first();
  EXPECT_EQ(t.row().asString("COLORFONDO"), std::to_string(ColorPaleta(3)));
  // The row is now spoiled in the table to try the other direction. A background above 16777215
  // again falls back to the palette colour of slot 3, and a text colour that is not a number is
  // read as 0.
  t.edit();
  t.field("COLORFONDO").setString("99999999");
  t.field("COLORFUENT").setString("no es un color");
  t.post();
  marco->LeerNomAsg();
  EXPECT_EQ(m->ListaNomAsg[3].ColorFondo, ColorPaleta(3));
  EXPECT_EQ(m->ListaNomAsg[3].ColorFuent, 0);
  EXPECT_EQ(m->ListaNomAsg[4].ColorFondo, -5);
  EXPECT_EQ(m->ListaNomAsg[4].EstiloFond, 7);
}

// ---------------------------------------------------------------- plan rows, connections

TEST_F(Copias, PlanRowsReadTeachersStarsAndGroupCountsByTheirRules) {
  Recurso(*m, TipoRecurso::Profe, 0, 10, "P0");
  Nombre(*m, 0, "MAT");
  marco->CargarAsigProf();
  marco->CargarAsigDepart();
  dbf::Table& ap = Tabla(dm->TablaAsigProf);
  dbf::Table& ad = Tabla(dm->TablaAsigDepart);
  {
    auto copiando = dm->Copiando();
    // Both tables get the same first two rows, so where the results differ it is the readers'
    // rules that differ. NADIE is no teacher in the model, and the second row has a dash for
    // subject and nothing planned.
    for (dbf::Table* t : {&ap, &ad}) {
      t->append();
      t->field("ID").setInt(0);
      t->field("ASIG").setString("MAT");
      t->field("PR1").setString("P0");
      t->field("NGR1").setString("3");
      t->field("PR2").setString("NADIE");
      t->field("NGR2").setString("3");
      t->field("PR3").setString("*");
      t->post();
      t->append();
      t->field("ID").setInt(1);
      t->field("ASIG").setString("-");
      t->post();
    }
    // A planning row whose subject name was deleted keeps what was planned.
    ad.append();
    ad.field("ID").setInt(2);
    ad.field("ASIG").setString("-");
    ad.field("NIVEL").setString("ESO");
    ad.field("PR1").setString("P0");
    ad.post();
    // The department line gets values the other table does not have: hours with a fraction, and a
    // group text for the unknown teacher in position 2.
    ad.first();
    ad.edit();
    ad.field("THORAS").setDouble(7.9);
    ad.field("GR1").setString("1A");
    ad.field("GR2").setString("1B");
    ad.post();
  }
  marco->LeerAsigProf();
  marco->LeerAsigDepart();
  const TAsigProf& p = m->ListaAsigProf[0];
  EXPECT_EQ(p.IndNomAsg, 0);
  EXPECT_EQ(p.IndProfes[0], 0);
  EXPECT_EQ(p.NGr[0], 3);
  // An unknown teacher loses the group count with the index: the 3 typed beside NADIE is read as
  // 0.
  EXPECT_EQ(p.IndProfes[1], VACIO);
  EXPECT_EQ(p.NGr[1], 0);
  // A star is dropped from the subjects of teachers but kept in a department line, where it is a
  // valid entry.
  EXPECT_EQ(T(p.Pr[2]), "");
  EXPECT_EQ(p.IndProfes[2], VACIO);
  // A row with a dash for subject and nothing else leaves its slot free, so the count here ends at
  // 1.
  EXPECT_EQ(m->ListaAsigProf[1].Id, VACIO);
  EXPECT_EQ(m->NumAsigProf, 1);
  const TAsigDepart& d = m->ListaAsigDepart[0];
  // The hours are cut, not rounded: 7.9 gives 7.
  EXPECT_EQ(d.THoras, 7);
  EXPECT_EQ(T(d.Pr[2]), "*");
  EXPECT_EQ(T(d.Gr[0]), "1A");
  // The groups written beside NADIE go too, because their position has no teacher.
  EXPECT_EQ(T(d.Gr[1]), "");
  EXPECT_EQ(d.NGr[1], 0);
  EXPECT_EQ(m->ListaAsigDepart[1].Id, VACIO);
  const TAsigDepart& sinAsignatura = m->ListaAsigDepart[2];
  EXPECT_EQ(sinAsignatura.Id, 2);
  EXPECT_EQ(T(sinAsignatura.Asig), "-");
  EXPECT_EQ(sinAsignatura.IndNomAsg, VACIO);
  EXPECT_EQ(T(sinAsignatura.Nivel), "ESO");
  EXPECT_EQ(sinAsignatura.IndProfes[0], 0);
  EXPECT_EQ(m->NumAsigDepart, 3);  // slots up to the last in use
  // A group count of 0 is written back as "0" for department lines, empty for
  // subjects of teachers.
  marco->CargarAsigProf();
  marco->CargarAsigDepart();
  Tabla(dm->TablaAsigProf).first();
  Tabla(dm->TablaAsigDepart).first();
  EXPECT_EQ(Tabla(dm->TablaAsigProf).row().asString("NGR2"), "");
  EXPECT_EQ(Tabla(dm->TablaAsigDepart).row().asString("NGR2"), "0");
}

// A connection counts as in use when its Lineas list exists, so the first load gives no rows. The
// three are set up out of order and must come out by number, each written with three digits.
TEST_F(Copias, ConnectionsInUseGetOneRowEachInOrder) {
  marco->CargarConex();
  dbf::Table& t = Tabla(dm->TablaConex);
  EXPECT_EQ(t.recordCount(), 0);
  for (int n : {12, 1, 7}) {
    m->ListaConexiones[n].Lineas = std::make_unique<int32_t[]>(1);
    // Connection 7 is given white, which the load replaces with the palette colour in the row and
    // in the model. Connection 12 is given style 8, one above the highest kept, and comes out with
    // 0.
    m->ListaConexiones[n].ColorFondo = n == 7 ? 16777215 : 100 + n;
    m->ListaConexiones[n].EstiloFond = n == 12 ? 8 : 2;
  }
  marco->CargarConex();
  std::vector<std::string> filas;
  for (t.first(); !t.eof(); t.next())
    filas.push_back(t.row().asString("ABREV") + ":" + t.row().asString("COLORFONDO") + ":" +
                    t.row().asString("ESTILOFOND"));
  EXPECT_EQ(filas,
            (std::vector<std::string>{"001:101:2", "007:" + std::to_string(ColorPaleta(7)) + ":2", "012:112:0"}));
  EXPECT_EQ(m->ListaConexiones[7].ColorFondo, ColorPaleta(7));
}

// Lines with a star for teacher ask for a row per subject, level and course. G0 and G1 are both
// first-year, so three lines give two rows, for courses 1 and 2. A second call finds them present
// and adds none, so it can be repeated freely.
TEST_F(Copias, CompletingSubjectsOfTeachersAddsOneRowPerSubjectLevelAndCourse) {
  Nombre(*m, 0, "MAT");
  const char* cursos[] = {"1", "1", "2"};
  for (int g = 0; g < 3; ++g) {
    TRecurso& r = Recurso(*m, TipoRecurso::Grupo, g, 10, ("G" + std::to_string(g)).c_str());
    text::copyToField(r.Nivel(), TRecurso::LON_NIVEL_G, "ESO");
    text::copyToField(r.Curso(), TRecurso::LON_CURSO_G, cursos[g]);
    TAsig& l = Linea(*m, g);
    Texto(l.Prof, "*");
    l.IndNomAsg = 0;
    l.IndGrupo = g;
  }
  CompletarAsigProf(*m);
  ASSERT_EQ(m->NumAsigProf, 2);
  EXPECT_EQ(T(m->ListaAsigProf[0].Curso), "1");
  EXPECT_EQ(T(m->ListaAsigProf[1].Curso), "2");
  EXPECT_EQ(m->ListaAsigProf[1].IndNomAsg, 0);
  CompletarAsigProf(*m);
  EXPECT_EQ(m->NumAsigProf, 2);
}

// ---------------------------------------------------------------- the whole read

TEST_F(Copias, TheDepartmentFilterSurvivesAndEveryDepartmentIsRead) {
  // Two department lines, one of them hidden by the filter set below. Reading through that filter
  // would lose LENGUA from the model, so LeerTablas has to see both rows and still leave the
  // filter as it found it.
  for (int i = 0; i < 2; ++i) {
    TAsigDepart& d = m->ListaAsigDepart[i];
    d.Id = i;
    Texto(d.Asig, "MAT");
    Texto(d.Depart, i ? "LENGUA" : "MATES");
  }
  m->NumAsigDepart = 2;
  marco->CargarAsigDepart();
  dm->TablaAsigDepart.SetFiltro([](const dbf::RowView& r) { return r.asString("DEPART") == "MATES"; });
  dm->TablaAsigDepart.SetFiltrado(true);
  EXPECT_EQ(dm->TablaAsigDepart->rowCount(), 1);
  // The table in use is set to one that the whole read has no reason to end on, so finding it
  // again afterwards shows that LeerTablas restores it.
  marco->TablaActual = &dm->TablaNomAsgList;
  // The page shown (the groups page) keeps its record table and the group's
  // lines below its form.
  marco->TablaMaestra = &dm->TablaGrup;
  // Tag is given a value of its own here, because LeerTablas must return with it unchanged and
  // with the table open.
  dm->TablaAsigEstruct.Tag = 2;
  marco->LeerTablas();
  EXPECT_EQ(marco->TablaActual, &dm->TablaNomAsgList);
  EXPECT_EQ(m->NumAsigDepart, 2);
  EXPECT_EQ(T(m->ListaAsigDepart[1].Depart), "LENGUA");
  EXPECT_TRUE(dm->TablaAsigDepart.Filtrado());
  EXPECT_EQ(dm->TablaAsigDepart->rowCount(), 1);
  EXPECT_EQ(marco->TablaMaestra, &dm->TablaGrup);
  EXPECT_EQ(dm->TablaAsigEstruct.Tag, 2);
  EXPECT_TRUE(dm->TablaAsigEstruct.Active());
}

TEST_F(Copias, TheCommentIsCutAt1190CharactersAndAnEmptyMemoEmptiesIt) {
  Texto(m->ComentarioDatos, "anterior");
  marco->LeerTablas();  // a frame without a memo leaves the comment alone
  EXPECT_EQ(T(m->ComentarioDatos), "anterior");
  // 1500 characters are well over the limit, and the text read back must be exactly the first
  // 1190.
  enlace.comentario = std::string(1500, 'c');
  marco->LeerTablas();
  EXPECT_EQ(T(m->ComentarioDatos), std::string(1190, 'c'));
  enlace.comentario = "";
  marco->LeerTablas();
  // Counting the zero bytes across the array, instead of looking at the first one, shows that
  // nothing of the 1190 characters remains behind the empty text.
  EXPECT_EQ(std::count(std::begin(m->ComentarioDatos), std::end(m->ComentarioDatos), 0), LON_COMENTARIO_DATOS);
}
