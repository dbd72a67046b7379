// grupos-org as a process: SIGINT and SIGTERM stop its run as "&Parar" does
// and what it placed is saved whole; each kind of failure has its exit status
// and leaves the data folder as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <functional>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "organizer/tipos.h"
#include "tests/organizer/apoyo/curso_organizador.h"
#include "tests/organizer/apoyo/integridad_organizador.h"
#include "tests/organizer/prueba_curso.h"
#include "tests/support/programa.h"

namespace vardes::grupos::prueba {
namespace {

class GruposOrg : public CursoGrupos {
 protected:
  void Curso(int cuantos) {
    fs::remove_all(datos);
    fs::create_directories(datos);
    CrearTablas(datos);
    OpcionesCurso o;
    o.Alumnos = cuantos;
    o.Optativas = 12;
    tnc = EscribirCursoOrganizador(datos, o).TNC;
  }
  test::Terminado Ejecutar(const std::vector<std::string>& args) {
    std::vector<std::string> todos = {datos.string(), "--course", tnc};
    todos.insert(todos.end(), args.begin(), args.end());
    return test::ejecutarPrograma(GRUPOS_ORG_BIN, todos, programa.path());
  }
  bool HayCarpetasDeTrabajo() const {
    for (const auto& e : fs::directory_iterator(datos))
      if (e.path().filename().string().rfind(".grupos-", 0) == 0) return true;
    return false;
  }
  // Puts `texto` into the column `campo` of every row but the first four of
  // asigcur.dbf (the course's option subjects).
  void Estropear(const std::string& campo, const std::string& texto) {
    EstropearColumna(datos / "asigcur.dbf", campo, texto, 4);
  }
  // Moves the records of asigcur.dbf one byte on against its header, as a
  // program that took another layout writes them.
  void Desplazar() {
    std::string b = test::readFileBytes(datos / "asigcur.dbf");
    const std::size_t cabecera = static_cast<unsigned char>(b[8]) + 256u * static_cast<unsigned char>(b[9]);
    const std::size_t fin = b.back() == '\x1a' ? b.size() - 1 : b.size();
    std::string registros = " " + b.substr(cabecera, fin - cabecera - 1);
    test::writeFileBytes(datos / "asigcur.dbf", b.substr(0, cabecera) + registros + b.substr(fin));
  }
  // An empty course DESO1 of two groups in a new data folder.
  void CursoNuevo() {
    fs::remove_all(datos);
    fs::create_directories(datos);
    CrearTablas(datos);
    tnc = "DESO1";
    CursoGrupos::Curso(2);
    alumnos = 0;
  }
  // A run of the course with `senal` sent to it before it starts: the
  // signal is held back (inherited blocked) until the program can act on it.
  std::unique_ptr<test::Programa> ArrancarConSenal(int senal) {
    sigset_t una, antes;
    sigemptyset(&una);
    sigaddset(&una, senal);
    EXPECT_EQ(pthread_sigmask(SIG_BLOCK, &una, &antes), 0);
    auto p = std::make_unique<test::Programa>(
        GRUPOS_ORG_BIN, std::vector<std::string>{datos.string(), "--course", tnc, "--calculate-types"},
        programa.path() / "salida.txt", programa.path() / "errores.txt");
    EXPECT_EQ(::kill(p->pid(), senal), 0);
    EXPECT_EQ(pthread_sigmask(SIG_SETMASK, &antes, nullptr), 0);
    return p;
  }
  // The course organized, then `texto` put into NALUM of row `fila` (0: the
  // first) of `tabla`, as another program may leave it.
  void Organizado(const char* tabla, std::size_t fila, const std::string& texto) {
    const test::Terminado r = Ejecutar({"--calculate-types"});
    ASSERT_EQ(r.estado, 0) << r.errores;
    EstropearColumna(datos / tabla, "NALUM", texto, fila, fila + 1);
  }
  int Suma(const char* tabla) {
    int n = 0;
    for (const std::string& v : Columna(datos, tabla, "NALUM")) n += std::stoi(v);
    return n;
  }
};

// A signal that comes while the program starts (held back until it can act)
// stops the run at its first pump: the program ends well, says it was
// interrupted, and saves the course whole (the types it computed, every
// student in one of them).
TEST_F(GruposOrg, UnaSenalParaElRunComoPararYGuardaElCursoEntero) {
  for (const int senal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(senal);
    Curso(200);
    const auto lanzado = ArrancarConSenal(senal);
    test::Programa& p = *lanzado;
    const int estado = p.esperar();
    const std::string salida = test::readFileBytes(programa.path() / "salida.txt");
    ASSERT_TRUE(WIFEXITED(estado)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(estado), 0) << test::readFileBytes(programa.path() / "errores.txt");
    EXPECT_NE(salida.find("\"end\":\"parado\",\"interrupted\":true,\"saved\":true"), std::string::npos) << salida;
    EXPECT_EQ(Suma(TIPOS) + Suma(TIPGRUP), 200);
    EXPECT_FALSE(HayCarpetasDeTrabajo());
  }
}

// `timeout` signals the program and then its process group, and a user may
// press Ctrl+C twice: signals that keep coming while the first one's stop is
// acted on and saved do not end the program before it has saved. The first
// is held back until the program can act (so the run is stopped however fast
// it would be); the same signal is then sent again and again until it ends.
TEST_F(GruposOrg, UnaSegundaSenalNoImpideGuardar) {
  for (const int senal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(senal);
    Curso(1200);
    const auto lanzado = ArrancarConSenal(senal);
    test::Programa& p = *lanzado;
    int estado = 0, otras = 0;
    while (::waitpid(p.pid(), &estado, WNOHANG) == 0) {
      ::kill(p.pid(), senal);
      ++otras;
      std::this_thread::yield();
    }
    const std::string salida = test::readFileBytes(programa.path() / "salida.txt");
    ASSERT_GT(otras, 0);
    ASSERT_TRUE(WIFEXITED(estado)) << "ended by a later signal";
    EXPECT_EQ(WEXITSTATUS(estado), 0) << test::readFileBytes(programa.path() / "errores.txt");
    EXPECT_NE(salida.find("\"interrupted\":true,\"saved\":true"), std::string::npos) << salida;
    EXPECT_EQ(Suma(TIPOS) + Suma(TIPGRUP), 1200);
    EXPECT_FALSE(HayCarpetasDeTrabajo());
  }
}

// A table write killed before its rename (a grupos-org save, a window's)
// leaves a hidden temporary file that no later run writes over: the next run
// removes those whose writer is gone, of any table, and leaves other names.
TEST_F(GruposOrg, LosArchivosTemporalesDeUnaEscrituraMuertaSeQuitan) {
  Curso(60);
  const std::vector<std::string> muertos = {".asigcur.dbf.tmp-Xk3p9Q", ".ALUM.DBF.tmp-a1B2c3"};
  const std::vector<std::string> ajenos = {".asigcur.dbf.tmp-corto", "asigcur.dbf.tmp-Xk3p9Q", ".notas.txt"};
  for (const std::string& n : muertos) test::writeFileBytes(datos / n, "a medias");
  for (const std::string& n : ajenos) test::writeFileBytes(datos / n, "ajeno");
  const test::Terminado r = Ejecutar({"--calculate-types"});
  ASSERT_TRUE(r.salio);
  EXPECT_EQ(r.estado, 0) << r.errores;
  for (const std::string& n : muertos) EXPECT_FALSE(fs::exists(datos / n)) << n;
  for (const std::string& n : ajenos) EXPECT_TRUE(fs::exists(datos / n)) << n;
}

// A data folder that does not exist, or has no students' table, is named.
TEST_F(GruposOrg, UnaCarpetaOUnaTablaQueFaltanSeNombran) {
  struct Caso {
    const char* nombre;
    std::function<void()> quitar;
    const char* motivo;
  };
  const std::vector<Caso> casos = {
      {"sin carpeta", [this] { fs::remove_all(datos); }, "La carpeta de datos «2024-25» no existe."},
      {"sin alum.dbf", [this] { fs::remove(datos / "alum.dbf"); },
       "Falta la tabla «alum.dbf» en la carpeta de datos «2024-25»."},
      {"sin asigcur.dbf", [this] { fs::remove(datos / "asigcur.dbf"); },
       "Falta la tabla «asigcur.dbf» en la carpeta de datos «2024-25»."},
      {"sin cursos.dbf", [this] { fs::remove(datos / "cursos.dbf"); },
       "La carpeta «2024-25» no es una carpeta de datos del organizador de grupos: le falta la tabla «cursos.dbf»."},
      {"sin tipos.dbf", [this] { fs::remove(datos / "tipos.dbf"); },
       "Falta la tabla «tipos.dbf» en la carpeta de datos «2024-25»."},
      {"sin tipgrup.dbf", [this] { fs::remove(datos / "tipgrup.dbf"); },
       "Falta la tabla «tipgrup.dbf» en la carpeta de datos «2024-25»."},
      // A table copied without its memo file cannot be read: the file is named, not another program.
      {"sin tipgrup2.dbt", [this] { fs::remove(datos / "tipgrup2.dbt"); },
       "Falta el archivo «tipgrup2.dbt» de la tabla «tipgrup2.dbf»: sin él no se puede leer la tabla."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Curso(60);
    c.quitar();
    const bool habia = fs::exists(datos);
    const auto antes = habia ? Contenido(datos) : std::map<std::string, std::string>();
    const test::Terminado r = Ejecutar({"--calculate-types"});
    ASSERT_TRUE(r.salio);
    EXPECT_EQ(r.estado, 1) << r.errores;
    EXPECT_NE(r.errores.find(c.motivo), std::string::npos) << r.errores;
    EXPECT_EQ(fs::exists(datos), habia);
    if (habia) {
      EXPECT_TRUE(Contenido(datos) == antes);
    }
  }
}

// A course organized whose types in groups were lost (tipgrup.dbf removed):
// "No colocados" is refused by the table's name and every student stays in
// the group and divisions alum.dbf gives him; nothing is made in its place.
TEST_F(GruposOrg, SinLosTiposEnGruposNoSeMueveANadie) {
  Curso(60);
  ASSERT_EQ(Ejecutar({"--calculate-types"}).estado, 0);
  fs::remove(datos / "tipgrup.dbf");
  const auto antes = Contenido(datos);
  const test::Terminado r = Ejecutar({"--mode", "nocol"});
  ASSERT_TRUE(r.salio);
  EXPECT_EQ(r.estado, 1) << r.salida << r.errores;
  EXPECT_NE(r.errores.find("Falta la tabla «tipgrup.dbf»"), std::string::npos) << r.errores;
  EXPECT_TRUE(Contenido(datos) == antes);
}

// A table the run does not organize (names, groups, teachers, rooms, codes,
// connections) missing from an organized folder: the run saves, and names
// the table it made empty, as the window names it when it opens the folder.
TEST_F(GruposOrg, UnaTablaQueElRunCreaVaciaSeNombra) {
  Curso(60);
  ASSERT_EQ(Ejecutar({"--calculate-types"}).estado, 0);
  const auto organizada = Contenido(datos);
  for (const char* tabla : {"NomAsg.dbf", "grupos.dbf", "prof.dbf", "aulas.dbf", "codigos.dbf", "conex.dbf"}) {
    SCOPED_TRACE(tabla);
    for (const auto& [nombre, bytes] : organizada)
      if (bytes != "<dir>") test::writeFileBytes(datos / nombre, bytes);
    fs::remove(datos / tabla);
    const test::Terminado r = Ejecutar({"--mode", "nocol"});
    ASSERT_TRUE(r.salio);
    EXPECT_EQ(r.estado, 0) << r.errores;
    EXPECT_TRUE(fs::exists(datos / tabla));
    EXPECT_NE(r.errores.find(std::string("la tabla «") + tabla + "»: se ha creado vacía."), std::string::npos)
        << r.errores;
    const std::string json = r.salida.substr(r.salida.find('{'));
    EXPECT_EQ(nlohmann::json::parse(json).value("created_tables", nlohmann::json()), nlohmann::json({tabla})) << json;
  }
}

// Each failure ends with its status and its reason, and changes nothing.
TEST_F(GruposOrg, CadaFalloTieneSuEstadoYNoCambiaNada) {
  struct Caso {
    const char* nombre;
    std::function<void()> preparar;
    std::vector<std::string> args;
    int estado;
    const char* motivo;
  };
  const std::vector<Caso> casos = {
      {"tabla de solo lectura",
       [this] { ::chmod((datos / "tipgrup.dbf").c_str(), 0444); },
       {"--calculate-types"},
       3,
       "«tipgrup.dbf»: es de solo lectura"},
      {"tabla que es una tubería",
       [this] {
         fs::remove(datos / "conex.dbf");
         ::mkfifo((datos / "conex.dbf").c_str(), 0644);
       },
       {"--calculate-types"},
       1,
       "«conex.dbf» no es un archivo normal"},
      {"curso desconocido", [this] { tnc = "XXX"; }, {}, 4, "El curso XXX no existe en la carpeta de datos."},
      {"texto en una columna de números",
       [this] { Estropear("NDIV", "tres"); },
       {"--calculate-types"},
       1,
       "La tabla «asigcur.dbf» está dañada: su campo NDIV tiene \"tres\", que no es un número entero."},
      {"un número escrito como texto",
       [this] { Estropear("NASALUM", "1e5"); },
       {"--calculate-types"},
       1,
       "La tabla «asigcur.dbf» está dañada: su campo NASALUM tiene \"1e5\", que no es un número entero."},
      {"asigcur.dbf desplazada",
       [this] { Desplazar(); },
       {"--calculate-types", "--time-limit", "5"},
       1,
       "La tabla «asigcur.dbf» está dañada: su campo "},
      {"demasiadas conexiones",
       [this] { Estropear("NASALUM", "99999"); },
       {"--calculate-types"},
       4,
       "tiene más de 62 conexiones (NASALUM 99999). Imposible generar."},
      {"un número de alumnos negativo en tipgrup.dbf",
       [this] { Organizado("tipgrup.dbf", 2, "-5"); },
       {"--mode", "nocol"},
       1,
       "La tabla «tipgrup.dbf» está dañada: el campo NALUM de su fila 3 tiene \"-5\", que no es un número de "
       "alumnos."},
      {"un número de alumnos negativo en tipos.dbf",
       [this] { Organizado("tipos.dbf", 0, "-1"); },
       {"--mode", "nocol"},
       1,
       "La tabla «tipos.dbf» está dañada: el campo NALUM de su fila 1 tiene \"-1\", que no es un número de alumnos."},
      {"un número de alumnos con decimales en tipgrup.dbf",
       [this] { Organizado("tipgrup.dbf", 0, "2.5"); },
       {"--mode", "nocol"},
       1,
       "La tabla «tipgrup.dbf» está dañada: el campo NALUM de su fila 1 tiene \"2.5\", que no es un número entero."},
      {"texto en el número de alumnos de tipgrup.dbf",
       [this] { Organizado("tipgrup.dbf", 1, "tres"); },
       {"--mode", "nocol"},
       1,
       "La tabla «tipgrup.dbf» está dañada: el campo NALUM de su fila 2 tiene \"tres\", que no es un número entero."},
      {"selección sin tipos", [] {}, {"--calculate-types", "--mode", "uno"}, 2, "indique al menos uno con --select"},
      {"selección de un tipo que no existe",
       [] {},
       {"--calculate-types", "--mode", "uno", "--select", "10000", "--select", "99999"},
       4,
       "El tipo 99999 no existe en el curso DBAC1."},
      {"asignaturas sin clasificar",
       [this] {
         CursoNuevo();
         SinClasificar("LEN");
         SinClasificar("MAT");
         Alumnos(50, {"LEN", "MAT"});
       },
       {"--calculate-types"},
       4,
       "Las asignaturas optativas LEN, MAT no tienen rellenas todas sus columnas"},
      {"alumnos sin asignaturas",
       [this] {
         CursoNuevo();
         Comun("LEN");
         Comun("MAT");
         Alumnos(40, {"LEN", "MAT"});
         Alumno({});
         Alumno({}, "", false, true);  // annulled: not organized, not named
         Alumno({});
       },
       {"--calculate-types"},
       4,
       "Los alumnos Alumno 41 y Alumno 43 no tienen ninguna asignatura"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Curso(60);
    c.preparar();
    const auto antes = Contenido(datos);
    const test::Terminado r = Ejecutar(c.args);
    ASSERT_TRUE(r.salio);
    EXPECT_EQ(r.estado, c.estado) << r.errores;
    EXPECT_NE(r.errores.find(c.motivo), std::string::npos) << r.errores;
    EXPECT_TRUE(Contenido(datos) == antes);
  }
}

// The last line of grupos-org's output, its JSON.
nlohmann::json Json(const test::Terminado& t) {
  const std::size_t i = t.salida.rfind("{\"course\"");
  return i == std::string::npos ? nlohmann::json() : nlohmann::json::parse(t.salida.substr(i));
}

// The numbering is the course's: a course organized in "1,2,3 ..." or
// "a,b,c ..." is read in it by a run that names none, which names no student
// as moved by changed numbers and moves nobody; a run asking for another
// numbering writes the same groups and divisions in it, and nobody moves. A
// run that ends "completo" (exit 0) has left nobody without a group.
TEST_F(GruposOrg, LaNumeracionEsLaDelCursoYUnRunCompletoNoDejaANadieSinGrupo) {
  struct Caso {
    const char *letras, *otras;
    Alfabeto antes, despues;
  };
  const std::vector<Caso> casos = {
      {"123", "ABC", Alfabeto::Numeros, Alfabeto::Mayusculas},
      {"abc", "123", Alfabeto::Minusculas, Alfabeto::Numeros},
      {"ABC", "abc", Alfabeto::Mayusculas, Alfabeto::Minusculas},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.letras);
    Curso(120);
    test::Terminado r = Ejecutar({"--calculate-types", "--group-letters", c.letras, "--division-letters", c.letras});
    ASSERT_EQ(r.estado, 0) << r.errores;
    const auto antes = Colocaciones(datos, tnc);
    EXPECT_EQ(NumeracionDelCurso(datos, tnc).Grupos, c.antes);
    // A run that finished ("completo", exit 0) left nobody without a group.
    auto completo = [](const test::Terminado& t) {
      const nlohmann::json j = Json(t);
      EXPECT_EQ(t.estado, 0) << t.errores;
      EXPECT_EQ(j.value("end", ""), "completo") << t.salida;
      EXPECT_EQ(j.value("unplaced", -1), 0) << t.salida;
      return j;
    };
    nlohmann::json j = completo(Ejecutar({"--mode", "nocol"}));
    EXPECT_EQ(j.value("named_before_run", nlohmann::json::array()).size(), 0u);
    EXPECT_EQ(j.value("students_moved", -1), 0);
    EXPECT_TRUE(Colocaciones(datos, tnc) == antes) << "nobody moved, the same letters";
    // Another numbering: each group and division written anew, nobody moved.
    j = completo(Ejecutar({"--mode", "nocol", "--group-letters", c.otras, "--division-letters", c.otras}));
    EXPECT_EQ(j.value("students_moved", -1), 0);
    const auto despues = Colocaciones(datos, tnc);
    ASSERT_EQ(despues.size(), antes.size());
    for (std::size_t i = 0; i < antes.size(); ++i) {
      const Colocacion &a = antes[i].second, &d = despues[i].second;
      EXPECT_EQ(d.Grupo, NombreGrupo(IndiceGrupo(a.Grupo, c.antes), c.despues)) << a.Nombre;
      ASSERT_EQ(d.Divisiones.size(), a.Divisiones.size());
      for (std::size_t k = 0; k < a.Divisiones.size(); ++k)
        EXPECT_EQ(d.Divisiones[k].second, a.Divisiones[k].second.empty()
                                              ? ""
                                              : EscribirLetra(LeerLetra(a.Divisiones[k].second, c.antes), c.despues))
            << a.Nombre;
    }
    EXPECT_EQ(NumeracionDelCurso(datos, tnc).Grupos, c.despues);
  }
}

// A run that ends at a batch it cannot place has a status of its own (what it
// placed before is saved), apart from a run that placed everybody.
TEST_F(GruposOrg, UnRunQueNoPuedeColocarUnLoteTerminaConSuEstado) {
  fs::remove_all(datos);
  fs::create_directories(datos);
  CrearTablas(datos);
  tnc = "DESO1";
  CursoGrupos::Curso(1, 40);  // room for all: only the options keep them apart
  Optativa("FRA", 1, 30, 1, 1);
  Optativa("TEC", 1, 30, 1, 1);
  Alumnos(20, {"FRA"}, "A");
  Alumnos(15, {"TEC"}, "B");
  test::Terminado r = Ejecutar({"--calculate-types", "--separate-options"});
  ASSERT_TRUE(r.salio);
  EXPECT_EQ(r.estado, 5) << r.errores;
  EXPECT_NE(r.errores.find("NO PUEDO COLOCAR: 15 alumnos"), std::string::npos) << r.errores;
  EXPECT_NE(r.salida.find("\"end\":\"no_puedo_colocar\""), std::string::npos) << r.salida;
  EXPECT_EQ(Suma(TIPGRUP), 20);
  r = Ejecutar({"--mode", "nocol"});
  ASSERT_TRUE(r.salio);
  EXPECT_EQ(r.estado, 0) << r.errores;
  EXPECT_EQ(Suma(TIPGRUP), 35);
}

}  // namespace
}  // namespace vardes::grupos::prueba
