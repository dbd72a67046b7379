// Curriculum templates: which folders are templates, creating one keeps what
// it holds, names that cannot be folders are refused, and the delivered
// templates read back as the curriculum they were written from.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "platform/dbf/production_index.h"
#include "platform/dbf/table.h"
#include "platform/paths.h"
#include "setup/plantillas.h"
#include "tests/setup/etiquetas_mdx.h"
#include "tests/support/temp_dir.h"
#include "tests/tables/entorno_tablas.h"

using namespace vardes;
using namespace vardes::setup;
namespace fs = std::filesystem;

namespace {

// Tests curriculum templates, which are folders of tables under "Plantillas" in the program
// folder. The fixture writes the base tables straight into that folder, and the tests then list,
// choose, create and repoint templates beside them. A created template takes from the base the
// tables it lacks, so the base must be there before CrearPlantilla is called. The
// PlantillasEntregadas tests do without the fixture and read the delivered data itself, checking
// its contents and its indexes.
struct Plantillas : prueba::EntornoTablas {
  fs::path base;
  void SetUp() override {
    EntornoTablas::SetUp();
    base = programa / "Plantillas";
    EscribirTablasBase(base);
  }
};

TEST_F(Plantillas, OnlyPlainWritableFoldersAreTemplates) {
  for (const char* n : {"general", "FP", ".oculta", "solo_lectura"}) fs::create_directories(base / n);
  ::chmod((base / "solo_lectura").c_str(), 0555);
  std::ofstream(base / "fichero.txt") << "x";
  // The link leads to FP, a valid template, and is still left out: a template must be a folder of
  // its own, not a link to one.
  fs::create_directory_symlink(base / "FP", base / "enlace");
  // The list is taken while the folder is read-only, and its mode is put back before anything is
  // checked.
  const auto lista = ListarPlantillas(programa);
  ::chmod((base / "solo_lectura").c_str(), 0755);
  std::vector<std::string> esperada{"FP", "general"};
  // The name sorts after "general", so adding it at the end keeps the expected list in order.
  if (::geteuid() == 0) esperada.push_back("solo_lectura");  // root may write everywhere
  EXPECT_EQ(lista, esperada);
}

TEST_F(Plantillas, TheCurrentTemplateIsTheSavedOneWhenListedElseTheFirst) {
  const std::vector<std::string> lista{"ESO", "general"};
  // The saved name is matched without regard to case, and the answer is the spelling in the list,
  // not the saved one.
  EXPECT_EQ(PlantillaElegida(lista, "GENERAL"), "general");
  EXPECT_EQ(PlantillaElegida(lista, "borrada"), "ESO");
  EXPECT_EQ(PlantillaElegida({}, "general"), "");
}

TEST_F(Plantillas, CreatingKeepsFilesAndCopiesOnlyMissingBaseTables) {
  EscribirPlantilla(base / "ciencias", CurriculoGeneral());
  // One table is removed from a filled template, so a single call must both keep the names table
  // and supply the courses table.
  fs::remove(base / "ciencias" / "NivCurPl.dbf");
  std::string error;
  ASSERT_TRUE(CrearPlantilla(programa, "ciencias", &error)) << error;
  // The subject names stay; the missing course table comes from the base (empty).
  const Curriculo c = LeerPlantilla(base / "ciencias");
  EXPECT_EQ(c.Nombres.size(), CurriculoGeneral().Nombres.size());
  EXPECT_TRUE(c.Cursos.empty());
  ASSERT_TRUE(CrearPlantilla(programa, "Nueva plantilla", &error)) << error;
  EXPECT_TRUE(LeerPlantilla(base / "Nueva plantilla").Nombres.empty());
  // Capitals sort before small letters, so "Nueva plantilla" comes ahead of "ciencias".
  EXPECT_EQ(ListarPlantillas(programa), (std::vector<std::string>{"Nueva plantilla", "ciencias"}));
}

TEST_F(Plantillas, NamesThatCannotBeFoldersAreRefused) {
  for (const std::string& n :
       std::vector<std::string>{"", "  ", "..", ".", "a/b", "..\\x", ".oculta", std::string(41, 'a')}) {
    std::string error;
    EXPECT_FALSE(CrearPlantilla(programa, n, &error)) << n;
    EXPECT_FALSE(error.empty()) << n;
  }
  EXPECT_TRUE(ListarPlantillas(programa).empty());
  // The ñ takes two bytes in UTF-8, so with the 38 letters the name is 40 bytes long and accepted,
  // while the 41 letters above are refused.
  EXPECT_TRUE(CrearPlantilla(programa, std::string(38, 'a') + "ñ"));  // 40 characters
}

TEST_F(Plantillas, RepointingClosesTheTemplateTables) {
  EscribirPlantilla(base / "general", CurriculoGeneral());
  ApuntarPlantilla(*dm, "general");
  dm->TablaNivCurPl.Open();
  EXPECT_EQ(dm->TablaNivCurPl->recordCount(), 6);
  ASSERT_TRUE(CrearPlantilla(programa, "vacia"));
  ApuntarPlantilla(*dm, "vacia");
  // The table was open on "general" with its 6 courses. Left open, it would go on serving those
  // rows, so repointing closes it and the next Open reads the empty template.
  EXPECT_FALSE(dm->TablaNivCurPl.Active());
  dm->TablaNivCurPl.Open();
  EXPECT_EQ(dm->TablaNivCurPl->recordCount(), 0);
}

TEST(PlantillasEntregadas, ReadBackAsTheCurriculumTheyWereWrittenFrom) {
  const fs::path datos = fs::path(VARDES_DATA) / "Plantillas";
  for (const char* t : {"NomAsgpl.dbf", "NivCurPl.dbf", "AsigCurPl.DBF"}) {
    dbf::Table base(datos / t);
    // New templates start as copies of these tables, so a row left here would turn up in each of
    // them.
    EXPECT_EQ(base.recordCount(), 0) << t;
  }
  const Curriculo leido = LeerPlantilla(datos / "general");
  const Curriculo& c = CurriculoGeneral();
  ASSERT_EQ(leido.Nombres.size(), c.Nombres.size());
  for (std::size_t i = 0; i < c.Nombres.size(); ++i) {
    EXPECT_EQ(leido.Nombres[i].Abrev, c.Nombres[i].Abrev);
    EXPECT_EQ(leido.Nombres[i].Abrev8, c.Nombres[i].Abrev8);
    EXPECT_EQ(leido.Nombres[i].Nombre, c.Nombres[i].Nombre);
  }
  std::vector<std::string> cursos;
  for (const CursoPlantilla& k : leido.Cursos) {
    cursos.push_back(k.Nivel + k.Curso);
    int horas = 0;
    for (const MateriaCurso& mc : k.Materias) {
      EXPECT_TRUE(mc.Bloque == 'C' || mc.Bloque == 'O');
      // Sessions has one entry per hour, so a subject of 4 hours needs 4. An NHoras that is not a
      // number makes stoi throw, which fails the test.
      EXPECT_EQ(mc.Sesiones.size(), static_cast<std::size_t>(std::stoi(mc.NHoras)));
      // Every subject of a course has a name in the template.
      EXPECT_TRUE(std::any_of(c.Nombres.begin(), c.Nombres.end(), [&](const AsignaturaPlantilla& a) {
        return a.Abrev == mc.Abrev;
      })) << mc.Abrev;
      // Subjects of block O are left out of the sum, so the minimum of 10 hours has to be reached
      // by block C alone.
      if (mc.Bloque == 'C') horas += std::stoi(mc.NHoras);
    }
    EXPECT_GE(horas, 10) << k.Nivel << k.Curso;  // the common core of a week
  }
  EXPECT_EQ(cursos, (std::vector<std::string>{"BAC1", "BAC2", "ESO1", "ESO2", "ESO3", "ESO4"}));
}

// Every delivered template table, the base ones and those of "general", has its
// production index with the tags of its layout, whole and agreeing with it; a
// new template takes them along with the base tables.
TEST(PlantillasEntregadas, EveryTableHasItsProductionIndex) {
  const fs::path datos = fs::path(VARDES_DATA) / "Plantillas";
  const std::vector<std::pair<std::string, std::vector<std::string>>> tablas = {
      {"NomAsgpl", {"N", "ABREV", "ABREV8", "NOMBRE"}},
      {"NivCurPl", {"NIVCUR"}},
      {"AsigCurPl", {"ABREV", "NIVCUR", "N", "BLOQUE", "NHORAS", "SESIONES"}}};
  for (const fs::path& carpeta : {datos, datos / "general"}) {
    for (const auto& [tabla, tags] : tablas) {
      SCOPED_TRACE(carpeta.filename().string() + "/" + tabla);
      // The delivered names differ in case, as in NomAsgpl.dbf and AsigCurPl.DBF, so they are
      // looked up without regard to it.
      const auto dbf = paths::findNoCase(carpeta, tabla + ".dbf");
      const auto mdx = paths::findNoCase(carpeta, tabla + ".mdx");
      ASSERT_TRUE(dbf && mdx);
      // Byte 28 of a dBASE header is the flag for a production index; with 1, a program opening
      // the table expects the .mdx beside it.
      EXPECT_EQ(test::readFileBytes(*dbf)[28], 1);
      EXPECT_EQ(test::EtiquetasMdx(*mdx), tags);
      // The index is checked against the table's own record count, so an index built before rows
      // were added or removed is caught.
      EXPECT_NO_THROW(
          dbf::detail::checkProductionIndex(*mdx, static_cast<std::uint32_t>(dbf::Table(*dbf).recordCount())));
    }
  }
  // The new template is made in a temporary copy, so the delivered folder is not written to.
  test::TempDir programa;
  fs::copy(datos, programa / "Plantillas", fs::copy_options::recursive);
  ASSERT_TRUE(CrearPlantilla(programa.path(), "ciclos"));
  for (const char* f : {"NomAsgpl.dbf", "NomAsgpl.mdx", "NivCurPl.mdx", "AsigCurPl.MDX"})
    EXPECT_TRUE(paths::findNoCase(programa / "Plantillas" / "ciclos", f)) << f;
}

}  // namespace
