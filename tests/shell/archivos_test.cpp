// The file commands through the main window: start-up tables, new, open,
// save, save as, recent files, kept states, the close question.
#include <QCheckBox>
#include <QFrame>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <algorithm>

#include "core/archivo_datos.h"
#include "core/configuracion.h"
#include "core/sesion_archivos.h"
#include "platform/dbf/table.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/rejilla_tabla.h"
#include "testing/synthetic_school.h"
#include "tests/shell/prueba_escuela.h"
#include "tests/shell/prueba_ventana.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

const fs::path FIXTURE = fs::path(VARDES_FIXTURES) / "datos" / "dat" / "actual_O.dat";

class ArchivosTest : public VentanaPrueba {
 protected:
  // A copy of the fixture data set in the data folder under `nombre`.
  fs::path Copia(const std::string& nombre) {
    fs::path p = datos / nombre;
    fs::copy_file(FIXTURE, p, fs::copy_options::overwrite_existing);
    return p;
  }
  void AbrirDatos(const fs::path& p) {
    dialogos->archivosAbrir.push_back(QString::fromStdString(p.string()));
    Accion(ventana->MenuActual()->objectName() == "MenuInicio" ? "MAbrirDatos0" : "MAbrirDatos")->trigger();
  }
  // A small synthetic school whose data pass every check, written in the
  // data folder under `nombre`.
  fs::path Escuela(const std::string& nombre) {
    auto m = std::make_unique<Modelo>();
    EXPECT_TRUE(ReservarMemoria(*m));
    sintetica::OpcionesEscuela o;
    o.Grupos = 4;
    o.Profes = 6;
    o.Aulas = 4;
    o.Sesiones = 60;
    sintetica::ConstruirEscuela(*m, o);
    fs::path p = datos / nombre;
    EXPECT_TRUE(EscribirArchivoDatos(*m, p));
    return p;
  }
  // The caption names the file saves write to, as it is spelt on disk.
  static QString Titulo(const fs::path& archivo) { return "Vardewin  " + QString::fromStdString(archivo.string()); }
  int Usados(TipoRecurso t) {
    int n = 0;
    for (int i = 0; i < ventana->Datos.NumRecursos(t); ++i)
      if (ventana->Datos.Lista(t)[i].Id != VACIO) ++n;
    return n;
  }
  test::TempDir datos;
};

TEST_F(ArchivosTest, StartUpInAnEmptyProgramFolderCreatesTheWorkingTables) {
  Abrir();
  for (const char* t : {"nomasg.dbf", "prof.dbf", "grup.dbf", "aula.dbf", "asig.dbf", "asigprof.dbf", "conex.dbf",
                        "errores.dbf", "Depart.dbf", "textocel.dbf"})
    EXPECT_TRUE(paths::findNoCase(programa.path(), t).has_value()) << t;
  EXPECT_EQ(ventana->MenuActual()->objectName(), "MenuInicio");
  EXPECT_TRUE(dialogos->cajas.empty());
}

TEST_F(ArchivosTest, NewOpensTheDataMenusWithAnAnonymousDataSet) {
  Abrir();
  Accion("MNuevosdatos0")->trigger();
  ASSERT_EQ(dialogos->cajas.size(), 1u);
  EXPECT_EQ(dialogos->cajas[0].texto,
            "Se ha habilitado espacio para un nuevo conjunto de datos. Su nombre es 'ANONIMO.DAT'");
  EXPECT_EQ(ventana->MenuActual()->objectName(), "MenuDatos");
  EXPECT_TRUE(ventana->findChild<QFrame*>("PanelSBGuardar")->isVisibleTo(ventana.get()));
  EXPECT_TRUE(ventana->MarcoDatos);
  EXPECT_EQ(ventana->NombreDatos(), "anonimo");
  EXPECT_EQ(ventana->windowTitle(), Titulo(programa.path() / "anonimo.dat"));
  EXPECT_EQ(ventana->Datos.DatosAbiertos, 1);
  EXPECT_EQ(ventana->Datos.Dias, 5);
  EXPECT_EQ(ventana->Datos.Horas, 6);
  EXPECT_EQ(ventana->AnchoPanelInfo, ventana->width() - 500);
  EXPECT_GT(ventana->AltoPanelSol, 5);
}

TEST_F(ArchivosTest, OpenAndSaveAsRoundTripTheFixture) {
  Abrir();
  fs::path original = Copia("IES2004.DAT");
  AbrirDatos(original);
  ASSERT_TRUE(dialogos->cajas.empty()) << dialogos->cajas[0].texto.toStdString();
  EXPECT_EQ(ventana->MenuActual()->objectName(), "MenuDatos");
  EXPECT_EQ(ventana->windowTitle(), Titulo(original));
  EXPECT_EQ(Usados(TipoRecurso::Profe), 2);
  EXPECT_EQ(Usados(TipoRecurso::Grupo), 1);
  EXPECT_EQ(dialogos->ultimaCarpeta.toStdString(), programa.path().string());  // no data folder yet
  // The working tables mirror the data set.
  EXPECT_FALSE(ventana->findChild<QAction*>("MHist1")->data().toString().isEmpty());

  fs::path copia = datos / "copia.dat";
  dialogos->archivosGuardar.push_back(QString::fromStdString(copia.string()));
  Accion("MSalvarDatosComo")->trigger();
  fs::path escrito = datos / "copia.dat";
  ASSERT_TRUE(fs::exists(escrito));
  EXPECT_EQ(ventana->NombreDatos(), "copia");

  // Reopened: the same data set, written again byte for byte; the recent
  // list names both files.
  AbrirDatos(escrito);
  EXPECT_EQ(Usados(TipoRecurso::Profe), 2);
  EXPECT_EQ(Usados(TipoRecurso::Grupo), 1);
  dialogos->archivosGuardar.push_back(QString::fromStdString((datos / "otra.dat").string()));
  Accion("MSalvarDatosComo")->trigger();
  EXPECT_TRUE(test::readFileBytes(datos / "otra.dat") == test::readFileBytes(escrito));
  AbrirDatos(escrito);
  EXPECT_EQ(ventana->findChild<QAction*>("MHist1")->data().toString().toStdString(), escrito.string());
  EXPECT_TRUE(ventana->findChild<QAction*>("MHist2")->isVisible());
  // The next open starts in the remembered data folder.
  AbrirDatos(original);
  EXPECT_EQ(dialogos->ultimaCarpeta.toStdString(), datos.path().string());
}

// "Salvar datos como" keeps the name the user typed when it ends in ".dat" in
// any letter case, gives any other name the extension ".DAT", and replaces a
// data set whose name differs only in letter case, once the user says so,
// rather than writing a second file beside it.
TEST_F(ArchivosTest, SaveAsKeepsATypedDatNameAndReplacesTheSameNameInAnotherCase) {
  Abrir();
  AbrirDatos(Copia("IES.DAT"));
  const fs::path antigua = Copia("VIEJA.DAT");
  struct Caso {
    const char* tecleado;
    const char* escrito;
  } casos[] = {{"copia.dat", "copia.dat"},
               {"Mixta.Dat", "Mixta.Dat"},
               {"informe.txt", "informe.DAT"},
               {"sinextension", "sinextension.DAT"},
               {"vieja.dat", "VIEJA.DAT"}};
  for (const Caso& c : casos) {
    dialogos->archivosGuardar.push_back(QString::fromStdString((datos / c.tecleado).string()));
    // The file of another data set is replaced once the user says so.
    const bool otro = fs::exists(datos / c.escrito);
    dialogos->cajas.clear();
    if (otro) dialogos->respuestas.push_back(Respuesta::Si);
    Accion("MSalvarDatosComo")->trigger();
    EXPECT_EQ(ventana->ArchivoDatos(), (datos / c.escrito).string()) << c.tecleado;
    EXPECT_TRUE(fs::exists(datos / c.escrito)) << c.tecleado;
    ASSERT_EQ(dialogos->cajas.size(), otro ? 1u : 0u) << c.tecleado;
    if (otro) {
      EXPECT_TRUE(dialogos->cajas[0].texto.contains(QString::fromStdString((datos / c.escrito).string())));
    }
  }
  // One file of each name: none was written beside another in other letters.
  std::vector<std::string> nombres;
  for (const auto& e : fs::directory_iterator(datos.path()))
    if (text::equalsNoCase1252(e.path().extension().string(), ".DAT")) nombres.push_back(e.path().filename().string());
  std::sort(nombres.begin(), nombres.end());
  EXPECT_EQ(nombres, (std::vector<std::string>{"IES.DAT", "Mixta.Dat", "VIEJA.DAT", "copia.dat", "informe.DAT",
                                               "sinextension.DAT"}));
  EXPECT_TRUE(test::readFileBytes(antigua) == test::readFileBytes(datos / "copia.dat"));
}

// The "Sincro" check box shows the flag of the settings file read last (the
// program's at start, the data set's on open), and every settings file written
// takes the box as it stands: a data set saved with the flag off no longer
// leaves it on in the program's settings file at exit.
TEST_F(ArchivosTest, ADataSetHoldingATimetableOpensWithTheSolutionPanelShown) {
  // A placed school, opened after the user closed the solution panel.
  const fs::path p = datos / "COLOCADA.DAT";
  ASSERT_TRUE(EscribirArchivoDatos(*EscuelaColocada(6), p));
  Abrir();
  ventana->resize(1280, 800);
  ventana->show();
  Accion("MNuevosdatos0")->trigger();
  ventana->findChild<QToolButton*>("SBLayout2")->click();
  auto* panel = ventana->findChild<QWidget*>("PanelSol");
  ASSERT_NE(panel, nullptr);
  ASSERT_FALSE(panel->isVisible());
  AbrirDatos(p);
  QApplication::processEvents();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_GT(panel->height(), 100);
}

TEST_F(ArchivosTest, TheSincroBoxFollowsEachSettingsFileReadAndWritten) {
  constexpr std::size_t kSincro = 21984;
  auto escribirConfig = [](const fs::path& ruta, int modo, int sincro) {
    Configuracion c;
    c.Sincro = sincro;
    ASSERT_TRUE(SalvarConfig(c, modo, ruta));
  };
  auto sincroEn = [&](const fs::path& ruta) { return static_cast<int>(test::readFileBytes(ruta).at(kSincro)); };
  struct Caso {
    int programa, datos;
  } casos[] = {{1, 0}, {0, 1}, {0, 0}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(std::to_string(caso.programa) + " " + std::to_string(caso.datos));
    escribirConfig(programa / "VARDEWIN.CFG", 1, caso.programa);
    const fs::path dat = Copia("SINCRO.DAT");
    escribirConfig(datos / "SINCRO.CFG", 2, caso.datos);
    Abrir();
    auto* caja = ventana->findChild<QCheckBox*>("CBSincro");
    ASSERT_NE(caja, nullptr);
    EXPECT_EQ(caja->isChecked(), caso.programa != 0);
    AbrirDatos(dat);
    ASSERT_TRUE(dialogos->cajas.empty()) << dialogos->cajas[0].texto.toStdString();
    EXPECT_EQ(caja->isChecked(), caso.datos != 0);
    // A save writes the box into the data set's settings file.
    caja->setChecked(caso.datos == 0);
    Accion("MSalvarDatos")->trigger();
    EXPECT_EQ(sincroEn(datos / "SINCRO.CFG"), caso.datos == 0 ? 1 : 0);
    caja->setChecked(caso.datos != 0);
    // Exit writes the box into the program's settings file.
    ventana.reset();
    EXPECT_EQ(sincroEn(programa / "VARDEWIN.CFG"), caso.datos);
    EXPECT_EQ(sincroEn(datos / "SINCRO.CFG"), caso.datos == 0 ? 1 : 0);
  }
}

// The check mark of "Reorganizar automáticamente" shows the flag of the data
// set read, whichever way it was read: open, recent file or kept state.
TEST_F(ArchivosTest, TheReorganizeCheckFollowsTheFlagOfEachDataSetRead) {
  auto conFlag = [&](const std::string& nombre, int reorganizar) {
    const fs::path dat = Copia(nombre + ".DAT");
    Configuracion c;
    c.ReorganizarAutomat = reorganizar;
    EXPECT_TRUE(SalvarConfig(c, 2, datos / (nombre + ".CFG")));
    return dat;
  };
  const fs::path sin = conFlag("SIN", 0), con = conFlag("CON", 1);
  Abrir();
  QAction* marca = Accion("MReorganizarAutomat");
  EXPECT_TRUE(marca->isChecked());  // the program's default settings
  AbrirDatos(sin);
  EXPECT_FALSE(marca->isChecked());
  EXPECT_EQ(ventana->Datos.ReorganizarAutomat, 0);
  AbrirDatos(con);
  EXPECT_TRUE(marca->isChecked());
  // The recent file below the current one is "SIN".
  Accion("MHist2")->trigger();
  ASSERT_EQ(ventana->NombreDatos(), "SIN");
  EXPECT_FALSE(marca->isChecked());
  // A kept state of "SIN", restored after the mark was set by hand.
  Accion("MSalvarestadoactual")->trigger();
  marca->trigger();
  ASSERT_TRUE(marca->isChecked());
  // The mark is the data set's own choice: leaving for the kept state asks
  // about it, and "No" leaves it unsaved.
  int preguntas = 0;
  dialogos->alMostrar = [&](const DialogosPrueba::Caja& caja) {
    preguntas += caja.texto.contains(QString::fromUtf8("ha sido modificado"));
  };
  dialogos->respuestas = {Respuesta::No};
  dialogos->alEjecutar = [&](QDialog* d) {
    d->findChild<QListWidget*>("ListBoxEstados")->setCurrentRow(0);
    d->findChild<QPushButton*>("BRecuperar")->click();
    return d->result();
  };
  Accion("MRecuperarEstadosAnteriores")->trigger();
  dialogos->alMostrar = nullptr;
  EXPECT_EQ(preguntas, 1);
  ASSERT_EQ(fs::path(ventana->ArchivoDatos()).filename(), "SIN.V01");
  EXPECT_FALSE(marca->isChecked());
  EXPECT_EQ(ventana->Datos.ReorganizarAutomat, 0);
}

TEST_F(ArchivosTest, ADamagedDataSetIsRefusedAndTheOpenOneStays) {
  Abrir();
  fs::path bueno = Copia("BUENO.DAT");
  AbrirDatos(bueno);
  ASSERT_TRUE(dialogos->cajas.empty());
  const int profes = Usados(TipoRecurso::Profe);
  std::string bytes = test::readFileBytes(bueno);
  fs::path malo = datos / "MALO.DAT";
  test::writeFileBytes(malo, bytes.substr(0, bytes.size() / 3));
  AbrirDatos(malo);
  ASSERT_EQ(dialogos->cajas.size(), 1u);
  EXPECT_TRUE(dialogos->cajas[0].texto.startsWith(
      "Archivo incompatible.\nArchivo: " + QString::fromStdString(malo.string()) + "\nMotivo: archivo truncado"))
      << dialogos->cajas[0].texto.toStdString();
  EXPECT_EQ(dialogos->cajas[0].icono, Icono::Error);
  EXPECT_EQ(ventana->ArchivoDatos(), bueno.string());
  EXPECT_EQ(ventana->NombreDatos(), "BUENO");
  EXPECT_EQ(Usados(TipoRecurso::Profe), profes);
  EXPECT_TRUE(ventana->MarcoDatos);
  EXPECT_EQ(ventana->windowTitle(), Titulo(bueno));
  // A later save writes the data set that was open, into its own file.
  Accion("MSalvarDatos")->trigger();
  EXPECT_TRUE(test::readFileBytes(malo) == bytes.substr(0, bytes.size() / 3));
}

TEST_F(ArchivosTest, AFileGivenAtStartOpensAsOpenDataWould) {
  Abrir();
  // Refused as the open command refuses: wrong extension, damaged file.
  EXPECT_FALSE(ventana->AbrirArchivoDatos(datos / "notas.txt"));
  ASSERT_EQ(dialogos->cajas.size(), 1u);
  EXPECT_EQ(dialogos->cajas[0].texto, QString::fromUtf8("La extensión debe ser 'DAT'"));
  EXPECT_EQ(dialogos->cajas[0].titulo, QString::fromUtf8("Atención"));
  const std::string bytes = test::readFileBytes(FIXTURE);
  test::writeFileBytes(datos / "ROTO.DAT", bytes.substr(0, bytes.size() / 2));
  EXPECT_FALSE(ventana->AbrirArchivoDatos(datos / "ROTO.DAT"));
  EXPECT_TRUE(dialogos->cajas.back().texto.startsWith("Archivo incompatible."));
  EXPECT_EQ(ventana->MenuActual()->objectName(), "MenuInicio");
  EXPECT_TRUE(ventana->ArchivoDatos().empty());
  // A sound one opens with its frames, title and recent-files entry.
  const fs::path p = Copia("IES.DAT");
  dialogos->cajas.clear();
  EXPECT_TRUE(ventana->AbrirArchivoDatos(p));
  EXPECT_TRUE(dialogos->cajas.empty());
  EXPECT_EQ(ventana->MenuActual()->objectName(), "MenuDatos");
  EXPECT_EQ(ventana->ArchivoDatos(), p.string());
  EXPECT_EQ(ventana->windowTitle(), Titulo(p));
  EXPECT_EQ(ventana->findChild<QAction*>("MHist1")->data().toString().toStdString(), p.string());
}

TEST_F(ArchivosTest, ClosingWithChangesAsksAndCancelKeepsTheWindow) {
  Abrir();
  AbrirDatos(Copia("IES.DAT"));
  ventana->Datos.DatosModificados = 1;
  dialogos->respuestas = {Respuesta::Cancelar};
  EXPECT_FALSE(ventana->close());
  ASSERT_EQ(dialogos->cajas.size(), 1u);
  EXPECT_EQ(dialogos->cajas[0].botones, Botones::SiNoCancelar);
  EXPECT_EQ(dialogos->cajas[0].icono, Icono::Pregunta);
  EXPECT_EQ(dialogos->cajas[0].texto, QString::fromUtf8("Archivo actual (IES) ha sido modificado. ¿Salvar?"));
  dialogos->respuestas = {Respuesta::No};
  EXPECT_TRUE(ventana->close());
}

TEST_F(ArchivosTest, ClosingAsksAlsoForAChangedSolutionAndYesSaves) {
  Abrir();
  fs::path p = Copia("IES.DAT");
  AbrirDatos(p);
  ventana->Datos.SolucionModificada = 1;
  fs::remove(p);
  dialogos->respuestas = {Respuesta::Si};
  EXPECT_TRUE(ventana->close());
  EXPECT_TRUE(fs::exists(p));
}

TEST_F(ArchivosTest, ADeclinedSaveKeepsTheProgramRunning) {
  Abrir();
  Accion("MNuevosdatos0")->trigger();
  ventana->Datos.DatosModificados = 1;
  // Yes to saving, then No to keeping the name ANONIMO: nothing was saved.
  dialogos->respuestas = {Respuesta::Si, Respuesta::No};
  EXPECT_FALSE(ventana->close());
  EXPECT_FALSE(fs::exists(programa / "anonimo.dat"));
}

TEST_F(ArchivosTest, KeptStatesAreWrittenListedAndRestored) {
  Abrir();
  fs::path p = Copia("IES.DAT");
  AbrirDatos(p);
  Accion("MSalvarestadoactual")->trigger();
  Accion("MSalvarestadoactual")->trigger();
  EXPECT_TRUE(fs::exists(datos / "IES.V01"));
  EXPECT_TRUE(fs::exists(datos / "IES.V02"));
  QStringList lineas;
  dialogos->alEjecutar = [&](QDialog* d) {
    EXPECT_EQ(d->objectName(), "FormEstados");
    auto* lista = d->findChild<QListWidget*>("ListBoxEstados");
    for (int i = 0; i < lista->count(); ++i) lineas << lista->item(i)->text();
    lista->setCurrentRow(static_cast<int>(lineas.indexOf(QRegularExpression("^02   .*"))));
    d->findChild<QPushButton*>("BRecuperar")->click();
    return d->result();
  };
  Accion("MRecuperarEstadosAnteriores")->trigger();
  ASSERT_EQ(lineas.size(), 2);
  EXPECT_TRUE(QRegularExpression("^0[12]   \\d{4}-\\d{2}-\\d{2}  \\d{2}:\\d{2}:\\d{2}$").match(lineas[0]).hasMatch())
      << lineas[0].toStdString();
  // The kept state is now the file saves write to, and the title says so.
  EXPECT_EQ(fs::path(ventana->ArchivoDatos()).filename(), "IES.V02");
  EXPECT_EQ(ventana->windowTitle(), Titulo(datos / "IES.V02"));
  EXPECT_TRUE(ventana->MarcoDatos);

  // A save after the restore writes into the kept state, leaves the data
  // set's own file alone, and the title still names the kept state.
  const std::string dat = test::readFileBytes(p);
  ventana->Datos.DatosModificados = 1;
  fs::remove(datos / "IES.V02");
  Accion("MSalvarDatos")->trigger();
  EXPECT_TRUE(fs::exists(datos / "IES.V02"));
  EXPECT_TRUE(test::readFileBytes(p) == dat);
  EXPECT_EQ(ventana->Datos.DatosModificados, 0);
  EXPECT_EQ(ventana->windowTitle(), Titulo(datos / "IES.V02"));
}

TEST_F(ArchivosTest, TheKeptStatesListOpensWithItsFirstLineSelected) {
  Abrir();
  AbrirDatos(Copia("IES.DAT"));
  Accion("MSalvarestadoactual")->trigger();
  Accion("MSalvarestadoactual")->trigger();
  // "Borrar" pressed at once deletes the first line's state; the next line
  // is then the selected one, and "Recuperar" restores it.
  QString primera, segunda;
  dialogos->alEjecutar = [&](QDialog* d) {
    auto* lista = d->findChild<QListWidget*>("ListBoxEstados");
    EXPECT_EQ(lista->selectedItems().size(), 1);
    EXPECT_EQ(lista->currentRow(), 0);
    primera = lista->item(0)->text();
    d->findChild<QPushButton*>("BBorrar")->click();
    EXPECT_EQ(lista->count(), 1);
    EXPECT_EQ(lista->selectedItems().size(), 1);
    segunda = lista->item(0)->text();
    d->findChild<QPushButton*>("BRecuperar")->click();
    return d->result();
  };
  Accion("MRecuperarEstadosAnteriores")->trigger();
  const std::string borrado = "IES.V" + primera.left(2).toStdString();
  const std::string restaurado = "IES.V" + segunda.left(2).toStdString();
  EXPECT_FALSE(fs::exists(datos / borrado));
  EXPECT_TRUE(fs::exists(datos / restaurado));
  EXPECT_EQ(fs::path(ventana->ArchivoDatos()).filename(), restaurado);
}

TEST_F(ArchivosTest, NewSolutionRebuildsTheSessionsAfterTheQuestions) {
  Abrir();
  AbrirDatos(Escuela("IES.DAT"));
  dialogos->cajas.clear();
  dialogos->respuestas = {Respuesta::No};  // "continue?" answered No: nothing happens
  ventana->Datos.HaySolucion = 0;
  Accion("MNuevaSol")->trigger();
  ASSERT_EQ(dialogos->cajas.size(), 1u);
  EXPECT_EQ(dialogos->cajas[0].texto, QString::fromUtf8("La solución actual será eliminada. ¿Continuar?"));
  EXPECT_EQ(ventana->Datos.HaySolucion, 0);
  dialogos->respuestas = {Respuesta::Si};
  Accion("MNuevaSol")->trigger();
  EXPECT_EQ(ventana->Datos.HaySolucion, 1);
  EXPECT_EQ(ventana->Datos.SolucionModificada, 0);
  for (int i = 0; i <= ventana->Datos.UltimaSesion; ++i) EXPECT_EQ(ventana->Datos.ListaSesiones[i].Inicio, -1);
}

TEST_F(ArchivosTest, NewSolutionOnFaultyDataStopsWithTheFaultsInTheErrorList) {
  Abrir();
  AbrirDatos(Escuela("IES.DAT"));
  // A subject line with an activity that does not exist: the data checks
  // of a generation refuse it, and so must a new solution.
  int linea = -1;
  for (int i = 0; i < ventana->Datos.NumAsig && linea < 0; ++i)
    if (ventana->Datos.ListaAsig[i].Id != VACIO) linea = i;
  ASSERT_GE(linea, 0);
  text::copyToField(ventana->Datos.ListaAsig[linea].Activ, "XX");
  ventana->Datos.HaySolucion = 0;
  dialogos->cajas.clear();
  dialogos->respuestas = {Respuesta::Si};
  Accion("MNuevaSol")->trigger();

  EXPECT_EQ(ventana->Datos.HaySolucion, 0);
  EXPECT_EQ(ventana->Datos.HayErrores, 1);
  EXPECT_TRUE(ventana->MarcoDatos);
  // The rows are in errores.dbf: a fault of the subject lines.
  std::string textoAsig;
  {
    dbf::Table errores(*paths::findNoCase(programa.path(), "errores.dbf"));
    for (errores.first(); !errores.eof() && textoAsig.empty(); errores.next())
      if (errores.row().asString("TABLA") == "ASIG" && errores.row().asInt("LINEA") >= 0)
        textoAsig = errores.row().asString("TEXTO");
  }
  ASSERT_FALSE(textoAsig.empty());
  // No message box: the data frame's error pane opens on the rows.
  EXPECT_EQ(dialogos->cajas.size(), 1u);
  auto* lista = ventana->MarcoDatos->findChild<RejillaTabla*>("gridErrores");
  auto* division = ventana->MarcoDatos->findChild<QSplitter*>("SplitErrores");
  ASSERT_TRUE(lista && division);
  EXPECT_TRUE(lista->isEnabled());
  EXPECT_GT(division->sizes().value(1), 0);
  bool cabecera = false, filaAsig = false;
  for (int i = 0; i < lista->Modelo().rowCount(); ++i) {
    cabecera = cabecera || lista->Modelo().Texto(i, 0).contains("ERRORES:");
    filaAsig = filaAsig ||
               lista->Modelo().Texto(i, 0).trimmed() == QString::fromStdString(text::cp1252ToUtf8(textoAsig)).trimmed();
  }
  EXPECT_TRUE(cabecera);
  EXPECT_TRUE(filaAsig) << textoAsig;
  EXPECT_TRUE(lista->currentIndex().isValid());

  // Mended, the same command builds the solution and says nothing more.
  text::copyToField(ventana->Datos.ListaAsig[linea].Activ, "");
  dialogos->cajas.clear();
  dialogos->respuestas = {Respuesta::Si};
  Accion("MNuevaSol")->trigger();
  EXPECT_EQ(ventana->Datos.HaySolucion, 1);
  EXPECT_EQ(ventana->Datos.HayErrores, 0);
  EXPECT_EQ(dialogos->cajas.size(), 1u);
  // The pane closes on the emptied list.
  ASSERT_TRUE(ventana->MarcoDatos);
  division = ventana->MarcoDatos->findChild<QSplitter*>("SplitErrores");
  ASSERT_TRUE(division);
  EXPECT_EQ(division->sizes().value(1), 0);
}

TEST_F(ArchivosTest, NewSolutionStopsWhenTheSaveDoesNotHappen) {
  Abrir();
  Accion("MNuevosdatos0")->trigger();
  ventana->Datos.SolucionModificada = 1;
  dialogos->cajas.clear();
  // Yes to saving, No to the name ANONIMO: the solution is not discarded.
  dialogos->respuestas = {Respuesta::Si, Respuesta::No, Respuesta::Si};
  Accion("MNuevaSol")->trigger();
  EXPECT_EQ(dialogos->cajas.size(), 2u);
  EXPECT_EQ(ventana->Datos.SolucionModificada, 1);
}

// The recent-files list keeps a data set whose folder and name Windows-1252
// cannot write, from one run of the program to the next, and reopens it.
TEST_F(ArchivosTest, TheRecentListKeepsANameOutsideTheCodePage) {
  const fs::path carpeta = datos / "Łódź";
  fs::create_directory(carpeta);
  const fs::path p = carpeta / "Szkoła.DAT";
  fs::copy_file(FIXTURE, p);
  Abrir();
  AbrirDatos(p);
  ventana.reset();
  Abrir();
  QAction* reciente = Accion("MHist01");
  ASSERT_TRUE(reciente->isVisible());
  EXPECT_EQ(reciente->data().toString().toStdString(), p.string());
  reciente->trigger();
  EXPECT_EQ(ventana->ArchivoDatos(), p.string());
  EXPECT_TRUE(dialogos->cajas.empty());
}

// "Salvar estado actual" when the data set's folder is gone says so, naming
// the folder, and writes nothing.
TEST_F(ArchivosTest, KeepingAStateWithoutTheDataFolderSaysSo) {
  const fs::path carpeta = datos / "curso 2026";
  fs::create_directory(carpeta);
  const fs::path p = carpeta / "IES.DAT";
  fs::copy_file(FIXTURE, p);
  Abrir();
  AbrirDatos(p);
  fs::remove_all(carpeta);
  dialogos->cajas.clear();
  Accion("MSalvarestadoactual")->trigger();
  ASSERT_EQ(dialogos->cajas.size(), 1u);
  EXPECT_TRUE(dialogos->cajas[0].texto.contains(QString::fromUtf8("estado")));
  EXPECT_TRUE(dialogos->cajas[0].texto.contains(QString::fromStdString(carpeta.string())));
  EXPECT_FALSE(fs::exists(carpeta));
}

// A work copy that cannot be made at start-up is named in Spanish, with the
// file and the reason, not as an internal fault of the table layer.
TEST_F(ArchivosTest, AWorkCopyThatFailsAtStartUpIsNamed) {
  // A folder where the copy of the teachers' table goes.
  fs::create_directories(paths::exchangeFolder() / "prof.dbf");
  Abrir();
  ASSERT_FALSE(dialogos->cajas.empty());
  const QString texto = dialogos->cajas[0].texto;
  EXPECT_TRUE(texto.contains("proftemp.dbf")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("No se ha podido copiar")) << texto.toStdString();
  EXPECT_TRUE(texto.contains((paths::exchangeFolder() / "prof.dbf").c_str())) << texto.toStdString();
  EXPECT_FALSE(texto.contains("error interno")) << texto.toStdString();
  EXPECT_FALSE(texto.contains("cannot")) << texto.toStdString();
}

// A data set of an older letter with a stray byte after its last block opens
// as the current ones do; a longer tail is still refused.
TEST_F(ArchivosTest, AStrayByteAfterTheLastBlockIsHarmless) {
  struct Caso {
    const char* fixture;
    std::size_t sobran;
    bool abre;
  } casos[] = {{"letra_H.dat", 1, true},  {"letra_K.dat", 1, true}, {"letra_M.dat", 1, true},
               {"actual_O.dat", 1, true}, {"letra_H.dat", 0, true}, {"letra_H.dat", 400, false}};
  Abrir();
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.fixture) + " + " + std::to_string(c.sobran));
    const fs::path p = datos / "ANTIGUO.DAT";
    std::string bytes = test::readFileBytes(fs::path(VARDES_FIXTURES) / "datos" / "dat" / c.fixture);
    bytes.append(c.sobran, '\x1A');
    ASSERT_TRUE(files::writeFileAtomic(p, bytes));
    dialogos->cajas.clear();
    ventana->Datos.DatosModificados = ventana->Datos.SolucionModificada = 0;
    AbrirDatos(p);
    if (c.abre) {
      EXPECT_TRUE(dialogos->cajas.empty()) << dialogos->cajas[0].texto.toStdString();
      EXPECT_EQ(ventana->ArchivoDatos(), p.string());
    } else {
      ASSERT_FALSE(dialogos->cajas.empty());
      EXPECT_TRUE(dialogos->cajas[0].texto.contains("Archivo incompatible")) << dialogos->cajas[0].texto.toStdString();
    }
  }
}

}  // namespace
}  // namespace vardes::ui::prueba
