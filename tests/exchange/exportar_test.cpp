// Export of the data set and its solution: the solution rows, the Export folder
// copies, the keyed merge into the exchange tables and the day and hour rows;
// a failure leaves the exchange folder as it was.
#include "exchange/exportar.h"
#include "exchange/importar.h"

#include <gtest/gtest.h>

#include <cstring>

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

// A school of one subject name, two groups, two teachers, a room and one line
// with four sessions.
std::unique_ptr<Modelo> ModeloPrueba() {
  auto m = NuevoModelo();
  m->Horas = 6;
  auto& n = m->ListaNomAsg[0];
  n.Id = 0;
  text::copyToField(n.Abrev, "MAT");
  m->NumNomAsg = 1;
  for (int i = 0; i < 2; ++i) {
    TRecurso& g = m->ListaGrupos[i];
    g.Id = i;
    text::copyToField(g.Abrev, i == 0 ? "1A" : "1B");
    text::copyToField(g.Turno(), TRecurso::LON_TURNO, "D");
    text::copyToField(g.Nivel(), TRecurso::LON_NIVEL_G, "ESO");
    text::copyToField(g.Curso(), TRecurso::LON_CURSO_G, "1");
    text::copyToField(g.Grupo(), TRecurso::LON_GRUPO, i == 0 ? "A" : "B");
    TRecurso& p = m->ListaProfes[i];
    p.Id = i;
    text::copyToField(p.Abrev, i == 0 ? "P1" : "P2");
  }
  m->NumGrupos = m->NumProfes = 2;
  m->ListaAulas[0].Id = 0;
  text::copyToField(m->ListaAulas[0].Abrev, "A1");
  m->NumAulas = 1;
  TAsig& a = m->ListaAsig[0];
  a.Id = 0;
  text::copyToField(a.Activ, "LECTIVA123");
  m->NumAsig = 1;
  for (int i = 0; i < 4; ++i) {
    TSesion& s = m->ListaSesiones[i];
    s.IndAsig = 0;
    s.IndNomAsg = 0;
    s.IndGrupo = 0;
    s.IndProfe = 0;
    s.IndAula = 0;
    s.Inicio = -1;
    s.Duracion = 2;
  }
  m->UltimaSesion = 4;              // session 4 stays a free slot
  m->ListaSesiones[1].Inicio = 17;  // day 2, second half of hour 3
  m->ListaSesiones[1].Duracion = 1;
  m->ListaSesiones[2].IndProfe = VARIOS;  // a teacher set with its chosen member
  m->ListaSesiones[2].IndProfeElegido = 1;
  m->ListaSesiones[2].IndGrupoReasig = 1;
  m->ListaSesiones[3].IndProfe = VACIO;
  m->ListaSesiones[3].IndAula = VACIO;
  return m;
}

TEST(FilasSolucion, UnaFilaPorSesionConDiaHoraYElementos) {
  auto m = ModeloPrueba();
  const Configuracion cfg;
  const SemanaExportada semana = SemanaDeExportacion(*m, cfg, {});
  const auto filas = FilasSolucion(*m, true, semana);
  ASSERT_EQ(filas.size(), 4u);
  EXPECT_EQ(filas[0].dia, 0);
  EXPECT_EQ(filas[0].hora, 0.0);
  EXPECT_EQ(filas[0].sesiones, 1.0);
  EXPECT_EQ(filas[1].dia, 2);
  EXPECT_EQ(filas[1].hora, 3.5);
  EXPECT_EQ(filas[1].sesiones, 0.5);
  EXPECT_EQ(filas[2].prof, "P2");
  EXPECT_EQ(filas[2].codGrupo, "1B");
  EXPECT_EQ(filas[2].grupo, "B");
  EXPECT_EQ(filas[3].prof, "");
  EXPECT_EQ(filas[3].aula, "");
  EXPECT_EQ(filas[0].nivel, "ESO");
  EXPECT_EQ(filas[0].tarea, "LECT");
  EXPECT_EQ(FilasSolucion(*m, false, semana)[0].tarea, "");
}

class Exportacion : public ::testing::Test {
 protected:
  void SetUp() override {
    m = ModeloPrueba();
    for (const auto* d : {&tablas::NomAsg(), &tablas::Prof(), &tablas::Grup(), &tablas::Aula(), &tablas::Asig()})
      dbf::Table::create(programa / d->Archivo, d->Campos, d->Tags);
    dbf::Table p(programa / "prof.dbf");
    for (const char* abrev : {"P1", "*", "*", "P2"}) {
      p.append();
      p.field("ABREV").setString(abrev);
      p.post();
    }
    dbf::Table n(programa / "nomasg.dbf");
    for (const char* abrev : {"MAT", "mat", "LEN"}) {
      n.append();
      n.field("ABREV").setString(abrev);
      n.field("NOMBRE").setString(std::string("Nombre ") + abrev);
      n.post();
    }
  }
  test::TempDir programa, vtemp;
  std::unique_ptr<Modelo> m;
  Configuracion cfg;
};

TEST_F(Exportacion, CarpetaExportSinProfesoresIndeterminados) {
  Exportar(programa.path(), *m, cfg);
  EXPECT_EQ(Columna(programa / "Export/prof.dbf", "ABREV"), (std::vector<std::string>{"P1", "P2"}));
  EXPECT_EQ(Columna(programa / "prof.dbf", "ABREV").size(), 4u);
  EXPECT_EQ(Columna(programa / "Export/Soluc.dbf", "HORA"),
            (std::vector<std::string>{"0.0000", "3.5000", "0.0000", "0.0000"}));
  EXPECT_EQ(Columna(programa / "Export/Soluc.dbf", "TAREA")[0], "");
}

TEST_F(Exportacion, FusionEnIntercambioNoRepiteFilas) {
  EscribirTablaPrueba(vtemp.path(), "ASIGNOMT.DBF", test::CamposAsignomt(), {{{"COD", "MAT"}, {"NOMBRE", "Mates"}}});
  EscribirTablaPrueba(vtemp.path(), "PROFT.DBF", test::CamposProft(), {{{"ABREV", "P2"}}});
  for (int vez = 0; vez < 2; ++vez) {
    Exportar2(programa.path(), vtemp.path(), *m, cfg);
    EXPECT_EQ(Columna(vtemp / "ASIGNOMT.DBF", "COD"), (std::vector<std::string>{"MAT", "mat", "LEN"}));
    EXPECT_EQ(Columna(vtemp / "ASIGNOMT.DBF", "NOMBRE")[0], "Mates");
    EXPECT_EQ(Columna(vtemp / "PROFT.DBF", "ABREV"), (std::vector<std::string>{"P2", "P1"}));
    EXPECT_EQ(Columna(vtemp / "SOLUC.DBF", "TAREA"), (std::vector<std::string>{"LECT", "LECT", "LECT", "LECT"}));
  }
  EXPECT_FALSE(fs::exists(vtemp / "GRUPOST.DBF"));
}

TEST_F(Exportacion, DiasHorasActualizaOAnade) {
  m->Dias = 1;
  m->Horas = 2;
  std::strcpy(cfg.NombresDias[0], "Lunes");
  for (int h = 0; h < 4; ++h) {
    std::strcpy(cfg.TextosHoras[h].Inicio, h < 2 ? "9:00" : "10:00");
    cfg.TextosHoras[h].LonInicio = static_cast<uint8_t>(std::strlen(cfg.TextosHoras[h].Inicio));
    std::strcpy(cfg.TextosHoras[h].Minutos, "55");
  }
  EscribirTablaPrueba(vtemp.path(), "DiasHorast.dbf", test::CamposDiashorast(),
                      {{{"DIA", "1"}, {"HORA", "1"}}, {{"DIA", "1"}, {"HORA", "1"}}});
  Exportar2(programa.path(), vtemp.path(), *m, cfg);
  EXPECT_EQ(Columna(vtemp / "DIASHORAST.DBF", "HORA"), (std::vector<std::string>{"1", "1", "2"}));
  EXPECT_EQ(Columna(vtemp / "DIASHORAST.DBF", "HORADESDE"), (std::vector<std::string>{"09:00", "09:00", "10:00"}));
  EXPECT_EQ(Columna(vtemp / "DIASHORAST.DBF", "HORAHASTA"), (std::vector<std::string>{"09:55", "09:55", "10:55"}));
  EXPECT_EQ(Columna(vtemp / "DIASHORAST.DBF", "DIHO")[2], "12");
  EXPECT_EQ(Columna(vtemp / "DIASHORAST.DBF", "TEXTODIA")[0], "Lunes");
}

// Rows of one day and hour (a recess and its guard, starting together) keep
// their own labels, which one hour row cannot hold; a row alone in its hour
// takes the generator's label, and a missing one is added with it.
TEST_F(Exportacion, DiasHorasConservaLaEtiquetaDeCadaFila) {
  m->Dias = 2;
  m->Horas = 2;
  std::strcpy(cfg.TextosHoras[0].Etiqueta, "Primera");
  std::strcpy(cfg.TextosHoras[2].Etiqueta, "Recreo");
  EscribirTablaPrueba(vtemp.path(), "DIASHORAST.DBF", test::CamposDiashorast(),
                      {{{"DIA", "1"}, {"HORA", "1"}, {"TEXTOHOR", "1ª hora"}},
                       {{"DIA", "1"}, {"HORA", "2"}, {"TEXTOHOR", "Recreo"}},
                       {{"DIA", "1"}, {"HORA", "2"}, {"TEXTOHOR", "Guardia de recr"}},
                       {{"DIA", "2"}, {"HORA", "2"}, {"TEXTOHOR", "Guardia de recr"}}});
  Exportar2(programa.path(), vtemp.path(), *m, cfg);
  EXPECT_EQ(Columna(vtemp / "DIASHORAST.DBF", "TEXTOHOR"),
            (std::vector<std::string>{"Primera", "Recreo", "Guardia de recr", "Recreo", "Primera"}));
}

// A school's day plan (period keys in CODDIHO) is the administration
// system's own: its periods keep their texts and times, with half hours too,
// and no row is added; the school's sessions take the numbers of the periods
// that start with their hours (a session in the second half of an hour, that
// number and a half).
TEST_F(Exportacion, ElPlanDelCentroNoCambiaYLasSesionesTomanSusNumeros) {
  m->Dias = 1;
  m->Horas = 2;
  m->MediasHoras = 1;
  const char* inicios[] = {"8:00", "8:30", "9:00", "9:30"};
  for (int h = 0; h < 4; ++h) {
    std::strcpy(cfg.TextosHoras[h].Etiqueta, h % 2 ? "media" : "hora");
    std::strcpy(cfg.TextosHoras[h].Inicio, inicios[h]);
    cfg.TextosHoras[h].LonInicio = static_cast<uint8_t>(std::strlen(inicios[h]));
    std::strcpy(cfg.TextosHoras[h].Minutos, h % 2 ? "30" : "60");
  }
  EscribirTablaPrueba(vtemp.path(), "DIASHORAST.DBF", test::CamposDiashorast(),
                      {{{"DIA", "1"}, {"HORA", "1"}, {"CODDIHO", "TR1"}, {"TEXTOHOR", "1ª"}, {"HORADESDE", "08:00"}},
                       {{"DIA", "1"}, {"HORA", "2"}, {"CODDIHO", "TR2"}, {"TEXTOHOR", "2ª"}, {"HORADESDE", "09:00"}}});
  m->ListaSesiones[1].Inicio = 3;  // second half of hour 2
  Exportar2(programa.path(), vtemp.path(), *m, cfg);
  EXPECT_EQ(Columna(vtemp / "DIASHORAST.DBF", "HORADESDE"), (std::vector<std::string>{"08:00", "09:00"}));
  EXPECT_EQ(Columna(vtemp / "DIASHORAST.DBF", "HORAHASTA"), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(Columna(vtemp / "DIASHORAST.DBF", "TEXTOHOR"), (std::vector<std::string>{"1ª", "2ª"}));
  EXPECT_EQ(Columna(vtemp / "SOLUC.DBF", "HORA")[1], "2.5000");
}

// The placed sessions that name no teacher, for the export wizard's warning.
TEST_F(Exportacion, SesionesColocadasSinProfesor) {
  EXPECT_EQ(SesionesColocadasSinProfesor(vtemp.path()), 0);  // no SOLUC.DBF
  Exportar2(programa.path(), vtemp.path(), *m, cfg);
  // Of the model's four sessions, one is placed and has its teacher.
  EXPECT_EQ(SesionesColocadasSinProfesor(vtemp.path()), 0);
  EscribirTablaPrueba(vtemp.path(), "SOLUC.DBF", {dbf::charField("PROF", 10), dbf::smallIntField("DIA")},
                      {{{"PROF", ""}, {"DIA", "2"}}, {{"PROF", ""}, {"DIA", "0"}}, {{"PROF", "P1"}, {"DIA", "1"}}});
  EXPECT_EQ(SesionesColocadasSinProfesor(vtemp.path()), 1);
}

TEST_F(Exportacion, FalloDejaLaCarpetaDeIntercambioComoEstaba) {
  EscribirTablaPrueba(vtemp.path(), "SOLUC.DBF", {dbf::charField("ASIG", 10)}, {{{"ASIG", "VIEJA"}}});
  test::writeFileBytes(vtemp / "AULAT.DBF", std::string("\x03\x01", 2));
  test::writeFileBytes(programa / "aula.dbf", test::readFileBytes(programa / "grup.dbf"));
  EXPECT_THROW(Exportar2(programa.path(), vtemp.path(), *m, cfg), std::runtime_error);
  EXPECT_EQ(Columna(vtemp / "SOLUC.DBF", "ASIG"), (std::vector<std::string>{"VIEJA"}));
}

TEST_F(Exportacion, LoExportadoSeImportaIgual) {
  // Empty exchange tables as a tool leaves them: the export fills them, the
  // import reads the same subject names and teachers back.
  EscribirTablaPrueba(vtemp.path(), "ASIGNOMT.DBF", test::CamposAsignomt(), {});
  EscribirTablaPrueba(vtemp.path(), "PROFT.DBF", test::CamposProft(), {});
  Exportar2(programa.path(), vtemp.path(), *m, cfg);
  const Importacion imp = LeerDatosGestion(vtemp.path());
  std::vector<std::string> abrevs, nombres, profes;
  for (const Fila& f : imp.nomasg.filas) {
    abrevs.push_back(ValorFila(f, "ABREV"));
    nombres.push_back(ValorFila(f, "NOMBRE"));
  }
  for (const Fila& f : imp.prof.filas) profes.push_back(ValorFila(f, "ABREV"));
  // A subject code another has in other letter case ("mat" beside "MAT")
  // comes back with a code of its own, named, as on every road in.
  std::vector<std::string> esperadas = Columna(programa / "nomasg.dbf", "ABREV");
  for (std::string& a : esperadas)
    if (a == "mat") a = "mat1";
  EXPECT_EQ(abrevs, esperadas);
  EXPECT_EQ(imp.codigosRepetidos, std::vector<std::string>{"mat → mat1 (asignatura)"});
  EXPECT_EQ(nombres, Columna(programa / "nomasg.dbf", "NOMBRE"));
  EXPECT_EQ(profes, (std::vector<std::string>{"P1", "P2"}));  // the indeterminate rows stay out
}

TEST(HoraHasta, InicioMasMinutos) {
  const struct {
    const char* inicio;
    const char* minutos;
    const char* hasta;
  } casos[] = {{"9:00", "55", "9:55"}, {"10:30", "45", "11:15"}, {"00:00", "60", ""}, {"", "55", ""}, {"x", "1", ""}};
  for (const auto& c : casos) EXPECT_EQ(HoraHasta(c.inicio, c.minutos), c.hasta) << c.inicio;
}

}  // namespace
}  // namespace vardes::intercambio
