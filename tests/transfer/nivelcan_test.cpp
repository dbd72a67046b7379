// The delivered level table holds exactly the rows of its text list.
#include <gtest/gtest.h>

#include "platform/dbf/table.h"
#include "tests/transfer/apoyo.h"
#include "transfer/yedra/nivelcan.h"

namespace vardes::transfer::prueba {
namespace {

// Walks the list read by LeerListaNiveles and the rows of NIVELCAN.DBF in step, so order matters
// as well as content, then checks how the reader reports a bad line.
TEST(NivelcanTest, DeliveredTableMatchesItsList) {
  auto niveles = yedra::LeerListaNiveles(kDatos / "nivelcan.txt");
  ASSERT_FALSE(niveles.empty());
  dbf::Table t(kDatos / "NIVELCAN.DBF");
  std::size_t i = 0;
  // The index outlives the loop: the assertion inside stops a longer table before it reads past
  // the list, and the final comparison catches a shorter one.
  for (t.first(); !t.eof(); t.next(), ++i) {
    ASSERT_LT(i, niveles.size());
    EXPECT_EQ(t.field("X_OFERTAMATRIG").asInt(), niveles[i].clave);
    EXPECT_EQ(t.field("NIVEL_ABREV").asString(), niveles[i].abreviatura);
    EXPECT_EQ(t.field("NIVEL").asString(), niveles[i].nombre);
  }
  EXPECT_EQ(i, niveles.size());
}

TEST(NivelcanTest, MalformedListLineIsNamed) {
  test::TempDir d;
  test::writeFileBytes(d / "l.txt", "# comentario\n1;ESO;Secundaria\nsin clave\n");
  try {
    yedra::LeerListaNiveles(d / "l.txt");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos);
  }
}

}  // namespace
}  // namespace vardes::transfer::prueba
