// Every writer of the organizer on a full disk (its folders on a small file
// system of their own, with a few bytes free): it ends whole, or says there
// is no room left with the folders as they were and nothing of it left
// behind. bench_organizer --full-disk tries every 4 KiB of room.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/organizer/apoyo/matar_organizador.h"
#include "tests/support/temp_dir.h"

namespace vardes::grupos::prueba {
namespace {

class DiscoLlenoEscritoresOrganizador : public ::testing::TestWithParam<std::size_t> {};

TEST_P(DiscoLlenoEscritoresOrganizador, TerminaEnteroONoCambiaNada) {
  const EscritorOrganizador e = EscritoresOrganizador().at(GetParam());
  if (!e.Escribir) GTEST_SKIP() << "grupos-org: grupos_org_full_disk";
  if (!HayDiscosLlenos()) GTEST_SKIP() << "sin espacios de nombres de montaje";
  SCOPED_TRACE(e.Nombre);
  // A writer whose kill is not mended yet fails here too: pending with the kill trial's row.
  if (e.Pendiente && !std::getenv("PASEO_PENDIENTES")) GTEST_SKIP() << e.Nombre << ": pendiente";
  test::TempDir dir;
  const fs::path base = dir.path() / "base";
  const std::string tnc = PrepararEscritor(e, base, 1, 40);
  bool hecho = false;
  // 57344: an import's tables fit, and the disk fills as the groups are sized;
  // 61440: the students fill it.
  for (const long libres : {0L, 4096L, 12288L, 32768L, 57344L, 61440L, 98304L, 262144L, 1L << 20, 8L << 20}) {
    SCOPED_TRACE(libres);
    const ResultadoDiscoLleno r = EnDiscoLleno(e, base, tnc, dir.path(), libres);
    ASSERT_TRUE(r.Posible);
    ASSERT_FALSE(r.NadaQueEscribir);
    EXPECT_EQ(r.Fallo, "");
    hecho = r.Hecho;
    if (hecho) break;
  }
  EXPECT_TRUE(hecho) << "no termina ni con 8 MiB libres";
}

INSTANTIATE_TEST_SUITE_P(CadaEscritor, DiscoLlenoEscritoresOrganizador,
                         ::testing::Range<std::size_t>(0, EscritoresOrganizador().size()));

}  // namespace
}  // namespace vardes::grupos::prueba
