// Files that are not the program's to confuse or to overwrite: two data sets
// whose names differ only in letter case each keep their own kept states and
// settings file; the automatic backup never replaces a data set's file; a
// data set changed on disk since it was opened is not overwritten without a
// question naming the change; a second program in the same program folder
// leaves the first one's working tables alone.
#include <unistd.h>
#include <QDialog>
#include <QListWidget>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <map>

#include "core/configuracion.h"
#include "platform/files.h"
#include "tests/shell/prueba_archivos.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

class ArchivosHermanos : public EscuelaAbierta {
 protected:
  // The kept states' dialog opened from the menu; `accion` runs in it.
  void EnEstados(const std::function<void(QListWidget&, QDialog&)>& accion) {
    dialogos->alEjecutar = [&accion](QDialog* d) {
      auto* lista = d->findChild<QListWidget*>("ListBoxEstados");
      EXPECT_NE(lista, nullptr);
      if (lista) accion(*lista, *d);
      return d->result();
    };
    ElegirEnMenu(ventana->MenuActual(), Accion("MRecuperarEstadosAnteriores"), Camino::Menu);
    dialogos->alEjecutar = nullptr;
  }
  // A settings file beside a data set with its own backup interval.
  static void EscribirConfig(const fs::path& ruta, double intervalo) {
    Configuracion c;
    ConfigPorDefecto(c, ruta.parent_path(), DimensionesVentana{});
    c.IntervaloRespaldo = intervalo;
    ASSERT_TRUE(SalvarConfig(c, 2, ruta));
  }
};

// escuela.dat (four groups) and ESCUELA.DAT (two) in one folder: what each
// writes, lists, restores, deletes and reads is its own.
TEST_F(ArchivosHermanos, CadaDatoConSusEstadosYSuConfiguracion) {
  const fs::path minusculas = EscribirEscuela("escuela.dat", 4), mayusculas = EscribirEscuela("ESCUELA.DAT", 2);
  const fs::path configOtro = datos.path() / "ESCUELA.CFG";
  EscribirConfig(configOtro, 55);
  const auto bytesConfigOtro = test::readFileBytes(configOtro);
  VentanaMostrada();

  // Reading: the lower-case one has no settings file of its own.
  const double porDefecto = ventana->Config.IntervaloRespaldo;
  AbrirDatos(minusculas);
  EXPECT_EQ(ventana->Config.IntervaloRespaldo, porDefecto);

  // Writing: a kept state and the settings of the lower-case one.
  ElegirEnMenu(ventana->MenuActual(), Accion("MSalvarestadoactual"), Camino::Menu);
  Clic(Hijo<QToolButton>("SpeedButton3"));
  EXPECT_TRUE(fs::exists(datos.path() / "escuela.V01"));
  EXPECT_TRUE(fs::exists(datos.path() / "escuela.CFG"));
  EXPECT_TRUE(test::readFileBytes(configOtro) == bytesConfigOtro);
  AbrirDatos(mayusculas);
  EXPECT_EQ(ventana->Config.IntervaloRespaldo, 55);

  // Listing and keeping from the upper-case one: none of the other's.
  AbrirDatos(mayusculas);
  int lineas = -1;
  EnEstados([&lineas](QListWidget& l, QDialog&) { lineas = l.count(); });
  EXPECT_EQ(lineas, 0);
  ElegirEnMenu(ventana->MenuActual(), Accion("MSalvarestadoactual"), Camino::Menu);
  EXPECT_TRUE(fs::exists(datos.path() / "ESCUELA.V01"));
  EXPECT_FALSE(fs::exists(datos.path() / "ESCUELA.V02"));

  // Restoring from each gives its own school.
  for (const auto& [archivo, grupos] : {std::pair{minusculas, 4}, std::pair{mayusculas, 2}}) {
    AbrirDatos(archivo);
    dialogos->respuestas.assign({Respuesta::No});
    EnEstados([](QListWidget& l, QDialog& d) {
      ASSERT_EQ(l.count(), 1);
      l.setCurrentRow(0);
      QTest::mouseClick(d.findChild<QPushButton*>("BRecuperar"), Qt::LeftButton);
    });
    EXPECT_EQ(ventana->Datos.NumGrupos, grupos) << archivo;
  }

  // "Borrar todos" of the upper-case one leaves the other's state.
  AbrirDatos(mayusculas);
  EnEstados(
      [](QListWidget&, QDialog& d) { QTest::mouseClick(d.findChild<QPushButton*>("BBorrartodos"), Qt::LeftButton); });
  EXPECT_FALSE(fs::exists(datos.path() / "ESCUELA.V01"));
  EXPECT_TRUE(fs::exists(datos.path() / "escuela.V01"));
}

// The automatic backup in the current folder, by the backup name: over a
// school's file (one with its settings beside it, a recent one, the one open,
// a copy it did not write itself) it writes nothing and says so once; a new
// name is written.
TEST_F(ArchivosHermanos, LaCopiaDeSeguridadNoReemplazaDatos) {
  struct Caso {
    const char* nombre;
    const char* que;
    bool escrito;
  } casos[] = {
      {"ESC300", "un centro con su configuración", false},
      {"ESC301", "un archivo reciente", false},
      {"ESCUELA", "los datos abiertos", false},
      {"RESPALDO", "una copia que no escribió la copia de seguridad", false},
      {"NUEVA", "nada", true},
  };
  const fs::path escuela = EscribirEscuela();
  const fs::path centro = EscribirEscuela("ESC300.DAT", 2), reciente = EscribirEscuela("ESC301.DAT", 3);
  EscribirConfig(datos.path() / "ESC300.CFG", 10);
  const fs::path actual = fs::current_path();
  ASSERT_EQ(::chdir(datos.path().c_str()), 0);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const fs::path copia = EscribirEscuela("RESPALDO.DAT", 1);
    fs::remove(datos.path() / "NUEVA.DAT");
    const auto antes = test::readFileBytes(datos.path() / (std::string(c.nombre) + ".DAT"));
    VentanaMostrada();
    AbrirDatos(reciente);
    AbrirDatos(escuela);
    dialogos->cajas.clear();
    ventana->Config.NombreRespaldo = c.nombre;
    ventana->Config.IntervaloRespaldo = 0;
    const fs::path destino = datos.path() / (std::string(c.nombre) + ".DAT");
    // The idle backup looks at most once a second: it writes the copy, or
    // says once why it does not.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return c.escrito ? fs::exists(destino) && test::readFileBytes(destino) != antes : !dialogos->cajas.empty();
        },
        15000));
    auto leido = LeerArchivo(destino);
    ASSERT_TRUE(leido);
    if (c.escrito) {
      EXPECT_EQ(leido->NumGrupos, 4);
      EXPECT_TRUE(dialogos->cajas.empty())
          << (dialogos->cajas.empty() ? std::string() : dialogos->cajas[0].texto.toStdString());
    } else {
      EXPECT_TRUE(test::readFileBytes(destino) == antes);
      ASSERT_EQ(dialogos->cajas.size(), 1u);
      EXPECT_TRUE(dialogos->cajas[0].texto.contains(QString::fromStdString(destino.string())))
          << dialogos->cajas[0].texto.toStdString();
    }
    ventana.reset();
    dialogos = std::make_shared<DialogosPrueba>();
  }
  fs::current_path(actual);
  (void)centro;
}

// The data set's file written by someone else after it was opened: every save
// of it names the change and asks; No leaves the other's file, Yes writes
// this program's data set.
TEST_F(ArchivosHermanos, UnArchivoCambiadoEnElDiscoSePregunta) {
  struct Via {
    const char* nombre;
    const char* accion;  // by the menu, else the tool button
    const char* boton;
    bool tecleado;  // a change typed first (the commands that ask to save)
  } vias[] = {
      {"Salvar datos, botón", nullptr, "SpeedButton3", false},
      {"Salvar datos, menú", "MSalvarDatos", nullptr, false},
      {"Abrir datos tras un cambio", nullptr, "SpeedButton8", true},
      {"Salir tras un cambio", "MSalir1", nullptr, true},
  };
  for (const Via& v : vias)
    for (Respuesta r : {Respuesta::No, Respuesta::Si}) {
      SCOPED_TRACE(std::string(v.nombre) + (r == Respuesta::Si ? ", Sí" : ", No"));
      const fs::path escuela = EscribirEscuela();
      VentanaMostrada();
      AbrirDatos(escuela);
      ASSERT_TRUE(Marco());
      if (v.tecleado) TeclearEnFicha(QString::fromUtf8("Íñigo Peñalver Ruíz"));
      // Another program saves another school over it.
      EscribirEscuela("ESCUELA.DAT", 2);
      const auto otro = test::readFileBytes(escuela);
      dialogos->cajas.clear();
      if (v.tecleado) dialogos->respuestas.push_back(Respuesta::Si);
      dialogos->respuestas.push_back(r);
      if (v.accion)
        ElegirEnMenu(ventana->MenuActual(), Accion(v.accion), Camino::Menu);
      else
        Clic(Hijo<QToolButton>(v.boton));
      QApplication::processEvents();
      int avisos = 0;
      for (const auto& c : dialogos->cajas)
        if (c.texto.contains(QString::fromStdString(escuela.string())) && c.texto.contains("ha cambiado")) ++avisos;
      EXPECT_EQ(avisos, 1);
      if (r == Respuesta::No) {
        EXPECT_TRUE(test::readFileBytes(escuela) == otro);
      } else {
        auto leido = LeerArchivo(escuela);
        ASSERT_TRUE(leido);
        EXPECT_EQ(leido->NumGrupos, 4);
      }
      ventana.reset();
      dialogos = std::make_shared<DialogosPrueba>();
    }
}

#ifdef VARDES_PROGRAMA
// The stamps of the working tables of a program folder.
std::map<std::string, files::FileStamp> Tablas(const fs::path& carpeta) {
  std::map<std::string, files::FileStamp> t;
  for (const auto& e : fs::directory_iterator(carpeta))
    if (text::equalsNoCase1252(e.path().extension().string(), ".DBF"))
      t[e.path().filename().string()] = files::stampOf(e.path());
  return t;
}

// The generator started in this program folder on the school, working; then
// a second one started in the same folder: it says why it does not start and
// leaves the first one's tables and settings as they were.
TEST_F(ArchivosHermanos, UnSegundoProgramaNoTocaLasTablasDelPrimero) {
  const fs::path escuela = EscribirEscuela();
  QProcess primero;
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  entorno.insert("QT_QPA_PLATFORM", "offscreen");
  primero.setProcessEnvironment(entorno);
  primero.setWorkingDirectory(QString::fromStdString(programa.path().string()));
  primero.start(VARDES_PROGRAMA, {QString::fromStdString(escuela.string())});
  ASSERT_TRUE(primero.waitForStarted());
  // Working: its tables made and filled, then left alone for two seconds.
  std::map<std::string, files::FileStamp> antes;
  for (int i = 0, quietas = 0; i < 120 && quietas < 4; ++i) {
    test::Esperar(500);
    auto ahora = Tablas(programa.path());
    quietas = !ahora.empty() && ahora == antes ? quietas + 1 : 0;
    antes = ahora;
  }
  ASSERT_FALSE(antes.empty());
  ASSERT_EQ(primero.state(), QProcess::Running);
  const auto config = files::stampOf(programa.path() / "VARDEWIN.CFG");

  Abrir();
  EXPECT_FALSE(ventana->InicioCorrecto());
  ASSERT_EQ(dialogos->cajas.size(), 1u);
  EXPECT_TRUE(dialogos->cajas[0].texto.contains(QString::fromStdString(programa.path().string())));
  ventana.reset();
  EXPECT_EQ(Tablas(programa.path()), antes);
  EXPECT_EQ(files::stampOf(programa.path() / "VARDEWIN.CFG"), config);
  primero.kill();
  primero.waitForFinished();
}
#endif

}  // namespace
}  // namespace vardes::ui::prueba
