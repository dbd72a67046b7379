// Every way a run ends (a stop, a time limit, a signal, "Selección", a batch
// it cannot place), then every change a user makes in between (the course's
// numbers, types counting students the course lacks, students annulled, a
// transfer back to the types), then each run that follows: the students placed
// before keep their group and divisions, except those the run names before it
// starts because the change leaves them no place, and it moves exactly those.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <csignal>
#include <functional>
#include <map>
#include <set>

#include "organizer/asignaturas_curso.h"
#include "organizer/colocar_alumnos.h"
#include "organizer/cursos_alumnos.h"
#include "organizer/guardado.h"
#include "organizer/organizar_curso.h"
#include "organizer/traslados.h"
#include "tests/organizer/apoyo/anio_organizador.h"
#include "tests/organizer/apoyo/integridad_organizador.h"
#include "tests/organizer/prueba_curso.h"
#include "tests/organizer/prueba_grupos.h"
#include "tests/organizer/prueba_organizador.h"
#include "tests/support/programa.h"

namespace vardes::grupos::prueba {
namespace {

using Estado = std::vector<std::pair<std::string, Colocacion>>;

// A host whose clock stops the run once it reaches `limite`, as grupos-org's --time-limit does.
struct AnfitrionConLimite : AnfitrionPrueba {
  double limite = 0;
  void Bombear(Organizador& o) override {
    AnfitrionPrueba::Bombear(o);
    if (limite > 0 && reloj >= limite) o.Parar();
  }
};

// A value of one row of cursos.dbf or asigcur.dbf of the course.
void Poner(const fs::path& datos, const char* tabla, const std::string& tnc, const std::string& asig, const char* campo,
           long long valor) {
  dbf::Table t;
  AbrirTabla(t, datos, tabla);
  for (t.first(); !t.eof(); t.next())
    if (t.row().asString("TNC") == tnc && (asig.empty() || t.row().asString("ASIG") == asig)) {
      t.edit();
      t.field(campo).setInt(valor);
      t.post();
    }
}

long long Valor(const fs::path& datos, const char* tabla, const std::string& tnc, const std::string& asig,
                const char* campo) {
  dbf::Table t;
  AbrirTabla(t, datos, tabla);
  for (t.first(); !t.eof(); t.next())
    if (t.row().asString("TNC") == tnc && (asig.empty() || t.row().asString("ASIG") == asig))
      return t.row().asInt(campo);
  return 0;
}

// The N of the course's types that still have students without a group, as a
// run loads them (on a copy: loading empties the course's connections).
std::vector<int> TiposPorColocar(const fs::path& datos, const std::string& tnc) {
  const fs::path copia = datos.parent_path() / "tipos-por-colocar";
  fs::remove_all(copia);
  fs::copy(datos, copia);
  CargarTiposYGrupos(copia, tnc);
  std::vector<int> n;
  for (const Fila& f : Filas(copia, TIPOS2, "N"))
    if (f.at("NALUM") != "0") n.push_back(std::stoi(f.at("N")));
  return n;
}

std::vector<std::string> Ordenados(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// A year of two courses of 200 students; 2º ESO, organized with its options
// kept apart, ends at a batch it cannot place.
class ModosTrasCadaFinal : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    anio_ = new test::TempDir;
    OpcionesAnio o;
    o.Cursos = 2;
    o.AlumnosPorCurso = 200;
    o.Semilla = 3;
    const AnioEscrito a = EscribirAnio(anio_->path(), o);
    tnc_ = a.TNC[1];
    primero_ = a.TNC[0];
    for (const std::string& tnc : a.TNC) {
      CargarTiposYGrupos(a.Datos, tnc);
      CalcularTipos(a.Datos, tnc, BorrarTipos::Si);
      SalvarTiposYGrupos(a.Datos, tnc);
    }
    // How long a whole run is, in pumps and in host seconds.
    const fs::path prueba = anio_->path() / "prueba";
    fs::copy(a.Datos, prueba);
    AnfitrionPrueba anfitrion;
    PeticionOrganizar p;
    p.CarpetaDatos = prueba;
    p.TNC = tnc_;
    OrganizarCurso(p, anfitrion);
    bombeos_ = anfitrion.bombeos;
    reloj_ = anfitrion.reloj;
  }
  static void TearDownTestSuite() {
    delete anio_;
    anio_ = nullptr;
  }
  void SetUp() override {
    ASSERT_GT(bombeos_, 4) << "the run is too short to stop half way";
    datos = caso.path() / "2024-25";
  }
  // The year as written, in this case's folder.
  void Nuevo() {
    fs::remove_all(datos);
    fs::copy(anio_->path() / "2024-25", datos);
  }
  // A data folder of its own with an empty course DESO1 of two groups of at most `maximo` students.
  void CursoAMano(int maximo) {
    filas_ = alumnos_ = 0;
    fs::remove_all(datos);
    fs::create_directories(datos);
    CrearTablas(datos);
    curso = "DESO1";
    Anadir(datos, "cursos",
           {{"N", "1"},
            {"ABREV", "E1"},
            {"TURNO", "D"},
            {"NIVEL", "ESO"},
            {"CURSO", "1"},
            {"TNC", curso},
            {"NGRUP", "2"},
            {"MAXALUM", std::to_string(maximo)}});
  }
  // A subject of the course of two hours, at most 30 a division, two teachers.
  void AsignaturaAMano(const std::string& asig, int divisiones, int bloque, int porAlumno) {
    Anadir(datos, "asigcur",
           {{"TNC", curso},
            {"ASIG", asig},
            {"HORAS", "2"},
            {"CUENTA", "T"},
            {"TIPO", "1"},
            {"NDIV", std::to_string(divisiones)},
            {"MAXALUM", "30"},
            {"NPROF", "2"},
            {"BLOPT", std::to_string(bloque)},
            {"NASALUM", std::to_string(porAlumno)}});
    Anadir(datos, "nomasg", {{"ABREV", asig}});
  }
  // `alumnos` students of the course placed in `grupo` ("ASIG.div:con" of each class),
  // named `nombre` (or "Alumno N"), and their type in group.
  void Colocados(const std::string& grupo, int alumnos, const std::vector<std::string>& clases,
                 const std::string& nombre = "") {
    Valores t = {{"N", std::to_string(++filas_)},
                 {"NALUM", std::to_string(alumnos)},
                 {"TNC", curso},
                 {"TNCG", curso + grupo},
                 {"GRUPO", grupo}};
    std::vector<std::string> asignaturas, divisiones;
    for (std::size_t k = 0; k < clases.size(); ++k) {
      const std::string& x = clases[k];
      const std::size_t punto = x.find('.'), dos = x.find(':');
      asignaturas.push_back(x.substr(0, punto));
      divisiones.push_back(x.substr(punto + 1, dos - punto - 1));
      t.emplace_back(Campo("ASIG", static_cast<int>(k + 1)), asignaturas.back());
      t.emplace_back(Campo("DIV", static_cast<int>(k + 1)), divisiones.back());
      t.emplace_back(Campo("CON", static_cast<int>(k + 1)), x.substr(dos + 1));
    }
    Anadir(datos, "tipgrup", t);
    for (int i = 0; i < alumnos; ++i) Alumno(asignaturas, divisiones, grupo, nombre);
  }
  // `alumnos` students of the course still to place, and their type.
  void PorColocar(int alumnos, const std::vector<std::string>& asignaturas) {
    Valores t = {{"N", std::to_string(++filas_)}, {"NALUM", std::to_string(alumnos)}, {"TNC", curso}};
    for (std::size_t k = 0; k < asignaturas.size(); ++k)
      t.emplace_back(Campo("ASIG", static_cast<int>(k + 1)), asignaturas[k]);
    Anadir(datos, "tipos", t);
    for (int i = 0; i < alumnos; ++i) Alumno(asignaturas, {}, "", "");
  }
  void Alumno(const std::vector<std::string>& asignaturas, const std::vector<std::string>& divisiones,
              const std::string& grupo, const std::string& nombre) {
    Valores v = {{"N", std::to_string(++alumnos_)},
                 {"EXPED", std::to_string(500 + alumnos_)},
                 {"NOMBRE", nombre.empty() ? "Alumno " + std::to_string(alumnos_) : nombre},
                 {"TNC", curso},
                 {"GRUPO", grupo}};
    for (std::size_t k = 0; k < asignaturas.size(); ++k) {
      v.emplace_back(Campo("ASIG", static_cast<int>(k + 1)), asignaturas[k]);
      if (k < divisiones.size()) v.emplace_back(Campo("DIV", static_cast<int>(k + 1)), divisiones[k]);
    }
    Anadir(datos, "alum", v);
  }
  InformeOrganizar Organizar(PeticionOrganizar p, AnfitrionPrueba& anfitrion) {
    p.CarpetaDatos = datos;
    p.TNC = curso;
    return OrganizarCurso(p, anfitrion);
  }

  static test::TempDir* anio_;
  static std::string tnc_, primero_;
  static int bombeos_;
  static double reloj_;
  test::TempDir caso;
  fs::path datos;
  std::string curso = tnc_;  // the course the case works on
  int filas_ = 0, alumnos_ = 0;
};

test::TempDir* ModosTrasCadaFinal::anio_ = nullptr;
std::string ModosTrasCadaFinal::tnc_, ModosTrasCadaFinal::primero_;
int ModosTrasCadaFinal::bombeos_ = 0;
double ModosTrasCadaFinal::reloj_ = 0;

TEST_F(ModosTrasCadaFinal, CadaModoConservaALosColocadosONombraAntesALosQueMueve) {
  struct Final {
    const char* nombre;
    std::string curso;
    std::function<InformeOrganizar(ModosTrasCadaFinal&)> run;
    FinOrganizar fin;
  };
  const std::vector<Final> finales = {
      {"parada", tnc_,
       [](ModosTrasCadaFinal& t) {
         AnfitrionPrueba a;
         a.pararEn = bombeos_ / 2;
         return t.Organizar({}, a);
       },
       FinOrganizar::Parado},
      {"límite de tiempo", tnc_,
       [](ModosTrasCadaFinal& t) {
         AnfitrionConLimite a;
         a.limite = reloj_ / 2;
         return t.Organizar({}, a);
       },
       FinOrganizar::Parado},
      {"selección", tnc_,
       [](ModosTrasCadaFinal& t) {
         const std::vector<int> tipos = TiposPorColocar(t.datos, t.curso);
         PeticionOrganizar p;
         p.Modo = ModoOrganizar::Seleccion;
         p.Seleccion = {tipos.begin(), tipos.begin() + std::min<std::ptrdiff_t>(8, std::ssize(tipos))};
         AnfitrionPrueba a;
         return t.Organizar(p, a);
       },
       FinOrganizar::Completo},
      // 1º ESO, whose types in groups the finished run's save used to join anew.
      {"lote no colocado", primero_,
       [](ModosTrasCadaFinal& t) {
         PeticionOrganizar p;
         p.Opciones.SepararOpciones = true;
         AnfitrionPrueba a;
         return t.Organizar(p, a);
       },
       FinOrganizar::NoPuedoColocar},
      // 2º ESO with fewer groups than its students fill: the run saves the
      // classes by block, one of them a group's whole class of its block.
      {"lote no colocado por faltar grupos", tnc_,
       [](ModosTrasCadaFinal& t) {
         Poner(t.datos, CURSOS, t.curso, "", "NGRUP", 6);
         AnfitrionPrueba a;
         return t.Organizar({}, a);
       },
       FinOrganizar::NoPuedoColocar},
  };
  struct Cambio {
    const char* nombre;
    std::function<void(ModosTrasCadaFinal&)> hacer;
    bool nombra;  // the next run names the students it moves (it moves some)
  };
  const std::vector<Cambio> cambios = {
      {"ninguno", [](ModosTrasCadaFinal&) {}, false},
      {"un grupo menos",
       [](ModosTrasCadaFinal& t) {
         // The course loses its last group that has students.
         int ultimo = -1;
         for (const auto& [exped, c] : Colocaciones(t.datos, t.curso))
           ultimo = std::max(ultimo, IndiceGrupo(c.Grupo, Alfabeto::Mayusculas));
         ASSERT_GT(ultimo, 0);
         Poner(t.datos, CURSOS, t.curso, "", "NGRUP", ultimo);
       },
       true},
      {"un grupo más",
       [](ModosTrasCadaFinal& t) {
         Poner(t.datos, CURSOS, t.curso, "", "NGRUP", Valor(t.datos, CURSOS, t.curso, "", "NGRUP") + 1);
       },
       false},
      {"una división menos",
       [](ModosTrasCadaFinal& t) {
         // The subject with the most divisions in use loses its last one.
         std::map<std::string, std::set<std::string>> enUso;
         for (const auto& [exped, c] : Colocaciones(t.datos, t.curso))
           for (const auto& [asig, div] : c.Divisiones)
             if (!div.empty()) enUso[asig].insert(div);
         std::string asig;
         for (const auto& [a, divs] : enUso)
           if (asig.empty() || divs.size() > enUso[asig].size()) asig = a;
         ASSERT_GE(enUso[asig].size(), 2u) << asig;
         Poner(t.datos, ASIGCUR, t.curso, asig, "NDIV", LeerLetra(*enUso[asig].rbegin(), Alfabeto::Minusculas));
       },
       true},
      {"tipos con alumnos de más",
       [](ModosTrasCadaFinal& t) {
         // As the types editor of an earlier version let a type count students the course lacks.
         dbf::Table tipos;
         AbrirTabla(tipos, t.datos, TIPOS);
         FiltrarCurso(tipos, t.curso);
         tipos.first();
         tipos.edit();
         tipos.field("NALUM").setInt(tipos.row().asInt("NALUM") + 40);
         tipos.post();
       },
       false},
      {"alumnos anulados",
       [](ModosTrasCadaFinal& t) {
         // Three placed students and two without a group, annulled in "3 - Alumnos".
         int colocados = 0, sinGrupo = 0;
         dbf::Table alum;
         AbrirTabla(alum, t.datos, ALUM);
         FiltrarCurso(alum, t.curso);
         for (alum.first(); !alum.eof(); alum.next()) {
           const bool colocado = !alum.row().asString("GRUPO").empty();
           if ((colocado ? colocados : sinGrupo) >= (colocado ? 3 : 2)) continue;
           ++(colocado ? colocados : sinGrupo);
           alum.edit();
           alum.field("ANULAR").setBool(true);
           alum.post();
         }
         alum.close();
         AjustarCursoAAlumnos(t.datos, t.curso);
       },
       false},
      {"traslado a los tipos",
       [](ModosTrasCadaFinal& t) {
         ComoLaVentana(t.datos, t.curso, [&t](const fs::path& copia, ContadoresTipos& c, const ListasTipos& l) {
           const std::vector<Fila> filas = Filas(copia, TIPGRUP2, "N");
           if (filas.empty()) return;
           TrasladarATipos(copia, t.curso, {std::stoi(filas.front().at("N")), false},
                           std::min(2, std::stoi(filas.front().at("NALUM"))), c, l);
         });
       },
       false},
  };
  // ("Todos" is not offered once types are in groups.)
  const std::vector<ModoOrganizar> modos = {ModoOrganizar::NoColocados, ModoOrganizar::Seleccion};
  for (const Final& f : finales)
    for (const Cambio& c : cambios)
      for (const ModoOrganizar modo : modos) {
        SCOPED_TRACE(std::string(f.nombre) + " / " + c.nombre + " / " + PalabraOrden(modo));
        curso = f.curso;
        Nuevo();
        const InformeOrganizar primero = f.run(*this);
        ASSERT_EQ(primero.Resultado.Fin, f.fin);
        ASSERT_GT(primero.Resultado.Colocados, 0);
        ASSERT_LT(primero.Resultado.Colocados, primero.Resultado.Alumnos);
        c.hacer(*this);
        const Estado antes = Colocaciones(datos, curso);
        PeticionOrganizar p;
        p.Modo = modo;
        // "Selección" of every type with students left to place.
        if (modo == ModoOrganizar::Seleccion) p.Seleccion = TiposPorColocar(datos, curso);
        AnfitrionPrueba anfitrion;
        const InformeOrganizar r = Organizar(p, anfitrion);
        const std::vector<std::string> movidos = Movidos(antes, Colocaciones(datos, curso));
        EXPECT_EQ(ConexionesCambiadas(antes, Colocaciones(datos, curso)), std::vector<std::string>{})
            << "the classes of the students placed before keep their connections";
        std::vector<std::string> nombrados;
        for (const AlumnoQueCambia& a : r.Cambiaran) nombrados.push_back(a.Nombre);
        EXPECT_EQ(Ordenados(movidos), Ordenados(nombrados)) << "moved exactly the students named before the run";
        EXPECT_EQ(!nombrados.empty(), c.nombra && r.Guardado);
        if (r.Guardado) {
          EXPECT_EQ(r.AlumnosMovidos, static_cast<int>(movidos.size()));
          EXPECT_EQ(r.NombresMovidos, movidos);
        }
        if (!nombrados.empty()) {
          ASSERT_FALSE(anfitrion.mensajes.empty());
          EXPECT_EQ(anfitrion.mensajes.front(), AvisoCambiaran(r.Cambiaran)) << "said before the run";
        }
        const bool numeros = std::string(c.nombre).find("grupo") != std::string::npos ||
                             std::string(c.nombre).find("división") != std::string::npos;
        EXPECT_EQ(ComprobarIntegridad(datos, r.Guardado ? TrasUnRun(!numeros) : OpcionesIntegridad{}),
                  std::vector<std::string>{});
      }
}

// A finished run saves without a division letter the classes that part
// nothing; students taken out of them (back to the types, or annulled and
// taken back) find them again in "No colocados", which leaves them without a
// letter and moves nobody else.
TEST_F(ModosTrasCadaFinal, NoColocadosDevuelveALosSacadosASusClasesSinLetra) {
  struct Salida {
    const char* nombre;
    std::function<void(ModosTrasCadaFinal&)> sacar;
  };
  const std::vector<Salida> salidas = {
      {"traslado a los tipos",
       [](ModosTrasCadaFinal& t) {
         ComoLaVentana(t.datos, t.curso, [&t](const fs::path& copia, ContadoresTipos& c, const ListasTipos& l) {
           const std::vector<Fila> filas = Filas(copia, TIPGRUP2, "N");
           for (std::size_t i = 0; i < filas.size() && i < 12; i += 3)
             TrasladarATipos(copia, t.curso, {std::stoi(filas[i].at("N")), false}, 1, c, l);
         });
       }},
      {"anulados y vueltos a contar",
       [](ModosTrasCadaFinal& t) {
         for (const bool anular : {true, false}) {
           dbf::Table alum;
           AbrirTabla(alum, t.datos, ALUM);
           FiltrarCurso(alum, t.curso);
           int n = 0;
           for (alum.first(); !alum.eof() && n < 4; alum.next(), ++n) {
             alum.edit();
             alum.field("ANULAR").setBool(anular);
             alum.post();
           }
           alum.close();
           EXPECT_TRUE(AjustarCursoAAlumnos(t.datos, t.curso));
         }
       }},
  };
  for (const Salida& x : salidas) {
    SCOPED_TRACE(x.nombre);
    Nuevo();
    AnfitrionPrueba a;
    ASSERT_EQ(Organizar({}, a).Resultado.Fin, FinOrganizar::Completo);
    int sinLetra = 0;
    for (const Fila& f : Filas(datos, TIPGRUP))
      for (int k = 1; k <= NUM_ASIG; ++k) sinLetra += !f.at(Campo("CON", k)).empty() && f.at(Campo("DIV", k)).empty();
    ASSERT_GT(sinLetra, 0) << "classes saved without a division letter";
    x.sacar(*this);
    const Estado antes = Colocaciones(datos, curso);
    int fuera = 0;
    for (const auto& [exped, c] : antes) fuera += c.Grupo.empty() ? 1 : 0;
    ASSERT_GT(fuera, 0);
    PeticionOrganizar p;
    p.Modo = ModoOrganizar::NoColocados;
    AnfitrionPrueba b;
    const InformeOrganizar r = Organizar(p, b);
    EXPECT_EQ(r.Resultado.Fin, FinOrganizar::Completo);
    EXPECT_EQ(r.AlumnosEnGrupo, r.Resultado.Alumnos);
    EXPECT_EQ(Movidos(antes, Colocaciones(datos, curso)), std::vector<std::string>{});
    EXPECT_EQ(ConexionesCambiadas(antes, Colocaciones(datos, curso)), std::vector<std::string>{});
    EXPECT_EQ(ComprobarIntegridad(datos, TrasUnRun()), std::vector<std::string>{});
  }
}

// Two classes a placed student takes in one option block stay in different
// connections when "No colocados" puts other students into them: each class
// in a connection of its own linked to no other class, one in a division
// that another group has in another connection, or one of a subject the run
// does not place; nor do two classes of different option blocks that came
// in one connection (the blocks changed since). A placed student never ends
// in two classes at one time, nor a student placed by the run; those a
// lowered division leaves, named, join their group's class in its connection.
TEST_F(ModosTrasCadaFinal, DosClasesDeUnAlumnoColocadoNoAcabanEnUnaConexion) {
  struct Colocada {
    const char* grupo;
    int alumnos;
    std::vector<std::string> clases;  // "ASIG.div:con"
  };
  struct Sin {
    int alumnos;
    std::vector<std::string> asignaturas;
  };
  struct Caso {
    const char* nombre;
    int maximo;  // students per group
    std::vector<Colocada> colocados;
    std::vector<Sin> porColocar;
    bool bloques = false;       // each subject an option block of its own, taken alone
    int divisionesS = 2;        // S's divisions (lowered below a class placed)
    std::size_t nombrados = 0;  // students the run names before it and moves
  };
  const std::vector<Caso> casos = {
      {"cada clase en su conexión", 30, {{"A", 2, {"S.:a", "T.:b"}}}, {{3, {"S", "U"}}, {3, {"T", "U"}}}},
      {"la división en otro grupo en otra conexión",
       30,
       {{"A", 3, {"S.a:a", "T.a:f"}}, {"A", 3, {"U.a:a"}}, {"B", 3, {"T.a:a"}}, {"B", 3, {"U.b:a"}}},
       {{2, {"T"}}, {1, {"S", "U"}}}},
      // S is taken by no student still to place, so the run does not place it:
      // its class keeps its connection, and the run's connections take others.
      {"una asignatura que la organización no coloca", 30, {{"A", 2, {"S.:a", "T.:b"}}}, {{3, {"T"}}}},
      {"una conexión de clases de dos bloques",
       30,
       {{"A", 2, {"S.:b", "U.:a"}}, {"A", 2, {"T.:b", "U.:a"}}},
       {{1, {"S", "T", "U"}}},
       true},
      // S lowered to one division, which group B's class has: group A's
      // class of S without division (as a transfer leaves it) and the
      // students of S.b, which join it, have no class of S; all five are
      // named and placed anew.
      {"los sacados de una división a la clase sin división",
       30,
       {{"A", 3, {"S.b:a", "T.a:b"}}, {"A", 2, {"S.:", "T.a:b"}}, {"B", 3, {"S.a:a", "T.b:b"}}},
       {{2, {"S", "T"}}},
       false,
       1,
       5},
  };
  for (const Caso& fila : casos) {
    SCOPED_TRACE(fila.nombre);
    CursoAMano(fila.maximo);
    int bloque = 0;
    for (const char* asig : {"S", "T", "U"}) {
      ++bloque;
      AsignaturaAMano(asig, asig == std::string("S") ? fila.divisionesS : 2, fila.bloques ? bloque : 1,
                      fila.bloques ? 1 : 2);
    }
    for (const Colocada& c : fila.colocados) Colocados(c.grupo, c.alumnos, c.clases);
    for (const Sin& x : fila.porColocar) PorColocar(x.alumnos, x.asignaturas);
    const Estado antes = Colocaciones(datos, curso);
    PeticionOrganizar p;
    p.Modo = ModoOrganizar::NoColocados;
    AnfitrionPrueba a;
    const InformeOrganizar r = Organizar(p, a);
    ASSERT_TRUE(r.Guardado) << (r.Rechazo ? *r.Rechazo : "");
    std::vector<std::string> nombrados;
    for (const AlumnoQueCambia& x : r.Cambiaran) nombrados.push_back(x.Nombre);
    EXPECT_EQ(nombrados.size(), fila.nombrados);
    EXPECT_EQ(Ordenados(Movidos(antes, Colocaciones(datos, curso))), Ordenados(nombrados));
    EXPECT_EQ(ConexionesCambiadas(antes, Colocaciones(datos, curso)), std::vector<std::string>{});
    EXPECT_EQ(ComprobarIntegridad(datos, TrasUnRun()), std::vector<std::string>{});
  }
}

// A student moved by hand into a group that had no class of one of his
// subjects, which the course teaches in divisions all taken by other
// classes, has no class of it (the check says so); "No colocados" names him
// before it runs and gives him his classes, or ends naming him as not
// placed: never "complete" with him still without.
TEST_F(ModosTrasCadaFinal, UnAlumnoSinClaseDeSuAsignaturaSeColocaOSeNombra) {
  for (const ModoOrganizar modo : {ModoOrganizar::NoColocados, ModoOrganizar::Seleccion}) {
    SCOPED_TRACE(PalabraOrden(modo));
    CursoAMano(30);
    AsignaturaAMano("S", 2, 1, 1);
    AsignaturaAMano("T", 2, 2, 1);
    Colocados("A", 3, {"T.a:b"});
    Colocados("B", 3, {"S.a:a", "T.b:b"});
    Colocados("B", 3, {"S.b:c", "T.b:b"});
    Colocados("A", 1, {"S.:", "T.a:b"}, "Trasladado");
    PorColocar(1, {"T"});
    PorColocar(0, {"S", "T"});  // the type the students of S and T came from
    const std::vector<std::string> antes = ComprobarIntegridad(datos, {});
    ASSERT_EQ(antes.size(), 1u);
    EXPECT_NE(antes[0].find("1 alumnos del grupo A no tienen clase de S"), std::string::npos) << antes[0];
    const Estado colocados = Colocaciones(datos, curso);
    PeticionOrganizar p;
    p.Modo = modo;
    if (modo == ModoOrganizar::Seleccion) p.Seleccion = TiposPorColocar(datos, curso);
    AnfitrionPrueba a;
    const InformeOrganizar r = Organizar(p, a);
    ASSERT_TRUE(r.Guardado) << (r.Rechazo ? *r.Rechazo : "");
    ASSERT_EQ(r.Cambiaran.size(), 1u);
    EXPECT_EQ(r.Cambiaran[0].Nombre, "Trasladado");
    EXPECT_NE(r.Cambiaran[0].Motivo.find("sin clase de S"), std::string::npos) << r.Cambiaran[0].Motivo;
    EXPECT_EQ(Movidos(colocados, Colocaciones(datos, curso)), std::vector<std::string>{"Trasladado"});
    const Colocacion despues = Colocaciones(datos, curso)[9].second;
    ASSERT_EQ(despues.Nombre, "Trasladado");
    if (r.Resultado.Fin == FinOrganizar::Completo) {
      ASSERT_FALSE(despues.Grupo.empty());
      EXPECT_FALSE(despues.Divisiones[0].second.empty()) << "a class of S";
    } else {
      EXPECT_TRUE(despues.Grupo.empty()) << "named as not placed";
    }
    EXPECT_EQ(ComprobarIntegridad(datos, TrasUnRun()), std::vector<std::string>{});
  }
}

// A placed student given another subject in "3 - Alumnos" is another kind
// of student: it leaves its place, and never takes the place of a student of
// its new kind whose group and divisions happen to be those it had.
TEST_F(ModosTrasCadaFinal, UnAlumnoConOtraAsignaturaNoQuitaElSitioAOtro) {
  CursoAMano(30);
  for (const char* asig : {"S", "T", "U"}) AsignaturaAMano(asig, 2, 1, 2);
  // Diego (first in the table) takes S and T, Sara S and U, both in A, every class in division a.
  Colocados("A", 1, {"S.a:", "T.a:"}, "Diego");
  Colocados("A", 1, {"S.a:", "U.a:"}, "Sara");
  // Diego takes U in place of T, as the students grid stores the cell; the window is then left.
  {
    dbf::Table alum;
    AbrirTabla(alum, datos, ALUM);
    alum.first();
    alum.edit();
    alum.field("ASIG2").setString("U");
    AlumnoCambiado(alum, "ASIG2");
    alum.post();
  }
  const Estado antes = Colocaciones(datos, curso);
  EXPECT_TRUE(AjustarCursoAAlumnos(datos, curso));
  const Estado despues = Colocaciones(datos, curso);
  EXPECT_EQ(despues[1].second.Grupo, "A") << "Sara keeps her place";
  EXPECT_EQ(despues[0].second.Grupo, "") << "Diego has none until a run places him";
  EXPECT_EQ(Movidos(antes, despues), std::vector<std::string>{});
  EXPECT_EQ(ComprobarIntegridad(datos, TrasUnRun()), std::vector<std::string>{});
}

// grupos-org as a script runs it: a run that ends at a batch it cannot place,
// or that a signal stops, then "--mode nocol": nobody placed moves, and the
// JSON line says so.
TEST_F(ModosTrasCadaFinal, GruposOrgNoColocadosNoMueveANadieTrasLoteOSenal) {
  for (const bool senal : {false, true}) {
    SCOPED_TRACE(senal ? "señal" : "lote no colocado");
    // 1º ESO, whose types in groups the finished run's save used to join anew.
    curso = primero_;
    Nuevo();
    if (senal) {
      // The signal comes while the program starts, held back until the run can stop at its first pump.
      sigset_t una, antes;
      sigemptyset(&una);
      sigaddset(&una, SIGINT);
      ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &una, &antes), 0);
      test::Programa p(GRUPOS_ORG_BIN, {datos.string(), "--course", curso}, caso.path() / "salida.txt",
                       caso.path() / "errores.txt");
      ASSERT_EQ(::kill(p.pid(), SIGINT), 0);
      ASSERT_EQ(pthread_sigmask(SIG_SETMASK, &antes, nullptr), 0);
      const int estado = p.esperar();
      ASSERT_TRUE(WIFEXITED(estado));
      EXPECT_NE(test::readFileBytes(caso.path() / "salida.txt").find("\"interrupted\":true"), std::string::npos);
    } else {
      const test::Terminado t = test::ejecutarPrograma(
          GRUPOS_ORG_BIN, {datos.string(), "--course", curso, "--separate-options"}, caso.path());
      ASSERT_EQ(t.estado, 5) << t.errores;
      EXPECT_NE(t.salida.find("\"end\":\"no_puedo_colocar\""), std::string::npos);
    }
    const Estado antes = Colocaciones(datos, curso);
    const test::Terminado t =
        test::ejecutarPrograma(GRUPOS_ORG_BIN, {datos.string(), "--course", curso, "--mode", "nocol"}, caso.path());
    ASSERT_TRUE(t.salio);
    EXPECT_NE(t.salida.find("\"students_moved\":0,\"moved_students\":[],\"named_before_run\":[]"), std::string::npos)
        << t.salida;
    EXPECT_EQ(Movidos(antes, Colocaciones(datos, curso)), std::vector<std::string>{});
    EXPECT_EQ(ConexionesCambiadas(antes, Colocaciones(datos, curso)), std::vector<std::string>{});
    EXPECT_EQ(ComprobarIntegridad(datos, TrasUnRun()), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace vardes::grupos::prueba
