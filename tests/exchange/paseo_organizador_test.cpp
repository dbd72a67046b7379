// The organizer's walk with fixed seeds: one organizer for a morning, every
// step of the organizer in the order the seed draws, the data folder checked
// whole after each, no student placed moved by a step that does not name it,
// and each export compared with the tables and read by the generator's import.
// bench_organizer --walk walks any length and seed.
#ifdef VARDES_CON_ORGANIZADOR
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/exchange/importar_resultado_organizador.h"
#include "tests/organizer/apoyo/paseo_organizador.h"
#include "tests/support/temp_dir.h"

namespace vardes::intercambio {
namespace {

struct Semilla {
  uint32_t Numero;
  int Pasos;
  const char* Que;  // what the seed's walk reaches
  std::set<std::string> Omitir = {};
  bool CambiarNumeracion = true;
  int Cursos = 2, AlumnosPorCurso = 120;
  std::set<std::string> Incluir = {};  // kinds added later taken in
  bool Todas = false;                  // every kind added later taken in
  bool Pendiente = false;              // a fault not mended yet: walked only with PASEO_PENDIENTES=1
};

void Pasear(const Semilla& s) {
  SCOPED_TRACE(testing::Message() << "semilla " << s.Numero << ": " << s.Que);
  if (s.Pendiente && !std::getenv("PASEO_PENDIENTES")) return;
  test::TempDir dir;
  grupos::prueba::OpcionesPaseo o;
  o.Semilla = s.Numero;
  o.Pasos = s.Pasos;
  o.Omitir = s.Omitir;
  o.CambiarNumeracion = s.CambiarNumeracion;
  o.Cursos = s.Cursos;
  o.AlumnosPorCurso = s.AlumnosPorCurso;
  o.Incluir = s.Incluir;
  o.Todas = s.Todas;
  o.ImportarEnGenerador = ImportarResultadoOrganizador;
  const grupos::prueba::ResultadoPaseo r = grupos::prueba::Pasear(dir.path(), o);
  EXPECT_EQ(r.Fallo, "") << "semilla " << s.Numero << ", paso " << r.Pasos << ": " << r.PasoFallido;
  EXPECT_EQ(r.Pasos, s.Pasos);
}

// Steps that left out kinds of step reach their fault sooner than a whole walk.
const std::set<std::string> kSinEdiciones = {"asignatura del curso", "curso", "numeros del curso"};
// Only the courses grid, exports, imports and changes of course.
const std::set<std::string> kSoloCursos = {"asignaturas",
                                           "calcular tipos",
                                           "organizar",
                                           "asignatura del curso",
                                           "suprimir alumno",
                                           "trasladar a grupo",
                                           "trasladar a tipos",
                                           "suprimir tipo en grupo",
                                           "editar tipos",
                                           "numeros del curso",
                                           "anular",
                                           "cambiar asignatura"};

// Only types computed and runs (with the kinds a row takes in).
const std::set<std::string> kSoloCorridas = [] {
  std::set<std::string> s = kSoloCursos;
  s.erase("calcular tipos");
  s.erase("organizar");
  s.insert({"importar", "curso", "exportar", "otro curso"});
  return s;
}();

TEST(PaseoDelOrganizador, CadaPasoDejaLaCarpetaEnteraYNoMueveANadieSinNombrarlo) {
  const Semilla semillas[] = {
      {1, 40, "todos los pasos"},
      // A course exported, imported again (its groups kept and named), and its
      // types computed deleting those there: the export kept the earlier
      // groups as another data folder's, of a course this one organizes.
      {5, 50, "calcular tipos borrando y exportar", kSinEdiciones, false},
      // "Num. de grupos" lowered below groups with students left them there.
      {18, 40, "bajar los grupos de un curso con alumnos en los que se quitan", {}, false},
      // A course renamed, exported and imported: CURSOST took the new name,
      // and its students, groups and subjects stayed under the old one.
      {15, 98, "renombrar un curso, exportar e importar", {}, false},
      // A subject's divisions lowered, then a transfer: the new students
      // joined the group's class in a division the subject no longer has.
      // Then "nocol": the class taken out of that division gave its
      // connection to the group's class the transferred students were in.
      {16, 138, "bajar las divisiones de una asignatura, trasladar al grupo y organizar", {}, false},
      // A course deleted, another renamed to its name and exported: CURSOST
      // kept the deleted one's row beside it under one name, and the import
      // made the course twice with its subjects.
      {20, 26, "suprimir un curso y dar su nombre a otro", kSoloCursos, true, 3, 60},
      // A course deleted, renamed, and the deleted line put back after a
      // delete answered no: two courses with one abbreviation, which the
      // export sent as one.
      {1, 36, "recuperar un curso cuya abreviatura tiene otro", kSoloCursos, true, 3, 60},
      // Two refused selections, then "nocol" with optimal numbers in a new
      // group: a new class shared with a group whose block kept connection b
      // linked the new group's other block to b as well, where its students
      // already were.
      {23, 169, "seleccion rechazada dos veces y nocol con un grupo nuevo"},
  };
  for (const Semilla& s : semillas) Pasear(s);
}

// Seeds whose walk reaches the automatic organizer's runs in a numbering
// changed in the run window: the run saves in it and the course's groups are
// renamed with it, and a window closed without a run leaves the course's.
TEST(PaseoDelOrganizador, PendientesDeLasCorridas) {
  const Semilla semillas[] = {
      // "No colocados" after the numbering changed dealt again 48 placed
      // students it never named.
      {11, 39, "cambiar la numeración y organizar de nuevo"},
      // A run window whose numbering changed and whose run was refused.
      {41, 64, "cambiar la numeración sin run", {}, true, 3, 400},
  };
  for (const Semilla& s : semillas) Pasear(s);
}

// The kinds of step added later, one at a time: a writer killed at one of
// its system calls and the folder opened by grupos-org from its own working
// folder and from another, a writer on a full disk, a table removed.
TEST(PaseoDelOrganizador, EscriturasCortadasYTablasQueFaltan) {
  const Semilla semillas[] = {
      // The export killed while it rewrote the groups table in place: the
      // folder was left with neither the old table nor the new one.
      {1, 6, "exportar muerto al escribir grupos.dbf", {}, true, 2, 60, {"matar"}},
      // An import on a full disk: it says so, and the folder is as it was.
      {1, 6, "importar en un disco lleno", {}, true, 2, 60, {"disco lleno"}},
      // "No colocados" without tipgrup.dbf made it empty in silence and moved
      // the placed students; it is now refused by the table's name.
      {10, 18, "sin tipgrup.dbf, grupos-org nocol", {}, true, 2, 60, {"quitar tabla"}},
      // A subject kept by the grid's question after a deletion in a working
      // copy: the deposit, open in a folder since removed, was opened again
      // in this one, where there was none.
      {23, 8, "suprimir lo que las reglas guardan con el depósito en otra carpeta", {}, true, 2, 60, {"quitar tabla"}},
      // A placed course opened by the window without tipgrup.dbf: the
      // students keep their groups and the types count them without one, as
      // the window says; the types window opened on the course moves nobody.
      {37, 7, "sin tipgrup.dbf, abierta por la ventana", kSoloCorridas, true, 1, 60, {"quitar tabla"}},
      // A placed course opened by the window without asigcur.dbf: the course
      // has no subjects left, and its types in groups keep their divisions,
      // as the window says; nothing of them is lost.
      {37, 17, "sin asigcur.dbf, abierta por la ventana", kSoloCorridas, true, 1, 60, {"quitar tabla"}},
  };
  for (const Semilla& s : semillas) Pasear(s);
}

const std::set<std::string> kTecleos = {"insertar y dejar", "teclear tipos en grupos", "teclear alumnos",
                                        "teclear cursos"};
const std::set<std::string> kEdicionesCurso = {"maximo del curso",      "recuperar curso",        "invertir anular",
                                               "anular con asignatura", "nombres de asignaturas", "bloque optativas"};

// The kinds of step added later that type by hand: lines inserted and left,
// cells typed in the types-in-groups editor and the students' and courses'
// grids (good values and values the course does not allow), and the edits of
// a course that reach beyond their row: a maximum lowered, a course put
// back, the annulling buttons, the subject names window, optional blocks.
TEST(PaseoDelOrganizador, CeldasTecleadasYEdicionesDelCurso) {
  const Semilla semillas[] = {
      {7, 30, "celdas tecleadas y lineas insertadas y dejadas", {}, true, 2, 60, kTecleos},
      {6, 30, "maximos bajados, invertir anular, anular con asignatura, bloques", {}, true, 2, 60, kEdicionesCurso},
      {9, 30, "cursos recuperados y nombres de asignaturas", {}, true, 2, 60, kEdicionesCurso},
  };
  for (const Semilla& s : semillas) Pasear(s);
}

// Long walks of every kind, three courses of 400 students: each seed reaches
// a fault such a walk found, since mended.
TEST(PaseoDelOrganizador, TodasLasClasesConCursosGrandes) {
  const Semilla semillas[] = {
      // A course given another key (DESO3 becomes DESO5), then another
      // abbreviation (E3 becomes E3X), with no export between: the export
      // added E3X beside E3, its students still in course 3 with DESO5's
      // subjects, and the import brought back DESO3 with them.
      {19010, 212, "importar tras cambiar la clave y la abreviatura de un curso", {}, true, 3, 400, {}, true},
      // The types-in-groups editor took an empty division typed over "b"
      // (TEC, group B of DESO2): a fifth class of a subject with 4 divisions,
      // leaving 2 students of the group with no class of it.
      {21403, 270, "una division vaciada en el editor de tipos en grupos", {}, true, 3, 400, {}, true},
  };
  for (const Semilla& s : semillas) Pasear(s);
}

}  // namespace
}  // namespace vardes::intercambio
#endif
