// The cell diagnosis: its message lines, verdicts and the moves of the
// current change, the list of displaced blocks, and undoing a refused one.
#include <gtest/gtest.h>

#include <string>

#include "generation/bloques.h"
#include "platform/text.h"
#include "tests/generation/manual_apoyo.h"

namespace vardes::prueba {
namespace {

struct Diagnosis : Escuela {
  // Builds the heading line expected for a block, with day and hour as the message prints them:
  // counted from 1, the hour with one decimal.
  std::string ParaPoner(int s, const char* dia, const char* hora) const {
    return "Para poner " + Texto(s) + " -> " + dia + "(" + hora + ")";
  }
};

TEST(Diagnostico, SinNadaQueDecirSoloParaPoner) {
  Diagnosis t;
  const int s = t.e.Bloque(t.e.Linea(t.mat, t.g, t.pep, -1, "2"), 2);
  const auto d = t.Diagnosticar(s, 1, 2);
  EXPECT_EQ(d.d.LineasMensaje, std::vector<std::string>{t.ParaPoner(s, "MARTES", "3.0")});  // once per block
  EXPECT_EQ(d.imposible, 0);
  EXPECT_EQ(d.aviso, 0);
  EXPECT_EQ(d.d.Imposible, 0);
  ASSERT_EQ(t.Cambio().NumMovimientos, 1);
  // A move names a block by its last entry: the two-hour block has entries s and s + 1.
  EXPECT_EQ(t.Cambio().Movimientos[0].Sesion, s + 1);  // UltimaDelBloque
  EXPECT_EQ(t.Cambio().Movimientos[0].Nueva, t.e.Celda(1, 2));
  EXPECT_EQ(t.Cambio().Movimientos[0].Antigua, -1);
}

// A prohibition or an unwanted cell is a warning: the "Para poner" line and
// the one that names it.
TEST(Diagnostico, ProhibicionesYCeldasNoDeseadasSonAvisos) {
  struct Caso {
    const char* nombre;
    char codigo;
    bool delProfesor;  // else the subject line's own cell
    const char* linea;
  };
  const Caso casos[] = {
      {"forbidden for the teacher", 'x', true, "Celda prohibida para el profesor PEP"},
      {"unwanted for the subject", 'p', false, "Celda no deseada para la asignatura MAT"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Diagnosis t;
    const int l = t.e.Linea(t.mat, t.g, t.pep);
    // The same code character goes into the teacher's grid or the line's own, which decides whose
    // name the message carries.
    t.e.Codigo(c.delProfesor ? t.e.m.ListaProfes[t.pep].Cuadro : t.e.m.ListaAsig[l].Cuadro, 0, 0, c.codigo);
    const int s = t.e.Bloque(l);
    const auto d = t.Diagnosticar(s, 0, 0);
    EXPECT_EQ(d.d.LineasMensaje, (std::vector<std::string>{t.ParaPoner(s, "LUNES", "1.0"), c.linea}));
    EXPECT_EQ(d.imposible, 0);
    // The two verdicts are separate: a warning leaves imposible at 0, so the caller may still
    // carry out the change.
    EXPECT_EQ(d.aviso, 1);
  }
}

TEST(Diagnostico, SesionDeOtroGrupoADesplazar) {
  Diagnosis t;
  // PEP teaches 1B for two hours where 1A's two-hour block is to go: the
  // block is met by both hours and listed once.
  const int o = t.Puesta(t.len, t.g2, t.pep, 2, 1, -1, 2);
  const int s = t.e.Bloque(t.e.Linea(t.mat, t.g, t.pep, -1, "2"), 2);
  const auto d = t.Diagnosticar(s, 2, 1);
  EXPECT_EQ(d.d.LineasMensaje, (std::vector<std::string>{t.ParaPoner(s, "MIERCOLES", "2.0"),
                                                         "Es necesario desplazar: ", " - " + t.Texto(o)}));
  EXPECT_EQ(d.aviso, 1);
  EXPECT_EQ(d.imposible, 0);
  EXPECT_EQ(d.lista[0], o);
  EXPECT_EQ(d.lista[1], -1);
  // Move 0 places the new block and move 1 takes the old one off its cell: no new cell, just the
  // old one.
  ASSERT_EQ(t.Cambio().NumMovimientos, 2);
  EXPECT_EQ(t.Cambio().Movimientos[1].Sesion, o + 1);
  EXPECT_EQ(t.Cambio().Movimientos[1].Nueva, -1);
  EXPECT_EQ(t.Cambio().Movimientos[1].Antigua, t.e.Celda(2, 1));
}

TEST(Diagnostico, AulaLlenaConUnaSesionFija) {
  Diagnosis t;
  const int a = t.e.Aula("A1");
  const int o = t.Puesta(t.len, t.g2, t.ana, 0, 0, a);
  // The mark turns a block that could be displaced into a refusal. The message then names it, in
  // place of the list of blocks to displace.
  t.e.m.ListaSesiones[o].Marcas = MARCA_FIJA;
  const int s = t.e.Bloque(t.e.Linea(t.mat, t.g, t.pep, a));
  const auto d = t.Diagnosticar(s, 0, 0);
  EXPECT_EQ(d.imposible, 1);
  EXPECT_EQ(d.d.Imposible, 1);
  EXPECT_EQ(d.d.LineasMensaje,
            (std::vector<std::string>{t.ParaPoner(s, "LUNES", "1.0"),
                                      "Es necesario desplazar una sesión fija: (" + t.Texto(o) + ")"}));
  // Not fixed: the room's occupant is displaced instead.
  t.e.m.ListaSesiones[o].Marcas = 0;
  const auto d2 = t.Diagnosticar(s, 0, 0);
  EXPECT_EQ(d2.imposible, 0);
  EXPECT_TRUE(d2.Tiene(" - " + t.Texto(o)));
}

TEST(Diagnostico, LaSesionFijaQueImpideSeNombraAunqueEmpieceDespues) {
  Diagnosis t;
  const int a = t.e.Aula("A1");
  // The block covers hours 1 and 2 and the fixed one sits in hour 2. Looking for the culprit in
  // the target cell alone would find nothing to name.
  const int o = t.Puesta(t.len, t.g2, t.ana, 0, 1, a);  // starts one hour after the target
  t.e.m.ListaSesiones[o].Marcas = MARCA_FIJA;
  const int s = t.e.Bloque(t.e.Linea(t.mat, t.g, t.pep, a, "2"), 2);
  const auto d = t.Diagnosticar(s, 0, 0);
  EXPECT_EQ(d.imposible, 1);
  EXPECT_TRUE(d.Tiene("Es necesario desplazar una sesión fija: (" + t.Texto(o) + ")"));
}

TEST(Diagnostico, AulaQueNoAdmiteSesiones) {
  Diagnosis t;
  const int a = t.e.Aula("A1");
  // A z in the room's grid makes the cell impossible, whereas the teacher's x above is a warning
  // with the same kind of wording.
  t.e.Codigo(t.e.m.ListaAulas[a].Cuadro, 0, 0, 'z');
  const int s = t.e.Bloque(t.e.Linea(t.mat, t.g, t.pep, a));
  const auto d = t.Diagnosticar(s, 0, 0);
  EXPECT_EQ(d.imposible, 1);
  EXPECT_EQ(d.d.LineasMensaje,
            (std::vector<std::string>{t.ParaPoner(s, "LUNES", "1.0"), "Celda prohibida para el aula A1"}));
}

TEST(Diagnostico, SobreUnCorteYOtrosAvisos) {
  Diagnosis t;
  t.e.m.Cortes[0] = 2;
  // PEP already has one hour that day, and the two-hour block makes it three against a limit of
  // one.
  t.e.m.ListaProfes[t.pep].MaxHDia = 1;
  t.Puesta(t.mat, t.g, t.ana, 3, 5);   // the same subject that day
  t.Puesta(t.len, t.g2, t.pep, 3, 4);  // PEP's hour of that day
  const int s = t.e.Bloque(t.e.Linea(t.mat, t.g, t.pep, -1, "2"), 2);
  // The block covers half-slots 2 to 5 of the day. The cut of 2 hours lies in front of half-slot
  // 4, in the middle of the block.
  const auto d = t.Diagnosticar(s, 3, 1);  // hours 2 and 3 across the cut
  // These two messages carry just the first ten characters of the block's text, so the expected
  // lines are cut the same way.
  const std::string t10 = t.Texto(s).substr(0, 10);
  EXPECT_EQ(d.d.LineasMensaje,
            (std::vector<std::string>{t.ParaPoner(s, "JUEVES", "2.0"), t10 + ", ya existe en ese día.",
                                      "MAT 1A ANA, JUEVES (6.0): la asignatura MAT ya existe en ese día en el grupo 1A",
                                      "Más horas de las permitidas por profesor y día para  PEP",
                                      t10 + ", se colocará sobre un corte."}));
  EXPECT_EQ(d.aviso, 1);
  EXPECT_EQ(d.imposible, 0);
}

// The blocks of the subject already on the group's day break the rule as
// well: the warning names each one once (a two-hour block too), at its day
// and hour; a block of another group is not named.
TEST(Diagnostico, NombraCadaBloqueDeLaAsignaturaYaEnElDia) {
  Diagnosis t;
  t.Puesta(t.mat, t.g, t.ana, 2, 0, -1, 2);  // Wednesday 1-2
  t.Puesta(t.mat, t.g, t.ana, 2, 4);         // Wednesday 5
  // This hour belongs to 1B, so it must be missing from the expected lines although subject,
  // teacher and day agree.
  t.Puesta(t.mat, t.g2, t.ana, 2, 3);        // another group
  const int s = t.e.Bloque(t.e.Linea(t.mat, t.g, t.pep));
  const auto d = t.Diagnosticar(s, 2, 2);
  EXPECT_EQ(d.d.LineasMensaje,
            (std::vector<std::string>{
                t.ParaPoner(s, "MIERCOLES", "3.0"), t.Texto(s).substr(0, 10) + ", ya existe en ese día.",
                "MAT 1A ANA, MIERCOLES (1.0): la asignatura MAT ya existe en ese día en el grupo 1A",
                "MAT 1A ANA, MIERCOLES (5.0): la asignatura MAT ya existe en ese día en el grupo 1A"}));
  EXPECT_EQ(d.aviso, 1);
  EXPECT_EQ(d.imposible, 0);
}

TEST(Diagnostico, ImposibleCortaElDiagnostico) {
  Diagnosis t;
  const int a = t.e.Aula("A1");
  // The teacher's forbidden hour and the occupant below would each add a line. They are there to
  // show that a refusal stops the diagnosis before it reaches them.
  t.e.Codigo(t.e.m.ListaProfes[t.pep].Cuadro, 0, 5, 'x');
  const int o = t.Puesta(t.len, t.g2, t.pep, 0, 5, a);
  (void)o;
  const int s = t.e.Bloque(t.e.Linea(t.mat, t.g, t.pep, a, "2"), 2);
  const auto d = t.Diagnosticar(s, 0, 5);
  // Only the reasons of the refusal: no prohibition, no displaced block.
  EXPECT_EQ(d.d.LineasMensaje,
            (std::vector<std::string>{t.ParaPoner(s, "LUNES", "6.0"), "Parte de la sesión no cabe."}));
  EXPECT_EQ(d.imposible, 1);
  EXPECT_EQ(d.aviso, 0);
}

TEST(Diagnostico, NadaQuePonerOSesionYaColocada) {
  Diagnosis t;
  const int s = t.Puesta(t.mat, t.g, t.pep, 0, 0);
  auto d = t.Diagnosticar(s, 1, 0);
  EXPECT_EQ(d.d.LineasMensaje, std::vector<std::string>{"Sesión ya colocada."});
  // The verdict is given twice, through the out parameter and in the message structure, and both
  // have to agree.
  EXPECT_EQ(d.imposible, 1);
  EXPECT_EQ(d.d.Imposible, 1);
  d = t.Diagnosticar(-1, 1, 0);
  EXPECT_EQ(d.d.LineasMensaje, std::vector<std::string>{"Sesión desconocida."});
  EXPECT_EQ(d.imposible, 1);
}

TEST(Diagnostico, ConjuntoSinMiembroLibre) {
  Diagnosis t;
  const int fila = t.Fila(t.mat, {{t.pep, 1}});
  t.e.m.ListaAsigProf[fila].NGrUsados[0] = 1;
  const int l = t.e.Linea(t.mat, t.g, VARIOS);
  const int s = t.e.Bloque(l);
  t.ConFila(l, fila);
  auto d = t.Diagnosticar(s, 0, 0);
  EXPECT_EQ(d.imposible, 1);
  EXPECT_TRUE(d.Tiene("Compruebe si el profesor de la asignatura " + t.Texto(s) + " es correcto."));
  // A connection number changes the wording: with 0 the message names the block, with 7 it names
  // the connection.
  t.e.m.ListaSesiones[s].NCon = 7;
  d = t.Diagnosticar(s, 0, 0);
  EXPECT_TRUE(d.Tiene("No hay suficientes profesores para la conexión 7."));
}

TEST(Diagnostico, TextoLibreQueReemplazaOtro) {
  Diagnosis t;
  // An index far into the array, so the search for a text to replace has to go well beyond the
  // first entries.
  TTextoCelda& viejo = t.e.m.ListaTextosCelda[2500];
  LimpiarTextoCelda(viejo);
  viejo.Posicion = static_cast<int16_t>(t.e.Celda(1, 2));  // second day, fifth half-slot
  viejo.IndGrupo = t.g;
  viejo.Texto[0][0] = 'a';
  // This test calls DiagnosticoCelda directly, so it clears the list of moves itself; the count of
  // 1 checked below depends on it.
  t.gen.BorrarListaMovimientos(1);
  // With no session shown, the diagnosis works on TextoMostrado instead.
  t.ed.SesionMostrada = -1;
  LimpiarTextoCelda(t.ed.TextoMostrado);
  t.ed.TextoMostrado.Posicion = 0;
  t.ed.TextoMostrado.IndGrupo = t.g;
  t.e.m.ListaGrupos[t.g].Cuadro[t.e.Celda(1, 2)] = 'p';
  MensajesCambios d;
  int imposible = 0, aviso = 0;
  ListaDesplazadas lista;
  lista.fill(-1);
  t.ed.DiagnosticoCelda(d, t.e.Celda(1, 2), imposible, aviso, lista);
  EXPECT_EQ(d.LineasMensaje,
            (std::vector<std::string>{"Celda no deseada por el grupo 1A",
                                      "Se eliminará un texto del prof:  grupo: 1A y aula: . dia: 2 hora: 3.0"}));
  EXPECT_EQ(aviso, 1);
  EXPECT_EQ(imposible, 0);
  ASSERT_EQ(t.Cambio().NumMovimientos, 1);
  // A text has no session index, so the move carries this marker and the old cell of the text that
  // is removed.
  EXPECT_EQ(t.Cambio().Movimientos[0].Sesion, MOVIMIENTO_TEXTO);
  EXPECT_EQ(t.Cambio().Movimientos[0].Antigua, t.e.Celda(1, 2));
}

TEST(SesionesDesplazadas, SoloLasQueNoVuelvenAPonerse) {
  Diagnosis t;
  // Twelve blocks, so that the indices 3, 7 and 9 used in the moves are real sessions.
  for (int i = 0; i < 12; ++i) t.e.Bloque(t.e.Linea(t.mat, t.g, t.pep));
  t.gen.BorrarListaMovimientos(1);
  Combinacion& c = t.gen.Estado.Combinaciones[COMB_TRABAJO];
  // Each entry is session, new cell, old cell. Session 3 leaves cell 5 and goes to 10, so it is
  // not displaced. The text and the -1 entry are no sessions. That leaves 7 and 9, with -1 as the
  // end mark.
  const Movimiento movs[] = {{3, -1, 5}, {3, 10, -1}, {MOVIMIENTO_TEXTO, -1, 4}, {7, -1, 2}, {9, -1, 8}, {-1, -1, -1}};
  for (const auto& mv : movs) c.Movimientos[c.NumMovimientos++] = mv;
  t.ed.SesionesDesplazadas();
  ASSERT_EQ(t.gen.Ajustes.SesionesDesplazadas.size(), std::size_t(LON_SESIONES_DESPLAZADAS));
  EXPECT_EQ(t.gen.Ajustes.SesionesDesplazadas[0], 7);
  EXPECT_EQ(t.gen.Ajustes.SesionesDesplazadas[1], 9);
  EXPECT_EQ(t.gen.Ajustes.SesionesDesplazadas[2], -1);
  EXPECT_EQ(t.ed.CombinacionActual, COMB_TRABAJO);
}

TEST(MensajesCambios, CienLineasDeNoventaYNueveCaracteres) {
  Diagnosis t;
  MensajesCambios d;
  t.ed.AnadirMensajeCambios(d, std::string(120, 'a'));
  // The limit counts characters, not bytes: 98 letters and the ñ make 99, although ñ takes two
  // bytes in UTF-8. Cutting by bytes would split it.
  t.ed.AnadirMensajeCambios(d, std::string(98, 'b') + "ñandú");
  EXPECT_EQ(d.LineasMensaje[0], std::string(99, 'a'));
  EXPECT_EQ(d.LineasMensaje[1], std::string(98, 'b') + "ñ");
  // With the two lines above this makes 122 calls; those beyond 100 are dropped.
  for (int i = 0; i < 120; ++i) t.ed.AnadirMensajeCambios(d, "x");
  EXPECT_EQ(d.NumLineasMensaje, 100);
  EXPECT_EQ(d.LineasMensaje.size(), 100u);
}

TEST(Diagnostico, DeshacerDejaElModeloComoEstaba) {
  Diagnosis t;
  const int fila = t.Fila(t.mat, {{t.pep, 1}, {t.ana, 1}});
  const int l = t.e.Linea(t.mat, t.g, VARIOS, VARIOS, "1", "A*");
  t.e.Aula("A1");
  t.e.Aula("A2");
  const int s1 = t.e.Bloque(l), s2 = t.e.Bloque(l);
  t.ConFila(l, fila);
  t.Puesta(t.len, t.g2, t.pep, 1, 0);
  // The snapshot is taken after the whole set-up, so the comparison covers nothing but what the
  // diagnosis changes.
  const FotoModelo antes(t.e.m);
  const auto d = t.Diagnosticar(s1, 1, 0);
  // The diagnosis chose a member and a room, and counted the member.
  EXPECT_EQ(d.imposible, 0);
  EXPECT_EQ(t.e.m.ListaSesiones[s1].IndProfeElegido, t.pep);
  // Choosing a member for s1 gives it to the other block of the line too, yet the row counts one
  // group used, not two. Undoing must therefore restore both sessions and the count.
  EXPECT_EQ(t.e.m.ListaSesiones[s2].IndProfeElegido, t.pep);
  EXPECT_NE(t.e.m.ListaSesiones[s1].IndAulaElegida, VACIO);
  EXPECT_EQ(t.e.m.ListaAsigProf[fila].NGrUsados[0], 1);
  // Makes sure that the diagnosis did change the model; otherwise the equality after the undo
  // would prove nothing.
  EXPECT_FALSE(FotoModelo(t.e.m) == antes);
  t.ed.DeshacerDiagnostico();
  EXPECT_TRUE(FotoModelo(t.e.m) == antes);
}

}  // namespace
}  // namespace vardes::prueba
