// The incidents table: emptied at the entry, one row per subject line, read
// in line order.
#include <gtest/gtest.h>

#include "platform/dbf/table.h"
#include "platform/paths.h"
#include "tables/incidencias.h"
#include "tests/support/temp_dir.h"

namespace vardes {
namespace {

TEST(Incidencias, OneRowPerLineInLineOrderUntilEmptied) {
  test::TempDir carpeta;
  TDataMod dm(carpeta.path());
  // No table yet: the first row makes it from its definition.
  EXPECT_TRUE(AnadirIncidencia(dm, 7, "No hay suficientes profesores para la conexi\xC3\xB3n 3."));
  EXPECT_TRUE(AnadirIncidencia(dm, 2, "Compruebe si el profesor de la asignatura MAT es correcto."));
  // A second incident of a line is not written.
  EXPECT_FALSE(AnadirIncidencia(dm, 7, "otra"));
  EXPECT_EQ(LeerIncidencias(dm),
            (std::vector<FilaIncidencia>{{2, "Compruebe si el profesor de la asignatura MAT es correcto."},
                                         {7, "No hay suficientes profesores para la conexi\xC3\xB3n 3."}}));
  // At rest the text is Windows-1252 (the file's first row is line 7's), and
  // a long one is cut to its column.
  {
    dbf::Table t(*paths::findNoCase(carpeta.path(), "inciden.dbf"));
    t.first();
    EXPECT_EQ(t.field("NASIG").asInt(), 7);
    EXPECT_NE(t.field("TEXTO").asString().find("conexi\xF3n 3."), std::string::npos);
  }
  EXPECT_TRUE(AnadirIncidencia(dm, 9, std::string(250, 'a')));
  EXPECT_EQ(LeerIncidencias(dm).back().Texto, std::string(MAX_TEXTO_INCIDENCIA, 'a'));

  VaciarIncidencias(dm);
  EXPECT_TRUE(LeerIncidencias(dm).empty());
  EXPECT_TRUE(AnadirIncidencia(dm, 7, "de nuevo"));
  EXPECT_EQ(LeerIncidencias(dm).size(), 1u);
}

}  // namespace
}  // namespace vardes
