// A school year from beginning to end through the windows: a new data folder
// imported from the exchange folder, its courses, students and their choices
// typed into the grids, the subjects of a course given their hours, the
// students placed into groups, and the export checked as the generator's import
// of the organizer's result reads it.
#include <map>
#include <set>

#include "organizer/tablas.h"
#include "platform/text.h"
#include "tests/organizer/apoyo/centro_grupos.h"
#include "tests/organizer/ui/prueba_ventanas.h"

namespace vardes::grupos::ui::prueba {
namespace {

using grupos::prueba::EscribirCentro;
using grupos::prueba::OpcionesCentro;
using grupos::prueba::RepartirEnGrupos;

class CursoCompletoTest : public VentanasPrueba {
 protected:
  // Rows of an exchange table, each as its fields' texts.
  std::vector<std::map<std::string, std::string>> Filas(const char* tabla, std::initializer_list<const char*> campos) {
    dbf::Table t(dbf::Table::resolve(vtemp / (std::string(tabla) + ".DBF")));
    std::vector<std::map<std::string, std::string>> filas;
    for (t.first(); !t.eof(); t.next()) {
      std::map<std::string, std::string> f;
      for (const char* c : campos) f[c] = t.row().asString(c);
      filas.push_back(f);
    }
    return filas;
  }

  void CrearCurso() {
    OpcionesCentro o;
    o.Cursos = 0;  // subject names and teachers, no courses or students yet
    EscribirCentro(vtemp, o);
    dialogos->ejecuciones.push_back(Pulsar("BImportar"));
    dialogos->textos.push_back(QString("2024-25"));
    Abrir().BSiguienteClick();
  }

  void Cursos() {
    RejillaGrupos* r = Rejilla("DBGridCursos");
    for (const char* curso : {"1", "2"}) {
      const int f = NuevaFila(r);
      Escribir(r, f, "ABREV", QString("E") + curso);
      Escribir(r, f, "TURNO", "D");
      Escribir(r, f, "NIVEL", "ESO");
      Escribir(r, f, "CURSO", curso);
      Escribir(r, f, "NGRUP", "2");
    }
    r->Modelo().Refrescar();                      // the grid shows the table again, as at its next paint
    r->setCurrentIndex(r->model()->index(0, 1));  // 1º ESO: the course to work on
  }

  void Alumnos() {
    RejillaGrupos* r = Rejilla("DBGridAlum");
    const std::vector<std::pair<QString, std::vector<QString>>> alumnos = {
        {"Núñez, Ana", {"LEN", "MAT", "FRA"}},  {"Pérez, Luis", {"LEN", "MAT", "TEC"}},
        {"García, Eva", {"MAT", "LEN", "FRA"}}, {"Sanz, Íñigo", {"LEN", "MAT", "REL"}},
        {"Abad, Marta", {"LEN", "MAT", "TEC"}}, {"Vidal, Pau", {"LEN", "MAT", "FRA"}}};
    int n = 0;
    for (const auto& [nombre, asignaturas] : alumnos) {
      const int f = NuevaFila(r);
      Escribir(r, f, "EXPED", QString::number(5000 + ++n));
      Escribir(r, f, "NOMBRE", nombre);
      for (std::size_t k = 0; k < asignaturas.size(); ++k)
        Escribir(r, f, Campo("ASIG", static_cast<int>(k + 1)), asignaturas[k]);
    }
  }

  void Asignaturas() {
    RejillaGrupos* opt = Rejilla("DBGridAsigCurOpt");
    RejillaGrupos* com = Rejilla("DBGridAsigCurCom");
    ASSERT_EQ(opt->model()->rowCount(), 3);  // FRA, REL, TEC
    ASSERT_EQ(com->model()->rowCount(), 2);  // LEN, MAT
    for (int f = 0; f < 3; ++f) Escribir(opt, f, "HORAS", "2");
    Escribir(com, 0, "HORAS", "4");
    Escribir(com, 1, "HORAS", "3.5");
  }
};

TEST_F(CursoCompletoTest, DeLaImportacionALaExportacion) {
  CrearCurso();
  EXPECT_EQ(dialogos->Textos(), std::vector<QString>{"Proceso terminado"});
  ASSERT_EQ(control->Estado().Paso, PasoCursos);
  const fs::path datos = programa.path() / "2024-25";
  EXPECT_EQ(control->Estado().CarpetaDatos, datos);
  Cursos();
  control->BSiguienteClick();
  ASSERT_EQ(control->Estado().Curso.TNC, "DESO1");
  ASSERT_EQ(Ventana()->objectName(), "TAlumForm");
  Alumnos();
  control->BSiguienteClick();
  ASSERT_EQ(Ventana()->objectName(), "TAsigCurForm");
  Asignaturas();
  control->BSiguienteClick();  // step 5: the types of the course
  EXPECT_EQ(control->Estado().Paso, PasoTipos);
  ASSERT_TRUE(Ventana());
  EXPECT_EQ(Ventana()->objectName(), "TTiposForm");
  control->IrA(PasoNomAsg);  // leaving step 5 writes its (empty) working copies back

  // The students are placed into groups and divisions as the automatic organizer leaves them.
  RepartirEnGrupos(datos);
  dialogos->ejecuciones.push_back(Pulsar("BOK"));
  Accion("MIExportar")->trigger();
  EXPECT_EQ(control->Estado().Paso, PasoAlumnos2);  // back to the students after the export
  EXPECT_EQ(dialogos->Textos(), std::vector<QString>{"Exportación terminada en la carpeta '" +
                                                     QString::fromStdString(vtemp.string()) + "'."});

  // What the generator's import of the organizer's result reads: for every type in
  // a group, the GRUPOST row whose TURNO + NIVEL + CURSO + GRUPO is its TNCG, and for
  // each of its subjects the hours in ASIGCURT of that level and course.
  const auto tipos = Filas("TIPGRUP", {"TNC", "TNCG", "ASIG1", "ASIG2", "ASIG3", "CON3"});
  const auto grupos = Filas("GRUPOST", {"TURNO", "NIVEL", "CURSO", "GRUPO", "ABREV"});
  const auto horas = Filas("ASIGCURT", {"NIVEL", "CURSO", "ASIG", "HORAS"});
  ASSERT_FALSE(tipos.empty());
  std::set<std::string> lineas;
  for (const auto& t : tipos) {
    const std::map<std::string, std::string>* grupo = nullptr;
    for (const auto& g : grupos)
      if (g.at("TURNO") + g.at("NIVEL") + g.at("CURSO") + g.at("GRUPO") == t.at("TNCG")) grupo = &g;
    ASSERT_TRUE(grupo) << t.at("TNCG");
    for (const char* slot : {"ASIG1", "ASIG2", "ASIG3"}) {
      std::string h;
      for (const auto& a : horas)
        if (a.at("NIVEL") == grupo->at("NIVEL") && a.at("CURSO") == grupo->at("CURSO") && a.at("ASIG") == t.at(slot))
          h = a.at("HORAS");
      ASSERT_FALSE(h.empty()) << t.at(slot);
      lineas.insert(grupo->at("ABREV") + " " + t.at(slot) + " " + dbf::encoding::numberText(std::stod(h)));
    }
  }
  EXPECT_TRUE(lineas.count("E1A LEN 4"));
  EXPECT_TRUE(lineas.count("E1B MAT 3.5"));
  EXPECT_TRUE(lineas.count("E1A FRA 2"));
  // The optional subjects share a connection of the course.
  const auto conexiones = Filas("CONEX", {"TNCCON"});
  ASSERT_FALSE(conexiones.empty());
  EXPECT_EQ(conexiones.front().at("TNCCON"), "DESO11");
  EXPECT_EQ(tipos.front().at("CON3"), "1");

  // The courses and the students went back to the exchange tables too.
  EXPECT_EQ(Filas("CURSOST", {"ABREV"}).size(), 2u);
  const auto alumnos = Filas("ALUMNOST", {"EXPED", "NOMBRE", "GRUPO", "DIV3", "NIVEL"});
  ASSERT_EQ(alumnos.size(), 6u);
  EXPECT_EQ(alumnos.front().at("NIVEL"), "ESO");
  EXPECT_FALSE(alumnos.front().at("GRUPO").empty());
  EXPECT_EQ(alumnos.front().at("DIV3"), "A");
  std::set<std::string> nombres;
  for (const auto& a : alumnos) nombres.insert(a.at("NOMBRE"));
  EXPECT_TRUE(nombres.count(text::utf8ToCp1252("Sanz, Íñigo")));
}

// A year whose exchange folder holds two teachers whose codes meet when cut and
// the groups of every course with the administration's keys: the import through
// its window says what it shortened; only the first course is organized; the
// export through its window leaves each teacher on its own row and keeps the
// groups of the other course and the keys of the first.
TEST_F(CursoCompletoTest, LaExportacionDevuelveCadaFilaASuSitio) {
  OpcionesCentro o;
  o.Cursos = 2;
  o.AlumnosPorCurso = 35;
  EscribirCentro(vtemp, o);
  auto anadir = [&](const char* tabla, const std::vector<std::pair<const char*, std::string>>& valores) {
    dbf::Table t(dbf::Table::resolve(vtemp / (std::string(tabla) + ".DBF")));
    t.append();
    for (const auto& [campo, valor] : valores) t.field(campo).setString(valor);
    t.post();
  };
  anadir("PROFT", {{"ABREV", "PACM"}, {"NOMBRE", "P\xE9rez Alonso, Carmen"}, {"DEPART", "Lengua"}});
  anadir("PROFT", {{"ABREV", "PACM1"}, {"NOMBRE", "Pardo Cid, Miguel"}, {"DEPART", "F\xEDsica"}});
  for (const char* curso : {"1", "2"})
    for (const char* letra : {"A", "B"})
      anadir("GRUPOST", {{"ABREV", std::string(curso) + "ESO" + letra},
                         {"TURNO", "D"},
                         {"NIVEL", "ESO"},
                         {"CURSO", curso},
                         {"GRUPO", letra},
                         {"CLAVE", std::string("Y") + curso + letra},
                         {"CLAVECURSO", std::string("C") + curso},
                         {"DESCRIP", std::string(curso) + "º ESO " + letra}});
  const auto profes = Filas("PROFT", {"ABREV", "NOMBRE", "DEPART"});
  const auto grupos = Filas("GRUPOST", {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "CLAVE", "CLAVECURSO", "DESCRIP"});

  dialogos->ejecuciones.push_back(Pulsar("BImportar"));
  dialogos->textos.push_back(QString("2024-25"));
  Abrir().BSiguienteClick();
  const std::vector<QString> textos = dialogos->Textos();
  ASSERT_EQ(textos.size(), 2u);
  EXPECT_TRUE(textos[0].contains("Profesores: PACM1 → PAC1.")) << textos[0].toStdString();
  EXPECT_EQ(textos[1], "Proceso terminado");

  // Only 1º ESO is organized.
  const fs::path datos = programa.path() / "2024-25";
  RepartirEnGrupos(datos);
  {
    dbf::Table t(dbf::Table::resolve(datos / "tipgrup.dbf"), dbf::OpenMode::Exclusive);
    for (t.first(); !t.eof();)
      if (t.row().asString("TNC") == "DESO2")
        t.deleteRow();
      else
        t.next();
    t.pack();
  }
  dialogos->ejecuciones.push_back(Pulsar("BOK"));
  Accion("MIExportar")->trigger();
  dialogos->Textos();
  EXPECT_EQ(Filas("PROFT", {"ABREV", "NOMBRE", "DEPART"}), profes);
  EXPECT_EQ(Filas("GRUPOST", {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "CLAVE", "CLAVECURSO", "DESCRIP"}), grupos);
}

}  // namespace
}  // namespace vardes::grupos::ui::prueba
