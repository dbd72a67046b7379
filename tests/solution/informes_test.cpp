// The teacher reports and the comments page.
#include <gtest/gtest.h>

#include <string>

#include "platform/dbf/table.h"
#include "solution/informes.h"
#include "tables/modulo.h"
#include "tests/solution/escuela_solucion.h"
#include "tests/support/temp_dir.h"

namespace vardes::prueba {
namespace {

const FilaInfoProf* Fila(const std::vector<FilaInfoProf>& filas, int num) {
  for (const FilaInfoProf& f : filas)
    if (f.Num == num) return &f;
  return nullptr;
}

TEST(InfoProf, OneRowPerTeacherInUse) {
  EscuelaSolucion s;
  s.m.ListaProfes[s.estrella].Id = VACIO;
  const auto filas = FilasInfoProf(s.m);
  ASSERT_EQ(filas.size(), 3u);
  const FilaInfoProf& pep = filas[0];
  EXPECT_EQ(pep.Num, s.pep + 1);
  EXPECT_EQ(pep.Prof, "PEP");
  EXPECT_EQ(pep.NomProf, "Jos\xE9 P\xE9rez");
  EXPECT_DOUBLE_EQ(pep.Puestas, 3.0);
  EXPECT_DOUBLE_EQ(pep.Huecos, 0.0);
  EXPECT_DOUBLE_EQ(pep.Permanen, 3.0);
  EXPECT_DOUBLE_EQ(pep.HDispExt, 27.0);
  EXPECT_EQ(pep.MaxMin, "Si / Si");
  // LUI: ING 1B Monday 1 and FR Wednesday 5; its ING 1A went to ANA.
  const FilaInfoProf* lui = Fila(filas, s.lui + 1);
  ASSERT_NE(lui, nullptr);
  EXPECT_DOUBLE_EQ(lui->Puestas, 2.0);
}

TEST(InfoProf, DailyMaximumAndMinimum) {
  EscuelaSolucion s;
  TRecurso& pep = s.m.ListaProfes[s.pep];
  // Monday 2 hours, Friday 1, three days free.
  pep.MaxHDia = 1;
  pep.MinHDia = 1;
  EXPECT_EQ(Fila(FilasInfoProf(s.m), s.pep + 1)->MaxMin, "No / No");
  pep.MaxHDia = 2;
  pep.MinHDia = 0;
  EXPECT_EQ(Fila(FilasInfoProf(s.m), s.pep + 1)->MaxMin, "Si / Si");
  // Sessions of type "G" are left out of the daily loads, not of the hours placed.
  pep.MaxHDia = 1;
  s.m.ListaSesiones[s.sMat].Tipo = s.m.ListaSesiones[s.sMat + 1].Tipo = 'G';
  const std::vector<FilaInfoProf> filas = FilasInfoProf(s.m);
  const FilaInfoProf* f = Fila(filas, s.pep + 1);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->MaxMin, "Si / Si");
  EXPECT_DOUBLE_EQ(f->Puestas, 3.0);
}

TEST(InfoProf, HalfHoursCountExactly) {
  Escenario e;
  e.m.MediasHoras = 1;
  const int g = e.Grupo("1A"), mat = e.Materia("MAT"), p = e.Profe("PEP", 1, 1);
  // Monday: a half hour at 1:00 and at 2:00, a whole hour on Tuesday.
  e.Poner(e.Bloque(e.Linea(mat, g, p, -1, "\xBD")), 0, 0);
  const int s2 = e.Bloque(e.Linea(mat, g, p, -1, "\xBD"));
  ASSERT_EQ(PonerSesion(e.m, s2, e.Celda(0, 1)), 1);
  const int s3 = e.Bloque(e.Linea(mat, g, p, -1, "1"));
  e.m.ListaSesiones[s3].Duracion = 2;
  e.Poner(s3, 1, 0);
  const FilaInfoProf f = FilasInfoProf(e.m)[0];
  EXPECT_DOUBLE_EQ(f.Puestas, 2.0);
  EXPECT_DOUBLE_EQ(f.Huecos, 0.5);
  EXPECT_DOUBLE_EQ(f.Permanen, 2.5);
  // The hours outside the time at school are not rounded.
  EXPECT_DOUBLE_EQ(f.HDispExt, 27.5);
  // The Tuesday hour is one hour of load, within the maximum of 1.
  EXPECT_EQ(f.MaxMin, "Si / No");
}

TEST(ProfDisp, AnHourIsFreeWhenBothHalvesAre) {
  EscuelaSolucion s;
  s.m.MediasHoras = 1;
  s.e.m.ListaSesiones[s.sEf].Duracion = 1;
  ASSERT_EQ(PonerSesion(s.m, s.sEf, s.e.Celda(1, 2) + 1), 1);
  const auto filas = FilasProfDisp(s.m);
  const FilaProfDisp& pep = filas[0];
  auto libre = [&](int dia, int hora) { return pep.Libre[static_cast<std::size_t>(dia * MAX_HORAS + hora)]; };
  EXPECT_FALSE(libre(0, 0));
  EXPECT_FALSE(libre(0, 1));
  EXPECT_TRUE(libre(0, 2));
  EXPECT_FALSE(libre(1, 2));  // only its second half is taught
  EXPECT_FALSE(libre(4, 0));
  EXPECT_TRUE(libre(4, 5));
  EXPECT_FALSE(libre(5, 0));  // no Saturday in this week
  EXPECT_EQ(ColumnaProfDisp(0, 0), "L1");
  EXPECT_EQ(ColumnaProfDisp(6, 19), "D20");
}

TEST(InformesProf, TablesReadBack) {
  EscuelaSolucion s;
  text::copyToField(s.m.ListaProfes[s.ana].Nombre, std::string(60, 'n'));
  test::TempDir dir;
  TDataMod dm(dir.path());
  EscribirInfoProf(dm, FilasInfoProf(s.m));
  ASSERT_TRUE(dm.TablaInfoProf.Active());
  dbf::RowView r = dm.TablaInfoProf->row();
  EXPECT_EQ(r.asInt("NUM"), 1);
  EXPECT_DOUBLE_EQ(r.asDouble("PERMANEN"), 3.0);
  EXPECT_DOUBLE_EQ(r.asDouble("HDISPEXT"), 27.0);
  EXPECT_EQ(r.asString("MAXMIN"), "Si / Si");
  EXPECT_EQ(dm.TablaInfoProf->rowCount(), 4);
  EscribirProfDisp(dm, FilasProfDisp(s.m));
  dbf::Table& t = dm.TablaProfDisp.T();
  EXPECT_EQ(t.row().asString("L1"), "");
  EXPECT_EQ(t.row().asString("L3"), "D");
  EXPECT_EQ(t.row().asString("S1"), "");
  t.next();
  EXPECT_EQ(t.row().asString("NOMPROF"), std::string(40, 'n'));
}

TEST(Comentarios, AnIndividualCommentGoesToEveryMatchingTimetable) {
  EscuelaSolucion s;
  PaginaComentarios p = LeerComentarios(s.m, TipoRecurso::Grupo, s.g1a);
  EXPECT_EQ(p.Aplicar, "1A");
  EXPECT_EQ(p.Individual, "");
  p.Individual =
      "Tutor\xC3\xAD"
      "a\nsegunda l\xC3\xAD"
      "nea";
  p.Aplicar = "1*";
  p.Solucion = "Revisar\n";
  GuardarComentarios(s.m, TipoRecurso::Grupo, p);
  EXPECT_EQ(std::string(s.m.ComentarioSoluc), "Revisar\r\n");
  EXPECT_EQ(LeerComentarios(s.m, TipoRecurso::Grupo, s.g1b).Individual,
            "Tutor\xC3\xAD"
            "a\nsegunda l\xC3\xAD"
            "nea");
  EXPECT_EQ(LeerComentarios(s.m, TipoRecurso::Grupo, s.g2a).Individual, "");
  // The trailing line break does not come back as an empty line.
  EXPECT_EQ(LeerComentarios(s.m, TipoRecurso::Grupo, s.g2a).Solucion, "Revisar");
  EXPECT_EQ(ComentarioRecurso(s.m, TipoRecurso::Grupo, s.g1a), 1);
  EXPECT_EQ(std::string(s.m.TextoComentario),
            "Tutor\xED"
            "a\r\nsegunda l\xED"
            "nea");
}

// An empty memo stores nothing: leaving the page with it empty keeps the
// comment of every timetable "Aplicar a:" matches, whatever the pattern.
TEST(Comentarios, AnEmptyMemoKeepsTheCommentsItIsAppliedTo) {
  for (const char* patron : {"1A", "1*", "*", "*A", ""}) {
    EscuelaSolucion s;
    PaginaComentarios p = LeerComentarios(s.m, TipoRecurso::Grupo, s.g1a);
    p.Individual =
        "Tutor\xC3\xAD"
        "a";
    p.Aplicar = "*";
    GuardarComentarios(s.m, TipoRecurso::Grupo, p);
    p = LeerComentarios(s.m, TipoRecurso::Grupo, s.g2a);
    p.Individual.clear();
    p.Aplicar = patron;
    s.m.DatosModificados = 0;
    GuardarComentarios(s.m, TipoRecurso::Grupo, p);
    for (int g : {s.g1a, s.g1b, s.g2a}) EXPECT_EQ(ComentarioRecurso(s.m, TipoRecurso::Grupo, g), 1) << patron;
    EXPECT_EQ(s.m.DatosModificados, 0) << patron;
  }
}

TEST(Comentarios, CommentsAreKeptWithinTheirSize) {
  EscuelaSolucion s;
  PaginaComentarios p;
  p.Individual = std::string(400, 'c');
  p.Solucion = std::string(1500, 's');
  p.Aplicar = "*";
  GuardarComentarios(s.m, TipoRecurso::Profe, p);
  EXPECT_EQ(std::string(s.m.ComentarioSoluc).size(), 1190u);
  ASSERT_EQ(ComentarioRecurso(s.m, TipoRecurso::Profe, s.lui), 1);
  EXPECT_EQ(std::string(s.m.TextoComentario).size(), 299u);
  EXPECT_EQ(ComentarioRecurso(s.m, TipoRecurso::Grupo, s.g1a), 0);
}

}  // namespace
}  // namespace vardes::prueba
