// Data-set files of the older format letters: one small file per layout
// family, laid out by hand, read to the expected model.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/archivo_datos.h"
#include "core/archivo_legado.h"
#include "platform/text.h"
#include "tests/core/archivo_bytes_prueba.h"

namespace vardes {
namespace {

using prueba::Cabecera;
using prueba::Registro;

// Hands out one model shared by the tests, allocated on the first call and kept until the process
// ends. Nothing clears it in between, so a test that uses it first reads a data set into it, and a
// read has to replace whatever the previous letter left there.
Modelo& Scratch() {
  static std::unique_ptr<Modelo> m = [] {
    auto x = NuevoModelo();
    EXPECT_TRUE(x);
    return x;
  }();
  return *m;
}

// The start of the row is overwritten, not pushed along, so the length stays n as long as inicio
// is no longer than n: Cuadro(30, ".p") is ".p" followed by 28 dots. A longer inicio would
// lengthen the row and shift the records after it.
std::string Cuadro(std::size_t n, const std::string& inicio = "") {
  std::string c(n, '.');
  c.replace(0, inicio.size(), inicio);
  return c;
}

// Header of letters "2" to "G": Dias, Horas, Cortes 0 and 1, MaxHoras,
// MinHoras, names, groups, teachers, rooms, lines, Cortes 2 and 3, MediasHoras,
// subjects of teachers.
std::string CabeceraAntigua(const std::string& firma, int cortes0, int asigProf, int lineas = 1) {
  // Five days of six hours make 30 hours, hence the 30 availability codes after a resource of
  // letter "4" and the 60 where there are two codes per hour. The counts given here must match the
  // records the caller appends, because the file has no separators between them.
  return Cabecera(firma, {5, 6, cortes0, 0, 5, 2, 2, 1, 1, 1, lineas, 0, 0, 0, asigProf});
}

// ---------------------------------------------------------------------------
// Letter "4" (family "2" to "8"): OEM texts, one availability code per hour.

std::string Letra4() {
  // The first cut packs two values: 3 + 21 * 5 = 108, which the test expects back as Cortes[0] = 3
  // and Cortes[4] = 5.
  std::string f = CabeceraAntigua("VARDES-V4.00E", 3 + 21 * 5, 0);
  f += Registro(26).str(0, "Matem\xA0ticas").str(21, "MAT").bytes();  // OEM "á"
  f += Registro(26).str(0, "Espa\xA4ol").str(21, "LEN").bytes();      // OEM "ñ"
  f += Registro(37).str(0, "texto").str(21, "1A").i16(26, 30).bytes() + Cuadro(30, "x");
  // The two daily limits share one 16-bit field, the maximum in the low byte and the minimum in
  // the high one: 5 + 256 * 2 = 517 is stored as bytes 5 and 2.
  f += Registro(37).str(0, "Ana").str(21, "ANA").i16(26, 5 + 256 * 2).bytes() + Cuadro(30, ".p");
  f += Registro(37).str(0, "Aula").str(21, "A1").i16(26, 30).bytes() + Cuadro(30);
  // The line names its subject, group, teacher and room by abbreviation, so the reader has to look
  // each one up to fill the indices. The hours are a binary byte here, 4, while the model keeps
  // them as the text "4".
  f += Registro(42)
           .str(0, "MAT")
           .str(5, "1A")
           .str(10, "ANA")
           .str(15, "A1")
           .i8(20, 4)
           .str(21, "22")
           .i16(29, 25)
           .str(31, "N")
           .i16(32, 0)
           .bytes();
  f += Registro(1200).str(0, "Comentario \x82").bytes();  // OEM "é"
  return f;
}

TEST(ArchivoDatosAntiguo, Letter4) {
  std::string f = Letra4();
  // The bytes are compared with the stored file before they are read, so a change in the builder
  // shows up apart from a change in the reader. EXPECT rather than ASSERT lets the reading be
  // checked even when the stored file differs.
  EXPECT_TRUE(prueba::FixtureIgual("dat/letra_4.dat", f));
  Modelo& m = Scratch();
  ResultadoLectura r = LeerDatosBytes(f, nullptr, m);
  ASSERT_TRUE(r.ok()) << r.detalle;
  EXPECT_EQ(r.letra, '4');
  EXPECT_EQ(m.Cortes[0], 3);
  EXPECT_EQ(m.Cortes[4], 5);
  EXPECT_STREQ(m.ListaNomAsg[0].Nombre, "Matem\xE1ticas");
  EXPECT_STREQ(m.ListaNomAsg[1].Nombre, "Espa\xF1ol");
  // This record has no weight, colour or style, so the values from here on are defaults; the
  // colour depends on the subject's position in the list.
  EXPECT_EQ(m.ListaNomAsg[1].Pond, 1);
  EXPECT_EQ(m.ListaNomAsg[1].Id, 1);
  EXPECT_EQ(m.ListaNomAsg[1].ColorFondo, ColorPaleta(1));
  EXPECT_EQ(m.ListaNomAsg[1].EstiloFond, 4);
  const TRecurso& g = m.ListaGrupos[0];
  // Level, course and letter can only come from the abbreviation "1A", as the group's text is
  // "texto": the "1" serves as both level and course, and the "A" as the letter.
  EXPECT_STREQ(g.Nivel(), "1");
  EXPECT_STREQ(g.Curso(), "1");
  EXPECT_STREQ(g.Grupo(), "A");
  EXPECT_EQ(g.MaxAlum(), 30);
  // No field of the record holds 10; N is supplied by the reader.
  EXPECT_EQ(g.N, 10);
  // Each hourly code is doubled into two half-hour codes, so "x." becomes "xx.." here and the
  // teacher's ".p" becomes "..pp" below.
  EXPECT_EQ(std::string(g.Cuadro, 4), "xx..");
  EXPECT_EQ(m.ListaProfes[0].MaxHDia, 5);
  EXPECT_EQ(m.ListaProfes[0].MinHDia, 2);
  EXPECT_EQ(std::string(m.ListaProfes[0].Cuadro, 4), "..pp");
  // Thirty hourly codes fill positions 0 to 59, so 60 is the first one the file says nothing about
  // and has to be filled in as a dot.
  EXPECT_EQ(m.ListaProfes[0].Cuadro[60], '.');
  EXPECT_STREQ(m.ListaProfes[0].Depart, "-");
  // A teacher without a department gets "-", and that mark is also listed among the departments
  // found.
  EXPECT_EQ(r.departamentos, (std::vector<std::string>{"-"}));
  const TAsig& a = m.ListaAsig[0];
  EXPECT_EQ(a.Id, 0);
  EXPECT_STREQ(a.NHoras, "4");
  EXPECT_STREQ(a.Sesi, "22");
  EXPECT_EQ(a.NAlum, 25);
  EXPECT_EQ(a.IndNomAsg, 0);
  EXPECT_EQ(a.IndGrupo, 0);
  EXPECT_EQ(a.IndProfe, 0);
  EXPECT_EQ(a.IndAula, 0);
  EXPECT_STREQ(m.ComentarioDatos, "Comentario \xE9");
  EXPECT_EQ(m.HaySolucion, 0);
  EXPECT_EQ(m.DatosAbiertos, 1);
  // UltimaSesion 0 does not mean that a session was read: a data set without sessions keeps one
  // cleared record, and HaySolucion tells the two cases apart.
  EXPECT_EQ(m.UltimaSesion, 0);
  // Letter "4" stores no connection headers, so connection 3 takes the palette colour of its own
  // number.
  EXPECT_EQ(m.ListaConexiones[3].ColorFondo, ColorPaleta(3));
}

// ---------------------------------------------------------------------------
// Letter "9": short names (signature index 10 is "0"), two codes per hour,
// the group's level, course and letter in one text, day digits in codes.

std::string Letra9() {
  std::string f = CabeceraAntigua("VARDES-V9.00E", 0, 0);
  f += Registro(27).str(0, "Matem\xA0ticas").str(21, "MAT").i8(26, 3).bytes();
  f += Registro(27).str(0, "Lengua").str(21, "LEN").i8(26, 1).bytes();
  // The seven characters "BACH 2B" carry level, course and letter at once. The last "B" is both
  // the seventh character and the final one, so it yields the level as well as the letter.
  f += Registro(37).str(0, "BACH 2B").str(21, "2B").i16(26, 20).bytes() + Cuadro(60, "zz");
  f += Registro(37).str(0, "Ana").str(21, "ANA").i16(26, 4 + 256).bytes() + Cuadro(60);
  f += Registro(37).str(0, "Aula").str(21, "A1").bytes() + Cuadro(60, "3");
  // Hours are text from this letter on, at offset 20, and the session pattern moves to 24. The
  // preference text at 59 is two codes of four characters, "1x03" and "4p12", each opening with a
  // day digit.
  f += Registro(100)
           .str(0, "MAT")
           .str(5, "2B")
           .str(10, "ANA")
           .str(15, "A1")
           .str(20, "3")
           .str(24, "111")
           .i16(39, 20)
           .i16(42, 0)
           .str(44, "1")
           .str(59, "1x034p12")
           .bytes();
  f += Registro(1200).bytes();
  return f;
}

TEST(ArchivoDatosAntiguo, Letter9) {
  std::string f = Letra9();
  EXPECT_TRUE(prueba::FixtureIgual("dat/letra_9.dat", f));
  Modelo& m = Scratch();
  ResultadoLectura r = LeerDatosBytes(f, nullptr, m);
  ASSERT_TRUE(r.ok()) << r.detalle;
  EXPECT_EQ(m.ListaNomAsg[0].Pond, 3);
  EXPECT_STREQ(m.ListaNomAsg[0].Nombre, "Matem\xE1ticas");
  const TRecurso& g = m.ListaGrupos[0];
  EXPECT_STREQ(g.Nivel(), "B");    // the text from its seventh character
  EXPECT_STREQ(g.Curso(), "BAC");  // its first characters, cut to the field
  EXPECT_STREQ(g.Grupo(), "B");    // its last character
  EXPECT_EQ(std::string(g.Cuadro, 3), "zz.");
  // The limits were stored as 4 + 256 = 260, whose high byte is 1.
  EXPECT_EQ(m.ListaProfes[0].MinHDia, 1);
  EXPECT_EQ(m.ListaAulas[0].Cuadro[0], '3');
  EXPECT_STREQ(m.ListaAsig[0].NHoras, "3");
  EXPECT_STREQ(m.ListaAsig[0].Sesi, "111");
  EXPECT_STREQ(m.ListaAsig[0].SesiCon, "1");
  // The day digits turn into letters, 1 into A and 4 into D, while the rest of each code is kept:
  // "1x03" gives "Ax03" and "4p12" gives "Dp12".
  EXPECT_STREQ(m.ListaAsig[0].Pref, "Ax03Dp12");
}

// ---------------------------------------------------------------------------
// Letters "A" and "B": long names, entities with a preference code,
// subjects-of-teachers rows.

std::string LetraAB(char letra) {
  std::string f = CabeceraAntigua(std::string("VARDES-V") + letra + ".10E", 0, 1);
  f += Registro(47).str(0, "Matem\xA0ticas").str(41, "MAT").i8(46, 2).bytes();
  f += Registro(47).str(0, "Lengua").str(41, "LEN").i8(46, 1).bytes();
  // The fields set below have the same offsets in both letters; just the record length differs. A
  // reader that took 98 bytes for "B" would begin the availability codes two bytes early and
  // misread all that follows.
  const std::size_t tam = letra == 'A' ? 98 : 100;
  // The group's text is now split into fixed fields: "M" at 0, level at 2, course at 8 and letter
  // at 12. The zero bytes between them end each text.
  f += Registro(tam).str(0, "M").str(2, "ESO").str(8, "1").str(12, "A").str(41, "1A").i16(46, 28).bytes() + Cuadro(60);
  f += Registro(tam).str(0, "Ana").str(41, "ANA").i16(46, 5).str(49, "Ax03").bytes() + Cuadro(60);
  f += Registro(tam).str(0, "Aula").str(41, "A1").bytes() + Cuadro(60);
  // "B" has one more byte before the number of students, which moves from 39 to 40, and the
  // connection number moves from 42 to 44. The "*" in the teacher's place stands for no particular
  // teacher and must be read as VARIOS.
  if (letra == 'A')
    f += Registro(100)
             .str(0, "MAT")
             .str(5, "1A")
             .str(10, "*")
             .str(15, "A1")
             .str(20, "2")
             .str(24, "11")
             .i16(39, 20)
             .str(41, "G")
             .i16(42, 0)
             .bytes();
  else
    f += Registro(102)
             .str(0, "MAT")
             .str(5, "1A")
             .str(10, "*")
             .str(15, "A1")
             .str(20, "2")
             .str(24, "11")
             .i16(40, 20)
             .str(42, "G")
             .i16(44, 0)
             .bytes();
  // Ten teacher columns of five bytes start at 15, so "XX" is column 0 and "ANA" column 1. The
  // single-byte numbers follow at 65 plus the column, which gives ANA her 2 at 66. "XX" is in no
  // teacher list, to test a name that cannot be resolved.
  f += Registro(85)
           .str(0, "MAT")
           .str(5, "ESO")
           .str(11, "1")
           .str(15, "XX")
           .str(20, "ANA")
           .i8(65, 9)
           .i8(66, 2)
           .i8(75, 7)
           .i8(76, 1)
           .bytes();
  f += Registro(1200).str(0, "A").bytes();
  return f;
}

TEST(ArchivoDatosAntiguo, LettersAandB) {
  for (char letra : {'A', 'B'}) {
    std::string f = LetraAB(letra);
    EXPECT_TRUE(prueba::FixtureIgual(std::string("dat/letra_") + letra + ".dat", f));
    Modelo& m = Scratch();
    ResultadoLectura r = LeerDatosBytes(f, nullptr, m);
    ASSERT_TRUE(r.ok()) << letra << " " << r.detalle;
    // OEM texts only before "B".
    EXPECT_STREQ(m.ListaNomAsg[0].Nombre, letra == 'A' ? "Matem\xE1ticas" : "Matem\xA0ticas") << letra;
    EXPECT_STREQ(m.ListaGrupos[0].Nivel(), "ESO");
    EXPECT_STREQ(m.ListaGrupos[0].Grupo(), "A");
    EXPECT_STREQ(m.ListaProfes[0].Pref, "Ax03");
    EXPECT_EQ(m.MacrosPref, 1);
    // The "*" sets no teacher index but the mark VARIOS, and one such line is enough to raise
    // ProfIndet for the whole model.
    EXPECT_EQ(m.ListaAsig[0].IndProfe, VARIOS);
    EXPECT_EQ(m.ProfIndet, 1);
    EXPECT_EQ(m.ListaAsig[0].Tipo, 'G');
    EXPECT_EQ(m.ListaAsig[0].NAlum, 20);
    const TAsigProf& ap = m.ListaAsigProf[0];
    EXPECT_EQ(ap.Id, 0);
    EXPECT_EQ(ap.IndNomAsg, 0);
    EXPECT_STREQ(ap.Asig, "MAT");
    EXPECT_STREQ(ap.Nivel, "ESO");
    // An unknown teacher leaves its column empty; a known one is taken over.
    EXPECT_EQ(ap.IndProfes[0], VACIO);
    EXPECT_EQ(ap.IndProfes[1], 0);
    EXPECT_STREQ(ap.Pr[1], "ANA");
    EXPECT_EQ(ap.NGr[1], 2);
    EXPECT_EQ(ap.NGrUsados[1], 0);  // no placement loaded: nothing given yet
  }
}

// ---------------------------------------------------------------------------
// Letters "C", "D" and "G": records with N, departments; "D" adds colours,
// the connection kind and the connection headers; "E" to "G" 136-byte lines.

std::string RecursoCG(const std::string& texto, const std::string& abrev, int n, int limites,
                      const std::string& depart) {
  // The text goes in by its std::string length, so zero bytes inside it reach the record. A group
  // relies on this to place several fields with one call.
  return Registro(144).i16(0, n).str(2, texto).str(43, abrev).i16(48, limites).str(50, depart).bytes();
}

std::string LetraCDG(char letra) {
  std::string f = CabeceraAntigua(std::string("VARDES-V") + letra + ".00E", 0, 0, 2);
  if (letra == 'C') {
    f += Registro(56).str(0, "Matem\xE1ticas").str(41, "MAT").str(46, "MATEMAT").i8(55, 1).bytes();
    f += Registro(56).str(0, "Lengua").str(41, "LEN").str(46, "LENGUA").i8(55, 1).bytes();
  } else {
    // "D" and "G" lengthen the subject by twelve bytes, three 32-bit values from offset 56, the
    // first of them the background colour. "C" has no place for it, and there the test expects the
    // palette colour instead.
    f += Registro(68)
             .str(0, "Matem\xE1ticas")
             .str(41, "MAT")
             .str(46, "MATEMAT")
             .i8(55, 1)
             .i32(56, 0x112233)
             .i32(60, 6)
             .i32(64, 0x445566)
             .bytes();
    f += Registro(68)
             .str(0, "Lengua")
             .str(41, "LEN")
             .str(46, "LENGUA")
             .i8(55, 1)
             .i32(56, 1)
             .i32(60, 2)
             .i32(64, 3)
             .bytes();
  }
  // The explicit length 5 is needed because a plain literal would stop at the zero byte and lose
  // "ESO". Counted from offset 2 of the record, "M" lands at 2 and "ESO" at 4.
  f += RecursoCG(std::string("M\0ESO", 5), "1A", 30, 25, "Primero") + Cuadro(60);
  // The blanks around "Ciencias" are deliberate: the teacher's own field must keep them, while the
  // list of departments must hold the trimmed name.
  f += RecursoCG("Ana", "ANA", 40, 5 + 2 * 256, "  Ciencias ") + Cuadro(60);
  f += RecursoCG("Aula", "A1", 50, 0, "B") + Cuadro(60);
  for (int i = 0; i < 2; ++i) {
    const char* asig = i == 0 ? "MAT" : "LEN";
    if (letra == 'C') {
      f += Registro(102)
               .str(0, asig)
               .str(5, "1A")
               .str(10, "ANA")
               .str(15, "A1")
               .str(21, "2")
               .str(25, "11")
               .i16(40, 20)
               .i16(44, 7)
               .str(46, "1")
               .bytes();
    } else if (letra == 'D') {
      // In "D" both lines store number 12 in the same field and the kind letter at 46 tells them
      // apart: "F" makes the first flexible, "N" leaves the second ordinary.
      f += Registro(106)
               .str(0, asig)
               .str(5, "1A")
               .str(10, "ANA")
               .str(15, "A1")
               .str(21, "2")
               .str(25, "11")
               .i16(40, 20)
               .i16(44, 12)
               .str(46, i == 0 ? "F" : "N")
               .i16(48, 2)
               .str(50, "1")
               .bytes();
    } else {
      // "G" gives the flexible number a field of its own at 60, beside the ordinary one at 58, and
      // the unused one of the two holds VACIO. The two lines therefore describe the same
      // connections as in "D" by other means.
      f += Registro(136)
               .str(0, asig)
               .str(5, "1A")
               .str(10, "ANA")
               .str(15, "A1")
               .str(21, "2")
               .str(25, "1.1")
               .i16(54, 20)
               .i16(58, i == 0 ? VACIO : 12)
               .i16(60, i == 0 ? 12 : VACIO)
               .i16(64, i == 0 ? 3 : VACIO)
               .str(66, "1")
               .str(95, "Bz12")
               .bytes();
    }
  }
  f += Registro(1200).bytes();
  // "D" and "G" end with one header for each of the 1000 connection numbers, used or not. Number
  // 12 gets a colour unlike the others, so a reader that is off by one record is caught.
  if (letra != 'C')
    for (int n = 0; n < 1000; ++n) f += Registro(16).i32(4, n == 12 ? 0x00ABCDEF : n).i32(8, 1).i32(12, 2).bytes();
  return f;
}

TEST(ArchivoDatosAntiguo, LettersCDandG) {
  for (char letra : {'C', 'D', 'G'}) {
    std::string f = LetraCDG(letra);
    EXPECT_TRUE(prueba::FixtureIgual(std::string("dat/letra_") + letra + ".dat", f));
    Modelo& m = Scratch();
    ResultadoLectura r = LeerDatosBytes(f, nullptr, m);
    ASSERT_TRUE(r.ok()) << letra << " " << r.detalle;
    EXPECT_STREQ(m.ListaNomAsg[0].Nombre, "Matem\xE1ticas");
    EXPECT_STREQ(m.ListaNomAsg[0].Abrev8, "MATEMAT");
    EXPECT_EQ(m.ListaNomAsg[0].ColorFondo, letra == 'C' ? ColorPaleta(0) : 0x112233);
    EXPECT_EQ(m.ListaGrupos[0].N, 30);
    EXPECT_STREQ(m.ListaGrupos[0].Nivel(), "ESO");
    EXPECT_STREQ(m.ListaGrupos[0].Descrip(), "Primero");
    EXPECT_STREQ(m.ListaProfes[0].Depart, "  Ciencias ");
    // The group's "Primero" and the room's "B" sit at the same offset as the teacher's department
    // but must not be listed as departments.
    EXPECT_EQ(r.departamentos, (std::vector<std::string>{"Ciencias"}));
    EXPECT_EQ(m.ListaProfes[0].MinHDia, 2);
    EXPECT_EQ(m.ListaAulas[0].N, 50);
    const TAsig& a0 = m.ListaAsig[0];
    const TAsig& a1 = m.ListaAsig[1];
    EXPECT_EQ(a1.IndNomAsg, 1);
    if (letra == 'C') {
      EXPECT_EQ(a0.NCon, 7);
      EXPECT_EQ(a0.NConFlex, VACIO);
      EXPECT_EQ(m.ConexFlex, 0);
    } else {
      // A flexible connection: number 12 moves to NConFlex.
      EXPECT_EQ(a0.NCon, VACIO);
      // Number 12 must end up here in both letters, whether it came from the kind "F" of "D" or
      // from the separate field of "G".
      EXPECT_EQ(a0.NConFlex, 12);
      EXPECT_EQ(a1.NCon, 12);
      EXPECT_EQ(m.ConexFlex, 1);
      EXPECT_EQ(m.ListaConexiones[12].ColorFondo, 0x00ABCDEF);
      EXPECT_EQ(m.ListaConexiones[12].EstiloFond, 1);
      // These headers bring colours and style but no cells, so the connection stays without rows
      // or matrix.
      EXPECT_EQ(m.ListaConexiones[12].Filas, 0);
      EXPECT_EQ(m.ListaConexiones[12].Matriz, nullptr);
    }
    if (letra == 'D') {
      EXPECT_EQ(a0.TipoConexAntiguo, 'F');
      EXPECT_EQ(a0.NivelCon, 2);
    }
    if (letra == 'G') {
      EXPECT_STREQ(a0.Sesi, "1.1");
      EXPECT_EQ(a0.NivelCon, 3);
      EXPECT_STREQ(a0.Pref, "Bz12");
      // The line record sets no availability grid, so the reader has to fill the model's with
      // dots, here checked at index 279.
      EXPECT_EQ(a0.Cuadro[279], '.');
    }
  }
}

// ---------------------------------------------------------------------------
// Letters "H" to "N": the 30-integer header and the converted records.

std::string CabeceraNueva(char letra, int lineas, int sesiones, int textos, int depart) {
  // The ninth integer is the index of the last session, not their number, so one session is
  // written as 0. Lines, cell texts and department rows are plain counts.
  return Cabecera(std::string("VARDES-V") + letra + ".00E",
                  {5, 6, 2, 1, 1, 1, lineas, 1, sesiones - 1, textos, 2, 0, 0, 0, 0, 0, 5, 2,
                   0, 0, 0, 0, 0, 0, 0,      0, depart,       0,      0, 0});
}

std::string NomAsgHN(int id, const std::string& nombre, const std::string& abrev, bool activ) {
  Registro r(activ ? 76 : 72);
  // The longer abbreviation is the short one with an "8" added, so "MAT" gives "MAT8" and a reader
  // that mixed up the two fields would be noticed.
  r.i32(0, id).str(4, nombre).str(45, abrev).str(50, abrev + "8").i8(59, 2).i32(60, 0x10).i32(64, 3).i32(68, 0x20);
  if (activ) r.i32(72, 1);
  return r.bytes();
}

std::string RecursoHN(int id, int n, const std::string& texto, const std::string& abrev, int maxh,
                      const std::string& depart, const std::string& cuadro, bool reservados) {
  Registro r(reservados ? 440 : 432);
  // The grid is first filled with 280 dots and then its start is overwritten with cuadro; in the
  // opposite order the fill would wipe the codes out.
  r.i32(0, id)
      .i32(4, n)
      .str(8, texto)
      .str(49, abrev)
      .i32(56, maxh)
      .i32(60, 1)
      .str(64, depart)
      .str(105, "Ap01")
      .fill(146, 280, '.')
      .str(146, cuadro);
  // The two reserved integers lengthen the record from 432 to 440 bytes from "K" on. The value 77
  // shows that they are read, and that "H" leaves the field at 0.
  if (reservados) r.i32(432, 77).i32(436, 88);
  return r.bytes();
}

std::string SesionHN(int asig, int grupo, int profe, int aula, int inicio) {
  Registro r(100);
  // Fourteen 32-bit indices fill bytes 0 to 55. Unused ones must be VACIO, because 0 is a valid
  // index and would point to the first record of a table.
  const int ids[14] = {asig, 0, grupo, profe, VACIO, VACIO, aula, VACIO, VACIO, VACIO, VACIO, VACIO, 0, 0};
  for (int k = 0; k < 14; ++k) r.i32(static_cast<std::size_t>(4 * k), ids[k]);
  r.i32(52, 0).i32(60, inicio).i8(64, 2).i16(78, 1).i16(80, VACIO).i16(84, VACIO).i16(86, VACIO).i16(88, VACIO);
  return r.bytes();
}

std::string LetraHKLM(char letra) {
  // The flags are cumulative, as each later letter keeps what the earlier ones added: "M" sets all
  // three, "L" the first two, "K" just the first and "H" none.
  const bool k = letra >= 'K', l = letra >= 'L', mn = letra >= 'M';
  std::string f = CabeceraNueva(letra, 1, 1, 1, l ? 1 : 0);
  f += NomAsgHN(0, "Matem\xE1ticas", "MAT", k) + NomAsgHN(1, "Lengua", "LEN", k);
  // The literal is cut before the "1" because "\01" would be read as a single octal escape. The 14
  // bytes put "M" at 0, "ESO" at 2, "1" at 8 and "A" at 12, and the length must be given to get
  // past the zero bytes.
  f += RecursoHN(0, 10,
                 std::string("M\0ESO\0\0\0"
                             "1\0\0\0A",
                             14),
                 "1A", 30, "Primero", "x", k);
  // The code "9p" and the room's "2" below test the same kind of digit in two tables: it is
  // dropped for a teacher and kept for a room. The empty department is there to be read as "-".
  f += RecursoHN(0, 20, "Ana", "ANA", 5, "", "9p", k);
  f += RecursoHN(0, 30, "Aula", "A1", 30, "B", "2", k);
  {
    // From the building on, the line's fields keep their distances and just start later. "M"
    // inserts twenty bytes for more rooms, so the "LEN" field moves from 24 to 44 and d from 52 to
    // 72.
    const std::size_t tam = mn ? 188 : k ? 168 : 156;
    const std::size_t d = mn ? 72 : k ? 52 : 40;  // offset of Edificio
    Registro r(tam);
    r.i32(0, 0).str(4, "MAT").str(9, "1A").str(14, "ANA").str(19, "A1");
    if (mn) r.str(24, "B2").str(44, "LEN");
    if (k && !mn) r.str(24, "LEN");
    r.str(d, "E")
        .str(d + 1, "2")
        .str(d + 5, "11")
        .i16(d + 34, 22)
        .str(d + 36, "N")
        .i16(d + 38, 4)
        .i16(d + 40, VACIO)
        .str(d + 42, "X")
        .i16(d + 44, VACIO)
        .str(d + 46, "1")
        .str(d + 75, "Cx01");
    f += r.bytes();
  }
  {
    Registro r(136);
    r.i32(0, 0).i32(4, 0).str(8, "MAT").str(13, "ESO").str(19, "1");
    // Unused teacher columns need VACIO: left at zero they would all name teacher 0, Ana.
    for (int t = 0; t < 10; ++t) r.i32(static_cast<std::size_t>(24 + 4 * t), t == 0 ? 0 : VACIO);
    // The names take ten places of five bytes from 64, which end at 114, where one byte per column
    // gives the number of groups; ANA has 2.
    r.str(64, "ANA").i8(114, 2).i8(124, 1);
    f += r.bytes();
  }
  if (l) {
    Registro r(500);
    // The department text "ignorado" is written to prove that it is not carried into the model,
    // where the test expects an empty text.
    r.i32(0, 0)
        .i8(4, 1)
        .str(5, "ignorado")
        .i32(48, 0)
        .str(52, "MAT")
        .str(57, "ESO")
        .str(63, "1")
        .str(67, "4")
        .str(71, "22")
        .str(100, "N")
        .i32(104, 2)
        .i32(108, 8)
        .str(112, "1A,1B")
        .i8(153, 1);
    for (int t = 0; t < 10; ++t) r.i32(static_cast<std::size_t>(156 + 4 * t), t == 0 ? 0 : VACIO);
    // Group names take 21 bytes each from 288, so the second one, "1B", starts at 309 and must
    // come back as Gr[1].
    r.str(196, "ANA").i32(248, 2).str(288, "1A").str(288 + 21, "1B");
    f += r.bytes();
  }
  for (int n = 0; n < 1000; ++n) {
    Registro r(32);
    r.i32(4, n).i32(8, 5);
    // Both values are last indices, not counts: 1 and 1 describe two rows by two columns. From "K"
    // on, this is what makes the reader expect the four cells written below.
    if (n == 4) r.i32(24, 1).i32(28, 1);
    f += r.bytes();
  }
  // Cells are written just for the connection whose header announces them, 2 * 2 = 4 records. "H"
  // has the same header but no cells, and reading them there would swallow part of the data
  // comment.
  if (k) {
    // Connection 4: rows 0 and 1, columns 0 and 1.
    for (int c = 0; c < 4; ++c)
      f += Registro(24)
               .i32(0, c == 0 ? 0 : VACIO)
               .i8(4, c == 0 ? 2 : 255)
               .i16(12, 4)
               .i16(14, VACIO)
               .i32(16, -1)
               .i32(20, -1)
               .bytes();
  }
  f += Registro(1200).str(0, "Datos").bytes();
  f += SesionHN(0, 0, 0, 0, 2);
  f += Registro(1200).str(0, "Sol").bytes();
  // "H" names the owner of a cell text by abbreviation, the later letters by index, with VACIO for
  // the absent room. Both must give teacher 0 and group 0. The lines of text are 26 bytes apart,
  // so the second is at 43 in one and 42 in the other.
  if (letra == 'H')
    f += Registro(148).i16(0, 4).str(2, "ANA").str(7, "1A").str(17, "TEXTO").str(17 + 26, "dos").bytes();
  else
    f += Registro(148).i16(0, 4).i32(4, 0).i32(8, 0).i32(12, VACIO).str(16, "TEXTO").str(42, "dos").bytes();
  f += Registro(308).str(0, "P").i32(4, 0).str(8, "nota").bytes();
  f += Registro(308).i32(4, VACIO).bytes() + Registro(308).i32(4, VACIO).bytes();
  return f;
}

TEST(ArchivoDatosAntiguo, LettersHtoN) {
  // One letter stands for each layout: "H" the base, "K" with the longer records and the
  // connection cells, "L" with the department rows and "M" with several rooms per line.
  for (char letra : {'H', 'K', 'L', 'M'}) {
    std::string f = LetraHKLM(letra);
    EXPECT_TRUE(prueba::FixtureIgual(std::string("dat/letra_") + letra + ".dat", f));
    Modelo& m = Scratch();
    ResultadoLectura r = LeerDatosBytes(f, nullptr, m);
    ASSERT_TRUE(r.ok()) << letra << " " << r.detalle;
    EXPECT_STREQ(m.ListaNomAsg[0].Abrev8, "MAT8");
    EXPECT_EQ(m.ListaNomAsg[1].Activ, letra >= 'K' ? 1 : 0);
    EXPECT_EQ(m.ListaNomAsg[1].ColorFuent, 0x20);
    const TRecurso& g = m.ListaGrupos[0];
    EXPECT_STREQ(g.Turno(), "M");
    EXPECT_STREQ(g.Nivel(), "ESO");
    EXPECT_STREQ(g.Curso(), "1");
    EXPECT_STREQ(g.Grupo(), "A");
    EXPECT_STREQ(g.Pref, "Ap01");
    EXPECT_EQ(g.Reservado[0], letra >= 'K' ? 77 : 0);
    EXPECT_EQ(g.Cuadro[0], 'x');
    // Availability codes: a teacher's digit is dropped, a room's kept.
    EXPECT_EQ(m.ListaProfes[0].Cuadro[0], '.');
    EXPECT_EQ(m.ListaProfes[0].Cuadro[1], 'p');
    EXPECT_EQ(m.ListaAulas[0].Cuadro[0], '2');
    EXPECT_STREQ(m.ListaProfes[0].Depart, "-");
    const TAsig& a = m.ListaAsig[0];
    EXPECT_EQ(a.Edificio, 'E');
    EXPECT_STREQ(a.Sesi, "11");
    EXPECT_EQ(a.NAlum, 22);
    EXPECT_EQ(a.NCon, 4);
    EXPECT_EQ(a.TipoConexAntiguo, 'X');
    EXPECT_STREQ(a.Pref, "Cx01");
    EXPECT_EQ(a.IndActiv, VACIO);
    EXPECT_EQ(a.IndNomAsg, 0);
    EXPECT_EQ(a.IndGrupo, 0);
    EXPECT_EQ(a.Cuadro[0], '.');
    EXPECT_STREQ(a.Activ, letra >= 'K' ? "LEN" : "");
    if (letra >= 'M') {
      EXPECT_STREQ(a.Aula[1], "B2");
      // With a second room in the line, no single index can describe it, so the reader must set
      // VARIOS and raise AulaIndet. The older letters hold one room and keep its index, 0.
      EXPECT_EQ(a.IndAula, VARIOS);
      EXPECT_EQ(m.AulaIndet, 1);
    } else {
      EXPECT_EQ(a.IndAula, 0);
    }
    EXPECT_EQ(m.ListaAsigProf[0].NGr[0], 2);
    EXPECT_STREQ(m.ListaAsigProf[0].Pr[0], "ANA");
    EXPECT_EQ(m.NumAsigDepart, letra >= 'L' ? 1 : 0);
    if (letra >= 'L') {
      const TAsigDepart& d = m.ListaAsigDepart[0];
      EXPECT_STREQ(d.Depart, "");  // not taken over
      EXPECT_STREQ(d.Sesi, "22");
      EXPECT_EQ(d.THoras, 8);
      EXPECT_EQ(d.ProfIndeterminado, 1);
      EXPECT_STREQ(d.Gr[1], "1B");
      EXPECT_EQ(d.IndProfes[0], 0);
    }
    const TConexion& c = m.ListaConexiones[4];
    if (letra >= 'K') {
      ASSERT_NE(c.Matriz, nullptr);
      // The file stores two columns, but the matrix in the model has 30, so a cell has to be
      // reached through DameCeldaConex and not by counting in file order.
      EXPECT_EQ(c.Columnas, 30);
      EXPECT_EQ(DameCeldaConex(m, 4, 0, 0)->IndAsig, 0);
    } else {
      EXPECT_EQ(c.Matriz, nullptr);
      EXPECT_EQ(c.Filas, 1);  // headers taken as read
    }
    EXPECT_EQ(m.ListaSesiones[0].Inicio, 2);
    // The session starts at half-hour 2 and lasts two, so it covers 2 and 3. The 0 is the index of
    // the session that occupies the place, not a mark for an empty one.
    EXPECT_EQ(m.ListaGrupos[0].Ocupacion[3], 0);
    EXPECT_EQ(m.ListaTextosCelda[0].IndProfe, 0);
    EXPECT_EQ(m.ListaTextosCelda[0].IndGrupo, 0);
    EXPECT_EQ(m.ListaTextosCelda[0].IndAula, VACIO);
    EXPECT_STREQ(m.ListaTextosCelda[0].Texto[1], "dos");
    EXPECT_STREQ(m.ListaComentarios[0].Texto, "nota");
    EXPECT_EQ(m.HaySolucion, 1);
    // Written back in letter "O".
    std::string o;
    // A model read from an old letter must be complete enough to be written again. The first 14
    // characters are the 13 of the signature and the blank that ends it.
    ASSERT_TRUE(SerializarDatos(m, o));
    EXPECT_EQ(o.substr(0, 14), "VARDES-VO.00E ");
  }
}

// ---------------------------------------------------------------------------
// Old solution files beside a data set of letter "4".

std::string Solucion4() {
  // Three sessions of the line MAT 1A ANA A1: a ring of two at hours 1 and
  // 7 (start byte 0 and 7), one unplaced (start byte 255).
  std::string f = Cabecera("VARDES-V4.00E", {2});
  // Sessions name their line by the four abbreviations and carry no index, so a data set with
  // those names must already be loaded. The link at 25 is the index of the next session in the
  // ring.
  auto ses = [](int sig, int inicio) {
    return Registro(33)
        .str(0, "MAT")
        .str(5, "1A")
        .str(10, "ANA")
        .str(15, "A1")
        .i16(25, sig)
        .i8(27, 1)
        .i8(28, inicio)
        .i8(29, 1)
        .i16(30, 25)
        .bytes();
  };
  // The links 1 and 0 close a ring of two, and the third session points to itself. Start bytes
  // count hours: 7 becomes half-hour 14, and 255 means unplaced and becomes -1.
  f += ses(1, 0) + ses(0, 7) + ses(2, 255);
  f += Registro(1200).str(0, "Soluci\xA2n").bytes();  // OEM "ó"
  return f;
}

std::string Textos4() {
  // This 2 is the number of texts, whereas the 2 in the header of the solution is its last index
  // and stands for three sessions.
  std::string f = Cabecera("VARDES-V4.00E", {2});
  f += Registro(164).i8(0, 12).str(12, "1A").str(34, "RECREO").bytes();
  f += Registro(164).i8(0, 255).str(1, "ANA").str(34, "Guardia \x82").bytes();
  return f;
}

TEST(ArchivoDatosAntiguo, SolutionFilesOfLetter4) {
  Modelo& m = Scratch();
  // The data set goes first: the solution is resolved against its tables, and the abbreviations
  // would find nothing without it.
  ASSERT_TRUE(LeerDatosBytes(Letra4(), nullptr, m).ok());
  std::string sol = Solucion4(), textos = Textos4();
  // Both files are kept in one stored file with a marker line between them. The marker is never
  // given to the reader, which gets the two strings separately.
  EXPECT_TRUE(prueba::FixtureIgual("legado/solucion_4.bin", sol + "\n--T--\n" + textos));
  ResultadoLectura r = LeerSolucionBytes(sol, &textos, m);
  ASSERT_TRUE(r.ok()) << r.detalle;
  EXPECT_EQ(m.UltimaSesion, 2);
  const TSesion& s0 = m.ListaSesiones[0];
  EXPECT_EQ(s0.IndAsig, 0);
  EXPECT_EQ(s0.IndNomAsg, 0);
  EXPECT_EQ(s0.IndProfe, 0);
  EXPECT_EQ(s0.IndAulaElegida, VACIO);
  EXPECT_EQ(s0.Siguiente, 1);
  EXPECT_EQ(s0.Inicio, 0);
  EXPECT_EQ(s0.Duracion, 2);
  EXPECT_EQ(s0.NCon, 0);  // the line's
  EXPECT_EQ(m.ListaSesiones[1].Inicio, 14);
  EXPECT_EQ(m.ListaSesiones[2].Inicio, -1);
  // Session 1 starts at 14 and lasts two half-hours, so the group's places 14 and 15 hold its
  // index, 1.
  EXPECT_EQ(m.ListaGrupos[0].Ocupacion[14], 1);
  EXPECT_EQ(m.ListaGrupos[0].Ocupacion[15], 1);
  EXPECT_EQ(m.ListaAulas[0].Ocupacion[1], 0);
  EXPECT_STREQ(m.ComentarioSoluc, "Soluci\xF3n");
  EXPECT_EQ(m.NumTextosCelda, 2);
  // A cell position is kept as stored, unlike the start of a session, which is doubled. A byte of
  // 255 still turns into -1, as the second text shows.
  EXPECT_EQ(m.ListaTextosCelda[0].Posicion, 12);
  EXPECT_EQ(m.ListaTextosCelda[0].IndGrupo, 0);
  EXPECT_EQ(m.ListaTextosCelda[1].Posicion, -1);
  EXPECT_EQ(m.ListaTextosCelda[1].IndProfe, 0);
  EXPECT_STREQ(m.ListaTextosCelda[1].Texto[0], "Guardia \xE9");
  EXPECT_EQ(m.HaySolucion, 1);
  EXPECT_EQ(m.ClavesPendientes, 1);
}

TEST(ArchivoDatosAntiguo, SolutionRecordsOfLetterD) {
  Modelo& m = Scratch();
  ASSERT_TRUE(LeerDatosBytes(LetraCDG('D'), nullptr, m).ok());
  std::string f = Cabecera("VARDES-VD.00E", {1});
  auto ses = [](const char* asig, int sig, int ncon, const char* kind) {
    return Registro(68)
        .str(0, asig)
        .str(5, "1A")
        .str(10, "ANA")
        .str(20, "A1")
        .i16(46, sig)
        .i8(49, 2)
        .i16(50, 4)
        .i8(52, 2)
        .i16(53, 20)
        .i16(58, ncon)
        .i16(60, 1)
        .i16(62, 5)
        .str(65, kind)
        .i16(66, 2)
        .bytes();
  };
  // The first session is flexible, so its 12 must go to NConFlex. The second has 1500, past the
  // 1000 connections numbered from 0 to 999, and must lose the number without making the read
  // fail.
  f += ses("MAT", 1, 12, "F") + ses("LEN", 0, 1500, "N") + Registro(1200).bytes();
  // This block is only compared with the stored file; the read below receives neither it nor any
  // cell texts.
  std::string kom(14, ' ');
  kom += Registro(316).str(0, "G").str(1, "1A").str(6, "Grupo de tarde").bytes();
  EXPECT_TRUE(prueba::FixtureIgual("legado/solucion_D.bin", f + "\n--KOM--\n" + kom));
  ResultadoLectura r = LeerSolucionBytes(f, nullptr, m);
  ASSERT_TRUE(r.ok()) << r.detalle;
  const TSesion& s0 = m.ListaSesiones[0];
  EXPECT_EQ(s0.NConFlex, 12);
  EXPECT_EQ(s0.NCon, VACIO);
  EXPECT_EQ(s0.Marcas, 2);
  EXPECT_EQ(s0.PosBloque, 1);
  EXPECT_EQ(s0.IdBloque, 5);
  EXPECT_EQ(s0.NivelCon, 2);
  EXPECT_EQ(m.ListaSesiones[1].NCon, VACIO);  // 1500 is no connection
  EXPECT_EQ(m.ListaSesiones[1].IndAsig, 1);
  EXPECT_STREQ(m.FirmaDatos, "VARDES-VD.00E");
}

TEST(ArchivoDatosAntiguo, DamagedSolutionsChangeNothing) {
  Modelo& m = Scratch();
  ASSERT_TRUE(LeerDatosBytes(Letra4(), nullptr, m).ok());
  std::string sol = Solucion4(), textos = Textos4();
  // A good solution is loaded first to have something that a failed read could spoil; the loop
  // checks that it survives each case.
  ASSERT_TRUE(LeerSolucionBytes(sol, &textos, m).ok());
  std::string roto = sol;
  // The header "VARDES-V4.00E 2 " has its first blank at 13, so the records begin at 16 and the
  // link of the first session is 25 bytes further on. The bytes 9 and 0 make it 9, while the last
  // session is 2.
  roto.replace(roto.find(' ') + 3 + 25, 2, std::string("\x09\x00", 2));  // a link past the last session
  std::string cortoTextos = textos.substr(0, textos.size() - 10);
  // The 20000 is a last index and so asks for 20,001 sessions, one more than fit. No records
  // follow it, so NoCabe also shows that the capacity is checked before the length. The last case
  // pairs a good solution with cut texts, and the whole read must fail.
  struct {
    const char* que;
    std::string sol;
    const std::string* textos;
    FalloLectura fallo;
  } casos[] = {
      {"letter 3", Cabecera("VARDES-V3.00E", {0}) + std::string(1233, '\0'), nullptr, FalloLectura::Incompatible},
      {"too many sessions", Cabecera("VARDES-V4.00E", {20000}), nullptr, FalloLectura::NoCabe},
      {"cut", sol.substr(0, sol.size() - 1), nullptr, FalloLectura::Incompatible},
      {"broken ring", roto, nullptr, FalloLectura::Incompatible},
      {"cell texts cut", sol, &cortoTextos, FalloLectura::Incompatible},
  };
  for (const auto& caso : casos) {
    ResultadoLectura r = LeerSolucionBytes(caso.sol, caso.textos, m);
    EXPECT_EQ(r.fallo, caso.fallo) << caso.que;
    // The solution read before is still there.
    EXPECT_EQ(m.UltimaSesion, 2) << caso.que;
    EXPECT_EQ(m.ListaSesiones[1].Inicio, 14) << caso.que;
    EXPECT_EQ(m.NumTextosCelda, 2) << caso.que;
  }
}

// Record sizes of the solution and cell-text files by letter, the odd ones
// included: letters between "9" and "A", above "O", and bytes above 127.
TEST(ArchivoDatosAntiguo, SolutionRecordSizesByLetter) {
  Modelo& m = Scratch();
  ASSERT_TRUE(LeerDatosBytes(Letra4(), nullptr, m).ok());
  const std::string sol = Solucion4();
  // The sizes do not simply grow with the letter: ":" takes those of "B" although it comes before
  // "A", "P" goes back to the 132 bytes of "N", and the byte above 127 is treated like letter "4".
  struct {
    char letra;
    std::size_t sesion, texto;
  } casos[] = {{'4', 33, 164},  {'8', 33, 164},  {'9', 34, 148},   {':', 46, 148},  {'A', 39, 165},
               {'B', 46, 148},  {'C', 46, 148},  {'D', 68, 148},   {'E', 132, 148}, {'N', 132, 148},
               {'O', 122, 148}, {'P', 132, 148}, {'\xC1', 33, 164}};
  for (const auto& caso : casos) {
    const std::string firma = std::string("VARDES-V") + caso.letra + ".00E";
    // One session whose ring is itself, then the solution comment.
    const std::string entera = Cabecera(firma, {0}) + std::string(caso.sesion + LON_COMENTARIO_DATOS, '\0');
    // The exact length must pass and one byte less must fail, which together fix the record size:
    // a reader expecting more would refuse the first, and one expecting less would accept the
    // second.
    EXPECT_TRUE(LeerSolucionBytes(entera, nullptr, m).ok()) << caso.letra;
    EXPECT_EQ(LeerSolucionBytes(entera.substr(0, entera.size() - 1), nullptr, m).fallo, FalloLectura::Incompatible)
        << caso.letra;
    // The texts carry their own signature and are read beside a solution of letter "4", so their
    // record size has to follow the letter of their own file.
    const std::string textos = Cabecera(firma, {1}) + std::string(caso.texto, '\0');
    const std::string corto = textos.substr(0, textos.size() - 1);
    EXPECT_TRUE(LeerSolucionBytes(sol, &textos, m).ok()) << caso.letra;
    EXPECT_EQ(LeerSolucionBytes(sol, &corto, m).fallo, FalloLectura::Incompatible) << caso.letra;
  }
}

TEST(ArchivoDatosAntiguo, CellTextCountIsCutToTheCapacity) {
  Modelo& m = Scratch();
  ASSERT_TRUE(LeerDatosBytes(Letra4(), nullptr, m).ok());
  // All 3500 records are really present, so what is tested is the limit of the list and not a file
  // that is too short.
  std::string textos = Cabecera("VARDES-VI.00E", {3500});
  for (int i = 0; i < 3500; ++i) textos += Registro(148).i16(0, i % 60).str(17, "t").bytes();
  ResultadoLectura r = LeerSolucionBytes(Solucion4(), &textos, m);
  ASSERT_TRUE(r.ok()) << r.detalle;
  EXPECT_EQ(m.NumTextosCelda, MaxTextosCelda);
  // The last text kept is still the one at its own place in the file: 2999 is 49 * 60 + 59, so its
  // position is 59. The surplus is dropped from the end.
  EXPECT_EQ(m.ListaTextosCelda[2999].Posicion, 2999 % 60);
}

TEST(ArchivoDatosAntiguo, SolutionFileNames) {
  test::TempDir dir;
  // The first letter of the extension changes, R to T and S to L, and the digits stay. With no
  // such file present the name follows the case of the one given; when the folder holds it in
  // other case, the name found there is returned.
  EXPECT_EQ(RutaTextosSolucion(dir / "HORARIO.R01"), dir / "HORARIO.T01");
  test::writeFileBytes(dir / "horario.t02", "x");
  EXPECT_EQ(RutaTextosSolucion(dir / "HORARIO.R02"), dir / "horario.t02");
  EXPECT_EQ(RutaTextosSolucion(dir / "H.S01"), dir / "H.L01");
}

}  // namespace
}  // namespace vardes
