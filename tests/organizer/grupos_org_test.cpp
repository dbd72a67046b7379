// grupos-org as a process: SIGINT and SIGTERM stop its run as "&Parar" does
// and what it placed is saved whole; each kind of failure has its exit status
// and leaves the data folder as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <functional>

#include "organizer/tipos.h"
#include "tests/organizer/apoyo/curso_organizador.h"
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
    sigset_t una, antes;
    sigemptyset(&una);
    sigaddset(&una, senal);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &una, &antes), 0);
    test::Programa p(GRUPOS_ORG_BIN, {datos.string(), "--course", tnc, "--calculate-types"},
                     programa.path() / "salida.txt", programa.path() / "errores.txt");
    ASSERT_EQ(::kill(p.pid(), senal), 0);
    ASSERT_EQ(pthread_sigmask(SIG_SETMASK, &antes, nullptr), 0);
    const int estado = p.esperar();
    const std::string salida = test::readFileBytes(programa.path() / "salida.txt");
    ASSERT_TRUE(WIFEXITED(estado)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(estado), 0) << test::readFileBytes(programa.path() / "errores.txt");
    EXPECT_NE(salida.find("\"end\":\"parado\",\"interrupted\":true,\"saved\":true"), std::string::npos) << salida;
    EXPECT_EQ(Suma(TIPOS) + Suma(TIPGRUP), 200);
    EXPECT_FALSE(HayCarpetasDeTrabajo());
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
      {"demasiadas conexiones",
       [this] { Estropear("NASALUM", "99999"); },
       {"--calculate-types"},
       4,
       "tiene más de 62 conexiones (NASALUM 99999). Imposible generar."},
      {"selección sin tipos", [] {}, {"--calculate-types", "--mode", "uno"}, 2, "indique al menos uno con --select"},
      {"selección de un tipo que no existe",
       [] {},
       {"--calculate-types", "--mode", "uno", "--select", "10000", "--select", "99999"},
       4,
       "El tipo 99999 no existe en el curso DBAC1."},
      {"asignaturas sin clasificar",
       [this] {
         fs::remove_all(datos);
         fs::create_directories(datos);
         CrearTablas(datos);
         tnc = "DESO1";
         CursoGrupos::Curso(2);
         SinClasificar("LEN");
         SinClasificar("MAT");
         Alumnos(50, {"LEN", "MAT"});
       },
       {"--calculate-types"},
       4,
       "Las asignaturas optativas LEN, MAT no tienen rellenas todas sus columnas"},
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
