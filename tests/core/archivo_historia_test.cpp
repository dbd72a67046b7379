// The recent-files list: a plain most-recent-first list without repeats.
#include <gtest/gtest.h>

#include "core/historia.h"

namespace vardes {
namespace {

std::vector<std::string> Tras(std::initializer_list<const char*> abiertos) {
  ListaHistoria h;
  for (const char* a : abiertos) ArchivarEnHistoria(h, a);
  return EntradasHistoria(h);
}

TEST(ArchivoHistoria, MostRecentFirstWithoutRepeats) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Tras({"a.dat"}), V({"a.dat"}));
  EXPECT_EQ(Tras({"a.dat", "a.dat"}), V({"a.dat"}));
  EXPECT_EQ(Tras({"a.dat", "b.dat", "A.DAT"}), V({"A.DAT", "b.dat"}));
  // Re-opening the second newest of five keeps the order of the others.
  EXPECT_EQ(Tras({"a.dat", "b.dat", "c.dat", "d.dat", "e.dat", "d.dat"}),
            V({"d.dat", "e.dat", "c.dat", "b.dat", "a.dat"}));
  // The oldest falls out of a full list.
  EXPECT_EQ(Tras({"a.dat", "b.dat", "c.dat", "d.dat", "e.dat", "f.dat"}),
            V({"f.dat", "e.dat", "d.dat", "c.dat", "b.dat"}));
  // Only ".DAT" files are filed: a kept state or an empty name is not.
  EXPECT_EQ(Tras({"a.dat", "a.V03", ""}), V({"a.dat"}));
}

TEST(ArchivoHistoria, EntryFiveIsLeftAlone) {
  ListaHistoria h;
  h[5] = "x.dat";
  ArchivarEnHistoria(h, "x.dat");
  EXPECT_EQ(h[5], "x.dat");
  EXPECT_EQ(h[4], "x.dat");
}

TEST(ArchivoHistoria, NamesCompareWithoutCase) {
  EXPECT_TRUE(MismoNombreArchivo("/Datos/AÑO.DAT", "/datos/año.dat"));
  EXPECT_FALSE(MismoNombreArchivo("/datos/a.dat", "/datos/b.dat"));
  EXPECT_TRUE(MismoNombreArchivo("/\xD0\x96/X.dat", "/\xD0\x96/x.DAT"));
  EXPECT_FALSE(MismoNombreArchivo("/\xD0\x96/x.dat", "/\xD0\xB6/x.dat"));
}

}  // namespace
}  // namespace vardes
