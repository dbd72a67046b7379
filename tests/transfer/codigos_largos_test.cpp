// Codes longer than the ten characters the exchange tables keep, in every
// reader of both tools: no row is left out because its code, cut, is another
// row's; each long code gets one of its own that no other row of its table
// has (its end stays, which tells LABORATORIO1 from LABORATORIO2), and each
// is named to the user before a table of the exchange folder is written.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

#include "platform/dbf/table.h"
#include "platform/text.h"
#include "tests/transfer/apoyo.h"

namespace vardes::transfer::prueba {
namespace {

using Tabla = std::vector<std::vector<std::string>>;

// Whether the messages were given before the tables were written.
struct Avisos {
  std::vector<std::string> textos;
  std::vector<bool> conTablas;  // ASIGNOMT.DBF was in VTEMP already
};

// A tool's scripted answers that also note, with each message, whether the
// exchange tables were written by then.
template <class Respuestas>
class ConAvisos : public Respuestas {
 public:
  explicit ConAvisos(fs::path vtemp) : vtemp_(std::move(vtemp)) {}
  void Informar(const std::string& t) override {
    a.textos.push_back(t);
    a.conTablas.push_back(fs::exists(vtemp_ / "ASIGNOMT.DBF"));
  }
  Avisos a;

 private:
  fs::path vtemp_;
};
using AvisosXade = ConAvisos<RespuestasXade>;
using AvisosYedra = ConAvisos<RespuestasYedra>;

void Anadir(const fs::path& csv, const std::vector<std::string>& lineas) {
  std::ofstream f(csv, std::ios::app | std::ios::binary);
  for (const std::string& l : lineas) f << l << "\r\n";
}

std::string Numero(int n, int cifras) {
  std::string s = std::to_string(n);
  return std::string(static_cast<std::size_t>(cifras) - s.size(), '0') + s;
}

// One reader's rows: those its long codes made, and the column that must
// hold no value twice.
struct Lector {
  const char* nombre;
  const char* tabla;
  const char* campo;                                        // no value twice in the table ...
  bool sinMayusculas;                                       // ... letter case aside
  std::function<bool(const std::vector<std::string>&)> de;  // a row made from a long code
  std::vector<const char*> leidos;                          // the fields `de` reads
  int filas;                                                // rows of long codes expected
  const char* nombrado;  // one long code as the message names it (among the first it names)
};

void Comprobar(const fs::path& vtemp, const Lector& l, const std::string& aviso) {
  SCOPED_TRACE(l.nombre);
  std::vector<std::string> campos = {l.campo};
  campos.insert(campos.end(), l.leidos.begin(), l.leidos.end());
  std::set<std::string> vistos;
  int filas = 0;
  for (const std::vector<std::string>& f : Filas(vtemp / l.tabla, campos)) {
    const std::string valor = text::utf8ToCp1252(f[0]);
    EXPECT_TRUE(vistos.insert(l.sinMayusculas ? text::toUpper1252(valor) : valor).second) << f[0] << " twice";
    if (l.de(std::vector<std::string>(f.begin() + 1, f.end()))) ++filas;
  }
  EXPECT_EQ(filas, l.filas);
  if (l.nombrado) {
    EXPECT_NE(aviso.find(l.nombrado), std::string::npos) << aviso;
  }
}

bool Empieza(const std::string& s, const char* con) {
  return s.rfind(con, 0) == 0;
}

TEST(CodigosLargosEnHerramientas, XadeNoDejaNingunaFilaYNombraCadaCodigo) {
  Entorno e;
  const fs::path csv = e.Raiz() / "csv";
  fs::copy(kFixtures / "xade", csv);
  std::vector<std::string> aulas, profesores;
  for (int i = 1; i <= 100; ++i)
    aulas.push_back("\"LABORATORIO" + std::to_string(i) + "\",\"Laboratorio número " + std::to_string(i) + "\"");
  for (int i = 1; i <= 150; ++i)
    profesores.push_back("\"EMPREGADO" + Numero(i, 3) + "\",\"G1\",\"EMPREGADO " + Numero(i, 3) + ", Ana\"");
  Anadir(csv / "aulasCentro.csv", aulas);
  Anadir(csv / "profesoresGrupoCentro.csv", profesores);
  Anadir(csv / "actividadesProfesor.csv", {"\"GARDARECREO1\",\"GARDA1\",\"Garda de recreo primeiro\"",
                                           "\"GARDARECREO2\",\"GARDA2\",\"Garda de recreo segundo\"",
                                           "\"REUNIONDEPARTAMENTO\",\"REUNION\",\"Reunión de departamento\""});
  // An offer whose activity is the second guard.
  Anadir(csv / "materiasHorarioOfertaCentro.csv", {"\"M9\",\"30001\",\"GARDARECREO2\",\"GARD\",\"Garda\",\"GAR\""});
  // Two courses whose codes meet in their first ten characters.
  Anadir(csv / "gruposCentro.csv", {"\"2024\",\"CURSOXADE000003\",\"G7\",\"A\",\"3º ESO\",\"3ºESO-A\"",
                                    "\"2024\",\"CURSOXADE000004\",\"G8\",\"A\",\"4º ESO\",\"4ºESO-A\""});
  AvisosXade io(e.Vtemp());
  xade::ExportacionXade x(io);
  ASSERT_EQ(x.Empezar(csv), Resultado::EnCurso);
  ASSERT_EQ(x.Continuar("2024"), Resultado::EnCurso);
  {
    dbf::Table t(x.TablaCursos());
    for (t.first(); !t.eof(); t.next()) {
      t.edit();
      t.field("TURNO").setString("M");
      t.field("NIVEL").setString("ESO");
      t.field("CURSO").setString(t.field("NOMECURSO").asString().substr(0, 1));
      t.post();
    }
  }
  ASSERT_EQ(x.Aceptar(), Resultado::Hecho);
  EXPECT_EQ(io.a.textos.size(), 2u);
  const std::string aviso = io.a.textos.size() == 2 ? io.a.textos[0] : "";
  EXPECT_TRUE(io.a.conTablas.size() == 2 && !io.a.conTablas[0]);  // named before anything was written
  EXPECT_EQ(io.a.textos.back(), "Proceso finalizado");
  // 100 rooms, 150 teachers, 3 activities, 2 courses and the fixture's subject.
  EXPECT_NE(aviso.find(" y 236 más."), std::string::npos) << aviso;
  const Lector lectores[] = {
      {"aulas",
       "AULAT.DBF",
       "CODAULA",
       false,
       [](const auto& f) { return Empieza(f[0], "Laboratorio número"); },
       {"NOMBRE"},
       100,
       nullptr},
      {"abreviaturas de aulas",
       "AULAT.DBF",
       "ABREV",
       true,
       [](const auto& f) { return Empieza(f[0], "Laboratorio número"); },
       {"NOMBRE"},
       100,
       nullptr},
      {"profesores",
       "PROFT.DBF",
       "X_EMPLEADO",
       false,
       [](const auto& f) { return Empieza(f[0], "EMPREGADO "); },
       {"NOMBRE"},
       150,
       "EMPREGADO001 → EMPREGAD01 (clave de profesor)"},
      {"abreviaturas de profesores",
       "PROFT.DBF",
       "ABREV",
       true,
       [](const auto& f) { return Empieza(f[0], "EMPREGADO "); },
       {"NOMBRE"},
       150,
       nullptr},
      {"actividades",
       "ASIGNOMT.DBF",
       "COD",
       true,
       [](const auto& f) { return f[0] == "T" && f[1] != "Repetida"; },
       {"ESTAREA", "NOMBRE"},
       5,
       "REUNIONDEPARTAMENTO → REUNIONDTO (actividad)"},
      {"cursos",
       "CURSOST.DBF",
       "CODCURSO",
       false,
       [](const auto& f) { return Empieza(f[0], "3º") || Empieza(f[0], "4º"); },
       {"NOMECURSO"},
       2,
       "CURSOXADE000003 → CURSOXAD03 (curso)"},
  };
  for (const Lector& l : lectores) Comprobar(e.Vtemp(), l, aviso);
  // The guard's offer, and the lines of its subject, carry the guard's own code.
  const Tabla tareas = Filas(e.Vtemp() / "ASIGNOMT.DBF", {"COD", "NOMBRE"});
  std::string segunda;
  for (const auto& f : tareas)
    if (f[1] == "Garda de recreo segundo") segunda = f[0];
  ASSERT_EQ(segunda.size(), 10u);
  for (const auto& f : Filas(e.Vtemp() / "ASIGNOMT2.DBF", {"CODMATERIA", "CODTAREA"}))
    if (f[0] == "M9") {
      EXPECT_EQ(f[1], segunda);
    }
  int lineas = 0;
  for (const auto& f : Filas(e.Vtemp() / "ASIGT.DBF", {"CASIG", "CTAREA"}))
    if (f[0] == "GARD") {
      EXPECT_EQ(f[1], segunda);
      ++lineas;
    }
  EXPECT_GT(lineas, 0);
  // The groups of both long-coded courses are there.
  std::set<std::string> cursosDeGrupos;
  for (const auto& f : Filas(e.Vtemp() / "GRUPOST.DBF", {"CODCURSOXADE"})) cursosDeGrupos.insert(f[0]);
  EXPECT_TRUE(cursosDeGrupos.count("CURSOXADE000003") && cursosDeGrupos.count("CURSOXADE000004"));
}

TEST(CodigosLargosEnHerramientas, YedraNoDejaNingunaFilaYNombraCadaCodigo) {
  Entorno e;
  std::string xml = test::readFileBytes(kFixtures / "yedra" / "horario.xml");
  auto insertar = [&](const std::string& tras, const std::string& registros) {
    const auto p = xml.find(tras);
    ASSERT_NE(p, std::string::npos) << tras;
    xml.insert(p + tras.size(), registros);
  };
  std::string empleados, dependencias;
  for (int i = 1; i <= 12; ++i) {
    empleados += "<grupo_datos><dato>" + std::to_string(8000 + i) +
                 "</dato><dato>01/09/2020</dato><dato>Lengua</dato><dato>Profesorado</dato><dato>De</dato><dato>"
                 "Apoyo " +
                 std::to_string(i) + "</dato><dato>PROFESORADO" + std::to_string(i) + "</dato></grupo_datos>\n";
    dependencias += "<grupo_datos><dato>LABORATORIO" + std::to_string(i) + "</dato><dato>Laboratorio número " +
                    std::to_string(i) + "</dato></grupo_datos>\n";
  }
  // Employee keys longer than ten characters, the same in their first ten.
  for (int i = 1; i <= 3; ++i)
    empleados += "<grupo_datos><dato>80000000000" + std::to_string(i) +
                 "</dato><dato>01/09/2020</dato><dato>Lengua</dato><dato>Clave</dato><dato>Larga</dato><dato>"
                 "Numero " +
                 std::to_string(i) + "</dato><dato>LARGA" + std::to_string(i) + "</dato></grupo_datos>\n";
  insertar("<grupo_datos seq=\"EMPLEADOS\">", empleados);
  insertar("<grupo_datos seq=\"DEPENDENCIAS\">", dependencias);
  insertar("<grupo_datos seq=\"ACTIVIDADES\">",
           "<grupo_datos><dato>3</dato><dato>GARDARECREO1</dato><dato>Guardia de recreo primera</dato></grupo_datos>"
           "<grupo_datos><dato>4</dato><dato>GARDARECREO2</dato><dato>Guardia de recreo segunda</dato></grupo_datos>");
  const fs::path archivo = e.Raiz() / "largos.xml";
  test::writeFileBytes(archivo, xml);
  AvisosYedra io(e.Vtemp());
  ASSERT_EQ(yedra::ExportarYedra(archivo, io), Resultado::Hecho);
  EXPECT_EQ(io.a.textos.size(), 2u);
  const std::string aviso = io.a.textos.size() == 2 ? io.a.textos[0] : "";
  EXPECT_TRUE(io.a.conTablas.size() == 2 && !io.a.conTablas[0]);  // named before anything was written
  EXPECT_EQ(io.a.textos.back(), "Proceso finalizado");
  const Lector lectores[] = {
      {"profesores",
       "PROFT.DBF",
       "ABREV",
       true,
       [](const auto& f) { return Empieza(f[0], "Profesorado De, Apoyo"); },
       {"NOMBRE"},
       12,
       "PROFESORADO2 → PROFESORO2 (profesor)"},
      // Yedra's keys go back to it as they came: kept whole, nothing to name.
      {"claves de empleado",
       "PROFT.DBF",
       "X_EMPLEADO",
       false,
       [](const auto& f) { return Empieza(f[0], "Clave Larga, Numero") && f[1].size() == 12; },
       {"NOMBRE", "X_EMPLEADO"},
       3,
       nullptr},
      {"aulas",
       "AULAT.DBF",
       "ABREV",
       true,
       [](const auto& f) { return Empieza(f[0], "Laboratorio número"); },
       {"NOMBRE"},
       12,
       "LABORATORIO1 → LABORATOO1 (aula)"},
      {"asignaturas y actividades",
       "ASIGNOMT.DBF",
       "COD",
       false,
       [](const auto& f) { return Empieza(f[0], "Guardia de recreo") || Empieza(f[0], "Lengua castellana"); },
       {"NOMBRE"},
       4,
       "GARDARECREO2 → GARDARECO2 (actividad)"},
  };
  for (const Lector& l : lectores) Comprobar(e.Vtemp(), l, aviso);
}

}  // namespace
}  // namespace vardes::transfer::prueba
