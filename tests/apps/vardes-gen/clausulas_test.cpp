// What vardes-gen's JSON line says of the rules a run leaves broken: the
// counts the solution window's lists "No cumplen prohib.", "No cumplen
// prefer." and "No cumplen alter." give, so that a run that leaves sessions
// on forbidden cells (prohibitions off, a fixed session) or breaks a clause
// of the whole week says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "core/colocacion.h"
#include "core/modelo.h"
#include "core/preferencias.h"
#include "generation/bloques.h"
#include "tests/apps/vardes-gen/escuela_prueba.h"
#include "tests/apps/vardes-gen/orden_prueba.h"
#include "tests/support/temp_dir.h"

namespace vardes::prueba {
namespace {

namespace fs = std::filesystem;

// The placed blocks with a cell of their span forbidden ('x' or 'z') to
// their line, group, teacher or room, read from the availability strings
// (the school's codes have no clauses).
int EnCeldasProhibidas(const Modelo& m) {
  int n = 0;
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    const TSesion& x = m.ListaSesiones[i];
    if (!SesionReal(x) || x.Inicio < 0 || x.PosBloque > 0) continue;
    const char* cuadros[4] = {m.ListaAsig[x.IndAsig].Cuadro,
                              GrupoEfectivo(x) >= 0 ? m.ListaGrupos[GrupoEfectivo(x)].Cuadro : nullptr,
                              ProfesorEfectivo(x) >= 0 ? m.ListaProfes[ProfesorEfectivo(x)].Cuadro : nullptr,
                              AulaEfectiva(x) >= 0 ? m.ListaAulas[AulaEfectiva(x)].Cuadro : nullptr};
    bool prohibida = false;
    for (int c = x.Inicio; c < x.Inicio + LongitudComprobada(m, x); ++c)
      for (const char* q : cuadros) prohibida = prohibida || (q && (q[c] == 'x' || q[c] == 'z'));
    n += prohibida;
  }
  return n;
}

TEST(ClausulasEnCadaCelda, ElJsonDaLasCuentasDeLasListas) {
  test::TempDir dir;
  ComandoGen c;
  const fs::path todas = EscuelaPequenaColocada(dir.path(), c);
  nlohmann::json j = UltimaLinea(c.salida);
  EXPECT_EQ(j["not_meeting"]["prohibitions"], 0) << c.salida;

  // A fixed session of the first group left on a cell its group forbids,
  // and a run that respects no prohibitions: the session stays where it is.
  auto g = LeerDatos(todas);
  int fija = -1;
  for (int i = 0; i <= g->UltimaSesion && fija < 0; ++i) {
    const TSesion& x = g->ListaSesiones[i];
    if (SesionReal(x) && x.Inicio >= 0 && x.Siguiente == i && x.IndGrupo == 0) fija = i;
  }
  ASSERT_GE(fija, 0);
  TSesion& x = g->ListaSesiones[fija];
  x.Marcas |= MARCA_FIJA;
  for (int k = 0; k < x.Duracion; ++k) g->ListaGrupos[0].Cuadro[x.Inicio + k] = 'x';
  const fs::path prohibida = dir.path() / "prohibida.DAT", salida = dir.path() / "salida.DAT";
  EscribirDatos(*g, prohibida);
  ASSERT_EQ(c.Ejecutar({prohibida.string(), "--mode", "MoverNoCondic", "--seed", "5", "--condition", "prohibitions=0",
                        "-o", salida.string()}),
            SALIDA_HECHO)
      << c.errores;
  j = UltimaLinea(c.salida);
  const int contadas = EnCeldasProhibidas(*LeerDatos(salida));
  EXPECT_GE(contadas, 1);
  EXPECT_EQ(j["not_meeting"]["prohibitions"], contadas) << c.salida;
  EXPECT_TRUE(j["not_meeting"]["preferences"].is_number()) << c.salida;
  EXPECT_TRUE(j["not_meeting"]["alternation"].is_number()) << c.salida;
  EXPECT_NE(c.salida.find("no cumplen prohib.: " + std::to_string(contadas)), std::string::npos) << c.salida;

  // A clause of the whole week that the fixed session breaks with its
  // group's other classes at that hour: the hour free on every day.
  auto h = LeerDatos(todas);
  TSesion& y = h->ListaSesiones[fija];
  y.Marcas |= MARCA_FIJA;
  const int hora = (y.Inicio % h->CeldasDia()) / 2;
  std::string texto = "6z(" + std::to_string(hora) + "," + std::to_string(hora + 1) + ")";
  TextoAPref(h->ListaGrupos[0].Pref, texto, h->Dias, h->Horas);
  const fs::path clausula = dir.path() / "clausula.DAT";
  EscribirDatos(*h, clausula);
  ASSERT_EQ(c.Ejecutar({clausula.string(), "--mode", "MoverMarcadas", "--seed", "5", "-o", salida.string()}),
            SALIDA_HECHO)
      << c.errores;
  j = UltimaLinea(c.salida);
  EXPECT_GE(j["not_meeting"]["prohibitions"], 1) << c.salida;
  EXPECT_GE(j["score"]["special_clauses"], 1.0) << c.salida;
}

// A block left across a new cut of the day (the cuts changed after the run)
// is counted with the prohibitions by the run that follows, as its list
// shows it.
TEST(ClausulasEnCadaCelda, UnBloqueSobreUnCorteCuentaComoProhibicion) {
  test::TempDir dir;
  ComandoGen c;
  auto g = LeerDatos(EscuelaPequenaColocada(dir.path(), c));
  int bloque = -1;
  for (int i = 0; i <= g->UltimaSesion && bloque < 0; ++i) {
    const TSesion& x = g->ListaSesiones[i];
    if (SesionReal(x) && x.Inicio >= 0 && x.PosBloque == 0 && LongitudComprobada(*g, x) >= 4) bloque = i;
  }
  ASSERT_GE(bloque, 0) << "a placed block of two hours or more";
  std::fill(std::begin(g->Cortes), std::end(g->Cortes), 0);
  g->Cortes[0] = (g->ListaSesiones[bloque].Inicio % g->CeldasDia()) / 2 + 1;
  const fs::path cortada = dir.path() / "cortada.DAT", salida = dir.path() / "salida.DAT";
  EscribirDatos(*g, cortada);
  ASSERT_EQ(c.Ejecutar({cortada.string(), "--mode", "PonerNoColocadas", "--seed", "5", "-o", salida.string()}),
            SALIDA_HECHO)
      << c.errores;
  EXPECT_GE(UltimaLinea(c.salida)["not_meeting"]["prohibitions"], 1) << c.salida;
  EXPECT_NE(c.salida.find("no cumplen prohib.: "), std::string::npos) << c.salida;
}

}  // namespace
}  // namespace vardes::prueba
