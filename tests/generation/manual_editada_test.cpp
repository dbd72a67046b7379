// Placing the edited session or cell text: the results of ColocarEditada,
// what a refused change leaves behind, teacher-set counters, and cell texts.
#include <gtest/gtest.h>

#include <string>

#include "core/colocacion.h"
#include "platform/text.h"
#include "tests/generation/manual_apoyo.h"

namespace vardes::prueba {
namespace {

struct CasoColocar {
  const char* nombre;
  int respuesta;   // the change dialog's modal result
  bool aviso;      // the diagnosis finds a warning (a preference)
  bool imposible;  // ... or a blocking finding (a fixed occupant)
  int esperado;
  bool dialogo;  // the dialog is shown
  bool aplicado;
};

TEST(ColocarEditada, Resultados) {
  const CasoColocar casos[] = {
      {"no finding: applied at once", 1, false, false, 0, false, true},
      {"warning, Poner", 1, true, false, 200, true, true},
      {"warning, No poner", 2, true, false, 2, true, false},
      {"warning, Poner desplazadas", 6, true, false, 6, true, true},
      {"impossible, whatever the answer", 1, false, true, 2, true, false},
      {"impossible, Poner desplazadas", 6, false, true, 2, true, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Escuela t;
    const int l = t.e.Linea(t.mat, t.g, t.pep);
    if (c.aviso) t.e.Codigo(t.e.m.ListaAsig[l].Cuadro, 0, 0, 'p');
    if (c.imposible) {
      const int o = t.Puesta(t.len, t.g, t.ana, 0, 0);
      t.e.m.ListaSesiones[o].Marcas = MARCA_FIJA;
    }
    const int s = t.e.Bloque(l);
    t.respuestaCambios = c.respuesta;
    const FotoModelo antes(t.e.m);
    EXPECT_EQ(t.Colocar(s, 0, 0), c.esperado);
    EXPECT_EQ(t.dialogos.size(), c.dialogo ? 1u : 0u);
    EXPECT_EQ(t.Inicio(s), c.aplicado ? 0 : -1);
    if (!c.aplicado) {
      EXPECT_TRUE(FotoModelo(t.e.m) == antes);
    }
    if (c.imposible) {
      ASSERT_FALSE(t.dialogos.empty());
      EXPECT_EQ(t.dialogos[0].Imposible, 1);
      EXPECT_EQ(t.dialogos[0].LineasMensaje.back(), "¡¡¡Imposible colocar la sesión!!!");
    }
  }
}

TEST(ColocarEditada, NadaQuePoner) {
  Escuela t;
  t.Puesta(t.mat, t.g, t.pep, 0, 0);
  const FotoModelo antes(t.e.m);
  EXPECT_EQ(t.Colocar(-1, 1, 0), 1);
  EXPECT_TRUE(FotoModelo(t.e.m) == antes);
  EXPECT_TRUE(t.dialogos.empty());
  EXPECT_TRUE(t.h.mensajes.empty());
}

TEST(ColocarEditada, DosBloquesDesplazadosParaElGenerador) {
  Escuela t;
  const int o1 = t.Puesta(t.len, t.g, t.ana, 2, 0);
  const int o2 = t.Puesta(t.len, t.g2, t.pep, 2, 1);
  const int s = t.e.Bloque(t.e.Linea(t.mat, t.g, t.pep, -1, "2"), 2);
  t.respuestaCambios = 6;
  EXPECT_EQ(t.Colocar(s, 2, 0), 6);
  EXPECT_EQ(t.Inicio(s), t.e.Celda(2, 0));
  EXPECT_EQ(t.Inicio(o1), -1);
  EXPECT_EQ(t.Inicio(o2), -1);
  EXPECT_EQ(t.gen.Ajustes.SesionesDesplazadas[0], o1);
  EXPECT_EQ(t.gen.Ajustes.SesionesDesplazadas[1], o2);
  EXPECT_EQ(t.gen.Ajustes.SesionesDesplazadas[2], -1);
  EXPECT_EQ(t.ed.CombinacionActual, COMB_TRABAJO);
  EXPECT_TRUE(RejillasCoherentes(t.e.m));
}

TEST(ColocarEditada, UnaSesionColocadaPoneSuGemelaSinColocar) {
  Escuela t;
  const int l = t.e.Linea(t.mat, t.g, t.pep);
  const int s1 = t.e.Bloque(l), s2 = t.e.Bloque(l);
  t.e.Poner(s1, 0, 0);
  EXPECT_EQ(t.Colocar(s1, 1, 0), 0);
  EXPECT_EQ(t.ed.SesionMostrada, s2);
  EXPECT_EQ(t.Inicio(s2), t.e.Celda(1, 0));
  EXPECT_EQ(t.Inicio(s1), 0);
  // Every one placed: a message and nothing changes.
  const FotoModelo antes(t.e.m);
  EXPECT_EQ(t.Colocar(s1, 2, 0), 0);
  ASSERT_EQ(t.h.mensajes.size(), 1u);
  EXPECT_EQ(t.h.mensajes[0], "Todas las sesiones idénticas a la editada\n o de la misma conexión están colocadas");
  EXPECT_TRUE(FotoModelo(t.e.m) == antes);
}

// A line of a teacher set (PEP and ANA, one group each) with a room list.
struct ConConjunto : Escuela {
  int fila, linea, s1, s2;
  ConConjunto() {
    fila = Fila(mat, {{pep, 1}, {ana, 1}});
    linea = e.Linea(mat, g, VARIOS, VARIOS, "2", "A*");
    e.Aula("A1");
    e.Aula("A2");
    s1 = e.Bloque(linea);
    s2 = e.Bloque(linea);
    ConFila(linea, fila);
  }
  uint8_t Usados(int k) const { return e.m.ListaAsigProf[fila].NGrUsados[k]; }
};

TEST(ColocarEditada, UnCambioRechazadoDejaElModeloExactamenteIgual) {
  ConConjunto t;
  t.Puesta(t.len, t.g2, t.pep, 1, 0);                 // a warning: PEP's block must leave
  t.e.m.ListaSesiones[t.s2].Marcas = MARCA_BUSQUEDA;  // a stale in-search mark
  const FotoModelo antes(t.e.m);
  t.respuestaCambios = 2;
  EXPECT_EQ(t.Colocar(t.s1, 1, 0), 2);
  ASSERT_EQ(t.dialogos.size(), 1u);
  EXPECT_TRUE(FotoModelo(t.e.m) == antes);
}

TEST(ColocarEditada, ElMiembroElegidoCuentaUnaVez) {
  ConConjunto t;
  EXPECT_EQ(t.Colocar(t.s1, 0, 0), 0);
  EXPECT_EQ(t.e.m.ListaSesiones[t.s1].IndProfeElegido, t.pep);
  EXPECT_EQ(t.e.m.ListaProfes[t.pep].Ocupacion[0], t.s1);
  EXPECT_EQ(t.Usados(0), 1);
  // The line's second session goes with the same member and counts nothing more.
  EXPECT_EQ(t.Colocar(t.s2, 1, 0), 0);
  EXPECT_EQ(t.e.m.ListaSesiones[t.s2].IndProfeElegido, t.pep);
  EXPECT_EQ(t.Usados(0), 1);
  EXPECT_EQ(t.Usados(1), 0);
  // Cutting both gives the count back.
  QuitarBloque(t.e.m, TipoRecurso::Profe, t.pep, 0, 0);
  EXPECT_EQ(t.Usados(0), 1);
  QuitarBloque(t.e.m, TipoRecurso::Profe, t.pep, 1, 0);
  EXPECT_EQ(t.Usados(0), 0);
  EXPECT_TRUE(RejillasCoherentes(t.e.m));
}

TEST(ColocarEditada, UnBloqueDesplazadoDevuelveSuMiembro) {
  ConConjunto t;
  ASSERT_EQ(t.Colocar(t.s1, 0, 0), 0);
  ASSERT_EQ(t.Usados(0), 1);
  // 1A's hour at (0, 0) is displaced by another line of the group.
  const int s = t.e.Bloque(t.e.Linea(t.len, t.g, t.ana));
  EXPECT_EQ(t.Colocar(s, 0, 0), 200);
  EXPECT_EQ(t.Inicio(t.s1), -1);
  EXPECT_EQ(t.Usados(0), 0);
}

TEST(ColocarEditada, SiLasRejillasLoRechazanTodoVuelveASuSitio) {
  Escuela t;
  const int o = t.Puesta(t.len, t.g2, t.pep, 0, 0);
  const int s = t.e.Bloque(t.e.Linea(t.mat, t.g, t.pep));
  const int intruso = t.e.Bloque(t.e.Linea(t.len, t.g, t.ana));
  // While the dialog is open something else takes 1A's cell.
  t.ed.Dialogos.VerCambios = [&](const MensajesCambios&) {
    PonerSesion(t.e.m, intruso, 0);
    return 1;
  };
  EXPECT_EQ(t.Colocar(s, 0, 0), 2);
  EXPECT_EQ(t.Inicio(s), -1);
  EXPECT_EQ(t.Inicio(o), 0);  // the displaced block is back
  EXPECT_EQ(t.h.mensajes.back(), "¡¡¡Imposible colocar la sesión!!!");
  EXPECT_TRUE(RejillasCoherentes(t.e.m));
}

struct ConTextos : Escuela {
  EntidadVista vista{TipoRecurso::Grupo, 0};
  int Colocar(const TTextoCelda& t, int dia, int franja) {
    gen.BorrarListaMovimientos(1);
    ed.SesionMostrada = -1;
    ed.TextoMostrado = t;
    return ed.ColocarEditada(dia, franja, vista);
  }
  TTextoCelda Texto(int linea, const char* contenido) {
    TTextoCelda t;
    LimpiarTextoCelda(t);
    t.Posicion = 0;
    t.IndGrupo = g;
    text::copyToField(t.Texto[linea], contenido);
    return t;
  }
  int Buscar(int celda) const {
    for (int i = 0; i < MaxTextosCelda; ++i)
      if (e.m.ListaTextosCelda[i].Posicion == celda) return i;
    return -1;
  }
};

TEST(ColocarTexto, SoloConTextoYEnElHorarioMostrado) {
  ConTextos t;
  t.e.m.SolucionModificada = 0;
  EXPECT_EQ(t.Colocar(t.Texto(4, "quinta"), 1, 3), 0);
  const int k = t.Buscar(t.e.Celda(1, 1) + 1);
  ASSERT_GE(k, 0);
  EXPECT_EQ(t.e.m.ListaTextosCelda[k].IndGrupo, t.g);
  EXPECT_EQ(t.e.m.ListaTextosCelda[k].IndProfe, VACIO);
  EXPECT_STREQ(t.e.m.ListaTextosCelda[k].Texto[4], "quinta");
  EXPECT_TRUE(t.e.m.SolucionModificada);
  // Five empty lines: nothing to place.
  const FotoModelo antes(t.e.m);
  EXPECT_EQ(t.Colocar(t.Texto(0, ""), 2, 0), 1);
  // No timetable shown: nowhere to place it.
  t.vista.Indice = -1;
  EXPECT_EQ(t.Colocar(t.Texto(0, "x"), 2, 0), 1);
  EXPECT_TRUE(FotoModelo(t.e.m) == antes);
}

TEST(ColocarTexto, ReemplazaElDelMismoHorario) {
  ConTextos t;
  const int celda = t.e.Celda(1, 2);
  TTextoCelda& suyo = t.e.m.ListaTextosCelda[2998];
  suyo = t.Texto(0, "viejo");
  suyo.Posicion = static_cast<int16_t>(celda);
  TTextoCelda& ajeno = t.e.m.ListaTextosCelda[2999];
  ajeno = t.Texto(0, "del profesor");
  ajeno.IndGrupo = VACIO;
  ajeno.IndProfe = t.pep;
  ajeno.Posicion = static_cast<int16_t>(celda);
  // A text copied from PEP's timetable and pasted into 1A's replaces 1A's text there.
  TTextoCelda copiado = t.Texto(0, "nuevo");
  copiado.IndGrupo = VACIO;
  copiado.IndProfe = t.pep;
  t.respuestaCambios = 1;
  EXPECT_EQ(t.Colocar(copiado, 1, 4), 200);
  ASSERT_EQ(t.dialogos.size(), 1u);
  EXPECT_EQ(t.dialogos[0].LineasMensaje,
            std::vector<std::string>{"Se eliminará un texto del prof:  grupo: 1A y aula: . dia: 2 hora: 3.0"});
  EXPECT_EQ(t.e.m.ListaTextosCelda[2998].Posicion, -1);  // 1A's old text is gone
  EXPECT_STREQ(t.e.m.ListaTextosCelda[2999].Texto[0], "del profesor");
  const int k = t.Buscar(celda);
  ASSERT_GE(k, 0);
  EXPECT_STREQ(t.e.m.ListaTextosCelda[k].Texto[0], "nuevo");
  EXPECT_EQ(t.e.m.ListaTextosCelda[k].IndGrupo, t.g);
  EXPECT_EQ(t.e.m.ListaTextosCelda[k].IndProfe, VACIO);
}

TEST(ColocarTexto, ElUltimoDeLosTresMilSeEdita) {
  ConTextos t;
  TTextoCelda& x = t.e.m.ListaTextosCelda[MaxTextosCelda - 1];
  x = t.Texto(1, "fin");
  x.Posicion = 3;
  t.ed.MostrarTextoEditado(MaxTextosCelda - 1);
  ASSERT_EQ(t.ed.TextoMostrado.Posicion, 3);
  EXPECT_EQ(t.ed.ColocarEditada(4, 0, t.vista), 0);
  const int k = t.Buscar(t.e.Celda(4, 0));
  ASSERT_GE(k, 0);
  EXPECT_STREQ(t.e.m.ListaTextosCelda[k].Texto[1], "fin");
}

TEST(ColocarTexto, SinRegistroLibreNoSePierdeNada) {
  ConTextos t;
  for (int i = 0; i < MaxTextosCelda; ++i) {
    TTextoCelda& x = t.e.m.ListaTextosCelda[i];
    x = t.Texto(0, "lleno");
    x.IndGrupo = t.g2;
    x.Posicion = 7;
  }
  const FotoModelo antes(t.e.m);
  EXPECT_EQ(t.Colocar(t.Texto(0, "otro"), 0, 0), 2);
  EXPECT_EQ(t.h.mensajes.back(), "Se ha alcanzado el límite de textos libres disponible (3000)");
  EXPECT_TRUE(FotoModelo(t.e.m) == antes);
}

}  // namespace
}  // namespace vardes::prueba

namespace vardes::prueba {
namespace {

// One column of flexible connection 21: MAT 1A PEP stands on Monday's first
// hour; LEN 1B ANA, which an edit set apart from it, stands unplaced in a
// ring of its own.
struct ColumnaPartida : Escuela {
  int puesta, apartada;
  ColumnaPartida() {
    puesta = Puesta(mat, g, pep, 0, 0);
    apartada = e.Bloque(e.Linea(len, g2, ana));
    for (int s : {puesta, apartada}) {
      TSesion& x = e.m.ListaSesiones[s];
      x.NConFlex = 21;
      x.ColConex = 0;
    }
    e.m.ListaSesiones[apartada].FilaConex = 1;
  }
};

// Placed by hand, the session set apart goes back into its column: the
// column moves to the cell as one ring, never standing at two times.
TEST(ColocarEditada, UnaSesionApartadaDeSuColumnaVuelveConElla) {
  ColumnaPartida t;
  EXPECT_NE(t.Colocar(t.apartada, 2, 3), 2);
  EXPECT_EQ(t.Inicio(t.apartada), t.e.Celda(2, 3));
  EXPECT_EQ(t.Inicio(t.puesta), t.e.Celda(2, 3));
  EXPECT_EQ(t.e.m.ListaSesiones[t.apartada].Siguiente, t.puesta);
  EXPECT_EQ(t.e.m.ListaSesiones[t.puesta].Siguiente, t.apartada);
  EXPECT_TRUE(RejillasCoherentes(t.e.m));
}

// Refused (the change dialog answered "No poner"), or with a fixed partner,
// everything stands as it stood.
TEST(ColocarEditada, UnaSesionApartadaRechazadaDejaSuColumnaComoEstaba) {
  for (const bool fija : {false, true}) {
    SCOPED_TRACE(fija ? "a fixed partner" : "refused");
    ColumnaPartida t;
    if (fija)
      t.e.m.ListaSesiones[t.puesta].Marcas |= MARCA_FIJA;
    else
      t.e.Codigo(t.e.m.ListaAsig[t.e.m.ListaSesiones[t.apartada].IndAsig].Cuadro, 2, 3, 'p');
    t.respuestaCambios = 2;
    const FotoModelo antes(t.e.m);
    EXPECT_EQ(t.Colocar(t.apartada, 2, 3), 2);
    EXPECT_TRUE(FotoModelo(t.e.m) == antes);
    EXPECT_EQ(t.Inicio(t.puesta), 0);
    EXPECT_EQ(t.Inicio(t.apartada), -1);
    EXPECT_TRUE(RejillasCoherentes(t.e.m));
  }
}

}  // namespace
}  // namespace vardes::prueba
