// Import of the group organizer's result and of the older Import-folder tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>

#include "core/modelo.h"
#include "exchange/importar.h"
#include "platform/dbf/table.h"
#include "tests/exchange/tablas_prueba.h"
#include "tests/support/temp_dir.h"

namespace vardes::intercambio {
namespace {

using test::EscribirTablaPrueba;
using test::Valores;

// Fixture for the organizer import. Each test gets a fresh object and so fresh folders, which lets
// a test delete or rewrite a table in vtemp without touching the others. The usual path is
// LeerDatosGrupos on vtemp, then either checks on the Importacion in memory or
// EscribirTablasTrabajo and a reading back of the tables.
class ImportarGrupos : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only 1A and 1B exist here, while TIPGRUP below also has a row for DESO1C. That row must give
    // no subject line, and the counts of five in the tests depend on it.
    EscribirTablaPrueba(vtemp.path(), "GRUPOST.DBF", test::CamposGrupost(),
                        {{{"ABREV", "1A"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "A"}},
                         {{"ABREV", "1B"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "B"}}});
    // REL with 0 hours and FRA with no row at all are different cases: the first is written with
    // NHORAS "0", the second with NHORAS empty. Both end with an empty session pattern.
    EscribirTablaPrueba(
        vtemp.path(), "ASIGCURT.DBF",
        {dbf::charField("NIVEL", 5), dbf::charField("CURSO", 3), dbf::charField("ASIG", 4), dbf::floatField("HORAS")},
        {{{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "MAT"}, {"HORAS", "5"}},
         {{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "ING"}, {"HORAS", "7"}},
         {{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "REL"}, {"HORAS", "0"}}});
    // The rows are deliberately out of TNCCON order and start with numbers from 50 up, so a
    // renumbering that followed row order, or that did not happen, would show.
    EscribirTablaPrueba(vtemp.path(), "CONEX.DBF",
                        {dbf::charField("TNC", 9), dbf::charField("TNCCON", 12), dbf::smallIntField("NCON")},
                        {{{"TNCCON", "DESO1Z"}, {"NCON", "50"}},
                         {{"TNCCON", "DESO1X"}, {"NCON", "51"}},
                         {{"TNCCON", "DESO1X"}, {"NCON", "52"}},
                         {{"TNCCON", "DESO1Y"}, {"NCON", "53"}}});
    // Two types of 1A both take MAT in division A (one line); ING in divisions
    // A and B (two lines, connected through X); 1B takes REL and a subject
    // without hours in ASIGCURT.
    EscribirTablaPrueba(vtemp.path(), "TIPGRUP.DBF", test::CamposTipgrup(),
                        {{{"TNC", "DESO1"},
                          {"TNCG", "DESO1A"},
                          {"ASIG1", "MAT"},
                          {"DIV1", "A"},
                          {"ASIG2", "ING"},
                          {"DIV2", "A"},
                          {"CON2", "X"}},
                         {{"TNC", "DESO1"},
                          {"TNCG", "DESO1A"},
                          {"ASIG1", "mat"},
                          {"DIV1", "a"},
                          {"ASIG2", "ING"},
                          {"DIV2", "B"},
                          {"CON2", "X"}},
                         {{"TNC", "DESO1"}, {"TNCG", "DESO1B"}, {"ASIG3", "REL"}, {"ASIG4", "FRA"}},
                         {{"TNC", "DESO1"}, {"TNCG", "DESO1C"}, {"ASIG1", "MAT"}}});
  }
  // vtemp holds the organizer's tables and also has CONEX.DBF rewritten by the import; programa
  // receives the working tables such as asig.dbf.
  test::TempDir vtemp, programa;
};

// The rows of the subject-line table the import wrote.
std::vector<std::map<std::string, std::string>> FilasAsig(const fs::path& programa) {
  dbf::Table t(dbf::Table::resolve(programa / "asig.dbf"));
  std::vector<std::map<std::string, std::string>> filas;
  for (t.first(); !t.eof(); t.next()) {
    auto& f = filas.emplace_back();
    // Every column is read as text, numbers included, so an empty NHORAS stays distinct from "0"
    // in the comparisons.
    for (const char* c : {"N", "ASIG", "GRUP", "NHORAS", "SESI", "NCON", "SESICON"}) f[c] = t.row().asString(c);
  }
  return filas;
}

TEST_F(ImportarGrupos, UnaLineaPorGrupoAsignaturaYDivision) {
  const Importacion imp = LeerDatosGrupos(vtemp.path());
  // Four TIPGRUP rows give five lines: MAT.A and mat.a of 1A join into one, ING in A and in B give
  // two, REL and FRA of 1B give two, and DESO1C gives none.
  ASSERT_EQ(imp.asig.filas.size(), 5u);
  Configuracion cfg;
  // The first number of the braced argument is the days of the week, the value the next test
  // varies; with 5 days, 7 hours become 2221.
  EscribirTablasTrabajo(imp, {5, 6, 0}, programa.path(), vtemp.path(), cfg);
  const struct {
    const char* asig;
    const char* grup;
    const char* nhoras;
    const char* sesi;
    const char* ncon;
  } esperadas[] = {{"MAT", "1A", "5", "11111", ""},
                   {"ING", "1A", "7", "2221", "1"},
                   {"ING", "1A", "7", "2221", "1"},
                   {"REL", "1B", "0", "", ""},
                   {"FRA", "1B", "", "", ""}};
  const auto filas = FilasAsig(programa.path());
  // An ASSERT, not an EXPECT, because the loop below indexes filas up to 4 and must not run on a
  // shorter vector.
  ASSERT_EQ(filas.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    const auto& f = filas[i];
    EXPECT_EQ(f.at("ASIG"), esperadas[i].asig) << i;
    EXPECT_EQ(f.at("GRUP"), esperadas[i].grup) << i;
    EXPECT_EQ(f.at("NHORAS"), esperadas[i].nhoras) << i;
    EXPECT_EQ(f.at("SESI"), esperadas[i].sesi) << i;
    EXPECT_EQ(f.at("NCON"), esperadas[i].ncon) << i;
    // The dereference looks at the first character of the expected NCON: an empty string gives the
    // terminating zero, so SESICON must be empty. For a connected line such as ING, with NCON 1,
    // SESICON must repeat SESI.
    EXPECT_EQ(f.at("SESICON"), *esperadas[i].ncon ? esperadas[i].sesi : "") << i;
    EXPECT_EQ(f.at("N"), std::to_string(i + 1));
  }
  // The connections in TNCCON order X, X, Y, Z get 1, 1, 2, 3, written back.
  dbf::Table c(vtemp / "CONEX.DBF");
  std::vector<long long> ncon;
  // Rows are collected in their stored order Z, X, X, Y, which is why the numbers 1, 1, 2, 3 given
  // in TNCCON order appear as 3, 1, 1, 2.
  for (c.first(); !c.eof(); c.next()) ncon.push_back(c.row().asInt("NCON"));
  EXPECT_EQ(ncon, (std::vector<long long>{3, 1, 1, 2}));
}

// The session patterns follow the days of the week the import writes for,
// whatever week was in memory when the tables were read.
TEST_F(ImportarGrupos, ElPatronSigueLosDiasDeLaSemanaElegida) {
  // Read once, outside the loop: the same Importacion is written for four different weeks, so the
  // patterns have to be worked out when writing and not kept from the reading.
  const Importacion imp = LeerDatosGrupos(vtemp.path());
  const struct {
    int dias;
    const char* mat;  // 5 hours
    const char* ing;  // 7 hours
  } casos[] = {{5, "11111", "2221"}, {6, "11111", "2221"}, {7, "11111", "1111111"}, {4, "221", "2221"}};
  // While the hours fit one per day the pattern is all ones: 7 hours in 7 days give 1111111.
  // Beyond that it goes to twos with a final 1 for an odd hour: 5 hours in 4 days give 221, and 7
  // give 2221.
  for (const auto& c : casos) {
    Configuracion cfg;
    EscribirTablasTrabajo(imp, {c.dias, 6, 0}, programa.path(), vtemp.path(), cfg);
    const auto filas = FilasAsig(programa.path());
    // All passes write into the same programa folder, so a count that stays at five also shows
    // that a new import replaces the earlier rows instead of adding to them.
    ASSERT_EQ(filas.size(), 5u);
    EXPECT_EQ(filas[0].at("SESI"), c.mat) << c.dias;
    EXPECT_EQ(filas[1].at("SESI"), c.ing) << c.dias;
    EXPECT_EQ(filas[1].at("SESICON"), c.ing) << c.dias;
  }
}

// Groups whose letters differ only in case are two groups, each with its
// lines; what gives no line of its own is named: a subject and division
// written in other letter case than the line they join, a group GRUPOST lacks.
TEST_F(ImportarGrupos, LosGruposSeDistinguenPorSusLetrasYLoQueNoDaLineaSeNombra) {
  // Only these two tables are replaced; ASIGCURT and CONEX stay as SetUp wrote them.
  fs::remove(vtemp / "GRUPOST.DBF");
  fs::remove(vtemp / "TIPGRUP.DBF");
  auto grupo = [](const char* abrev, const char* letra) {
    return Valores{{"ABREV", abrev}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", letra}};
  };
  EscribirTablaPrueba(vtemp.path(), "GRUPOST.DBF", test::CamposGrupost(),
                      {grupo("1A", "A"), grupo("1a", "a"), grupo("1AA", "AA")});
  auto tipo = [](const char* letras, const char* asig, const char* div) {
    return Valores{{"TNC", "DESO1"}, {"TNCG", std::string("DESO1") + letras}, {"ASIG1", asig}, {"DIV1", div}};
  };
  // The fourth row is the one that joins: it is group 1A again, with mat.a against the MAT.A of
  // the first row. The same MAT.A in 1a and 1AA must not join, since those are other groups.
  EscribirTablaPrueba(vtemp.path(), "TIPGRUP.DBF", test::CamposTipgrup(),
                      {tipo("A", "MAT", "A"), tipo("a", "MAT", "A"), tipo("AA", "MAT", "A"), tipo("A", "mat", "a"),
                       tipo("X", "ING", "")});
  const Importacion imp = LeerDatosGrupos(vtemp.path());
  std::vector<std::string> lineas;
  for (const Fila& f : imp.asig.filas) lineas.push_back(ValorFila(f, "GRUP") + " " + ValorFila(f, "ASIG"));
  EXPECT_EQ(lineas, (std::vector<std::string>{"1A MAT", "1a MAT", "1AA MAT"}));
  // A joined subject is reported under the group's ABREV, but a group absent from GRUPOST has no
  // ABREV to show, so its message uses the TNCG code DESO1X.
  EXPECT_EQ(imp.lineasNoImportadas,
            (std::vector<std::string>{"grupo 1A: mat.a va en la línea de MAT.A",
                                      "grupo DESO1X: no está en GRUPOST.DBF y sus asignaturas no dan líneas"}));
}

// Subjects of ASIGNOMT whose codes differ only in letter case are two
// subjects, each with its lines: the later takes a code of its own, named. A
// code written in other letter case than one subject's is that subject's.
TEST_F(ImportarGrupos, AsignaturasQueSoloDifierenEnMayusculasSonDos) {
  fs::remove(vtemp / "TIPGRUP.DBF");
  // SetUp writes no ASIGNOMT, so this test supplies it. The accented names are single-byte
  // characters written as escapes, and the expected values further down use the same bytes: the
  // reading does not convert them.
  EscribirTablaPrueba(vtemp.path(), "ASIGNOMT.DBF", test::CamposAsignomt(),
                      {{{"COD", "MAT"}, {"NOMBRE", "Matem\xE1ticas"}},
                       {{"COD", "rel"}, {"NOMBRE", "Religi\xF3n"}},
                       {{"COD", "REL"}, {"NOMBRE", "RELIGI\xD3N"}}});
  auto tipo = [](const char* letra, const char* asig) {
    return Valores{{"TNC", "DESO1"}, {"TNCG", std::string("DESO1") + letra}, {"ASIG1", asig}};
  };
  EscribirTablaPrueba(vtemp.path(), "TIPGRUP.DBF", test::CamposTipgrup(),
                      {tipo("A", "mat"), tipo("A", "rel"), tipo("A", "REL"), tipo("B", "Rel"), tipo("B", "MAT")});
  const Importacion imp = LeerDatosGrupos(vtemp.path());
  std::vector<std::string> lineas, asignaturas;
  for (const Fila& f : imp.asig.filas) lineas.push_back(ValorFila(f, "GRUP") + " " + ValorFila(f, "ASIG"));
  for (const Fila& f : imp.nomasg.filas) asignaturas.push_back(ValorFila(f, "ABREV") + " " + ValorFila(f, "NOMBRE"));
  // An exact match wins: rel and REL each find their own subject, the second now called REL1. Rel
  // matches neither exactly and goes to the first one, rel, while mat can only be MAT.
  EXPECT_EQ(lineas, (std::vector<std::string>{"1A MAT", "1A rel", "1A REL1", "1B rel", "1B MAT"}));
  EXPECT_EQ(asignaturas, (std::vector<std::string>{"MAT Matem\xE1ticas", "rel Religi\xF3n", "REL1 RELIGI\xD3N"}));
  EXPECT_EQ(imp.codigosRepetidos, std::vector<std::string>{"REL → REL1 (asignatura)"});
  // Writing mat for MAT loses nothing here, because no other line of 1A has that subject for it to
  // join, so there is nothing to name.
  EXPECT_EQ(imp.lineasNoImportadas, std::vector<std::string>{});
}

// The data set keeps one character of a group's letter: the groups past Z
// (and past 9 in a course numbered 1, 2, 3 ...) get letters of their own,
// each group the same one whatever the order of GRUPOST's rows.
TEST_F(ImportarGrupos, LasLetrasPasadaLaZNoDependenDelOrdenDeGrupost) {
  std::vector<Valores> filas;
  // GRUPO must stay the fifth pair of the list, as one of the orderings below reads it by
  // position. ABREV joins course and letters, so group 10 of course 2 is "210".
  auto grupo = [&](const char* curso, const std::string& letras) {
    filas.push_back({{"ABREV", std::string(curso) + letras},
                     {"TURNO", "D"},
                     {"NIVEL", "ESO"},
                     {"CURSO", curso},
                     {"GRUPO", letras}});
  };
  for (char c = 'A'; c <= 'Z'; ++c) grupo("1", std::string(1, c));
  // The single letters A to Z are already taken in course 1, so these four can only get characters
  // outside them; the checks expect 0 for AA and 3 for BA.
  for (const char* l : {"AA", "AB", "AC", "BA"}) grupo("1", l);
  // In course 2 the groups 1 to 9 keep their own digit, which leaves 0 as the free digit for group
  // 10.
  for (int n = 1; n <= 12; ++n) grupo("2", std::to_string(n));
  const auto letras = [&](std::vector<Valores> orden) {
    EscribirTablaPrueba(vtemp.path(), "GRUPOST.DBF", test::CamposGrupost(), orden);
    std::map<std::string, std::string> r;  // ABREV -> letter
    // The temporary Importacion lives for the whole loop because the range is reached through its
    // data members. Behind a function returning a reference, it would be destroyed before the
    // first pass under the rules before C++23.
    for (const Fila& f : LeerDatosGrupos(vtemp.path()).grup.filas) r[ValorFila(f, "ABREV")] = ValorFila(f, "GRUPO");
    return r;
  };
  const auto enOrden = letras(filas);
  EXPECT_EQ(enOrden.at("1AA"), "0");
  EXPECT_EQ(enOrden.at("1BA"), "3");
  EXPECT_EQ(enOrden.at("210"), "0");
  const struct {
    const char* nombre;
    std::function<void(std::vector<Valores>&)> ordenar;
  } casos[] = {
      {"al revés", [](std::vector<Valores>& v) { std::reverse(v.begin(), v.end()); }},
      {"las largas primero, de la última a la primera",
       [](std::vector<Valores>& v) {
         // Index 4 is GRUPO. The partition brings the groups with more than one character to the
         // front, and the reverse then leaves them as 12, 11, 10, BA, AC, AB, AA, so they are read
         // before any single-letter group has claimed its own character.
         const auto fin =
             std::stable_partition(v.begin(), v.end(), [](const Valores& f) { return f[4].second.size() > 1; });
         std::reverse(v.begin(), fin);
       }},
      {"barajadas",
       [](std::vector<Valores>& v) {
         // A fixed seed keeps the shuffle repeatable, so a failure can be reproduced with the same
         // standard library.
         std::mt19937 azar(7);
         std::shuffle(v.begin(), v.end(), azar);
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Each case reorders its own copy, so one ordering does not build on the previous one.
    std::vector<Valores> orden = filas;
    c.ordenar(orden);
    // The whole maps are compared, so all 42 groups are covered, including 11 and 12, whose
    // letters are not spelled out above.
    EXPECT_EQ(letras(orden), enOrden);
  }
}

TEST_F(ImportarGrupos, FaltaUnaTablaDelOrganizador) {
  fs::remove(vtemp / "ASIGCURT.DBF");
  try {
    LeerDatosGrupos(vtemp.path());
    // Reached only if nothing was thrown. An exception of another type is not caught here and
    // makes the test fail through the framework.
    FAIL();
  } catch (const ErrorImportacion& e) {
    EXPECT_EQ(e.rechazo().archivo, "ASIGCURT.DBF");
  }
}

TEST(PatronSesiones, SegunHorasYDias) {
  const struct {
    double horas;
    const char* patron;
  } casos[] = {{3, "111"}, {4, "1111"}, {5, "11111"}, {5.5, "221"}, {6, "222"}, {7, "2221"}, {0, ""}};
  // With 5 days, up to 5 hours give single sessions and 6 give 222. For 5.5 the pattern is 221,
  // which adds up to 5: the half hour forces the doubles but gets no session of its own.
  for (const auto& c : casos) EXPECT_EQ(PatronSesiones(c.horas, 5), c.patron) << c.horas;
}

TEST(ImportarCarpetaImport, CopiaCampoACampoConValoresPorDefecto) {
  test::TempDir imp;
  // P1 carries zeros and P2 real limits, to tell a default from a copied value: 0 must become 5
  // for MAXHDIA and 2 for MINHDIA, while the 4 of P2 stays.
  EscribirTablaPrueba(imp.path(), "PROF.DBF",
                      {dbf::charField("ABREV", 10), dbf::charField("NOMBRE", 80), dbf::charField("DEPART", 40),
                       dbf::smallIntField("MAXHDIA"), dbf::smallIntField("MINHDIA"), dbf::charField("PREF", 80),
                       dbf::charField("CUAD1", 200), dbf::charField("CUAD2", 200)},
                      {{{"ABREV", "P1"}, {"MAXHDIA", "0"}, {"MINHDIA", "0"}, {"CUAD1", "xx"}},
                       {{"ABREV", "P2"}, {"MAXHDIA", "4"}, {"MINHDIA", "1"}, {"PREF", "L001"}}});
  // The first row tests an empty NHORAS, which becomes 1, and an 18-character SESI, which is cut
  // to 14 although the source field holds 28. NCONFLEX and CUAD1 are not in this table, so their
  // values must come from defaults.
  EscribirTablaPrueba(
      imp.path(), "asig.dbf",
      {dbf::charField("ASIG", 10), dbf::charField("GRUP", 10), dbf::charField("PROF", 10), dbf::charField("AULA", 10),
       dbf::charField("NHORAS", 3), dbf::charField("SESI", 28), dbf::charField("TIPO", 1), dbf::charField("NCON", 3),
       dbf::charField("SESICON", 28), dbf::charField("EDIFICIO", 1), dbf::charField("PREF", 80)},
      {{{"ASIG", "MAT"}, {"AULA", "A1"}, {"NHORAS", ""}, {"SESI", "123456789012345678"}},
       {{"ASIG", "LEN"}, {"NHORAS", "3"}}});
  const Importacion r = LeerDatosGestionT10(imp.path());
  // Unlike the organizer's ASIGCURT, a table absent from this folder is not an error: it is only
  // marked as not present.
  EXPECT_FALSE(r.nomasg.presente);
  EXPECT_FALSE(r.aula.presente);
  ASSERT_EQ(r.prof.filas.size(), 2u);
  EXPECT_EQ(ValorFila(r.prof.filas[0], "MAXHDIA"), "5");
  EXPECT_EQ(ValorFila(r.prof.filas[0], "MINHDIA"), "2");
  EXPECT_EQ(ValorFila(r.prof.filas[1], "MAXHDIA"), "4");
  EXPECT_EQ(ValorFila(r.prof.filas[0], "CUAD1"), "xx");
  EXPECT_EQ(ValorFila(r.prof.filas[0], "CUAD2"), std::string(200, '.'));
  EXPECT_EQ(ValorFila(r.prof.filas[1], "PREF"), "L001");
  // The source table has no N; the import numbers the rows itself and the second teacher gets 20,
  // not 2.
  EXPECT_EQ(ValorFila(r.prof.filas[1], "N"), "20");
  ASSERT_EQ(r.asig.filas.size(), 2u);
  EXPECT_EQ(ValorFila(r.asig.filas[0], "NHORAS"), "1");
  EXPECT_EQ(ValorFila(r.asig.filas[1], "NHORAS"), "3");
  EXPECT_EQ(ValorFila(r.asig.filas[0], "SESI"), "12345678901234");
  // The source column is called AULA and its value arrives in AULA0, so this is the one field
  // checked here that changes its name.
  EXPECT_EQ(ValorFila(r.asig.filas[0], "AULA0"), "A1");
  EXPECT_EQ(ValorFila(r.asig.filas[0], "NCONFLEX"), "<ninguno>");
  EXPECT_EQ(ValorFila(r.asig.filas[0], "CUAD1"), std::string(200, '.'));
  // The availability reaches the model's slot, which the table copy does not do.
  auto m = NuevoModelo();
  // The two teachers are set up by hand, since the model starts without those of the import.
  for (int i = 0; i < 2; ++i) m->ListaProfes[i].Id = i;
  m->NumProfes = 2;
  AplicarCuadrosYPreferencias(r, *m);
  // CUAD1 holds just "xx" in the imported row; in the model the cells after it must be dots. The
  // length of 4 bounds the read, so no terminator is needed in Cuadro.
  EXPECT_EQ(std::string(m->ListaProfes[0].Cuadro, 4), "xx..");
  // The last cell shows that the filling reaches the end of the array and does not stop after the
  // copied text.
  EXPECT_EQ(m->ListaProfes[0].Cuadro[MAX_CELDAS - 1], '.');
}

}  // namespace
}  // namespace vardes::intercambio
