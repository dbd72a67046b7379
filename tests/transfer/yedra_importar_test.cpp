// The solution into Yedra XML: the document written beside the chosen file,
// the teachers' completeness loop, and the round trip of the fixture school
// (XML -> tables -> XML carries back every key the format holds).
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <map>
#include <set>

#include "platform/dbf/table.h"
#include "platform/text.h"
#include "tests/transfer/apoyo.h"
#include "transfer/common/tablas.h"

namespace vardes::transfer::prueba {
namespace {

const fs::path kXml = kFixtures / "yedra" / "horario.xml";

// A teacher's activity as written: nombre_dato -> text.
using Actividad = std::map<std::string, std::string>;

class YedraImportarTest : public ::testing::Test {
 protected:
  explicit YedraImportarTest(fs::path fuente = kXml) : fuente_(std::move(fuente)) {}
  void SetUp() override {
    fs::copy_file(fuente_, Entrada());
    ASSERT_EQ(yedra::ExportarYedra(Entrada(), io), Resultado::Hecho);
    io.informados.clear();
    // NOP lacks F_TOMAPOS: the dialog completes it unless a test says otherwise.
    io.completar = [](const fs::path& proft) {
      dbf::Table t(proft);
      for (t.first(); !t.eof(); t.next())
        if (t.field("F_TOMAPOS").asString().empty()) {
          t.edit();
          t.field("F_TOMAPOS").setString("01/09/2020");
          t.post();
        }
      return true;
    };
  }
  fs::path Entrada() const { return e.Raiz() / fuente_.filename(); }
  fs::path Salida() const { return yedra::ArchivoResultado(Entrada()); }
  Resultado Importar() { return yedra::ImportarYedra(Entrada(), io); }

  pugi::xml_node Bloque() {
    EXPECT_TRUE(
        salida.load_file(Salida().c_str(), pugi::parse_default | pugi::parse_declaration | pugi::parse_comments));
    return salida.child("SERVICIO").child("BLOQUE_DATOS");
  }
  pugi::xml_node Profesor(int n) {
    std::string seq = "HORARIO_REGULAR_PROFESOR_" + std::to_string(n);
    return Bloque()
        .find_child_by_attribute("grupo_datos", "seq", "HORARIOS_REGULARES")
        .find_child_by_attribute("grupo_datos", "seq", seq.c_str());
  }
  static Actividad Datos(pugi::xml_node n) {
    Actividad a;
    for (pugi::xml_node d : n.children("dato")) a[d.attribute("nombre_dato").value()] = d.text().get();
    return a;
  }
  std::vector<Actividad> Actividades(int profesor) {
    std::vector<Actividad> r;
    for (pugi::xml_node a : Profesor(profesor).children("grupo_datos")) r.push_back(Datos(a));
    return r;
  }

  fs::path fuente_;
  Entorno e;
  RespuestasYedra io;
  pugi::xml_document salida;
};

// The school's sessions as the generator would export them: teacher GLA
// teaches MAT to 1ºESOA on Monday at hours 1 and 3 (3 starts on the half
// hour), JPR an unplaced session and one in an hour with no period.
std::vector<Sesion> SolucionFixture() {
  return {{"MAT", "GLA", "1ºESOA", "AULA1", "", 1, 1.0, 1},          {"MAT", "GLA", "1ºESOA", "", "", 3, 2.5, 1},
          {"mat1", "GLA", "1ºESOB", "Laboratori", "600", 2, 2.0, 1}, {"LENGUACAST", "JPR", "2ºESOA", "", "", 0, 0, 1},
          {"LENGUACAST", "JPR", "2ºESOA", "", "", 5, 6.0, 1},        {"TEATRO", "GLA1", "1ºCEA", "", "", 4, 3.0, 1}};
}

TEST_F(YedraImportarTest, DocumentHasTheSchoolYearAndOneElementPerTeacher) {
  EscribirSoluc(e.Vtemp(), SolucionFixture());
  ASSERT_EQ(Importar(), Resultado::Hecho) << (io.avisos.empty() ? "" : io.avisos.back());
  EXPECT_EQ(io.informados.size(), 1u);
  pugi::xml_node raiz = Bloque().parent();
  EXPECT_STREQ(raiz.attribute("modulo").value(), "HORARIOS");
  EXPECT_STREQ(raiz.attribute("tipo").value(), "I");
  EXPECT_STREQ(raiz.attribute("autor").value(), "HORARIOS");
  EXPECT_EQ(std::string(raiz.attribute("fecha").value()).size(), 19u);  // dd/mm/yyyy hh:mm:ss
  // What preceded the root stays.
  EXPECT_EQ(salida.first_child().type(), pugi::node_declaration);
  EXPECT_EQ(salida.first_child().next_sibling().type(), pugi::node_comment);
  EXPECT_EQ(Datos(Bloque().find_child_by_attribute("grupo_datos", "seq", "ANNO_ACADEMICO")),
            (Actividad{{"C_ANNO", "2024"}}));
  pugi::xml_node regulares = Bloque().find_child_by_attribute("grupo_datos", "seq", "HORARIOS_REGULARES");
  EXPECT_STREQ(regulares.attribute("registros").value(), "4");
  // JPR: its unplaced session and the one in an hour without a period are
  // neither counted nor written.
  EXPECT_STREQ(Profesor(2).attribute("registros").value(), "0");
  // NOP teaches nothing: its two identifiers only.
  EXPECT_STREQ(Profesor(4).attribute("registros").value(), "0");
  EXPECT_EQ(Datos(Profesor(4)), (Actividad{{"X_EMPLEADO", "7004"}, {"F_TOMAPOS", "01/09/2020"}}));
  EXPECT_TRUE(Actividades(4).empty());
  EXPECT_STREQ(Profesor(1).attribute("registros").value(), "3");
  EXPECT_TRUE(Profesor(1).find_child_by_attribute("grupo_datos", "seq", "ACTIVIDAD_3"));
}

// Every value of an activity comes back from the Yedra file it started in.
TEST_F(YedraImportarTest, RoundTripCarriesTheYedraKeysBack) {
  EscribirSoluc(e.Vtemp(), SolucionFixture());
  ASSERT_EQ(Importar(), Resultado::Hecho);
  auto gla = Actividades(1);
  ASSERT_EQ(gla.size(), 3u);
  EXPECT_EQ(gla[0], (Actividad{{"N_DIASEMANA", "1"},
                               {"X_TRAMO", "T1"},
                               {"X_DEPENDENCIA", "AULA1"},
                               {"X_UNIDAD", "8001"},
                               {"X_OFERTAMATRIG", "1001"},
                               {"X_MATERIAOMG", "501"},
                               {"F_INICIO", "09/09/2024"},
                               {"F_FIN", "20/06/2025"},
                               {"N_HORINI", "510"},
                               {"N_HORFIN", "570"},
                               {"X_ACTIVIDAD", "513"}}));
  // Hour 2.5 starts in the second period (09:30-10:30).
  EXPECT_EQ(gla[1]["X_TRAMO"], "T2");
  EXPECT_EQ(gla[1]["N_DIASEMANA"], "3");
  EXPECT_EQ(gla[1]["N_HORINI"], "570");
  EXPECT_EQ(gla[1]["X_DEPENDENCIA"], "");
  // The session's own activity code wins over the subject's.
  EXPECT_EQ(gla[2]["X_ACTIVIDAD"], "600");
  EXPECT_EQ(gla[2]["X_MATERIAOMG"], "503");
  EXPECT_EQ(gla[2]["X_UNIDAD"], "8002");
  EXPECT_EQ(gla[2]["N_HORFIN"], "630");
  // Hour 6 has no period: left out and named.
  EXPECT_TRUE(Actividades(2).empty());
  EXPECT_NE(io.informados[0].find("No se han escrito 1 horas de clase:\n- LENGUACAST de 2ºESOA con JPR (día 5, hora "
                                  "6): ningún tramo de Yedra cubre la hora 6 de ese día"),
            std::string::npos)
      << io.informados[0];
  EXPECT_EQ(Datos(Profesor(3))["X_EMPLEADO"], "7003");
  EXPECT_EQ(Actividades(3)[0]["X_OFERTAMATRIG"], "9999");
  EXPECT_NE(io.informados[0].find("1 sesiones empiezan o acaban a media hora"), std::string::npos) << io.informados[0];
}

// A session whose subject line is not in ASIGT takes the offer from its group
// and the subject key from ASIGNOMT2.
TEST_F(YedraImportarTest, SubjectKeyFromTheOfferWhenTheLineIsMissing) {
  EscribirSoluc(e.Vtemp(), {{"MAT", "GLA", "2ºESOA", "", "", 2, 1, 1}, {"NADA", "GLA", "NINGUNO", "", "", 2, 3, 1}});
  dbf::Table::remove(e.Vtemp() / "ASIGT.DBF");
  EscribirTabla(e.Vtemp(), TablaAsigt(Herramienta::Yedra), 0, [](dbf::Table&, std::size_t) {});
  ASSERT_EQ(Importar(), Resultado::Hecho);
  auto gla = Actividades(1);
  EXPECT_EQ(gla[0]["X_OFERTAMATRIG"], "1002");
  EXPECT_EQ(gla[0]["X_MATERIAOMG"], "502");
  // A class of a group Yedra never sent goes without it: not written, named.
  EXPECT_EQ(gla.size(), 1u);
  ASSERT_EQ(io.informados.size(), 1u);
  EXPECT_NE(io.informados[0].find("No se han escrito 1 horas de clase:\n- NADA de NINGUNO con GLA"), std::string::npos)
      << io.informados[0];
}

// After the school renames a group, a subject or a room in the generator,
// its export adds the new code to the exchange tables without Yedra's key: a
// class of that group or subject is not written, a class in that room is
// written without it, and each is named. The rest go with their keys.
TEST_F(YedraImportarTest, ClassesWithoutTheirYedraKeysAreNamed) {
  // The generator's export: each new code a row of its own, without a key.
  auto anadir = [&](const char* tabla, std::vector<std::pair<const char*, std::string>> campos) {
    dbf::Table t(e.Vtemp() / tabla);
    t.append();
    for (const auto& [c, v] : campos) t.field(c).setString(text::utf8ToCp1252(v));
    t.post();
  };
  anadir("GRUPOST.DBF", {{"ABREV", "1ºESOX"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "A"}});
  anadir("ASIGNOMT.DBF", {{"COD", "MATX"}, {"NOMBRE", "Matemáticas"}});
  anadir("AULAT.DBF", {{"ABREV", "AULAX"}, {"NOMBRE", "Aula 1"}});
  EscribirSoluc(e.Vtemp(), {{"MAT", "GLA", "1ºESOA", "AULA1", "", 1, 1, 1},
                            {"MAT", "GLA", "1ºESOX", "AULA1", "", 1, 2, 1},
                            {"MATX", "GLA", "1ºESOA", "AULA1", "", 1, 3, 1},
                            {"MAT", "GLA", "1ºESOA", "AULAX", "", 2, 1, 1}});
  ASSERT_EQ(Importar(), Resultado::Hecho) << (io.avisos.empty() ? "" : io.avisos.back());
  const auto gla = Actividades(1);
  ASSERT_EQ(gla.size(), 2u);
  for (const Actividad& a : gla) {
    EXPECT_EQ(a.at("X_UNIDAD"), "8001");
    EXPECT_EQ(a.at("X_MATERIAOMG"), "501");
  }
  EXPECT_EQ(gla[0].at("X_DEPENDENCIA"), "AULA1");
  EXPECT_EQ(gla[1].at("X_DEPENDENCIA"), "");
  ASSERT_EQ(io.informados.size(), 1u);
  const std::string& fin = io.informados[0];
  EXPECT_NE(fin.find("No se han escrito 2 horas de clase:"), std::string::npos) << fin;
  EXPECT_NE(fin.find("- MAT de 1ºESOX con GLA (día 1, hora 2): el grupo no tiene clave de Yedra"), std::string::npos)
      << fin;
  EXPECT_NE(fin.find("- MATX de 1ºESOA con GLA (día 1, hora 3): la asignatura no tiene clave de materia de Yedra"),
            std::string::npos)
      << fin;
  EXPECT_NE(fin.find("Se han escrito sin su dependencia 1 horas de clase"), std::string::npos) << fin;
  EXPECT_NE(fin.find("- MAT de 1ºESOA con GLA (día 2, hora 1): el aula AULAX no tiene clave de Yedra"),
            std::string::npos)
      << fin;
}

TEST_F(YedraImportarTest, IncompleteTeachersAfterTheDialogStopTheRun) {
  EscribirSoluc(e.Vtemp(), SolucionFixture());
  io.completar = [](const fs::path&) { return false; };
  EXPECT_EQ(Importar(), Resultado::Incompleto);
  EXPECT_EQ(io.dialogosProfesores, 1);
  ASSERT_EQ(io.avisos.size(), 1u);
  EXPECT_EQ(io.avisos[0].rfind("¡Atención! Sigue habiendo algún Profesor sin todos los DATOS.", 0), 0u);
  EXPECT_FALSE(fs::exists(Salida()));
}

TEST_F(YedraImportarTest, CompleteTeachersNeedNoDialog) {
  EscribirSoluc(e.Vtemp(), SolucionFixture());
  ASSERT_EQ(Importar(), Resultado::Hecho);
  EXPECT_EQ(io.dialogosProfesores, 1);
  ASSERT_EQ(Importar(), Resultado::Hecho);
  EXPECT_EQ(io.dialogosProfesores, 1);
}

TEST_F(YedraImportarTest, MissingInputsStopBeforeAnythingIsWritten) {
  EscribirSoluc(e.Vtemp(), SolucionFixture());
  EXPECT_EQ(yedra::ImportarYedra(e.Raiz() / "otro.xml", io), Resultado::FaltaEntrada);
  EXPECT_EQ(io.avisos.back(), "No existe archivo");
  fs::rename(e.Vtemp() / "PERIODOS.DBF", e.Raiz() / "PERIODOS.DBF");
  EXPECT_EQ(Importar(), Resultado::FaltaTabla);
  EXPECT_EQ(io.avisos.back(), "ATENCIÓN - PERIODOS.DBF No encontrado - Importe de nuevo XML de YEDRA.");
  fs::rename(e.Raiz() / "PERIODOS.DBF", e.Vtemp() / "PERIODOS.DBF");
  fs::remove(e.Vtemp() / "SOLUC.DBF");
  EXPECT_EQ(Importar(), Resultado::EntradaErronea);
  EXPECT_NE(io.avisos.back().find("Falta la tabla «SOLUC.DBF»"), std::string::npos);
  EXPECT_EQ(io.dialogosProfesores, 0);
  EXPECT_FALSE(fs::exists(Salida()));
}

// One activity per class hour a session books: as many as whole hours it
// lasts, from the period of the hour it starts in; one shorter than an hour
// goes to the period it falls in.
TEST_F(YedraImportarTest, HalfHourSessionsBookNoMoreClassHoursThanTheyLast) {
  EscribirSoluc(e.Vtemp(), {{"MAT", "GLA", "1ºESOA", "", "", 1, 2.5, 0.5},
                            {"MAT", "GLA", "1ºESOA", "", "", 1, 3.5, 1},
                            {"MAT", "GLA", "1ºESOA", "", "", 2, 1.5, 1.5},
                            {"MAT", "GLA", "1ºESOA", "", "", 3, 1, 2}});
  ASSERT_EQ(Importar(), Resultado::Hecho) << (io.avisos.empty() ? "" : io.avisos.back());
  std::map<std::string, std::string> tramos;  // DIHO -> CODDIHO
  for (const auto& f : Filas(e.Vtemp() / "DIASHORAST.DBF", {"DIHO", "CODDIHO"})) tramos[f[0]] = f[1];
  std::vector<std::string> escritos, esperados;
  for (const Actividad& a : Actividades(1)) escritos.push_back(a.at("X_TRAMO"));
  for (const char* diho : {"12", "13", "21", "31", "32"}) esperados.push_back(tramos[diho]);
  EXPECT_EQ(escritos, esperados);
  EXPECT_STREQ(Profesor(1).attribute("registros").value(), "5");
  const std::string& m = io.informados.at(0);
  EXPECT_EQ(m.find("No se han escrito"), std::string::npos) << m;
  // The half-hour one simply takes its period; the other two are named.
  EXPECT_NE(m.find("2 sesiones empiezan o acaban a media hora"), std::string::npos) << m;
}

TEST_F(YedraImportarTest, NumbersOutOfTheWeekRefuseTheTable) {
  EscribirSoluc(e.Vtemp(), {{"MAT", "GLA", "1ºESOA", "", "", 1, 1, 1}, {"MAT", "GLA", "1ºESOA", "", "", 1, 1e14, 1}});
  EXPECT_EQ(Importar(), Resultado::EntradaErronea);
  EXPECT_NE(io.avisos.back().find("La tabla «SOLUC.DBF», fila 2: el campo HORA vale «100000000000000"),
            std::string::npos)
      << io.avisos.back();
  EXPECT_FALSE(fs::exists(Salida()));
}

// Exchange tables of the XADE tool lack F_TOMAPOS, MATERIA and OFERTAMATRI.
TEST_F(YedraImportarTest, TablesOfTheOtherToolAreRefusedByField) {
  EscribirSoluc(e.Vtemp(), SolucionFixture());
  EscribirTabla(e.Vtemp(), TablaProft(Herramienta::Xade), 0, [](dbf::Table&, std::size_t) {});
  EXPECT_EQ(Importar(), Resultado::EntradaErronea);
  EXPECT_NE(io.avisos.back().find("«PROFT.DBF» de la carpeta de intercambio no tiene el campo F_TOMAPOS"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(Salida()));
}

// The written file keeps the encoding the chosen file declares.
TEST_F(YedraImportarTest, OutputKeepsTheDeclaredEncoding) {
  EscribirSoluc(e.Vtemp(), SolucionFixture());
  std::string x = test::readFileBytes(kXml);
  x.replace(x.find("UTF-8"), 5, "ISO-8859-1");
  test::writeFileBytes(Entrada(), text::utf8ToCp1252(x));
  ASSERT_EQ(Importar(), Resultado::Hecho);
  std::string bytes = test::readFileBytes(Salida());
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", 0), 0u);
  EXPECT_NE(bytes.find(text::utf8ToCp1252("Exportación")), std::string::npos);
  EXPECT_EQ(text::firstInvalidUtf8(bytes) == std::string::npos, false);
}

// The school of seven periods a day: a half-hour recess and its guard share
// the fourth (both start at 11:00).
class YedraRecreoTest : public YedraImportarTest {
 protected:
  YedraRecreoTest() : YedraImportarTest(kFixtures / "yedra" / "recreo.xml") {}
  // The periods written for a teacher, in order.
  std::vector<std::string> Tramos(int profesor) {
    std::vector<std::string> r;
    for (const Actividad& a : Actividades(profesor)) r.push_back(a.at("X_TRAMO"));
    return r;
  }
};

// A session goes to the Yedra period that covers its time, half hours
// included: the teacher's recess guard of half an hour goes to the recess;
// only a class hour that no period covers is left out, and named.
TEST_F(YedraRecreoTest, ShortSessionsGoToThePeriodThatCoversThem) {
  const struct {
    Sesion sesion;
    std::vector<std::string> tramos;
  } casos[] = {
      {{"GUARDIAREC", "SOB", "", "", "", 1, 4, 0.5}, {"TRREC"}},
      {{"GUARDIAREC", "SOB", "", "", "", 2, 4.5, 0.5}, {"TRREC"}},
      {{"MATEMATICA", "SOB", "1ºESOA", "", "", 3, 1.5, 0.5}, {"TR1"}},
      {{"MATEMATICA", "SOB", "1ºESOA", "", "", 3, 3.5, 1}, {"TR3"}},
      {{"MATEMATICA", "SOB", "1ºESOA", "", "", 4, 6.5, 1.5}, {"TR5"}},
      {{"MATEMATICA", "SOB", "1ºESOA", "", "", 5, 7, 2}, {"TR6"}},
  };
  for (const auto& c : casos) {
    io.informados.clear();
    EscribirSoluc(e.Vtemp(), {c.sesion});
    ASSERT_EQ(Importar(), Resultado::Hecho) << c.sesion.hora << (io.avisos.empty() ? "" : io.avisos.back());
    EXPECT_EQ(Tramos(3), c.tramos) << c.sesion.dia;
  }
  const Actividad guardia = (EscribirSoluc(e.Vtemp(), {casos[0].sesion}), Importar(), Actividades(3).at(0));
  EXPECT_EQ(guardia.at("N_HORINI"), "660");
  EXPECT_EQ(guardia.at("N_HORFIN"), "690");
  EXPECT_EQ(guardia.at("X_ACTIVIDAD"), "GUARDIAREC");
  // The eighth hour of day 5 has no period.
  EscribirSoluc(e.Vtemp(), {casos[5].sesion});
  ASSERT_EQ(Importar(), Resultado::Hecho);
  EXPECT_NE(io.informados.back().find("No se han escrito 1 horas de clase:\n- MATEMATICA de 1ºESOA con SOB (día 5, "
                                      "hora 7): ningún tramo de Yedra cubre la hora 8 de ese día"),
            std::string::npos)
      << io.informados.back();
}

// A class (a session of a group) of an hour or more never goes to the
// half-hour recess: that class hour is left out and named. The guards, which
// have no group, and what lasts no more than the recess go there.
TEST_F(YedraRecreoTest, RecreoImportadoSoloRecibeGuardias) {
  const std::string corto = "cae en el tramo TRREC (11:00 a 11:30), más corto que una hora de clase";
  const struct {
    Sesion sesion;
    std::vector<std::string> tramos;
    std::string omitida;  // the reason named, when a class hour is left out
  } casos[] = {
      {{"MATEMATICA", "SOB", "1ºESOA", "", "", 1, 4, 1},
       {},
       "- MATEMATICA de 1ºESOA con SOB (día 1, hora 4): la hora 4 " + corto},
      {{"MATEMATICA", "SOB", "1ºESOA", "", "", 2, 3, 2}, {"TR3"}, "(día 2, hora 3): la hora 4 " + corto},
      {{"MATEMATICA", "SOB", "1ºESOA", "", "", 3, 3.5, 1.5}, {"TR3"}, ""},
      {{"MATEMATICA", "SOB", "1ºESOA", "", "", 4, 5, 1}, {"TR4"}, ""},
      {{"MATEMATICA", "SOB", "1ºESOA", "", "", 5, 4, 0.5}, {"TRREC"}, ""},
      {{"GUARDIAREC", "SOB", "", "", "", 1, 4, 1}, {"TRREC"}, ""},
      {{"GUARDIAREC", "SOB", "", "", "", 2, 4.5, 0.5}, {"TRREC"}, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.sesion.asig + " " + std::to_string(c.sesion.dia));
    io.informados.clear();
    io.avisos.clear();
    fs::remove(Salida());
    EscribirSoluc(e.Vtemp(), {c.sesion, {"LENGUACAST", "SOB", "1ºESOB", "", "", 6, 1, 1}});
    ASSERT_EQ(Importar(), Resultado::Hecho) << (io.avisos.empty() ? "" : io.avisos.back());
    std::vector<std::string> tramos = Tramos(3);
    ASSERT_FALSE(tramos.empty());
    EXPECT_EQ(tramos.back(), "TR1");  // the other session
    tramos.pop_back();
    EXPECT_EQ(tramos, c.tramos);
    const std::string& m = io.informados.at(0);
    if (c.omitida.empty())
      EXPECT_EQ(m.find("No se han escrito"), std::string::npos) << m;
    else
      EXPECT_NE(m.find(c.omitida), std::string::npos) << m;
  }
}

// A data set with half hours writes each half hour of a session as a row of
// its own: the rows that follow each other are one session again, and each
// class hour gets one activity.
TEST_F(YedraRecreoTest, HalfHourRowsOfOneSessionAreJoined) {
  EscribirSoluc(e.Vtemp(), {{"MATEMATICA", "SOB", "1ºESOA", "AULA101", "", 1, 2, 0.5},
                            {"GUARDIAREC", "SOB", "", "", "", 1, 4, 0.5},
                            {"MATEMATICA", "SOB", "1ºESOA", "AULA101", "", 1, 2.5, 0.5},
                            {"MATEMATICA", "SOB", "1ºESOA", "AULA101", "", 2, 5, 0.5},
                            {"MATEMATICA", "SOB", "1ºESOA", "AULA101", "", 2, 5.5, 0.5},
                            {"MATEMATICA", "SOB", "1ºESOA", "AULA101", "", 2, 6, 0.5},
                            {"MATEMATICA", "SOB", "1ºESOA", "AULA101", "", 2, 6.5, 0.5},
                            // Another group at the next half hour is another session.
                            {"MATEMATICA", "SOB", "1ºESOB", "AULA101", "", 1, 3, 0.5},
                            {"MATEMATICA", "SOB", "1ºESOB", "AULA101", "", 1, 3.5, 0.5}});
  ASSERT_EQ(Importar(), Resultado::Hecho) << (io.avisos.empty() ? "" : io.avisos.back());
  EXPECT_EQ(Tramos(3), (std::vector<std::string>{"TR2", "TRREC", "TR4", "TR5", "TR3"}));
  EXPECT_EQ(io.informados.at(0), "Proceso finalizado");
}

// Lines without a teacher (as the Yedra import gives them) are named with
// why they cannot go to Yedra; when no session can, no file is written and
// the run is no success.
TEST_F(YedraRecreoTest, SessionsWithoutATeacherAreNamedAndAnEmptyResultRefused) {
  EscribirSoluc(e.Vtemp(), {{"MATEMATICA", "", "1ºESOA", "", "", 1, 1, 1},
                            {"LENGUACAST", "NADIE", "1ºESOB", "", "", 2, 2, 1},
                            {"MATEMATICA", "SOB", "2ºESOA", "", "", 1, 2, 1}});
  ASSERT_EQ(Importar(), Resultado::Hecho);
  EXPECT_EQ(Tramos(3), std::vector<std::string>{"TR2"});
  const std::string& m = io.informados.at(0);
  EXPECT_NE(m.find("No se han escrito 2 horas de clase:\n- MATEMATICA de 1ºESOA sin profesor (día 1, hora 1): Yedra "
                   "guarda el horario de cada profesor\n- LENGUACAST de 1ºESOB con NADIE (día 2, hora 2): el profesor "
                   "no está en PROFT.DBF"),
            std::string::npos)
      << m;

  fs::remove(Salida());
  EscribirSoluc(e.Vtemp(), {{"MATEMATICA", "", "1ºESOA", "", "", 1, 1, 1},
                            {"LENGUACAST", "", "1ºESOB", "", "", 2, 2, 1},
                            {"TECNOLOGIA", "", "2ºESOA", "", "", 0, 0, 1}});
  EXPECT_EQ(Importar(), Resultado::EntradaErronea);
  EXPECT_FALSE(fs::exists(Salida()));
  ASSERT_FALSE(io.avisos.empty());
  EXPECT_EQ(io.avisos.back().rfind("No se ha escrito «ResultadoVardesrecreo.xml»: ninguna de las 2 sesiones colocadas "
                                   "de SOLUC.DBF se puede pasar a Yedra.\n\nNo se han escrito 2 horas de clase:",
                                   0),
            0u)
      << io.avisos.back();
}

// Out and back through Yedra with values at their limits: every key Yedra
// sent comes back as it came, for every kind of record (rooms whose keys are
// long, repeated, blank or alike but for letter case; employee keys of 1 to
// 20 characters; a long group key; subjects of one name whose codes share
// their first ten characters, and codes alike but for letter case), an
// activity code SOLUC.DBF cuts to four characters goes back whole, and one
// the cut leaves ambiguous is named, not sent.
class IdaYVueltaIntercambios : public YedraImportarTest {
 protected:
  void SetUp() override {
    std::string xml = test::readFileBytes(kXml);
    auto insertar = [&](const std::string& tras, const std::string& registros) {
      const auto p = xml.find(tras);
      ASSERT_NE(p, std::string::npos) << tras;
      xml.insert(p + tras.size(), registros);
    };
    auto registro = [](const std::vector<std::string>& datos) {
      std::string r = "<grupo_datos>";
      for (const std::string& d : datos) r += "<dato>" + d + "</dato>";
      return r + "</grupo_datos>\n";
    };
    std::string materias, empleados, dependencias;
    for (const auto& m : kMaterias) materias += registro({m.oferta, m.clave, m.nombre, m.codigo, "60"});
    for (std::size_t i = 0; i < kEmpleados.size(); ++i)
      empleados += registro({kEmpleados[i], "01/09/2020", "Lengua", "Clave", std::to_string(i + 1), "Prueba", ""});
    for (const auto& [clave, nombre] : kDependencias) dependencias += registro({clave, nombre});
    insertar("<grupo_datos seq=\"MATERIAS\">\n", materias);
    insertar("<grupo_datos seq=\"EMPLEADOS\">\n", empleados);
    insertar("<grupo_datos seq=\"DEPENDENCIAS\">\n", dependencias);
    insertar("<grupo_datos seq=\"UNIDADES\">\n", registro({kUnidadLarga, "1º ESO Z", "1001"}));
    insertar("<grupo_datos seq=\"ACTIVIDADES\">\n",
             registro({"5", "GUARDIAREC", "Guardia de recreo"}) + registro({"6", "GARDARECREO1", "Garda primeira"}) +
                 registro({"7", "GARDARECREO2", "Garda segunda"}) + registro({"8", "52001", "Vigilancia"}) +
                 registro({"9", "52002", "Biblioteca"}));
    fs::create_directories(e.Raiz() / "fuente");
    fuente_ = e.Raiz() / "fuente" / "limites.xml";
    test::writeFileBytes(fuente_, xml);
    YedraImportarTest::SetUp();
  }

  struct Materia {
    std::string oferta, clave, nombre, codigo;
  };
  // Offers 560 and 561 are two subjects of one name whose codes share their
  // first ten characters; 562 is a later offer of the second.
  const std::vector<Materia> kMaterias = {
      {"1001", "560", "Matemáticas avanzadas", "MATEMATICASESO"},
      {"1002", "561", "Matemáticas avanzadas", "MATEMATICASBAC"},
      {"9999", "562", "Matemáticas avanzadas", "MATEMATICASBAC"},
      {"1001", "570", "Religión", "rel"},
      {"1001", "571", "Religión católica", "REL"},
      {"1001", "572", "Física", "F"},
      {"1001", "573", "Química", "QUIM"},
      {"1001", "574", "Biología", "BIOLO"},
      {"1001", "575", "Historia I", "HISTORIA1"},
      {"1001", "576", "Latín y griego", "LATINGRIEGO"},
      {"1001", "577", "Economía de la empresa", "ECONOMIAEMPRESA2BAC0"},
  };
  const std::vector<std::string> kEmpleados = {"1",         "1234",        "12345",
                                               "123456789", "12345678901", "12345678901234567890"};
  const std::vector<std::pair<std::string, std::string>> kDependencias = {{"LAB-QUIMICA1", "Laboratorio de química"},
                                                                          {"TALLER", "Taller de tecnología"},
                                                                          {"TALLER", "Taller de plástica"},
                                                                          {"", "Biblioteca"},
                                                                          {"A103", "Aula 103"},
                                                                          {"a103", "Aula 103 bis"},
                                                                          {"AULA GRANDE", "Aula grande"}};
  const std::string kUnidadLarga = "UNIDAD0000000123";
};

TEST_F(IdaYVueltaIntercambios, CadaClaveDeYedraVuelveComoVino) {
  const auto aulas = Filas(e.Vtemp() / "AULAT.DBF", {"ABREV"});
  const auto profes = Filas(e.Vtemp() / "PROFT.DBF", {"ABREV", "X_EMPLEADO"});
  const auto grupos = Filas(e.Vtemp() / "GRUPOST.DBF", {"ABREV", "CLAVE", "CLAVECURSO"});
  const auto lineas = Filas(e.Vtemp() / "ASIGT.DBF", {"CASIG", "CGRUP", "CLAVE"});
  // Codes and abbreviations unique in their tables, in any letter case.
  for (const auto& [tabla, campo] : std::vector<std::pair<const char*, const char*>>{
           {"ASIGNOMT.DBF", "COD"}, {"ASIGNOMT.DBF", "CODLARGO"}, {"AULAT.DBF", "ABREV"}, {"GRUPOST.DBF", "ABREV"}}) {
    std::set<std::string> vistos;
    for (const auto& f : Filas(e.Vtemp() / tabla, {campo}))
      EXPECT_TRUE(vistos.insert(text::toUpper1252(text::utf8ToCp1252(f[0]))).second) << tabla << " " << f[0];
  }
  // A later offer of a subject belongs to that subject, found by its whole code.
  std::map<std::string, std::string> asignaturaDe;
  for (const auto& f : Filas(e.Vtemp() / "ASIGNOMT2.DBF", {"MATERIA", "COD"})) asignaturaDe[f[0]] = f[1];
  EXPECT_EQ(asignaturaDe["562"], asignaturaDe["561"]);
  EXPECT_NE(asignaturaDe["561"], asignaturaDe["560"]);
  // GLA (the first teacher) has a class in every room, JPR one in every
  // subject line of its offers, every teacher one, and two activities.
  std::vector<Sesion> sesiones;
  const std::string gla = profes[0][0], jpr = profes[1][0];
  for (std::size_t i = 0; i < aulas.size(); ++i)
    sesiones.push_back({"MAT", gla, "1ºESOA", aulas[i][0], "", static_cast<int>(1 + i / 3), 1.0 + double(i % 3), 1});
  std::vector<std::string> claves;  // the subject key each of JPR's classes must come back with
  for (const auto& l : lineas)
    for (const Materia& m : kMaterias)
      if (l[2] == m.clave) {
        sesiones.push_back(
            {l[0], jpr, l[1], "", "", static_cast<int>(1 + claves.size() / 3 % 7), 1.0 + double(claves.size() % 3), 1});
        claves.push_back(m.clave);
      }
  for (std::size_t p = 2; p < profes.size(); ++p) sesiones.push_back({"MAT", profes[p][0], "1ºESOA", "", "", 7, 1, 1});
  std::string unidadLarga;
  for (const auto& g : grupos)
    if (g[1] == kUnidadLarga) unidadLarga = g[0];
  ASSERT_FALSE(unidadLarga.empty());
  sesiones.push_back({"MAT", profes[2][0], unidadLarga, "", "GUAR", 6, 1, 1});
  sesiones.push_back({"MAT", profes[2][0], unidadLarga, "", "GARD", 6, 2, 1});
  // Guards of activities whose codes share their first four characters, each
  // a session of its own activity.
  std::map<std::string, std::string> codDe;  // whole activity code -> its ASIGNOMT code
  for (const auto& f : Filas(e.Vtemp() / "ASIGNOMT.DBF", {"COD", "CODTAREA"}))
    if (!f[1].empty()) codDe[f[1]] = f[0];
  const std::vector<std::string> guardias = {"GARDARECREO1", "GARDARECREO2", "52001", "52002"};
  for (std::size_t g = 0; g < guardias.size(); ++g)
    sesiones.push_back({codDe.at(guardias[g]), profes[3][0], "", "", guardias[g].substr(0, 4),
                        5 - static_cast<int>(g / 3), 1.0 + static_cast<double>(g % 3), 1});
  EscribirSoluc(e.Vtemp(), sesiones);
  ASSERT_EQ(Importar(), Resultado::Hecho) << (io.avisos.empty() ? "" : io.avisos.back());

  // Rooms: each as Yedra keyed it, a blank key blank.
  const std::vector<Actividad> deGla = Actividades(1);
  ASSERT_EQ(deGla.size(), aulas.size());
  std::vector<std::string> enviadas;
  for (const auto& [clave, nombre] :
       std::vector<std::pair<std::string, std::string>>(kDependencias.begin(), kDependencias.end()))
    enviadas.push_back(clave);
  for (const char* fijas : {"AULA1", "", "GIMNASIOCUBI", "aula1"}) enviadas.push_back(fijas);
  std::vector<std::string> vueltas;
  for (const Actividad& a : deGla) vueltas.push_back(a.at("X_DEPENDENCIA"));
  EXPECT_EQ(vueltas, enviadas);
  // Subjects: each class back on its own subject and offer.
  const std::vector<Actividad> deJpr = Actividades(2);
  ASSERT_EQ(deJpr.size(), claves.size());
  for (std::size_t i = 0; i < claves.size(); ++i) EXPECT_EQ(deJpr[i].at("X_MATERIAOMG"), claves[i]) << i;
  // Teachers: every employee key whole.
  std::set<std::string> empleados;
  for (std::size_t p = 0; p < profes.size(); ++p)
    empleados.insert(Datos(Profesor(static_cast<int>(p + 1))).at("X_EMPLEADO"));
  for (const std::string& k : kEmpleados) EXPECT_TRUE(empleados.count(k)) << k;
  // The long group key whole; GUAR is GUARDIAREC; GARD begins two activities.
  std::vector<Actividad> tercero = Actividades(3);
  ASSERT_EQ(tercero.size(), 2u);  // its MAT class and the guard; the ambiguous one left out
  EXPECT_EQ(tercero[1].at("X_UNIDAD"), kUnidadLarga);
  EXPECT_EQ(tercero[1].at("X_ACTIVIDAD"), "GUARDIAREC");
  ASSERT_EQ(io.informados.size(), 1u);
  EXPECT_NE(io.informados[0].find("su actividad llega cortada («GARD»"), std::string::npos) << io.informados[0];
  // Each guard goes with its own activity's whole code.
  std::vector<std::string> actividades;
  for (const Actividad& a : Actividades(4))
    if (a.at("X_UNIDAD").empty()) actividades.push_back(a.at("X_ACTIVIDAD"));
  EXPECT_EQ(actividades, guardias);
}

// XADE rooms alike but for letter case: each room keeps its own code as its
// abbreviation, a later twin gets one no room's code is, and the twin is
// named; a teacher's or room's name longer than the tables keep is named.
TEST_F(IdaYVueltaIntercambios, CadaAulaDeXadeGuardaSuAbreviatura) {
  const fs::path csv = e.Raiz() / "csv";
  fs::copy(kFixtures / "xade", csv);
  const std::string largo(90, 'x');
  test::writeFileBytes(csv / "aulasCentro.csv", test::readFileBytes(csv / "aulasCentro.csv") +
                                                    "\"A102\",\"Aula 102\"\r\n\"A103\",\"" + largo + "\"\r\n");
  RespuestasXade x;
  ASSERT_EQ(ExportarXadeFixture(x, csv), Resultado::Hecho);
  std::set<std::string> vistos;
  for (const auto& f : Filas(e.Vtemp() / "AULAT.DBF", {"ABREV", "CODAULA"})) {
    EXPECT_TRUE(vistos.insert(text::toUpper1252(text::utf8ToCp1252(f[0]))).second) << f[0];
    if (f[1] != "a101") {
      EXPECT_EQ(f[0], f[1]);
    }
  }
  ASSERT_FALSE(x.informados.empty());
  // a102 and a103 are A102's and A103's own, in other letter case.
  EXPECT_NE(x.informados[0].find("a101 → a104 (aula)"), std::string::npos) << x.informados[0];
  EXPECT_NE(x.informados[0].find(largo + " → " + largo.substr(0, 80) + " (aula)"), std::string::npos)
      << x.informados[0];
}

}  // namespace
}  // namespace vardes::transfer::prueba
