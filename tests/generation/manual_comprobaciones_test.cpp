// Manual placement checks: penalty bits and displaced blocks, room layers,
// the room choice through the room dialog, and the order of the prohibition
// codes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/text.h"
#include "tests/generation/manual_apoyo.h"

namespace vardes::prueba {
namespace {

// The school, with blocks placed fixed, held or of a type.
struct Colegio : Escuela {
  // Hides the base method of the same name, hence the qualified call; unqualified it would call
  // itself. Marks and type are written to entry s alone, which is enough because the blocks made
  // here last one hour.
  int Puesta(int materia, int grupo, int profe, int dia, int hora, uint8_t marcas = 0, char tipo = 0) {
    const int s = Escuela::Puesta(materia, grupo, profe, dia, hora);
    e.m.ListaSesiones[s].Marcas = marcas;
    e.m.ListaSesiones[s].Tipo = tipo;
    return s;
  }
  int Comprobar(int s, int celda) {
    ListaDesplazadas lista;
    lista.fill(-1);
    // A room answer given in an earlier check is kept in the editor and would suppress the dialog;
    // -1 makes each call start with no answer. Tests about keeping that answer or about the
    // displaced list call ComprobarColocacion directly.
    ed.EleccionAula = -1;
    return ed.ComprobarColocacion(s, celda, lista);
  }
};

struct CasoPenalizacion {
  const char* nombre;
  // Builds the case; returns the session to check and sets the cell.
  std::function<int(Colegio&, int& celda)> preparar;
  // Penalty bits times 256 plus the number of displaced blocks: one block displaced without any
  // penalty is 1, and with a penalty bit it is that bit * 256 + 1.
  int esperado;
};

TEST(ComprobarColocacion, BitsDePenalizacion) {
  // Shifts the penalty bits above the low byte, where the count of displaced blocks is.
  const int K = 256;
  const CasoPenalizacion casos[] = {
      {"nothing",
       [](Colegio& c, int& x) {
         x = c.e.Celda(0, 0);
         return c.e.Bloque(c.e.Linea(c.mat, c.g, c.pep));
       },
       0},
      {"same subject that day",
       [](Colegio& c, int& x) {
         // ANA, not PEP, teaches this hour, and at another time of the day, so neither teacher nor
         // cell collides and the repeated subject is the sole finding.
         c.Puesta(c.mat, c.g, c.ana, 0, 3);
         x = c.e.Celda(0, 0);
         return c.e.Bloque(c.e.Linea(c.mat, c.g, c.pep));
       },
       PenYaExiste * K},
      {"same subject in the group the block is reassigned to",
       [](Colegio& c, int& x) {
         c.Puesta(c.mat, c.g2, c.ana, 0, 3);
         x = c.e.Celda(0, 0);
         const int s = c.e.Bloque(c.e.Linea(c.mat, c.g, c.pep));
         // The line belongs to 1A, where the day is free of MAT. Only the reassignment to 1B
         // brings the block together with the MAT hour placed above.
         c.e.m.ListaSesiones[s].IndGrupoReasig = c.g2;
         return s;
       },
       PenYaExiste * K},
      {"same subject reassigned into the block's group",
       [](Colegio& c, int& x) {
         const int o = c.e.Bloque(c.e.Linea(c.mat, c.g2, c.ana, -1, "1"), 1);
         // The reverse of the case before: here the block already placed belongs to 1B by its line
         // and reaches 1A through its reassignment.
         c.e.m.ListaSesiones[o].IndGrupoReasig = c.g;
         c.e.Poner(o, 0, 3);
         x = c.e.Celda(0, 0);
         return c.e.Bloque(c.e.Linea(c.mat, c.g, c.pep));
       },
       PenYaExiste * K},
      {"no subject, twice that day",
       [](Colegio& c, int& x) {
         const int o = c.Puesta(c.mat, c.g, c.ana, 0, 3);
         x = c.e.Celda(0, 0);
         const int s = c.e.Bloque(c.e.Linea(c.mat, c.g, c.pep));
         // Both names are equal, but equal because empty. A plain comparison of the two indices
         // would report a repeated subject.
         c.e.m.ListaSesiones[o].IndNomAsg = c.e.m.ListaSesiones[s].IndNomAsg = VACIO;
         return s;
       },
       0},
      {"same subject, type G",
       [](Colegio& c, int& x) {
         c.Puesta(c.mat, c.g, c.ana, 0, 3);
         x = c.e.Celda(0, 0);
         const int s = c.e.Bloque(c.e.Linea(c.mat, c.g, c.pep));
         // Type G on the block being placed is enough to lift the warning; the other MAT hour has
         // no type.
         c.e.m.ListaSesiones[s].Tipo = 'G';
         return s;
       },
       0},
      {"same subject, both B",
       [](Colegio& c, int& x) {
         c.Puesta(c.mat, c.g, c.ana, 0, 3, 0, 'B');
         x = c.e.Celda(0, 0);
         const int s = c.e.Bloque(c.e.Linea(c.mat, c.g, c.pep));
         // Type B lifts the warning only when both blocks have it; the case after this one leaves
         // the new block without a type and gets the warning.
         c.e.m.ListaSesiones[s].Tipo = 'B';
         return s;
       },
       0},
      {"same subject, one B",
       [](Colegio& c, int& x) {
         c.Puesta(c.mat, c.g, c.ana, 0, 3, 0, 'B');
         x = c.e.Celda(0, 0);
         return c.e.Bloque(c.e.Linea(c.mat, c.g, c.pep));
       },
       PenYaExiste * K},
      {"past the end of the day",
       [](Colegio& c, int& x) {
         // The sixth hour is the last of the day, so the second hour of the block has no cell.
         x = c.e.Celda(0, 5);
         return c.e.Bloque(c.e.Linea(c.mat, c.g, c.pep, -1, "2"), 2);
       },
       PenParteNoCabe * K},
      {"past the day and shifted to the next: the bit once",
       [](Colegio& c, int& x) {
         x = c.e.Celda(0, 5);
         const int s = c.e.Bloque(c.e.Linea(c.mat, c.g, c.pep, -1, "2"), 2);
         // Now two conditions raise the same bit. They have to be combined with OR: adding the bit
         // twice would give the value of a different bit.
         c.e.m.ListaSesiones[s].ColBloque = 6;
         return s;
       },
       PenParteNoCabe * K},
      {"fixed occupant of the group",
       [](Colegio& c, int& x) {
         // A fixed occupant is not displaced: the result has the bit, and a count of 0 in the low
         // byte.
         c.Puesta(c.len, c.g, c.ana, 0, 0, MARCA_FIJA);
         x = c.e.Celda(0, 0);
         return c.e.Bloque(c.e.Linea(c.mat, c.g, c.pep));
       },
       PenSesionFija * K},
      {"teacher's hours of the day",
       [](Colegio& c, int& x) {
         // PEP already teaches one hour that day, in another group and at another time, so 1 + 1 =
         // 2 exceeds the limit of 1 and nothing is displaced.
         c.e.m.ListaProfes[c.pep].MaxHDia = 1;
         c.Puesta(c.len, c.g2, c.pep, 0, 2);
         x = c.e.Celda(0, 0);
         return c.e.Bloque(c.e.Linea(c.mat, c.g, c.pep));
       },
       PenMasHorasProf * K},
      // PEP holds four half-slots that day and may teach four; the hour at the
      // target cell leaves, so the new one fits.
      {"a displaced hour frees the teacher's day",
       [](Colegio& c, int& x) {
         // In hours: 2 held, minus the one at the target cell, plus the new one makes 2, which is
         // within the limit. The result is then just the count of one displaced block.
         c.e.m.ListaProfes[c.pep].MaxHDia = 2;
         c.Puesta(c.len, c.g2, c.pep, 0, 2);
         c.Puesta(c.len, c.e.Grupo("1C"), c.pep, 0, 0);
         x = c.e.Celda(0, 0);
         return c.e.Bloque(c.e.Linea(c.mat, c.g, c.pep));
       },
       1},
      // A type G hour neither counts in the day nor frees it.
      {"a displaced type G hour",
       [](Colegio& c, int& x) {
         c.e.m.ListaProfes[c.pep].MaxHDia = 2;
         c.Puesta(c.len, c.g2, c.pep, 0, 2);
         c.Puesta(c.len, c.e.Grupo("1C"), c.pep, 0, 0, 0, 'G');
         // The two typeless hours already reach the limit of 2, so the new one makes 3. Were the
         // type G hour taken off the day's total when it leaves, the sum would be 2 and the bit
         // would be missing. The + 1 is that hour, displaced all the same.
         c.Puesta(c.len, c.e.Grupo("1D"), c.pep, 0, 4);
         x = c.e.Celda(0, 0);
         return c.e.Bloque(c.e.Linea(c.mat, c.g, c.pep));
       },
       PenMasHorasProf * 256 + 1},
      {"across a cut",
       [](Colegio& c, int& x) {
         // Cuts are given in whole hours while cells are half-slots: a cut of 2 lies after the
         // second hour, in front of half-slot 4. The hour placed at 3 covers half-slots 3 and 4
         // and so spans it.
         c.e.m.Cortes[0] = 2;
         c.e.m.Cortes[1] = 4;
         x = 3;
         return c.e.Bloque(c.e.Linea(c.mat, c.g, c.pep));
       },
       PenSobreCorte * K},
      {"starting on a cut",
       [](Colegio& c, int& x) {
         c.e.m.Cortes[0] = 2;
         c.e.m.Cortes[1] = 4;
         // Half-slots 4 and 5 lie wholly behind the cut of 2 hours; touching it at the start is no
         // penalty.
         x = 4;
         return c.e.Bloque(c.e.Linea(c.mat, c.g, c.pep));
       },
       0},
      {"teacher changes building",
       [](Colegio& c, int& x) {
         // PEP would go from building B in the first hour to A in the second. The groups differ,
         // so the group's bit stays out.
         const int o = c.Puesta(c.len, c.g2, c.pep, 0, 0);
         c.e.m.ListaSesiones[o].Edificio = 'B';
         x = c.e.Celda(0, 1);
         const int s = c.e.Bloque(c.e.Linea(c.mat, c.g, c.pep));
         c.e.m.ListaSesiones[s].Edificio = 'A';
         return s;
       },
       PenCambioEdifProf * K},
      {"group changes building after the block",
       [](Colegio& c, int& x) {
         // The neighbour now comes after the block, in the third hour, and the teachers differ, so
         // the change concerns the group alone.
         const int o = c.Puesta(c.len, c.g, c.ana, 0, 2);
         c.e.m.ListaSesiones[o].Edificio = 'B';
         x = c.e.Celda(0, 1);
         const int s = c.e.Bloque(c.e.Linea(c.mat, c.g, c.pep));
         c.e.m.ListaSesiones[s].Edificio = 'A';
         return s;
       },
       PenCambioEdifGrup * K},
      {"neighbour without building",
       [](Colegio& c, int& x) {
         c.Puesta(c.len, c.g, c.ana, 0, 2);
         x = c.e.Celda(0, 1);
         const int s = c.e.Bloque(c.e.Linea(c.mat, c.g, c.pep));
         c.e.m.ListaSesiones[s].Edificio = 'A';
         return s;
       },
       0},
      {"teacher set without a free member",
       [](Colegio& c, int& x) {
         const int fila = c.Fila(c.mat, {{c.pep, 1}});
         // The row allows PEP one group and this marks it as used up, so the set has nobody left
         // to choose.
         c.e.m.ListaAsigProf[fila].NGrUsados[0] = 1;
         const int l = c.e.Linea(c.mat, c.g, VARIOS);
         const int s = c.e.Bloque(l);
         c.ConFila(l, fila);
         x = c.e.Celda(0, 0);
         return s;
       },
       PenNoSufProfes * K},
      {"blocking together: past the day and a fixed occupant",
       [](Colegio& c, int& x) {
         // The first hour of the block meets the fixed LEN hour and its second falls off the day.
         // The check does not stop at the first blocking reason, so both bits arrive together.
         c.Puesta(c.len, c.g, c.ana, 0, 5, MARCA_FIJA);
         x = c.e.Celda(0, 5);
         return c.e.Bloque(c.e.Linea(c.mat, c.g, c.pep, -1, "2"), 2);
       },
       (PenParteNoCabe | PenSesionFija) * K},
      {"warning kept with a blocking bit",
       [](Colegio& c, int& x) {
         c.Puesta(c.mat, c.g, c.ana, 0, 4);
         // An occupant with MARCA_BUSQUEDA blocks like a fixed one: the same bit is set and the
         // block is not counted as displaced. The MAT hour above adds the repeated-subject
         // warning.
         c.Puesta(c.len, c.g2, c.pep, 0, 0, MARCA_BUSQUEDA);
         x = c.e.Celda(0, 0);
         return c.e.Bloque(c.e.Linea(c.mat, c.g, c.pep));
       },
       (PenYaExiste | PenSesionFija) * K},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    // A fresh school for each case: the preparations change limits, cuts and member counts that
    // would leak into later cases.
    Colegio c;
    int celda = 0;
    const int s = caso.preparar(c, celda);
    EXPECT_EQ(c.Comprobar(s, celda), caso.esperado);
  }
}

// The two-hour block meets 1A's own LEN hour in its first hour and PEP's hour with 1B in its
// second. The first is already in the list, so only the second is added, yet the result counts
// both.
TEST(ComprobarColocacion, DesplazadasAcumuladasEnLaListaDelLlamador) {
  Colegio c;
  const int o1 = c.Puesta(c.len, c.g, c.ana, 0, 0);
  const int o2 = c.Puesta(c.len, c.g2, c.pep, 0, 1);
  const int s = c.e.Bloque(c.e.Linea(c.mat, c.g, c.pep, -1, "2"), 2);
  ListaDesplazadas lista;
  lista.fill(-1);
  lista[0] = o1;  // kept from an earlier member: not listed twice
  EXPECT_EQ(c.ed.ComprobarColocacion(s, c.e.Celda(0, 0), lista), 2);
  EXPECT_EQ(lista[0], o1);
  EXPECT_EQ(lista[1], o2);
  EXPECT_EQ(lista[2], -1);
}

// The capacity character says how many sessions the room holds at once, '2' being two; 'z' closes
// it altogether. When every layer is taken, one occupant that is not fixed has to go, and if there
// is none the placement is refused.
TEST(ComprobarColocacion, CapasDeAula) {
  struct Caso {
    const char* nombre;
    char capacidad;
    std::vector<uint8_t> marcas;  // of the occupants, one per layer
    int esperado;
    int desplazada;  // index of the occupant displaced, -1 none
  };
  const Caso casos[] = {
      {"one free layer left", '2', {0}, 0, -1},
      {"full, one fixed: the other goes", '2', {MARCA_FIJA, 0}, 1, 1},
      {"full, both fixed", '2', {MARCA_FIJA, MARCA_FIJA}, PenSesionFija * 256, -1},
      {"absolutely forbidden cell", 'z', {}, PenSesionFija * 256, -1},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    Colegio c;
    const int a = c.e.Aula("A1", caso.capacidad);
    std::vector<int> ocupantes;
    for (std::size_t k = 0; k < caso.marcas.size(); ++k) {
      // Each occupant gets a group and teacher of its own, so the room is the one thing it shares
      // with the new block. The temporary strings live until the end of the statement, long enough
      // for c_str().
      const int l = c.e.Linea(c.len, c.e.Grupo(("G" + std::to_string(k)).c_str()),
                              c.e.Profe(("P" + std::to_string(k)).c_str()), a);
      const int o = c.e.Bloque(l);
      c.e.Poner(o, 0, 0);
      c.e.m.ListaSesiones[o].Marcas = caso.marcas[k];
      ocupantes.push_back(o);
    }
    const int s = c.e.Bloque(c.e.Linea(c.mat, c.g, c.pep, a));
    ListaDesplazadas lista;
    lista.fill(-1);
    EXPECT_EQ(c.ed.ComprobarColocacion(s, c.e.Celda(0, 0), lista), caso.esperado);
    EXPECT_EQ(lista[0], caso.desplazada < 0 ? -1 : ocupantes[std::size_t(caso.desplazada)]);
    // BloqueoAula tells the caller which room refused the cell, since there is no occupant to
    // name.
    if (caso.capacidad == 'z') {
      EXPECT_EQ(c.ed.BloqueoAula, a);
    }
  }
}

TEST(ComprobarColocacion, LaCapaConElAnilloMasPequeno) {
  Colegio c;
  const int a = c.e.Aula("A1", '3');
  std::vector<int> ocupantes;
  // Three blocks of 2, 1 and 3 hours fill the three layers. The shortest is put in the middle so
  // that picking the first or the last layer would fail the test; it is the one expected to leave.
  for (int n : {2, 1, 3}) {
    const int l = c.e.Linea(c.len, c.e.Grupo(("G" + std::to_string(n)).c_str()),
                            c.e.Profe(("P" + std::to_string(n)).c_str()), a, "3");
    const int o = c.e.Bloque(l, n);
    c.e.Poner(o, 0, 0);
    ocupantes.push_back(o);
  }
  const int s = c.e.Bloque(c.e.Linea(c.mat, c.g, c.pep, a));
  ListaDesplazadas lista;
  lista.fill(-1);
  EXPECT_EQ(c.ed.ComprobarColocacion(s, c.e.Celda(0, 0), lista), 1);
  EXPECT_EQ(lista[0], ocupantes[1]);
}

// A line of room list "LAB*" with LAB1 taken at (0, 0) and LAB2 free.
struct ConLista : Colegio {
  // The new line has no room of its own, only the pattern, which both rooms match. At (0, 0) LAB2
  // is thus the one choice left, and at other hours LAB1 comes first.
  int lab1, lab2, linea;
  ConLista() {
    lab1 = e.Aula("LAB1");
    lab2 = e.Aula("LAB2");
    Puesta(len, g2, ana, 0, 0);
    const int o = e.Bloque(e.Linea(len, e.Grupo("1C"), e.Profe("LUI"), lab1));
    e.Poner(o, 0, 0);
    linea = e.Linea(mat, g, pep, VARIOS, "1", "LAB*");
    text::copyToField(e.m.ListaAsig[linea].Prof, "PEP");
  }
};

TEST(EleccionAula, ElegidaEnElDialogo) {
  ConLista c;
  const int s = c.e.Bloque(c.linea);
  // The first member is the dialog's result, 1 for accepted and 2 for cancelled; then come the
  // room name and whether any room will do. The fixture hands this answer to the editor and
  // records the request in peticiones.
  c.respuestaAula = RespuestaAula{1, "LAB2", false};
  EXPECT_EQ(c.Comprobar(s, c.e.Celda(0, 0)), 0);
  ASSERT_EQ(c.peticiones.size(), 1u);
  const PeticionAula& p = c.peticiones[0];
  EXPECT_EQ(p.AulaActual, "La asignatura MAT 1A PEP no tiene aula:\n");
  EXPECT_EQ(p.AulasDisp, "Puede intentar poner MAT en una de las siguientes:\nLAB2, ");
  EXPECT_EQ(p.Aulas, std::vector<std::string>{"LAB2"});
  EXPECT_TRUE(p.Cualquiera);
  EXPECT_FALSE(p.SoloCancelar);
  // 0 means that the answer held for this block alone; with "any room" it becomes 1, and -1 means
  // no answer yet.
  EXPECT_EQ(c.ed.EleccionAula, 0);
  EXPECT_EQ(c.e.m.ListaSesiones[s].IndAulaElegida, c.lab2);
  // A busy room typed by hand: the room is taken but the cell does not fit.
  c.e.m.ListaSesiones[s].IndAulaElegida = VACIO;
  // The chosen room was emptied just above so that the dialog is asked again.
  c.respuestaAula = RespuestaAula{1, "LAB1", false};
  EXPECT_EQ(c.Comprobar(s, c.e.Celda(0, 0)), PenParteNoCabe * 256);
}

TEST(EleccionAula, CualquieraNoVuelveAPreguntar) {
  ConLista c;
  const int s1 = c.e.Bloque(c.linea), s2 = c.e.Bloque(c.linea);
  c.respuestaAula = RespuestaAula{1, "", true};
  ListaDesplazadas lista;
  lista.fill(-1);
  // Set once, before both checks. Comprobar would reset it between them, and the second block
  // would ask again.
  c.ed.EleccionAula = -1;
  EXPECT_EQ(c.ed.ComprobarColocacion(s1, c.e.Celda(0, 0), lista), 0);
  EXPECT_EQ(c.ed.EleccionAula, 1);
  EXPECT_EQ(c.ed.ComprobarColocacion(s2, c.e.Celda(1, 0), lista), 0);
  EXPECT_EQ(c.peticiones.size(), 1u);
  EXPECT_EQ(c.e.m.ListaSesiones[s1].IndAulaElegida, c.lab2);
  // On the second day both rooms are free, so the first of the list is taken; on the first day
  // LAB1 was busy, which gave LAB2.
  EXPECT_EQ(c.e.m.ListaSesiones[s2].IndAulaElegida, c.lab1);
}

TEST(EleccionAula, CanceladoOSinAulaLibre) {
  ConLista c;
  const int s = c.e.Bloque(c.linea);
  c.respuestaAula = RespuestaAula{2, "", false};
  EXPECT_EQ(c.Comprobar(s, c.e.Celda(0, 0)), PenParteNoCabe * 256);
  // Cancelling must leave the session without a room and the answer at -1, so that the next check
  // asks again.
  EXPECT_EQ(c.e.m.ListaSesiones[s].IndAulaElegida, VACIO);
  EXPECT_EQ(c.ed.EleccionAula, -1);
  // LAB2 taken too: only "Cancelar" is offered.
  const int o = c.e.Bloque(c.e.Linea(c.len, c.e.Grupo("1D"), c.e.Profe("EVA"), c.lab2));
  c.e.Poner(o, 0, 0);
  // Even an accepting "any room" answer cannot help when no room is free: the result is the same
  // as for a cancel.
  c.respuestaAula = RespuestaAula{1, "", true};
  EXPECT_EQ(c.Comprobar(s, c.e.Celda(0, 0)), PenParteNoCabe * 256);
  ASSERT_EQ(c.peticiones.size(), 2u);
  EXPECT_TRUE(c.peticiones[1].SoloCancelar);
  EXPECT_EQ(c.peticiones[1].AulasDisp, "A esa hora, no hay aula disponible para la asignatura MAT");
}

struct CasoProhibicion {
  const char* nombre;
  // Receives the room and the line already created for the case, so that their own grids can be
  // marked too.
  std::function<void(Colegio&, int a, int linea)> preparar;
  int esperado;
};

// Forbidden codes, x or z, win over the unwanted code p. Among forbidden ones the earlier cell
// decides, whoever it belongs to.
TEST(ComprobarProhibiciones, OrdenDeLosCodigos) {
  const CasoProhibicion casos[] = {
      {"nothing", [](Colegio&, int, int) {}, ProhibicionNinguna},
      {"group x", [](Colegio& c, int, int) { c.e.Codigo(c.e.m.ListaGrupos[c.g].Cuadro, 0, 0, 'x'); }, CeldaProhibGrupo},
      {"teacher z", [](Colegio& c, int, int) { c.e.Codigo(c.e.m.ListaProfes[c.pep].Cuadro, 0, 1, 'z'); },
       CeldaProhibProfe},
      {"room x", [](Colegio& c, int a, int) { c.e.Codigo(c.e.m.ListaAulas[a].Cuadro, 0, 0, 'x'); }, CeldaProhibAula},
      {"line x", [](Colegio& c, int, int l) { c.e.Codigo(c.e.m.ListaAsig[l].Cuadro, 0, 0, 'x'); }, CeldaProhibAsig},
      {"line p", [](Colegio& c, int, int l) { c.e.Codigo(c.e.m.ListaAsig[l].Cuadro, 0, 1, 'p'); }, CeldaNoDeseAsig},
      {"group p", [](Colegio& c, int, int) { c.e.Codigo(c.e.m.ListaGrupos[c.g].Cuadro, 0, 0, 'p'); }, CeldaNoDeseGrupo},
      {"teacher p", [](Colegio& c, int, int) { c.e.Codigo(c.e.m.ListaProfes[c.pep].Cuadro, 0, 0, 'p'); },
       CeldaNoDeseProfe},
      {"room p", [](Colegio& c, int a, int) { c.e.Codigo(c.e.m.ListaAulas[a].Cuadro, 0, 0, 'p'); }, CeldaNoDeseAula},
      {"forbidden for the teacher beats unwanted by the group",
       [](Colegio& c, int, int) {
         c.e.Codigo(c.e.m.ListaGrupos[c.g].Cuadro, 0, 0, 'p');
         c.e.Codigo(c.e.m.ListaProfes[c.pep].Cuadro, 0, 0, 'x');
       },
       CeldaProhibProfe},
      {"the first cell before a later one",
       [](Colegio& c, int, int) {
         // The group is checked before the teacher, but its mark is on the second hour and the
         // teacher's on the first: the scan goes cell by cell, so the teacher is reported.
         c.e.Codigo(c.e.m.ListaGrupos[c.g].Cuadro, 0, 1, 'x');
         c.e.Codigo(c.e.m.ListaProfes[c.pep].Cuadro, 0, 0, 'x');
       },
       CeldaProhibProfe},
      {"a later forbidden cell beats an earlier unwanted one",
       [](Colegio& c, int, int) {
         // An unwanted cell cannot end the scan. It counts only if no later cell of the block is
         // forbidden.
         c.e.Codigo(c.e.m.ListaGrupos[c.g].Cuadro, 0, 0, 'p');
         c.e.Codigo(c.e.m.ListaGrupos[c.g].Cuadro, 0, 1, 'x');
       },
       CeldaProhibGrupo},
      {"the group's preference code is applied",
       [](Colegio& c, int, int) { std::strcpy(c.e.m.ListaGrupos[c.g].Pref, "Ax24"); }, CeldaProhibGrupo},
      {"the line's preference code is merged",
       [](Colegio& c, int, int l) { std::strcpy(c.e.m.ListaAsig[l].Pref, "Ap02"); }, CeldaNoDeseAsig},
      {"a reassigned teacher's cells count",
       [](Colegio& c, int, int) {
         c.e.Codigo(c.e.m.ListaProfes[c.ana].Cuadro, 0, 0, 'x');
         // A two-hour block has two session entries, and the reassignment must be on both. PEP
         // stays the line's teacher, but ANA's grid is the one reported.
         for (int i = 0; i <= c.e.m.UltimaSesion; ++i) c.e.m.ListaSesiones[i].IndProfeReasig = c.ana;
       },
       CeldaProhibProfe},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    Colegio c;
    const int a = c.e.Aula("A1");
    const int l = c.e.Linea(c.mat, c.g, c.pep, a, "2");
    const int s = c.e.Bloque(l, 2);  // two hours: cells 0 to 3 of the first day
    caso.preparar(c, a, l);
    EXPECT_EQ(c.ed.ComprobarProhibiciones(s, c.e.Celda(0, 0)), caso.esperado);
  }
}

TEST(ComprobarProhibiciones, TextoLibre) {
  Colegio c;
  // A free text has no session: its group and teacher are read from TextoMostrado, so changing
  // this reference changes what is checked.
  TTextoCelda& t = c.ed.TextoMostrado;
  t.IndGrupo = c.g;
  t.IndProfe = c.pep;
  t.Posicion = 0;
  EXPECT_EQ(c.ed.ComprobarProhibicionesTexto(5), ProhibicionNinguna);
  c.e.m.ListaProfes[c.pep].Cuadro[5] = 'p';
  EXPECT_EQ(c.ed.ComprobarProhibicionesTexto(5), CeldaNoDeseProfe);
  // The teacher's p on the same cell remains, so this also shows forbidden winning over unwanted
  // for texts.
  c.e.m.ListaGrupos[c.g].Cuadro[5] = 'x';
  EXPECT_EQ(c.ed.ComprobarProhibicionesTexto(5), CeldaProhibGrupo);
  // An owner that is not set is not looked at.
  t.IndGrupo = VACIO;
  EXPECT_EQ(c.ed.ComprobarProhibicionesTexto(5), CeldaNoDeseProfe);
}

}  // namespace
}  // namespace vardes::prueba
