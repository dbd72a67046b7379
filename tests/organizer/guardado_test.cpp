// What a run of the automatic organizer leaves in the data folder: nothing
// when it is refused, the changed tables whole when it saves, what a dead run
// left finished or removed at the next start, and tables that are no regular
// file or cannot be replaced refused before anything changes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <functional>

#include "organizer/error.h"
#include "organizer/guardado.h"
#include "organizer/organizar_curso.h"
#include "organizer/tipos.h"
#include "platform/dbf/error.h"
#include "tests/organizer/apoyo/curso_organizador.h"
#include "tests/organizer/prueba_organizador.h"

namespace vardes::grupos::prueba {
namespace {

class GuardadoTest : public CursoOrganizado {
 protected:
  // The hidden work folders in the data folder.
  std::vector<std::string> Trabajo() const {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(datos))
      if (e.path().filename().string().rfind(".grupos-", 0) == 0) r.push_back(e.path().filename().string());
    return r;
  }
};

// A refused run writes nothing: not the subjects' counters, not the types a
// calculation made, not a table that was missing.
TEST_F(GuardadoTest, UnRunRechazadoNoCambiaNada) {
  struct Caso {
    const char* nombre;
    std::function<void(PeticionOrganizar&)> preparar;
    const char* rechazo;
  };
  const std::vector<Caso> casos = {
      {"sin alumnos",
       [this](PeticionOrganizar& p) {
         Curso(2);
         Comun("LEN");
         Optativa("FRA", 1, 30, 1, 1);
         p.CalcularTipos = true;
       },
       "No hay tipos"},
      {"optativas sin rellenar",
       [this](PeticionOrganizar& p) {
         Curso(2);
         Comun("LEN");
         Optativa("FRA", 0, 30, 1, 1);
         Optativa("TEC", 1, 30, 1, 1);
         Alumnos(10, {"LEN", "FRA"});
         Alumnos(10, {"LEN", "TEC"});
         p.CalcularTipos = true;
       },
       "deben rellenarse todas las columnas"},
      {"todos con tipos en grupos",
       [this](PeticionOrganizar&) {
         CursoConTipos(60, 6);
         ASSERT_TRUE(Organizar().Guardado);
       },
       "ya tiene tipos en grupos"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    fs::remove_all(datos);
    fs::create_directories(datos);
    CrearTablas(datos);
    tnc = "DESO1";
    alumnos = 0;
    PeticionOrganizar p;
    c.preparar(p);
    // Counters the subjects were left with by an earlier recount, and a table missing.
    {
      dbf::Table asigcur;
      AbrirTabla(asigcur, datos, ASIGCUR);
      for (asigcur.first(); !asigcur.eof(); asigcur.next()) {
        asigcur.edit();
        asigcur.field("CONTADOR").setInt(7);
        asigcur.post();
      }
    }
    BorrarArchivosTabla(datos, CONEX);
    const auto antes = Contenido(datos);
    const InformeOrganizar r = Organizar(p);
    ASSERT_TRUE(r.Rechazo);
    EXPECT_NE(r.Rechazo->find(c.rechazo), std::string::npos) << *r.Rechazo;
    EXPECT_TRUE(Contenido(datos) == antes);
    EXPECT_EQ(Columna(datos, ASIGCUR, "CONTADOR").front(), "7");
  }
}

// The tables a saved run changed replace the stored ones; the others and the
// data folder's other files stay as they are, and no work folder is left.
TEST_F(GuardadoTest, UnRunGuardadoReemplazaSoloLasTablasCambiadas) {
  CursoConTipos(60, 6);
  const auto antes = Contenido(datos);
  const InformeOrganizar r = Organizar();
  ASSERT_TRUE(r.Guardado);
  EXPECT_EQ(r.AlumnosEnGrupo, 60);
  const auto despues = Contenido(datos);
  for (const char* t : {"tipos.dbf", "tipgrup.dbf", "alum.dbf", "conex.dbf"})
    EXPECT_FALSE(despues.at(t) == antes.at(t)) << t;
  for (const char* t : {"cursos.dbf", "NomAsg.dbf", "prof.dbf", "aulas.dbf", "grupos.dbf"})
    EXPECT_TRUE(despues.at(t) == antes.at(t)) << t;
  EXPECT_EQ(despues.size(), antes.size());
  EXPECT_TRUE(Trabajo().empty());
}

// What runs killed in the middle leave: a run that had decided its moves is
// finished, one that had not is removed without touching the tables, a
// leftover without a lock (old, or of a run killed while removing its folder)
// is removed at once, and a live run's folder is left alone.
TEST_F(GuardadoTest, LoQueDejaUnRunMuertoSeTerminaOSeQuitaAlEmpezarOtro) {
  CursoConTipos(60, 6);
  Anadir(datos, "prof", {{"N", "1"}, {"ABREV", "PRF"}});
  const auto antes = Contenido(datos);
  // The new tables of a dead run: tipos.dbf still to move, alum.dbf moved already.
  const fs::path decidida = datos / ".grupos-organizacion-aaaaaa";
  fs::create_directories(decidida);
  fs::copy_file(datos / "tipos.dbf", decidida / "tipos.dbf");
  Anadir(decidida, "tipos", {{"N", "999"}, {"TNC", tnc}});
  const std::string nuevaTipos = test::readFileBytes(decidida / "tipos.dbf");
  test::writeFileBytes(decidida / ".bloqueo", "");
  test::writeFileBytes(decidida / ".confirmar", "tipos.dbf\t" + (datos / "tipos.dbf").string() + "\nalum.dbf\t" +
                                                    (datos / "alum.dbf").string() + "\n");
  // A dead run that had not decided: its copy never reaches the data folder.
  const fs::path indecisa = datos / ".grupos-organizacion-bbbbbb";
  fs::create_directories(indecisa);
  test::writeFileBytes(indecisa / ".bloqueo", "");
  test::writeFileBytes(indecisa / "prof.dbf", "cambiada");
  // A leftover of long ago with no lock at all.
  const fs::path vieja = datos / ".grupos-organizacion-cccccc";
  fs::create_directories(vieja);
  test::writeFileBytes(vieja / "tipgrup.anterior.dbf", "vieja");
  fs::last_write_time(vieja, fs::file_time_type::clock::now() - std::chrono::hours(3));
  // A run killed while it removed its folder: the lock is gone, the folder is new.
  const fs::path limpiandose = datos / ".grupos-organizacion-dddddd";
  fs::create_directories(limpiandose);
  test::writeFileBytes(limpiandose / "tipos.dbf", "a medio borrar");
  {
    GuardadoEntero vivo(datos);
    RecuperarGuardados(datos);
    EXPECT_EQ(Trabajo(), std::vector<std::string>{vivo.Ruta().filename().string()});
    EXPECT_EQ(test::readFileBytes(datos / "tipos.dbf"), nuevaTipos);
    for (const char* t : {"alum.dbf", "prof.dbf", "tipgrup.dbf"})
      EXPECT_TRUE(test::readFileBytes(datos / t) == antes.at(t)) << t;
  }
  EXPECT_TRUE(Trabajo().empty());
}

// A dead run that named the data folder as typed (a path relative to its own
// working folder) is finished in the folder that holds its work folder,
// whatever the working folder of the program that finishes it: also when it
// was putting the old tables back, which it then ends.
TEST_F(GuardadoTest, UnRunMuertoSeTerminaEnSuCarpetaDesdeCualquierCarpetaDeTrabajo) {
  CursoConTipos(60, 6);
  const auto antes = Contenido(datos);
  const std::string relativa = "../otro/" + datos.filename().string();
  // Finishing: tipos.dbf still to move, as older runs wrote the list and as runs write it now.
  const fs::path terminar = datos / ".grupos-organizacion-aaaaaa";
  fs::create_directories(terminar);
  fs::copy_file(datos / "tipos.dbf", terminar / "tipos.dbf");
  Anadir(terminar, "tipos", {{"N", "999"}, {"TNC", tnc}});
  fs::copy_file(datos / "alum.dbf", terminar / "alum.dbf");
  Anadir(terminar, "alum", {{"N", "999"}, {"TNC", tnc}});
  const std::string nuevaTipos = test::readFileBytes(terminar / "tipos.dbf");
  const std::string nuevaAlum = test::readFileBytes(terminar / "alum.dbf");
  test::writeFileBytes(terminar / ".confirmar", "tipos.dbf\t" + relativa + "/tipos.dbf\nalum.dbf\talum.dbf\t1\n");
  RecuperarGuardados(datos);
  EXPECT_EQ(test::readFileBytes(datos / "tipos.dbf"), nuevaTipos);
  EXPECT_EQ(test::readFileBytes(datos / "alum.dbf"), nuevaAlum);
  EXPECT_TRUE(Trabajo().empty());
  // Undoing: alum.dbf put back already, tipos.dbf still to put back, conex.dbf
  // (new, where there was none) to take out again.
  test::writeFileBytes(datos / "tipos.dbf", "la nueva");
  const fs::path deshacer = datos / ".grupos-organizacion-bbbbbb";
  fs::create_directories(deshacer);
  test::writeFileBytes(deshacer / ".anterior-tipos.dbf", antes.at("tipos.dbf"));
  test::writeFileBytes(datos / "alum.dbf", antes.at("alum.dbf"));
  fs::rename(datos / "conex.dbf", deshacer / "conex-vieja");
  test::writeFileBytes(datos / "conex.dbf", "nueva");
  test::writeFileBytes(deshacer / ".deshacer",
                       "alum.dbf\talum.dbf\t1\ntipos.dbf\ttipos.dbf\t1\nconex.dbf\tconex.dbf\t0\n");
  RecuperarGuardados(datos);
  EXPECT_EQ(test::readFileBytes(datos / "tipos.dbf"), antes.at("tipos.dbf"));
  EXPECT_EQ(test::readFileBytes(datos / "alum.dbf"), antes.at("alum.dbf"));
  EXPECT_FALSE(fs::exists(datos / "conex.dbf"));
  EXPECT_TRUE(Trabajo().empty());
}

// A table that cannot be replaced is refused, named, before the run starts:
// the data folder is as it was.
TEST_F(GuardadoTest, UnaTablaDeSoloLecturaSeRechazaSinCambiarNada) {
  CursoConTipos(60, 6);
  fs::permissions(datos / "tipgrup.dbf", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const auto antes = Contenido(datos);
  try {
    Organizar();
    ADD_FAILURE() << "a read-only table was replaced";
  } catch (const ErrorEscritura& e) {
    EXPECT_NE(std::string(e.what()).find("«tipgrup.dbf»: es de solo lectura"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(Contenido(datos) == antes);
  // The window's save of the types refuses it too.
  EXPECT_THROW(
      {
        GuardadoEntero g(datos);
        fs::copy_file(datos / "tipgrup.dbf", g.Ruta() / "tipgrup.dbf");
        g.Confirmar({"tipgrup.dbf"});
      },
      ErrorEscritura);
  EXPECT_TRUE(Contenido(datos) == antes);
}

// A table's name that holds no regular file is refused by name and left as it
// is; nothing is created in its place.
TEST_F(GuardadoTest, UnaTablaQueNoEsUnArchivoNormalSeRechazaYSeDeja) {
  struct Caso {
    const char* nombre;
    std::function<void(const fs::path&)> hacer;
    const char* motivo;
  };
  const std::vector<Caso> casos = {
      {"enlace a nada", [](const fs::path& a) { fs::create_symlink("no-existe.dbf", a); },
       "es un enlace a un archivo que no existe"},
      {"tubería", [](const fs::path& a) { ASSERT_EQ(::mkfifo(a.c_str(), 0644), 0); }, "no es un archivo normal"},
      {"carpeta", [](const fs::path& a) { fs::create_directory(a); }, "es una carpeta"},
  };
  CursoConTipos(60, 6);
  const fs::path alum = datos / "alum.dbf";
  const std::string guardada = test::readFileBytes(alum);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    fs::remove_all(alum);
    c.hacer(alum);
    const auto tipo = fs::symlink_status(alum).type();
    const auto antes = Contenido(datos);
    for (const auto& paso : std::vector<std::function<void()>>{[&] { Organizar(); }, [&] { CrearTablas(datos); }}) {
      try {
        paso();
        ADD_FAILURE() << "accepted";
      } catch (const ErrorGrupos& e) {
        EXPECT_NE(std::string(e.what()).find("«alum.dbf» " + std::string(c.motivo)), std::string::npos) << e.what();
      }
      EXPECT_EQ(fs::symlink_status(alum).type(), tipo);
      EXPECT_TRUE(Contenido(datos) == antes);
    }
  }
  fs::remove_all(alum);
  test::writeFileBytes(alum, guardada);
}

// A table the disk has no room for is said so, with its name.
TEST(ConTablaTest, UnDiscoLlenoNoEsUnaTablaDanada) {
  try {
    ConTabla("carpeta/alum.dbf", [] {
      throw dbf::Error(dbf::Error::Causa::Sistema, "alum.dbf", "cannot write alum.dbf", "write", ENOSPC);
    });
    ADD_FAILURE();
  } catch (const ErrorEscritura& e) {
    EXPECT_STREQ(e.what(), "No se ha podido escribir la tabla «alum.dbf»: no queda espacio.");
  }
  EXPECT_THROW(ConTabla("alum.dbf", [] { throw dbf::Error("table alum.dbf is damaged"); }), ErrorGrupos);
}

}  // namespace
}  // namespace vardes::grupos::prueba
