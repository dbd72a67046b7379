// Every writer of the organizer killed at the system calls where it replaces
// what the data folder holds (the last ones of its write), then the folder
// opened by grupos-org from its own working folder and from another one that
// holds a folder of the same name: the folder is whole, as before or as
// after, nothing of the write is left, the other folder is untouched, and
// grupos-org opens it. bench_organizer --kill kills at every call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/organizer/apoyo/matar_organizador.h"
#include "tests/support/temp_dir.h"

namespace vardes::grupos::prueba {
namespace {

std::string Uno(const std::vector<std::string>& fallos) {
  std::string t;
  for (std::size_t i = 0; i < fallos.size() && i < 8; ++i) t += "\n  " + fallos[i];
  if (fallos.size() > 8) t += "\n  y " + std::to_string(fallos.size() - 8) + " más";
  return t;
}

class MatarEscritoresOrganizador : public ::testing::TestWithParam<std::size_t> {};

TEST_P(MatarEscritoresOrganizador, MuertoAlGuardarLaCarpetaQuedaEnteraYSeAbre) {
  const EscritorOrganizador e = EscritoresOrganizador().at(GetParam());
  SCOPED_TRACE(e.Nombre);
  if (e.Pendiente && !std::getenv("PASEO_PENDIENTES")) GTEST_SKIP() << e.Nombre << ": pendiente";
  test::TempDir dir;
  const fs::path base = dir.path() / "base";
  const std::string tnc = PrepararEscritor(e, base, 1, 40);
  const ResultadoMatarOrganizador r =
      MatarEnLlamadas(e, base, tnc, dir.path(), [](long total) { return Ultimas(total, 12); });
  EXPECT_FALSE(r.NadaQueEscribir) << r.Motivo;
  EXPECT_GE(r.Muertes, std::min<long>(12, r.Llamadas));
  EXPECT_TRUE(r.Fallos.empty()) << Uno(r.Fallos);
}

INSTANTIATE_TEST_SUITE_P(CadaEscritor, MatarEscritoresOrganizador,
                         ::testing::Range<std::size_t>(0, EscritoresOrganizador().size()));

// A grupos-org that cannot be started (gone, or half written while it is
// built again) opens nothing: the trial says so, and does not take what the
// dead write left, which no one has recovered, for a recovery that failed.
TEST(MatarEscritoresOrganizador, UnGruposOrgQueNoArrancaSeNombraSinJuzgarLaCarpeta) {
  std::vector<EscritorOrganizador> escritores = EscritoresOrganizador();
  const auto e = std::find_if(escritores.begin(), escritores.end(),
                              [](const EscritorOrganizador& x) { return x.Nombre == "Transformar"; });
  ASSERT_NE(e, escritores.end());
  test::TempDir dir;
  const fs::path base = dir.path() / "base";
  const std::string tnc = PrepararEscritor(*e, base, 1, 20);
  const fs::path sinPermiso = dir.path() / "sin-permiso";
  test::writeFileBytes(sinPermiso, "#!/bin/sh\n");
  struct Caso {
    const char* que;
    fs::path programa;
  };
  for (const Caso& c : {Caso{"no existe", dir.path() / "no-existe"}, Caso{"no es ejecutable", sinPermiso}}) {
    SCOPED_TRACE(c.que);
    const ResultadoMatarOrganizador r = MatarEnLlamadas(
        *e, base, tnc, dir.path() / "trabajo",
        [](long) {
          return std::vector<long>{1, 2};
        },
        c.programa);
    ASSERT_FALSE(r.Fallos.empty());
    EXPECT_NE(r.Fallos.front().find("grupos-org no se ha podido ejecutar"), std::string::npos) << Uno(r.Fallos);
    for (const std::string& f : r.Fallos) EXPECT_EQ(f.find("queda"), std::string::npos) << f;
  }
}

}  // namespace
}  // namespace vardes::grupos::prueba
