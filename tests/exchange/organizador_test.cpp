// The organizer's road: a school year imported by the group organizer, its
// students placed into groups, exported to the exchange folder by the
// organizer's own export, and read back by the generator's import of the
// organizer's result.
#ifdef VARDES_CON_ORGANIZADOR
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "exchange/importar.h"
#include "organizer/exportar.h"
#include "organizer/importar.h"
#include "platform/dbf/table.h"
#include "tests/organizer/apoyo/centro_grupos.h"
#include "tests/support/temp_dir.h"

namespace vardes::intercambio {
namespace {

TEST(ImportarResultadoOrganizador, LineasDeLosGruposQueElOrganizadorExporta) {
  test::TempDir dir;
  const fs::path vtemp = dir / "VTEMP", datos = dir / "2024-25";
  grupos::prueba::OpcionesCentro o;
  o.Cursos = 2;
  o.AlumnosPorCurso = 50;
  grupos::prueba::EscribirCentro(vtemp, o);
  grupos::ImportarDatos(vtemp, datos);
  grupos::prueba::RepartirEnGrupos(datos);
  grupos::Exportar(datos, vtemp);

  const Importacion imp = LeerDatosGrupos(vtemp);
  ASSERT_TRUE(imp.asig.presente);
  ASSERT_FALSE(imp.asig.filas.empty());
  Configuracion cfg;
  test::TempDir programa;
  EscribirTablasTrabajo(imp, {5, 6, 0}, programa.path(), vtemp, cfg);
  // Every line names a group the import also brings, once per group, subject
  // and division; lines with hours get a session pattern.
  std::set<std::string> grupos;
  for (const Fila& f : imp.grup.filas) grupos.insert(ValorFila(f, "ABREV"));
  std::set<std::string> claves;
  int conHoras = 0, conectadas = 0;
  dbf::Table a(dbf::Table::resolve(programa / "asig.dbf"));
  for (a.first(); !a.eof(); a.next()) {
    const std::string grup = a.row().asString("GRUP"), ncon = a.row().asString("NCON");
    EXPECT_TRUE(grupos.count(grup)) << grup;
    EXPECT_TRUE(claves.insert(grup + "/" + a.row().asString("ASIG")).second || !ncon.empty());
    if (!a.row().asString("SESI").empty()) ++conHoras;
    if (!ncon.empty()) {
      ++conectadas;
      EXPECT_EQ(a.row().asString("SESICON"), a.row().asString("SESI"));
    }
  }
  EXPECT_GT(conHoras, 0);
  EXPECT_GT(conectadas, 0);  // the option subjects are connected across the groups
  // CONEX.DBF renumbered 1, 2, 3 ... by TNCCON, written back by the import.
  dbf::Table c(dbf::Table::resolve(vtemp / "CONEX.DBF"));
  c.setTag("TNCCON");
  std::map<std::string, long long> numero;
  long long ultimo = 0;
  for (c.first(); !c.eof(); c.next()) {
    const auto [it, nuevo] = numero.emplace(c.row().asString("TNCCON"), c.row().asInt("NCON"));
    if (nuevo) {
      EXPECT_EQ(it->second, ++ultimo);
    }
    EXPECT_EQ(it->second, c.row().asInt("NCON"));
  }
  EXPECT_GT(ultimo, 0);
}

}  // namespace
}  // namespace vardes::intercambio
#endif
