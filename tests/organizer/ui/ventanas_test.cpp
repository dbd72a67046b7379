// The organizer's windows through their named components: navigation and guards,
// the data window (selection, refusal of damaged folders, conversion, import),
// the grids' windows and their buttons, the row commands, "Salvar datos como",
// the export and the student lists.
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QtTest/QTest>
#include <chrono>
#include <filesystem>
#include <functional>

#include "organizer/carpetas.h"
#include "organizer/conversion.h"
#include "organizer/exportar.h"
#include "organizer/importar.h"
#include "organizer/listados.h"
#include "organizer/tablas.h"
#include "organizer/ui/alum_form.h"
#include "organizer/ui/espera_form.h"
#include "organizer/ui/impresion_listado.h"
#include "organizer/ui/trasladar_form.h"
#include "platform/text.h"
#include "tests/organizer/apoyo/centro_grupos.h"
#include "tests/organizer/prueba_curso.h"
#include "tests/organizer/prueba_grupos.h"
#include "tests/organizer/ui/prueba_ventanas.h"

namespace vardes::grupos::ui::prueba {
namespace {

using grupos::prueba::Anadir;
using grupos::prueba::Columna;
using grupos::prueba::Contenido;
using V = std::vector<QString>;

// A program folder with a small school year already imported and placed into groups.
class VentanasTest : public VentanasPrueba {
 protected:
  void SetUp() override {
    VentanasPrueba::SetUp();
    grupos::prueba::OpcionesCentro o;
    o.Cursos = 2;
    o.AlumnosPorCurso = 35;
    grupos::prueba::EscribirCentro(vtemp, o);
    ImportarDatos(vtemp, datos);
    grupos::prueba::RepartirEnGrupos(datos);
  }
  // The main window with the year open and a course chosen, at the given step.
  TControlaForm& AbrirEn(int paso, const std::string& tnc = "DESO1") {
    Abrir().CambiarCarpeta(datos);
    control->Estado().Curso = {"D", "ESO", "1", tnc};
    control->IrA(paso);
    return *control;
  }
  // The data window's selection of a folder of the list, answered by the script.
  void Seleccionar(const QString& nombre) {
    dialogos->ejecuciones.push_back([nombre, this](QDialog* d) {
      dialogos->ejecuciones.push_front([nombre](QDialog* lista) {
        auto* l = lista->findChild<QListWidget*>("ListBox1");
        const auto encontrados = l->findItems(nombre, Qt::MatchExactly);
        EXPECT_EQ(encontrados.size(), 1) << nombre.toStdString();
        if (!encontrados.isEmpty()) l->setCurrentItem(encontrados.front());
        return static_cast<int>(QDialog::Accepted);
      });
      return Pulsar("BSelec")(d);
    });
  }

  fs::path datos = programa.path() / "2024-25";
};

TEST_F(VentanasTest, SinCarpetaSiguienteAbreLosDatosYSeQuedaEnElPasoUno) {
  Abrir().BSiguienteClick();  // the data window is cancelled
  EXPECT_EQ(control->Estado().Paso, PasoDatos);
  EXPECT_EQ(Ventana(), nullptr);
  EXPECT_LT(control->height(), 100);  // only the strip shows
  control->IrA(PasoProfes);
  EXPECT_EQ(dialogos->Textos(), V{"Antes de continuar debe importar o seleccionar una carpeta de datos"});
  EXPECT_EQ(control->Estado().Paso, PasoDatos);
}

// The "Ir a ..." menu opens under its button; the data window names no folder
// while none is open.
TEST_F(VentanasTest, ElMenuIrAAbreBajoSuBotonYLosDatosSinCarpetaNoMuestranCorchetes) {
  TControlaForm& c = Abrir();
  c.show();
  c.move(300, 200);
  auto* boton = c.findChild<QPushButton*>("BIrA");
  auto* menu = c.findChild<QMenu*>("PopupMenuControla");
  ASSERT_TRUE(boton && menu);
  boton->click();
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(menu->pos(), boton->mapToGlobal(QPoint(0, boton->height())));
  menu->hide();
  QString titulo;
  dialogos->ejecuciones.push_back([&titulo](QDialog* d) {
    d->show();
    titulo = d->windowTitle();
    return static_cast<int>(QDialog::Rejected);
  });
  c.IrA(PasoDatos);
  EXPECT_EQ(titulo, "Datos");
}

TEST_F(VentanasTest, LasGuardasLlevanALosDatosOALosCursos) {
  Abrir().BSiguienteClick();  // step 1, cancelled without a folder
  control->BAnteriorClick();  // the introduction needs a data folder too
  EXPECT_EQ(dialogos->Textos(), V{"Antes de continuar debe importar o seleccionar una carpeta de datos"});
  EXPECT_EQ(control->Estado().Paso, PasoDatos);

  control->CambiarCarpeta(datos);
  control->IrA(PasoAlumnos);
  EXPECT_EQ(dialogos->Textos(), V{"Antes de continuar debe seleccionar un Curso"});
  ASSERT_TRUE(Ventana());
  EXPECT_EQ(Ventana()->objectName(), "TCursosForm");
  control->BAnteriorClick();  // the data window, cancelled: with a folder open the wizard goes on
  EXPECT_EQ(control->Estado().Paso, PasoCursos);
  ASSERT_TRUE(Ventana());
  control->IrA(PasoGrupos);
  control->Estado().Curso = {};
  control->BSiguienteClick();  // from a side window to step 5, which needs a course
  EXPECT_EQ(control->Estado().Paso, PasoCursos);
  EXPECT_EQ(dialogos->Textos(), V{"Antes de continuar debe seleccionar un Curso"});
}

TEST_F(VentanasTest, SeleccionarUnaCarpetaLaAbreYVaALosCursos) {
  fs::remove(datos / "conex.dbf");
  Seleccionar("2024-25");
  Abrir().BSiguienteClick();
  EXPECT_EQ(control->Estado().CarpetaDatos, datos);
  EXPECT_EQ(control->Estado().Paso, PasoCursos);
  EXPECT_TRUE(dbf::Table::exists(datos / "conex.dbf"));  // the missing table was made, and named
  EXPECT_EQ(dialogos->Textos(),
            V{"Faltaba en la carpeta de datos «2024-25» la tabla «conex.dbf»: se ha creado vacía."});
  dbf::Table alum(RutaTabla(datos, ALUM));
  EXPECT_EQ(alum.tags().size(), 6u);  // GRUPO and OPCION added by the first step
}

// The course chosen in the folder left behind does not follow into another
// folder: the new one starts with its own first course.
TEST_F(VentanasTest, OtraCarpetaEmpiezaConSuPrimerCurso) {
  const fs::path otra = programa.path() / "2025-26";
  fs::create_directories(otra);
  CrearTablas(otra);
  Anadir(otra, "cursos", {{"N", "2"}, {"TURNO", "N"}, {"NIVEL", "BAC"}, {"CURSO", "2"}, {"TNC", "NBAC2"}});
  Anadir(otra, "cursos", {{"N", "1"}, {"TURNO", "N"}, {"NIVEL", "BAC"}, {"CURSO", "1"}, {"TNC", "NBAC1"}});
  Abrir().CambiarCarpeta(datos);
  control->Estado().Curso = {"D", "ESO", "2", "DESO2"};
  Seleccionar("2025-26");
  control->IrA(PasoDatos);
  EXPECT_EQ(control->Estado().CarpetaDatos, otra);
  EXPECT_EQ(control->Estado().Curso.TNC, "NBAC1");
  // A folder without courses leaves none chosen.
  const fs::path vacia = programa.path() / "vacia";
  fs::create_directories(vacia);
  CrearTablas(vacia);
  Seleccionar("vacia");
  control->IrA(PasoDatos);
  EXPECT_EQ(control->Estado().CarpetaDatos, vacia);
  EXPECT_FALSE(control->Estado().HayCurso());
}

TEST_F(VentanasTest, UnaCarpetaConUnaTablaDanadaSeRechazaSinCambiarNada) {
  fs::remove(datos / "conex.dbf");
  std::string b = test::readFileBytes(datos / "tipgrup.dbf");
  b[4] = '\x7F';
  test::writeFileBytes(datos / "tipgrup.dbf", b);
  fs::create_directories(programa.path() / "vacia");
  const auto antes = Contenido(datos);
  Seleccionar("2024-25");
  Abrir().BSiguienteClick();
  const V textos = dialogos->Textos();
  ASSERT_EQ(textos.size(), 1u);
  EXPECT_TRUE(textos[0].contains("«tipgrup.dbf»")) << textos[0].toStdString();
  EXPECT_FALSE(control->Estado().HayCarpeta());
  EXPECT_EQ(Contenido(datos), antes);  // not even the missing conex.dbf was made
  Seleccionar("vacia");
  control->IrA(PasoDatos);
  EXPECT_EQ(dialogos->Textos(), V{"Formato de datos desconocido"});
  EXPECT_FALSE(control->Estado().HayCarpeta());
}

// A folder the selection refuses leaves the folder that was open as it was,
// open, with its course.
TEST_F(VentanasTest, UnaCarpetaRechazadaDejaAbiertaLaQueEstaba) {
  fs::create_directories(programa.path() / "vacia");
  const fs::path rota = programa.path() / "rota";
  fs::create_directories(rota);
  CrearTablas(rota);
  test::writeFileBytes(rota / "tipgrup.dbf", "no table");
  const fs::path vieja = programa.path() / "vieja";
  fs::create_directories(vieja);
  dbf::Table::create(vieja / "CURSOS.DBF",
                     {dbf::smallIntField("N"), dbf::charField("ABREV", 3), dbf::charField("TURNO", 1),
                      dbf::charField("NIVEL", 5), dbf::charField("CURSO", 3), dbf::charField("TNC", 9)});
  AbrirEn(PasoCursos);
  for (const char* carpeta : {"vacia", "rota", "vieja"}) {
    SCOPED_TRACE(carpeta);
    Seleccionar(carpeta);  // "vieja" is not converted: the question has no answer
    control->IrA(PasoDatos);
    EXPECT_EQ(dialogos->Textos().size(), 1u);
    EXPECT_EQ(control->Estado().CarpetaDatos, datos);
    EXPECT_EQ(control->Estado().Curso.TNC, "DESO1");
  }
}

TEST_F(VentanasTest, UnaCarpetaAntiguaSeTransformaSoloSiSeAcepta) {
  const fs::path vieja = programa.path() / "viejo";
  fs::create_directories(vieja);
  dbf::Table::create(vieja / "CURSOS.DBF",
                     {dbf::smallIntField("N"), dbf::charField("ABREV", 3), dbf::charField("TURNO", 1),
                      dbf::charField("NIVEL", 5), dbf::charField("CURSO", 3), dbf::charField("TNC", 9)});
  Anadir(vieja, "CURSOS", {{"ABREV", "1E"}, {"TNC", "DESO1"}});
  const auto antes = Contenido(vieja);
  Seleccionar("viejo");
  dialogos->respuestas.push_back(false);
  Abrir().BSiguienteClick();
  EXPECT_EQ(dialogos->Textos(), V{"Datos versión T2 ¿Transformar?"});
  EXPECT_FALSE(control->Estado().HayCarpeta());
  EXPECT_EQ(Contenido(vieja), antes);
  Seleccionar("viejo");
  dialogos->respuestas.push_back(true);
  control->IrA(PasoDatos);
  EXPECT_EQ(control->Estado().CarpetaDatos, vieja);
  EXPECT_EQ(Contenido(vieja / CARPETA_ORIGINAL_T2), antes);
  EXPECT_EQ(Columna(vieja, "cursos", "NGRUP"), std::vector<std::string>{"1"});
}

TEST_F(VentanasTest, ImportarPideUnNombreSencilloYNoSeHaceAlCancelar) {
  auto importar = [this](std::initializer_list<QString> textos, std::initializer_list<bool> respuestas) {
    for (const QString& t : textos) dialogos->textos.push_back(t);
    for (bool r : respuestas) dialogos->respuestas.push_back(r);
    dialogos->ejecuciones.push_back(Pulsar("BImportar"));
    control->IrA(PasoDatos);
    return dialogos->Textos();
  };
  Abrir();
  EXPECT_TRUE(importar({QString()}, {}).empty());  // the name box cancelled
  EXPECT_FALSE(fs::exists(programa.path() / "Nueva Carpeta"));
  EXPECT_EQ(importar({"../fuera"}, {}).size(), 1u);
  EXPECT_FALSE(fs::exists(programa.path().parent_path() / "fuera"));
  const auto antes = Contenido(datos);
  const V pregunta = importar({"2024-25"}, {false});
  ASSERT_EQ(pregunta.size(), 1u);
  EXPECT_TRUE(pregunta[0].startsWith("Esta carpeta ya existe: «2024-25».")) << pregunta[0].toStdString();
  EXPECT_EQ(Contenido(datos), antes);
  EXPECT_FALSE(control->Estado().HayCarpeta());
  EXPECT_EQ(importar({"2025-26"}, {}), V{"Proceso terminado"});
  EXPECT_EQ(control->Estado().CarpetaDatos, programa.path() / "2025-26");
  EXPECT_EQ(Columna(programa.path() / "2025-26", "alum", "N").size(), 70u);
}

// What the import cannot take as it stands is named: a missing exchange
// folder (by the folder), a subject's hours written as text (by the table,
// the field and the text), students of a course that does not exist (by the
// course and their names; they are imported, as shortened codes are).
TEST_F(VentanasTest, ImportarNombraLoQueNoPuedeTomar) {
  struct Caso {
    const char* nombre;
    std::function<void()> preparar;
    std::vector<std::string> dicen;  // what the first message says
    bool importa;
  };
  const std::vector<Caso> casos = {
      {"sin carpeta de intercambio",
       [this] { fs::remove_all(vtemp); },
       {"No existe la carpeta de intercambio «" + vtemp.string() + "»"},
       false},
      {"horas escritas como texto",
       [this] { grupos::prueba::EstropearColumna(dbf::Table::resolve(vtemp / "ASIGCURT.DBF"), "HORAS", "tres", 1); },
       {"La tabla «ASIGCURT.DBF» está dañada: su campo HORAS tiene \"tres\", que no es un número."},
       false},
      {"alumnos de un curso que no existe",
       [this] {
         for (const char* nombre : {"Ana Íñiguez", "Luis Peña"})
           Anadir(vtemp, "ALUMNOST",
                  {{"EXPED", text::utf8ToCp1252(nombre).substr(0, 4)},
                   {"NOMBRE", text::utf8ToCp1252(nombre)},
                   {"TURNO", "D"},
                   {"NIVEL", "ESO"},
                   {"CURSO", "5"}});
       },
       {"cursos que no están en CURSOST.DBF", "D ESO 5 (2 alumnos: Ana Íñiguez, Luis Peña)"},
       true},
  };
  Abrir();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    fs::remove_all(vtemp);
    grupos::prueba::OpcionesCentro o;
    o.Cursos = 2;
    o.AlumnosPorCurso = 35;
    grupos::prueba::EscribirCentro(vtemp, o);
    c.preparar();
    const fs::path nueva = programa.path() / "nueva";
    fs::remove_all(nueva);
    dialogos->textos.push_back("nueva");
    dialogos->ejecuciones.push_back(Pulsar("BImportar"));
    control->IrA(PasoDatos);
    const V textos = dialogos->Textos();
    ASSERT_FALSE(textos.empty());
    for (const std::string& t : c.dicen)
      EXPECT_TRUE(textos[0].contains(QString::fromStdString(t))) << t << "\n" << textos[0].toStdString();
    EXPECT_EQ(textos.back() == "Proceso terminado", c.importa);
    EXPECT_EQ(fs::exists(nueva / "alum.dbf"), c.importa);
    if (c.importa) {
      EXPECT_EQ(Columna(nueva, "alum", "N").size(), 72u);
    }
  }
}

// Importing into a folder that exists, or saving the open one under its name
// ("Salvar datos como"), replaces an organized year whole: the question names
// the folder and what is lost, and Enter answers Cancel, changing nothing.
TEST_F(VentanasTest, SustituirUnaCarpetaExistenteLoDiceYEnterNoLaSustituye) {
  const fs::path otra = programa.path() / "otra";
  CopiarCarpetaDatos(datos, otra);
  Anadir(otra, "tipgrup", {{"TNC", "DESO1"}, {"TNCG", "DESO1Z"}, {"GRUPO", "Z"}, {"NALUM", "1"}});
  struct Caso {
    const char* nombre;
    std::function<void()> pedir;
    const char* queSePierde;
  };
  const std::vector<Caso> casos = {
      {"importar",
       [this] {
         dialogos->textos.push_back("otra");
         dialogos->ejecuciones.push_back(Pulsar("BImportar"));
         control->IrA(PasoDatos);
       },
       "la importación sustituye todos sus datos por los de la carpeta de intercambio"},
      {"salvar datos como",
       [this] {
         control->CambiarCarpeta(datos);
         dialogos->textos.push_back("otra");
         Accion("Salvardatoscomo1")->trigger();
       },
       "sus tablas se sustituyen por una copia de los datos abiertos"},
  };
  dialogos = std::make_shared<DialogosConEnter>();
  Abrir();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const auto antes = Contenido(otra);
    c.pedir();
    const V textos = dialogos->Textos();
    ASSERT_EQ(textos.size(), 1u);
    for (const QString& t : {QString("Esta carpeta ya existe: «otra»."), QString(c.queSePierde),
                             QString("grupos, divisiones, bloques de optativas, conexiones y traslados hechos a mano"),
                             QString("sin guardar copia"), QString("¿Continuar?")})
      EXPECT_TRUE(textos[0].contains(t)) << t.toStdString() << "\n" << textos[0].toStdString();
    EXPECT_EQ(Contenido(otra), antes);
    EXPECT_NE(control->Estado().CarpetaDatos, otra);
  }
}

TEST_F(VentanasTest, LosCursosSeNumeranPorAbreviaturaYAlCerrarDanElCursoActual) {
  Anadir(datos, "cursos", {{"N", "0"}, {"ABREV", "A0"}, {"TURNO", "N"}, {"NIVEL", "FP"}, {"CURSO", "1"}});
  Abrir().CambiarCarpeta(datos);
  control->IrA(PasoCursos);
  RejillaGrupos* r = Rejilla("DBGridCursos");
  EXPECT_EQ(Celda(r, 0, "ABREV"), "A0");
  EXPECT_EQ(Celda(r, 2, "N"), "3");
  EXPECT_EQ(Columna(datos, "cursos", "TNC").back(), "NFP1");  // rebuilt on opening
  r->setCurrentIndex(r->model()->index(1, 1));
  EXPECT_TRUE(Ventana()->windowTitle().endsWith("] DESO1")) << Ventana()->windowTitle().toStdString();
  control->BSiguienteClick();
  EXPECT_EQ(control->Estado().Curso.TNC, "DESO1");
  EXPECT_EQ(Ventana()->objectName(), "TAlumForm");
  EXPECT_TRUE(Ventana()->windowTitle().endsWith("] DESO1"));
}

// The courses window starts on the current course and its title names the
// course the grid is on: after an import (whose current course is the first
// the exchange folder lists, not the first by abbreviation) and in a folder
// opened with another course current.
TEST_F(VentanasTest, LaVentanaDeCursosSeTitulaConElCursoEnQueEsta) {
  Anadir(vtemp, "CURSOST", {{"ABREV", "A0"}, {"TURNO", "N"}, {"NIVEL", "FP"}, {"CURSO", "1"}});
  struct Caso {
    const char* nombre;
    std::function<void()> abrir;
    std::string curso;
  };
  const std::vector<Caso> casos = {
      {"tras importar",
       [this] {
         dialogos->textos.push_back("2025-26");
         dialogos->ejecuciones.push_back(Pulsar("BImportar"));
         control->IrA(PasoDatos);
       },
       "DESO1"},
      {"con otro curso elegido",
       [this] {
         control->CambiarCarpeta(datos);
         control->Estado().Curso = {"D", "ESO", "2", "DESO2"};
       },
       "DESO2"},
  };
  Abrir();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    c.abrir();
    ASSERT_EQ(control->Estado().Curso.TNC, c.curso);
    control->IrA(PasoCursos);
    RejillaGrupos* r = Rejilla("DBGridCursos");
    const int fila = r->currentIndex().row();
    QString curso;
    for (const char* campo : {"TURNO", "NIVEL", "CURSO"}) curso += Celda(r, fila, campo).trimmed();
    EXPECT_EQ(curso.toStdString(), c.curso);
    EXPECT_TRUE(Ventana()->windowTitle().endsWith(QString::fromStdString("] " + c.curso)))
        << Ventana()->windowTitle().toStdString();
    control->BSiguienteClick();
    EXPECT_EQ(control->Estado().Curso.TNC, c.curso);
  }
}

TEST_F(VentanasTest, LosBotonesDeAlumnosYElOrdenPorColumna) {
  AbrirEn(PasoAlumnos);
  RejillaGrupos* r = Rejilla("DBGridAlum");
  ASSERT_EQ(r->model()->rowCount(), 35);
  Hijo<QAbstractButton>(Ventana(), "BInvertirAnular")->click();
  EXPECT_EQ(Celda(r, 0, "ANULAR"), "T");
  Hijo<QLineEdit>(Ventana(), "EdAsig")->setText("LEN");
  Hijo<QAbstractButton>(Ventana(), "BLimpiarAnular")->click();
  Hijo<QAbstractButton>(Ventana(), "BAnular")->click();  // every student of 1º ESO takes LEN
  EXPECT_EQ(Columna(datos, "alum", "ANULAR").front(), "T");
  EXPECT_EQ(Columna(datos, "alum", "ANULAR").back(), "");  // another course
  Hijo<QAbstractButton>(Ventana(), "BLimpiarGyD")->click();
  EXPECT_EQ(Celda(r, 0, "GRUPO"), "");
  EXPECT_EQ(Celda(r, 0, "DIV1"), "");

  auto* v = static_cast<TAlumForm*>(Ventana());
  v->DBGridAlumTitleButtonClick("ASIG3");  // no tag: nothing changes
  EXPECT_EQ(r->Tabla().activeTag(), "N");
  v->DBGridAlumTitleButtonClick("EXPED");
  EXPECT_EQ(r->Tabla().activeTag(), "EXPED");
  EXPECT_EQ(r->model()->headerData(r->Modelo().ColumnaDe("EXPED"), Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
            QColor(Qt::red));
  EXPECT_EQ(r->model()->headerData(r->Modelo().ColumnaDe("N"), Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
            QColor(Qt::black));
}

TEST_F(VentanasTest, LasOrdenesDeFilaPorElMenu) {
  AbrirEn(PasoAlumnos);
  RejillaGrupos* r = Rejilla("DBGridAlum");
  r->setCurrentIndex(r->model()->index(4, 3));  // N 5
  const int fila = NuevaFila(r);
  EXPECT_EQ(Celda(r, fila, "N"), "5");
  Escribir(r, fila, "NOMBRE", "Zapata, Nueva");
  EXPECT_EQ(r->Tabla().row().asString("TNC"), "DESO1");
  EXPECT_EQ(r->model()->rowCount(), 36);
  r->setCurrentIndex(r->model()->index(0, 3));
  const QString primero = Celda(r, 0, "NOMBRE");
  Accion("Suprime")->trigger();
  EXPECT_EQ(r->model()->rowCount(), 35);
  EXPECT_NE(Celda(r, 0, "NOMBRE"), primero);
  Accion("Recupera")->trigger();
  Accion("Recupera")->trigger();
  EXPECT_EQ(r->model()->rowCount(), 37);
  // Another window's grid with other fields: nothing is recovered there.
  control->IrA(PasoProfes);
  RejillaGrupos* p = Rejilla("DBGridProfes");
  emit p->Entrada();
  const int profes = p->model()->rowCount();
  Accion("Recupera")->trigger();
  EXPECT_EQ(p->model()->rowCount(), profes);
  EXPECT_TRUE(Accion("Recupera")->isEnabled());
  // Deleting in an empty grid disables recovery.
  control->IrA(PasoAsigCur);
  RejillaGrupos* noUs = Rejilla("DBGridAsigCurNoUs");
  ASSERT_EQ(noUs->model()->rowCount(), 0);
  emit noUs->Entrada();
  Accion("Suprime")->trigger();
  EXPECT_FALSE(Accion("Recupera")->isEnabled());
}

// "Insertar línea" shows a new row; leaving it as it was (another row, the
// window closed) stores nothing, and a value typed into it stores it, in
// every grid that takes new rows.
TEST_F(VentanasTest, UnaLineaInsertadaYDejadaNoSeGuarda) {
  struct Caso {
    int paso;
    const char *rejilla, *tabla, *campo;
  } casos[] = {
      {PasoAlumnos, "DBGridAlum", "alum", "NOMBRE"},        {PasoProfes, "DBGridProfes", "prof", "ABREV"},
      {PasoAsigCur, "DBGridAsigCurOpt", "asigcur", "ASIG"}, {PasoNomAsg, "DBGridNomAsg", "nomasg", "ABREV"},
      {PasoCursos, "DBGridCursos", "cursos", "ABREV"},      {PasoAulas, "DBGridNomAsg", "aulas", "ABREV"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tabla);
    AbrirEn(c.paso);
    const std::size_t filas = Columna(datos, c.tabla, "N").size();
    RejillaGrupos* r = Rejilla(c.rejilla);
    ASSERT_TRUE(r);
    r->setFocus();
    r->setCurrentIndex(r->model()->index(1, 1));
    const int antes = r->model()->rowCount();
    const int fila = NuevaFila(r);
    EXPECT_EQ(fila, 1);
    EXPECT_EQ(r->model()->rowCount(), antes + 1);
    EXPECT_EQ(Columna(datos, c.tabla, "N").size(), filas) << "nothing stored yet";
    // Another row: the new one goes.
    QTest::keyClick(r, Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return r->model()->rowCount() == antes; }, 5000));
    EXPECT_EQ(Columna(datos, c.tabla, "N").size(), filas);
    // Another step: the new row goes with the window.
    NuevaFila(r);
    control->IrA(PasoNomAsg == c.paso ? PasoProfes : PasoNomAsg);
    EXPECT_EQ(Columna(datos, c.tabla, "N").size(), filas);
    // A value typed stores it.
    AbrirEn(c.paso);
    r = Rejilla(c.rejilla);
    r->setCurrentIndex(r->model()->index(1, 1));
    Escribir(r, NuevaFila(r), c.campo, "ZZ9");
    EXPECT_EQ(Columna(datos, c.tabla, "N").size(), filas + 1);
  }
}

// A group or a division typed in "3 - Alumnos" is refused by name (the
// organization gives them, and "5" would put the old ones back); the same
// value typed again, or another column, is stored.
TEST_F(VentanasTest, ElGrupoYLaDivisionNoSeEscribenEnLosAlumnos) {
  AbrirEn(PasoAlumnos);
  RejillaGrupos* r = Rejilla("DBGridAlum");
  ModeloTabla& m = r->Modelo();
  const QString nombre = Celda(r, 0, "NOMBRE"), grupo = Celda(r, 0, "GRUPO"), asig = Celda(r, 0, "ASIG1");
  ASSERT_FALSE(grupo.isEmpty());
  const auto antes = Contenido(datos);
  struct Caso {
    const char* campo;
    QString valor, mensaje;
  } casos[] = {
      {"GRUPO", grupo == "B" ? "C" : "B", "El grupo de " + nombre + " no se escribe aquí"},
      {"GRUPO", "", "El grupo de " + nombre + " no se escribe aquí"},
      {"DIV1", "b", "La división de " + asig + " de " + nombre + " no se escribe aquí"},
  };
  for (const Caso& c : casos) {
    EXPECT_FALSE(m.setData(m.index(0, m.ColumnaDe(c.campo)), c.valor, Qt::EditRole)) << c.campo;
    const std::vector<QString> textos = dialogos->Textos();
    ASSERT_EQ(textos.size(), 1u) << c.campo;
    EXPECT_TRUE(textos[0].startsWith(c.mensaje)) << textos[0].toStdString();
    EXPECT_TRUE(textos[0].contains("5 - Organizar los grupos")) << textos[0].toStdString();
  }
  EXPECT_EQ(Contenido(datos), antes);
  EXPECT_EQ(Celda(r, 0, "GRUPO"), grupo);
  Escribir(r, 0, "GRUPO", grupo);  // unchanged: no word
  Escribir(r, 0, "EXPED", "X-1");
  EXPECT_TRUE(dialogos->Textos().empty());
  EXPECT_EQ(Celda(r, 0, "EXPED"), "X-1");
}

// Qt's warnings while `hacer` runs.
std::vector<std::string> AvisosDeQt(const std::function<void()>& hacer) {
  static std::vector<std::string>* avisos = nullptr;
  std::vector<std::string> v;
  avisos = &v;
  const QtMessageHandler antes =
      qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext&, const QString& m) {
        if (tipo != QtDebugMsg && avisos) avisos->push_back(m.toStdString());
      });
  hacer();
  qInstallMessageHandler(antes);
  avisos = nullptr;
  return v;
}

// A value typed into a cell of the subjects' grids through its editor, as the
// user does, Enter ending it: stored, and no editor left behind for the grid.
TEST_F(VentanasTest, LosEditoresDeLasRejillasDeAsignaturasGuardanSinAvisos) {
  AbrirEn(PasoAsigCur);
  Ventana()->show();
  for (const char* campo : {"NASALUM", "NDIV", "HORAS"}) {
    SCOPED_TRACE(campo);
    RejillaGrupos* opt = Rejilla("DBGridAsigCurOpt");
    const QModelIndex i = opt->Modelo().index(1, opt->Modelo().ColumnaDe(campo));
    const std::vector<std::string> avisos = AvisosDeQt([&] {
      opt->setFocus();
      opt->setCurrentIndex(i);
      opt->edit(i);
      QWidget* editor = nullptr;
      for (QWidget* w : opt->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible()) editor = w;
      ASSERT_TRUE(editor);
      editor->setFocus();
      auto tecla = [&](int k, const QString& texto = {}, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QKeyEvent pulsada(QEvent::KeyPress, k, m, texto), soltada(QEvent::KeyRelease, k, m, texto);
        QApplication::sendEvent(editor, &pulsada);
        QApplication::sendEvent(editor, &soltada);
      };
      tecla(Qt::Key_A, {}, Qt::ControlModifier);
      tecla(Qt::Key_3, "3");
      tecla(Qt::Key_Return);
      QApplication::processEvents();
      opt->setFocus();
      QApplication::processEvents();
    });
    EXPECT_TRUE(avisos.empty()) << avisos.front();
    EXPECT_EQ(Celda(Rejilla("DBGridAsigCurOpt"), 1, campo).toDouble(), 3);
  }
}

TEST_F(VentanasTest, LasAsignaturasDelCursoMuestranSusGruposYCopianAlBloque) {
  AbrirEn(PasoAsigCur);
  RejillaGrupos* opt = Rejilla("DBGridAsigCurOpt");
  const int g1 = opt->Modelo().ColumnaDe("NMAXAL1");
  EXPECT_FALSE(opt->isColumnHidden(g1 + 1));  // 35 students: 2 groups
  EXPECT_TRUE(opt->isColumnHidden(g1 + 2));
  ASSERT_EQ(opt->model()->rowCount(), 5);  // FRA, REF, REL, TEC, VAL
  Escribir(opt, 0, "BLOPT", "1");
  Escribir(opt, 1, "BLOPT", "1");
  Escribir(opt, 0, "CUENTA", "F");
  EXPECT_EQ(Celda(opt, 1, "CUENTA"), "F");
  EXPECT_EQ(Celda(opt, 2, "CUENTA"), "T");
  RejillaGrupos* com = Rejilla("DBGridAsigCurCom");
  ASSERT_GT(com->model()->rowCount(), 0);
  EXPECT_EQ(Celda(com, 0, "ASIG"), "BG");
  control->BSiguienteClick();  // closing completes the common subjects
  dbf::Table t;
  AbrirTabla(t, datos, ASIGCUR);
  t.setTag("TNC");
  for (t.findKey({std::string("DESO1")}); !t.eof() && t.row().asString("TNC") == "DESO1"; t.next())
    if (t.row().asInt("TIPO") == 2) {
      EXPECT_EQ(t.row().asInt("NDIV"), 2) << t.row().asString("ASIG");
      EXPECT_EQ(t.row().asInt("MAXALUM"), 0);
    }
}

// A subject's code typed over in "4 - Asignaturas del curso" and in the names
// window, the question answered yes: the row is stored with the students and
// the groups, the grid shows it and keeps storing what is typed next. A table
// that cannot be replaced changes nothing: named, and the grid shows the code
// stored.
TEST_F(VentanasTest, ElCodigoDeUnaAsignaturaSeGuardaConSusTablasONoSeGuarda) {
  // The course's own rows in its grid; every course's in the names window.
  struct Caso {
    int paso;
    const char *rejilla, *tabla, *campo, *otro, *nuevo, *curso;
  } casos[] = {
      {PasoAsigCur, "DBGridAsigCurOpt", "asigcur", "ASIG", "HORAS", "FR1", "DESO1"},
      {PasoNomAsg, "DBGridNomAsg", "nomasg", "ABREV", "NOMBRE", "FR2", ""},
  };
  // The students (of `curso`, or all) who take `asig`, and whether their courses' subjects have it.
  auto alumnosCon = [&](const std::string& asig, const std::string& curso) {
    int n = 0;
    for (const auto& f : grupos::prueba::Filas(datos, "alum"))
      for (int k = 1; k <= NUM_ASIG; ++k)
        n += (curso.empty() || f.at("TNC") == curso) && f.at(Campo("ASIG", k)) == asig;
    return n;
  };
  auto enCurso = [&](const std::string& asig, const std::string& curso) {
    for (const auto& f : grupos::prueba::Filas(datos, "asigcur"))
      if ((curso.empty() || f.at("TNC") == curso) && f.at("ASIG") == asig) return true;
    return false;
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tabla);
    const QString viejo = "FRA", nuevo = c.nuevo;
    const int conFra = alumnosCon("FRA", c.curso);
    ASSERT_GT(conFra, 0);
    AbrirEn(c.paso);
    RejillaGrupos* r = Rejilla(c.rejilla);
    ASSERT_TRUE(r);
    int fila = 0;
    while (fila < r->model()->rowCount() && Celda(r, fila, c.campo) != viejo) ++fila;
    ASSERT_LT(fila, r->model()->rowCount());
    // Refused: a table of the folder cannot be replaced.
    const fs::path tipgrup = datos / "tipgrup.dbf";
    fs::permissions(tipgrup, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const auto antes = Contenido(datos);
    dialogos->respuestas.push_back(true);
    ModeloTabla& m = r->Modelo();
    m.setData(m.index(fila, m.ColumnaDe(c.campo)), nuevo, Qt::EditRole);
    std::vector<QString> textos = dialogos->Textos();
    ASSERT_EQ(textos.size(), 2u) << "the question, then why nothing changed";
    EXPECT_TRUE(textos[1].startsWith("No se ha cambiado FRA por " + nuevo + ".")) << textos[1].toStdString();
    EXPECT_TRUE(textos[1].contains("«tipgrup.dbf»")) << textos[1].toStdString();
    EXPECT_TRUE(Contenido(datos) == antes);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Celda(r, fila, c.campo) == viejo; }, 5000));
    // Stored with its tables.
    fs::permissions(tipgrup, fs::perms::owner_write, fs::perm_options::add);
    dialogos->respuestas.push_back(true);
    Escribir(r, fila, c.campo, nuevo);
    EXPECT_EQ(dialogos->Textos().size(), 1u) << "the question alone";
    EXPECT_EQ(alumnosCon("FRA", c.curso), 0);
    EXPECT_EQ(alumnosCon(c.nuevo, c.curso), conFra);
    EXPECT_FALSE(enCurso("FRA", c.curso));
    EXPECT_TRUE(enCurso(c.nuevo, c.curso));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Celda(r, fila, c.campo) == nuevo; }, 5000));
    // The grid goes on storing what is typed into the tables it shows.
    Escribir(r, fila, c.otro, "7");
    bool guardado = false;
    for (const auto& f : grupos::prueba::Filas(datos, c.tabla))
      guardado = guardado || (f.at(c.campo) == c.nuevo && QString::fromStdString(f.at(c.otro)).toDouble() == 7);
    EXPECT_TRUE(guardado);
  }
}

// "Suprimir línea" on a subject the course's students take, the question
// answered yes: the row goes with the subject from its students, together; a
// table that cannot be replaced keeps both, named.
TEST_F(VentanasTest, UnaAsignaturaQueSeCursaSeSuprimeConSusAlumnosONoSeSuprime) {
  auto conFra = [&] {
    int n = 0;
    for (const auto& f : grupos::prueba::Filas(datos, "alum"))
      for (int k = 1; k <= NUM_ASIG; ++k) n += f.at("TNC") == "DESO1" && f.at(Campo("ASIG", k)) == "FRA";
    for (const auto& f : grupos::prueba::Filas(datos, "asigcur")) n += f.at("TNC") == "DESO1" && f.at("ASIG") == "FRA";
    return n;
  };
  ASSERT_GT(conFra(), 1);
  AbrirEn(PasoAsigCur);
  RejillaGrupos* r = Rejilla("DBGridAsigCurOpt");
  int fila = 0;
  while (fila < r->model()->rowCount() && Celda(r, fila, "ASIG") != "FRA") ++fila;
  ASSERT_LT(fila, r->model()->rowCount());
  const int filas = r->model()->rowCount();
  const fs::path tipgrup = datos / "tipgrup.dbf";
  fs::permissions(tipgrup, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const auto antes = Contenido(datos);
  for (const bool escribible : {false, true}) {
    SCOPED_TRACE(escribible);
    if (escribible) fs::permissions(tipgrup, fs::perms::owner_write, fs::perm_options::add);
    r->setFocus();
    r->setCurrentIndex(r->model()->index(fila, 1));
    emit r->Entrada();
    dialogos->respuestas.push_back(true);
    Accion("Suprime")->trigger();
    const std::vector<QString> textos = dialogos->Textos();
    ASSERT_EQ(textos.size(), escribible ? 1u : 2u);
    if (!escribible) {
      EXPECT_TRUE(textos[1].startsWith("No se ha suprimido FRA.")) << textos[1].toStdString();
      EXPECT_TRUE(textos[1].contains("«tipgrup.dbf»")) << textos[1].toStdString();
      EXPECT_TRUE(Contenido(datos) == antes);
      EXPECT_EQ(r->model()->rowCount(), filas);
      EXPECT_EQ(Celda(r, fila, "ASIG"), "FRA");
    } else {
      EXPECT_EQ(conFra(), 0);
      EXPECT_TRUE(QTest::qWaitFor([&] { return r->model()->rowCount() == filas - 1; }, 5000));
      EXPECT_TRUE(Accion("Recupera")->isEnabled());
    }
  }
}

// In "2 - Cursos", a course given another key, fewer groups than it has with
// students, or deleted ("Suprimir línea"), the question answered yes: the row
// goes to disk with its students, subjects, types and groups, together. A
// table that cannot be replaced changes nothing: named, and the grid shows
// what is stored; then the same edit is stored whole and the grid goes on
// storing what is typed.
TEST_F(VentanasTest, UnCursoSeGuardaConSusAlumnosONoSeGuarda) {
  struct Caso {
    const char *campo, *valor;  // none: "Suprimir línea"
    const char* aviso;
    const char* clave;  // the course's key once stored ("" deleted)
  } casos[] = {
      {"CURSO", "9", "No se ha cambiado el curso DESO1 por DESO9.", "DESO9"},
      {"NGRUP", "1", "No se ha cambiado el número de grupos del curso DESO1 de ", "DESO1"},
      {nullptr, nullptr, "No se ha suprimido el curso DESO1.", ""},
  };
  // The students of a course, and those of it in a group past the first.
  auto alumnos = [&](const std::string& tnc, bool fueraDelPrimero) {
    int n = 0;
    for (const auto& f : grupos::prueba::Filas(datos, "alum"))
      n += f.at("TNC") == tnc && (!fueraDelPrimero || (!f.at("GRUPO").empty() && f.at("GRUPO") != "A"));
    return n;
  };
  const fs::path tipgrup = datos / "tipgrup.dbf";
  const fs::path original = raiz.path() / "original";
  fs::copy(datos, original, fs::copy_options::recursive);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.aviso);
    control.reset();
    fs::remove_all(datos);
    fs::copy(original, datos, fs::copy_options::recursive);
    const int deDESO1 = alumnos("DESO1", false);
    ASSERT_GT(deDESO1, 0);
    ASSERT_GT(alumnos("DESO1", true), 0) << "students past the first group";
    AbrirEn(PasoCursos);
    RejillaGrupos* r = Rejilla("DBGridCursos");
    int fila = 0;
    while (fila < r->model()->rowCount() && Celda(r, fila, "CURSO").trimmed() != "1") ++fila;
    ASSERT_LT(fila, r->model()->rowCount());
    const int filas = r->model()->rowCount();
    const QString antesCelda = c.campo ? Celda(r, fila, c.campo) : QString();
    const auto hacer = [&] {
      dialogos->respuestas.push_back(true);
      if (c.campo) {
        Escribir(r, fila, c.campo, c.valor);
        return;
      }
      r->setFocus();
      r->setCurrentIndex(r->model()->index(fila, 1));
      emit r->Entrada();
      Accion("Suprime")->trigger();
    };
    // Refused: a table of the folder cannot be replaced.
    fs::permissions(tipgrup, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const auto antes = Contenido(datos);
    if (c.campo) {
      // The grid's editor refuses the value: setData says so.
      dialogos->respuestas.push_back(true);
      ModeloTabla& m = r->Modelo();
      m.setData(m.index(fila, m.ColumnaDe(c.campo)), c.valor, Qt::EditRole);
    } else {
      hacer();
    }
    std::vector<QString> textos = dialogos->Textos();
    ASSERT_EQ(textos.size(), 2u) << "the question, then why nothing changed";
    EXPECT_TRUE(textos[1].startsWith(c.aviso)) << textos[1].toStdString();
    EXPECT_TRUE(textos[1].contains("«tipgrup.dbf»")) << textos[1].toStdString();
    EXPECT_TRUE(textos[1].endsWith("Los datos quedan como estaban.")) << textos[1].toStdString();
    EXPECT_TRUE(Contenido(datos) == antes);
    EXPECT_EQ(r->model()->rowCount(), filas);
    if (c.campo) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return Celda(r, fila, c.campo) == antesCelda; }, 5000));
    }
    // Stored with its tables.
    fs::permissions(tipgrup, fs::perms::owner_write, fs::perm_options::add);
    hacer();
    EXPECT_EQ(dialogos->Textos().size(), 1u) << "the question alone";
    if (!*c.clave) {
      EXPECT_EQ(alumnos("DESO1", false), 0);
      EXPECT_TRUE(QTest::qWaitFor([&] { return r->model()->rowCount() == filas - 1; }, 5000));
      EXPECT_TRUE(Accion("Recupera")->isEnabled());
      continue;
    }
    const bool otraClave = std::string(c.campo) == "CURSO";
    EXPECT_EQ(alumnos(c.clave, false), deDESO1);
    // A new key keeps the groups; one group takes the others' students out of them.
    EXPECT_EQ(alumnos(c.clave, true) > 0, otraClave);
    if (otraClave) {
      EXPECT_EQ(alumnos("DESO1", false), 0);
    }
    EXPECT_EQ(Columna(datos, "cursos", "TNC").size(), static_cast<std::size_t>(filas));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Celda(r, fila, c.campo).trimmed() == c.valor; }, 5000));
    // The grid goes on storing what is typed into the table it shows.
    Escribir(r, fila, "MAXALUM", "33");
    bool guardado = false;
    for (const auto& f : grupos::prueba::Filas(datos, "cursos"))
      guardado = guardado || (f.at("TNC") == c.clave && QString::fromStdString(f.at("MAXALUM")).toDouble() == 33);
    EXPECT_TRUE(guardado);
  }
}

// A grid opened and closed without an edit writes nothing; after an edit its
// rows are numbered by abbreviation.
TEST_F(VentanasTest, UnaRejillaSoloEscribeLoQueSeCambia) {
  Anadir(datos, "prof", {{"N", "1"}, {"ABREV", "ZZZ"}, {"NOMBRE", "Último"}});
  Anadir(datos, "prof", {{"N", "2"}, {"ABREV", "AAA"}, {"NOMBRE", "Primero"}});
  const std::string antes = test::readFileBytes(datos / "prof.dbf");
  AbrirEn(PasoProfes);
  ASSERT_EQ(Ventana()->objectName(), "TProfesForm");
  control->IrA(PasoCursos);
  EXPECT_TRUE(test::readFileBytes(datos / "prof.dbf") == antes) << "opened and closed: nothing written";
  control->IrA(PasoProfes);
  auto* r = Ventana()->findChild<RejillaGrupos*>("DBGridProfes");
  ASSERT_TRUE(r);
  Escribir(r, 0, "NOMBRE", "Último cambiado");
  control->IrA(PasoCursos);
  std::map<std::string, std::string> numeros;
  dbf::Table prof(RutaTabla(datos, PROF));
  for (prof.first(); !prof.eof(); prof.next()) numeros[prof.row().asString("ABREV")] = prof.row().asString("N");
  EXPECT_EQ(numeros.at("AAA"), "1");
  EXPECT_EQ(numeros.at("ZZZ"), std::to_string(numeros.size()));
}

// The courses and students grids number their rows on opening; once numbered,
// opening them again and leaving does not touch their table.
TEST_F(VentanasTest, CursosYAlumnosNumeradosNoSeReescribenAlAbrir) {
  for (auto [paso, tabla] : {std::pair{PasoCursos, "cursos.dbf"}, std::pair{PasoAlumnos, "alum.dbf"}}) {
    SCOPED_TRACE(tabla);
    AbrirEn(paso);
    control->IrA(PasoProfes);
    // A time in the past, so that any write shows as a new one.
    const auto hora = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(datos / tabla, hora);
    control->IrA(paso);
    control->IrA(PasoProfes);
    EXPECT_EQ(std::filesystem::last_write_time(datos / tabla), hora) << "opened and closed: nothing written";
  }
}

TEST_F(VentanasTest, LosGruposSeRehacenAlAbrirSuVentana) {
  AbrirEn(PasoGrupos);
  RejillaGrupos* r = Rejilla("DBGridGrupos");
  EXPECT_EQ(r->model()->rowCount(), 4);  // two courses of 35 students, two groups each
  EXPECT_EQ(Celda(r, 0, "ABREV"), "E1A");
  EXPECT_FALSE(r->model()->flags(r->model()->index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(VentanasTest, SalvarDatosComoSigueEnLaCopia) {
  AbrirEn(PasoAlumnos);
  dialogos->textos.push_back("2024-25");
  Accion("Salvardatoscomo1")->trigger();  // the current folder: nothing
  EXPECT_EQ(control->Estado().CarpetaDatos, datos);
  dialogos->textos.push_back("copia");
  Accion("Salvardatoscomo1")->trigger();
  const fs::path copia = programa.path() / "copia";
  EXPECT_EQ(control->Estado().CarpetaDatos, copia);
  EXPECT_EQ(test::readFileBytes(copia / "tipgrup2.dbt"), test::readFileBytes(datos / "tipgrup2.dbt"));
  EXPECT_EQ(Ventana()->objectName(), "TAlumForm");
  EXPECT_EQ(control->windowTitle().toStdString(), "Datos [" + copia.string() + "/] 1");
  dialogos->textos.push_back("a/b");
  Accion("Salvardatoscomo1")->trigger();
  EXPECT_EQ(dialogos->Textos().size(), 1u);
}

TEST_F(VentanasTest, ExportarSinCarpetaDeIntercambioLoDice) {
  AbrirEn(PasoAlumnos);
  fs::remove_all(vtemp);
  dialogos->ejecuciones.push_back(Pulsar("BOK"));
  control->IrA(PasoExportar);
  const V textos = dialogos->Textos();
  ASSERT_EQ(textos.size(), 1u);
  EXPECT_TRUE(textos[0].startsWith("No existe la carpeta de intercambio"));
  EXPECT_EQ(control->Estado().Paso, PasoAlumnos2);
  EXPECT_EQ(Columna(datos, "grupos", "TNCG").size(), 4u);
}

// An exchange folder without the tables the generator reads the groups with
// (the school's system has not exported into it): "Exportar" exports the rest,
// writes no types in groups there, and says so instead of saying it ended.
TEST_F(VentanasTest, ExportarSinLasTablasDelGeneradorLoDiceYExportaElResto) {
  const struct {
    std::vector<const char*> quitar;
    const char* nombra;
  } casos[] = {
      {{"GRUPOST.DBF"}, "no tiene GRUPOST.DBF, que el generador"},
      {{"GRUPOST.DBF", "ASIGCURT.DBF"}, "no tiene GRUPOST.DBF ni ASIGCURT.DBF, que el generador"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombra);
    AbrirEn(PasoAlumnos);
    for (const char* t : c.quitar) fs::remove(vtemp / t);
    for (const char* t : {"TIPGRUP.DBF", "CONEX.DBF", "CODIGOS.DBF"}) fs::remove(vtemp / t);
    dialogos->ejecuciones.push_back(Pulsar("BOK"));
    control->IrA(PasoExportar);
    const V textos = dialogos->Textos();
    ASSERT_EQ(textos.size(), 1u);
    EXPECT_TRUE(textos[0].startsWith("Exportación incompleta en la carpeta '" + QString::fromStdString(vtemp.string()) +
                                     "'.\n\nLa carpeta de intercambio no tiene"))
        << textos[0].toStdString();
    EXPECT_TRUE(textos[0].contains(c.nombra)) << textos[0].toStdString();
    for (const char* t : {"TIPGRUP.DBF", "CONEX.DBF", "CODIGOS.DBF"}) EXPECT_FALSE(fs::exists(vtemp / t)) << t;
    EXPECT_EQ(Columna(datos, "grupos", "TNCG").size(), 4u);
    grupos::prueba::EscribirCentro(vtemp, {});  // the exchange folder whole again for the next case
  }
}

// The end is said only of an export that handed every class to the
// generator: an exchange course whose name a course of this folder has is
// named as gone; the groups of a course another export left are named as kept;
// in an old data folder (no whole codes kept) whose subject Francés two
// exchange rows now share the name and long code of, its classes are named
// as left out.
TEST_F(VentanasTest, ExportarDiceQueClasesQuedanFueraYQueCursosSeConservan) {
  const struct {
    const char* nombre;
    std::function<void()> preparar;
    QString empieza;
    QString dice;
  } casos[] = {
      {"un curso del intercambio con el nombre de uno de esta carpeta",
       [&] {
         Anadir(vtemp, "CURSOST", {{"ABREV", "Z9"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "2"}});
       },
       "Exportación terminada en la carpeta '",
       "La carpeta de intercambio tenía estos cursos, que esta carpeta de datos no tiene, con el nombre de un "
       "curso de esta: D ESO 2 (Z9). Han salido de la carpeta de intercambio"},
      {"los grupos de otro curso",
       [&] {
         Exportar(datos, vtemp);
         dbf::Table t(RutaTabla(datos, TIPGRUP), dbf::OpenMode::Exclusive);
         for (t.first(); !t.eof();)
           if (t.row().asString("TNC") == "DESO2")
             t.deleteRow();
           else
             t.next();
       },
       "Exportación terminada en la carpeta '",
       "La carpeta de intercambio ya tenía los grupos de D ESO 2, que esta carpeta de datos no organiza"},
      {"clases sin asignatura probada",
       [&] {
         BorrarArchivosTabla(datos, CODIGOS);
         CrearTablas(datos);
         Anadir(vtemp, "ASIGNOMT", {{"COD", "FRA2"}, {"CODLARGO", "FRA01"}, {"NOMBRE", text::utf8ToCp1252("Francés")}});
       },
       "Exportación incompleta en la carpeta '",
       "Estas clases no se han exportado al generador de horarios, porque no se puede asegurar cuál es su "
       "asignatura en la carpeta de intercambio: FRA «Francés» de E1A, división A"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    c.preparar();
    AbrirEn(PasoAlumnos);
    dialogos->ejecuciones.push_back(Pulsar("BOK"));
    control->IrA(PasoExportar);
    const V textos = dialogos->Textos();
    ASSERT_EQ(textos.size(), 1u);
    EXPECT_TRUE(textos[0].startsWith(c.empieza + QString::fromStdString(vtemp.string()) + "'."))
        << textos[0].toStdString();
    EXPECT_TRUE(textos[0].contains(c.dice)) << textos[0].toStdString();
  }
}

// A course deleted with its students in "2 - Cursos" and put back with
// "Recuperar línea" is still a course of this folder, without students: the
// export keeps the groups an earlier export gave it beside this folder's and
// says so of it, not that this folder does not organize it.
TEST_F(VentanasTest, ExportarNombraElCursoRecuperadoComoUnoQueEstaCarpetaTiene) {
  Exportar(datos, vtemp);
  AbrirEn(PasoCursos);
  RejillaGrupos* r = Rejilla("DBGridCursos");
  int fila = 0;
  while (fila < r->model()->rowCount() && Celda(r, fila, "CURSO").trimmed() != "2") ++fila;
  ASSERT_LT(fila, r->model()->rowCount());
  emit r->Entrada();
  r->setCurrentIndex(r->model()->index(fila, 1));
  dialogos->respuestas.push_back(true);  // with its students, subjects, types and groups
  Accion("Suprime")->trigger();
  Accion("Recupera")->trigger();
  V textos = dialogos->Textos();
  ASSERT_EQ(textos.size(), 2u);
  EXPECT_TRUE(textos[1].startsWith("El curso DESO2 vuelve sin alumnos")) << textos[1].toStdString();
  EXPECT_EQ(Columna(datos, "cursos", "TNC").size(), 2u);
  dialogos->ejecuciones.push_back(Pulsar("BOK"));
  control->IrA(PasoExportar);
  textos = dialogos->Textos();
  ASSERT_EQ(textos.size(), 1u);
  EXPECT_FALSE(textos[0].contains("que esta carpeta de datos no organiza")) << textos[0].toStdString();
  EXPECT_TRUE(
      textos[0].contains("La carpeta de intercambio ya tenía los grupos de D ESO 2, de una exportación "
                         "anterior; en esta carpeta de datos ese curso no tiene alumnos"))
      << textos[0].toStdString();
  // The groups kept are those of the earlier export.
  dbf::Table t(vtemp / "TIPGRUP.DBF");
  int deESO2 = 0;
  for (t.first(); !t.eof(); t.next()) deESO2 += t.row().asString("TNC") == "DESO2" ? 1 : 0;
  EXPECT_GT(deESO2, 0);
}

// The text names the button the user presses, and the end of the export is said.
TEST_F(VentanasTest, ExportarNombraSuBotonYDiceCuandoHaTerminado) {
  AbrirEn(PasoAlumnos);
  QString memo, boton;
  dialogos->ejecuciones.push_back([&](QDialog* d) {
    memo = d->findChild<QTextEdit*>("Memo1")->toPlainText();
    boton = d->findChild<QPushButton*>("BOK")->text();
    return Pulsar("BOK")(d);
  });
  control->IrA(PasoExportar);
  EXPECT_EQ(boton, "&Exportar");
  EXPECT_TRUE(memo.startsWith("Cuando pulse Exportar, se efectuará una exportación a la carpeta '"))
      << memo.toStdString();
  EXPECT_EQ(dialogos->Textos(),
            V{"Exportación terminada en la carpeta '" + QString::fromStdString(vtemp.string()) + "'."});
  // Cancelled: nothing is said.
  dialogos->ejecuciones.push_back(Pulsar("BCancelar"));
  control->IrA(PasoExportar);
  EXPECT_TRUE(dialogos->Textos().empty());
  // A teacher the exchange folder lost after the import goes back, and is named.
  const std::string primero = Columna(vtemp, "PROFT", "ABREV").front();
  {
    dbf::Table t(dbf::Table::resolve(vtemp / "PROFT.DBF"), dbf::OpenMode::Exclusive);
    t.first();
    t.deleteRow();
    t.pack();
  }
  dialogos->ejecuciones.push_back(Pulsar("BOK"));
  control->IrA(PasoExportar);
  EXPECT_EQ(dialogos->Textos(),
            V{"Exportación terminada en la carpeta '" + QString::fromStdString(vtemp.string()) +
              "'.\n\nEstos códigos ya no estaban en la carpeta de intercambio y se han vuelto a añadir: " +
              QString::fromStdString(primero) + " (profesor)."});
  EXPECT_EQ(Columna(vtemp, "PROFT", "ABREV").back(), primero);
}

// The strip stays on top: the step windows and the dialogs centred on it open
// below it, whatever its height, so their titles show.
TEST_F(VentanasTest, LasVentanasSeAbrenBajoLaBarra) {
  TControlaForm& c = AbrirEn(PasoAlumnos);
  c.show();
  c.resize(480, 100);  // a strip taller than the 60 pixels the windows used to leave it
  QApplication::processEvents();
  const int barra = c.frameGeometry().bottom();
  c.IrA(PasoCursos);
  ASSERT_TRUE(Ventana());
  Ventana()->show();
  QApplication::processEvents();
  EXPECT_GT(Ventana()->frameGeometry().top(), barra);
  EXPECT_LE(Ventana()->frameGeometry().bottom(), QGuiApplication::primaryScreen()->availableGeometry().bottom());
  // A dialog centred on the strip, as the export's, shown by the program's own dialogs.
  QDialog d(&c);
  d.resize(300, 200);
  QRect donde;
  QTimer::singleShot(0, &d, [&] {
    donde = d.frameGeometry();
    d.reject();
  });
  DialogosGruposQt().Ejecutar(&d);
  EXPECT_GT(donde.top(), barra);
  TEsperaForm espera(&c, "Clasificando los tipos");  // the wait box too
  EXPECT_GT(espera.frameGeometry().top(), barra);
}

// The program's own boxes are wide enough for their titles in a title bar
// (bold, beside the icon and the buttons; a box without a title of its own
// shows the program's name), and the transfer asks "¿Cuántos".
TEST_F(VentanasTest, LosTitulosYPreguntasSeVenEnteros) {
  TControlaForm& c = Abrir();
  c.show();
  const QString nombrePrograma = QGuiApplication::applicationDisplayName();
  QGuiApplication::setApplicationDisplayName("Organizador de grupos");
  const std::vector<std::pair<QString, std::function<void()>>> casos = {
      {"Alojar los datos en carpeta ...",
       [&c] {
         DialogosGruposQt().PedirTexto(&c, "Alojar los datos en carpeta ...", "Nombre de la carpeta:", "Nueva Carpeta");
       }},
      {"Organizador de grupos",
       [&c] {
         DialogosGruposQt().Mensaje(&c, "Proceso terminado", "", BotonesGrupos::Aceptar, IconoGrupos::Informacion);
       }},
  };
  for (const auto& [titulo, abrir] : casos) {
    SCOPED_TRACE(titulo.toStdString());
    int ancho = 0, necesario = 0;
    QTimer::singleShot(0, &c, [&] {
      QWidget* caja = QApplication::activeModalWidget();
      ASSERT_TRUE(caja);
      QFont negrita = caja->font();
      negrita.setBold(true);
      necesario = QFontMetrics(negrita).horizontalAdvance(titulo) + 100;
      ancho = caja->width();
      qobject_cast<QDialog*>(caja)->reject();
    });
    abrir();
    EXPECT_GE(ancho, necesario);
  }
  QGuiApplication::setApplicationDisplayName(nombrePrograma);
  TTrasladarForm t(&c, *dialogos, 1, "Trasladar SubTipo a Grupo", "LEN FRA", 5);
  bool cuantos = false;
  for (QLabel* l : t.findChildren<QLabel*>())
    cuantos = cuantos || l->text() == "¿Cuántos alumnos de este tipo quiere trasladar?";
  EXPECT_TRUE(cuantos);
}

TEST_F(VentanasTest, LosListadosDeAlumnos) {
  AbrirEn(PasoAlumnos);
  dialogos->ejecuciones.push_back([](QDialog* d) {
    d->findChild<QLineEdit*>("EditAsig")->setText("FRA");
    d->findChild<QCheckBox*>("CBSepararGrupos")->setChecked(false);
    return static_cast<int>(QDialog::Accepted);
  });
  QString titulo;
  dialogos->ejecuciones.push_back([&titulo](QDialog* d) {
    EXPECT_TRUE(qobject_cast<QPrintPreviewDialog*>(d));
    titulo = d->windowTitle();
    return static_cast<int>(QDialog::Rejected);
  });
  control->IrA(PasoListados);
  EXPECT_EQ(titulo, "Listado de alumnos de DESO1 con la asignatura FRA");
  EXPECT_TRUE(dialogos->ejecuciones.empty());
}

TEST_F(VentanasTest, LaCajaDeEsperaYElAvisoDeMemoria) {
  Abrir();
  {
    TEsperaForm espera(control.get(), "Clasificando los tipos");
    EXPECT_EQ(espera.windowTitle(), "Un momento, por favor");
    EXPECT_EQ(Hijo<QLabel>(&espera, "Texto")->text(), "Clasificando los tipos");
    EXPECT_TRUE(espera.isVisible());
  }
  control->MemInsuf("EN TIPOS");
  ASSERT_EQ(dialogos->cajas.size(), 1u);
  EXPECT_EQ(dialogos->cajas[0].texto, "MEMORIA INSUFICIENTE EN TIPOS");
  EXPECT_EQ(dialogos->cajas[0].titulo, "Atención");
}

// The list of one division says so whole, accents and all, however long its
// title: the sheet names the group, the subject and the division it lists.
TEST(ListadoPdf, ElTituloSeLeeEnteroConSusAcentos) {
  test::TempDir d;
  const fs::path datos = d / "datos";
  fs::create_directories(datos);
  CrearTablas(datos);
  Anadir(datos, "alum",
         {{"NOMBRE", text::utf8ToCp1252("Álvarez Peña, Íñigo")},
          {"TNC", "DBACH2"},
          {"GRUPO", "A"},
          {"ASIG1", "TECI"},
          {"DIV1", "b"}});
  const ListadoAlumnos l = PrepararListado(datos, "DBACH2", {"A", "TECI", "b"});
  const QString pdf = QString::fromStdString((d / "lista.pdf").string());
  ASSERT_TRUE(EscribirListadoPdf(l, pdf));
  std::string texto = test::runCommand("pdftotext '" + pdf.toStdString() + "' -");
  for (char& c : texto)
    if (c == '\n' || c == '\f') c = ' ';
  EXPECT_NE(texto.find("Listado de alumnos de DBACH2 del grupo A con la asignatura TECI división b"), std::string::npos)
      << texto;
  EXPECT_NE(texto.find("Álvarez Peña, Íñigo"), std::string::npos) << texto;
}

TEST(ListadoPdf, UnaPaginaPorGrupoConElNumeroSeguido) {
  test::TempDir d;
  ListadoAlumnos l;
  l.Titulo = "Listado de alumnos de DESO1";
  l.SepararGrupos = true;
  for (int i = 1; i <= 70; ++i)
    l.Filas.push_back({i, i <= 40 ? "A" : "B", text::utf8ToCp1252("Núñez " + std::to_string(i)), "LEN, MAT"});
  const QString pdf = QString::fromStdString((d / "lista.pdf").string());
  ASSERT_TRUE(EscribirListadoPdf(l, pdf));
  const std::string texto = test::runCommand("pdftotext -layout '" + pdf.toStdString() + "' -");
  std::vector<std::string> paginas;
  std::size_t inicio = 0, fin;
  while ((fin = texto.find('\f', inicio)) != std::string::npos) {
    paginas.push_back(texto.substr(inicio, fin - inicio));
    inicio = fin + 1;
  }
  ASSERT_EQ(paginas.size(), 2u) << texto;
  EXPECT_NE(paginas[0].find("Listado de alumnos de DESO1"), std::string::npos);
  EXPECT_NE(paginas[0].find("Grupo: A"), std::string::npos);
  EXPECT_NE(paginas[0].find("Núñez 40"), std::string::npos);
  EXPECT_EQ(paginas[1].find("Listado de alumnos"), std::string::npos);
  EXPECT_NE(paginas[1].find("Grupo: B"), std::string::npos);
  EXPECT_NE(paginas[1].find("41"), std::string::npos);
  EXPECT_NE(paginas[1].find("LEN, MAT"), std::string::npos);

  l.SepararGrupos = false;
  ASSERT_TRUE(EscribirListadoPdf(l, pdf));
  const std::string plano = test::runCommand("pdftotext -layout '" + pdf.toStdString() + "' -");
  EXPECT_NE(plano.find("Grupo"), std::string::npos);
  EXPECT_EQ(plano.find("Grupo: "), std::string::npos);
}

}  // namespace
}  // namespace vardes::grupos::ui::prueba
