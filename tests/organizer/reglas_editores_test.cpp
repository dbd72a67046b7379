// The types-in-groups editor's rules, cell by cell as its grid stores them:
// divisions the subject has and connections the numbering writes, no two
// classes of a row in one connection, a class in one connection in every row
// of it, divisions within their maximum; every refusal names what it refuses
// and leaves the rows as they were.
#include <gtest/gtest.h>

#include "organizer/reglas_editores.h"
#include "tests/organizer/prueba_curso.h"

namespace vardes::grupos::prueba {
namespace {

class EditorTiposEnGrupos : public CursoGrupos {
 protected:
  void SetUp() override {
    CursoGrupos::SetUp();
    Curso(2);
    Optativa("FRA", 2, 12, 2, 1);
    Optativa("TEC", 1, 30, 1, 2);
    Comun("MUS");
    Fila(1, "A", 5, {{"FRA", "a", "b"}, {"TEC", "a", "c"}});
    Fila(2, "A", 4, {{"FRA", "a", "b"}, {"MUS", "", ""}});
    Fila(3, "A", 3, {{"FRA", "b", "d"}});
  }
  void Fila(int n, const std::string& grupo, int nalum, const std::vector<std::vector<std::string>>& slots) {
    Valores v = {{"N", std::to_string(n)},
                 {"NALUM", std::to_string(nalum)},
                 {"TNC", tnc},
                 {"TNCG", tnc + grupo},
                 {"GRUPO", grupo}};
    for (std::size_t k = 0; k < slots.size(); ++k) {
      const int i = static_cast<int>(k) + 1;
      v.insert(v.end(),
               {{Campo("ASIG", i), slots[k][0]}, {Campo("DIV", i), slots[k][1]}, {Campo("CON", i), slots[k][2]}});
    }
    Anadir(datos, "tipgrup2", v);
  }
  // Each row's subjects as "FRA.a:b TEC.a:c", in N order.
  std::vector<std::string> Clases() {
    std::vector<std::string> v;
    for (const auto& f : Filas(datos, TIPGRUP2, "N")) v.push_back(Asignaturas(f));
    return v;
  }
};

TEST_F(EditorTiposEnGrupos, CadaCeldaSeGuardaSoloSiElCursoLaAdmite) {
  const std::vector<std::string> antes = {"FRA.a:b TEC.a:c", "FRA.a:b MUS.:", "FRA.b:d"};
  struct Caso {
    int n;
    const char *campo, *valor;
    const char* rechazo;  // part of the message; empty: stored
    std::vector<std::string> despues;
  } casos[] = {
      {1, "DIV1", "z", "FRA no tiene la división «z»: el curso le da 2 divisiones (a y b)", antes},
      {1, "DIV1", "A", "FRA no tiene la división «A»", antes},
      {1, "DIV2", "b", "TEC no tiene la división «b»: el curso le da 1 división (a)", antes},
      {1, "CON1", "c", "irían a FRA y a TEC a la vez: las dos clases estarían en la conexión c", antes},
      {1, "CON1", "#", "«#» no es una conexión del curso", antes},
      // Into class FRA.b: its connection comes along.
      {1, "DIV1", "b", "", {"FRA.b:d TEC.a:c", "FRA.a:b MUS.:", "FRA.b:d"}},
      // FRA.a's connection, in both its rows.
      {1, "CON1", "e", "", {"FRA.a:e TEC.a:c", "FRA.a:e MUS.:", "FRA.b:d"}},
      // ... which would put the first row's FRA and TEC together.
      {2, "CON1", "c", "los alumnos de la fila 1 del grupo A irían a FRA y a TEC a la vez", antes},
      // 5 + 4 + 3 students in FRA.a, which takes 12.
      {3, "DIV1", "a", "", {"FRA.a:b TEC.a:c", "FRA.a:b MUS.:", "FRA.a:b"}},
      // Without a division, group A's own class of FRA: a third class of a
      // subject with 2 divisions, one only when it takes the place of one.
      {2, "DIV1", "", "FRA tendría 3 clases en el curso y solo tiene 2 divisiones (a y b)", antes},
      {3, "DIV1", "", "", {"FRA.a:b TEC.a:c", "FRA.a:b MUS.:", "FRA.:d"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.n) + " " + c.campo + "=" + c.valor);
    fs::remove_all(datos);
    SetUp();
    ContadoresTipos contadores;
    std::vector<std::string> avisos;
    dbf::Table t;
    AbrirTabla(t, datos, TIPGRUP2);
    t.setTag("N");
    ReglasEditorTiposEnGrupos(
        t, datos, tnc, contadores, [] { return false; }, [&avisos](const std::string& a) { avisos.push_back(a); });
    ASSERT_TRUE(t.findKey({c.n}));
    t.edit();
    t.field(c.campo).setString(c.valor);
    const bool guardada = t.post();
    if (!guardada) t.cancel();
    t.close();
    EXPECT_EQ(guardada, std::string(c.rechazo).empty());
    if (*c.rechazo) {
      ASSERT_EQ(avisos.size(), 1u);
      EXPECT_NE(avisos[0].find(c.rechazo), std::string::npos) << avisos[0];
    }
    EXPECT_EQ(Clases(), c.despues);
  }
}

TEST_F(EditorTiposEnGrupos, UnaDivisionNoPasaDelMaximoDeSuAsignatura) {
  dbf::Table a;
  AbrirTabla(a, datos, ASIGCUR);
  for (a.first(); !a.eof(); a.next())
    if (a.row().asString("ASIG") == "FRA") {
      a.edit();
      a.field("MAXALUM").setInt(10);
      a.post();
    }
  a.close();
  ContadoresTipos contadores;
  std::vector<std::string> avisos;
  dbf::Table t;
  AbrirTabla(t, datos, TIPGRUP2);
  t.setTag("N");
  ReglasEditorTiposEnGrupos(
      t, datos, tnc, contadores, [] { return false; }, [&avisos](const std::string& x) { avisos.push_back(x); });
  ASSERT_TRUE(t.findKey({3}));
  t.edit();
  t.field("DIV1").setString("a");
  EXPECT_FALSE(t.post());
  t.cancel();
  ASSERT_EQ(avisos.size(), 1u);
  EXPECT_EQ(avisos[0], "La división a de FRA tendría 12 alumnos, más de los 10 que admite.");
  // Rows are not added here; one put back is, with a number no row has.
  EXPECT_FALSE(t.append());
}

}  // namespace
}  // namespace vardes::grupos::prueba
