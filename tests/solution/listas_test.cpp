// The solution lists: which sessions each holds, the texts of a row, and the
// list tables as they are read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/preferencias.h"
#include "generation/manual.h"
#include "platform/dbf/table.h"
#include "solution/listas.h"
#include "tables/modulo.h"
#include "tests/solution/escuela_solucion.h"
#include "tests/support/temp_dir.h"

namespace vardes::prueba {
namespace {

struct Listas : ::testing::Test {
  EscuelaSolucion s;
  AnfitrionPrueba anfitrion;
  Generador gen{s.m, anfitrion};
  EdicionManual ed{s.m, gen};

  // The sessions of a list and, for each, "ASIG GRUP PROF/PROFR SESION DIAHORA".
  std::vector<std::string> Lista(ListaSoluc l) {
    std::vector<std::string> t;
    int num = 0;
    for (const FilaListaSoluc& f : FilasListaSoluc(ed, l)) {
      EXPECT_EQ(f.Num, ++num);
      t.push_back(std::to_string(f.Posicion) + " " + f.Asig + " " + f.Grup + " " + f.Prof + "/" + f.ProfR + " " +
                  f.Sesion + " " + f.DiaHora);
    }
    return t;
  }
  using V = std::vector<std::string>;
};

TEST_F(Listas, PlacedAndUnplacedSessionsOneRowPerBlock) {
  EXPECT_EQ(Lista(ListaSoluc::SinColocar), (V{"5 EF 1A PEP/ 1.0 ......."}));
  EXPECT_EQ(Lista(ListaSoluc::Colocadas), (V{"0 MAT 1A PEP/ 2.0 LUNES (1.0)", "2 LEN 1A ANA/ 1.0 LUNES (3.0)",
                                             "3 ING 1B LUI/ 1.0 LUNES (1.0)", "4 ING 1A LUI/ANA 1.0 MARTES (1.0)",
                                             "6 FR 1A LUI/ 1.0 MIERCOLES (5.0)", "7 FR 1B ANA/ 1.0 MIERCOLES (5.0)",
                                             "8 REL 1A PEP/ 1.0 VIERNES (1.0)", "9 REL 1B PEP/ 1.0 VIERNES (1.0)"}));
  EXPECT_EQ(Lista(ListaSoluc::Fijas), (V{"2 LEN 1A ANA/ 1.0 LUNES (3.0)"}));
  EXPECT_EQ(Lista(ListaSoluc::Marcadas), (V{"3 ING 1B LUI/ 1.0 LUNES (1.0)"}));
  // A reassigned session is listed placed or not.
  s.m.ListaSesiones[s.sEf].IndAulaReasig = s.lab;
  EXPECT_EQ(Lista(ListaSoluc::Libres), (V{"4 ING 1A LUI/ANA 1.0 MARTES (1.0)", "5 EF 1A PEP/ 1.0 ......."}));
  EXPECT_EQ(Lista(ListaSoluc::SinColocar).size(), 1u);
}

TEST_F(Listas, ProhibitionsAndPreferencesBrokenByThePlacement) {
  EXPECT_TRUE(Lista(ListaSoluc::NoProhib).empty());
  s.e.Codigo(s.m.ListaGrupos[s.g1a].Cuadro, 0, 2, 'x');  // LEN's hour forbidden to 1A
  s.e.Codigo(s.m.ListaProfes[s.lui].Cuadro, 0, 0, 'p');  // ING 1B's hour avoided by LUI
  EXPECT_EQ(Lista(ListaSoluc::NoProhib), (V{"2 LEN 1A ANA/ 1.0 LUNES (3.0)"}));
  EXPECT_EQ(Lista(ListaSoluc::NoPref), (V{"3 ING 1B LUI/ 1.0 LUNES (1.0)"}));
}

// A block across a cut of the day breaks a rule of the data: MAT's two hours
// on Monday from the first, with a part of the day starting at the second.
TEST_F(Listas, ABlockAcrossACutOfTheDayIsListedWithTheProhibitions) {
  s.m.Cortes[0] = 1;
  EXPECT_EQ(Lista(ListaSoluc::NoProhib), (V{"0 MAT 1A PEP/ 2.0 LUNES (1.0)"}));
  EXPECT_TRUE(Lista(ListaSoluc::NoPref).empty());
  s.m.Cortes[0] = 2;  // the part starts after the block
  EXPECT_TRUE(Lista(ListaSoluc::NoProhib).empty());
}

// A special clause that a placed block breaks is listed: with the forbidden
// cells when it binds as a prohibition ('x' or 'z' days, incompatible
// ranges, free parts), with the unwanted ones when it is coded 'p'. The
// clause is broken by the second hour of MAT's two-hour block (Monday 1-2).
struct ClausulasEnCadaCelda : Listas {
  void Clausula(char* codigo, const char* texto) {
    std::string t = texto;
    TextoAPref(codigo, t, s.m.Dias, s.m.Horas);
  }
};

TEST_F(ClausulasEnCadaCelda, LasListasNombranLaClausulaRota) {
  struct Caso {
    const char* texto;
    char quien;  // 'G' group 1A, 'T' teacher PEP, 'L' MAT's line
    ListaSoluc lista;
  };
  const Caso casos[] = {
      {"I(0,1)(1,2)", 'G', ListaSoluc::NoProhib},  // first and second hour never on one day
      {"5z(1,2)", 'T', ListaSoluc::NoProhib},      // the second hour free every day
      {"5x(1,2)", 'L', ListaSoluc::NoProhib},
      {"5p(1,2)", 'G', ListaSoluc::NoPref},  // wanted, not required
  };
  for (const Caso& c : casos) {
    char* codigo = c.quien == 'G'   ? s.m.ListaGrupos[s.g1a].Pref
                   : c.quien == 'T' ? s.m.ListaProfes[s.pep].Pref
                                    : s.m.ListaAsig[s.lMat].Pref;
    Clausula(codigo, c.texto);
    const V esperada{"0 MAT 1A PEP/ 2.0 LUNES (1.0)"};
    EXPECT_EQ(Lista(c.lista), esperada) << c.texto;
    EXPECT_TRUE(Lista(c.lista == ListaSoluc::NoProhib ? ListaSoluc::NoPref : ListaSoluc::NoProhib).empty()) << c.texto;
    codigo[0] = 0;
  }
}

TEST_F(Listas, AlternationIsCheckedBetweenTwoAndDaysLessTwoBlocksAWeek) {
  // LEN for 1A on Monday, Tuesday and (later) Wednesday, hour 3.
  const int martes = s.e.Bloque(s.e.Linea(s.len, s.g1a, s.ana));
  s.e.Poner(martes, 1, 2);
  const int miercoles = s.e.Bloque(s.e.Linea(s.len, s.g1a, s.ana));
  s.m.ListaClavesAsig = std::make_unique<TClaveAsig[]>(MaxAsig + RESERVA_LISTAS);
  auto semana = [&](int n) {
    for (int l = 0; l < s.m.NumAsig; ++l) s.m.ListaClavesAsig[l].SesionesSemana = n;
  };
  const std::string lunes = "2 LEN 1A ANA/ 1.0 LUNES (3.0)";
  const std::string tue = std::to_string(martes) + " LEN 1A ANA/ 1.0 MARTES (3.0)";
  const std::string wed = std::to_string(miercoles) + " LEN 1A ANA/ 1.0 MIERCOLES (3.0)";
  // Twice a week (mode 2): no two days in a row.
  semana(2);
  EXPECT_EQ(Lista(ListaSoluc::NoAlter), (V{lunes, tue}));
  // Three times (Dias - 2, mode 1): two days in a row are allowed, three are not.
  semana(3);
  EXPECT_TRUE(Lista(ListaSoluc::NoAlter).empty());
  s.e.Poner(miercoles, 2, 2);
  EXPECT_EQ(Lista(ListaSoluc::NoAlter), (V{lunes, tue, wed}));
  // Four times in five days is never checked.
  semana(4);
  EXPECT_TRUE(Lista(ListaSoluc::NoAlter).empty());
}

TEST_F(Listas, TheTextsOfARow) {
  NombresSemana dias{"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES", "SABADO", "DOMINGO"};
  // A line whose teacher is a set shows the chosen member; the connection of the line.
  TAsig& linea = s.m.ListaAsig[s.lFrA];
  linea.IndProfe = VARIOS;
  linea.NConFlex = 7;
  linea.NivelCon = 2;
  TSesion& x = s.m.ListaSesiones[s.sFr];
  x.IndProfeElegido = s.pep;
  x.Tipo = 'B';
  FilaListaSoluc f = FilaDeSesion(s.m, s.sFr, 4, dias);
  EXPECT_EQ(f.Num, 5);
  EXPECT_EQ(f.Prof, "PEP");
  EXPECT_EQ(f.Aula, "");
  EXPECT_EQ(f.Tipo, "B");
  EXPECT_EQ(f.Con, "1");
  EXPECT_EQ(f.ConFlex, "7");
  EXPECT_EQ(f.NivelCon, "2");
  EXPECT_EQ(FilaDeSesion(s.m, s.sMat, 0, dias).Aula, "A1");
  // A half-hour session starting at the second half of Tuesday's second hour.
  s.m.MediasHoras = 1;
  x.Duracion = 1;
  x.Inicio = 15;
  f = FilaDeSesion(s.m, s.sFr, 0, dias);
  EXPECT_EQ(f.Sesion, "0.5");
  EXPECT_EQ(f.DiaHora, "MARTES (2.5)");
  // A session longer than a unit shows its own length; a block its units left.
  x.Duracion = 3;
  EXPECT_EQ(FilaDeSesion(s.m, s.sFr, 0, dias).Sesion, "1.5");
  x.Duracion = 1;
  x.LongBloque = 20;
  EXPECT_EQ(FilaDeSesion(s.m, s.sFr, 0, dias).Sesion, "10.0");
}

TEST_F(Listas, TheTableIsRebuiltInNumOrder) {
  test::TempDir dir;
  TDataMod dm(dir.path());
  s.m.ListaSesiones[s.sMat].LongBloque = 10;  // ten hours: "10.0"
  EscribirListaSoluc(dm, ListaSoluc::Colocadas, FilasListaSoluc(ed, ListaSoluc::Colocadas));
  TablaDatos& t = TablaDeLista(dm, ListaSoluc::Colocadas);
  ASSERT_TRUE(t.Active());
  EXPECT_EQ(t.Indice(), "NUM");
  EXPECT_EQ(t->rowCount(), 8);
  const dbf::RowView r = t->row();
  EXPECT_EQ(r.asInt("POSICION"), s.sMat);
  EXPECT_EQ(r.asInt("NUM"), 1);
  EXPECT_EQ(r.asString("SESION"), "10.0");
  EXPECT_EQ(r.asString("DIAHORA"), "LUNES (1.0)");
  t->last();
  EXPECT_EQ(t->row().asString("GRUP"), "1B");
  // Shown again: emptied and filled, not appended to.
  EscribirListaSoluc(dm, ListaSoluc::Colocadas, FilasListaSoluc(ed, ListaSoluc::Colocadas));
  EXPECT_EQ(t->rowCount(), 8);
  EscribirListaSoluc(dm, ListaSoluc::Fijas, {});
  EXPECT_EQ(TablaDeLista(dm, ListaSoluc::Fijas)->rowCount(), 0);
  // A day name longer than the column is cut to it.
  FilaListaSoluc largo;
  largo.DiaHora = "MIERCOLES (10.5)";
  EscribirListaSoluc(dm, ListaSoluc::NoAlter, {largo});
  EXPECT_EQ(TablaDeLista(dm, ListaSoluc::NoAlter)->row().asString("DIAHORA"), "MIERCOLES (10.5");
}

TEST_F(Listas, NamesTitlesAndColumns) {
  for (int k = 0; k < NUM_LISTAS_SOLUC; ++k) {
    const ListaSoluc l = static_cast<ListaSoluc>(k);
    EXPECT_EQ(ListaDeNombre(NombreLista(l)), l);
  }
  EXPECT_FALSE(ListaDeNombre("infoprof").has_value());
  const auto titulos = TitulosListas();
  ASSERT_EQ(titulos.size(), 21u);
  EXPECT_EQ(titulos[4].Titulo, "Prof.~Reasig");
  EXPECT_EQ(titulos[11].Titulo, "Conexi\xC3\xB3n");
  EXPECT_EQ(titulos[13].Titulo, "Nivel~Conexion");
  EXPECT_EQ(titulos[14].Titulo, "Dia (Hora)");
  EXPECT_EQ(ColumnasListaSoluc(s.m).size(), 12u);
  s.m.ConexFlex = 1;
  EXPECT_EQ(ColumnasListaSoluc(s.m).size(), 14u);
  EXPECT_TRUE(ColumnaOrdenable("profdisp", "L8"));
  EXPECT_FALSE(ColumnaOrdenable("profdisp", "L9"));
  EXPECT_FALSE(ColumnaOrdenable("profdisp", "S1"));
  EXPECT_TRUE(ColumnaOrdenable("profdisp", "NOMPROF"));
  EXPECT_TRUE(ColumnaOrdenable("fijas", "DIAHORA"));
}

}  // namespace
}  // namespace vardes::prueba
