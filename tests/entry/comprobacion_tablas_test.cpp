// The checks on the frame's working tables: the error list in errores.dbf,
// positions taken from each table's order, the guard, and the renumbering of
// asig.dbf before a run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/comprobaciones_previas.h"
#include "entry/entorno_previas.h"
#include "platform/dbf/table.h"
#include "prueba_comprobacion.h"
#include "tests/tables/entorno_tablas.h"

namespace vardes::prueba {
namespace {

class ComprobacionTablas : public EntornoTablas {
 protected:
  void SetUp() override {
    EntornoTablas::SetUp();
    *m = std::move(*ModeloLimpio());
    marco->CargarTablas();
    errores = std::make_unique<ListaErrores>(*m, dm->TablaErrores);
    datos = std::make_unique<ComprobacionDatos>(*m, *errores, marco.get());
  }
  // The rows of errores.dbf read straight from the file.
  std::vector<FilaError> Archivo() {
    std::vector<FilaError> v;
    dbf::Table t(programa / "errores.dbf");
    for (t.first(); !t.eof(); t.next())
      v.push_back({text::cp1252ToUtf8(t.row().asString("TEXTO")), t.row().asString("TABLA"),
                   static_cast<int>(t.row().asInt("LINEA")), static_cast<int>(t.row().asInt("ITEM"))});
    return v;
  }

  std::unique_ptr<ListaErrores> errores;
  std::unique_ptr<ComprobacionDatos> datos;
};

TEST_F(ComprobacionTablas, TheListLivesInErroresDbf) {
  errores->AnadirError("Caracter incorrecto en el cuadro horario Nº 1", "PROFES", 0, -1);
  errores->AnadirError(std::string(120, 'e'), "ASIG", 3, 5);
  const std::vector<FilaError> esperadas = {{"Caracter incorrecto en el cuadro horario Nº 1", "PROFES", 0, -1},
                                            {std::string(100, 'e'), "ASIG", 3, 5}};
  EXPECT_EQ(Archivo(), esperadas);
  EXPECT_EQ(errores->Filas(), esperadas);
  errores->VaciarErrores();
  EXPECT_TRUE(Archivo().empty());
  EXPECT_EQ(m->HayErrores, 0);
}

TEST_F(ComprobacionTablas, CleanDataGiveTheHeadersOnly) {
  marco->CambiosPendientes = 1;
  EXPECT_EQ(datos->ComprobarDatos(), 0);
  // The blank after a heading is kept in the column, which reads it back trimmed.
  const std::vector<FilaError> esperadas = {{"EN NOMBRES DE ASIGNATURAS", "NOMASG", -1, -1},
                                            {"EN PROFESORES:", "PROFES", -1, -1},
                                            {"EN GRUPOS:", "GRUPOS", -1, -1},
                                            {"EN AULAS:", "AULAS", -1, -1},
                                            {"EN ASIGNATURAS", "ASIG", -1, -1},
                                            {"EN ASIGNATURAS DE PROFESORES", "ASIGPROF", -1, -1}};
  EXPECT_EQ(Archivo(), esperadas);
  EXPECT_EQ(marco->CambiosPendientes, 0);
  EXPECT_EQ(m->DatosModificados, 1);
}

TEST_F(ComprobacionTablas, FaultsKeepPendingChanges) {
  marco->CambiosPendientes = 1;
  m->ListaProfes[0].Abrev[0] = 0;
  marco->CargarProf();
  EXPECT_EQ(datos->ComprobarDatos(), 1);
  EXPECT_EQ(marco->CambiosPendientes, 1);
  EXPECT_EQ(m->DatosModificados, 0);
}

// Teachers shown by abbreviation: the faulty "ZZ" of slot 0 is the second row.
TEST_F(ComprobacionTablas, PositionsFollowTheTableOrder) {
  text::copyToField(m->ListaProfes[0].Abrev, "ZZ");
  text::copyToField(m->ListaProfes[1].Abrev, "AA");
  m->ListaProfes[0].Cuadro[5] = '?';
  marco->CargarProf();
  dm->TablaProf.SetIndice("ABREV");
  EXPECT_EQ(datos->ComprobarRecursos("Prof", -1), 1);
  const std::vector<FilaError> esperadas = {{"Caracter incorrecto en el cuadro horario Nº 2", "PROFES", 1, -1}};
  EXPECT_EQ(Fallos(*errores, "PROFES"), esperadas);
  EXPECT_EQ(m->OrdenProfes[0], 2);
  EXPECT_EQ(m->OrdenProfes[1], 1);
}

// The unknown "ZZZ" of slot 0 comes after MAT in the page's order, also while
// the page shows only MAT.
TEST_F(ComprobacionTablas, LinesNumberedInThePageOrderWhateverTheFilter) {
  text::copyToField(m->ListaAsig[0].Asig, "ZZZ");
  DatosLinea d = LineaLimpia();
  NuevaLinea(*m, d);
  marco->CargarAsig();
  dm->TablaAsig.Open();
  dm->TablaAsig.SetFiltro([](const dbf::RowView& r) { return r.asString("ASIG") == "MAT"; });
  dm->TablaAsig.SetFiltrado(true);
  marco->TablaActual = &dm->TablaAsig;
  EXPECT_EQ(datos->ComprobarAsig(), 1);
  const std::vector<FilaError> esperadas = {{"Asignatura desconocida en línea nº 2", "ASIG", 1, 0}};
  EXPECT_EQ(Fallos(*errores, "ASIG"), esperadas);
  EXPECT_EQ(datos->PosicionAsig(1), 1);
}

// With the lower grid of a teacher showing, the lines take the page's sort
// index, which the subject-lines table keeps.
TEST_F(ComprobacionTablas, FromTheLowerGridTheLinesTakeThePageOrder) {
  DatosLinea d = LineaLimpia();
  d.grup = "G1";
  d.asig = "LEN";
  NuevaLinea(*m, d);  // slot 1, LEN for G1 with T2
  text::copyToField(m->ListaAsig[0].Grup, "G2");
  marco->CargarAsig();
  marco->TablaActual = &dm->TablaAsigEstruct;
  datos->IndiceAsig = "GRUP";
  datos->ComprobarAsig();
  EXPECT_EQ(dm->TablaAsig.Indice(), "GRUP");
  EXPECT_EQ(datos->PosicionAsig(1), 1);
  EXPECT_EQ(datos->PosicionAsig(0), 2);
}

TEST_F(ComprobacionTablas, TheGuardHoldsWhileACheckRuns) {
  struct Enlace : EnlaceComprobacion {
    TDataMod* dm = nullptr;
    int visto = -1;
    void FiltroLineas(bool) override { visto = dm->Comprobando; }
  } observador;
  observador.dm = dm.get();
  ComprobacionDatos conEnlace(*m, *errores, marco.get(), &observador);
  conEnlace.ComprobarAsig();
  EXPECT_EQ(observador.visto, 1);
  EXPECT_EQ(dm->Comprobando, 0);
}

// The renumbering before a run writes N2 and N in the page's order and gives
// the key records the same positions.
TEST_F(ComprobacionTablas, RenumberingOfTheLinesTable) {
  DatosLinea d = LineaLimpia();
  d.asig = "LEN";
  NuevaLinea(*m, d);  // slot 1: LEN, first by subject
  marco->CargarAsig();
  dm->TablaAsig.Open();
  Preparacion p;
  m->ClavesPendientes = 1;
  EntornoPrevias entorno(*datos);
  int asignaciones = 0;
  ASSERT_EQ(entorno.RenumerarAsig(
                *m,
                [&] {
                  ++asignaciones;
                  return AsignaClav(*m, p);
                },
                false),
            1);
  EXPECT_EQ(asignaciones, 1);
  EXPECT_TRUE(dm->TablaAsig.Active());
  dbf::Table t(programa / "asig.dbf");
  t.setTag("N");
  std::vector<std::pair<long long, long long>> filas;  // ID, N2
  for (t.first(); !t.eof(); t.next()) filas.push_back({t.row().asInt("ID"), t.row().asInt("N2")});
  EXPECT_EQ(filas, (std::vector<std::pair<long long, long long>>{{1, 1}, {0, 2}}));
  EXPECT_EQ(m->ListaClavesAsig[1].N, 1);
  EXPECT_EQ(m->ListaClavesAsig[0].N, 2);
  EXPECT_EQ(entorno.RenumerarAsig(
                *m, [] { return 0; }, true),
            0);
}

// A sort index the table lacks leaves the lines in the order they have.
TEST_F(ComprobacionTablas, UnknownSortIndexKeepsTheOrder) {
  DatosLinea d = LineaLimpia();
  d.asig = "LEN";
  NuevaLinea(*m, d);
  marco->CargarAsig();
  datos->IndiceAsig = "NOPE";
  EntornoPrevias entorno(*datos);
  EXPECT_EQ(entorno.RenumerarAsig(
                *m, [] { return 1; }, false),
            1);
  marco->TablaActual = &dm->TablaAsigEstruct;
  datos->ComprobarAsig();
  EXPECT_EQ(datos->PosicionAsig(0), 1);
  EXPECT_EQ(datos->PosicionAsig(1), 2);
}

// The whole road: numbering with the checks, through the working tables.
TEST_F(ComprobacionTablas, NumberingWithTheChecks) {
  Preparacion p;
  marco->Prep = &p;
  EntornoPrevias entorno(*datos);
  std::vector<std::string> preguntas;
  entorno.Pregunta = [&](std::string_view t) {
    preguntas.emplace_back(t);
    return true;
  };
  ComprobacionesPrevias previas(entorno);
  TrabajoNumeracion trabajo;
  m->HacerComprobaciones = 1;
  m->ClavesPendientes = 1;
  EXPECT_EQ(Numerar(*m, p, trabajo, &previas), 1);
  EXPECT_EQ(preguntas.size(), 1u);
  const std::vector<FilaError> filas = Archivo();
  ASSERT_FALSE(filas.empty());
  EXPECT_EQ(filas.front(), (FilaError{"ERRORES:", "", -1, -1}));
  EXPECT_EQ(filas.back(), (FilaError{"ADVERTENCIAS", "", -1, -1}));
  for (const FilaError& f : filas) EXPECT_EQ(f.Linea, -1) << f.Texto;
}

}  // namespace
}  // namespace vardes::prueba
