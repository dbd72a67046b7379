// The full check and the pre-generation checks on data sets held in memory.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/comprobaciones_previas.h"
#include "entry/entorno_previas.h"
#include "prueba_comprobacion.h"

namespace vardes::prueba {
namespace {

// Checks whole models with ComprobarDatos and then with the checks that Numerar runs before
// numbering, and compares the rows left in the error list. Headings carry line -1, so filtering by
// position leaves the faults and warnings. Previas joins model, environment and checks for the
// second half, where a callback stands in for the user's answer and the result of Numerar tells
// whether the run went on.
std::vector<FilaError> ConPosicion(const ListaErrores& e) {
  std::vector<FilaError> v;
  for (const FilaError& f : e.Filas())
    if (f.Linea >= 0) v.push_back(f);
  return v;
}

TEST(ComprobarDatos, CleanDataWriteNoFaultRow) {
  Comprobado c;
  c.datos.CambiosPendientes = 1;
  EXPECT_EQ(c.datos.ComprobarDatos(), 0);
  EXPECT_TRUE(ConPosicion(c.errores).empty());
  // One heading for each of the six tables, and nothing else.
  EXPECT_EQ(c.errores.Filas().size(), 6u);
  EXPECT_EQ(c.datos.CambiosPendientes, 0);
  EXPECT_EQ(c.m->DatosModificados, 1);
}

TEST(ComprobarDatos, EmptiesTheListFirst) {
  Comprobado c;
  // This stale fault would leave HayErrores set if the list were not emptied before checking.
  c.errores.AnadirError("Nº 1 sin abreviatura", "PROFES", 0, -1);
  EXPECT_EQ(c.datos.ComprobarDatos(), 0);
  EXPECT_EQ(c.m->HayErrores, 0);
}

// The teachers' fault stays counted however clean the tables checked after.
TEST(ComprobarDatos, AnEarlyFaultIsNotHiddenByLaterChecks) {
  Comprobado c;
  c.datos.CambiosPendientes = 1;
  c.m->ListaProfes[1].Abrev[0] = 0;
  EXPECT_EQ(c.datos.ComprobarDatos(), 1);
  const std::vector<FilaError> esperadas = {{"Nº 2 sin abreviatura", "PROFES", 1, -1}};
  EXPECT_EQ(ConPosicion(c.errores), esperadas);
  EXPECT_EQ(c.m->HayErrores, 1);
  // Pending changes are cleared when the data pass, as in the clean case; with a fault they stay.
  EXPECT_EQ(c.datos.CambiosPendientes, 1);
}

TEST(ComprobarDatos, OffChecksNothing) {
  Comprobado c;
  c.m->ComprobacionActiva = 0;
  c.m->ListaNomAsg[0].Pond = 0;
  EXPECT_EQ(c.datos.ComprobarDatos(), 0);
  EXPECT_TRUE(c.errores.Filas().empty());
}

// Keys are assigned and the subjects-of-teachers row the indeterminate
// teacher lacks is added, then checked.
TEST(ComprobarDatos, CompletesTheSubjectsOfTeachers) {
  Comprobado c;
  Preparacion p;
  // Prep and ClavesPendientes together let ComprobarDatos assign the keys, which the test then
  // finds in ListaClavesAsig.
  c.datos.Prep = &p;
  c.m->ClavesPendientes = 1;
  DatosLinea d;
  d.prof = "*";
  d.grup = "G2";
  NuevaLinea(*c.m, d);
  EXPECT_EQ(c.datos.ComprobarDatos(), 1);
  EXPECT_EQ(c.m->NumAsigProf, 1);
  ASSERT_NE(c.m->ListaClavesAsig, nullptr);
  // The lines are checked before the missing row is added, so the first fault is still written.
  // The new row has no groups and no teacher, which gives the other three: 0 groups placed against
  // 1 in the lines.
  const std::vector<FilaError> esperadas = {
      {"Profesor '*' no definido en asig. de profesores en línea nº 2", "ASIG", 1, 8},
      {"No se ha asignado ningún Nº de grupos en línea nº 1", "ASIGPROF", 0, 0},
      {"No se ha asignado ningún profesor en línea nº 1", "ASIGPROF", 0, 0},
      {"Suma de grupos en línea 1 incorrecto (puestos: 0; en asignaturas:1)", "ASIGPROF", 0, 0}};
  EXPECT_EQ(ConPosicion(c.errores), esperadas);
  EXPECT_EQ(c.m->ProfIndet, 1);
}

// ---------------------------------------------------------------- before a run

struct Previas {
  explicit Previas(std::unique_ptr<Modelo> m) : c(std::move(m)), entorno(c.datos), previas(entorno) {}
  int Numerar() {
    c.m->ClavesPendientes = 1;
    // The qualifier is needed because the member of the same name hides the free function.
    return vardes::Numerar(*c.m, p, t, &previas);
  }
  // Members are built in the order declared: entorno refers to c.datos and previas to entorno, so
  // c must stay first and previas after entorno.
  Comprobado c;
  EntornoPrevias entorno;
  ComprobacionesPrevias previas;
  Preparacion p;
  TrabajoNumeracion t;
};

TEST(ComprobacionesPrevias, NamesWithoutLinesGiveExactlyTwoRows) {
  Previas x(ModeloBase());
  x.c.m->ComprobacionActiva = 1;
  EXPECT_EQ(x.Numerar(), 0);
  // With no lines to place, the run stops before any table heading is written. HayErrores is set
  // although neither row has a position.
  const std::vector<FilaError> esperadas = {{"ERRORES:", "", -1, -1}, {"No hay asignaturas para colocar.", "", -1, -1}};
  EXPECT_EQ(x.c.errores.Filas(), esperadas);
  EXPECT_EQ(x.c.m->HayErrores, 1);
}

TEST(ComprobacionesPrevias, CleanDataGoOnWithoutFaultRows) {
  Previas x(ModeloLimpio());
  int preguntas = 0;
  // The comparison is true from the first call on, so this counts the questions while answering
  // yes.
  x.entorno.Pregunta = [&](std::string_view) { return ++preguntas > 0; };
  x.c.m->HacerComprobaciones = 1;
  EXPECT_EQ(x.Numerar(), 1);
  EXPECT_EQ(preguntas, 1);
  EXPECT_TRUE(ConPosicion(x.c.errores).empty());
  const std::vector<FilaError> filas = x.c.errores.Filas();
  ASSERT_EQ(filas.size(), 8u);  // ERRORES:, six headings, ADVERTENCIAS
  EXPECT_EQ(filas.front().Texto, "ERRORES:");
  EXPECT_EQ(filas[1].Texto, "EN NOMBRES DE ASIGNATURAS");
  // The lines come right after the subject names here, while ComprobarDatos leaves them until
  // after teachers, groups and rooms.
  EXPECT_EQ(filas[2].Texto, "EN ASIGNATURAS");
  EXPECT_EQ(filas.back().Texto, "ADVERTENCIAS");
}

TEST(ComprobacionesPrevias, ADataFaultStopsTheRun) {
  Previas x(ModeloLimpio());
  int preguntas = 0;
  x.entorno.Pregunta = [&](std::string_view) { return ++preguntas > 0; };
  x.c.m->HacerComprobaciones = 1;
  // Room R7 does not exist. The fault ends the run before the question is asked and before any
  // line is numbered, so OrdenAsig stays empty.
  text::copyToField(x.c.m->ListaAsig[0].Aula[0], "R7");
  EXPECT_EQ(x.Numerar(), 0);
  EXPECT_EQ(preguntas, 0);
  const std::vector<FilaError> esperadas = {{"Aula desconocida en línea nº 1", "ASIG", 0, 3}};
  EXPECT_EQ(ConPosicion(x.c.errores), esperadas);
  EXPECT_TRUE(x.t.OrdenAsig.empty());
}

TEST(ComprobacionesPrevias, AWarningStopsTheRunUntilTheUserSaysNo) {
  for (bool si : {true, false}) {
    auto m = ModeloLimpio();
    // Filling the whole timetable of R2 leaves it fewer gaps than class hours, which is a warning
    // and not a data fault.
    std::memset(m->ListaAulas[1].Cuadro, 'z', MAX_CELDAS);
    Previas x(std::move(m));
    x.entorno.Pregunta = [&](std::string_view) { return si; };
    x.c.m->HacerComprobaciones = 1;
    // A yes brings the warning row and stops the run with 0; a no leaves no such row and the
    // numbering goes on.
    EXPECT_EQ(x.Numerar(), si ? 0 : 1);
    const std::vector<FilaError> esperadas =
        si ? std::vector<FilaError>{{"Nº de huecos menor que nº de horas de clase en aula:  R2", "AULAS", 1, -1}}
           : std::vector<FilaError>{};
    EXPECT_EQ(ConPosicion(x.c.errores), esperadas);
  }
}

}  // namespace
}  // namespace vardes::prueba
