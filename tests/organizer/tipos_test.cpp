// Student types: the type key, the calculation from the students, the working
// copies loaded and written back, and the students placed from the types in groups.
#include <gtest/gtest.h>

#include "organizer/colocar_alumnos.h"
#include "organizer/tipos.h"
#include "tests/organizer/prueba_curso.h"

namespace vardes::grupos::prueba {
namespace {

// The fixture tests write students or table rows into the folder datos, run the calls on them and
// compare the rows read back. CargarTiposYGrupos fills the working tables TIPOS2 and TIPGRUP2 from
// TIPOS and TIPGRUP for the course tnc, CalcularTipos works out TIPOS2 from the students, and
// SalvarTiposYGrupos writes the working rows back. ColocarAlumnosEnGrupos takes the rows of
// TIPGRUP2 and fills in the group and divisions of the students. The calls hand over to one
// another through these tables, so the order load, calculate, save matters.
class TiposTest : public CursoGrupos {
 protected:
  // One pair per row of TIPOS2 in N order: the type key as text, then its NALUM. Repeating puts an
  // R right after the option, so option A gives "A LEN MAT FRA", or "AR LEN MAT FRA" for those who
  // repeat.
  std::vector<std::pair<std::string, std::string>> Tipos2() {
    std::vector<std::pair<std::string, std::string>> t;
    for (const Fila& f : Filas(datos, TIPOS2, "N"))
      t.emplace_back(f.at("OPCION") + (f.at("REPITE") == "T" ? "R " : " ") + Asignaturas(f), f.at("NALUM"));
    return t;
  }
  void Calcular(BorrarTipos r = BorrarTipos::Si) { CalcularTipos(datos, tnc, r); }
};

TEST(ConjuntoDeAsignaturas, IgualesSinOrdenNiMayusculasYCadaUnaTantasVeces) {
  EXPECT_TRUE(MismoConjunto({"MAT", "LEN"}, {"len", "Mat"}));
  EXPECT_FALSE(MismoConjunto({"MAT", "LEN"}, {"MAT", "LEN", "FRA"}));
  // Both lists have two entries and every entry of the first is in the second, so checking size
  // and membership alone would call them equal; the repeats have to be counted.
  EXPECT_FALSE(MismoConjunto({"MAT", "MAT"}, {"MAT", "LEN"}));
  EXPECT_TRUE(MismoConjunto({}, {}));
}

TEST_F(TiposTest, LosAlumnosSeAgrupanPorOpcionRepiteYAsignaturas) {
  Curso(2);
  Alumno({"LEN", "MAT", "FRA"}, "A");
  Alumno({"fra", "len", "MAT"}, "A");        // same subjects, other order and case
  Alumno({"LEN", "MAT", "FRA"}, "a");        // other option
  Alumno({"LEN", "MAT", "FRA"}, "A", true);  // repeats
  Alumno({"LEN", "MAT", "FRA"}, "");
  Alumno({"MAT", "MAT", "FRA"}, "A");               // a subject twice is not {MAT, LEN, FRA}
  Alumno({"LEN", "MAT", "TEC"}, "A", false, true);  // left out
  // No subjects is a key like any other: these two share the type "B " instead of being skipped.
  Alumno({}, "B");
  Alumno({}, "B");
  Calcular();
  // Types are numbered in the order their first student appears, and that student's spelling and
  // subject order are kept: the second student adds to "LEN MAT FRA" without changing it. Letter
  // case is ignored in subjects but not in the option.
  EXPECT_EQ(Tipos2(), (std::vector<std::pair<std::string, std::string>>{{"A LEN MAT FRA", "2"},
                                                                        {"a LEN MAT FRA", "1"},
                                                                        {"AR LEN MAT FRA", "1"},
                                                                        {" LEN MAT FRA", "1"},
                                                                        {"A MAT MAT FRA", "1"},
                                                                        {"B ", "2"}}));
  EXPECT_EQ(Filas(datos, TIPOS2, "N").front().at("N"), "10000");
}

TEST_F(TiposTest, NoConservaLosTiposYNoCuentaDosVecesLosAlumnos) {
  Curso(2);
  for (int i = 0; i < 3; ++i) Alumno({"LEN", "FRA"});
  Alumno({"LEN", "TEC"});
  Calcular();
  // One FRA student placed in group A.
  Anadir(datos, "tipgrup2",
         {{"N", "20"}, {"NALUM", "1"}, {"TNC", tnc}, {"GRUPO", "A"}, {"ASIG1", "FRA"}, {"ASIG2", "LEN"}});
  Alumno({"LEN", "REL"});
  // The count is worked out again, not added to the old one: three LEN and FRA students less the
  // one placed in group A leave 2. The placed row lists FRA first and still matches.
  Calcular(BorrarTipos::No);
  EXPECT_EQ(Tipos2(), (std::vector<std::pair<std::string, std::string>>{
                          {" LEN FRA", "2"}, {" LEN TEC", "1"}, {" LEN REL", "1"}}));
  const std::vector<Fila> tipos = Filas(datos, TIPOS2, "N");
  EXPECT_EQ(tipos.back().at("N"), "10002") << "a new type takes a number above those in use";
  EXPECT_EQ(Filas(datos, TIPGRUP2).size(), 1u);
}

TEST_F(TiposTest, CargarRenumeraCopiaElCursoYGuardarLoDejaComoEstaba) {
  Anadir(datos, "tipos", {{"N", "55"}, {"NALUM", "3"}, {"TNC", "DESO2"}, {"ASIG1", "LEN"}});
  Anadir(datos, "tipos", {{"N", "7"}, {"NALUM", "4"}, {"TNC", tnc}, {"OPCION", "A"}, {"ASIG1", "MAT"}});
  Anadir(datos, "tipgrup",
         {{"N", "3"},
          {"NALUM", "2"},
          {"TNC", tnc},
          {"TNCG", tnc + "B"},
          {"GRUPO", "B"},
          {"ASIG1", "MAT"},
          {"DIV1", "a"},
          {"CON1", "b"}});
  Anadir(datos, "conex", {{"TNC", "DESO2"}, {"TNCCON", "DESO2x"}, {"CON", "x"}});
  Anadir(datos, "conex", {{"TNC", tnc}, {"TNCCON", tnc + "b"}, {"CON", "b"}});
  // The rows numbered 55 and 7 become 2 and 1, while the row of types in groups keeps its 3; each
  // counter returned is the highest number in use.
  const ContadoresTipos c = CargarTiposYGrupos(datos, tnc);
  EXPECT_EQ(c.UltimoNTipos, 2);
  EXPECT_EQ(c.UltimoNTipGrup, 3);
  EXPECT_EQ(Columna(datos, TIPOS, "N", "TNC"), (std::vector<std::string>{"1", "2"}));  // DESO1 before DESO2
  ASSERT_EQ(Filas(datos, TIPOS2).size(), 1u);
  EXPECT_EQ(Filas(datos, TIPOS2)[0].at("N"), "1");
  // Written as subject, dot, division, colon, connection.
  EXPECT_EQ(Asignaturas(Filas(datos, TIPGRUP2)[0]), "MAT.a:b");
  // Only the course's connections are cleared (the window rebuilds them).
  EXPECT_EQ(Columna(datos, CONEX, "TNC"), (std::vector<std::string>{"DESO2"}));
  // Taken after loading, because loading itself renumbers TIPOS; the rows as first added would not
  // match what saving leaves.
  const auto antes = Filas(datos, TIPOS);
  const auto grupos = Filas(datos, TIPGRUP);
  SalvarTiposYGrupos(datos, tnc);
  EXPECT_EQ(Filas(datos, TIPOS), antes);
  EXPECT_EQ(Filas(datos, TIPGRUP), grupos);
}

TEST_F(TiposTest, GuardarTrasCalcularSustituyeLosTiposDelCurso) {
  Curso(2);
  Anadir(datos, "tipos", {{"N", "1"}, {"NALUM", "9"}, {"TNC", tnc}, {"ASIG1", "OLD"}});
  Anadir(datos, "tipos", {{"N", "2"}, {"NALUM", "3"}, {"TNC", "DESO2"}, {"ASIG1", "LEN"}});
  Anadir(datos, "tipgrup", {{"N", "3"}, {"NALUM", "9"}, {"TNC", tnc}, {"GRUPO", "A"}, {"ASIG1", "OLD"}});
  Alumno({"LEN", "FRA"});
  Alumno({"LEN", "FRA"});
  CargarTiposYGrupos(datos, tnc);
  Calcular();
  SalvarTiposYGrupos(datos, tnc);
  std::map<std::string, std::string> tipos;
  // Keyed by course and subjects, leaving N out, so the check does not depend on how the rows are
  // numbered.
  for (const Fila& f : Filas(datos, TIPOS)) tipos[f.at("TNC") + " " + Asignaturas(f)] = f.at("NALUM");
  EXPECT_EQ(tipos, (std::map<std::string, std::string>{{"DESO1 LEN FRA", "2"}, {"DESO2 LEN", "3"}}));
  // The stored row of group A was loaded into TIPGRUP2, and calculating with BorrarTipos::Si
  // emptied that copy too, so saving removes it from the course.
  EXPECT_TRUE(Filas(datos, TIPGRUP).empty());
}

TEST_F(TiposTest, LosAlumnosTomanGrupoYDivisionesDeSusTiposEnGrupos) {
  for (int i = 0; i < 10; ++i) Alumno({"LEN", "MAT"});
  Alumno({"LEN", "MAT", "FRA"});
  Anadir(datos, "tipgrup2",
         {{"N", "1"},
          {"NALUM", "6"},
          {"TNC", tnc},
          {"GRUPO", "A"},
          {"ASIG1", "MAT"},
          {"DIV1", "x"},
          {"ASIG2", "LEN"},
          {"DIV2", "y"}});
  Anadir(datos, "tipgrup2",
         {{"N", "2"}, {"NALUM", "2"}, {"TNC", tnc}, {"GRUPO", "B"}, {"ASIG1", "len"}, {"ASIG2", "mat"}});
  // Rows are filled in turn up to their NALUM: six students go to A, the next two to B. The ninth
  // and tenth find no place left, and the eleventh has no row of its subjects.
  EXPECT_EQ(ColocarAlumnosEnGrupos(datos, tnc).Colocados, 8);
  const std::vector<Fila> a = Filas(datos, ALUM);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(a[static_cast<std::size_t>(i)].at("GRUPO"), "A");
    EXPECT_EQ(Asignaturas(a[static_cast<std::size_t>(i)]), "LEN.y MAT.x") << "the division follows the subject";
  }
  EXPECT_EQ(a[6].at("GRUPO"), "B");
  EXPECT_EQ(Asignaturas(a[6]), "LEN. MAT.") << "no slot of the row matches \"LEN\" exactly";
  EXPECT_EQ(a[8].at("GRUPO"), "");
  EXPECT_EQ(a[10].at("GRUPO"), "") << "{LEN, MAT, FRA} is not {LEN, MAT}";
  EXPECT_EQ(AlumnosDelGrupo(datos, tnc, "A").front(), "1 - Alumno 1");
  // The list numbers its students from 1, whatever their position in the course: the seventh and
  // eighth are the two in row 2.
  EXPECT_EQ(AlumnosDeTipoEnGrupo(datos, tnc, 2), (std::vector<std::string>{"1 - Alumno 7", "2 - Alumno 8"}));
}

// Keeping the students placed: each goes back to a type in group of its own
// group and divisions while one has a place; the others are placed as before
// and counted as moved when they had a place.
TEST_F(TiposTest, LosYaColocadosConservanSuGrupoMientrasHayaSitio) {
  for (int i = 0; i < 4; ++i) Alumno({"LEN", "MAT"});
  auto fila = [this](const char* n, const char* nalum, const char* grupo) {
    Anadir(datos, "tipgrup2",
           {{"N", n}, {"NALUM", nalum}, {"TNC", tnc}, {"GRUPO", grupo}, {"ASIG1", "LEN"}, {"ASIG2", "MAT"}});
  };
  fila("1", "2", "A");
  fila("2", "2", "B");
  ASSERT_EQ(ColocarAlumnosEnGrupos(datos, tnc).Colocados, 4);
  EXPECT_EQ(Columna(datos, ALUM, "GRUPO"), (std::vector<std::string>{"A", "A", "B", "B"}));
  // The rows come back in another order and B holds one place less, C one more.
  dbf::Table t;
  // Only the rows of types in groups are emptied. The students keep the A, A, B, B of the first
  // placing, which is what the next call goes by.
  AbrirTabla(t, datos, TIPGRUP2);
  VaciarTabla(t);
  t.close();
  fila("1", "1", "B");
  fila("2", "1", "C");
  fila("3", "2", "A");
  const ColocacionAlumnos c = ColocarAlumnosEnGrupos(datos, tnc, Recolocar::ConservarColocados);
  EXPECT_EQ(c.Colocados, 4);
  // Both A students and the first B student find their group again; the fourth finds B full at one
  // place and goes to C, the single move.
  EXPECT_EQ(c.Movidos, 1);
  EXPECT_EQ(Columna(datos, ALUM, "GRUPO"), (std::vector<std::string>{"A", "A", "B", "C"}));
  // Placed anew, they follow the rows' order.
  EXPECT_EQ(ColocarAlumnosEnGrupos(datos, tnc).Movidos, 4);
  EXPECT_EQ(Columna(datos, ALUM, "GRUPO"), (std::vector<std::string>{"B", "C", "A", "A"}));
}

}  // namespace
}  // namespace vardes::grupos::prueba
