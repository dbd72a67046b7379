// A placed class needs a room with a place for it and, when its line gives a
// room list or pattern (or a teacher set), the member it was given: a room
// holding more classes at once than its cells admit, or a class of such a
// line with none chosen, breaks a rule the run keeps. The list of breaches
// an edit names finds each one, and so does the review of a data set.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <tuple>

#include "core/archivo_datos.h"
#include "core/incumplimientos.h"
#include "core/revision.h"
#include "tests/core/claves_prueba.h"
#include "tests/support/temp_dir.h"

namespace vardes::prueba {
namespace {

// Three groups, teachers and rooms; R1 takes two classes at once. Monday
// hour 1: MAT G1 T1 and LEN G2 T2, both in R1. Tuesday hour 1: MAT G3 T3
// with the room list R2, R3 (R2 chosen). Wednesday hour 1: LEN G3 T3 with
// the pattern R* (R3 chosen). Thursday hour 1: MAT G2 with the teacher set
// T* (T1 chosen) in R2.
struct EscuelaDeAulas {
  std::unique_ptr<Modelo> m = ModeloBase(3, 3, 3, 5, 6);
  Preparacion p;
  TrabajoNumeracion t;
  int a = -1, b = -1, lista = -1, patron = -1, conjunto = -1;

  EscuelaDeAulas() {
    NumerarRecursosLibres(*m);
    for (int i = 0; i < m->NumProfes; ++i) m->ListaProfes[i].MaxHDia = 5;
    std::memset(m->ListaAulas[0].Cuadro, '2', std::size_t(m->CeldasSemana()));
    a = Linea("MAT", "G1", "T1", {"R1"});
    b = Linea("LEN", "G2", "T2", {"R1"});
    lista = Linea("MAT", "G3", "T3", {"R2", "R3"});
    patron = Linea("LEN", "G3", "T3", {"R*"});
    conjunto = Linea("MAT", "G2", "T*", {"R2"});
    EXPECT_EQ(Preparar(*m, p, t), 1);
    Poner(a, 0);
    Poner(b, 0);
    Poner(lista, Celda(1), [](TSesion& x) { x.IndAulaElegida = 1; });
    Poner(patron, Celda(2), [](TSesion& x) { x.IndAulaElegida = 2; });
    Poner(conjunto, Celda(3), [](TSesion& x) { x.IndProfeElegido = 0; });
    m->HaySolucion = 1;
  }
  int Linea(const char* asig, const char* grup, const char* prof, std::initializer_list<const char*> aulas) {
    DatosLinea d;
    d.asig = asig;
    d.grup = grup;
    d.prof = prof;
    d.nhoras = "1";
    d.sesi = "1";
    const int l = NuevaLinea(*m, d);
    int k = 0;
    for (const char* x : aulas) text::copyToField(m->ListaAsig[l].Aula[k++], x);
    std::memset(m->ListaAsig[l].Cuadro, '.', MAX_CELDAS);
    return l;
  }
  int Sesion(int linea) const {
    for (int s = 0; s <= m->UltimaSesion; ++s)
      if (m->ListaSesiones[s].IndAsig == linea) return s;
    return -1;
  }
  // Puts the line's session at `celda`, having given it what `dar` gives.
  void Poner(int linea, int celda, const std::function<void(TSesion&)>& dar = {}) {
    const int s = Sesion(linea);
    ASSERT_GE(s, 0);
    QuitarSesion(*m, s);
    if (dar) dar(m->ListaSesiones[s]);
    ASSERT_EQ(PonerSesion(*m, s, celda), 1) << linea;
  }
  int Celda(int dia) const { return dia * m->CeldasDia(); }
};

std::string Dia(int d) {
  static const char* const dias[] = {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES"};
  return d >= 0 && d < 5 ? dias[d] : "";
}

struct CasoAula {
  const char* nombre;
  std::function<void(EscuelaDeAulas&)> editar;
  // Each break: rule, the block's line (by the fixture's member), the text.
  std::vector<std::tuple<ReglaIncumplida, int EscuelaDeAulas::*, const char*>> rotas;
};

TEST(AulasYProfesoresElegidos, CadaClaseSinSitioSeNombra) {
  const CasoAula casos[] = {
      {"two classes in a room of capacity 1",
       [](EscuelaDeAulas& e) { e.m->ListaAulas[0].Cuadro[0] = e.m->ListaAulas[0].Cuadro[1] = '1'; },
       {{ReglaIncumplida::CapacidadAula, &EscuelaDeAulas::a,
         "MAT G1 T1, LUNES (1.0): el aula R1 tiene 2 clases a la vez y admite 1"},
        {ReglaIncumplida::CapacidadAula, &EscuelaDeAulas::b,
         "LEN G2 T2, LUNES (1.0): el aula R1 tiene 2 clases a la vez y admite 1"}}},
      {"a class in a room that takes none ('0')",
       [](EscuelaDeAulas& e) { e.m->ListaAulas[1].Cuadro[e.Celda(1) + 1] = '0'; },
       {{ReglaIncumplida::CapacidadAula, &EscuelaDeAulas::lista,
         "MAT G3 T3, MARTES (1.0): el aula R2 tiene 1 clases a la vez y admite 0"}}},
      {"a room list with none chosen",
       [](EscuelaDeAulas& e) { e.Poner(e.lista, e.Celda(1), [](TSesion& x) { x.IndAulaElegida = VACIO; }); },
       {{ReglaIncumplida::SinAula, &EscuelaDeAulas::lista,
         "MAT G3 T3, MARTES (1.0): no tiene aula elegida entre las que admite la línea"}}},
      {"a room pattern with none chosen",
       [](EscuelaDeAulas& e) { e.Poner(e.patron, e.Celda(2), [](TSesion& x) { x.IndAulaElegida = VACIO; }); },
       {{ReglaIncumplida::SinAula, &EscuelaDeAulas::patron,
         "LEN G3 T3, MIERCOLES (1.0): no tiene aula elegida entre las que admite la línea"}}},
      {"a teacher set with none chosen",
       [](EscuelaDeAulas& e) { e.Poner(e.conjunto, e.Celda(3), [](TSesion& x) { x.IndProfeElegido = VACIO; }); },
       {{ReglaIncumplida::SinProfesor, &EscuelaDeAulas::conjunto,
         "MAT G2 T*, JUEVES (1.0): no tiene profesor elegido entre los que admite la línea"}}},
  };
  for (const CasoAula& c : casos) {
    SCOPED_TRACE(c.nombre);
    EscuelaDeAulas e;
    const std::vector<Incumplimiento> antes = Incumplimientos(*e.m);
    EXPECT_TRUE(antes.empty()) << LineasIncumplimientos(*e.m, antes, Dia)[0];
    c.editar(e);
    const std::vector<Incumplimiento> nuevos = NuevosIncumplimientos(antes, Incumplimientos(*e.m));
    const std::vector<std::string> lineas = LineasIncumplimientos(*e.m, nuevos, Dia);
    std::set<std::tuple<ReglaIncumplida, int, std::string>> hay, quiere;
    for (std::size_t k = 0; k < nuevos.size(); ++k) hay.insert({nuevos[k].Regla, nuevos[k].Linea, lineas[k]});
    for (const auto& [regla, linea, texto] : c.rotas) quiere.insert({regla, e.*linea, texto});
    EXPECT_EQ(hay, quiere);
    // The review of the data set names each one too.
    std::set<std::string> revisadas;
    for (const Ruptura& r : Rupturas(*e.m, {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES"}))
      revisadas.insert(r.texto);
    for (const auto& [regla, linea, texto] : c.rotas) EXPECT_TRUE(revisadas.count(texto)) << texto;
  }
}

// The review of a data set file read back: the room over its capacity and
// the class with no room chosen are named; the school as placed is whole.
TEST(AulasYProfesoresElegidos, LaRevisionDeUnArchivoLasNombra) {
  EscuelaDeAulas e;
  Configuracion c;
  test::TempDir carpeta;
  EXPECT_EQ(TextoRevision(RevisarDatos(*e.m, c, carpeta.path())), "");
  e.m->ListaAulas[0].Cuadro[0] = e.m->ListaAulas[0].Cuadro[1] = '1';
  e.Poner(e.lista, e.Celda(1), [](TSesion& x) { x.IndAulaElegida = VACIO; });
  const std::string texto = TextoRevision(RevisarDatos(*e.m, c, carpeta.path()));
  EXPECT_NE(texto.find("el aula R1 tiene 2 clases a la vez y admite 1"), std::string::npos) << texto;
  EXPECT_NE(texto.find("MAT G3 T3, día 2 (1.0): no tiene aula elegida"), std::string::npos) << texto;
}

// The same through the file, written and read back as the program opens it:
// the chosen rooms and the capacities are kept, so that the review of a file
// names both breaks, and nothing on the school as placed.
TEST(AulasYProfesoresElegidos, LaRevisionDelArchivoLeidoLasNombra) {
  test::TempDir carpeta;
  auto revisar = [&](EscuelaDeAulas& e, const char* nombre) {
    std::string error;
    EXPECT_TRUE(EscribirArchivoDatos(*e.m, carpeta.path() / nombre, &error)) << error;
    std::unique_ptr<Modelo> leido = NuevoModelo();
    EXPECT_TRUE(LeerArchivoDatos(carpeta.path() / nombre, *leido, {}, EstadoModelo::Nuevo).ok());
    Configuracion c;
    return TextoRevision(RevisarDatos(*leido, c, carpeta.path()));
  };
  EscuelaDeAulas entera;
  EXPECT_EQ(revisar(entera, "ENTERA.DAT"), "");
  EscuelaDeAulas e;
  e.m->ListaAulas[0].Cuadro[0] = e.m->ListaAulas[0].Cuadro[1] = '1';
  e.Poner(e.lista, e.Celda(1), [](TSesion& x) { x.IndAulaElegida = VACIO; });
  const std::string texto = revisar(e, "ROTA.DAT");
  EXPECT_NE(texto.find("el aula R1 tiene 2 clases a la vez y admite 1"), std::string::npos) << texto;
  EXPECT_NE(texto.find("MAT G3 T3, día 2 (1.0): no tiene aula elegida"), std::string::npos) << texto;
}

}  // namespace
}  // namespace vardes::prueba
