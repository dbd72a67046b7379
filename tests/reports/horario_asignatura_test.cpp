// The subject timetable: its rows and entries from the placed sessions, the
// table horarioasig.dbf, and the report with every day of the week; and the
// printed list of a run's incidents.
#include <gtest/gtest.h>

#include <string>

#include "platform/dbf/table.h"
#include "reports/horario_asignatura.h"
#include "reports/listas_datos.h"
#include "reports/metricas.h"
#include "tables/incidencias.h"
#include "tests/reports/entorno_informes.h"
#include "tests/solution/escuela_solucion.h"

namespace vardes::prueba {
namespace {

using informes::HorarioAsignatura;

struct HorarioAsig : EntornoInformes {
  EscuelaSolucion s;
  informes::MetricasAproximadas medidor;
};

TEST_F(HorarioAsig, RowsPerHourAndOneEntryPerClassWithItsGroupAndRoom) {
  // A second REL class at the same time: PEP teaches REL to 1A and 1B on Friday hour 1.
  const HorarioAsignatura h = informes::ConstruirHorarioAsignatura(s.m, s.cfg, s.rel);
  ASSERT_EQ(h.Filas.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(h.Filas[static_cast<std::size_t>(i)].N, 2 * i);
    EXPECT_EQ(h.Filas[static_cast<std::size_t>(i)].Hora, std::to_string(i + 1));
  }
  EXPECT_EQ(h.Filas[0].Dias[4], "Jos\xE9 P\xE9rez (1A)\r\nJos\xE9 P\xE9rez (1B)\r\n");
  EXPECT_EQ(h.MaxCelda, 2);
  // MAT: a two-hour block in room A1 from Monday hour 1; a reassigned ING prints the reassigned teacher.
  const HorarioAsignatura mat = informes::ConstruirHorarioAsignatura(s.m, s.cfg, s.mat);
  EXPECT_EQ(mat.Filas[0].Dias[0], "Jos\xE9 P\xE9rez (1A-A1)\r\n");
  const HorarioAsignatura ing = informes::ConstruirHorarioAsignatura(s.m, s.cfg, s.ing);
  EXPECT_EQ(ing.Filas[0].Dias[1], "Ana Gil (1A)\r\n");
  // An unplaced subject: rows without entries.
  const HorarioAsignatura ef = informes::ConstruirHorarioAsignatura(s.m, s.cfg, s.ef);
  EXPECT_EQ(ef.MaxCelda, 0);
  EXPECT_TRUE(ef.Filas[0].Dias[0].empty());
}

TEST_F(HorarioAsig, TheTableIsWrittenAnewAndTheReportPrintsEveryDay) {
  text::copyToField(s.m.ListaNomAsg[s.rel].Nombre, text::utf8ToCp1252("Religión"));
  const HorarioAsignatura h = informes::ConstruirHorarioAsignatura(s.m, s.cfg, s.rel);
  std::string error;
  ASSERT_TRUE(informes::EscribirTablaHorarioAsig(programa, h, &error)) << error;
  ASSERT_TRUE(informes::EscribirTablaHorarioAsig(programa, h, &error)) << error;  // replaced, not appended
  {
    dbf::Table t(programa / "horarioasig.dbf");
    t.setTag("N");
    int filas = 0;
    for (t.first(); !t.eof(); t.next()) ++filas;
    EXPECT_EQ(filas, 6);
    t.first();
    EXPECT_EQ(t.field("DIA5").asString(), h.Filas[0].Dias[4]);
  }
  // A six-day week prints its sixth day too.
  text::copyToField(s.cfg.NombresDias[5], "SABADO");
  const informes::Documento d = informes::InformeHorarioAsignatura(s.cfg, Entorno(medidor), h, 6);
  ASSERT_EQ(d.Paginas.size(), 1u);
  EXPECT_TRUE(Contiene(d, "HORARIO - Religión"));
  EXPECT_TRUE(Contiene(d, "SABADO"));
  // The two entries of the cell, one under the other.
  const auto a = Todos(d, "José Pérez (1A)"), b = Todos(d, "José Pérez (1B)");
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NEAR(a[0]->Caja.x, b[0]->Caja.x, 1e-9);
  EXPECT_GE(b[0]->Caja.y, a[0]->Caja.Abajo() - 1e-9);
  EXPECT_DOUBLE_EQ(d.AnchoPapel, 297);
}

TEST_F(HorarioAsig, TheIncidentsOfARunPrintAsAListAndNoneGiveNoPages) {
  VaciarIncidencias(*dm);
  EXPECT_TRUE(informes::ListaIncidencias(Entorno(medidor), {}, *dm).Paginas.empty());
  AnadirIncidencia(*dm, 7, "Ningún profesor libre para MAT 1A");
  AnadirIncidencia(*dm, 3, "Ningún profesor libre para LEN 2B");
  const informes::Documento d = informes::ListaIncidencias(Entorno(medidor), {}, *dm);
  ASSERT_EQ(d.Paginas.size(), 1u);
  const auto t = TextosPagina(d, 0);
  const auto a = std::find(t.begin(), t.end(), "Ningún profesor libre para LEN 2B");
  const auto b = std::find(t.begin(), t.end(), "Ningún profesor libre para MAT 1A");
  ASSERT_NE(a, t.end());
  ASSERT_NE(b, t.end());
  EXPECT_LT(a, b);  // in line order
  EXPECT_TRUE(Contiene(d, "Lista de incidencias"));
}

}  // namespace
}  // namespace vardes::prueba
