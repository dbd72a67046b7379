// Edits of a course's data that reach beyond their row: a subject's code in the
// names window or in the course's subjects (the names and the whole codes the
// export sends follow), a maximum lowered below a group's students (named), a
// course put back with "Recuperar línea" (numbered, and named when it comes
// back empty).
#include <gtest/gtest.h>

#include "organizer/asignaturas_curso.h"
#include "organizer/cursos_alumnos.h"
#include "organizer/nombres_asignaturas.h"
#include "organizer/ordenes_fila.h"
#include "organizer/organizar_curso.h"
#include "tests/organizer/prueba_curso.h"

namespace vardes::grupos::prueba {
namespace {

class EdicionesCurso : public CursoGrupos {
 protected:
  void SetUp() override {
    CursoGrupos::SetUp();
    Curso(2, 30);
    Comun("LEN");
    Optativa("FRA", 2, 30, 2, 1);
    // Four students in group A, FRA.a; one in B.
    const char* grupos[] = {"A", "A", "A", "A", "B"};
    for (int i = 0; i < 5; ++i) Alumno({"LEN", "FRA"});
    dbf::Table alum;
    AbrirTabla(alum, datos, ALUM);
    int i = 0;
    for (alum.first(); !alum.eof(); alum.next()) {
      alum.edit();
      alum.field("GRUPO").setString(grupos[i++]);
      alum.field("DIV2").setString("a");
      alum.post();
    }
    alum.close();
    Anadir(datos, "tipgrup",
           {{"N", "1"},
            {"NALUM", "4"},
            {"TNC", tnc},
            {"TNCG", tnc + "A"},
            {"GRUPO", "A"},
            {"ASIG1", "LEN"},
            {"ASIG2", "FRA"},
            {"DIV2", "a"}});
    Anadir(datos, "tipgrup",
           {{"N", "2"},
            {"NALUM", "1"},
            {"TNC", tnc},
            {"TNCG", tnc + "B"},
            {"GRUPO", "B"},
            {"ASIG1", "LEN"},
            {"ASIG2", "FRA"},
            {"DIV2", "a"}});
    Anadir(datos, "codigos", {{"TABLA", "ASIGNOMT"}, {"CORTO", "FRA"}, {"CODIGO", "FRANCES"}});
    Anadir(datos, "nomasg", {{"N", "9"}, {"ABREV", "MUS"}, {"NOMBRE", "Musica"}});
  }
  // The subject names grid's cursor with its rules; the answer to its question and what it said.
  void Nombres(dbf::Table& t, bool respuesta) {
    AbrirTabla(t, datos, NOMASG);
    ReglasNombresAsignaturas(
        t, datos,
        [this, respuesta](const std::string& p) {
          preguntas.push_back(p);
          return respuesta;
        },
        [this](const std::string& a) { avisos.push_back(a); });
  }
  static bool Ir(dbf::Table& t, const char* campo, const std::string& valor) {
    for (t.first(); !t.eof(); t.next())
      if (t.row().asString(campo) == valor) return true;
    return false;
  }
  std::vector<std::string> preguntas, avisos;
};

// A subject's code changed in "Nombres de las asignaturas": after a question
// naming its courses, in every course, student, type in group and kept whole
// code; "no" changes nothing; another subject's code is refused; deleting a
// subject a course has is refused by name; a subject no course has changes freely.
TEST_F(EdicionesCurso, ElCodigoDeUnaAsignaturaCambiaEnTodasPartesONoCambia) {
  const auto antes = Contenido(datos);
  {
    dbf::Table t;
    Nombres(t, false);
    ASSERT_TRUE(Ir(t, "ABREV", "FRA"));
    t.edit();
    t.field("ABREV").setString("FRB");
    EXPECT_FALSE(t.post());
    t.cancel();
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_NE(preguntas[0].find("La asignatura FRA es del curso DESO1"), std::string::npos) << preguntas[0];
    ASSERT_TRUE(Ir(t, "ABREV", "FRA"));
    t.edit();
    t.field("ABREV").setString("MUS");
    EXPECT_FALSE(t.post());
    t.cancel();
    ASSERT_TRUE(Ir(t, "ABREV", "FRA"));
    EXPECT_FALSE(t.deleteRow());
  }
  EXPECT_EQ(Contenido(datos), antes);
  ASSERT_EQ(avisos.size(), 2u);
  EXPECT_EQ(avisos[0], "Ya hay una asignatura MUS: FRA no puede pasar a llamarse así.");
  EXPECT_NE(avisos[1].find("La asignatura FRA es del curso DESO1: no se borra"), std::string::npos) << avisos[1];

  {
    dbf::Table t;
    Nombres(t, true);
    ASSERT_TRUE(Ir(t, "ABREV", "FRA"));
    t.edit();
    t.field("ABREV").setString("FRB");
    EXPECT_TRUE(t.post());
    ASSERT_TRUE(Ir(t, "ABREV", "MUS"));
    EXPECT_TRUE(t.deleteRow()) << "no course has MUS";
  }
  EXPECT_EQ(Columna(datos, "asigcur", "ASIG"), (std::vector<std::string>{"LEN", "FRB"}));
  EXPECT_EQ(Columna(datos, "alum", "ASIG2"), std::vector<std::string>(5, "FRB"));
  EXPECT_EQ(Columna(datos, "alum", "DIV2"), std::vector<std::string>(5, "a")) << "their places kept";
  EXPECT_EQ(Columna(datos, "tipgrup", "ASIG2"), (std::vector<std::string>{"FRB", "FRB"}));
  EXPECT_EQ(Columna(datos, "codigos", "CORTO"), (std::vector<std::string>{"FRB"}));
}

// A subject renamed in "4 - Asignaturas del curso" has a name under its new
// code, the one it had: the export sends it, and the generator knows it.
TEST_F(EdicionesCurso, UnaAsignaturaRenombradaEnElCursoTieneNombre) {
  {
    dbf::Table n;
    AbrirTabla(n, datos, NOMASG);
    ASSERT_TRUE(Ir(n, "ABREV", "FRA"));
    n.edit();
    n.field("NOMBRE").setString("Frances");
    n.post();
  }
  CambiarAsignaturaEnCurso(datos, tnc, "FRA", "FR2");
  std::vector<std::string> nombres;
  for (const Fila& f : Filas(datos, NOMASG)) nombres.push_back(f.at("ABREV") + "=" + f.at("NOMBRE"));
  EXPECT_NE(std::find(nombres.begin(), nombres.end(), "FR2=Frances"), nombres.end());
  EXPECT_NE(std::find(nombres.begin(), nombres.end(), "FRA=Frances"), nombres.end()) << "kept for other courses";
}

// "Max. Alum por grupo" or a group's own maximum lowered below the students
// a group has: stored, and the groups over it named, once.
TEST_F(EdicionesCurso, BajarElMaximoNombraLosGruposQueLoPasan) {
  OrdenesFila ordenes;
  dbf::Table cursos;
  AbrirTabla(cursos, datos, CURSOS);
  ReglasCursos(cursos, [&ordenes] { return ordenes.NumeroInsercion(); });
  ReglasCursosConAlumnos(
      cursos, datos, [](const std::string&) { return true; }, [this](const std::string& a) { avisos.push_back(a); });
  struct Caso {
    const char* campo;
    int valor;
    const char* aviso;  // "" none
  } casos[] = {
      // Raised, as the organizer raises it, to the students per group: 3.
      {"MAXALUM", 1, "El grupo A tiene 4 alumnos, más de los 3 que admite"},
      {"NMAXAL1", 2, "El grupo A tiene 4 alumnos, más de los 2 que admite"},
      // B's own maximum: B has room; A is no business of it.
      {"NMAXAL2", 5, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campo);
    avisos.clear();
    cursos.first();
    cursos.edit();
    cursos.field(c.campo).setInt(c.valor);
    EXPECT_TRUE(cursos.post());
    if (*c.aviso == 0) {
      EXPECT_EQ(avisos, std::vector<std::string>{});
    } else {
      ASSERT_EQ(avisos.size(), 1u);
      EXPECT_EQ(avisos[0].rfind(c.aviso, 0), 0u) << avisos[0];
    }
  }
}

// A course deleted with its students, then put back with "Recuperar línea":
// it takes its Nº by abbreviation (none shared) and is named as coming back empty.
TEST_F(EdicionesCurso, UnCursoRecuperadoSeNumeraYSeNombraSiVuelveVacio) {
  Anadir(datos, "cursos",
         {{"N", "2"}, {"ABREV", "E2"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "2"}, {"TNC", "DESO2"}});
  OrdenesFila ordenes;
  dbf::Table cursos;
  AbrirTabla(cursos, datos, CURSOS);
  cursos.setTag("N");
  ReglasCursos(cursos, [&ordenes] { return ordenes.NumeroInsercion(); });
  ReglasCursosConAlumnos(
      cursos, datos, [](const std::string&) { return true; }, [this](const std::string& a) { avisos.push_back(a); });
  cursos.first();  // E1, with its students
  ordenes.SuprimirLinea(cursos, datos);
  EXPECT_EQ(Columna(datos, "alum", "N").size(), 0u);
  cursos.first();  // E2
  ASSERT_TRUE(ordenes.RecuperarLinea(cursos));
  const std::string aviso = CursoRecuperado(cursos, datos);
  EXPECT_NE(aviso.find("El curso DESO1 vuelve sin alumnos"), std::string::npos) << aviso;
  EXPECT_EQ(cursos.row().asString("ABREV"), "E1") << "on the row put back";
  EXPECT_EQ(Columna(datos, "cursos", "N", "N"), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Columna(datos, "cursos", "ABREV", "N"), (std::vector<std::string>{"E1", "E2"}));
  // One that keeps what it has says nothing.
  cursos.first();
  cursos.next();
  EXPECT_EQ(cursos.row().asString("ABREV"), "E2");
  Anadir(datos, "asigcur", {{"TNC", "DESO2"}, {"ASIG", "LEN"}});
  EXPECT_EQ(CursoRecuperado(cursos, datos), "");
}

// "Bloque optativas" or "Asig. cada alumno" typed so that a student takes more
// subjects of a block than it lets each take (they meet at once): the
// students are named when it is typed.
TEST_F(EdicionesCurso, UnBloqueQueContradicenLosAlumnosLosNombra) {
  Optativa("TEC", 1, 30, 1, 2);
  Alumno({"LEN", "FRA", "TEC"});
  EXPECT_EQ(AvisoBloques(AlumnosContraBloques(datos, tnc)), "") << "FRA in block 1, TEC in block 2";
  dbf::Table a;
  AbrirTabla(a, datos, ASIGCUR);
  ASSERT_TRUE(Ir(a, "ASIG", "TEC"));
  a.edit();
  a.field("BLOPT").setInt(1);
  a.post();
  const std::vector<AlumnoContraBloque> contra = AlumnosContraBloques(datos, tnc);
  ASSERT_EQ(contra.size(), 1u);
  EXPECT_EQ(contra[0].Nombre, "Alumno 6");
  EXPECT_EQ(AvisoBloques(contra),
            "Un alumno cursa más asignaturas de un bloque de optativas de las que el bloque admite por alumno (sus "
            "asignaturas son a la vez), y la organización automática no podrá colocarlo: Alumno 6 (bloque 1: FRA y "
            "TEC, y admite 1). Cambie el bloque de esas asignaturas o \"Asig. cada alumno\".");
  for (const char* asig : {"FRA", "TEC"}) {
    ASSERT_TRUE(Ir(a, "ASIG", asig));
    a.edit();
    a.field("NASALUM").setInt(2);
    a.post();
  }
  EXPECT_EQ(AlumnosContraBloques(datos, tnc).size(), 0u) << "a block each student takes two of";
}

}  // namespace
}  // namespace vardes::grupos::prueba
