// The organizer's road: a school year imported by the group organizer, its
// students placed into groups, exported to the exchange folder by the
// organizer's own export, and read back by the generator's import of the
// organizer's result.
#ifdef VARDES_CON_ORGANIZADOR
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "exchange/importar.h"
#include "organizer/error.h"
#include "organizer/exportar.h"
#include "organizer/importar.h"
#include "organizer/organizar_curso.h"
#include "organizer/tablas.h"
#include "platform/dbf/table.h"
#include "platform/staged_folder.h"
#include "platform/text.h"
#include "tests/organizer/apoyo/centro_grupos.h"
#include "tests/organizer/apoyo/curso_organizador.h"
#include "tests/organizer/prueba_grupos.h"
#include "tests/organizer/prueba_organizador.h"
#include "tests/support/temp_dir.h"

namespace vardes::intercambio {
namespace {

TEST(ImportarResultadoOrganizador, LineasDeLosGruposQueElOrganizadorExporta) {
  test::TempDir dir;
  const fs::path vtemp = dir / "VTEMP", datos = dir / "2024-25";
  grupos::prueba::OpcionesCentro o;
  o.Cursos = 2;
  o.AlumnosPorCurso = 50;
  grupos::prueba::EscribirCentro(vtemp, o);
  grupos::ImportarDatos(vtemp, datos);
  grupos::prueba::RepartirEnGrupos(datos);
  grupos::Exportar(datos, vtemp);

  const Importacion imp = LeerDatosGrupos(vtemp);
  ASSERT_TRUE(imp.asig.presente);
  ASSERT_FALSE(imp.asig.filas.empty());
  Configuracion cfg;
  test::TempDir programa;
  EscribirTablasTrabajo(imp, {5, 6, 0}, programa.path(), vtemp, cfg);
  // Every line names a group the import also brings, once per group, subject
  // and division; lines with hours get a session pattern.
  std::set<std::string> grupos;
  for (const Fila& f : imp.grup.filas) grupos.insert(ValorFila(f, "ABREV"));
  std::set<std::string> claves;
  int conHoras = 0, conectadas = 0;
  dbf::Table a(dbf::Table::resolve(programa / "asig.dbf"));
  for (a.first(); !a.eof(); a.next()) {
    const std::string grup = a.row().asString("GRUP"), ncon = a.row().asString("NCON");
    EXPECT_TRUE(grupos.count(grup)) << grup;
    EXPECT_TRUE(claves.insert(grup + "/" + a.row().asString("ASIG")).second || !ncon.empty());
    if (!a.row().asString("SESI").empty()) ++conHoras;
    if (!ncon.empty()) {
      ++conectadas;
      EXPECT_EQ(a.row().asString("SESICON"), a.row().asString("SESI"));
    }
  }
  EXPECT_GT(conHoras, 0);
  EXPECT_GT(conectadas, 0);  // the option subjects are connected across the groups
  // CONEX.DBF renumbered 1, 2, 3 ... by TNCCON, written back by the import.
  dbf::Table c(dbf::Table::resolve(vtemp / "CONEX.DBF"));
  c.setTag("TNCCON");
  std::map<std::string, long long> numero;
  long long ultimo = 0;
  for (c.first(); !c.eof(); c.next()) {
    const auto [it, nuevo] = numero.emplace(c.row().asString("TNCCON"), c.row().asInt("NCON"));
    if (nuevo) {
      EXPECT_EQ(it->second, ++ultimo);
    }
    EXPECT_EQ(it->second, c.row().asInt("NCON"));
  }
  EXPECT_GT(ultimo, 0);
}

// Every value `de` of the field `campo` of a table of `carpeta` becomes `a`.
void Sustituir(const fs::path& carpeta, const char* tabla, const std::string& campo, const std::string& de,
               const std::string& a) {
  dbf::Table t(dbf::Table::resolve(carpeta / tabla), dbf::OpenMode::Exclusive);
  for (t.first(); !t.eof(); t.next())
    if (t.row().asString(campo) == de) {
      t.edit();
      t.field(campo).setString(a);
      t.post();
    }
}

std::vector<std::string> Valores(const fs::path& carpeta, const char* tabla, const char* campo) {
  dbf::Table t(dbf::Table::resolve(carpeta / tabla));
  std::vector<std::string> v;
  for (t.first(); !t.eof(); t.next()) v.push_back(t.row().asString(campo));
  return v;
}

// A school of `cursos` courses written to `vtemp` (when not there yet) in which
// the subject `cod` gets the code `largo` in ASIGNOMT and `asigCurso` in
// ASIGCURT, the wide tables of a converter, while the students'
// four-character slots hold "ROBO".
void CentroConCodigoLargo(const fs::path& vtemp, int cursos, const char* cod, const std::string& largo,
                          const std::string& asigCurso) {
  grupos::prueba::OpcionesCentro o;
  o.Cursos = cursos;
  o.AlumnosPorCurso = 40;
  if (!fs::exists(vtemp)) grupos::prueba::EscribirCentro(vtemp, o);
  Sustituir(vtemp, "ASIGNOMT.DBF", "COD", cod, largo);
  Sustituir(vtemp, "ASIGCURT.DBF", "ASIG", cod, asigCurso);
  for (int k = 1; k <= 20; ++k) Sustituir(vtemp, "ALUMNOST.DBF", "ASIG" + std::to_string(k), cod, "ROBO");
}

// A subject whose exchange code is longer than the four characters the
// organizer keeps: the organizer imports "ROBO", and the generator's lines
// still name ROBOTICA, with the hours the organizer exported.
TEST(ImportarResultadoOrganizador, CodigoLargoDeAsignaturaVuelveEntero) {
  test::TempDir dir;
  const fs::path vtemp = dir / "VTEMP", datos = dir / "2024-25";
  CentroConCodigoLargo(vtemp, 2, "TEC", "ROBOTICA", "ROBOTICA");
  grupos::ImportarDatos(vtemp, datos);
  const auto abrevs = Valores(datos, "nomasg.dbf", "ABREV");
  ASSERT_EQ(std::count(abrevs.begin(), abrevs.end(), "ROBO"), 1);  // the organizer holds the cut code
  {
    // The organizer's own hours for the subject, which the export must carry.
    dbf::Table t(dbf::Table::resolve(datos / "asigcur.dbf"), dbf::OpenMode::Exclusive);
    for (t.first(); !t.eof(); t.next())
      if (t.row().asString("ASIG") == "ROBO") {
        t.edit();
        t.field("HORAS").setDouble(5);
        t.post();
      }
  }
  grupos::prueba::RepartirEnGrupos(datos);
  const std::size_t filasAsigCurT = Valores(vtemp, "ASIGCURT.DBF", "ASIG").size();
  grupos::Exportar(datos, vtemp);

  // The export updates the rows of the whole code and appends none for its start.
  for (const char* t : {"ASIGNOMT.DBF", "ASIGCURT.DBF"}) {
    const auto v = Valores(vtemp, t, std::string(t) == "ASIGNOMT.DBF" ? "COD" : "ASIG");
    EXPECT_EQ(std::count(v.begin(), v.end(), "ROBO"), 0) << t;
    EXPECT_GT(std::count(v.begin(), v.end(), "ROBOTICA"), 0) << t;
  }
  EXPECT_EQ(Valores(vtemp, "ASIGCURT.DBF", "ASIG").size(), filasAsigCurT);

  const Importacion imp = LeerDatosGrupos(vtemp);
  std::set<std::string> nombres;
  for (const Fila& f : imp.nomasg.filas) nombres.insert(ValorFila(f, "ABREV"));
  int robotica = 0;
  for (const Fila& f : imp.asig.filas) {
    // The data check stops at a line whose subject has no name.
    EXPECT_TRUE(nombres.count(ValorFila(f, "ASIG"))) << ValorFila(f, "ASIG");
    if (ValorFila(f, "ASIG") != "ROBOTICA") continue;
    ++robotica;
    EXPECT_EQ(ValorFila(f, "NHORAS"), "5");
  }
  EXPECT_GT(robotica, 0);
}

// The start of two longer codes of the same course names no one subject: the
// organizer's import refuses the table that names it cut (here ASIGCURT.DBF,
// read before the students), naming both codes, before the organizer or the
// generator goes on with a guess.
TEST(ImportarResultadoOrganizador, CodigoCortadoDeDosAsignaturasSeRechaza) {
  test::TempDir dir;
  const fs::path vtemp = dir / "VTEMP", datos = dir / "2024-25";
  CentroConCodigoLargo(vtemp, 1, "TEC", "ROBOTICA", "ROBO");
  CentroConCodigoLargo(vtemp, 1, "FRA", "ROBOTIC2", "ROBO");
  try {
    grupos::ImportarDatos(vtemp, datos);
    FAIL() << "sin rechazo";
  } catch (const grupos::ErrorGrupos& e) {
    for (const char* c : {"ASIGCURT.DBF", "\"ROBO\"", "ROBOTICA", "ROBOTIC2"})
      EXPECT_NE(std::string(e.what()).find(c), std::string::npos) << e.what();
  }
}

// Two subjects whose codes meet when cut, one in each course: the organizer
// keeps them apart (PROY, PRO1), the students' cut slots go to the subject of
// their course, and the generator's lines name each subject with its own hours.
// A school of two courses whose subjects BG (of 1º ESO only) and EPV (of 2º ESO
// only) have the codes PROYECTOA and PROYECTOB, which meet when cut.
void CentroConDosProyectos(const fs::path& vtemp) {
  grupos::prueba::OpcionesCentro o;
  o.Cursos = 2;
  o.AlumnosPorCurso = 40;
  grupos::prueba::EscribirCentro(vtemp, o);
  for (const auto& [cod, largo] : {std::pair{"BG", "PROYECTOA"}, std::pair{"EPV", "PROYECTOB"}}) {
    Sustituir(vtemp, "ASIGNOMT.DBF", "COD", cod, largo);
    Sustituir(vtemp, "ASIGCURT.DBF", "ASIG", cod, largo);
    for (int k = 1; k <= 20; ++k) Sustituir(vtemp, "ALUMNOST.DBF", "ASIG" + std::to_string(k), cod, "PROY");
  }
}

TEST(ImportarResultadoOrganizador, DosCodigosQueSeCortanIgualSiguenSiendoDos) {
  test::TempDir dir;
  const fs::path vtemp = dir / "VTEMP", datos = dir / "2024-25";
  CentroConDosProyectos(vtemp);
  grupos::ImportarDatos(vtemp, datos);
  grupos::prueba::RepartirEnGrupos(datos);
  grupos::Exportar(datos, vtemp);

  const Importacion imp = LeerDatosGrupos(vtemp);
  std::map<std::string, std::string> nombres;
  for (const Fila& f : imp.nomasg.filas) nombres[ValorFila(f, "ABREV")] = ValorFila(f, "NOMBRE");
  std::map<std::string, std::set<std::string>> gruposDe;
  for (const Fila& f : imp.asig.filas) {
    const std::string asig = ValorFila(f, "ASIG");
    EXPECT_TRUE(nombres.count(asig)) << asig;
    gruposDe[asig].insert(ValorFila(f, "GRUP"));
    const std::map<std::string, std::string> horas = {{"PROYECTOA", "3"}, {"PROYECTOB", "2"}};
    if (horas.count(asig)) {
      EXPECT_EQ(ValorFila(f, "NHORAS"), horas.at(asig)) << asig;
    }
  }
  EXPECT_EQ(gruposDe["PROYECTOA"], (std::set<std::string>{"E1A", "E1B"}));
  EXPECT_EQ(gruposDe["PROYECTOB"], (std::set<std::string>{"E2A", "E2B"}));
  EXPECT_EQ(nombres["PROYECTOA"], text::utf8ToCp1252("Biología y Geología"));
  EXPECT_EQ(nombres["PROYECTOB"], text::utf8ToCp1252("Educación Plástica y Visual"));
  EXPECT_FALSE(gruposDe.count("PROY") || gruposDe.count("PRO1"));
}

// A transfer tool run between the organizer's import and its export writes
// ASIGNOMT anew with one subject more before the two whose codes meet when cut:
// the generator's lines still name each subject by the code the organizer's
// import made short, not by the order ASIGNOMT has now.
TEST(ImportarResultadoOrganizador, LosCodigosCortosSiguenSiendoLosDeLaImportacion) {
  test::TempDir dir;
  const fs::path vtemp = dir / "VTEMP", datos = dir / "2024-25";
  CentroConDosProyectos(vtemp);
  grupos::ImportarDatos(vtemp, datos);
  {
    // PROYECTOC first, then the rows there were.
    dbf::Table t(dbf::Table::resolve(vtemp / "ASIGNOMT.DBF"), dbf::OpenMode::Exclusive);
    std::vector<std::vector<std::pair<std::string, std::string>>> filas = {
        {{"COD", "PROYECTOC"}, {"CODLARGO", "PROY-C"}, {"NOMBRE", "Proyecto C"}}};
    for (t.first(); !t.eof(); t.next())
      filas.push_back({{"COD", t.row().asString("COD")},
                       {"CODLARGO", t.row().asString("CODLARGO")},
                       {"NOMBRE", t.row().asString("NOMBRE")}});
    t.empty();
    for (const auto& f : filas) {
      t.append();
      for (const auto& [campo, valor] : f) t.field(campo).setString(valor);
      t.post();
    }
  }
  grupos::prueba::RepartirEnGrupos(datos);
  grupos::Exportar(datos, vtemp);

  const Importacion imp = LeerDatosGrupos(vtemp);
  std::map<std::string, std::set<std::string>> gruposDe;
  for (const Fila& f : imp.asig.filas) gruposDe[ValorFila(f, "ASIG")].insert(ValorFila(f, "GRUP"));
  EXPECT_EQ(gruposDe["PROYECTOA"], (std::set<std::string>{"E1A", "E1B"}));
  EXPECT_EQ(gruposDe["PROYECTOB"], (std::set<std::string>{"E2A", "E2B"}));
  EXPECT_FALSE(gruposDe.count("PROYECTOC"));
  // ASIGNOMT keeps each subject's name on its own row.
  std::map<std::string, std::string> nombres;
  for (const Fila& f : imp.nomasg.filas) nombres[ValorFila(f, "ABREV")] = ValorFila(f, "NOMBRE");
  EXPECT_EQ(nombres["PROYECTOC"], "Proyecto C");
  EXPECT_EQ(nombres["PROYECTOA"], text::utf8ToCp1252("Biología y Geología"));
}

// A course of forty groups organized with each numbering of groups, exported
// and taken into the generator: no two groups have names alike but for letter
// case, and every class of the types in groups (group, subject, division)
// gives its line, each group its common subjects; nothing is left unnamed.
TEST(ImportarResultadoOrganizador, UnCursoDeCuarentaGruposLlegaConTodasSusClases) {
  for (const grupos::Alfabeto letras :
       {grupos::Alfabeto::Mayusculas, grupos::Alfabeto::Numeros, grupos::Alfabeto::Minusculas}) {
    SCOPED_TRACE(static_cast<int>(letras));
    test::TempDir dir;
    const fs::path vtemp = dir / "VTEMP", datos = dir / "2024-25";
    grupos::prueba::OpcionesCentro centro;  // the exchange tables of another course
    centro.Cursos = 1;
    centro.AlumnosPorCurso = 20;
    grupos::prueba::EscribirCentro(vtemp, centro);
    grupos::prueba::OpcionesCurso o;
    o.Alumnos = 1200;  // forty groups of thirty, full
    o.Optativas = 10;
    const std::string tnc = grupos::prueba::EscribirCursoOrganizador(datos, o).TNC;
    grupos::prueba::GuardarCodigosDe(vtemp, datos);  // as a folder imported from there
    grupos::PeticionOrganizar p;
    p.CarpetaDatos = datos;
    p.TNC = tnc;
    p.CalcularTipos = true;
    p.Letras.Grupos = letras;
    grupos::prueba::AnfitrionPrueba anfitrion;
    const grupos::InformeOrganizar r = grupos::OrganizarCurso(p, anfitrion);
    ASSERT_FALSE(r.Rechazo) << *r.Rechazo;
    ASSERT_EQ(r.Resultado.Fin, grupos::FinOrganizar::Completo);
    ASSERT_EQ(r.Resultado.Grupos, 40);
    grupos::Exportar(datos, vtemp);

    // The classes of the types in groups, as the generator tells them apart.
    std::set<std::string> clases, nombres;
    dbf::Table t(dbf::Table::resolve(datos / "tipgrup.dbf"));
    for (t.first(); !t.eof(); t.next())
      for (int k = 1; k <= 20; ++k) {
        const std::string asig = t.row().asString("ASIG" + std::to_string(k));
        if (!asig.empty())
          clases.insert(t.row().asString("TNCG") + "/" + asig + "." + t.row().asString("DIV" + std::to_string(k)));
      }
    const Importacion imp = LeerDatosGrupos(vtemp);
    EXPECT_EQ(imp.asig.filas.size(), clases.size());
    EXPECT_TRUE(imp.lineasNoImportadas.empty());
    std::map<std::string, std::set<std::string>> asignaturas;  // of each group
    for (const Fila& f : imp.asig.filas) asignaturas[ValorFila(f, "GRUP")].insert(ValorFila(f, "ASIG"));
    EXPECT_EQ(asignaturas.size(), 40u);
    for (const auto& [grupo, suyas] : asignaturas) {
      EXPECT_TRUE(nombres.insert(text::toUpper1252(grupo)).second) << grupo;
      for (const char* comun : {"LEN", "MAT", "ING", "EFI"}) EXPECT_TRUE(suyas.count(comun)) << grupo << " " << comun;
    }
    // The data set keeps one character of a group's letter: the forty are
    // still told apart there, and each letter changed is named.
    std::set<char> guardadas;
    std::size_t largas = 0;
    dbf::Table grupost(dbf::Table::resolve(vtemp / "GRUPOST.DBF"));
    for (grupost.first(); !grupost.eof(); grupost.next()) largas += grupost.row().asString("GRUPO").size() > 1;
    for (const Fila& f : imp.grup.filas) {
      const std::string letra = ValorFila(f, "GRUPO");
      ASSERT_EQ(letra.size(), 1u) << ValorFila(f, "ABREV");
      EXPECT_TRUE(guardadas.insert(text::toUpper1252(letra[0])).second) << ValorFila(f, "ABREV") << " " << letra;
    }
    EXPECT_EQ(guardadas.size(), 40u);
    EXPECT_EQ(imp.letrasDeGrupoCambiadas.size(), largas);
  }
}

// ---------------------------------------------------------------------------
// Data folders that keep no whole codes, and exchange tables written anew.

// Every row of a table as its fields' texts, in file order.
using FilaTexto = std::vector<std::pair<std::string, std::string>>;

std::vector<FilaTexto> LeerFilas(const fs::path& archivo) {
  dbf::Table t(dbf::Table::resolve(archivo));
  std::vector<FilaTexto> filas;
  for (t.first(); !t.eof(); t.next()) {
    FilaTexto f;
    for (int i = 0; i < t.fieldCount(); ++i) f.emplace_back(t.fieldInfo(i).name, t.row().asString(i));
    filas.push_back(std::move(f));
  }
  return filas;
}

// A table written anew with `filas`, as a transfer tool writes it: created
// (with ASIG1..ASIG20 `anchoAsig` wide when given), then filled.
void EscribirFilas(const fs::path& archivo, const std::vector<FilaTexto>& filas, int anchoAsig = 0) {
  const fs::path ruta = dbf::Table::resolve(archivo);
  std::vector<dbf::FieldDef> campos;
  {
    dbf::Table t(ruta);
    for (int i = 0; i < t.fieldCount(); ++i) {
      const dbf::FieldInfo f = t.fieldInfo(i);
      const bool asig = anchoAsig > 0 && f.name.rfind("ASIG", 0) == 0;
      campos.push_back({f.name, f.type, asig ? anchoAsig : f.width, f.decimals});
    }
  }
  dbf::Table::create(ruta, campos);
  dbf::Table t(ruta, dbf::OpenMode::Exclusive);
  for (const FilaTexto& f : filas) {
    t.append();
    for (const auto& [campo, valor] : f) t.field(campo).setString(valor);
    t.post();
  }
}

std::string Valor(const FilaTexto& f, const std::string& campo) {
  for (const auto& [c, v] : f)
    if (c == campo) return v;
  return {};
}

// The three option subjects of 1º and 2º ESO get the long codes a school's
// system gives them, which meet in their first four characters: the organizer
// makes them OPTA, OPT1 and OPT2, in ASIGNOMT's order (Francés, Refuerzo,
// Tecnología). 3º ESO has no Refuerzo, so a class given another of the three
// shows in the groups that take it.
const std::vector<std::pair<std::string, std::string>> kOptativas = {
    {"FRA", "OPTATIVAFR"}, {"REF", "OPTATIVARE"}, {"TEC", "OPTATIVATE"}};

void CentroConOptativasLargas(const fs::path& vtemp, int cursos = 3) {
  grupos::prueba::OpcionesCentro o;
  o.Cursos = cursos;
  o.AlumnosPorCurso = 40;
  grupos::prueba::EscribirCentro(vtemp, o);
  for (const auto& [cod, largo] : kOptativas) {
    Sustituir(vtemp, "ASIGNOMT.DBF", "COD", cod, largo);
    Sustituir(vtemp, "ASIGCURT.DBF", "ASIG", cod, largo);
  }
  // The students' slots hold the whole codes, as a converter writes them.
  std::vector<FilaTexto> alumnos = LeerFilas(vtemp / "ALUMNOST.DBF");
  for (FilaTexto& f : alumnos)
    for (auto& [campo, valor] : f)
      for (const auto& [cod, largo] : kOptativas)
        if (campo.rfind("ASIG", 0) == 0 && valor == cod) valor = largo;
  EscribirFilas(vtemp / "ALUMNOST.DBF", alumnos, 10);
}

// A data folder imported from `vtemp` by an earlier version, which kept no
// whole codes, organized into groups.
void CarpetaAntigua(const fs::path& vtemp, const fs::path& datos) {
  grupos::ImportarDatos(vtemp, datos);
  grupos::BorrarArchivosTabla(datos, grupos::CODIGOS);
  grupos::CrearTablas(datos);
  grupos::prueba::RepartirEnGrupos(datos);
}

// Subject name of each code of a table of names (ASIGNOMT, or the organizer's nomasg).
std::map<std::string, std::string> NombresPorCodigo(const std::vector<FilaTexto>& filas, const char* campo) {
  std::map<std::string, std::string> n;
  for (const FilaTexto& f : filas) n.try_emplace(Valor(f, campo), Valor(f, "NOMBRE"));
  return n;
}

// The classes of a data folder's types in groups as the generator should get
// them: "E1A/Francés" (group, and the organizer's name of the subject).
std::set<std::string> ClasesDelOrganizador(const fs::path& datos, const std::set<std::string>& fuera = {}) {
  const auto nombres = NombresPorCodigo(LeerFilas(datos / "nomasg.dbf"), "ABREV");
  std::map<std::string, std::string> abrev;  // TNCG -> group ABREV
  for (const FilaTexto& c : LeerFilas(datos / "cursos.dbf"))
    for (const FilaTexto& t : LeerFilas(datos / "tipgrup.dbf"))
      if (Valor(t, "TNC") == Valor(c, "TNC")) abrev[Valor(t, "TNCG")] = Valor(c, "ABREV") + Valor(t, "GRUPO");
  std::set<std::string> clases;
  for (const FilaTexto& t : LeerFilas(datos / "tipgrup.dbf"))
    for (int k = 1; k <= 20; ++k) {
      const std::string a = Valor(t, "ASIG" + std::to_string(k));
      if (!a.empty() && !fuera.count(a)) clases.insert(abrev[Valor(t, "TNCG")] + "/" + nombres.at(a));
    }
  return clases;
}

// The same of the lines the generator's import makes of the exchange folder.
std::set<std::string> ClasesDelGenerador(const Importacion& imp) {
  std::map<std::string, std::string> nombres;
  for (const Fila& f : imp.nomasg.filas) nombres[ValorFila(f, "ABREV")] = ValorFila(f, "NOMBRE");
  std::set<std::string> clases;
  for (const Fila& f : imp.asig.filas) {
    const std::string asig = ValorFila(f, "ASIG");
    clases.insert(ValorFila(f, "GRUP") + "/" + (nombres.count(asig) ? nombres[asig] : "<" + asig + ">"));
  }
  return clases;
}

// The subjects each student takes, by their names (of each ASIGNOMT code).
std::map<std::string, std::multiset<std::string>> AsignaturasDeAlumnos(
    const fs::path& vtemp, const std::map<std::string, std::string>& nombres) {
  std::map<std::string, std::multiset<std::string>> r;
  for (const FilaTexto& a : LeerFilas(vtemp / "ALUMNOST.DBF"))
    for (int k = 1; k <= 20; ++k)
      if (const std::string c = Valor(a, "ASIG" + std::to_string(k)); !c.empty())
        r[Valor(a, "EXPED")].insert(nombres.count(c) ? nombres.at(c) : "<" + c + ">");
  return r;
}

// An old data folder (no whole codes kept) exported after a transfer tool
// wrote ASIGNOMT anew: new subjects before the others, the rows in another
// order, codes with a new prefix, a new subject whose code is written like
// one of the organizer's short codes. Through the organizer's export and the
// generator's import, each class reaches the generator with its own subject,
// or, where nothing proves which exchange subject is its own, not at all and
// named; no exchange subject gets another's name, hours or students.
TEST(CarpetaAntiguaSinCodigos, CadaClaseLlegaConSuAsignaturaONoLlega) {
  using Filas = std::vector<FilaTexto>;
  auto fila = [](const char* cod, const char* largo, const std::string& nombre) {
    return FilaTexto{{"COD", cod}, {"CODLARGO", largo}, {"NOMBRE", text::utf8ToCp1252(nombre)}, {"ESTAREA", "F"}};
  };
  auto renombrar = [](Filas& f, const std::string& cod, const std::string& nombre, const char* largo) {
    for (FilaTexto& r : f)
      if (Valor(r, "COD") == cod)
        for (auto& [c, v] : r) {
          if (c == "NOMBRE") v = text::utf8ToCp1252(nombre);
          if (c == "CODLARGO" && largo) v = largo;
        }
  };
  // The school's system gives the option subjects new codes, everywhere.
  auto prefijo = [](const fs::path& vtemp) {
    for (const auto& [cod, largo] : kOptativas) {
      const std::string nuevo = "OP2025" + largo.substr(8);
      Sustituir(vtemp, "ASIGNOMT.DBF", "COD", largo, nuevo);
      Sustituir(vtemp, "ASIGCURT.DBF", "ASIG", largo, nuevo);
      for (int k = 1; k <= 20; ++k) Sustituir(vtemp, "ALUMNOST.DBF", "ASIG" + std::to_string(k), largo, nuevo);
    }
  };
  const struct Caso {
    const char* nombre;
    std::function<void(Filas&)> reescribir;                      // ASIGNOMT as the tool writes it anew
    std::set<std::string> fuera;                                 // organizer codes whose classes do not go
    std::map<std::string, std::string> renombradas = {};         // rows the organizer's name goes back to (UTF-8)
    std::function<void(const fs::path&)> antes = nullptr;        // a change to the exchange folder before
    std::function<void(const fs::path&)> importada = nullptr;    // the exchange folder as it was imported
    std::function<void(const fs::path&)> organizador = nullptr;  // a change made in the data folder
    std::map<std::string, std::string> anadidas = {};            // rows the export appends to ASIGNOMT (UTF-8)
    std::size_t horasAnadidas = 0;                               // ... and to ASIGCURT
  } casos[] = {
      {"como se importó", [](Filas&) {}, {}},
      {"una asignatura nueva delante",
       [&](Filas& f) { f.insert(f.begin(), fila("OPTATIVAAJ", "AJE01", "Ajedrez")); },
       {}},
      {"en otro orden",
       [](Filas& f) {
         std::stable_partition(f.begin(), f.end(), [](const FilaTexto& r) { return Valor(r, "COD") != "OPTATIVAFR"; });
       },
       {}},
      {"códigos con otro prefijo", [](Filas&) {}, {}, {}, prefijo},
      {"códigos con otro prefijo, en otro orden", [](Filas& f) { std::reverse(f.begin(), f.end()); }, {}, {}, prefijo},
      {"una asignatura nueva con el código corto del organizador",
       [&](Filas& f) { f.push_back(fila("OPTA", "OPTA01", "Optativa de libre configuración")); },
       {}},
      {"la nueva con el código corto delante",
       [&](Filas& f) { f.insert(f.begin(), fila("OPTA", "OPTA01", "Optativa de libre configuración")); },
       {}},
      {"la nueva con el código corto y el mismo nombre",
       [&](Filas& f) { f.insert(f.begin(), fila("OPTA", "FRA01", "Francés")); },
       {"OPTA"}},
      {"un nombre cambiado en el programa de gestión",
       [&](Filas& f) {
         renombrar(f, "OPTATIVAFR", "Francés (segunda lengua)", nullptr);
         f.insert(f.begin(), fila("OPTATIVAAJ", "AJE01", "Ajedrez"));
       },
       {},
       {{"OPTATIVAFR", "Francés"}}},
      {"nombre y código largo cambiados",
       [&](Filas& f) {
         renombrar(f, "OPTATIVAFR", "Francés (segunda lengua)", "FRA02");
         f.insert(f.begin(), fila("OPTATIVAAJ", "AJE01", "Ajedrez"));
       },
       {"OPTA"}},
      // The organizer made MUSI of MUSICA; the tool lost MUSICA from
      // ASIGNOMT, while the courses and the students still name it.
      {"una asignatura de código largo perdida",
       [](Filas& f) { std::erase_if(f, [](const FilaTexto& r) { return Valor(r, "COD") == "MUSICA"; }); },
       {"MUSI"},
       {},
       nullptr,
       [](const fs::path& vtemp) {
         Sustituir(vtemp, "ASIGNOMT.DBF", "COD", "MUS", "MUSICA");
         Sustituir(vtemp, "ASIGCURT.DBF", "ASIG", "MUS", "MUSICA");
         for (int k = 1; k <= 20; ++k) Sustituir(vtemp, "ALUMNOST.DBF", "ASIG" + std::to_string(k), "MUS", "MUSICA");
       }},
      {"una asignatura nueva del organizador",
       [](Filas&) {},
       {},
       {},
       nullptr,
       nullptr,
       [](const fs::path& datos) {
         grupos::prueba::Anadir(datos, "nomasg",
                                {{"ABREV", "ROBO"}, {"ABREV8", "ROB01"}, {"NOMBRE", text::utf8ToCp1252("Robótica")}});
         grupos::prueba::Anadir(datos, "asigcur", {{"TNC", "DESO1"}, {"ASIG", "ROBO"}, {"HORAS", "2"}});
       },
       {{"ROBO", "Robótica"}},
       1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    test::TempDir dir;
    const fs::path vtemp = dir / "VTEMP", datos = dir / "2019-20";
    CentroConOptativasLargas(vtemp);
    if (c.importada) c.importada(vtemp);
    CarpetaAntigua(vtemp, datos);
    if (c.antes) c.antes(vtemp);
    ASSERT_EQ(Valores(datos, "nomasg.dbf", "ABREV").size(), Valores(vtemp, "ASIGNOMT.DBF", "COD").size());
    if (c.organizador) c.organizador(datos);
    Filas asignomt = LeerFilas(vtemp / "ASIGNOMT.DBF");
    c.reescribir(asignomt);
    EscribirFilas(vtemp / "ASIGNOMT.DBF", asignomt);
    // The names each row should keep, and the subjects the students take by them.
    auto nombres = NombresPorCodigo(LeerFilas(vtemp / "ASIGNOMT.DBF"), "COD");
    for (const auto& [cod, nombre] : c.renombradas) nombres[cod] = text::utf8ToCp1252(nombre);
    const auto alumnosAntes = AsignaturasDeAlumnos(vtemp, nombres);
    const std::size_t horasAntes = Valores(vtemp, "ASIGCURT.DBF", "ASIG").size();

    const grupos::ResultadoExportacion r = grupos::Exportar(datos, vtemp);

    // No exchange subject got another's name, and none came or went but the organizer's new ones.
    const auto nombresDespues = NombresPorCodigo(LeerFilas(vtemp / "ASIGNOMT.DBF"), "COD");
    auto esperados = nombres;
    for (const auto& [cod, nombre] : c.anadidas) esperados[cod] = text::utf8ToCp1252(nombre);
    EXPECT_EQ(nombresDespues, esperados);
    EXPECT_EQ(Valores(vtemp, "ASIGCURT.DBF", "ASIG").size(), horasAntes + c.horasAnadidas);
    // No student takes another subject than before.
    EXPECT_EQ(AsignaturasDeAlumnos(vtemp, nombresDespues), alumnosAntes);
    // The generator gets each class with its own subject, or not at all.
    EXPECT_EQ(ClasesDelGenerador(LeerDatosGrupos(vtemp)), ClasesDelOrganizador(datos, c.fuera));
    EXPECT_EQ(r.Completa(), c.fuera.empty());
    std::set<std::string> nombradas;
    for (const std::string& clase : r.ClasesDejadas) nombradas.insert(clase.substr(0, clase.find(' ')));
    EXPECT_EQ(nombradas, c.fuera);
  }
}

// Keeps in a data folder's types in groups and connections only those of one course.
void SoloCurso(const fs::path& datos, const std::string& tnc) {
  for (const char* tabla : {"tipgrup.dbf", "conex.dbf"}) {
    dbf::Table t(dbf::Table::resolve(datos / tabla), dbf::OpenMode::Exclusive);
    for (t.first(); !t.eof();)
      if (t.row().asString("TNC") != tnc)
        t.deleteRow();
      else
        t.next();
    t.pack();
  }
}

// Two data folders of one school, each organizing one course, exported into
// the same exchange folder one after the other: the generator gets the groups
// of both, whichever was exported last, with the whole codes each came with;
// when the two read a short code as different subjects, the second export is
// refused and the exchange folder stays as the first left it.
TEST(ImportarResultadoOrganizador, DosCarpetasDeDatosEnElMismoIntercambio) {
  const struct Caso {
    const char* nombre;
    bool antigua;       // the second folder keeps no whole codes
    bool reescrita;     // ASIGNOMT written anew, a subject more first, between the two imports
    int exportaciones;  // first, second, then the first again
    bool rechazada;
  } casos[] = {
      {"importadas de la misma carpeta", false, false, 2, false},
      {"la primera exportada otra vez", false, false, 3, false},
      {"la segunda sin códigos enteros", true, false, 2, false},
      {"códigos cortos que son otras asignaturas", false, true, 2, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    test::TempDir dir;
    const fs::path vtemp = dir / "VTEMP", primera = dir / "ESO1", segunda = dir / "ESO2";
    CentroConOptativasLargas(vtemp, 2);
    grupos::ImportarDatos(vtemp, primera);
    if (c.reescrita) {
      std::vector<FilaTexto> f = LeerFilas(vtemp / "ASIGNOMT.DBF");
      f.insert(f.begin(), FilaTexto{{"COD", "OPTATIVAAJ"}, {"NOMBRE", "Ajedrez"}});
      EscribirFilas(vtemp / "ASIGNOMT.DBF", f);
    }
    if (c.antigua) {
      CarpetaAntigua(vtemp, segunda);
    } else {
      grupos::ImportarDatos(vtemp, segunda);
      grupos::prueba::RepartirEnGrupos(segunda);
    }
    grupos::prueba::RepartirEnGrupos(primera);
    SoloCurso(primera, "DESO1");
    SoloCurso(segunda, "DESO2");
    std::set<std::string> esperadas = ClasesDelOrganizador(primera);
    for (const std::string& clase : ClasesDelOrganizador(segunda)) esperadas.insert(clase);

    grupos::Exportar(primera, vtemp);
    const auto antes = grupos::prueba::Contenido(vtemp);
    grupos::ResultadoExportacion r;
    try {
      r = grupos::Exportar(segunda, vtemp);
      EXPECT_FALSE(c.rechazada) << "exported";
    } catch (const grupos::ErrorGrupos& e) {
      EXPECT_TRUE(c.rechazada) << e.what();
      for (const char* t : {"«OPTA»", "OPTATIVAFR", "OPTATIVAAJ", "D ESO 1", "No se ha exportado nada."})
        EXPECT_NE(std::string(e.what()).find(t), std::string::npos) << e.what();
      EXPECT_EQ(grupos::prueba::Contenido(vtemp), antes);
      continue;
    }
    EXPECT_EQ(r.CursosConservados, std::vector<std::string>{"D ESO 1"});
    EXPECT_TRUE(r.Completa());
    if (c.exportaciones > 2) {
      r = grupos::Exportar(primera, vtemp);
      EXPECT_EQ(r.CursosConservados, std::vector<std::string>{"D ESO 2"});
    }
    EXPECT_EQ(ClasesDelGenerador(LeerDatosGrupos(vtemp)), esperadas);
  }
}

// The classes with the subject named `de` named `a` instead.
std::set<std::string> ConNombre(const std::set<std::string>& clases, const std::string& de, const std::string& a) {
  std::set<std::string> r;
  for (const std::string& c : clases) {
    const auto barra = c.find('/');
    r.insert(c.substr(barra + 1) == de ? c.substr(0, barra + 1) + a : c);
  }
  return r;
}

// An organizer export killed in the middle of moving its tables in (after
// each of its steps in turn) reaches the next reader as one export: the
// generator's import of the result and the organizer's import finish it
// first, so neither reads the groups, names or students of one export with
// those of the other.
TEST(ImportarResultadoOrganizador, UnaExportacionCortadaLlegaEntera) {
  bool cortada = false;
  for (int pasos = 1; pasos <= 30; ++pasos) {
    SCOPED_TRACE(pasos);
    test::TempDir dir;
    const fs::path vtemp = dir / "VTEMP", datos = dir / "2024-25";
    CentroConOptativasLargas(vtemp, 2);
    grupos::ImportarDatos(vtemp, datos);
    grupos::prueba::RepartirEnGrupos(datos);
    const std::set<std::string> todas = ClasesDelOrganizador(datos);
    SoloCurso(datos, "DESO1");
    const std::set<std::string> primero = ClasesDelOrganizador(datos);
    grupos::Exportar(datos, vtemp);
    // The second export: both courses, a subject and a student renamed.
    SoloCurso(datos, "");  // no types in groups: those of both courses come anew
    grupos::prueba::RepartirEnGrupos(datos);
    {
      dbf::Table t(dbf::Table::resolve(datos / "nomasg.dbf"), dbf::OpenMode::Exclusive);
      for (t.first(); !t.eof(); t.next())
        if (t.row().asString("ABREV") == "MUS") {
          t.edit();
          t.field("NOMBRE").setString("Nueva");
          t.post();
        }
      dbf::Table a(dbf::Table::resolve(datos / "alum.dbf"), dbf::OpenMode::Exclusive);
      a.first();
      a.edit();
      a.field("NOMBRE").setString("Nueva");
      a.post();
    }
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int hechos = 0;
      files::StagedFolder::afterStepForTest = [&] {
        if (++hechos == pasos) ::_exit(0);
      };
      grupos::Exportar(datos, vtemp);
      ::_exit(1);  // the commit had fewer steps
    }
    int estado = 0;
    ::waitpid(pid, &estado, 0);
    ASSERT_TRUE(WIFEXITED(estado));
    cortada = cortada || WEXITSTATUS(estado) == 0;
    // The organizer's import reads the names and the students of one export.
    const fs::path nueva = dir / "nueva";
    grupos::ImportarDatos(vtemp, nueva);
    const auto nombres = Valores(nueva, "nomasg.dbf", "NOMBRE");
    const bool asignaturaNueva = std::count(nombres.begin(), nombres.end(), "Nueva") == 1;
    const auto alumnos = Valores(nueva, "alum.dbf", "NOMBRE");
    EXPECT_EQ(asignaturaNueva, std::count(alumnos.begin(), alumnos.end(), "Nueva") == 1);
    // The generator's import gets the groups of one export.
    const std::set<std::string> clases = ClasesDelGenerador(LeerDatosGrupos(vtemp));
    EXPECT_TRUE(clases == (asignaturaNueva ? ConNombre(todas, "M\xFAsica", "Nueva") : primero)) << asignaturaNueva;
    if (WEXITSTATUS(estado) != 0) break;
  }
  EXPECT_TRUE(cortada);
}

}  // namespace
}  // namespace vardes::intercambio
#endif
