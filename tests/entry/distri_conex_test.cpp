// The connection distribution panel's model: loading a matrix, the core's next
// arrangement, the pair-exchange search of one level, dragging blocks inside a
// level, "Fijar" and the day-and-hour label.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/busquedas.h"
#include "core/colocacion.h"
#include "core/regenerar.h"
#include "entry/distri_conex.h"
#include "tests/core/claves_prueba.h"

namespace vardes {
namespace {

using prueba::AvisosGrabados;
using prueba::Claves;
using prueba::DatosLinea;
using prueba::ModeloBase;
using prueba::NuevaLinea;

// The lines of one matrix row, column by column.
std::vector<int> FilaDe(const DistriConex& d, int r) {
  std::vector<int> v;
  for (int c = 0; c < d.NumColumnasConex; ++c) v.push_back(d.Celda(r, c)->IndAsig);
  return v;
}

// Flexible connection 9: two levels, each of `porNivel` one-hour lines with a
// teacher of its own, all in one-hour sessions.
std::unique_ptr<Modelo> Flexible(Preparacion& p, int porNivel, const char* sesi = "1") {
  auto m = ModeloBase(2, 2 * porNivel, 2);
  int profe = 1;
  for (int nivel = 1; nivel <= 2; ++nivel)
    for (int k = 0; k < porNivel; ++k) {
      DatosLinea d;
      d.nhoras = "1";
      d.sesi = d.sesicon = sesi;
      d.nconflex = 9;
      d.nivel = nivel;
      const std::string prof = "T" + std::to_string(profe++);
      d.prof = prof.c_str();
      d.asig = k % 2 ? "LEN" : "MAT";
      NuevaLinea(*m, d);
    }
  EXPECT_EQ(Claves(*m, p), 1);
  return m;
}

TEST(DistriConex, ANormalConnectionShowsItsLinesAndDoesNotDrag) {
  auto m = ModeloBase(2, 2, 2);
  Preparacion p;
  for (const char* prof : {"T1", "T2"}) {
    DatosLinea d;
    d.prof = prof;
    d.nhoras = "3";
    d.sesi = d.sesicon = "111";
    d.ncon = 4;
    NuevaLinea(*m, d);
  }
  ASSERT_EQ(Claves(*m, p), 1);
  DistriConex d(*m, p);
  d.MostrarConexion(4);
  EXPECT_FALSE(d.Flexible());
  EXPECT_EQ(d.NumFilasConex, 2);
  EXPECT_EQ(d.NumColumnasConex, 3);
  EXPECT_EQ(d.ColumnasRejilla(), 4);  // no spare drop column
  EXPECT_EQ(FilaDe(d, 0), (std::vector<int>{0, 0, 0}));
  d.Coger(2, 0);
  EXPECT_EQ(d.ColumnaArrastre, -1);
  // The level search leaves a normal connection alone.
  d.OtraCombinacionPorNivel(2);
  EXPECT_EQ(FilaDe(d, 0), (std::vector<int>{0, 0, 0}));
}

TEST(DistriConex, OtherArrangementRotatesALevelAndThenStartsOver) {
  Preparacion p;
  auto m = Flexible(p, 2);
  DistriConex d(*m, p);
  d.MostrarConexion(9);
  ASSERT_TRUE(d.Flexible());
  ASSERT_EQ(d.NumFilasConex, 2);
  const auto fila1 = FilaDe(d, 1);
  ASSERT_EQ(fila1.size(), 2u);
  EXPECT_TRUE(d.OtraCombinacion());
  EXPECT_EQ(FilaDe(d, 1), (std::vector<int>{fila1[1], fila1[0]}));
  EXPECT_FALSE(d.DistribucionCargada);
  EXPECT_FALSE(d.OtraCombinacion());  // none left: the counters start over
  for (int k = 0; k < NUM_GIRO_FILAS; ++k) EXPECT_EQ(p.GiroFilas[k], 0);
  EXPECT_TRUE(d.OtraCombinacion());
  EXPECT_EQ(FilaDe(d, 1), fila1);
}

TEST(DistriConex, TheLevelSearchTriesThePairsInOrderAndStartsOverAfterTheLast) {
  Preparacion p;
  auto m = Flexible(p, 4);
  DistriConex d(*m, p);
  d.MostrarConexion(9);
  ASSERT_EQ(d.NumColumnasConex, 4);
  const auto inicial = FilaDe(d, 0);
  const std::vector<std::array<uint8_t, 2>> pares = {{0, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {2, 3}};
  auto actual = inicial;
  for (const auto& par : pares) {
    d.OtraCombinacionPorNivel(2);
    EXPECT_EQ(d.Par(0), par);
    std::swap(actual[par[0]], actual[par[1]]);
    EXPECT_EQ(FilaDe(d, 0), actual) << int(par[0]) << "," << int(par[1]);
  }
  // After the sixth pair one click changes nothing, the next starts with (0,1).
  d.OtraCombinacionPorNivel(2);
  EXPECT_EQ(FilaDe(d, 0), actual);
  d.OtraCombinacionPorNivel(2);
  EXPECT_EQ(d.Par(0), (std::array<uint8_t, 2>{0, 1}));
  std::swap(actual[0], actual[1]);
  EXPECT_EQ(FilaDe(d, 0), actual);
}

TEST(DistriConex, ABlockDropsOnTheSpareColumnButNotOnOccupiedCellsOrPlacedOnes) {
  Preparacion p;
  auto m = Flexible(p, 2);
  DistriConex d(*m, p);
  d.MostrarConexion(9);
  EXPECT_EQ(d.ColumnasRejilla(), 4);  // labels, two columns, the spare one
  const auto fila0 = FilaDe(d, 0);
  // Onto the other line of the level: refused.
  d.Coger(2, 0);
  ASSERT_EQ(d.ColumnaArrastre, 0);
  EXPECT_FALSE(d.Soltar(1));
  EXPECT_EQ(FilaDe(d, 0), fila0);
  // Beyond the used columns: the block goes to the first free column.
  const int columnas = m->ListaConexiones[9].Columnas;
  if (columnas > 2) {
    d.Coger(2, 0);
    EXPECT_TRUE(d.Soltar(7));
    EXPECT_EQ(d.Celda(0, 2)->IndAsig, fila0[0]);
    EXPECT_EQ(d.Celda(0, 0)->IndAsig, VACIO);
    EXPECT_EQ(d.NumColumnasConex, 3);
  }
  // A placed session cannot be picked up.
  d.MostrarConexion(9);
  d.Celda(0, 1)->Inicio = 4;
  d.Coger(2, 1);
  EXPECT_EQ(d.ColumnaArrastre, -1);
}

TEST(DistriConex, FixingAndTheDayAndHourLabel) {
  Preparacion p;
  auto m = Flexible(p, 2);
  DistriConex d(*m, p);
  d.MostrarConexion(9);
  d.Fijar(true);
  EXPECT_EQ(m->ListaConexiones[9].TipoDistrib, 2);
  d.Fijar(false);
  EXPECT_EQ(m->ListaConexiones[9].TipoDistrib, 1);
  // A session in the cell placed at the second half hour of Tuesday's third hour.
  TCeldaConex* x = d.Celda(0, 0);
  x->IndSesion = 0;
  m->ListaSesiones[0].Inicio = 12 + 5;
  m->ListaSesiones[0].NCon = VACIO;
  m->ListaSesiones[0].NConFlex = 9;
  EXPECT_EQ(d.DiaHora(2, 1), "Día: 2, Hora: 3.5");
  m->ListaSesiones[0].Inicio = 0;
  EXPECT_EQ(d.DiaHora(2, 1), "Día: 1, Hora: 1.0");
  m->ListaSesiones[0].Inicio = -1;
  EXPECT_EQ(d.DiaHora(2, 1), "");
}

// "Actualizar/Primera/Quitar" agreed on a placed flexible connection: a
// column whose lines are those it had keeps its cell; where the first
// arrangement puts other lines together, they leave the timetable, named,
// and no line goes onto a cell it did not have.
TEST(DistriConex, TheFirstArrangementAgainKeepsUnchangedColumnsAndNamesWhatLeaves) {
  for (const bool otra : {false, true}) {
    SCOPED_TRACE(otra ? "after another arrangement" : "the first arrangement already");
    Preparacion p;
    AvisosGrabados av;
    p.avisos = &av;
    auto m = Flexible(p, 2);
    DistriConex d(*m, p);
    d.MostrarConexion(9);
    if (otra) {
      ASSERT_TRUE(d.OtraCombinacion());
    }
    TrabajoNumeracion t;
    m->ClavesPendientes = 1;
    ASSERT_EQ(Regenerar(*m, p, t), 1);
    // Column 0 on Monday's first hour, column 1 on Tuesday's.
    for (int col = 0; col < 2; ++col)
      for (int i = 0; i <= m->UltimaSesion; ++i)
        if (SesionReal(m->ListaSesiones[i]) && m->ListaSesiones[i].ColConex == col && m->ListaSesiones[i].Inicio < 0) {
          ASSERT_EQ(PonerSesion(*m, i, col * m->CeldasDia()), 1);
        }
    const ColocacionLineas antes = Colocacion(*m);
    ASSERT_EQ(antes.Inicios.size(), 4u);
    d.MostrarConexion(9);
    ASSERT_TRUE(d.HayColocadas());
    av.mensajes.clear();
    d.Actualizar();
    const ColocacionLineas despues = Colocacion(*m);
    for (const auto& [linea, celdas] : despues.Inicios)
      for (int32_t c : celdas) {
        const auto& tenia = antes.Inicios.at(linea);
        EXPECT_NE(std::find(tenia.begin(), tenia.end(), c), tenia.end()) << "line " << linea << " at " << c;
      }
    if (!otra) {
      EXPECT_EQ(despues.Inicios, antes.Inicios);
      EXPECT_TRUE(av.mensajes.empty());
      continue;
    }
    const std::vector<SesionesQuitadas> quitadas = Quitadas(antes, despues);
    ASSERT_FALSE(quitadas.empty());
    ASSERT_EQ(av.mensajes.size(), 1u);
    EXPECT_NE(av.mensajes[0].find("Se han quitado algunas sesiones"), std::string::npos);
    for (const SesionesQuitadas& q : quitadas)
      EXPECT_NE(av.mensajes[0].find(NombreLinea(*m, q.Linea)), std::string::npos) << q.Linea;
  }
}

}  // namespace
}  // namespace vardes
