#pragma once
// The small school the vardes-gen tests run: six days of nine periods with
// ten-letter accented codes, three groups, written as a data set; and the
// data-set files read and written as the tests check them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/archivo_datos.h"
#include "core/colocacion.h"
#include "core/modelo.h"
#include "testing/escuela_factible.h"
#include "testing/synthetic_school.h"
#include "tests/apps/vardes-gen/orden_prueba.h"

namespace vardes::prueba {

inline std::unique_ptr<Modelo> LeerDatos(const std::filesystem::path& ruta) {
  auto m = NuevoModelo();
  EXPECT_TRUE(m);
  EXPECT_TRUE(LeerArchivoDatos(ruta, *m, {}, EstadoModelo::Nuevo).ok()) << ruta;
  return m;
}

inline void EscribirDatos(Modelo& m, const std::filesystem::path& ruta) {
  std::string error;
  ASSERT_TRUE(EscribirArchivoDatos(m, ruta, &error)) << error;
}

// The school's lines into `m`, never generated (no session).
inline void EscuelaPequena(Modelo& m) {
  sintetica::OpcionesEscuela o;
  o.Grupos = 3;
  o.Profes = 6;
  o.Aulas = 4;
  o.Dias = 6;
  o.Horas = 9;
  o.Sesiones = 3 * 30;
  o.Recreo = 3;
  o.CodigosLargos = true;
  o.Semilla = 4;
  sintetica::AjustarEscuelaFactible(m, sintetica::ConstruirEscuela(m, o));
  LimpiarSesiones(m, 1);
}

// The school written into `carpeta` and placed whole by a full run of
// vardes-gen (`c` keeps what it printed): the placed data set's path.
inline std::filesystem::path EscuelaPequenaColocada(const std::filesystem::path& carpeta, ComandoGen& c) {
  auto m = NuevoModelo();
  EscuelaPequena(*m);
  const std::filesystem::path escuela = carpeta / "escuela.DAT", colocada = carpeta / "colocada.DAT";
  EscribirDatos(*m, escuela);
  EXPECT_EQ(
      c.Ejecutar({escuela.string(), "--mode", "PonerTodas", "--seed", "3", "--no-warnings", "-o", colocada.string()}),
      SALIDA_HECHO)
      << c.errores;
  EXPECT_EQ(UltimaLinea(c.salida)["unplaced"], 0) << c.salida;
  return colocada;
}

}  // namespace vardes::prueba
