// Manual transfers: students of sub-types and type groups into a group, and of
// types in groups and whole groups back to the types; a number the dialog would
// refuse changes nothing.
#include <gtest/gtest.h>

#include <set>

#include "organizer/error.h"
#include "organizer/traslados.h"
#include "tests/organizer/prueba_curso.h"

namespace vardes::grupos::prueba {
namespace {

class TrasladosTest : public CursoGrupos {
 protected:
  // The course has the groups the transfers name (A to Z; no limit of students per group).
  void SetUp() override {
    CursoGrupos::SetUp();
    Curso(26, 0);
  }
  void Tipo(int n, int nalum, const std::string& opcion, std::vector<std::string> asignaturas,
            const std::string& tipo = "T") {
    Valores v = {{"N", std::to_string(n)}, {"NALUM", std::to_string(nalum)},       {"TNC", tnc}, {"OPCION", opcion},
                 {"ASIGSCU", tipo},        {"ASIGS", "SubTp " + std::to_string(n)}};
    for (std::size_t k = 0; k < asignaturas.size(); ++k)
      v.emplace_back(grupos::Campo("ASIG", static_cast<int>(k + 1)), asignaturas[k]);
    Anadir(datos, "tipos2", v);
  }
  void EnGrupo(int n, int nalum, const std::string& grupo, const std::string& opcion,
               std::vector<std::pair<std::string, std::string>> asignaturas) {
    Valores v = {{"N", std::to_string(n)},
                 {"NALUM", std::to_string(nalum)},
                 {"TNC", tnc},
                 {"TNCG", tnc + grupo},
                 {"GRUPO", grupo},
                 {"OPCION", opcion}};
    for (std::size_t k = 0; k < asignaturas.size(); ++k) {
      v.emplace_back(grupos::Campo("ASIG", static_cast<int>(k + 1)), asignaturas[k].first);
      v.emplace_back(grupos::Campo("DIV", static_cast<int>(k + 1)), asignaturas[k].second);
    }
    Anadir(datos, "tipgrup2", v);
  }
  // "N:NALUM opción asignaturas" of every row, in N order.
  std::vector<std::string> Tabla(const char* tabla) {
    std::vector<std::string> v;
    for (const Fila& f : Filas(datos, tabla, "N"))
      v.push_back(f.at("N") + ":" + f.at("NALUM") + " " + f.at("OPCION") + (f.count("GRUPO") ? f.at("GRUPO") : "") +
                  " " + Asignaturas(f));
    return v;
  }
  ContadoresTipos contadores{10, 20};
  ListasTipos listas;
};

TEST_F(TrasladosTest, UnTipoEnteroVaAlGrupoTomandoDeSusSubtiposEnOrden) {
  Tipo(1, 5, "A", {"LEN", "FRA"});
  Tipo(2, 3, "B", {"LEN", "FRA"});
  Tipo(3, 4, "A", {"LEN", "TEC"});
  Tipo(4, 7, "A", {"LEN", "REL"}, "otro");
  const SeleccionVista cabecera{2, true};  // the heading stands for its first row listed
  const std::optional<PropuestaTraslado> p = ProponerAGrupo(datos, cabecera);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Titulo, "Trasladar Tipo a Grupo");
  EXPECT_EQ(p->Maximo, 12);
  TrasladarAGrupo(datos, tnc, cabecera, 6, "A", contadores);
  EXPECT_EQ(Tabla(TIPOS2),
            (std::vector<std::string>{"1:0 A LEN FRA", "2:2 B LEN FRA", "3:4 A LEN TEC", "4:7 A LEN REL"}));
  EXPECT_EQ(Tabla(TIPGRUP2), (std::vector<std::string>{"21:5 AA LEN.: FRA.:", "22:1 BA LEN.: FRA.:"}));
  EXPECT_EQ(contadores.UltimoNTipGrup, 22);
}

TEST_F(TrasladosTest, UnSubtipoSeSumaALaFilaDelGrupoYConservaSusDivisiones) {
  Tipo(1, 5, "A", {"FRA", "LEN"});
  EnGrupo(7, 2, "B", "A", {{"LEN", "a"}, {"FRA", "b"}});
  TrasladarAGrupo(datos, tnc, {1, false}, 3, "B", contadores);
  EXPECT_EQ(Tabla(TIPOS2), (std::vector<std::string>{"1:2 A FRA LEN"}));
  EXPECT_EQ(Tabla(TIPGRUP2), (std::vector<std::string>{"7:5 AB LEN.a: FRA.b:"}));
}

// A subject's divisions lowered below a class the group has of it (VAL.b when
// VAL has one division): students transferred there take no place in that
// class, neither in a row of their kind that has it nor in a new row; a class
// in a division the subject has is taken, and without one the subject is left
// without a class, as for a group that has none of it.
TEST_F(TrasladosTest, UnaDivisionQueLaAsignaturaYaNoTieneNoTomaAlumnos) {
  struct Caso {
    const char* nombre;
    bool claseValida;  // group B has VAL.a too
    std::vector<std::string> grupo;
  };
  const Caso casos[] = {
      {"solo VAL.b", false, {"7:2 AB LEN.: VAL.b:", "21:3 AB LEN.: VAL.:"}},
      {"VAL.b y VAL.a", true, {"7:2 AB LEN.: VAL.b:", "8:1 CB VAL.a:", "21:3 AB LEN.: VAL.a:"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    fs::remove_all(datos);
    SetUp();
    Comun("LEN");
    Optativa("VAL", 1, 0, 1, 1);
    Tipo(1, 5, "A", {"LEN", "VAL"});
    EnGrupo(7, 2, "B", "A", {{"LEN", ""}, {"VAL", "b"}});
    if (c.claseValida) EnGrupo(8, 1, "B", "C", {{"VAL", "a"}});
    ContadoresTipos n{10, 20};
    TrasladarAGrupo(datos, tnc, {1, false}, 3, "B", n);
    EXPECT_EQ(Tabla(TIPOS2), (std::vector<std::string>{"1:2 A LEN VAL"}));
    EXPECT_EQ(Tabla(TIPGRUP2), c.grupo);
  }
}

// A group typed in other letter case is the course's group of that name: no
// course gets two groups whose names differ only in case.
TEST_F(TrasladosTest, UnGrupoEscritoConOtrasMayusculasEsElDelCurso) {
  Tipo(1, 5, "A", {"FRA", "LEN"});
  EnGrupo(7, 2, "B", "A", {{"LEN", "a"}, {"FRA", "b"}});
  int enB = 2;
  for (const char* escrito : {"b", " b", "B"}) {
    SCOPED_TRACE(escrito);
    TrasladarAGrupo(datos, tnc, {1, false}, 1, escrito, contadores);
    EXPECT_EQ(Tabla(TIPGRUP2), (std::vector<std::string>{"7:" + std::to_string(++enB) + " AB LEN.a: FRA.b:"}));
  }
}

// A damaged course table is named as itself, not as the table of the groups,
// and nobody moves.
TEST_F(TrasladosTest, UnCursoDanadoSeNombraPorSuTabla) {
  Curso(3, 29);
  Tipo(1, 5, "A", {"LEN", "FRA"});
  EnGrupo(7, 4, "B", "A", {{"LEN", ""}, {"FRA", ""}});
  EstropearColumna(datos / "cursos.dbf", "MAXALUM", "tres");
  const auto antes = Contenido(datos);
  try {
    TrasladarAGrupo(datos, tnc, {1, false}, 2, "B", contadores);
    ADD_FAILURE() << "moved";
  } catch (const ErrorGrupos& e) {
    EXPECT_STREQ(e.what(),
                 "La tabla «cursos.dbf» está dañada o no se puede usar (puede que otro programa la tenga abierta).");
  }
  EXPECT_TRUE(Contenido(datos) == antes);
}

TEST_F(TrasladosTest, UnaFilaEnteraVuelveASuTipoYUnaParteDejaElResto) {
  Tipo(1, 0, "A", {"LEN", "FRA", "TEC"});  // listed first, not the same subjects
  Tipo(2, 1, "A", {"FRA", "LEN"});
  EnGrupo(7, 4, "B", "A", {{"LEN", "a"}, {"FRA", "b"}});
  EXPECT_FALSE(TrasladarATipos(datos, tnc, {7, false}, 3, contadores, listas));
  EXPECT_EQ(Tabla(TIPOS2), (std::vector<std::string>{"1:0 A LEN FRA TEC", "2:4 A FRA LEN"}));
  EXPECT_EQ(Tabla(TIPGRUP2), (std::vector<std::string>{"7:1 AB LEN.a: FRA.b:"}));
  EXPECT_FALSE(TrasladarATipos(datos, tnc, {7, false}, 1, contadores, listas));
  EXPECT_TRUE(Tabla(TIPGRUP2).empty()) << "an emptied row is deleted";
}

TEST_F(TrasladosTest, SinTipoDeSusAsignaturasSeCreaUnoConLasDeLosAlumnosActivos) {
  listas.AsigAlumnosActivos = {"LEN", "FRA"};
  EnGrupo(7, 2, "B", "", {{"MAT", ""}, {"LEN", ""}, {"FRA", ""}});
  EXPECT_TRUE(TrasladarATipos(datos, tnc, {7, false}, 2, contadores, listas));
  EXPECT_EQ(Tabla(TIPOS2), (std::vector<std::string>{"11:2  LEN FRA"}));
  EXPECT_EQ(Filas(datos, TIPOS2)[0].at("ASIG2"), "LEN") << "in the slots the row used";
}

TEST_F(TrasladosTest, UnGrupoEnteroVuelveALosTiposYElGrupoQuedaVacio) {
  Tipo(1, 0, "A", {"LEN", "FRA"});
  EnGrupo(7, 4, "B", "A", {{"LEN", ""}, {"FRA", ""}});
  EnGrupo(8, 3, "B", "A", {{"LEN", ""}, {"FRA", "a"}});
  EnGrupo(9, 2, "C", "A", {{"LEN", ""}, {"FRA", ""}});
  const std::optional<PropuestaTraslado> p = ProponerATipos(datos, {8, true});
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Texto, "Grupo: B");
  EXPECT_EQ(p->Maximo, 7);
  EXPECT_TRUE(TrasladarATipos(datos, tnc, {8, true}, 7, contadores, listas));
  EXPECT_EQ(Tabla(TIPOS2), (std::vector<std::string>{"1:7 A LEN FRA"}));
  EXPECT_EQ(Tabla(TIPGRUP2), (std::vector<std::string>{"9:2 AC LEN.: FRA.:"}));
}

TEST_F(TrasladosTest, UnNumeroRechazadoNoCambiaNiElTipoNiElGrupo) {
  Tipo(1, 5, "A", {"LEN", "FRA"});
  EnGrupo(7, 4, "B", "A", {{"LEN", ""}, {"FRA", ""}});
  const auto antes = Contenido(datos);
  for (int numero : {0, 6, -1}) {
    SCOPED_TRACE(numero);
    try {
      TrasladarAGrupo(datos, tnc, {1, false}, numero, "B", contadores);
      ADD_FAILURE() << "accepted";
    } catch (const ErrorGrupos& e) {
      EXPECT_STREQ(e.what(), "Número de alumnos incorrecto");
    }
    EXPECT_THROW(TrasladarATipos(datos, tnc, {7, false}, numero == 6 ? 5 : numero, contadores, listas), ErrorGrupos);
  }
  EXPECT_EQ(Contenido(datos), antes);
  EXPECT_EQ(ErrorNumeroTraslado(5, 5), std::nullopt);
  // A selection whose row is gone moves nothing.
  EXPECT_FALSE(ProponerAGrupo(datos, {99, false}));
  TrasladarAGrupo(datos, tnc, {99, false}, 1, "B", contadores);
  EXPECT_EQ(Contenido(datos), antes);
}

// A group's own maximum ("G1" .. "G30"), smaller than the course's, is kept
// as the course's is: a transfer past it is refused with both numbers, and
// nobody moves; up to it the students go.
TEST_F(TrasladosTest, UnGrupoNoPasaDeSuPropioMaximo) {
  Tipo(1, 5, "A", {"LEN", "FRA"});
  EnGrupo(7, 4, "B", "A", {{"LEN", ""}, {"FRA", ""}});
  {
    dbf::Table cursos;
    AbrirTabla(cursos, datos, CURSOS);
    cursos.first();
    cursos.edit();
    cursos.field("MAXALUM").setInt(30);
    cursos.field("NMAXAL2").setInt(5);
    cursos.post();
  }
  const auto antes = Contenido(datos);
  try {
    TrasladarAGrupo(datos, tnc, {1, false}, 2, "B", contadores);
    ADD_FAILURE() << "moved";
  } catch (const ErrorGrupos& e) {
    EXPECT_STREQ(e.what(), "El grupo B tendría 6 alumnos, más de los 5 que admite.");
  }
  EXPECT_TRUE(Contenido(datos) == antes) << "nobody moved";
  TrasladarAGrupo(datos, tnc, {1, false}, 1, "B", contadores);
  EXPECT_EQ(Tabla(TIPOS2), (std::vector<std::string>{"1:4 A LEN FRA"}));
}

// A new row of a group takes one class of each subject, none two at one time:
// the group's classes of its subjects in different connections, those with
// room first; where the connections allow no such choice, or the group would
// pass the course's maximum, the transfer says so and nobody moves.
TEST_F(TrasladosTest, UnaFilaNuevaTomaClasesDeConexionesDistintasOSeRechaza) {
  Curso(13, 29);
  // "ASIG.div:con" of each subject of a type in group.
  auto enGrupo = [this](int n, int nalum, const std::string& grupo, std::vector<std::string> clases) {
    Valores v = {{"N", std::to_string(n)},
                 {"NALUM", std::to_string(nalum)},
                 {"TNC", tnc},
                 {"TNCG", tnc + grupo},
                 {"GRUPO", grupo}};
    for (std::size_t k = 0; k < clases.size(); ++k) {
      const std::string& c = clases[k];
      const std::size_t punto = c.find('.'), dos = c.find(':');
      const int slot = static_cast<int>(k + 1);
      v.emplace_back(grupos::Campo("ASIG", slot), c.substr(0, punto));
      v.emplace_back(grupos::Campo("DIV", slot), c.substr(punto + 1, dos - punto - 1));
      v.emplace_back(grupos::Campo("CON", slot), c.substr(dos + 1));
    }
    Anadir(datos, "tipgrup2", v);
  };
  // Group K: FQ in two classes, TEC1 in one, BG in two, the first of each in connection c.
  enGrupo(31, 8, "K", {"AE.d:b", "MATB.a:a", "FQ.d:c", "DIB.a:d"});
  enGrupo(32, 8, "K", {"AE.d:b", "MATB.a:a", "TEC1.d:c", "FQ.e:d", "ECO.a:e"});
  enGrupo(33, 8, "K", {"AE.d:b", "MATB.a:a", "BG.e:c", "BG2.a:f", "DIB.a:d"});
  enGrupo(34, 1, "K", {"BG.f:e"});
  // Group L: FQ and TEC1 only at one time.
  enGrupo(41, 10, "L", {"AE.a:b", "FQ.d:c", "DIB.b:d"});
  enGrupo(42, 10, "L", {"AE.a:b", "TEC1.d:c", "BG.f:e"});
  // Group M holds the same students already.
  enGrupo(51, 4, "M", {"AE.a:b", "MATB.a:a", "FQ.d:c", "TEC1.e:d", "BG.f:e"});
  Tipo(1, 9, "", {"AE", "MATB", "FQ", "TEC1", "BG"});
  struct Caso {
    const char* grupo;
    int numero;
    const char* fila;   // the group's row that takes them, or
    const char* error;  // the start of what the refusal says
  };
  const Caso casos[] = {
      {"K", 3, "AE.d:b MATB.a:a FQ.e:d TEC1.d:c BG.f:e", nullptr},
      {"M", 2, "AE.a:b MATB.a:a FQ.d:c TEC1.e:d BG.f:e", nullptr},
      {"L", 1, nullptr, "No se puede trasladar al grupo L: sus clases de FQ y TEC1 están todas en la conexión c"},
      {"K", 4, nullptr, "El grupo K tendría 32 alumnos, más de los 29 que el curso admite por grupo."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.grupo) + " " + std::to_string(c.numero));
    const auto antes = Contenido(datos);
    if (c.error) {
      try {
        TrasladarAGrupo(datos, tnc, {1, false}, c.numero, c.grupo, contadores);
        ADD_FAILURE() << "moved";
      } catch (const ErrorGrupos& e) {
        EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
      }
      EXPECT_TRUE(Contenido(datos) == antes) << "nobody moved";
      continue;
    }
    TrasladarAGrupo(datos, tnc, {1, false}, c.numero, c.grupo, contadores);
    std::vector<std::string> filas;
    for (const Fila& f : Filas(datos, TIPGRUP2, "N"))
      if (f.at("GRUPO") == c.grupo && f.at("ASIG5") == "BG") filas.push_back(Asignaturas(f));
    EXPECT_EQ(filas, std::vector<std::string>{c.fila});
  }
  // Every row of every group has its subjects in different connections.
  for (const Fila& f : Filas(datos, TIPGRUP2)) {
    std::set<std::string> conexiones;
    for (int k = 1; k <= NUM_ASIG; ++k) {
      if (const std::string& con = f.at(grupos::Campo("CON", k)); !con.empty()) {
        EXPECT_TRUE(conexiones.insert(con).second) << Asignaturas(f);
      }
    }
  }
  EXPECT_EQ(Tabla(TIPOS2), (std::vector<std::string>{"1:4  AE MATB FQ TEC1 BG"}));
}

}  // namespace
}  // namespace vardes::grupos::prueba
