// A department's availability comes back after the school changed its week:
// each cell the department changed goes to the day it is (by its weekday) and
// the hour it is (by its start time) in the week as it is now, through the
// real structure edits made between the export and the import; a cell whose
// day or hour is gone is named, and only the cells the department changed are
// taken.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include "core/configuracion.h"
#include "core/numeracion.h"
#include "core/preparacion.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "setup/estructura.h"
#include "setup/intercambio_depart.h"
#include "tests/core/claves_prueba.h"
#include "tests/core/modelo_prueba.h"
#include "tests/support/temp_dir.h"
#include "tests/tables/entorno_tablas.h"

namespace vardes::setup {
namespace {

namespace fs = std::filesystem;

void PonerInicio(TTextoHora& t, const char* inicio, const char* minutos = "60") {
  text::copyToField(t.Inicio, inicio);
  t.LonInicio = static_cast<uint8_t>(std::strlen(t.Inicio));
  text::copyToField(t.Minutos, minutos);
  t.LonMinutos = static_cast<uint8_t>(std::strlen(t.Minutos));
}

// A school of five days of seven hours from 08:00 (the fourth a recess of
// half an hour), its department "Lengua" of two teachers, both free all week,
// and one active planning line.
class DepartamentoTrasEstructura : public prueba::EntornoTablas {
 protected:
  void SetUp() override {
    EntornoTablas::SetUp();
    cfg = Configuracion();
    m->Dias = 5;
    m->Horas = 7;
    const char* inicios[] = {"08:00", "09:00", "10:00", "11:00", "11:30", "12:30", "13:30"};
    for (int h = 0; h < 7; ++h) PonerInicio(cfg.TextosHoras[2 * h], inicios[h], h == 3 ? "30" : "60");
    for (const char* abrev : {"P1", "P2"}) {
      const int i = prueba::AnadirRecurso(*m, TipoRecurso::Profe, abrev);
      m->ListaProfes[i].N = i + 1;
      text::copyToField(m->ListaProfes[i].Depart, "Lengua");
      std::memset(m->ListaProfes[i].Cuadro, '.', sizeof m->ListaProfes[i].Cuadro);
    }
    marco->CargarProf();
    dbf::Table l(dm->TablaAsigDepart.Ruta());
    l.append();
    l.field("N").setInt(1);
    l.field("ID").setInt(0);
    l.field("DEPART").setString("Lengua");
    l.field("MARCA").setBool(true);
    l.field("ASIG").setString("LEN");
    l.field("NIVEL").setString("ESO");
    l.field("CURSO").setString("1");
    l.field("NHORAS").setString("4");
    l.field("NGRUPOS").setInt(1);
    l.post();
    marco->LeerAsigDepart();
    prep.avisos = &av;
  }

  // The export as the department gets it.
  fs::path Exportar() {
    DatosExportacion d;
    d.Depart = "Lengua";
    d.Dias = m->Dias;
    d.Horas = m->Horas;
    d.MediasHoras = m->MediasHoras;
    d.Ajustes = &cfg;
    EscribirIntercambio(*dm, *m, d);
    const fs::path memoria = dir / "memoria";
    EXPECT_EQ(CopiarIntercambio(*dm, memoria), "");
    return memoria;
  }
  // The department sets `codigo` in the cells of P1 it names (day, half-hour
  // slot of the week it was sent: 5 days of 7 hours).
  static void Departamento(const fs::path& memoria, const std::vector<std::pair<int, int>>& celdas, char codigo) {
    dbf::Table t(memoria / "profe.dbf");
    t.setTag("ABREV");
    ASSERT_TRUE(t.findKey({"P1"}));
    std::string cuad = t.row().asString("CUAD1");
    cuad.resize(200, '.');
    for (const auto& [dia, franja] : celdas) cuad[static_cast<std::size_t>(dia * 14 + franja)] = codigo;
    t.edit();
    t.field("CUAD1").setString(cuad);
    t.post();
  }
  ResultadoImportacion Importar(const fs::path& memoria) {
    return ImportarIntercambio(*marco, "Lengua", memoria, &cfg);
  }
  // The cells of P1 that are not free, as (day, half-hour slot of the day).
  std::vector<std::pair<int, int>> Cerradas() const {
    const TRecurso& p = m->ListaProfes[0];
    std::vector<std::pair<int, int>> v;
    for (int c = 0; c < m->CeldasSemana(); ++c)
      if (p.Cuadro[c] != '.') v.emplace_back(c / m->CeldasDia(), c % m->CeldasDia());
    return v;
  }

  Configuracion cfg;
  Preparacion prep;
  prueba::AvisosGrabados av;
  TrabajoNumeracion t;
};

// A case of the school's week edited after the export.
using Celdas = std::vector<std::pair<int, int>>;
struct Caso {
  const char* nombre;
  std::function<void()> editar;  // the school's week after the export
  Celdas departamento;           // cells P1's department closes, in the week sent
  Celdas cerradas;               // where they are closed now
  std::vector<std::string> noTomados;
  std::vector<std::string> preguntados = {};  // what the question names; none: not asked
};

TEST_F(DepartamentoTrasEstructura, CadaCambioVaASuDiaYSuHora) {
  auto hora = [this](int a, bool insertar, const char* inicio = nullptr) {
    ASSERT_TRUE((insertar ? InsertarHora : EliminarHora)(*m, prep, t, a, &cfg).Cambiado);
    if (inicio) PonerInicio(cfg.TextosHoras[2 * a], inicio);
  };
  const std::vector<Caso> casos = {
      {"lunes borrado",
       [this] { ASSERT_TRUE(EliminarDia(*m, prep, t, 0, &cfg).Cambiado); },
       {{1, 4}, {1, 5}, {0, 2}},
       {{0, 4}, {0, 5}},
       {"P1: disponibilidad (LUNES, hora 2): la semana ya no tiene ese día u hora"}},
      {"sábado añadido", [this] { ASSERT_TRUE(InsertarDia(*m, prep, t, 5, &cfg).Cambiado); }, {{4, 0}}, {{4, 0}}, {}},
      {"una hora insertada antes de la primera",
       [&] { hora(0, true, "07:00"); },
       {{0, 0}, {0, 1}},
       {{0, 2}, {0, 3}},
       {}},
      // The week keeps its size: five days of seven hours.
      {"la hora 7 borrada y una insertada antes de la primera",
       [&] {
         hora(6, false);
         hora(0, true, "07:00");
       },
       {{2, 0}, {2, 12}},
       {{2, 2}},
       {"P1: disponibilidad (MIERCOLES, hora 7): la semana ya no tiene ese día u hora"}},
      {"el recreo borrado", [&] { hora(3, false); }, {{1, 8}}, {{1, 6}}, {}},
      {"medias horas y una hora insertada antes de la primera",
       [&] {
         m->MediasHoras = 1;
         hora(0, true, "07:00");
       },
       {{3, 3}},
       {{3, 5}},
       {}},
  };
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    if (n++) {
      // A school of its own for each case.
      marco.reset();
      dm.reset();
      SetUp();
    }
    const fs::path memoria = Exportar();
    c.editar();
    Departamento(memoria, c.departamento, 'x');
    const ResultadoImportacion r = Importar(memoria);
    EXPECT_EQ(r.Error, "");
    EXPECT_EQ(Cerradas(), c.cerradas);
    EXPECT_EQ(r.NoTomados, c.noTomados);
    EXPECT_EQ(r.CambiadosEnAmbos, std::vector<std::string>{});
    EXPECT_EQ(m->DatosModificados, 1);
  }
}

// When school and department both changed P1's availability, the department's
// value is taken only in the hours it changed, and the hours both changed are
// named; an hour the school closed elsewhere stays closed.
TEST_F(DepartamentoTrasEstructura, SoloLasHorasQueCambioElDepartamento) {
  const fs::path memoria = Exportar();
  TRecurso& p1 = m->ListaProfes[0];
  p1.Cuadro[0 * 14 + 10] = p1.Cuadro[0 * 14 + 11] = 'x';  // the school: Monday, hour 6
  p1.Cuadro[1 * 14 + 2] = 'p';                            // and Tuesday, hour 2
  Departamento(memoria, {{0, 4}, {0, 5}}, 'x');           // the department: Monday, hour 3
  Departamento(memoria, {{1, 2}}, 'z');                   // and Tuesday, hour 2
  const ResultadoImportacion r = Importar(memoria);
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(Cerradas(), (std::vector<std::pair<int, int>>{{0, 4}, {0, 5}, {0, 10}, {0, 11}, {1, 2}}));
  EXPECT_EQ(p1.Cuadro[1 * 14 + 2], 'z');
  EXPECT_EQ(r.Tomados, 1);
  EXPECT_EQ(r.CambiadosEnAmbos, std::vector<std::string>{"P1: disponibilidad (MARTES, hora 2)"});
}

// A week whose hours have no start of the school's own (the example
// school's) tells them apart by their identity, which the structure editor
// moves with each hour: after hours were inserted or deleted, each cell the
// department changed goes to the hour it was sent for, one whose hour is gone
// is named; and, asked about first, naming each, "No" changes nothing. A week
// whose hours were not inserted nor deleted is not asked about.
TEST_F(DepartamentoTrasEstructura, SinHorasDeComienzoCadaHoraPorSuIdentidad) {
  auto hora = [this](int a, bool insertar) {
    ASSERT_TRUE((insertar ? InsertarHora : EliminarHora)(*m, prep, t, a, &cfg).Cambiado);
  };
  const std::string fuera = "P1: disponibilidad (MIERCOLES, hora 7): la semana ya no tiene ese día u hora";
  const std::vector<Caso> casos = {
      // Still five days of seven hours.
      {"la hora 7 borrada y una insertada antes de la primera",
       [&] {
         hora(6, false);
         hora(0, true);
       },
       {{2, 2}, {2, 3}, {2, 12}},
       {{2, 4}, {2, 5}},
       {fuera},
       {"P1: MIERCOLES, hora 2 → MIERCOLES, hora 3", "P1: MIERCOLES, hora 7"}},
      {"una hora insertada antes de la primera",
       [&] { hora(0, true); },
       {{0, 0}, {0, 1}},
       {{0, 2}, {0, 3}},
       {},
       {"P1: LUNES, hora 1 → LUNES, hora 2"}},
      {"la hora 3 borrada", [&] { hora(2, false); }, {{1, 8}}, {{1, 6}}, {}, {"P1: MARTES, hora 5 → MARTES, hora 4"}},
      {"lunes borrado",
       [this] { ASSERT_TRUE(EliminarDia(*m, prep, t, 0, &cfg).Cambiado); },
       {{1, 4}},
       {{0, 4}},
       {},
       {}},
      {"sábado añadido",
       [this] { ASSERT_TRUE(InsertarDia(*m, prep, t, 5, &cfg).Cambiado); },
       {{4, 0}},
       {{4, 0}},
       {},
       {}},
  };
  int n = 0;
  for (const Caso& c : casos)
    for (const bool si : {false, true}) {
      SCOPED_TRACE(std::string(c.nombre) + (si ? ", Sí" : ", No"));
      // A school of its own for each case, its hours without starts.
      if (n++) {
        marco.reset();
        dm.reset();
        SetUp();
      }
      cfg = Configuracion();
      const fs::path memoria = Exportar();
      c.editar();
      Departamento(memoria, c.departamento, 'x');
      std::string pregunta;
      const ResultadoImportacion r = ImportarIntercambio(*marco, "Lengua", memoria, &cfg, [&](const std::string& p) {
        pregunta = p;
        return si;
      });
      EXPECT_EQ(r.Error, "");
      for (const std::string& x : c.preguntados)
        EXPECT_NE(pregunta.find("\n- " + x + "\n"), std::string::npos) << pregunta;
      if (c.preguntados.empty()) {
        EXPECT_EQ(pregunta, "");
      }
      const bool tomado = si || c.preguntados.empty();
      EXPECT_EQ(r.Cancelado, !tomado);
      EXPECT_EQ(Cerradas(), tomado ? c.cerradas : Celdas{});
      EXPECT_EQ(r.NoTomados, tomado ? c.noTomados : std::vector<std::string>{});
      EXPECT_EQ(m->DatosModificados, 1);  // by the structure edit
    }
}

// The hours cannot be told apart, and nothing is taken, when the folder was
// sent for an hour that the data set's week never had: its settings are not
// those of the export (deleted after the hours were edited). An export made
// before the hours had identities sent each under its number.
TEST_F(DepartamentoTrasEstructura, SinHorasDeComienzoNiIdentidadNoSeTomaNada) {
  cfg = Configuracion();
  ASSERT_TRUE(InsertarHora(*m, prep, t, 0, &cfg).Cambiado);
  fs::path memoria = Exportar();
  cfg = Configuracion();  // the settings file lost
  Departamento(memoria, {{0, 0}}, 'x');
  ResultadoImportacion r = Importar(memoria);
  EXPECT_EQ(r.Error,
            "La carpeta se exportó para una semana de 5 días de 8 horas cuyas horas no se reconocen en la de los datos "
            "(5 días de 8 horas), sin horas de comienzo que digan qué hora es cada una: no se ha importado nada.");
  EXPECT_EQ(Cerradas(), (std::vector<std::pair<int, int>>{}));

  // An export without the hours' identities, then an hour inserted first.
  memoria = Exportar();
  {
    const fs::path semana = memoria / "enviadosemana.dbf";
    dbf::Table viejo(semana);
    std::vector<std::vector<std::string>> filas;
    for (viejo.first(); !viejo.eof(); viejo.next())
      filas.push_back({viejo.row().asString("NUM"), viejo.row().asString("TIPO"), viejo.row().asString("DIASEM"),
                       viejo.row().asString("NOMBRE"), viejo.row().asString("INICIO")});
    viejo.close();
    dbf::Table::create(semana, {dbf::smallIntField("NUM"), dbf::charField("TIPO", 1), dbf::smallIntField("DIASEM"),
                                dbf::charField("NOMBRE", 20), dbf::smallIntField("INICIO")});
    dbf::Table nuevo(semana);
    for (const auto& f : filas) {
      nuevo.append();
      for (std::size_t k = 0; k < f.size(); ++k) nuevo.setString(static_cast<int>(k), f[k]);
      nuevo.post();
    }
  }
  ASSERT_TRUE(InsertarHora(*m, prep, t, 0, &cfg).Cambiado);
  Departamento(memoria, {{0, 2}}, 'x');  // Monday, hour 2
  r = Importar(memoria);
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(Cerradas(), (std::vector<std::pair<int, int>>{{0, 4}}));
}

}  // namespace
}  // namespace vardes::setup
