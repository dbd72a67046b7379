// The wizard's navigation: next and previous steps and the guards.
#include <gtest/gtest.h>

#include "organizer/estado.h"

namespace vardes::grupos {
namespace {

// The table pins the moves that are not one step up or down: back from 0 lands on 5, on from 7
// returns to 5, and 20, 22 and 24 give 5 both ways.
TEST(Pasos, SiguienteYAnterior) {
  struct Caso {
    int paso, siguiente, anterior;
  } casos[] = {{0, 1, 5}, {1, 2, 0}, {2, 3, 1}, {4, 5, 3}, {6, 7, 5}, {7, 5, 6}, {20, 5, 5}, {22, 5, 5}, {24, 5, 5}};
  for (const Caso& c : casos) {
    // EXPECT lets the loop go on after a failure, so the streamed step tells which row failed.
    EXPECT_EQ(PasoSiguiente(c.paso), c.siguiente) << c.paso;
    EXPECT_EQ(PasoAnterior(c.paso), c.anterior) << c.paso;
  }
}

// conCurso is a copy of conCarpeta plus a TNC, so a different result between them can come only
// from the course guard.
TEST(Pasos, LasGuardasLlevanAlPasoUnoODos) {
  EstadoGrupos sinNada, conCarpeta, conCurso;
  conCarpeta.AbrirCarpeta("/datos/2024");
  conCurso = conCarpeta;
  conCurso.Curso.TNC = "DESO1";
  struct Caso {
    const EstadoGrupos* estado;
    int paso;
    int destino;
    GuardaFallida fallo;
  } casos[] = {
      {&sinNada, PasoDatos, PasoDatos, GuardaFallida::Ninguna},
      {&sinNada, PasoIntroduccion, PasoDatos, GuardaFallida::Carpeta},
      {&sinNada, PasoCursos, PasoDatos, GuardaFallida::Carpeta},
      {&conCarpeta, PasoIntroduccion, PasoIntroduccion, GuardaFallida::Ninguna},
      {&conCarpeta, PasoCursos, PasoCursos, GuardaFallida::Ninguna},
      {&conCarpeta, PasoAlumnos, PasoCursos, GuardaFallida::Curso},
      {&conCarpeta, PasoExportar, PasoCursos, GuardaFallida::Curso},
      {&conCurso, PasoTipos, PasoTipos, GuardaFallida::Ninguna},
  };
  for (const Caso& c : casos) {
    // A step that passes comes back unchanged with Ninguna; a missing folder turns it into
    // PasoDatos, a missing course into PasoCursos.
    Destino d = GuardasNavegacion(c.paso, *c.estado);
    EXPECT_EQ(d.Paso, c.destino) << c.paso;
    EXPECT_EQ(d.Fallo, c.fallo) << c.paso;
  }
  // The menu asks for a course only on the steps that work on one.
  EXPECT_EQ(AplicarGuardas(PasoExportar, GuardasDelMenu(PasoExportar), conCarpeta).Paso, PasoExportar);
  EXPECT_EQ(AplicarGuardas(PasoAlumnos, GuardasDelMenu(PasoAlumnos), conCarpeta).Paso, PasoCursos);
  // PasoDatos is where a missing folder leads, so it has to open without one.
  EXPECT_EQ(AplicarGuardas(PasoDatos, GuardasDelMenu(PasoDatos), sinNada).Paso, PasoDatos);
  EXPECT_EQ(AplicarGuardas(PasoListados, GuardasDelMenu(PasoListados), sinNada).Paso, PasoDatos);
}

// The path goes in without a final slash, and closing must clear the text as well as the folder.
TEST(Pasos, ElTextoDeLaCarpetaTerminaEnBarra) {
  EstadoGrupos e;
  e.AbrirCarpeta("/home/u/Vardes/2024-25");
  EXPECT_EQ(e.TextoCarpeta, "/home/u/Vardes/2024-25/");
  e.CerrarCarpeta();
  EXPECT_FALSE(e.HayCarpeta());
  EXPECT_TRUE(e.TextoCarpeta.empty());
}

}  // namespace
}  // namespace vardes::grupos
