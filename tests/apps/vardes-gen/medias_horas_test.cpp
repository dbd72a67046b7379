// A placed school saved with "Usar medias horas" switched on after its
// sessions were built in whole hours: every mode's reorganisation builds the
// sessions in half hours and keeps every class in its cells; nothing is
// taken out, and the run has nothing to search.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "core/colocacion.h"
#include "core/modelo.h"
#include "tests/apps/vardes-gen/escuela_prueba.h"
#include "tests/apps/vardes-gen/orden_prueba.h"
#include "tests/core/modelo_prueba.h"
#include "tests/support/temp_dir.h"

namespace vardes::prueba {
namespace {

namespace fs = std::filesystem;

TEST(RestriccionesSobreColocadas, MediasHorasEnVardesGenConservaElHorario) {
  test::TempDir dir;
  ComandoGen c;
  auto g = LeerDatos(EscuelaPequenaColocada(dir.path(), c));
  const auto antes = CeldasPorLinea(*g);
  const int sesiones = ContarSesiones(*g).Sesiones;
  g->MediasHoras = 1;
  const fs::path medias = dir.path() / "medias.DAT";
  EscribirDatos(*g, medias);
  for (const char* modo : {"PonerNoColocadas", "MoverMarcadas"}) {
    SCOPED_TRACE(modo);
    const fs::path salida = dir.path() / (std::string(modo) + ".DAT");
    ASSERT_EQ(c.Ejecutar({medias.string(), "--mode", modo, "--seed", "5", "-o", salida.string()}), SALIDA_HECHO)
        << c.errores;
    const nlohmann::json j = UltimaLinea(c.salida);
    EXPECT_EQ(j["unplaced"], 0) << c.salida;
    EXPECT_EQ(j["sessions"], 2 * sesiones) << c.salida;
    EXPECT_EQ(j["searches"], 0) << c.salida;
    EXPECT_EQ(c.salida.find("Se han quitado"), std::string::npos) << c.salida;
    EXPECT_EQ(CeldasPorLinea(*LeerDatos(salida)), antes);
  }
}

}  // namespace
}  // namespace vardes::prueba
