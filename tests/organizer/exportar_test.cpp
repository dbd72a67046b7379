// Export to the exchange folder: the groups rebuilt from the types in groups, the
// keyed merges, GRUPOST rewritten, the copies of the types and connections, and
// the refusal of damaged tables.
#include <gtest/gtest.h>

#include <map>

#include "organizer/error.h"
#include "organizer/exportar.h"
#include "organizer/importar.h"
#include "organizer/intercambio.h"
#include "tests/organizer/apoyo/centro_grupos.h"
#include "tests/organizer/prueba_grupos.h"

namespace vardes::grupos::prueba {
namespace {

// A data folder with two courses, which keeps the whole codes of an exchange
// folder as a transfer tool left it.
class ExportarTest : public CarpetaGrupos {
 protected:
  void SetUp() override {
    CarpetaGrupos::SetUp();
    OpcionesCentro o;
    o.Cursos = 2;
    o.AlumnosPorCurso = 3;
    o.Grupos = false;
    EscribirCentro(vtemp, o);
    GuardarCodigosDe(vtemp, datos);
    Anadir(datos, "cursos", {{"ABREV", "E1"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"TNC", "DESO1"}});
    Anadir(datos, "cursos", {{"ABREV", "X9"}, {"TURNO", "N"}, {"NIVEL", "NUE"}, {"CURSO", "9"}, {"TNC", "NNUE9"}});
  }
  void Tipo(const std::string& tnc, const std::string& grupo, const Valores& mas = {}) {
    Valores v = {{"TNC", tnc}, {"TNCG", tnc + grupo}, {"GRUPO", grupo}, {"NALUM", "1"}};
    v.insert(v.end(), mas.begin(), mas.end());
    Anadir(datos, "tipgrup", v);
  }
  std::vector<std::string> Fila(const char* tabla, const char* clave, const std::string& valor,
                                std::initializer_list<const char*> campos) {
    dbf::Table t(dbf::Table::resolve(vtemp / (std::string(tabla) + ".DBF")));
    for (t.first(); !t.eof(); t.next())
      if (t.row().asString(clave) == valor) {
        std::vector<std::string> v;
        for (const char* c : campos) v.push_back(t.row().asString(c));
        return v;
      }
    return {};
  }
  int Filas(const char* tabla) {
    return dbf::Table(dbf::Table::resolve(vtemp / (std::string(tabla) + ".DBF"))).recordCount();
  }

  fs::path vtemp = programa.path() / "VTEMP";
};

TEST_F(ExportarTest, LosGruposSeRehacenDeLosTiposUnaVezPorGrupoDeUnCursoConocido) {
  Tipo("DESO1", "B");
  Tipo("DESO1", "A");
  Tipo("DESO1", "B");
  Tipo("DESO1", "AB");
  Tipo("DESO7", "A");  // a course that does not exist
  Anadir(datos, "grupos", {{"ABREV", "OLD"}});
  Exportar(datos, vtemp);
  EXPECT_EQ(Columna(datos, "grupos", "TNCG"), (std::vector<std::string>{"DESO1A", "DESO1AB", "DESO1B"}));
  EXPECT_EQ(Columna(datos, "grupos", "N"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Columna(datos, "grupos", "ABREV"), (std::vector<std::string>{"E1A", "E1AB", "E1B"}));
  EXPECT_EQ(Columna(datos, "grupos", "GRUPO"), (std::vector<std::string>{"A", "A", "B"}));
  // The exchange keeps the whole letters: TURNO + NIVEL + CURSO + GRUPO is the TNCG of the types.
  dbf::Table g(dbf::Table::resolve(vtemp / "GRUPOST.DBF"));
  std::vector<std::string> claves;
  for (g.first(); !g.eof(); g.next())
    claves.push_back(g.row().asString("TURNO") + g.row().asString("NIVEL") + g.row().asString("CURSO") +
                     g.row().asString("GRUPO") + "=" + g.row().asString("ABREV"));
  EXPECT_EQ(claves, (std::vector<std::string>{"DESO1A=E1A", "DESO1AB=E1AB", "DESO1B=E1B"}));
}

// Every row of a table, each as field=value texts: compares an exchange table before and after.
std::vector<std::string> TodasLasFilas(const fs::path& tabla) {
  dbf::Table t(dbf::Table::resolve(tabla));
  std::vector<std::string> filas;
  for (t.first(); !t.eof(); t.next()) {
    std::string f;
    for (int i = 0; i < t.fieldCount(); ++i) f += t.fieldInfo(i).name + "=" + t.row().asString(i) + "|";
    filas.push_back(f);
  }
  return filas;
}

// Teachers, subjects and rooms whose codes meet when the import cuts them go
// back each to the row it came from: no row gets another's name or department,
// none is appended, and a name longer than the organizer keeps stays whole
// until it is changed.
TEST_F(ExportarTest, CadaCodigoCortadoVuelveASuPropiaFila) {
  const std::string largo = "Proyecto de investigaci\xF3n e innovaci\xF3n en ciencias aplicadas";  // 63
  Anadir(vtemp, "PROFT",
         {{"ABREV", "PACM"}, {"NOMBRE", "P\xE9rez Alonso, Carmen"}, {"DEPART", "Lengua"}, {"X_EMPLEADO", "E-1"}});
  Anadir(vtemp, "PROFT",
         {{"ABREV", "PACM1"}, {"NOMBRE", "Pardo Cid, Miguel"}, {"DEPART", "F\xEDsica"}, {"X_EMPLEADO", "E-2"}});
  Anadir(vtemp, "ASIGNOMT", {{"COD", "PROYA"}, {"CODLARGO", "PROYECTO-A"}, {"NOMBRE", largo}});
  Anadir(vtemp, "ASIGNOMT", {{"COD", "PROYB"}, {"CODLARGO", "PROYECTO-B"}, {"NOMBRE", "Proyecto de rob\xF3tica"}});
  for (const char* a : {"LAB-1", "LAB-2", "LAB-3"}) Anadir(vtemp, "AULAT", {{"ABREV", a}, {"NOMBRE", a}});
  const fs::path importada = programa.path() / "importada";
  ImportarDatos(vtemp, importada);
  std::map<std::string, std::vector<std::string>> antes;
  for (const char* t : {"PROFT", "ASIGNOMT", "AULAT"}) antes[t] = TodasLasFilas(vtemp / (std::string(t) + ".DBF"));

  // Exported as imported: the three tables keep every row as it was.
  Exportar(importada, vtemp);
  for (const auto& [t, filas] : antes) EXPECT_EQ(TodasLasFilas(vtemp / (t + ".DBF")), filas) << t;

  // A change in the organizer reaches only the row it came from.
  auto cambiar = [&](const char* tabla, const char* abrev, const char* campo, const std::string& valor) {
    dbf::Table t(RutaTabla(importada, tabla), dbf::OpenMode::Exclusive);
    for (t.first(); !t.eof(); t.next())
      if (t.row().asString("ABREV") == abrev) {
        t.edit();
        t.field(campo).setString(valor);
        t.post();
      }
  };
  cambiar("prof", "PAC1", "NOMBRE", "Pardo Cid, Miguel \xC1ngel");
  cambiar("nomasg", "PRO1", "NOMBRE", "Rob\xF3tica");
  cambiar("aulas", "LAB2", "EDIFICIO", "C");
  Exportar(importada, vtemp);
  EXPECT_EQ(Fila("PROFT", "ABREV", "PACM", {"NOMBRE", "DEPART", "X_EMPLEADO"}),
            (std::vector<std::string>{"P\xE9rez Alonso, Carmen", "Lengua", "E-1"}));
  EXPECT_EQ(Fila("PROFT", "ABREV", "PACM1", {"NOMBRE", "DEPART", "X_EMPLEADO"}),
            (std::vector<std::string>{"Pardo Cid, Miguel \xC1ngel", "F\xEDsica", "E-2"}));
  EXPECT_EQ(Fila("ASIGNOMT", "COD", "PROYA", {"NOMBRE", "CODLARGO"}), (std::vector<std::string>{largo, "PROYECTO-A"}));
  EXPECT_EQ(Fila("ASIGNOMT", "COD", "PROYB", {"NOMBRE"}), std::vector<std::string>{"Rob\xF3tica"});
  EXPECT_EQ(Fila("AULAT", "ABREV", "LAB-3", {"EDIFICIO"}), std::vector<std::string>{"C"});
  for (const auto& [t, filas] : antes) EXPECT_EQ(TodasLasFilas(vtemp / (t + ".DBF")).size(), filas.size()) << t;

  // A long name changed in the organizer is written as the organizer has it.
  cambiar("nomasg", "PROY", "NOMBRE", "Proyecto");
  Exportar(importada, vtemp);
  EXPECT_EQ(Fila("ASIGNOMT", "COD", "PROYA", {"NOMBRE"}), std::vector<std::string>{"Proyecto"});
}

// A transfer tool run between the import and the export writes an exchange
// table anew, with a room or a subject more before the others (or one less):
// the export still finds each organizer row's own exchange row by the whole
// code the import kept, writes onto no other, appends a code the table lost
// with its whole code and names it, and leaves the codes beside the types for
// the generator.
TEST_F(ExportarTest, TrasCambiarLaCarpetaDeIntercambioCadaFilaVuelveALaSuya) {
  struct Caso {
    const char* tabla;  // exchange table
    const char* campo;  // its code field
    const char* datos;  // the organizer's table
    std::vector<std::string> codigos;
    Valores nueva;        // the row the tool writes first (none: it adds none)
    std::string quitada;  // the code the tool no longer writes
    const char* corto;    // an organizer code whose row changes in the organizer ...
    const char* suyo;     // ... and the whole code of its exchange row
    std::vector<std::string> recuperados;
  };
  const std::vector<Caso> casos = {
      {"AULAT",
       "ABREV",
       "aulas",
       {"AULA1", "AULA2", "AULA3", "AULA4"},
       {{"ABREV", "AULA0"}, {"NOMBRE", "Aula cero"}},
       "",
       "AUL2",
       "AULA3",
       {}},
      {"ASIGNOMT",
       "COD",
       "nomasg",
       {"PROYECTOA", "PROYECTOB"},
       {{"COD", "PROYECTOC"}, {"CODLARGO", "PROY-C"}, {"NOMBRE", "Proyecto C"}},
       "",
       "PRO1",
       "PROYECTOB",
       {}},
      {"ASIGNOMT",
       "COD",
       "nomasg",
       {"PROYECTOA", "PROYECTOB"},
       {},
       "PROYECTOA",
       "PRO1",
       "PROYECTOB",
       {"PROYECTOA (asignatura)"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.tabla) + " " + (c.nueva.empty() ? "-" + c.quitada : "+" + c.nueva[0].second));
    fs::remove_all(vtemp);
    OpcionesCentro o;
    o.Cursos = 1;
    o.AlumnosPorCurso = 3;
    EscribirCentro(vtemp, o);
    for (const std::string& codigo : c.codigos)
      Anadir(vtemp, c.tabla, {{c.campo, codigo}, {"NOMBRE", "Nombre de " + codigo}});
    const fs::path importada = programa.path() / "importada";
    fs::remove_all(importada);
    ImportarDatos(vtemp, importada);
    // The tool writes the table anew.
    {
      dbf::Table t(dbf::Table::resolve(vtemp / (std::string(c.tabla) + ".DBF")), dbf::OpenMode::Exclusive);
      std::vector<Valores> filas;
      if (!c.nueva.empty()) filas.push_back(c.nueva);
      for (t.first(); !t.eof(); t.next()) {
        if (t.row().asString(c.campo) == c.quitada) continue;
        Valores v;
        for (int i = 0; i < t.fieldCount(); ++i)
          if (t.fieldInfo(i).type == dbf::FieldType::Character)
            v.emplace_back(t.fieldInfo(i).name, t.row().asString(i));
        filas.push_back(v);
      }
      t.empty();
      for (const Valores& v : filas) {
        t.append();
        for (const auto& [campo, valor] : v) t.field(campo).setString(valor);
        t.post();
      }
    }
    const std::vector<std::string> antes = TodasLasFilas(vtemp / (std::string(c.tabla) + ".DBF"));
    // One row changed in the organizer.
    {
      dbf::Table t(RutaTabla(importada, c.datos), dbf::OpenMode::Exclusive);
      for (t.first(); !t.eof(); t.next())
        if (t.row().asString("ABREV") == c.corto) {
          t.edit();
          t.field("NOMBRE").setString("Cambiado");
          t.post();
        }
    }
    const ResultadoExportacion r = Exportar(importada, vtemp);
    EXPECT_EQ(r.CodigosRecuperados, c.recuperados);
    // Every row as it was but the changed one; the lost code at the end, whole.
    std::vector<std::string> despues = TodasLasFilas(vtemp / (std::string(c.tabla) + ".DBF"));
    for (const std::string& recuperado : c.recuperados) {
      ASSERT_FALSE(despues.empty());
      const std::string codigo = recuperado.substr(0, recuperado.find(' '));
      EXPECT_NE(despues.back().find(std::string(c.campo) + "=" + codigo + "|"), std::string::npos) << despues.back();
      despues.pop_back();
    }
    ASSERT_EQ(despues.size(), antes.size());
    for (std::size_t i = 0; i < antes.size(); ++i) {
      const bool suya = antes[i].find(std::string(c.campo) + "=" + c.suyo + "|") != std::string::npos;
      if (suya)
        EXPECT_NE(despues[i].find("NOMBRE=Cambiado|"), std::string::npos) << despues[i];
      else
        EXPECT_EQ(despues[i], antes[i]);
    }
    EXPECT_EQ(test::readFileBytes(vtemp / "CODIGOS.DBF"), test::readFileBytes(importada / "codigos.dbf"));
  }
}

// A data folder that keeps no whole codes (imported before they were kept,
// converted from the old format, made by the older program): the export makes
// them again from the exchange table as it is now. After a transfer tool wrote
// the table anew with a row more before the others, no row gets another's
// name or hours: a row whose name alone proves it is the organizer's is found
// by it, each row the export cannot prove is left as it was and named; one
// that already holds what the organizer has is not.
TEST_F(ExportarTest, SinCodigosGuardadosNingunaFilaRecibeElNombreDeOtra) {
  struct Caso {
    const char* nombre;
    Valores nueva;                                            // the row the tool writes first into its table
    const char* tabla;                                        // ... that table
    std::function<void(const fs::path&)> cambiarOrganizador;  // a change made in the organizer
    std::vector<std::string> dejadas;
  };
  auto nombreAula = [](const char* abrev, const char* nombre) {
    return [=](const fs::path& datosViejos) {
      dbf::Table t(RutaTabla(datosViejos, AULAS), dbf::OpenMode::Exclusive);
      for (t.first(); !t.eof(); t.next())
        if (t.row().asString("ABREV") == abrev) {
          t.edit();
          t.field("NOMBRE").setString(nombre);
          t.post();
        }
    };
  };
  const std::vector<Caso> casos = {
      {"como se importó", {}, "AULAT", nullptr, {}},
      {"un nombre cambiado en el organizador", {}, "AULAT", nombreAula("AUL1", "Cambiado"), {"AUL1 «Cambiado» (aula)"}},
      {"aulas escritas de nuevo", {{"ABREV", "AULA0"}, {"NOMBRE", "Aula cero"}}, "AULAT", nullptr, {}},
      {"aulas escritas de nuevo, una con nombre repetido",
       {{"ABREV", "AULA0"}, {"NOMBRE", "Aula 2"}},
       "AULAT",
       nullptr,
       {"AUL1 «Aula 2» (aula)"}},
      {"asignaturas escritas de nuevo",
       {{"COD", "BIOLOGIAB0"},
        {"NOMBRE",
         "Biolog\xED"
         "a cero"}},
       "ASIGNOMT",
       nullptr,
       {}},
      {"asignaturas escritas de nuevo, una con nombre repetido",
       {{"COD", "BIOLOGIAB0"},
        {"NOMBRE",
         "Biolog\xED"
         "a uno"}},
       "ASIGNOMT",
       nullptr,
       {"horas de BIOL en ESO 1 (asignatura del curso)"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    fs::remove_all(vtemp);
    OpcionesCentro o;
    o.Cursos = 1;
    o.AlumnosPorCurso = 3;
    o.Aulas = false;
    EscribirCentro(vtemp, o);
    dbf::Table::create(vtemp / "AULAT.DBF",
                       {dbf::charField("ABREV", 10), dbf::charField("NOMBRE", 40), dbf::charField("EDIFICIO", 1)});
    for (const char* a : {"AULA1", "AULA2", "AULA3"})
      Anadir(vtemp, "AULAT", {{"ABREV", a}, {"NOMBRE", std::string("Aula ") + a[4]}});
    Anadir(vtemp, "ASIGNOMT",
           {{"COD", "BIOLOGIAB1"},
            {"NOMBRE",
             "Biolog\xED"
             "a uno"}});
    Anadir(vtemp, "ASIGNOMT",
           {{"COD", "BIOLOGIAB2"},
            {"NOMBRE",
             "Biolog\xED"
             "a dos"}});
    Anadir(vtemp, "ASIGCURT", {{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "BIOLOGIAB1"}, {"HORAS", "3"}});
    Anadir(vtemp, "ASIGCURT", {{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "BIOLOGIAB2"}, {"HORAS", "4"}});
    const fs::path viejos = programa.path() / "viejos";
    fs::remove_all(viejos);
    ImportarDatos(vtemp, viejos);
    // A folder from before the kept codes.
    BorrarArchivosTabla(viejos, CODIGOS);
    CrearTablas(viejos);
    if (!c.nueva.empty()) {
      // The tool writes the table anew, the new row first.
      const fs::path ruta = dbf::Table::resolve(vtemp / (std::string(c.tabla) + ".DBF"));
      std::vector<Valores> filas = {c.nueva};
      {
        dbf::Table t(ruta);
        for (t.first(); !t.eof(); t.next()) {
          Valores v;
          for (int i = 0; i < t.fieldCount(); ++i)
            if (t.fieldInfo(i).type == dbf::FieldType::Character)
              v.emplace_back(t.fieldInfo(i).name, t.row().asString(i));
          filas.push_back(v);
        }
      }
      dbf::Table t(ruta, dbf::OpenMode::Exclusive);
      t.empty();
      for (const Valores& v : filas) {
        t.append();
        for (const auto& [campo, valor] : v) t.field(campo).setString(valor);
        t.post();
      }
    }
    if (c.cambiarOrganizador) c.cambiarOrganizador(viejos);
    std::map<std::string, std::vector<std::string>> antes;
    for (const char* t : {"PROFT", "ASIGNOMT", "AULAT", "ASIGCURT"})
      antes[t] = TodasLasFilas(vtemp / (std::string(t) + ".DBF"));
    const ResultadoExportacion r = Exportar(viejos, vtemp);
    EXPECT_EQ(r.FilasDejadas, c.dejadas);
    for (const auto& [t, filas] : antes) EXPECT_EQ(TodasLasFilas(vtemp / (t + ".DBF")), filas) << t;
  }
}

// GRUPOST as a transfer tool left it, with the administration's keys: the rows
// of a course the organizer did not rebuild stay; in the course it rebuilt the
// groups it kept stay whole, the one it dropped goes and the new one is added.
TEST_F(ExportarTest, GruposTConservaLosCursosNoOrganizadosYLasClaves) {
  auto grupo = [&](const char* abrev, const char* nivel, const char* curso, const char* letra, const char* clave) {
    Anadir(vtemp, "GRUPOST",
           {{"ABREV", abrev},
            {"TURNO", "D"},
            {"NIVEL", nivel},
            {"CURSO", curso},
            {"GRUPO", letra},
            {"CLAVE", clave},
            {"CLAVECURSO", std::string("C") + nivel + curso},
            {"DESCRIP", abrev}});
  };
  grupo("1ESOA", "ESO", "1", "A", "Y101");
  grupo("1ESOB", "ESO", "1", "B", "Y102");
  grupo("1ESOC", "ESO", "1", "C", "Y103");
  grupo("2ESOA", "ESO", "2", "A", "Y201");
  grupo("2ESOB", "ESO", "2", "B", "Y202");
  const std::vector<std::string> antes = TodasLasFilas(vtemp / "GRUPOST.DBF");
  Tipo("DESO1", "A");
  Tipo("DESO1", "B");
  Tipo("DESO1", "D");
  for (int vez = 0; vez < 2; ++vez) {
    SCOPED_TRACE(vez);
    Exportar(datos, vtemp);
    const std::vector<std::string> despues = TodasLasFilas(vtemp / "GRUPOST.DBF");
    ASSERT_EQ(despues.size(), 5u);
    EXPECT_EQ(despues[0], antes[0]);
    EXPECT_EQ(despues[1], antes[1]);
    EXPECT_EQ(despues[2], antes[3]);
    EXPECT_EQ(despues[3], antes[4]);
    EXPECT_EQ(Fila("GRUPOST", "ABREV", "E1D", {"TURNO", "NIVEL", "CURSO", "GRUPO", "CLAVE"}),
              (std::vector<std::string>{"D", "ESO", "1", "D", ""}));
  }
  // The data folder's own groups are those of the types.
  EXPECT_EQ(Columna(datos, "grupos", "TNCG"), (std::vector<std::string>{"DESO1A", "DESO1B", "DESO1D"}));
}

// A type in group without group letters (a transfer of an earlier version
// could leave one) gives no group: neither grupos.dbf nor GRUPOST gets a row
// without its letter, and the export names the course.
TEST_F(ExportarTest, UnTipoEnGrupoSinLetraNoDaGrupo) {
  Tipo("DESO1", "A");
  Tipo("DESO1", "", {{"NALUM", "3"}});
  const ResultadoExportacion r = Exportar(datos, vtemp);
  EXPECT_EQ(Columna(datos, "grupos", "TNCG"), std::vector<std::string>{"DESO1A"});
  std::vector<std::string> letras;
  dbf::Table g(dbf::Table::resolve(vtemp / "GRUPOST.DBF"));
  for (g.first(); !g.eof(); g.next())
    if (g.row().asString("NIVEL") == "ESO" && g.row().asString("CURSO") == "1")
      letras.push_back(g.row().asString("GRUPO"));
  EXPECT_EQ(letras, std::vector<std::string>{"A"});
  EXPECT_EQ(r.SinGrupo, std::vector<std::string>{"D ESO 1 (3 alumnos)"});
}

TEST_F(ExportarTest, LasMezclasActualizanPorClaveYAnadenLoQueFalta) {
  Anadir(datos, "nomasg", {{"ABREV", "MAT"}, {"ABREV8", "MATES"}, {"NOMBRE", "Mates nuevas"}});
  Anadir(datos, "nomasg", {{"ABREV", "NUEV"}, {"NOMBRE", "Nueva"}});
  Anadir(datos, "prof", {{"ABREV", "P01"}, {"NOMBRE", "Cambiado"}, {"DEPART", "Dpto"}});
  Anadir(datos, "aulas", {{"ABREV", "A99"}, {"NOMBRE", "Nueva"}, {"EDIFICIO", "C"}});
  Anadir(datos, "asigcur", {{"TNC", "DESO1"}, {"ASIG", "MAT"}, {"HORAS", "5"}});
  Anadir(datos, "asigcur", {{"TNC", "DESO1"}, {"ASIG", "ROB"}, {"HORAS", "2.5"}});
  Anadir(datos, "asigcur", {{"TNC", "NNUE9"}, {"ASIG", "MAT"}, {"HORAS", "1"}});
  const int nombres = Filas("ASIGNOMT"), profes = Filas("PROFT"), asigcurt = Filas("ASIGCURT");
  Exportar(datos, vtemp);
  EXPECT_EQ(Fila("ASIGNOMT", "COD", "MAT", {"NOMBRE", "CODLARGO"}),
            (std::vector<std::string>{"Mates nuevas", "MATES"}));
  EXPECT_EQ(Fila("ASIGNOMT", "COD", "NUEV", {"NOMBRE"}), std::vector<std::string>{"Nueva"});
  EXPECT_EQ(Filas("ASIGNOMT"), nombres + 1);
  EXPECT_EQ(Fila("PROFT", "ABREV", "P01", {"NOMBRE", "DEPART"}), (std::vector<std::string>{"Cambiado", "Dpto"}));
  EXPECT_EQ(Filas("PROFT"), profes);
  EXPECT_EQ(Fila("AULAT", "ABREV", "A99", {"EDIFICIO"}), std::vector<std::string>{"C"});
  EXPECT_EQ(Fila("CURSOST", "ABREV", "X9", {"TURNO", "NIVEL", "CURSO"}), (std::vector<std::string>{"N", "NUE", "9"}));
  EXPECT_EQ(Fila("ASIGCURT", "ASIG", "ROB", {"NIVEL", "CURSO", "HORAS"}),
            (std::vector<std::string>{"ESO", "1", "2.5000"}));
  EXPECT_EQ(Filas("ASIGCURT"), asigcurt + 2);  // ROB in 1º ESO, MAT of the new course
  {
    dbf::Table a(dbf::Table::resolve(vtemp / "ASIGCURT.DBF"));
    for (a.first(); !a.eof(); a.next()) {
      const dbf::RowView f = a.row();
      if (f.asString("ASIG") == "MAT" && f.asString("NIVEL") == "ESO" && f.asString("CURSO") == "1") {
        EXPECT_EQ(f.asDouble("HORAS"), 5);
      }
    }
  }

  // A second export finds every row it added.
  Exportar(datos, vtemp);
  EXPECT_EQ(Filas("ASIGNOMT"), nombres + 1);
  EXPECT_EQ(Filas("ASIGCURT"), asigcurt + 2);
}

TEST_F(ExportarTest, UnCodigoCortadoAlImportarNoSeAnadeDeNuevo) {
  Anadir(vtemp, "ASIGNOMT", {{"COD", "ROBOTICA"}, {"NOMBRE", "Robótica"}});
  Anadir(datos, "nomasg", {{"ABREV", "ROBO"}, {"NOMBRE", "Robótica I"}, {"ABREV8", "ROB1"}});
  GuardarCodigos(datos, {{"ASIGNOMT", {{"ROBO", "ROBOTICA"}}}});
  const int nombres = Filas("ASIGNOMT");
  Exportar(datos, vtemp);
  EXPECT_EQ(Filas("ASIGNOMT"), nombres);
  EXPECT_EQ(Fila("ASIGNOMT", "COD", "ROBOTICA", {"NOMBRE", "CODLARGO"}),
            (std::vector<std::string>{"Robótica I", "ROB1"}));
}

// A student's slot of ALUMNOST too narrow for the whole code (ROBOTICA) is
// not given the organizer's short code when that code is another subject's
// in the exchange (ROBO, added since): the slot stays as it was, named.
TEST_F(ExportarTest, UnaRanuraEstrechaNoPasaAOtraAsignatura) {
  Anadir(vtemp, "ASIGNOMT", {{"COD", "ROBOTICA"}, {"NOMBRE", "Robótica"}});
  Anadir(vtemp, "ASIGNOMT", {{"COD", "ROBO"}, {"NOMBRE", "Robótica educativa"}});
  Anadir(datos, "nomasg", {{"ABREV", "ROBO"}, {"NOMBRE", "Robótica"}});
  GuardarCodigos(datos, {{"ASIGNOMT", {{"ROBO", "ROBOTICA"}}}});
  const std::string exped = Columna(vtemp, "ALUMNOST", "EXPED").front();
  Anadir(datos, "alum", {{"EXPED", exped}, {"TNC", "DESO1"}, {"ASIG1", "ROBO"}, {"DIV1", "B"}, {"ASIG2", "MAT"}});
  const std::vector<std::string> antes = Fila("ALUMNOST", "EXPED", exped, {"ASIG1", "DIV1"});
  const ResultadoExportacion r = Exportar(datos, vtemp);
  EXPECT_EQ(Fila("ALUMNOST", "EXPED", exped, {"ASIG1", "DIV1"}), antes);
  EXPECT_EQ(Fila("ALUMNOST", "EXPED", exped, {"ASIG2"}), std::vector<std::string>{"MAT"});
  EXPECT_EQ(r.FilasDejadas, std::vector<std::string>{"ROBO de 1 alumno (asignatura con su división)"});
}

TEST_F(ExportarTest, LosAlumnosSeMezclanPorExpedienteConSuGrupoYDivisiones) {
  const std::string exped = Columna(vtemp, "ALUMNOST", "EXPED").front();
  Anadir(datos, "alum",
         {{"EXPED", exped},
          {"NOMBRE", "Renombrada"},
          {"TNC", "NNUE9"},
          {"GRUPO", "AB"},
          {"ASIG1", "MAT"},
          {"DIV1", "B"},
          {"REPITE", "T"}});
  Anadir(datos, "alum", {{"EXPED", "NUEVO1"}, {"NOMBRE", "Nueva"}, {"TNC", "NNUE9"}, {"GRUPO", "A"}});
  Anadir(datos, "alum", {{"EXPED", "NUEVO2"}, {"NOMBRE", "Sin curso"}, {"TNC", "ZZZ"}});
  const int alumnos = Filas("ALUMNOST");
  Exportar(datos, vtemp);
  EXPECT_EQ(Filas("ALUMNOST"), alumnos + 2);
  // An existing student keeps the course the exchange has.
  EXPECT_EQ(Fila("ALUMNOST", "EXPED", exped, {"NOMBRE", "GRUPO", "ASIG1", "DIV1", "ASIG2", "REPITE", "NIVEL"}),
            (std::vector<std::string>{"Renombrada", "AB", "MAT", "B", "", "T", "ESO"}));
  EXPECT_EQ(Fila("ALUMNOST", "EXPED", "NUEVO1", {"TURNO", "NIVEL", "CURSO", "GRUPO"}),
            (std::vector<std::string>{"N", "NUE", "9", "A"}));
  EXPECT_EQ(Fila("ALUMNOST", "EXPED", "NUEVO2", {"TURNO", "NIVEL", "CURSO"}), (std::vector<std::string>{"", "", ""}));
}

// Without CURSOST the subjects of the courses are not merged either (a row
// the export would add, ROB of 1º ESO, is not), nor CURSOST without ASIGCURT
// (ExportarSinLasTablasDelGeneradorExportaElResto).
// The exchange's course E2 (D ESO 2) is none of this folder's, and a course of
// this folder is D ESO 2 under another abbreviation (renamed to it, or new):
// the exchange keys every table but CURSOST by that name, so the folder's
// course takes it, and E2 leaves with its students and subjects, named.
TEST_F(ExportarTest, UnCursoConElNombreDeOtroDelIntercambioOcupaSuLugar) {
  Anadir(datos, "cursos", {{"ABREV", "Y7"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "2"}, {"TNC", "DESO2"}});
  auto deESO2 = [&](const char* tabla) {
    int n = 0;
    dbf::Table t(dbf::Table::resolve(vtemp / (std::string(tabla) + ".DBF")));
    for (t.first(); !t.eof(); t.next()) n += t.row().asString("NIVEL") == "ESO" && t.row().asString("CURSO") == "2";
    return n;
  };
  ASSERT_GT(deESO2("ALUMNOST"), 0);
  ASSERT_GT(deESO2("ASIGCURT"), 0);
  const ResultadoExportacion r = Exportar(datos, vtemp);
  EXPECT_EQ(deESO2("CURSOST"), 1);
  EXPECT_EQ(Fila("CURSOST", "ABREV", "Y7", {"TURNO", "NIVEL", "CURSO"}), (std::vector<std::string>{"D", "ESO", "2"}));
  EXPECT_TRUE(Fila("CURSOST", "ABREV", "E2", {"CURSO"}).empty());
  EXPECT_EQ(deESO2("ALUMNOST"), 0);
  EXPECT_EQ(deESO2("ASIGCURT"), 0);
  EXPECT_EQ(r.CursosSustituidos, std::vector<std::string>{"D ESO 2 (E2)"});
  // The next export finds nothing more to take.
  EXPECT_TRUE(Exportar(datos, vtemp).CursosSustituidos.empty());
}

// A course given another key, another abbreviation or both since the last
// export (or with an export between) is followed as the same course: one row
// of it in CURSOST, under its abbreviation and key now, with its subjects and
// every student there, nothing of it left under what it was, none named as
// replaced; and the import back brings it once.
TEST_F(ExportarTest, UnCursoRenombradoSeSigueAunqueCambienSuClaveYSuAbreviatura) {
  struct Cambio {
    const char* Abrev;   // nullptr: kept
    const char* Curso;   // CURSO of its key (ESO 2 becomes ESO 5); nullptr: kept
    bool ExportarAntes;  // an export after the key changes, before the abbreviation does
  };
  struct Caso {
    const char* nombre;
    std::vector<Cambio> cambios;
  };
  const Caso casos[] = {
      {"otra clave", {{nullptr, "5", false}}},
      {"otra abreviatura", {{"E2X", nullptr, false}}},
      {"otra clave y otra abreviatura", {{"E2X", "5", false}}},
      {"otra clave, exportado, y otra abreviatura", {{"E2X", "5", true}}},
      {"ambas, exportado, y ambas otra vez", {{"E2X", "5", false}, {nullptr, nullptr, true}, {"E2Y", "6", false}}},
  };
  const OpcionesCentro o{.Cursos = 2, .AlumnosPorCurso = 3, .Grupos = false};
  // Every field `campo` of `tabla` equal to `de` becomes `a`.
  auto cambiar = [](const fs::path& carpeta, const std::string& tabla, const char* campo, const std::string& de,
                    const std::string& a) {
    dbf::Table t;
    AbrirTabla(t, carpeta, tabla);
    for (t.first(); !t.eof(); t.next())
      if (t.row().asString(campo) == de) {
        t.edit();
        t.field(campo).setString(a);
        t.post();
      }
  };
  auto filasDe = [&](const char* tabla, const std::string& curso) {
    int n = 0;
    dbf::Table t(dbf::Table::resolve(vtemp / (std::string(tabla) + ".DBF")));
    for (t.first(); !t.eof(); t.next()) n += t.row().asString("NIVEL") == "ESO" && t.row().asString("CURSO") == curso;
    return n;
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    fs::remove_all(vtemp);
    EscribirCentro(vtemp, o);
    const fs::path importada = programa.path() / c.nombre;
    ImportarDatos(vtemp, importada);
    const int alumnos = filasDe("ALUMNOST", "2"), asignaturas = filasDe("ASIGCURT", "2");
    ASSERT_GT(alumnos, 0);
    ASSERT_GT(asignaturas, 0);
    std::string abrev = "E2", curso = "2";
    for (const Cambio& k : c.cambios) {
      if (k.Curso) {
        for (const char* tabla : {"cursos", "alum", "asigcur"})
          cambiar(importada, tabla, "TNC", "DESO" + curso, std::string("DESO") + k.Curso);
        cambiar(importada, "cursos", "CURSO", curso, k.Curso);
        curso = k.Curso;
      }
      if (k.ExportarAntes) {
        EXPECT_TRUE(Exportar(importada, vtemp).CursosSustituidos.empty());
      }
      if (k.Abrev) {
        cambiar(importada, "cursos", "ABREV", abrev, k.Abrev);
        abrev = k.Abrev;
      }
    }
    for (int vez = 0; vez < 2; ++vez) {
      SCOPED_TRACE(vez == 0 ? "exportado" : "exportado otra vez");
      const ResultadoExportacion r = Exportar(importada, vtemp);
      EXPECT_TRUE(r.CursosSustituidos.empty());
      EXPECT_EQ(Columna(vtemp, "CURSOST", "ABREV"), (std::vector<std::string>{"E1", abrev}));
      EXPECT_EQ(Fila("CURSOST", "ABREV", abrev, {"TURNO", "NIVEL", "CURSO"}),
                (std::vector<std::string>{"D", "ESO", curso}));
      EXPECT_EQ(filasDe("ALUMNOST", curso), alumnos);
      EXPECT_EQ(filasDe("ASIGCURT", curso), asignaturas);
      if (curso != "2") {
        EXPECT_EQ(filasDe("ALUMNOST", "2"), 0);
        EXPECT_EQ(filasDe("CURSOST", "2"), 0);
      }
    }
    const fs::path vuelta = programa.path() / (std::string(c.nombre) + " vuelta");
    ImportarDatos(vtemp, vuelta);
    EXPECT_EQ(Columna(vuelta, "cursos", "TNC"), (std::vector<std::string>{"DESO1", "DESO" + curso}));
  }
}

TEST_F(ExportarTest, CursosYAsignaturasSoloSeMezclanJuntos) {
  Anadir(datos, "asigcur", {{"TNC", "DESO1"}, {"ASIG", "ROB"}, {"HORAS", "2.5"}});
  fs::remove(vtemp / "CURSOST.DBF");
  const std::string asignaturas = test::readFileBytes(vtemp / "ASIGCURT.DBF");
  Exportar(datos, vtemp);
  EXPECT_EQ(test::readFileBytes(vtemp / "ASIGCURT.DBF"), asignaturas);
  EXPECT_FALSE(fs::exists(vtemp / "CURSOST.DBF"));
}

// The generator reads the organizer's groups with the groups and the
// subjects of the courses that the school's system left in the exchange
// folder: without one of them the types in groups, the connections and the
// codes are not written (the generator could not import them), what is
// missing is named, and every merge the tables that are there allow is made.
TEST_F(ExportarTest, ExportarSinLasTablasDelGeneradorExportaElResto) {
  Tipo("DESO1", "A");
  Anadir(datos, "nomasg", {{"ABREV", "NUEV"}, {"NOMBRE", "Nueva"}});
  Anadir(datos, "asigcur", {{"TNC", "DESO1"}, {"ASIG", "NUEV"}, {"HORAS", "2"}});
  const struct {
    std::vector<const char*> quitar;
    std::vector<std::string> faltan;
    std::vector<const char*> cambian;  // of the tables there, in name order
  } casos[] = {
      {{"GRUPOST.DBF"}, {"GRUPOST.DBF"}, {"ASIGCURT.DBF", "ASIGNOMT.DBF", "CURSOST.DBF"}},
      {{"ASIGCURT.DBF"}, {"ASIGCURT.DBF"}, {"ASIGNOMT.DBF", "GRUPOST.DBF"}},
      {{"GRUPOST.DBF", "ASIGCURT.DBF", "CURSOST.DBF", "ASIGNOMT.DBF", "PROFT.DBF", "AULAT.DBF", "ALUMNOST.DBF"},
       {"GRUPOST.DBF", "ASIGCURT.DBF"},
       {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.faltan.size() == 1 ? c.faltan[0] : "todas");
    fs::remove_all(vtemp);
    EscribirCentro(vtemp, {});
    for (const char* t : c.quitar) fs::remove(vtemp / t);
    fs::remove(datos / "grupos.dbf");
    CrearTablas(datos);
    const auto antes = Contenido(vtemp);
    const ResultadoExportacion r = Exportar(datos, vtemp);
    EXPECT_EQ(r.FaltanParaElGenerador, c.faltan);
    EXPECT_FALSE(r.Completa());
    EXPECT_TRUE(r.Copias.empty());
    const auto despues = Contenido(vtemp);
    std::vector<std::string> cambiadas;
    for (const auto& [archivo, bytes] : despues) {
      EXPECT_TRUE(antes.count(archivo)) << archivo << " written";
      if (antes.count(archivo) && antes.at(archivo) != bytes) cambiadas.push_back(archivo);
    }
    EXPECT_EQ(cambiadas, std::vector<std::string>(c.cambian.begin(), c.cambian.end()));
    EXPECT_EQ(Columna(datos, "grupos", "TNCG"), std::vector<std::string>{"DESO1A"});
  }
}

TEST_F(ExportarTest, TiposYConexionesSeCopianTalCual) {
  Tipo("DESO1", "A", {{"ASIG1", "MAT"}, {"DIV1", "A"}, {"CON1", "X"}});
  Anadir(datos, "conex", {{"TNC", "DESO1"}, {"TNCCON", "DESO1X"}, {"CON", "X"}});
  test::writeFileBytes(vtemp / "tipgrup.dbf", "an older copy in another spelling");
  ResultadoExportacion r = Exportar(datos, vtemp);
  EXPECT_EQ(test::readFileBytes(vtemp / "tipgrup.dbf"), test::readFileBytes(datos / "tipgrup.dbf"));
  EXPECT_FALSE(fs::exists(vtemp / "TIPGRUP.DBF") && !fs::equivalent(vtemp / "TIPGRUP.DBF", vtemp / "tipgrup.dbf"));
  EXPECT_EQ(test::readFileBytes(vtemp / "CONEX.DBF"), test::readFileBytes(datos / "conex.dbf"));
  EXPECT_EQ(r.Copias, (std::vector<std::string>{"TIPGRUP.DBF", "CONEX.DBF", "CODIGOS.DBF"}));
  EXPECT_TRUE(r.CarpetaIntercambio);
}

TEST_F(ExportarTest, SinCarpetaDeIntercambioSoloSeRehacenLosGrupos) {
  Tipo("DESO1", "A");
  ResultadoExportacion r = Exportar(datos, programa.path() / "NOEXISTE");
  EXPECT_FALSE(r.CarpetaIntercambio);
  EXPECT_EQ(Columna(datos, "grupos", "TNCG"), std::vector<std::string>{"DESO1A"});
  EXPECT_FALSE(fs::exists(programa.path() / "NOEXISTE"));
}

TEST_F(ExportarTest, UnaTablaDanadaOIncompletaSeNombraYNoCambiaNada) {
  Tipo("DESO1", "A");
  Anadir(datos, "nomasg", {{"ABREV", "NUEV"}});
  struct Caso {
    const char* nombre;
    std::function<void()> estropear;
    const char* mensaje;
  } casos[] = {
      {"alumnos sin divisiones",
       [&] {
         dbf::Table::create(vtemp / "ALUMNOST.DBF", {dbf::charField("EXPED", 20), dbf::charField("NOMBRE", 50)});
       },
       "«ALUMNOST.DBF» le falta el campo GRUPO"},
      {"profesores dañados",
       [&] {
         std::string b = test::readFileBytes(vtemp / "PROFT.DBF");
         b[4] = '\x7F';
         test::writeFileBytes(vtemp / "PROFT.DBF", b);
       },
       "«PROFT.DBF»"},
      {"tabla del organizador dañada",
       [&] {
         std::string b = test::readFileBytes(datos / "prof.dbf");
         b.resize(40);
         test::writeFileBytes(datos / "prof.dbf", b);
       },
       "«prof.dbf»"},
      {"un número de alumnos negativo", [&] { EstropearColumna(datos / "tipgrup.dbf", "NALUM", "-2", 0, 1); },
       "La tabla «tipgrup.dbf» está dañada: el campo NALUM de su fila 1 tiene \"-2\""},
  };
  for (Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    c.estropear();
    const auto antes = Contenido(programa.path());
    try {
      Exportar(datos, vtemp);
      ADD_FAILURE() << "exported";
    } catch (const ErrorGrupos& e) {
      EXPECT_NE(std::string(e.what()).find(c.mensaje), std::string::npos) << e.what();
    }
    EXPECT_EQ(Contenido(programa.path()), antes);
    EscribirCentro(vtemp, {});  // whole again for the next case
    EstropearColumna(datos / "tipgrup.dbf", "NALUM", "1", 0, 1);
    fs::remove(datos / "prof.dbf");
    CrearTablas(datos);
  }
}

}  // namespace
}  // namespace vardes::grupos::prueba
