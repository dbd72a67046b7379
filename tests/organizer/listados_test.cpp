// The student lists: which students, in which order and numbering, their subjects
// text and the title.
#include <gtest/gtest.h>

#include "organizer/listados.h"
#include "platform/text.h"
#include "tests/organizer/prueba_grupos.h"

namespace vardes::grupos::prueba {
namespace {

// Three students of course C1 in two groups, added out of alphabetical order, and one of C2 in
// group A who must not appear in a list of C1 even when group A is asked for.
class ListadosTest : public CarpetaGrupos {
 protected:
  void SetUp() override {
    CarpetaGrupos::SetUp();
    Alumno("Zoe", "A", {{"ASIG1", "MAT"}, {"DIV1", "A"}, {"ASIG2", "ING"}, {"DIV2", "B"}});
    Alumno("Ana", "B", {{"ASIG1", "ING"}, {"DIV1", "A"}});
    // Slots 1, 3 and 4 are blank and FRA has no division; the expected subject texts and the
    // division filter depend on both.
    Alumno("Luis", "A", {{"ASIG2", "FRA"}, {"ASIG5", "ING"}, {"DIV5", "B"}});
    Anadir(datos, "alum", {{"NOMBRE", "Otro curso"}, {"TNC", "C2"}, {"GRUPO", "A"}});
  }
  void Alumno(const std::string& nombre, const std::string& grupo, Valores mas) {
    mas.insert(mas.end(), {{"NOMBRE", nombre}, {"TNC", "C1"}, {"GRUPO", grupo}});
    Anadir(datos, "alum", mas);
  }
  // Puts each row into one string, number, group, name and subjects in brackets, so that a single
  // comparison covers order, numbering and text.
  std::vector<std::string> Filas(const FiltroListado& f) {
    std::vector<std::string> v;
    for (const FilaListado& l : PrepararListado(datos, "C1", f).Filas)
      v.push_back(std::to_string(l.Numero) + " " + l.Grupo + " " + l.Nombre + " [" + l.Asignaturas + "]");
    return v;
  }
};

using V = std::vector<std::string>;

TEST_F(ListadosTest, SinFiltroPorGruposONombre) {
  FiltroListado f;
  // Group comes before name, and numbering continues from A into B. Luis's blank first slot still
  // leaves its separator, hence the leading comma, while his blank slots 3 and 4 add nothing.
  EXPECT_EQ(Filas(f), (V{"1 A Luis [, FRA, ING]", "2 A Zoe [MAT, ING]", "3 B Ana [ING]"}));
  f.SepararGrupos = false;
  f.MostrarAsignaturas = false;
  // With groups not separated the order is by name alone, which moves Ana from last to first.
  EXPECT_EQ(Filas(f), (V{"1 B Ana []", "2 A Luis []", "3 A Zoe []"}));
}

// A division counts only together with a subject: B alone lists nobody, though Zoe and Luis each
// have a class in B. FRA with A is empty because Luis's FRA has no division.
TEST_F(ListadosTest, FiltrosDeGrupoAsignaturaYDivision) {
  struct Caso {
    const char *grupo, *asig, *div;
    V nombres;
  } casos[] = {
      {"A", "", "", {"Luis", "Zoe"}},
      {"", "ING", "", {"Luis", "Zoe", "Ana"}},
      {"", "ING", "B", {"Luis", "Zoe"}},
      {"B", "ING", "B", {}},
      {"", "", "B", {}},
      {"", "FRA", "A", {}},
  };
  for (const Caso& c : casos) {
    FiltroListado f{c.grupo, c.asig, c.div};
    V nombres;
    for (const FilaListado& l : PrepararListado(datos, "C1", f).Filas) nombres.push_back(l.Nombre);
    EXPECT_EQ(nombres, c.nombres) << c.grupo << "/" << c.asig << "/" << c.div;
  }
}

// The title is stored text (Windows-1252), as the sheet shows it converted once.
TEST(TituloListado, NombraLosFiltrosDados) {
  EXPECT_EQ(text::cp1252ToUtf8(TituloListado("DESO1", {})), "Listado de alumnos de DESO1");
  EXPECT_EQ(text::cp1252ToUtf8(TituloListado("DESO1", {"A", "ING", "B"})),
            "Listado de alumnos de DESO1 del grupo A con la asignatura ING división B");
  // A division without a subject is left out of the title.
  EXPECT_EQ(text::cp1252ToUtf8(TituloListado("DESO1", {"", "", "B"})), "Listado de alumnos de DESO1");
}

// Names as a Spanish list orders them: accented capitals among their letter, ñ after n.
TEST_F(ListadosTest, LosNombresVanEnElOrdenDeUnaListaEnCastellano) {
  for (const char* n : {"Zapata", "Álvarez", "Alonso", "Núñez", "Nuño", "Nuno", "Úbeda", "Ortiz", "Éibar"})
    Alumno(text::utf8ToCp1252(n), "A", {});
  FiltroListado f{"A", "", ""};
  f.MostrarAsignaturas = false;
  V nombres;
  for (const FilaListado& l : PrepararListado(datos, "C1", f).Filas) nombres.push_back(text::cp1252ToUtf8(l.Nombre));
  // Zoe and Luis come from the fixture's group A. Accents do not separate letters but ñ does:
  // Nuno, Núñez and Nuño compare as nuno, nuñe and nuño. Plain Windows-1252 byte order would put
  // Álvarez after Zoe.
  EXPECT_EQ(nombres,
            (V{"Alonso", "Álvarez", "Éibar", "Luis", "Nuno", "Núñez", "Nuño", "Ortiz", "Úbeda", "Zapata", "Zoe"}));
}

TEST_F(ListadosTest, ElTextoDeAsignaturasSeCortaEnCienCaracteres) {
  Valores v;
  // Starting at 11 keeps each code four characters long. Seventeen codes with their separators
  // take 17 x 4 + 16 x 2 = 100, so the limit falls right after AS27.
  for (int k = 1; k <= NUM_ASIG; ++k) v.push_back({Campo("ASIG", k), "AS" + std::to_string(10 + k)});
  Alumno("Veinte", "C", v);
  FiltroListado f{"C", "", ""};
  const ListadoAlumnos l = PrepararListado(datos, "C1", f);
  ASSERT_EQ(l.Filas.size(), 1u);
  EXPECT_EQ(l.Filas[0].Asignaturas.size(), 100u);
  EXPECT_EQ(l.Filas[0].Asignaturas.substr(0, 12), "AS11, AS12, ");
}

}  // namespace
}  // namespace vardes::grupos::prueba
