#pragma once
// A small school written as a data set, for the window tests: subjects MAT,
// LEN; groups 1A, 1B; teachers JPG, ANA; rooms A1, A2; four lines.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/archivo_datos.h"
#include "testing/synthetic_school.h"
#include "tests/core/claves_prueba.h"
#include "tests/entry/prueba_comprobacion.h"

namespace vardes::ui::prueba {

// Writes the school as "ESCUELA.DAT" in `carpeta`; with `lineaErronea` a fifth
// line names a group that does not exist.
inline std::filesystem::path EscribirEscuelaPequena(const std::filesystem::path& carpeta, bool lineaErronea = false) {
  auto m = vardes::prueba::ModeloBase(0, 0, 0);
  for (const char* g : {"1A", "1B"}) vardes::prueba::AnadirRecurso(*m, TipoRecurso::Grupo, g);
  for (const char* p : {"JPG", "ANA"}) vardes::prueba::AnadirRecurso(*m, TipoRecurso::Profe, p);
  for (const char* a : {"A1", "A2"}) vardes::prueba::AnadirRecurso(*m, TipoRecurso::Aula, a);
  vardes::prueba::DatosGrupo(m->ListaGrupos[0], "ESO", "1", "A");
  vardes::prueba::DatosGrupo(m->ListaGrupos[1], "ESO", "1", "B");
  std::vector<std::array<const char*, 4>> lineas = {
      {"MAT", "1A", "JPG", "A1"}, {"LEN", "1A", "ANA", "A2"}, {"MAT", "1B", "JPG", "A1"}, {"LEN", "1B", "ANA", "A2"}};
  if (lineaErronea) lineas.push_back({"MAT", "9Z", "JPG", "A1"});
  for (auto& l : lineas) {
    vardes::prueba::DatosLinea d;
    d.asig = l[0];
    d.grup = l[1];
    d.prof = l[2];
    d.aula = l[3];
    vardes::prueba::NuevaLinea(*m, d);
  }
  const std::filesystem::path p = carpeta / "ESCUELA.DAT";
  std::string error;
  EXPECT_TRUE(EscribirArchivoDatos(*m, p, &error)) << error;
  return p;
}

// A school of three groups, five teachers and three rooms with every session
// placed, `dias` days of `horas` periods; its first two groups share one hour
// in a connection.
inline std::unique_ptr<Modelo> EscuelaColocada(int horas, int dias = 5) {
  auto m = std::make_unique<Modelo>();
  EXPECT_TRUE(ReservarMemoria(*m));
  sintetica::OpcionesEscuela o;
  o.Grupos = 3;
  o.Profes = 5;
  o.Aulas = 3;
  o.Dias = dias;
  o.Horas = horas;
  o.HorarioCompleto = true;
  sintetica::ConstruirEscuela(*m, o);
  return m;
}

// A school of twelve groups with real names, six days of `horas` periods;
// with `colocada` every session placed; with `largos` codes of ten characters
// with accents.
inline std::unique_ptr<Modelo> EscuelaSeisDias(int horas, bool colocada = false, bool largos = false) {
  auto m = std::make_unique<Modelo>();
  EXPECT_TRUE(ReservarMemoria(*m));
  sintetica::OpcionesEscuela o;
  o.Grupos = 12;
  o.Profes = 18;
  o.Aulas = 12;
  o.Dias = 6;
  o.Horas = horas;
  o.NombresReales = true;
  o.HorarioCompleto = colocada;
  o.CodigosLargos = largos;
  sintetica::ConstruirEscuela(*m, o);
  return m;
}

}  // namespace vardes::ui::prueba
