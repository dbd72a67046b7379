// Import of a new data set from the exchange folder: what each working table
// receives, the day names and hour rows, and the refusals that change nothing.
#include "exchange/importar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

#include "core/modelo.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

#include "tables/definiciones.h"
#include "tests/exchange/tablas_prueba.h"
#include "tests/support/temp_dir.h"

namespace vardes::intercambio {
namespace {

using test::EscribirTablaPrueba;

using test::Columna;

class ImportarIntercambio : public ::testing::Test {
 protected:
  test::TempDir vtemp, programa;
};

TEST_F(ImportarIntercambio, LineasTomanHorasEnterasYCatorceDeSesiones) {
  EscribirTablaPrueba(vtemp.path(), "ASIGT.DBF", test::CamposAsigt(),
                      {{{"CASIG", "MAT"},
                        {"CPROF", "P1"},
                        {"CGRUP", "1A"},
                        {"CAULA", "A1"},
                        {"HORAS", "0"},
                        {"SESIONES", "12345678901234567890"},
                        {"CTAREA", "LECTIVA"}},
                       {{"CASIG", "LEN"}, {"HORAS", "0.5"}},
                       {{"CASIG", "ING"}, {"HORAS", "3.7"}}});
  const Importacion imp = LeerDatosGestion(vtemp.path());
  ASSERT_EQ(imp.asig.filas.size(), 3u);
  const struct {
    std::size_t fila;
    const char* nhoras;
  } casos[] = {{0, "1"}, {1, "1"}, {2, "3"}};
  for (const auto& c : casos) EXPECT_EQ(ValorFila(imp.asig.filas[c.fila], "NHORAS"), c.nhoras) << c.fila;
  EXPECT_EQ(ValorFila(imp.asig.filas[0], "SESI"), "12345678901234");
  EXPECT_EQ(ValorFila(imp.asig.filas[0], "ACTIV"), "LECTIVA");
  EXPECT_EQ(ValorFila(imp.asig.filas[0], "AULA0"), "A1");
  EXPECT_EQ(ValorFila(imp.asig.filas[2], "N"), "3");
  EXPECT_EQ(ValorFila(imp.asig.filas[2], "ID"), "2");
}

TEST_F(ImportarIntercambio, CamposOpcionalesAusentes) {
  EscribirTablaPrueba(vtemp.path(), "AsigNomt.dbf", test::CamposAsignomt(false),
                      {{{"COD", "MAT"}, {"NOMBRE", "Matemáticas"}}});
  EscribirTablaPrueba(vtemp.path(), "asigt.DBF", test::CamposAsigt(false), {{{"CASIG", "MAT"}, {"HORAS", "4"}}});
  const Importacion imp = LeerDatosGestion(vtemp.path());
  ASSERT_EQ(imp.nomasg.filas.size(), 1u);
  EXPECT_EQ(ValorFila(imp.nomasg.filas[0], "ACTIV"), "0");
  EXPECT_EQ(ValorFila(imp.asig.filas[0], "ACTIV"), "");
}

TEST_F(ImportarIntercambio, ColoresDePaletaSeRepitenCada23) {
  std::vector<test::Valores> filas;
  for (int i = 0; i < 24; ++i) filas.push_back({{"COD", "A" + std::to_string(i)}, {"ESTAREA", i == 1 ? "T" : "F"}});
  EscribirTablaPrueba(vtemp.path(), "ASIGNOMT.DBF", test::CamposAsignomt(), filas);
  const Importacion imp = LeerDatosGestion(vtemp.path());
  ASSERT_EQ(imp.nomasg.filas.size(), 24u);
  EXPECT_EQ(ValorFila(imp.nomasg.filas[23], "COLORFONDO"), ValorFila(imp.nomasg.filas[0], "COLORFONDO"));
  EXPECT_NE(ValorFila(imp.nomasg.filas[1], "COLORFONDO"), ValorFila(imp.nomasg.filas[0], "COLORFONDO"));
  EXPECT_EQ(ValorFila(imp.nomasg.filas[1], "ACTIV"), "1");
  EXPECT_EQ(ValorFila(imp.nomasg.filas[0], "ESTILOFOND"), "5");
}

TEST_F(ImportarIntercambio, SoloGruposDejaLasDemasTablasComoEstaban) {
  EscribirTablaPrueba(vtemp.path(), "GRUPOST.DBF", test::CamposGrupost(),
                      {{{"ABREV", "1A"}, {"GRUPO", "AB"}}, {{"ABREV", "1B"}, {"GRUPO", "B"}}});
  const auto& def = tablas::Prof();
  dbf::Table::create(programa / def.Archivo, def.Campos, def.Tags);
  {
    dbf::Table t(programa / def.Archivo);
    t.append();
    t.field("ABREV").setString("VIEJO");
    t.post();
  }
  const Importacion imp = LeerDatosGestion(vtemp.path());
  Configuracion cfg;
  EscribirTablasTrabajo(imp, {}, programa.path(), vtemp.path(), cfg);
  EXPECT_EQ(Columna(programa / "grup.dbf", "N"), (std::vector<std::string>{"10", "20"}));
  EXPECT_EQ(Columna(programa / "grup.dbf", "ID"), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(Columna(programa / "grup.dbf", "GRUPO"), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Columna(programa / "grup.dbf", "CUAD1")[0], std::string(200, '.'));
  EXPECT_EQ(Columna(programa / "prof.dbf", "ABREV"), (std::vector<std::string>{"VIEJO"}));
  EXPECT_FALSE(fs::exists(programa / "asig.dbf"));
}

TEST_F(ImportarIntercambio, DiasYHorasSegunLaRejilla) {
  EscribirTablaPrueba(vtemp.path(), "DIASHORAST.DBF", test::CamposDiashorast(),
                      {{{"DIA", "2"},
                        {"TEXTODIA", "Martes"},
                        {"HORA", "3"},
                        {"TEXTOHOR", "3ª"},
                        {"HORADESDE", "10:00"},
                        {"MINUTOS", "55"}},
                       {{"DIA", "8"}, {"TEXTODIA", "Octavo"}, {"HORA", "7"}, {"HORADESDE", "14:00"}},
                       {{"DIA", "X"}, {"TEXTODIA", "Equis"}, {"HORA", "1"}, {"HORADESDE", "8:00"}}});
  const struct {
    int medias;
    int filaHora7;  // -1: HORA 7 labels nothing
  } casos[] = {{0, -1}, {1, 6}};
  for (const auto& c : casos) {
    const Importacion imp = LeerDatosGestion(vtemp.path());
    Configuracion cfg;
    std::memset(cfg.TextosHoras, 0, sizeof cfg.TextosHoras);
    EscribirTablasTrabajo(imp, {5, 6, c.medias}, programa.path(), vtemp.path(), cfg);
    EXPECT_STREQ(cfg.NombresDias[1], "Martes");
    for (const auto& n : cfg.NombresDias) {
      EXPECT_STRNE(n, "Octavo");
      EXPECT_STRNE(n, "Equis");
    }
    const int fila3 = c.medias ? 2 : 4;
    EXPECT_STREQ(cfg.TextosHoras[fila3].Inicio, "10:00") << c.medias;
    EXPECT_EQ(cfg.TextosHoras[fila3].LonInicio, 5);
    EXPECT_STREQ(cfg.TextosHoras[fila3].Minutos, "55");
    EXPECT_STREQ(cfg.TextosHoras[0].Inicio, "8:00");  // DIA X: its HORA still applies
    if (c.filaHora7 >= 0) {
      EXPECT_STREQ(cfg.TextosHoras[c.filaHora7].Inicio, "14:00");
    }
    for (int f = 0; f < NUM_TEXTOS_HORAS; ++f)
      if (f != c.filaHora7) {
        EXPECT_STRNE(cfg.TextosHoras[f].Inicio, "14:00") << f;
      }
  }
}

// DIASHORAST as the Yedra tool writes a school of seven periods a day, its
// plan for every day of the week, and its recess and guard starting together
// (the guard's name cut to the field).
std::vector<test::Valores> DiasHorasDeSietePeriodos(int dias) {
  const std::vector<std::pair<int, std::string>> periodos{{1, "1ª hora"}, {2, "2ª hora"},         {3, "3ª hora"},
                                                          {4, "Recreo"},  {4, "Guardia de recr"}, {5, "4ª hora"},
                                                          {6, "5ª hora"}, {7, "6ª hora"}};
  std::vector<test::Valores> filas;
  for (const auto& [hora, etiqueta] : periodos)
    for (int d = 1; d <= dias; ++d)
      filas.push_back({{"DIA", std::to_string(d)},
                       {"HORA", std::to_string(hora)},
                       {"TEXTOHOR", text::utf8ToCp1252(etiqueta)},
                       {"HORADESDE", hora == 4 ? "11:00" : "9:00"},
                       {"MINUTOS", hora == 4 ? "30" : "60"}});
  return filas;
}

// The week the folder describes: its hour rows, and its days unless it names
// all seven; the hour rows a smaller week leaves out, named.
TEST_F(ImportarIntercambio, SemanaQueDescribeLaCarpetaYHorasQueQuedanFuera) {
  const struct {
    int dias;
    std::optional<int> semanaDias;
  } casos[] = {{7, std::nullopt}, {5, 5}};
  for (const auto& c : casos) {
    EscribirTablaPrueba(vtemp.path(), "DIASHORAST.DBF", test::CamposDiashorast(), DiasHorasDeSietePeriodos(c.dias));
    const Importacion imp = LeerDatosGestion(vtemp.path());
    const auto semana = SemanaDeIntercambio(imp);
    ASSERT_TRUE(semana);
    EXPECT_EQ(semana->horas, 7);
    EXPECT_EQ(semana->dias, c.semanaDias);
  }
  const Importacion imp = LeerDatosGestion(vtemp.path());
  EXPECT_EQ(HorasFuera(imp, {5, 6, 0}), std::vector<std::string>{"7 («6ª hora»)"});
  EXPECT_EQ(HorasFuera(imp, {5, 3, 0}),
            (std::vector<std::string>{"4 («Recreo»)", "5 («4ª hora»)", "6 («5ª hora»)", "7 («6ª hora»)"}));
  EXPECT_TRUE(HorasFuera(imp, {5, 7, 0}).empty());
  EXPECT_FALSE(SemanaDeIntercambio(LeerDatosGestion(programa.path())));
}

// A school's day plan, as the Yedra tool writes it with its period keys,
// numbers hours: its HORA 7 is the seventh hour whether or not the week has
// half hours (the generator's own table, without keys, names half-hour rows
// then).
TEST_F(ImportarIntercambio, ElPlanDelCentroNumeraHorasTambienConMediasHoras) {
  std::vector<test::Valores> filas = DiasHorasDeSietePeriodos(7);
  for (test::Valores& f : filas) f.push_back({"CODDIHO", "TR" + f[1].second});
  EscribirTablaPrueba(vtemp.path(), "DIASHORAST.DBF", test::CamposDiashorast(), filas);
  const Importacion imp = LeerDatosGestion(vtemp.path());
  EXPECT_TRUE(imp.horasPorPeriodo);
  Configuracion cfg;
  std::memset(cfg.TextosHoras, 0, sizeof cfg.TextosHoras);
  EscribirTablasTrabajo(imp, {5, 7, 1}, programa.path(), vtemp.path(), cfg);
  EXPECT_STREQ(cfg.TextosHoras[12].Etiqueta, text::utf8ToCp1252("6ª hora").c_str());
  EXPECT_STREQ(cfg.TextosHoras[6].Etiqueta, "Recreo");
  EXPECT_STREQ(cfg.TextosHoras[1].Etiqueta, "");
  EXPECT_TRUE(HorasFuera(imp, {5, 7, 1}).empty());
  EXPECT_EQ(HorasFuera(imp, {5, 6, 1}), std::vector<std::string>{"7 («6ª hora»)"});
}

// Periods that start together share an hour row: the first names it, as the
// school does ("Recreo", not the guard's row after it).
TEST_F(ImportarIntercambio, LaPrimeraFilaDeUnaHoraLaNombra) {
  EscribirTablaPrueba(vtemp.path(), "DIASHORAST.DBF", test::CamposDiashorast(), DiasHorasDeSietePeriodos(7));
  Configuracion cfg;
  std::memset(cfg.TextosHoras, 0, sizeof cfg.TextosHoras);
  EscribirTablasTrabajo(LeerDatosGestion(vtemp.path()), {5, 7, 0}, programa.path(), vtemp.path(), cfg);
  EXPECT_STREQ(cfg.TextosHoras[6].Etiqueta, "Recreo");
  EXPECT_STREQ(cfg.TextosHoras[6].Inicio, "11:00");
  EXPECT_STREQ(cfg.TextosHoras[6].Minutos, "30");
  EXPECT_STREQ(cfg.TextosHoras[12].Etiqueta, text::utf8ToCp1252("6ª hora").c_str());
}

// A recess of a school's day plan, a period shorter than three quarters of
// its class periods, is named and closed to every imported group, in every
// day of the week set and with or without half hours; a 45-minute period
// beside 60-minute ones, a recess the week leaves out and the hour rows of a
// table without period keys close nothing.
TEST_F(ImportarIntercambio, RecreoImportadoSeCierraALosGrupos) {
  EscribirTablaPrueba(vtemp.path(), "GRUPOST.DBF", test::CamposGrupost(),
                      {{{"ABREV", "10"}, {"GRUPO", "0"}}, {{"ABREV", "102"}, {"GRUPO", "2"}}});
  const struct {
    bool claves;
    const char* minutosRecreo;
    Rejilla rejilla;
    std::vector<std::string> nombradas;
  } casos[] = {
      {true, "30", {6, 7, 0}, {"4 («Recreo»)"}},
      {true, "30", {6, 7, 1}, {"4 («Recreo»)"}},
      {true, "30", {3, 7, 0}, {"4 («Recreo»)"}},
      {true, "45", {6, 7, 0}, {}},
      {true, "30", {6, 3, 0}, {}},
      {false, "30", {6, 7, 0}, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.minutosRecreo) + (c.claves ? " con claves, " : " sin claves, ") +
                 std::to_string(c.rejilla.dias) + "x" + std::to_string(c.rejilla.horas) +
                 (c.rejilla.mediasHoras ? " con medias horas" : ""));
    std::vector<test::Valores> filas = DiasHorasDeSietePeriodos(7);
    for (test::Valores& f : filas) {
      if (c.claves) f.push_back({"CODDIHO", "TR" + f[1].second});
      if (f[1].second == "4") f[4].second = c.minutosRecreo;
    }
    EscribirTablaPrueba(vtemp.path(), "DIASHORAST.DBF", test::CamposDiashorast(), filas);
    const Importacion imp = LeerDatosGestion(vtemp.path());
    EXPECT_EQ(HorasDeRecreo(imp, c.rejilla), c.nombradas);

    auto m = NuevoModelo();
    ASSERT_TRUE(m);
    m->Dias = c.rejilla.dias;
    m->Horas = c.rejilla.horas;
    m->MediasHoras = c.rejilla.mediasHoras;
    for (int g = 0; g < 2; ++g) {
      m->ListaGrupos[g].Id = g;
      std::memset(m->ListaGrupos[g].Cuadro, '.', MAX_CELDAS);
    }
    m->NumGrupos = 2;
    AplicarCuadrosYPreferencias(imp, *m);
    for (int g = 0; g < 2; ++g)
      for (int d = 0; d < MAX_DIAS; ++d)
        for (int f = 0; f < m->CeldasDia(); ++f) {
          const bool recreo = !c.nombradas.empty() && d < m->Dias && f / 2 == 3;
          EXPECT_EQ(m->ListaGrupos[g].Cuadro[d * m->CeldasDia() + f], recreo ? 'z' : '.')
              << "group " << g << " day " << d << " row " << f;
        }
  }
}

TEST_F(ImportarIntercambio, TablaSinCampoObligatorioSeRechazaSinTocarNada) {
  EscribirTablaPrueba(vtemp.path(), "ASIGNOMT.DBF", test::CamposAsignomt(), {{{"COD", "MAT"}}});
  EscribirTablaPrueba(vtemp.path(), "ASIGT.DBF", {dbf::charField("CPROF", 10), dbf::floatField("HORAS")},
                      {{{"CPROF", "P1"}}});
  try {
    LeerDatosGestion(vtemp.path());
    FAIL() << "no se rechazó";
  } catch (const ErrorImportacion& e) {
    EXPECT_EQ(e.rechazo().archivo, "ASIGT.DBF");
    EXPECT_NE(e.rechazo().motivo.find("CASIG"), std::string::npos);
  }
  EXPECT_TRUE(fs::is_empty(programa.path()));
}

TEST_F(ImportarIntercambio, TablaDanadaSeRechazaNombrandoElArchivo) {
  test::writeFileBytes(vtemp / "PROFT.DBF", std::string("\x03\x01\x02", 3));
  try {
    LeerDatosGestion(vtemp.path());
    FAIL() << "no se rechazó";
  } catch (const ErrorImportacion& e) {
    EXPECT_EQ(e.rechazo().archivo, "PROFT.DBF");
    EXPECT_FALSE(e.rechazo().motivo.empty());
  }
}

TEST_F(ImportarIntercambio, DemasiadasFilasParaElModeloSeRechazan) {
  Importacion imp;
  imp.grup.presente = true;
  imp.grup.filas.resize(vardes::MaxGrupos + 1);
  try {
    ComprobarCapacidades(imp, {"A", "GRUPOST.DBF", "C", "D", "E"});
    FAIL();
  } catch (const ErrorImportacion& e) {
    EXPECT_EQ(e.rechazo().archivo, "GRUPOST.DBF");
  }
}

// Subject codes alike but for letter case ("rel", "REL") are two subjects on
// every road in, as the organizer's result takes them: the later gets a code
// of its own, its lines follow it, and it is named; a line naming one
// subject's code in other letter case is that subject's.
TEST_F(ImportarIntercambio, AsignaturasQueSoloDifierenEnMayusculasSonDosEnCadaCamino) {
  const struct {
    const char* camino;
    std::function<Importacion()> leer;
  } caminos[] = {
      {"carpeta de intercambio",
       [&] {
         EscribirTablaPrueba(vtemp.path(), "ASIGNOMT.DBF", test::CamposAsignomt(),
                             {{{"COD", "rel"}, {"NOMBRE", "Religi\xF3n"}},
                              {{"COD", "REL"}, {"NOMBRE", "RELIGI\xD3N"}},
                              {{"COD", "MAT"}}});
         EscribirTablaPrueba(vtemp.path(), "ASIGT.DBF", test::CamposAsigt(),
                             {{{"CASIG", "rel"}, {"CGRUP", "1A"}, {"HORAS", "1"}},
                              {{"CASIG", "REL"}, {"CGRUP", "1B"}, {"HORAS", "1"}},
                              {{"CASIG", "Mat"}, {"CGRUP", "1A"}, {"HORAS", "1"}}});
         return LeerDatosGestion(vtemp.path());
       }},
      {"carpeta Import",
       [&] {
         EscribirTablaPrueba(programa.path(), "NOMASG.DBF", tablas::NomAsg().Campos,
                             {{{"ABREV", "rel"}, {"NOMBRE", "Religi\xF3n"}},
                              {{"ABREV", "REL"}, {"NOMBRE", "RELIGI\xD3N"}},
                              {{"ABREV", "MAT"}}});
         EscribirTablaPrueba(programa.path(), "ASIG.DBF", tablas::AsigImportacion().Campos,
                             {{{"ASIG", "rel"}, {"GRUP", "1A"}, {"NHORAS", "1"}},
                              {{"ASIG", "REL"}, {"GRUP", "1B"}, {"NHORAS", "1"}},
                              {{"ASIG", "Mat"}, {"GRUP", "1A"}, {"NHORAS", "1"}}});
         return LeerDatosGestionT10(programa.path());
       }},
  };
  for (const auto& c : caminos) {
    SCOPED_TRACE(c.camino);
    const Importacion imp = c.leer();
    std::vector<std::string> lineas, asignaturas;
    for (const Fila& f : imp.asig.filas) lineas.push_back(ValorFila(f, "GRUP") + " " + ValorFila(f, "ASIG"));
    for (const Fila& f : imp.nomasg.filas) asignaturas.push_back(ValorFila(f, "ABREV"));
    // A line naming the one subject "MAT" in other letter case is its line.
    EXPECT_EQ(lineas, (std::vector<std::string>{"1A rel", "1B REL1", "1A MAT"}));
    EXPECT_EQ(asignaturas, (std::vector<std::string>{"rel", "REL1", "MAT"}));
    EXPECT_EQ(imp.codigosRepetidos, std::vector<std::string>{"REL → REL1 (asignatura)"});
  }
}

}  // namespace
}  // namespace vardes::intercambio
