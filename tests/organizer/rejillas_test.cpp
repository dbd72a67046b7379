// The rules of the data-entry grids: renumbering, the course key, the students'
// buttons, the subjects of a course and the row commands with their deposit.
#include <gtest/gtest.h>

#include "organizer/asignaturas_curso.h"
#include "organizer/carpetas.h"
#include "organizer/cursos_alumnos.h"
#include "organizer/ordenes_fila.h"
#include "organizer/organizar_curso.h"
#include "tests/organizer/prueba_grupos.h"

namespace vardes::grupos::prueba {
namespace {

using RejillasTest = CarpetaGrupos;

TEST_F(RejillasTest, AlAbrirLosCursosSeNumeranPorAbreviaturaYRehacenSuClave) {
  Anadir(datos, "cursos", {{"N", "1"}, {"ABREV", "2E"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "2"}});
  Anadir(datos, "cursos",
         {{"N", "9"}, {"ABREV", "1E"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"TNC", "VIEJA"}});
  Anadir(datos, "alum", {{"TNC", "VIEJA"}});
  dbf::Table t;
  AbrirTabla(t, datos, CURSOS);
  ReglasCursos(t, [] { return 0; });
  RenumerarPor(t, "ABREV");
  EXPECT_EQ(t.activeTag(), "N");
  EXPECT_EQ(t.row().asString("ABREV"), "1E");
  t.close();
  EXPECT_EQ(Columna(datos, "cursos", "N"), (std::vector<std::string>{"2", "1"}));
  EXPECT_EQ(Columna(datos, "cursos", "TNC"), (std::vector<std::string>{"DESO2", "DESO1"}));
  EXPECT_EQ(Columna(datos, "alum", "TNC"), std::vector<std::string>{"VIEJA"});  // students keep the old key
}

TEST_F(RejillasTest, ElCursoActualEsLaFilaEnLaQueSeCierra) {
  dbf::Table t;
  AbrirTabla(t, datos, CURSOS);
  EXPECT_TRUE(CursoDeFila(t).TNC.empty());
  Anadir(datos, "cursos", {{"TURNO", "D"}, {"NIVEL", "BAC"}, {"CURSO", "2"}, {"TNC", "DBAC2"}});
  t.first();
  CursoActual c = CursoDeFila(t);
  EXPECT_EQ(c.Turno + "|" + c.Nivel + "|" + c.Curso + "|" + c.TNC, "D|BAC|2|DBAC2");
}

TEST_F(RejillasTest, LosAlumnosSeNumeranPorNombreSoloEnSuCurso) {
  Anadir(datos, "alum", {{"N", "5"}, {"NOMBRE", "Zoe"}, {"TNC", "C1"}});
  Anadir(datos, "alum", {{"N", "5"}, {"NOMBRE", "Otro curso"}, {"TNC", "C2"}});
  Anadir(datos, "alum", {{"N", "5"}, {"NOMBRE", "Ana"}, {"TNC", "C1"}});
  dbf::Table t;
  AbrirTabla(t, datos, ALUM);
  FiltrarCurso(t, "C1");
  RenumerarPor(t, "NOMBRE");
  t.close();
  EXPECT_EQ(Columna(datos, "alum", "N"), (std::vector<std::string>{"2", "5", "1"}));
}

TEST_F(RejillasTest, LosBotonesDeAlumnosCambianSoloElCursoActual) {
  Anadir(datos, "alum",
         {{"TNC", "C1"}, {"GRUPO", "A"}, {"ASIG1", "MAT"}, {"DIV1", "A"}, {"ASIG2", "ING"}, {"DIV2", "B"}});
  Anadir(datos, "alum", {{"TNC", "C1"}, {"ASIG3", "ING"}, {"ANULAR", "T"}});
  Anadir(datos, "alum", {{"TNC", "C2"}, {"GRUPO", "A"}, {"ASIG1", "ING"}, {"DIV1", "A"}});
  dbf::Table t;
  AbrirTabla(t, datos, ALUM);
  FiltrarCurso(t, "C1");
  auto anular = [&] { return Columna(datos, "alum", "ANULAR"); };
  using V = std::vector<std::string>;

  InvertirAnular(t);
  EXPECT_EQ(anular(), (V{"T", "F", ""}));
  InvertirAnular(t);
  EXPECT_EQ(anular(), (V{"F", "T", ""}));
  AnularConAsignatura(t, "");
  EXPECT_EQ(anular(), (V{"F", "T", ""}));
  AnularConAsignatura(t, "ing");  // case counts
  EXPECT_EQ(anular(), (V{"F", "T", ""}));
  AnularConAsignatura(t, "ING");
  EXPECT_EQ(anular(), (V{"T", "T", ""}));
  LimpiarAnular(t);
  EXPECT_EQ(anular(), (V{"F", "F", ""}));
  LimpiarGruposYDivisiones(t);
  EXPECT_EQ(Columna(datos, "alum", "GRUPO"), (V{"", "", "A"}));
  EXPECT_EQ(Columna(datos, "alum", "DIV2"), (V{"", "", ""}));
  EXPECT_EQ(Columna(datos, "alum", "DIV1"), (V{"", "", "A"}));
  EXPECT_EQ(Columna(datos, "alum", "ASIG2"), (V{"ING", "", ""}));
}

TEST_F(RejillasTest, ElTituloDeUnaColumnaOrdenaPorElTagDeSuCampo) {
  AnadirTagsAlumnos(datos);
  dbf::Table t;
  AbrirTabla(t, datos, ALUM);
  EXPECT_EQ(TagDeCampo(t, "NOMBRE"), "NOMBRE");
  EXPECT_EQ(TagDeCampo(t, "grupo"), "GRUPO");
  EXPECT_EQ(TagDeCampo(t, "ASIG3"), "");
}

// --- subjects of a course

TEST(ClasificarAsignaturas, ComunesOptativasYNoUsadas) {
  using V = std::vector<std::string>;
  Clasificacion c = ClasificarAsignaturas({{"A", "B", "C"}, {"A", "B", "D"}, {"B", "A"}});
  EXPECT_EQ(c.Tomadas, (V{"A", "B", "C", "D"}));
  EXPECT_EQ(c.Comunes, (V{"A", "B"}));
  EXPECT_EQ(c.Tipo("A"), TipoComun);
  EXPECT_EQ(c.Tipo("D"), TipoOptativa);
  EXPECT_EQ(c.Tipo("E"), TipoNoUsada);
  EXPECT_TRUE(ClasificarAsignaturas({}).Tomadas.empty());
  EXPECT_EQ(ClasificarAsignaturas({{"A", "A"}, {"A"}}).Comunes, (V{"A", "A"}));
}

class AsignaturasCursoTest : public CarpetaGrupos {
 protected:
  void Asig(const std::string& tnc, const std::string& asig, const std::string& n, const Valores& mas = {}) {
    Valores v = {{"TNC", tnc}, {"ASIG", asig}, {"N", n}};
    v.insert(v.end(), mas.begin(), mas.end());
    Anadir(datos, "asigcur", v);
  }
  std::vector<std::string> Curso(const std::string& campo) {
    dbf::Table t;
    AbrirTabla(t, datos, ASIGCUR);
    FiltrarCurso(t, "C1");
    t.setTag("ASIG");
    std::vector<std::string> v;
    for (t.first(); !t.eof(); t.next()) v.push_back(t.row().asString("ASIG") + "=" + t.row().asString(campo));
    return v;
  }
};

TEST_F(AsignaturasCursoTest, AlAbrirSeClasificanSeAnadenLasQueFaltanYSeNumeranLasOptativas) {
  Asig("C1", "A", "7");
  Asig("C1", "C", "3");
  Asig("C1", "Z", "9");
  Asig("C1", "  ", "10");
  Asig("C2", "", "1");
  Asig("C2", "A", "2");
  Anadir(datos, "alum", {{"TNC", "C1"}, {"ASIG1", "A"}, {"ASIG2", "B"}, {"ASIG3", "C"}});
  Anadir(datos, "alum", {{"TNC", "C1"}, {"ASIG1", "A"}, {"ASIG2", "B"}, {"ASIG3", "D"}});
  Anadir(datos, "alum", {{"TNC", "C1"}, {"ASIG1", "B"}, {"ASIG2", "A"}});
  Anadir(datos, "alum", {{"TNC", "C1"}, {"ASIG1", "Q"}, {"ANULAR", "T"}});
  EXPECT_EQ(PrepararAsignaturasCurso(datos, "C1"), 12);  // highest N 10, then B and D added
  using V = std::vector<std::string>;
  EXPECT_EQ(Curso("TIPO"), (V{"A=2", "B=2", "C=1", "D=1", "Z=3"}));
  EXPECT_EQ(Curso("N"), (V{"A=7", "B=11", "C=1", "D=2", "Z=9"}));
  EXPECT_EQ(Curso("CUENTA"), (V{"A=", "B=T", "C=", "D=T", "Z="}));
  EXPECT_EQ(Curso("HORAS"), (V{"A=", "B=0.0000", "C=", "D=0.0000", "Z="}));
  EXPECT_EQ(Columna(datos, "asigcur", "ASIG").size(), 6u);  // empty rows of every course gone
}

TEST_F(AsignaturasCursoTest, SinAlumnosContadosOSinAlumnos) {
  Asig("C1", "A", "1");
  Asig("C1", "B", "2");
  Anadir(datos, "alum", {{"TNC", "C1"}, {"ASIG1", "A"}, {"ANULAR", "T"}});
  PrepararAsignaturasCurso(datos, "C1");
  EXPECT_EQ(Curso("TIPO"), (std::vector<std::string>{"A=3", "B=3"}));
  fs::remove(datos / "alum.dbf");
  CrearTablas(datos);
  PrepararAsignaturasCurso(datos, "C1");
  EXPECT_EQ(Curso("TIPO"), (std::vector<std::string>{"A=1", "B=1"}));
}

TEST_F(AsignaturasCursoTest, AlCerrarLasComunesYNoUsadasTomanUnaDivisionPorGrupo) {
  Asig("C1", "A", "1", {{"TIPO", "1"}, {"NDIV", "5"}, {"MAXALUM", "25"}});
  Asig("C1", "B", "2", {{"TIPO", "2"}, {"MAXALUM", "25"}});
  Asig("C1", "C", "3", {{"TIPO", "3"}});
  Asig("C2", "D", "1", {{"TIPO", "2"}});
  Anadir(datos, "cursos", {{"TNC", "C1"}, {"NGRUP", "4"}});
  const int grupos = NumeroGruposCurso(datos, "C1", 0);
  EXPECT_EQ(grupos, 4);
  EXPECT_EQ(NumeroGruposCurso(datos, "OTRO", 7), 7);
  CompletarComunes(datos, "C1", grupos);
  EXPECT_EQ(Curso("NDIV"), (std::vector<std::string>{"A=5", "B=4", "C=4"}));
  EXPECT_EQ(Curso("NPROF"), (std::vector<std::string>{"A=", "B=4", "C=4"}));
  EXPECT_EQ(Curso("MAXALUM"), (std::vector<std::string>{"A=25", "B=0", "C=0"}));
  EXPECT_EQ(Columna(datos, "asigcur", "NDIV").back(), "");
}

TEST_F(AsignaturasCursoTest, CuentaYAsignaturasPorAlumnoSeCopianAlBloque) {
  Asig("C1", "A", "1", {{"TIPO", "1"}, {"BLOPT", "2"}});
  Asig("C1", "B", "2", {{"TIPO", "1"}, {"BLOPT", "2"}});
  Asig("C1", "C", "3", {{"TIPO", "1"}, {"BLOPT", "0"}});
  Asig("C1", "D", "4", {{"TIPO", "1"}});
  Asig("C2", "E", "1", {{"TIPO", "1"}, {"BLOPT", "2"}});
  dbf::Table t;
  AbrirTabla(t, datos, ASIGCUR);
  FiltrarTipo(t, "C1", TipoOptativa);
  t.setTag("N");
  t.first();  // A
  t.edit();
  t.field("CUENTA").setBool(true);
  t.field("NASALUM").setInt(1);
  t.post();
  CopiarABloque(t, "CUENTA");
  CopiarABloque(t, "NASALUM");
  EXPECT_EQ(t.row().asString("ASIG"), "A");
  t.next();
  t.next();  // C, block 0
  t.edit();
  t.field("CUENTA").setBool(true);
  t.post();
  CopiarABloque(t, "CUENTA");
  t.close();
  EXPECT_EQ(Curso("CUENTA"), (std::vector<std::string>{"A=T", "B=T", "C=T", "D="}));
  EXPECT_EQ(Curso("NASALUM"), (std::vector<std::string>{"A=1", "B=1", "C=", "D="}));
  EXPECT_EQ(Columna(datos, "asigcur", "CUENTA").back(), "");
}

// --- row commands

class OrdenesFilaTest : public CarpetaGrupos {
 protected:
  void SetUp() override {
    CarpetaGrupos::SetUp();
    AbrirTabla(cursos, datos, CURSOS);
    AbrirTabla(alum, datos, ALUM);
    cursos.setTag("N");
    cursos.events.newRecord = [this](dbf::Table& t) { t.field("N").setInt(ordenes.NumeroInsercion()); };
    for (const char* n : {"3", "5", "8"}) Anadir(datos, "cursos", {{"N", n}, {"ABREV", std::string("C") + n}});
  }
  std::vector<std::string> Abrevs() {
    std::vector<std::string> v;
    for (cursos.first(); !cursos.eof(); cursos.next())
      v.push_back(cursos.row().asString("N") + cursos.row().asString("ABREV"));
    return v;
  }

  OrdenesFila ordenes;
  dbf::Table cursos, alum;
};

// A line inserted takes the current row's N; it is stored with the first
// value typed into it, and a line left as it was inserted is not stored at
// all (an empty student, teacher or subject counts nowhere).
TEST_F(OrdenesFilaTest, InsertarDaLaNumeracionDeLaFilaActualYUnaFilaDejadaVaciaNoSeGuarda) {
  cursos.first();
  cursos.next();  // N 5
  ordenes.InsertarLinea(cursos);
  EXPECT_EQ(ordenes.NumeroInsercion(), 5);
  EXPECT_EQ(Abrevs(), (std::vector<std::string>{"3C3", "5C5", "8C8"}));  // left: gone
  cursos.first();
  cursos.next();
  ordenes.InsertarLinea(cursos);
  cursos.edit();
  cursos.field("ABREV").setString("C9");
  ASSERT_TRUE(cursos.post());
  EXPECT_EQ(Abrevs(), (std::vector<std::string>{"3C3", "5C5", "5C9", "8C8"}));
  for (const char* tabla : {PROF, NOMASG, ALUM}) {
    dbf::Table vacia;
    AbrirTabla(vacia, datos, tabla);
    vacia.events.newRecord = [this](dbf::Table& t) { t.field("N").setInt(ordenes.NumeroInsercion()); };
    const int antes = vacia.recordCount();
    ordenes.InsertarLinea(vacia);
    EXPECT_EQ(ordenes.NumeroInsercion(), 0) << tabla;
    vacia.close();  // the window left
    AbrirTabla(vacia, datos, tabla);
    EXPECT_EQ(vacia.recordCount(), antes) << tabla;
  }
}

TEST_F(OrdenesFilaTest, SuprimirGuardaLaFilaYRecuperarLaPoneOtraVezEnLaFilaActual) {
  EXPECT_FALSE(ordenes.RecuperarLinea(cursos));  // nothing deposited yet
  cursos.first();
  cursos.next();
  ordenes.SuprimirLinea(cursos, datos);
  EXPECT_EQ(Abrevs(), (std::vector<std::string>{"3C3", "8C8"}));
  EXPECT_TRUE(ordenes.RecuperarActivo());
  {
    dbf::Table deposito(RutaTabla(datos, DEPOSITO));
    EXPECT_EQ(deposito.recordCount(), 1);
  }

  EXPECT_FALSE(ordenes.RecuperarLinea(alum));  // other fields: nothing
  EXPECT_EQ(alum.recordCount(), 0);
  cursos.last();
  EXPECT_TRUE(ordenes.RecuperarLinea(cursos));
  cursos.first();
  EXPECT_TRUE(ordenes.RecuperarLinea(cursos));  // twice: two rows
  EXPECT_EQ(Abrevs(), (std::vector<std::string>{"3C3", "3C5", "8C8", "8C5"}));
}

TEST_F(OrdenesFilaTest, SuprimirEnUnaTablaVaciaDesactivaRecuperar) {
  ordenes.SuprimirLinea(alum, datos);
  EXPECT_FALSE(ordenes.RecuperarActivo());
  cursos.first();
  ordenes.SuprimirLinea(cursos, datos);
  EXPECT_TRUE(ordenes.RecuperarActivo());
  // The deposit follows the table the row came from.
  Anadir(datos, "alum", {{"N", "4"}, {"NOMBRE", "Ana"}});
  alum.first();
  ordenes.SuprimirLinea(alum, datos);
  dbf::Table deposito(RutaTabla(datos, DEPOSITO));
  EXPECT_EQ(deposito.fieldCount(), 48);
  deposito.close();
  ordenes.CerrarDeposito();
  EXPECT_FALSE(ordenes.RecuperarLinea(alum));  // closed with the data folder
}

// A row the table's rules keep ("Suprimir línea" answered no) does not go
// into the deposit, which keeps the row deleted before; and a row put back
// that the rules refuse (a subject the course has already, in "4 -
// Asignaturas del curso") is not stored: the course keeps one row per subject.
TEST_F(OrdenesFilaTest, LoQueLasReglasRechazanNiSeDepositaNiVuelveRepetido) {
  Anadir(datos, "alum", {{"N", "1"}, {"TNC", "DESO1"}, {"NOMBRE", "Ana"}, {"ASIG1", "FRA"}});
  for (const auto& [n, asig] : {std::pair{"1", "FRA"}, std::pair{"2", "LEN"}, std::pair{"3", "MUS"}})
    Anadir(datos, "asigcur", {{"N", n}, {"TNC", "DESO1"}, {"ASIG", asig}});
  dbf::Table asigcur;
  AbrirTabla(asigcur, datos, ASIGCUR);
  asigcur.setTag("N");
  std::vector<std::string> avisos;
  ReglasAsignaturasCurso(
      asigcur, datos, "DESO1", [](const std::string&) { return false; },
      [&avisos](const std::string& a) { avisos.push_back(a); });
  auto asignaturas = [&asigcur] {
    std::vector<std::string> v;
    for (asigcur.first(); !asigcur.eof(); asigcur.next()) v.push_back(asigcur.row().asString("ASIG"));
    return v;
  };
  asigcur.first();
  asigcur.next();
  asigcur.next();
  ordenes.SuprimirLinea(asigcur, datos);  // MUS, taken by nobody: deleted
  asigcur.first();
  ordenes.SuprimirLinea(asigcur, datos);  // FRA, taken by Ana: the question says no
  EXPECT_EQ(asignaturas(), (std::vector<std::string>{"FRA", "LEN"}));
  asigcur.first();
  EXPECT_TRUE(ordenes.RecuperarLinea(asigcur));
  EXPECT_EQ(asignaturas(), (std::vector<std::string>{"FRA", "MUS", "LEN"})) << "MUS back, FRA once";
  asigcur.first();
  EXPECT_FALSE(ordenes.RecuperarLinea(asigcur));  // MUS again: the course has it
  EXPECT_EQ(asigcur.state(), dbf::Table::State::Browse);
  EXPECT_EQ(asignaturas(), (std::vector<std::string>{"FRA", "MUS", "LEN"}));
  EXPECT_EQ(avisos, std::vector<std::string>{"El curso ya tiene la asignatura MUS."});
}

// A row the table's rules keep leaves the deposit as it was, also one made
// in another data folder (a working copy since removed, another year): that
// row can still be put back, and this folder gets no deposit.
TEST_F(OrdenesFilaTest, UnaFilaQueLasReglasGuardanDejaElDepositoDeOtraCarpeta) {
  const fs::path otra = programa.path() / "otra";
  fs::create_directories(otra);
  CrearTablas(otra);
  Anadir(otra, "cursos", {{"N", "1"}, {"ABREV", "OTR"}});
  dbf::Table cursosOtra;
  AbrirTabla(cursosOtra, otra, CURSOS);
  cursosOtra.first();
  ordenes.SuprimirLinea(cursosOtra, otra);
  EXPECT_EQ(cursosOtra.recordCount(), 0);
  cursos.events.beforeDelete = [](dbf::Table&) { throw dbf::Abort(); };
  cursos.first();
  ordenes.SuprimirLinea(cursos, datos);
  EXPECT_EQ(Abrevs(), (std::vector<std::string>{"3C3", "5C5", "8C8"}));
  EXPECT_FALSE(dbf::Table::exists(datos / "deposito.dbf"));
  EXPECT_TRUE(ordenes.RecuperarLinea(cursosOtra));
  cursosOtra.first();
  EXPECT_EQ(cursosOtra.row().asString("ABREV"), "OTR");
}

// --- the courses grid with what a course holds

// The folder's courses are only E1 (D ESO 1) and E2 (D ESO 2); the tables
// named in `vaciar` are emptied first.
void DosCursos(const fs::path& datos, std::initializer_list<const char*> vaciar) {
  for (const char* tabla : vaciar) {
    dbf::Table t;
    AbrirTabla(t, datos, tabla);
    for (t.first(); !t.eof(); t.first()) t.deleteRow();
    t.pack();
  }
  Anadir(datos, "cursos",
         {{"N", "1"}, {"ABREV", "E1"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"TNC", "DESO1"}});
  Anadir(datos, "cursos",
         {{"N", "2"}, {"ABREV", "E2"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "2"}, {"TNC", "DESO2"}});
}

// A course without students keeps its subjects (asigcur.dbf, under its key)
// through every edit of its row: renamed, they go to the new key with nothing
// to ask; deleted, the question names them and they go with it (or stay, the
// answer no); a key another course has is refused.
TEST_F(RejillasTest, UnCursoSinAlumnosLlevaSusAsignaturasConSuNombre) {
  struct Caso {
    const char* Que;
    const char* Curso;  // "": the row deleted
    bool Si;            // the answer to the question
    std::vector<std::string> Claves, Asignaturas;
    int Preguntas, Avisos;
  };
  const Caso casos[] = {
      {"renombrado", "4", true, {"DESO4", "DESO2"}, {"DESO4", "DESO4", "DESO4"}, 0, 0},
      {"suprimido", "", true, {"DESO2"}, {}, 1, 0},
      {"suprimido sin aceptar", "", false, {"DESO1", "DESO2"}, {"DESO1", "DESO1", "DESO1"}, 1, 0},
      {"con el nombre de otro", "2", true, {"DESO1", "DESO2"}, {"DESO1", "DESO1", "DESO1"}, 0, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Que);
    DosCursos(datos, {"cursos", "asigcur"});
    for (const char* asig : {"LEN", "MAT", "FRA"}) Anadir(datos, "asigcur", {{"TNC", "DESO1"}, {"ASIG", asig}});
    std::vector<std::string> preguntas, avisos;
    {
      dbf::Table t;
      AbrirTabla(t, datos, CURSOS);
      ReglasCursos(t, [] { return 0; });
      ReglasCursosConAlumnos(
          t, datos,
          [&](const std::string& p) {
            preguntas.push_back(p);
            return c.Si;
          },
          [&](const std::string& a) { avisos.push_back(a); });
      t.setTag("N");
      t.first();
      if (*c.Curso) {
        t.edit();
        t.field("CURSO").setString(c.Curso);
        if (!t.post()) t.cancel();
      } else {
        t.deleteRow();
      }
    }
    EXPECT_EQ(Columna(datos, "cursos", "TNC"), c.Claves);
    EXPECT_EQ(Columna(datos, "asigcur", "TNC"), c.Asignaturas);
    ASSERT_EQ(static_cast<int>(preguntas.size()), c.Preguntas);
    if (c.Preguntas) {
      EXPECT_NE(preguntas[0].find("3 asignaturas"), std::string::npos) << preguntas[0];
    }
    EXPECT_EQ(static_cast<int>(avisos.size()), c.Avisos);
  }
}

// The exchange knows a course by its abbreviation and by its key: a line put
// back with "Recuperar línea", or an abbreviation typed, that another course
// has is refused, named, and the deposit keeps the line.
TEST_F(RejillasTest, UnCursoRecuperadoNoTomaLaAbreviaturaNiElNombreDeOtro) {
  struct Caso {
    const char* Que;
    std::function<void(dbf::Table&, OrdenesFila&)> Antes;  // after E2 is deleted
    std::vector<std::string> Cursos;                       // ABREV+TNC after the line is put back
  };
  auto editar = [](dbf::Table& t, const char* campo, const char* valor) {
    t.setTag("N");
    t.first();
    t.edit();
    t.field(campo).setString(valor);
    if (!t.post()) t.cancel();
  };
  const Caso casos[] = {
      {"abreviatura tomada", [&](dbf::Table& t, OrdenesFila&) { editar(t, "ABREV", "E2"); }, {"E2DESO1"}},
      {"nombre tomado", [&](dbf::Table& t, OrdenesFila&) { editar(t, "CURSO", "2"); }, {"E1DESO2"}},
      {"libres", [](dbf::Table&, OrdenesFila&) {}, {"E1DESO1", "E2DESO2"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Que);
    DosCursos(datos, {CURSOS});
    std::vector<std::string> avisos;
    OrdenesFila ordenes;
    dbf::Table t;
    AbrirTabla(t, datos, CURSOS);
    ReglasCursos(t, [&ordenes] { return ordenes.NumeroInsercion(); });
    ReglasCursosConAlumnos(
        t, datos, [](const std::string&) { return true; }, [&](const std::string& a) { avisos.push_back(a); });
    t.setTag("N");
    t.last();
    ordenes.SuprimirLinea(t, datos);
    c.Antes(t, ordenes);
    const bool libres = c.Cursos.size() == 2;
    t.first();
    EXPECT_EQ(ordenes.RecuperarLinea(t), libres);
    std::vector<std::string> cursos;
    t.setTag("N");
    for (t.first(); !t.eof(); t.next()) cursos.push_back(t.row().asString("ABREV") + t.row().asString("TNC"));
    std::sort(cursos.begin(), cursos.end());
    EXPECT_EQ(cursos, c.Cursos);
    EXPECT_EQ(avisos.size(), libres ? 0u : 1u);
  }
}

}  // namespace
}  // namespace vardes::grupos::prueba
