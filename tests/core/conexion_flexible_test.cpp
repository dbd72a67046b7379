// Flexible connections edited while their lines are placed: a line moved to
// another flexible connection, or one joining a placed one, rebuilds the
// sessions changing the edited line only. The lines the edit did not touch
// keep their cells; the connection's columns stand whole at one time; and
// what leaves the timetable is named.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "claves_prueba.h"
#include "core/colocacion.h"
#include "core/integridad.h"
#include "core/regenerar.h"

using namespace vardes;
using namespace vardes::prueba;

namespace {

// Flexible connection 20: GEO G1 T1 R1 (level 1) and INF G2 T2 R2 (level 2),
// an hour together on Thursday, hour 6. Flexible connection 21: MUS G3 T3
// R3 (level 1), an hour on Monday, hour 1. TUT G4 T4 R4 stands alone on
// Tuesday, hour 2.
struct Flexibles {
  std::unique_ptr<Modelo> m = ModeloBase(4, 4, 4, 5, 6);
  Preparacion p;
  AvisosGrabados av;
  TrabajoNumeracion t;
  int geo = -1, inf = -1, mus = -1, tut = -1;

  Flexibles() {
    p.avisos = &av;
    for (const char* n : {"GEO", "INF", "MUS", "TUT"}) AnadirNomAsg(*m, n);
    NumerarRecursosLibres(*m);
    for (int i = 0; i < m->NumProfes; ++i) m->ListaProfes[i].MaxHDia = 5;
    m->ConexFlex = 1;
    geo = Linea("GEO", "G1", "T1", "R1", 20, 1);
    inf = Linea("INF", "G2", "T2", "R2", 20, 2);
    mus = Linea("MUS", "G3", "T3", "R3", 21, 1);
    tut = Linea("TUT", "G4", "T4", "R4", -1, -1);
    EXPECT_EQ(Preparar(*m, p, t), 1);
    Poner(geo, Celda(3, 5));
    Poner(mus, Celda(0, 0));
    Poner(tut, Celda(1, 1));
    EXPECT_EQ(m->ListaSesiones[Sesion(inf)].Inicio, Celda(3, 5));
    m->SolucionModificada = 0;
  }
  int Linea(const char* asig, const char* grup, const char* prof, const char* aula, int flex, int nivel) {
    DatosLinea d;
    d.asig = asig;
    d.grup = grup;
    d.prof = prof;
    d.aula = aula;
    d.nhoras = d.sesi = "1";
    if (flex >= 0) {
      d.sesicon = "1";
      d.nconflex = flex;
      d.nivel = nivel;
    }
    return NuevaLinea(*m, d);
  }
  int Celda(int dia, int hora) const { return dia * m->CeldasDia() + 2 * hora; }
  int Sesion(int linea) const {
    for (int i = 0; i <= m->UltimaSesion; ++i)
      if (m->ListaSesiones[i].IndAsig == linea) return i;
    return -1;
  }
  void Poner(int linea, int celda) { ASSERT_EQ(PonerSesion(*m, Sesion(linea), celda), 1) << linea; }
  int Inicio(int linea) const { return m->ListaSesiones[Sesion(linea)].Inicio; }
};

struct CasoFlexible {
  const char* nombre;
  std::function<void(Flexibles&)> editar;
  int Flexibles::*editada;
};

// The edited line stands with its new partners or is set apart unplaced
// (and named); every other line keeps its cell; no column stands at two
// times.
TEST(ConexionFlexible, UnaEdicionCambiaSoloLaLineaEditada) {
  const CasoFlexible casos[] = {
      {"a line moved from connection 20 to 21", [](Flexibles& f) { f.m->ListaAsig[f.inf].NConFlex = 21; },
       &Flexibles::inf},
      {"a line joining placed connection 20",
       [](Flexibles& f) {
         TAsig& a = f.m->ListaAsig[f.tut];
         a.NConFlex = 20;
         a.NivelCon = 3;
         text::copyToField(a.SesiCon, "1");
       },
       &Flexibles::tut},
      {"a line's level changed", [](Flexibles& f) { f.m->ListaAsig[f.inf].NivelCon = 3; }, &Flexibles::inf},
      // A line with no level (or one out of range) is a data error the
      // checks name: it stays out of the matrix, which the others keep.
      {"a line joining placed connection 20 with no level", [](Flexibles& f) { f.m->ListaAsig[f.tut].NConFlex = 20; },
       &Flexibles::tut},
      {"a line's level typed out of range", [](Flexibles& f) { f.m->ListaAsig[f.inf].NivelCon = 25; }, &Flexibles::inf},
  };
  for (const CasoFlexible& c : casos) {
    SCOPED_TRACE(c.nombre);
    Flexibles f;
    Modelo& m = *f.m;
    const ColocacionLineas antes = Colocacion(m);
    c.editar(f);
    const int editada = f.*c.editada;
    OpcionesRegenerar o;
    o.LineasEditadas = {editada};
    m.ClavesPendientes = 1;
    ASSERT_EQ(vardes::Regenerar(m, f.p, f.t, nullptr, o), 1);
    const ColocacionLineas despues = Colocacion(m);
    for (int l : {f.geo, f.inf, f.mus, f.tut}) {
      if (l == editada) continue;
      EXPECT_EQ(despues.Inicios.count(l) ? despues.Inicios.at(l) : std::vector<int32_t>{},
                antes.Inicios.count(l) ? antes.Inicios.at(l) : std::vector<int32_t>{})
          << "line " << l;
    }
    OpcionesIntegridad todas;
    todas.TodasLasLineas = true;
    EXPECT_EQ(TextoHallazgos(ComprobarIntegridad(m, todas)), "");
    // What the edited line lost is all that is named.
    for (const SesionesQuitadas& q : Quitadas(antes, despues)) EXPECT_EQ(q.Linea, editada);
  }
}

}  // namespace

namespace {

// A line moved to a placed flexible connection whose column it cannot join
// stands apart, unplaced; placed on its own at another time, the column
// stands at two times, and the check names it.
TEST(ConexionFlexible, LaComprobacionNombraUnaColumnaADosHoras) {
  Flexibles f;
  Modelo& m = *f.m;
  m.ListaAsig[f.inf].NConFlex = 21;
  OpcionesRegenerar o;
  o.LineasEditadas = {f.inf};
  m.ClavesPendientes = 1;
  ASSERT_EQ(vardes::Regenerar(m, f.p, f.t, nullptr, o), 1);
  ASSERT_EQ(f.Inicio(f.mus), f.Celda(0, 0));
  ASSERT_EQ(f.Inicio(f.inf), -1) << "set apart: it never stood on Monday";
  OpcionesIntegridad todas;
  todas.TodasLasLineas = true;
  EXPECT_EQ(TextoHallazgos(ComprobarIntegridad(m, todas)), "");
  ASSERT_EQ(PonerSesion(m, f.Sesion(f.inf), f.Celda(1, 3)), 1);
  bool partida = false;
  for (const HallazgoIntegridad& h : ComprobarIntegridad(m, todas))
    partida = partida || h.falta == FaltaIntegridad::ColumnaPartida;
  EXPECT_TRUE(partida);
}

}  // namespace
