// The organizer's walk with fixed seeds: one organizer for a morning, every
// step of the organizer in the order the seed draws, the data folder checked
// whole after each, no student placed moved by a step that does not name it,
// and each export compared with the tables and read by the generator's import.
// bench_organizer --walk walks any length and seed.
#ifdef VARDES_CON_ORGANIZADOR
#include <gtest/gtest.h>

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
};

void Pasear(const Semilla& s) {
  SCOPED_TRACE(testing::Message() << "semilla " << s.Numero << ": " << s.Que);
  test::TempDir dir;
  grupos::prueba::OpcionesPaseo o;
  o.Semilla = s.Numero;
  o.Pasos = s.Pasos;
  o.Omitir = s.Omitir;
  o.CambiarNumeracion = s.CambiarNumeracion;
  o.ImportarEnGenerador = ImportarResultadoOrganizador;
  const grupos::prueba::ResultadoPaseo r = grupos::prueba::Pasear(dir.path(), o);
  EXPECT_EQ(r.Fallo, "") << "semilla " << s.Numero << ", paso " << r.Pasos << ": " << r.PasoFallido;
  EXPECT_EQ(r.Pasos, s.Pasos);
}

// Steps that left out kinds of step reach their fault sooner than a whole walk.
const std::set<std::string> kSinEdiciones = {"asignatura del curso", "curso", "numeros del curso"};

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
  };
  for (const Semilla& s : semillas) Pasear(s);
}

// Seeds whose walk reaches faults of the automatic organizer's runs. Pending:
// a run saved in another numbering now renames the course's groups, and the
// walk still reads the groups in the numbering it chose, so it takes the
// renamed students for moved ones.
TEST(PaseoDelOrganizador, PendientesDeLasCorridas) {
  const Semilla semillas[] = {
      // The numbering changed in the run window: "No colocados" deals again
      // 48 placed students it never named (the numbering is not the course's).
      {11, 39, "cambiar la numeración y organizar de nuevo"},
  };
  GTEST_SKIP() << "pendiente: el paseo lee los grupos en la numeración que eligió";
  for (const Semilla& s : semillas) Pasear(s);
}

}  // namespace
}  // namespace vardes::intercambio
#endif
