// A run's incidents reach the incidents table through its host.
#include <gtest/gtest.h>

#include "generation/entrada.h"
#include "tables/incidencias.h"
#include "tests/generation/apoyo_generacion.h"
#include "tests/support/temp_dir.h"

namespace vardes::prueba {
namespace {

// A run host with working tables, as the run window and vardes-gen are.
struct AnfitrionTablas : AnfitrionPrueba {
  explicit AnfitrionTablas(TDataMod& dm) : tablas(dm) {}
  void Incidencia(int nasig, const std::string& t) override {
    AnfitrionPrueba::Incidencia(nasig, t);
    AnadirIncidencia(tablas, nasig, t);
  }
  TDataMod& tablas;
};

TEST(Incidencias, UnaEjecucionConUnaIncidenciaDejaSuFilaEnInciden) {
  test::TempDir carpeta;
  TDataMod dm(carpeta.path());
  AnadirIncidencia(dm, 99, "de la ejecución anterior");
  // A line whose teacher is a set with no member: its sessions can go nowhere.
  Escenario e;
  const int l = e.Linea(e.Materia("MAT"), e.Grupo("1A"), VARIOS, -1, "2");
  e.Bloque(l);
  e.Bloque(l);
  e.Bloque(e.Linea(e.Materia("FIS"), e.Grupo("1A"), e.Profe("PEP")));
  AnfitrionTablas h(dm);
  Generador gen(e.m, h);
  PasosEntrada pasos;
  pasos.VaciarIncidencias = [&] { VaciarIncidencias(dm); };
  ASSERT_TRUE(EjecutarGeneracion(gen, ModoPonerNoColocadas, 1, pasos));
  gen.Ajustes.Ventana.TiempoParada = 0;
  gen.LeerParametros();
  gen.Ejecutar();
  // The entry emptied the rows of the run before; the run wrote one row for
  // the line, however often its sessions were tried.
  const std::vector<FilaIncidencia> filas = LeerIncidencias(dm);
  ASSERT_EQ(filas.size(), 1u);
  EXPECT_EQ(filas[0].NAsig, l);
  EXPECT_EQ(filas[0].Texto.rfind("Compruebe si el profesor de la asignatura MAT", 0), 0u) << filas[0].Texto;
  EXPECT_EQ(h.incidencias.size(), 1u);
}

}  // namespace
}  // namespace vardes::prueba
