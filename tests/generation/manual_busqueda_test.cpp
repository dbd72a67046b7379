// The edited item's display and the session lookups.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/text.h"
#include "tests/generation/manual_apoyo.h"

namespace vardes::prueba {
namespace {

// Turns the char array into a std::string so that EXPECT_EQ compares the characters; two char
// pointers would be compared by address. It reads up to the first zero, so the field must be
// terminated.
std::string Campo(const char* c) {
  return c;
}

// Taking the array by reference keeps its length in the type, so a field of another size does not
// compile here.
void Escribir(char (&campo)[LON_CAMPO_SESION], const char* texto) {
  text::copyToField(campo, texto);
}

TEST(MostrarSesion, CamposYLineas) {
  Manual t;
  Escenario& e = t.e;
  const int g = e.Grupo("1A"), g2 = e.Grupo("1B"), p = e.Profe("PEP"), a = e.Aula("A1");
  const int l = e.Linea(e.Materia("MAT"), g, p, a);
  e.m.ListaAsig[l].Tipo = 'B';
  const int s = e.Bloque(l);
  // The reassigned group does not replace the line's own in the display: it follows in
  // parentheses, which gives "1A(1B)" below.
  e.m.ListaSesiones[s].IndGrupoReasig = g2;
  e.Poner(s, 1, 0);
  // Any value other than -1 would do: it lets the check below see that showing a session clears
  // the text shown before.
  t.ed.TextoMostrado.Posicion = 3;
  t.ed.MostrarSesionEditada(s);
  EXPECT_EQ(t.ed.SesionMostrada, s);
  EXPECT_EQ(Campo(t.ed.CamposSesion.Asig), "MAT");
  EXPECT_EQ(Campo(t.ed.CamposSesion.Horas), "1");
  // Celda counts days and hours from 0 while the display counts from 1, so (1, 0) reads "Día: 2,
  // Hora: 1.0".
  EXPECT_EQ(t.ed.CamposSesion.Inicio, e.Celda(1, 0));
  EXPECT_EQ(t.ed.TextoMostrado.Posicion, -1);
  EXPECT_EQ(t.lineaSesion, "Asig: MAT  Grup: 1A(1B)  Prof: PEP  Aula: A1  Ses: 1  Tipo: B (Día: 2, Hora: 1.0)");
  EXPECT_EQ(t.etiqueta, "MAT 1A(1B) PEP A1  1  B  \nDía: 2, Hora: 1.0");

  // Nothing edited: empty fields and lines, and no session left to place.
  t.ed.MostrarSesionEditada(-1);
  EXPECT_EQ(t.ed.SesionMostrada, -1);
  EXPECT_EQ(Campo(t.ed.CamposSesion.Asig), "");
  EXPECT_EQ(t.ed.CamposSesion.Inicio, -1);
  EXPECT_EQ(t.lineaSesion, "");
}

TEST(MostrarSesion, MediasHorasConjuntosYListas) {
  Manual t;
  Escenario& e = t.e;
  e.m.MediasHoras = 1;
  const int g = e.Grupo("1A"), pep = e.Profe("PEP");
  e.Aula("LAB1");
  const int l = e.Linea(e.Materia("FIS"), g, VARIOS, VARIOS, "1\xBD", "LAB*");
  // With MediasHoras set, the block size counts half-hours: 3 of them are the line's one and a
  // half hours. In the tests without it, the size counts whole hours.
  const int s = e.Bloque(l, 3);
  e.m.ListaSesiones[s].IndProfeElegido = pep;
  e.m.ListaSesiones[s].Inicio = e.Celda(0, 0) + 1;  // the second half-hour of the first day
  t.ed.MostrarSesionEditada(s);
  EXPECT_EQ(Campo(t.ed.CamposSesion.Horas), "1\xBD");
  EXPECT_EQ(Campo(t.ed.CamposSesion.Prof), "PEP");
  // The chosen teacher fills Prof while the set field keeps its "*". No room is chosen yet, so
  // Aula stays empty and the list pattern shows in ListaAulas.
  EXPECT_EQ(Campo(t.ed.CamposSesion.ConjuntoProf), "*");
  EXPECT_EQ(Campo(t.ed.CamposSesion.Aula), "");
  EXPECT_EQ(Campo(t.ed.CamposSesion.ListaAulas), "LAB*");
  // The field holds the half sign as the single byte BD; the display line carries it in the
  // encoding of this source, so the two checks need different literals.
  EXPECT_NE(t.lineaSesion.find("Ses: 1½"), std::string::npos);
  EXPECT_NE(t.lineaSesion.find("(Día: 1, Hora: 1.5)"), std::string::npos);
  e.m.ListaSesiones[s].Inicio = -1;
  t.ed.MostrarSesionEditada(s);
  EXPECT_EQ(Campo(t.ed.CamposSesion.Lugar), "Sin colocar");
}

TEST(MostrarTexto, CualquieraDeLosTresMil) {
  Manual t;
  Escenario& e = t.e;
  const int g = e.Grupo("1A");
  // The last valid index, paired with the call at MaxTextosCelda further down, which must show
  // nothing.
  TTextoCelda& x = e.m.ListaTextosCelda[MaxTextosCelda - 1];
  LimpiarTextoCelda(x);
  x.Posicion = static_cast<int16_t>(e.Celda(2, 3));
  x.IndGrupo = g;
  // The literal is split because a hex escape takes every hex digit that follows: written in one
  // piece, the "a" would become part of the escape.
  text::copyToField(x.Texto[0],
                    "Tutor\xED"
                    "a");
  // A leftover session number, so that the -1 checked next proves that showing a text drops the
  // session.
  t.ed.SesionMostrada = 4;
  t.ed.MostrarTextoEditado(MaxTextosCelda - 1);
  EXPECT_EQ(t.ed.SesionMostrada, -1);
  EXPECT_EQ(t.ed.TextoMostrado.IndGrupo, g);
  EXPECT_EQ(t.ed.CamposSesion.Inicio, e.Celda(2, 3));
  EXPECT_EQ(t.lineaSesion, "Grup: 1A  Prof:   Aula:   Texto: Tutoría  (Día: 3, Hora: 4.0)");
  EXPECT_EQ(t.etiqueta, "1A   Tutoría \nDía: 3, Hora: 4.0");
  // Past the array: nothing shown.
  t.ed.MostrarTextoEditado(MaxTextosCelda);
  EXPECT_EQ(t.ed.CamposSesion.Inicio, -1);
  EXPECT_EQ(t.lineaSesion, "");
}

// Two lines with the same subject, group and teacher, so their blocks can be told apart only by
// index, size or place. The tests create the blocks themselves and so fix the index order the
// searches rely on.
struct Busqueda : Escuela {
  int l1, l2;
  Busqueda() {
    l1 = e.Linea(mat, g, pep, -1, "3");
    l2 = e.Linea(mat, g, pep, -1, "3");
  }
  int Buscar(const char* asig, int inicio, const char* grup = "", const char* prof = "", const char* horas = "") {
    // The fields are both the search form and the display of the result. Without this reset, the
    // session found by one search would narrow the next.
    ed.CamposSesion = TCamposSesion{};
    Escribir(ed.CamposSesion.Asig, asig);
    Escribir(ed.CamposSesion.Grup, grup);
    Escribir(ed.CamposSesion.Prof, prof);
    Escribir(ed.CamposSesion.Horas, horas);
    return ed.BuscarSesion(inicio);
  }
};

TEST(BuscarSesion, PrimeroLasSinColocarLuegoDandoLaVuelta) {
  Busqueda b;
  const int s0 = b.e.Bloque(b.l1), s1 = b.e.Bloque(b.l1), s2 = b.e.Bloque(b.l2), s3 = b.e.Bloque(b.l2, 2);
  b.e.Poner(s0, 0, 0);
  b.e.Poner(s2, 1, 0);
  b.e.Poner(s3, 2, 0);
  // s0 comes first but is placed, so the first pass skips it and stops at s1, the one block
  // without a cell.
  EXPECT_EQ(b.Buscar("MAT", 0), s1);
  EXPECT_EQ(b.ed.SesionMostrada, s1);
  b.e.Poner(s1, 3, 0);
  EXPECT_EQ(b.Buscar("MAT", 0), s0);       // every one placed: the second pass
  EXPECT_EQ(b.Buscar("MAT", s2), s2);      // from the start index on
  // s3 takes two entries, s3 and s3 + 1, which makes s3 + 2 the first index after the last
  // session.
  EXPECT_EQ(b.Buscar("MAT", s3 + 2), s0);  // past the last index: round to the first
  EXPECT_EQ(b.Buscar("MAT", 0, "", "", "2"), s3);
  EXPECT_TRUE(b.h.mensajes.empty());
}

TEST(BuscarSesion, NombresDesconocidosYSinResultado) {
  Busqueda b;
  b.e.Bloque(b.l1);
  EXPECT_EQ(b.Buscar("", 0), -1);
  EXPECT_EQ(b.Buscar("CIE", 0), -1);
  EXPECT_EQ(b.Buscar("MAT", 0, "9Z"), -1);
  EXPECT_EQ(b.Buscar("MAT", 0, "", "XXX"), -1);
  // ASSERT ends the test here when a message is lacking; the indexing below would otherwise read
  // past the vector.
  ASSERT_EQ(b.h.mensajes.size(), 4u);
  EXPECT_EQ(b.h.mensajes[0], "Se debe escribir un nombre de asignatura.");
  EXPECT_EQ(b.h.mensajes[1], "Asignatura desconocida.");
  EXPECT_EQ(b.h.mensajes[2], "Grupo desconocido.");
  EXPECT_EQ(b.h.mensajes[3], "Profesor desconocido.");
  // Known names, no such session.
  EXPECT_EQ(b.Buscar("MAT", 0, "", "ANA"), -1);
  EXPECT_EQ(b.h.mensajes.back(), "Esta sesión no existe en los datos");
  EXPECT_EQ(b.ed.SesionMostrada, -1);
  EXPECT_STREQ(b.ed.CamposSesion.Lugar, "Sesi\xF3n desconocida");
  // A group pattern is accepted and matches only sessions of a group pattern.
  EXPECT_EQ(b.Buscar("MAT", 0, "1*"), -1);
  EXPECT_EQ(b.h.mensajes.back(), "Esta sesión no existe en los datos");
}

TEST(BuscarSesion, ProfesorDeUnConjunto) {
  Busqueda b;
  const int fila = b.Fila(b.mat, {{b.pep, 1}, {b.ana, 1}});
  const int l = b.e.Linea(b.mat, b.g, VARIOS);
  const int s = b.e.Bloque(l);
  b.ConFila(l, fila);
  b.e.Bloque(b.l1);  // PEP's own line
  // Without a chosen member a typed member of the row finds the set session.
  EXPECT_EQ(b.Buscar("MAT", s, "", "ANA"), s);
  // With ANA chosen, PEP finds his own line's session, not the set's.
  b.e.m.ListaSesiones[s].IndProfeElegido = b.ana;
  // PEP's own block was created right after the one-hour set block, hence s + 1. The search starts
  // at s, so the set session is passed over, not just reached later.
  EXPECT_EQ(b.Buscar("MAT", s, "", "PEP"), s + 1);
  EXPECT_EQ(b.Buscar("MAT", s, "", "ANA"), s);
}

TEST(SiguienteSesionClase, DaLaVueltaAlArray) {
  Busqueda b;
  const int s0 = b.e.Bloque(b.l1, 2);
  b.e.Bloque(b.e.Linea(b.e.Materia("LEN"), b.g, b.pep));
  EXPECT_EQ(b.ed.SiguienteSesionClase(s0), s0);  // the only block of its class
  EXPECT_STREQ(b.ed.CamposSesion.Lugar, "Sin colocar");
  const int s3 = b.e.Bloque(b.l2);
  b.e.Poner(s3, 3, 2);
  // l2 is another line than l1, yet its block counts as the same class: subject, group and teacher
  // agree. The LEN block in between is skipped.
  EXPECT_EQ(b.ed.SiguienteSesionClase(s0), s3);
  EXPECT_STREQ(b.ed.CamposSesion.Lugar, "Dia: 4, Hora: 3.0");
  // An index that is no session comes back unchanged.
  EXPECT_EQ(b.ed.SiguienteSesionClase(-4), -4);
}

}  // namespace
}  // namespace vardes::prueba
