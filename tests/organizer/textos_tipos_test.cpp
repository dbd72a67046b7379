// What the types window shows: the course's subject lists, the texts of the
// types and of the types in groups, the summaries and the connection rows.
#include <gtest/gtest.h>

#include "organizer/textos_tipos.h"
#include "organizer/tipos.h"
#include "tests/organizer/prueba_curso.h"

namespace vardes::grupos::prueba {
namespace {

// Checks the lists, texts and summaries drawn from one small course in a data folder. SetUp enters
// the subjects and students and then has CalcularTipos turn them into types, so the tests start
// from filled type tables. ActualizarTextosTipos writes the texts into those tables and returns
// the lists that the summaries take as input, so it runs before them. The test of types in groups
// adds its own tipgrup2 rows by hand.
class TextosTest : public CursoGrupos {
 protected:
  void SetUp() override {
    CursoGrupos::SetUp();
    Comun("LEN", 4);
    Optativa("FRA", 2, 30, 2, 1, 1, 3);
    // The hours of TEC are 2.6 and come out as 3 in the summary of the groups.
    Optativa("TEC", 1, 30, 1, 1, 1, 2.6);
    Alumno({"LEN", "FRA"}, "A");
    // Same subjects and option as the student before, so both fall into one type of 2 students;
    // the repeater below makes the second type.
    Alumno({"LEN", "FRA"}, "A");
    Alumno({"LEN", "TEC"}, "", true);
    CalcularTipos(datos, tnc, BorrarTipos::Si);
  }
  std::vector<std::string> Campo(const char* tabla, const char* campo) {
    std::vector<std::string> v;
    // Read in the order of N, so index 0 is the type numbered 1.
    for (const Fila& f : Filas(datos, tabla, "N")) v.push_back(f.at(campo));
    return v;
  }
};

TEST_F(TextosTest, LasListasDelCurso) {
  const ListasTipos l = CalcularListas(datos, tnc);
  EXPECT_EQ(l.AsigAlumnos, (std::vector<std::string>{"LEN", "FRA", "TEC"}));
  EXPECT_EQ(l.Comunes, (std::vector<std::string>{"LEN"}));
  EXPECT_EQ(l.NoComunesActivos, (std::vector<std::string>{"FRA", "TEC"}));
  EXPECT_EQ(l.AsigCuentan, (std::vector<std::string>{"LEN", "FRA", "TEC"}));  // CONTADOR 2, 1, 1
  EXPECT_EQ(l.OptativasCuentan, (std::vector<std::string>{"FRA", "TEC"}));
  // These count types, not students: LEN is in both types, FRA and TEC in one each. Students would
  // give 3, 2 and 1.
  EXPECT_EQ(Columna(datos, ASIGCUR, "CONTADOR", "N"), (std::vector<std::string>{"2", "1", "1"}));
}

TEST_F(TextosTest, LosTextosDeLosTipos) {
  ActualizarTextosTipos(datos, tnc, {});
  // With the options off the common subject LEN is left out; with all three on, further down, it
  // comes before the optional one.
  EXPECT_EQ(Campo(TIPOS2, "ASIGS"), (std::vector<std::string>{"SubTp: Op:A Rep:NO--FRA", "SubTp: Op:  Rep:SI--TEC"}));
  // Both grouping boxes off: eleven blanks, then the counting subjects.
  EXPECT_EQ(Campo(TIPOS2, "ASIGSCU"), (std::vector<std::string>{"           --FRA", "           --TEC"}));
  // The five blanks hold the place of FRA and its two separating spaces, so TEC stays in its own
  // column.
  EXPECT_EQ(Campo(TIPOS2, "ASIGSCOL")[1], "SubTp: Op:  Rep:SI--     TEC");
  ActualizarTextosTipos(datos, tnc, {true, true, true});
  EXPECT_EQ(Campo(TIPOS2, "ASIGS")[0], "SubTp: Op:A Rep:NO--LEN  FRA");
  EXPECT_EQ(Campo(TIPOS2, "ASIGSCU"), (std::vector<std::string>{"Op:A Rep:NO--LEN  FRA", "Op:  Rep:SI--LEN  TEC"}));
}

TEST_F(TextosTest, LosTextosDeLosTiposEnGruposYSuResumen) {
  Anadir(datos, "tipgrup2",
         {{"N", "1"},
          {"NALUM", "2"},
          {"TNC", tnc},
          {"TNCG", tnc + "A"},
          {"GRUPO", "A"},
          {"OPCION", "A"},
          {"ASIG1", "LEN"},
          {"ASIG2", "FRA"},
          {"DIV2", "a"},
          {"CON2", "X"}});
  // The blanks around X are deliberate: the connection must be trimmed to join that of row 1, or X
  // would be counted twice.
  Anadir(datos, "tipgrup2",
         {{"N", "2"},
          {"NALUM", "1"},
          {"TNC", tnc},
          {"TNCG", tnc + "A"},
          {"GRUPO", "A"},
          {"OPCION", "A"},
          {"ASIG1", "LEN"},
          {"ASIG2", "FRA"},
          {"DIV2", "b"},
          {"CON2", " X "}});
  Anadir(datos, "tipgrup2",
         {{"N", "3"},
          {"NALUM", "1"},
          {"TNC", tnc},
          {"TNCG", tnc + "A"},
          {"GRUPO", "A"},
          {"ASIG1", "LEN"},
          {"DIV1", "c"},
          {"ASIG2", "TEC"},
          {"DIV2", "d"}});
  // A row of another course, there to show that the recount replaces only the rows of `tnc`.
  Anadir(datos, "conex", {{"TNC", "DESO2"}, {"CON", "q"}});
  RecontarConex(datos, tnc);
  const ListasTipos l = ActualizarTextosTipos(datos, tnc, {});
  EXPECT_EQ(l.ConexUsadas, (std::vector<std::string>{"X"}));
  EXPECT_EQ(Campo(TIPGRUP2, "ASIGSDCM")[0], "Op:A Rep:NO--FRA .a:X");
  // The connection part as wide as the connections in use, then the unconnected subjects.
  EXPECT_EQ(Campo(TIPGRUP2, "ASIGSDCM3")[2], "Op:  Rep:NO--         TEC .d:");
  // One row per slot with a division or a connection; the other course's rows stay.
  std::vector<std::string> conex;
  for (const Fila& f : Filas(datos, CONEX)) conex.push_back(f.at("TNC") + " " + f.at("CON") + " " + f.at("ASIGDIV"));
  // The LEN slots of the first two rows have neither division nor connection and so give no row.
  EXPECT_EQ(conex, (std::vector<std::string>{"DESO2 q ", "DESO1 X FRA .a", "DESO1 X FRA .b", "DESO1  LEN .c",
                                             "DESO1  TEC .d"}));
  EXPECT_EQ(Campo(TIPGRUP2, "CON2")[1], "X") << "the trimmed connection written back";
  const std::optional<Resumen> r = ResumenGrupos(datos, tnc, "A", l, true);
  // Stops here when there is no summary, since reading through an empty optional is undefined.
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Alumnos, 4);
  std::vector<std::string> filas;
  for (const FilaResumen& f : r->Filas)
    filas.push_back(f.Clave + "=" + std::to_string(f.Alumnos) + "/" + std::to_string(f.Horas));
  // A row gathers the students of one subject and division: "LEN ." adds 2 + 1 from the first two
  // types, while LEN in division c stays apart.
  EXPECT_EQ(filas, (std::vector<std::string>{"LEN .=3/4", "FRA .a=2/3", "FRA .b=1/3", "LEN .c=1/4", "TEC .d=1/3"}));
  // LEN 4 + FRA once for connection X (3) + LEN .c 4 + TEC .d 3: slots without a connection are no connection.
  EXPECT_EQ(r->Horas, 14);
}

TEST_F(TextosTest, ElResumenDeTipos) {
  const ListasTipos l = ActualizarTextosTipos(datos, tnc, {});
  const std::optional<Resumen> r = ResumenTipos(datos, l, false);
  ASSERT_TRUE(r);
  // All three students count, although LEN, the one subject they share, is hidden.
  EXPECT_EQ(r->Alumnos, 3);
  ASSERT_EQ(r->Filas.size(), 2u);
  EXPECT_EQ(r->Filas[0].Clave, "FRA");
  EXPECT_EQ(r->Filas[0].Alumnos, 2);
  EXPECT_EQ(ResumenTipos(datos, l, true)->Filas.front().Alumnos, 3) << "LEN, shown with the common ones";
}

}  // namespace
}  // namespace vardes::grupos::prueba
