// Every writer of the organizer killed at the system calls where it replaces
// what the data folder holds (the last ones of its write), then the folder
// opened by grupos-org from its own working folder and from another one that
// holds a folder of the same name: the folder is whole, as before or as
// after, nothing of the write is left, the other folder is untouched, and
// grupos-org opens it. bench_organizer --kill kills at every call.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vardes::grupos::prueba
