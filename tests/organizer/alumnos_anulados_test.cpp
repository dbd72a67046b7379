// Students annulled ("Anular") are left out of the organizing on every road:
// grupos-org, a run after annulling placed students, "Calcular Tipos" keeping
// the types, the students window left after annulling, an annulment undone,
// and the export. Each leaves them without group, division or count, and
// gives every active student its place.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "organizer/colocar_alumnos.h"
#include "organizer/cursos_alumnos.h"
#include "organizer/exportar.h"
#include "organizer/guardado.h"
#include "organizer/organizar_curso.h"
#include "tests/organizer/apoyo/anio_organizador.h"
#include "tests/organizer/apoyo/integridad_organizador.h"
#include "tests/organizer/prueba_curso.h"
#include "tests/organizer/prueba_organizador.h"
#include "tests/support/programa.h"

namespace vardes::grupos::prueba {
namespace {

// A year of one course of 100 students, with its exchange folder.
class AlumnosAnulados : public ::testing::Test {
 public:
  void SetUp() override {
    OpcionesAnio o;
    o.Cursos = 1;
    o.AlumnosPorCurso = 100;
    const AnioEscrito a = EscribirAnio(dir.path(), o);
    datos = a.Datos;
    vtemp = a.Intercambio;
    tnc = a.TNC[0];
  }
  InformeOrganizar Organizar(ModoOrganizar modo, bool calcular) {
    PeticionOrganizar p;
    p.CarpetaDatos = datos;
    p.TNC = tnc;
    p.Modo = modo;
    p.CalcularTipos = calcular;
    AnfitrionPrueba a;
    return OrganizarCurso(p, a);
  }
  // Marks ANULAR as `si` on the first `colocados` students with a group and
  // the first `sinGrupo` without one; the names of those changed.
  std::set<std::string> Anular(int colocados, int sinGrupo, bool si = true) {
    std::set<std::string> nombres;
    dbf::Table alum;
    AbrirTabla(alum, datos, ALUM);
    FiltrarCurso(alum, tnc);
    for (alum.first(); !alum.eof(); alum.next()) {
      int& quedan = alum.row().asString("GRUPO").empty() ? sinGrupo : colocados;
      if (quedan == 0 || alum.row().asBool("ANULAR") == si) continue;
      --quedan;
      nombres.insert(alum.row().asString("EXPED"));
      alum.edit();
      alum.field("ANULAR").setBool(si);
      alum.post();
    }
    return nombres;
  }
  // Annulled students without group or division, every active one with a group.
  void TodosLosActivosColocados() {
    int activos = 0;
    for (const auto& [exped, c] : Colocaciones(datos, tnc)) {
      if (c.Anulado) {
        EXPECT_EQ(c.Grupo, "") << c.Nombre;
        for (const auto& [asig, div] : c.Divisiones) EXPECT_EQ(div, "") << c.Nombre << " " << asig;
        continue;
      }
      ++activos;
      EXPECT_NE(c.Grupo, "") << c.Nombre;
    }
    EXPECT_GT(activos, 0);
    EXPECT_EQ(ComprobarIntegridad(datos, TrasUnRun()), std::vector<std::string>{});
  }

  test::TempDir dir;
  fs::path datos, vtemp;
  std::string tnc;
};

TEST_F(AlumnosAnulados, NoTienenSitioEnNingunCaminoYLosActivosSi) {
  struct Caso {
    const char* camino;
    std::function<void(AlumnosAnulados&)> hacer;
  };
  const std::vector<Caso> casos = {
      {"grupos-org con los tipos calculados",
       [](AlumnosAnulados& t) {
         t.Anular(0, 10);
         const test::Terminado r = test::ejecutarPrograma(
             GRUPOS_ORG_BIN, {t.datos.string(), "--course", t.tnc, "--calculate-types"}, t.dir.path());
         ASSERT_EQ(r.estado, 0) << r.errores;
         EXPECT_NE(r.salida.find("\"students\":90,\"types\""), std::string::npos) << r.salida;
         EXPECT_NE(r.salida.find("\"placed\":90,\"unplaced\":0"), std::string::npos) << r.salida;
         EXPECT_NE(r.salida.find("\"students_in_groups\":90,"), std::string::npos) << r.salida;
       }},
      {"No colocados tras anular a alumnos colocados",
       [](AlumnosAnulados& t) {
         ASSERT_EQ(t.Organizar(ModoOrganizar::Todos, true).AlumnosEnGrupo, 100);
         t.Anular(6, 0);
         const InformeOrganizar r = t.Organizar(ModoOrganizar::NoColocados, false);
         EXPECT_EQ(r.Resultado.Alumnos, 94);
         EXPECT_EQ(r.AlumnosEnGrupo, 94);
       }},
      {"Calcular Tipos conservando los tipos",
       [](AlumnosAnulados& t) {
         ASSERT_EQ(t.Organizar(ModoOrganizar::Todos, true).AlumnosEnGrupo, 100);
         t.Anular(6, 0);
         // As the types window's "&Calcular Tipos" with "No" makes it.
         CambiarJuntas(t.datos, [&](const fs::path& copia) {
           ContadoresTipos c = CargarTiposYGrupos(copia, t.tnc);
           CalcularTipos(copia, t.tnc, BorrarTipos::No);
           AjustarTiposAAlumnos(copia, t.tnc, c);
           ActualizarTextosTipos(copia, t.tnc, {});
           ColocarAlumnosEnGrupos(copia, t.tnc, Recolocar::ConservarColocados);
           RecontarConex(copia, t.tnc);
           SalvarTiposYGrupos(copia, t.tnc);
           return true;
         });
       }},
      {"la ventana de alumnos se deja tras anular",
       [](AlumnosAnulados& t) {
         ASSERT_EQ(t.Organizar(ModoOrganizar::Todos, true).AlumnosEnGrupo, 100);
         t.Anular(6, 0);
         EXPECT_TRUE(AjustarCursoAAlumnos(t.datos, t.tnc));
         EXPECT_FALSE(AjustarCursoAAlumnos(t.datos, t.tnc)) << "nothing left to adjust";
       }},
      {"una anulación deshecha",
       [](AlumnosAnulados& t) {
         // Four placed students annulled, then taken back: counted again, without a group, and placed again.
         ASSERT_EQ(t.Organizar(ModoOrganizar::Todos, true).AlumnosEnGrupo, 100);
         const std::set<std::string> cuatro = t.Anular(4, 0);
         EXPECT_TRUE(AjustarCursoAAlumnos(t.datos, t.tnc));
         dbf::Table alum;
         AbrirTabla(alum, t.datos, ALUM);
         for (alum.first(); !alum.eof(); alum.next())
           if (cuatro.count(alum.row().asString("EXPED"))) {
             alum.edit();
             alum.field("ANULAR").setBool(false);
             alum.post();
           }
         alum.close();
         EXPECT_TRUE(AjustarCursoAAlumnos(t.datos, t.tnc));
         const InformeOrganizar r = t.Organizar(ModoOrganizar::NoColocados, false);
         EXPECT_EQ(r.Resultado.Alumnos, 100);
         EXPECT_EQ(r.AlumnosEnGrupo, 100);
       }},
      {"Invertir anular en el curso colocado, y otra vez",
       [](AlumnosAnulados& t) {
         // Every student annulled at once leaves every type in group empty:
         // the annulled students leave their groups all the same, and taken
         // back they are students without a group, whom a run places.
         ASSERT_EQ(t.Organizar(ModoOrganizar::Todos, true).AlumnosEnGrupo, 100);
         for (int vez = 0; vez < 2; ++vez) {
           dbf::Table alum;
           AbrirTabla(alum, t.datos, ALUM);
           FiltrarCurso(alum, t.tnc);
           InvertirAnular(alum);
           alum.close();
           AjustarCursoAAlumnos(t.datos, t.tnc);
           for (const auto& [exped, c] : Colocaciones(t.datos, t.tnc)) EXPECT_EQ(c.Grupo, "") << c.Nombre;
           EXPECT_EQ(ComprobarIntegridad(t.datos, {}), std::vector<std::string>{}) << "vez " << vez;
         }
         const InformeOrganizar r = t.Organizar(ModoOrganizar::NoColocados, false);
         EXPECT_EQ(r.AlumnosEnGrupo, 100);
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.camino);
    SetUp();
    c.hacer(*this);
    TodosLosActivosColocados();
  }
}

// The export sends the annulled students without group or division, also
// those of a course not organized that came with a group, and counts no
// place for them in the types in groups it hands to the generator.
TEST_F(AlumnosAnulados, LaExportacionLosDejaSinGrupoNiDivision) {
  ASSERT_EQ(Organizar(ModoOrganizar::Todos, true).AlumnosEnGrupo, 100);
  std::set<std::string> anulados = Anular(6, 0);
  AjustarCursoAAlumnos(datos, tnc);
  // A student of a course the organizer never organized, with the group it came with.
  Anadir(datos, "cursos", {{"ABREV", "E9"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "9"}, {"TNC", "DESO9"}});
  Anadir(datos, "alum",
         {{"EXPED", "99001"},
          {"NOMBRE", "Otro, Curso"},
          {"TNC", "DESO9"},
          {"GRUPO", "A"},
          {"ANULAR", "T"},
          {"ASIG1", "LEN"},
          {"DIV1", "a"}});
  anulados.insert("99001");
  Exportar(datos, vtemp);
  dbf::Table alumnos(dbf::Table::resolve(vtemp / "ALUMNOST.DBF"));
  int vistos = 0;
  for (alumnos.first(); !alumnos.eof(); alumnos.next()) {
    if (!anulados.count(alumnos.row().asString("EXPED"))) continue;
    ++vistos;
    EXPECT_EQ(alumnos.row().asString("GRUPO"), "") << alumnos.row().asString("EXPED");
    for (int k = 1; k <= NUM_ASIG; ++k) EXPECT_EQ(alumnos.row().asString(Campo("DIV", k)), "");
  }
  EXPECT_EQ(vistos, 7);
  int plazas = 0;
  dbf::Table tipgrup(dbf::Table::resolve(vtemp / "TIPGRUP.DBF"));
  for (tipgrup.first(); !tipgrup.eof(); tipgrup.next()) plazas += static_cast<int>(tipgrup.row().asInt("NALUM"));
  EXPECT_EQ(plazas, 94);
}

}  // namespace
}  // namespace vardes::grupos::prueba
