// The import and export wizards with stand-in transfer programs (small shell
// scripts found on the search path): the command line they get, the answer
// they leave, and a program that ends without answering or never ends.
#include "exchange/ui/asistente_transformador.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>
#include <cstdlib>
#include <fstream>

#include "exchange/protocolo.h"
#include "exchange/ui/espera_transformador.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "tests/support/temp_dir.h"

namespace vardes::intercambio::ui {
namespace {

class Asistentes : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string ruta = std::string(bin.path().string()) + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    pathAnterior = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", ruta.c_str(), 1);
  }
  // The path belongs to the whole process, so leaving it changed would reach the tests that run
  // afterwards.
  void TearDown() override { setenv("PATH", pathAnterior.c_str(), 1); }

  // A stand-in for a transfer program: records its arguments in its current
  // folder, then runs `cuerpo` (a long wait is exec'd, so that ending the
  // program ends the wait and no child keeps the test's output open).
  void Herramienta(const std::string& nombre, const std::string& cuerpo) {
    const auto p = bin / nombre;
    // The stream is a temporary, closed at the end of this statement, so the script is complete
    // and no longer open for writing when it is run. `echo` joins the arguments with single spaces
    // on one line, which Argumentos reads back.
    std::ofstream(p) << "#!/bin/sh\necho \"$@\" > argumentos.txt\n" << cuerpo << "\n";
    std::filesystem::permissions(p, std::filesystem::perms::owner_all);
  }

  AsistenteTransformador::Opciones Opciones() { return {programa.path(), vtemp.path()}; }

  // Runs the event loop until the wizard has closed or `ms` have passed.
  static bool EsperarCierre(QDialog& d, int ms) {
    // A dialog that is already hidden returns true at once. The loop must process events rather
    // than sleep, or the dialog's timers and process notifications would not be delivered.
    QElapsedTimer t;
    t.start();
    while (d.isVisible() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return !d.isVisible();
  }

  static void Elegir(AsistenteTransformador& a, const char* texto) {
    // The text must match the button's whole label; with no match the selection simply stays as it
    // was.
    for (QAbstractButton* b : a.Elementos->buttons())
      if (b->text() == QString::fromUtf8(texto)) b->setChecked(true);
  }

  // Gives an empty string both when the program has not run and in the short time when the shell
  // has created the file but `echo` has not written to it yet.
  std::string Argumentos() {
    std::ifstream f(programa / "argumentos.txt");
    std::string s;
    std::getline(f, s);
    return s;
  }

  test::TempDir programa, vtemp, bin;
  std::string pathAnterior;
};

TEST_F(Asistentes, YedraRespondeUnoYSeTerminaElPrograma) {
  // The script answers and then sleeps 30 seconds, so closing within 5 seconds can only come from
  // the answer, not from the program ending by itself.
  Herramienta("transvardesyedra", "printf '[Transformadores]\\nTransformado=1\\n' > Vardewin.ini\nexec sleep 30");
  TFormAsistenteImportarDatos a(Opciones());
  a.show();
  EXPECT_EQ(LeerTransformado(programa.path()), 0);
  Elegir(a, "Yedra");
  a.BSiguienteClick();
  ASSERT_TRUE(EsperarCierre(a, 5000));
  EXPECT_EQ(a.Tag, 14);
  EXPECT_EQ(a.Respuesta(), 1);
  EXPECT_EQ(a.result(), QDialog::Accepted);
  EXPECT_FALSE(a.Espera().HayProceso());
  const std::string args = Argumentos();
  // The import wizard passes "exportar", because the verb says what the other program has to do.
  EXPECT_EQ(args.substr(0, 9), "exportar ");
  // The verb and its space take 9 characters, so 17 means at least 8 hexadecimal digits. The next
  // check also rejects lowercase digits or a further argument.
  EXPECT_GE(args.size(), 17u);
  EXPECT_EQ(args.find_first_not_of("0123456789ABCDEF", 9), std::string::npos) << args;
}

TEST_F(Asistentes, ProgramaQueTerminaSinResponderNoDejaEsperando) {
  // The script exits without writing an answer, so the wizard has to close on the end of the
  // process and the answer stays 0.
  Herramienta("transvardesxadecsv", "exit 0");
  TFormAsistenteImportarDatos a(Opciones());
  a.show();
  Elegir(a, "Xade");
  a.BSiguienteClick();
  ASSERT_TRUE(EsperarCierre(a, 5000));
  EXPECT_EQ(a.Respuesta(), 0);
  EXPECT_EQ(LeerTransformado(programa.path()), 0);
}

TEST_F(Asistentes, ProgramaQueNoTerminaAcabaConCerrar) {
  Herramienta("transvardesyedra", "exec sleep 60");
  TFormAsistenteImportarDatos a(Opciones());
  a.show();
  Elegir(a, "Yedra");
  a.BSiguienteClick();
  // Still being open after half a second shows that the wizard waits for the running program;
  // closing it then has to end that program too.
  EXPECT_FALSE(EsperarCierre(a, 500));
  EXPECT_TRUE(a.Espera().HayProceso());
  a.BCerrar->click();
  EXPECT_TRUE(EsperarCierre(a, 1000));
  EXPECT_EQ(a.Tag, -1);
  EXPECT_FALSE(a.Espera().HayProceso());
}

TEST_F(Asistentes, ProgramaInexistenteSeDiceYCerrarAcaba) {
  // No script is written here, so the search path must hold no program with this name. The wizard
  // stays open and its label names the program.
  TFormAsistenteImportarDatos a(Opciones());
  a.show();
  Elegir(a, "Delphos");
  a.BSiguienteClick();
  EXPECT_FALSE(EsperarCierre(a, 300));
  EXPECT_TRUE(a.LEspera->text().contains("transvardesdelphos"));
  a.BCerrar->click();
  EXPECT_EQ(a.Tag, -1);
}

TEST_F(Asistentes, AnteriorTerminaElProgramaYVuelveAEscribirCero) {
  Herramienta("transvardesyedra", "exec sleep 60");
  TFormAsistenteImportarDatos a(Opciones());
  a.show();
  Elegir(a, "Yedra");
  a.BSiguienteClick();
  // Writes a nonzero value by hand, so the 0 read after going back proves that the step resets it.
  EscribirTransformado(programa.path(), 5);
  a.BAnteriorClick();
  EXPECT_FALSE(a.Espera().HayProceso());
  EXPECT_EQ(a.PasoActual, 1);
  EXPECT_EQ(LeerTransformado(programa.path()), 0);
  EXPECT_TRUE(a.RadioGroup1->isVisible());
}

// While a program answers, the wizard is not kept on top of other windows,
// so the program's own windows come up over it; back on step 1 it is again.
// The program gets the handle of the window as it is then.
TEST_F(Asistentes, ElProgramaQueRespondeQuedaPorEncimaDelAsistente) {
  Herramienta("transvardesyedra", "exec sleep 60");
  for (bool exportar : {false, true}) {
    std::unique_ptr<AsistenteTransformador> a;
    if (exportar)
      a = std::make_unique<TFormAsistenteExportar>(Opciones());
    else
      a = std::make_unique<TFormAsistenteImportarDatos>(Opciones());
    a->show();
    // Asks for the window handle on each call, since a change of flags can replace the native
    // window.
    auto encima = [&] { return a->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint); };
    EXPECT_TRUE(encima());
    Elegir(*a, "Yedra");
    a->BSiguienteClick();
    // Qt hides a widget when setWindowFlags is called on it, so a change of flags must leave the
    // wizard shown again.
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(encima()) << exportar;
    ASSERT_TRUE(a->Espera().HayProceso());
    QElapsedTimer t;
    t.start();
    while (Argumentos().empty() && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    const std::string args = Argumentos();
    // Without a space, `find` gives npos and npos + 1 is 0, so the verb itself would be parsed:
    // "exportar" would even read as hexadecimal E, that is 14.
    ASSERT_NE(args.find(' '), std::string::npos) << args;
    EXPECT_EQ(std::stoull(args.substr(args.find(' ') + 1), nullptr, 16), static_cast<unsigned long long>(a->winId()))
        << args;
    a->BAnteriorClick();
    // Left in place, the first round's arguments would end the second round's wait at once and be
    // compared with the wrong window.
    std::filesystem::remove(programa / "argumentos.txt");
    EXPECT_TRUE(encima()) << exportar;
  }
}

TEST_F(Asistentes, AlboranEsperaSinProgramaHastaQueOtroResponde) {
  TFormAsistenteImportarDatos a(Opciones());
  a.show();
  Elegir(a, "Alborán");
  a.BSiguienteClick();
  EXPECT_FALSE(EsperarCierre(a, 300));
  EXPECT_FALSE(a.Espera().HayProceso());
  // The test plays the other program by writing the answer itself; the wizard has no process to
  // watch and must notice the value while events run.
  EscribirTransformado(programa.path(), 1);
  ASSERT_TRUE(EsperarCierre(a, 2000));
  EXPECT_EQ(a.Tag, 19);
  EXPECT_EQ(a.Respuesta(), 1);
}

TEST_F(Asistentes, Ies2000ConservaSuElementoTrasCerrar) {
  TFormAsistenteImportarDatos a(Opciones());
  a.show();
  Elegir(a, "IES 2000");
  a.BSiguienteClick();
  a.BCerrar->click();
  // Unlike the other items closed with this button, which leave -1, this one keeps its position in
  // ListaImportacion, 6.
  EXPECT_EQ(a.Tag, 6);
  EXPECT_EQ(ListaImportacion()[6].rutina, RutinaImportacion::Siempre);
}

TEST_F(Asistentes, MatibSeBorraSalvoEnElPrimerElemento) {
  const struct {
    const char* elemento;
    bool queda;
  } casos[] = {{"Archivos de intercambio VardeWin", true}, {"Organizador de grupos VardeWin", false}};
  for (const auto& c : casos) {
    // Both files are written again in each round, with different letter case in their names, so
    // the deletion has to find each spelling.
    std::ofstream(vtemp / "MatIB.dbf") << "x";
    std::ofstream(vtemp / "MATIB.MDX") << "x";
    TFormAsistenteImportarDatos a(Opciones());
    a.show();
    Elegir(a, c.elemento);
    a.BSiguienteClick();
    // There is no wait before this check: these items finish inside the click, without an outside
    // program.
    EXPECT_EQ(a.result(), QDialog::Accepted);
    EXPECT_EQ(std::filesystem::exists(vtemp / "MatIB.dbf"), c.queda) << c.elemento;
    EXPECT_EQ(std::filesystem::exists(vtemp / "MATIB.MDX"), c.queda) << c.elemento;
  }
}

TEST_F(Asistentes, ExportarElementoPropioDiceProcesoTerminado) {
  TFormAsistenteExportar a(Opciones());
  QStringList informado;
  a.Informar = [&](const QString& t) { informado << t; };
  a.show();
  EXPECT_FALSE(a.BSiguiente->isEnabled());  // no item chosen yet
  Elegir(a, "Archivos de intercambio VardeWin");
  EXPECT_TRUE(a.BSiguiente->isEnabled());
  a.BSiguienteClick();
  EXPECT_EQ(informado, QStringList{"Proceso terminado"});
  EXPECT_FALSE(a.isVisible());
}

TEST_F(Asistentes, ExportarConYedraPasaElVerboImportar) {
  // The answer is negative and the program ends straight after writing it, so the value must
  // survive the end of the process with its sign.
  Herramienta("transvardesyedra", "printf '[Transformadores]\\nTransformado=-1\\n' > Vardewin.ini");
  TFormAsistenteExportar a(Opciones());
  a.show();
  Elegir(a, "Yedra");
  a.BSiguienteClick();
  ASSERT_TRUE(EsperarCierre(a, 5000));
  EXPECT_EQ(a.Respuesta(), -1);
  EXPECT_EQ(Argumentos().substr(0, 9), "importar ");
}

// Placed sessions without a teacher do not reach an administration program,
// which keeps each teacher's timetable: the wizard says so before it starts
// one, and "No" goes back to the list with nothing started. The generator's
// own exchange files need no warning.
TEST_F(Asistentes, ExportarAvisaDeSesionesColocadasSinProfesor) {
  // Only rows with a day above 0 and no teacher count: the first and the last, hence 2. The second
  // has a teacher and the third has day 0.
  const std::vector<std::pair<std::string, std::string>> filas{
      {"1", ""}, {"2", "NÚÑEZIBÁÑE"}, {"0", ""}, {"3", ""}};  // DIA, PROF
  dbf::Table::create(vtemp / "SOLUC.DBF", {dbf::charField("PROF", 10), dbf::smallIntField("DIA")});
  {
    // The block closes the table before the wizard reads it.
    dbf::Table t(vtemp / "SOLUC.DBF");
    for (const auto& [dia, prof] : filas) {
      t.append();
      t.field("DIA").setInt(std::stoi(dia));
      // The name has 10 characters, 4 of them accented: 14 bytes in UTF-8 but 10 in code page
      // 1252, which just fills PROF.
      t.field("PROF").setString(text::utf8ToCp1252(prof));
      t.post();
    }
  }
  Herramienta("transvardesyedra", "printf '[Transformadores]\\nTransformado=1\\n' > Vardewin.ini");
  TFormAsistenteExportar a(Opciones());
  QStringList preguntas, informado;
  bool seguir = false;
  // `seguir` is captured by reference, so setting it to true later changes the answer to the next
  // question without a new callback.
  a.Preguntar = [&](const QString& t) {
    preguntas << t;
    return seguir;
  };
  a.Informar = [&](const QString& t) { informado << t; };
  a.show();
  Elegir(a, "Yedra");
  a.BSiguienteClick();
  ASSERT_EQ(preguntas.size(), 1);
  EXPECT_EQ(preguntas[0], QString::fromUtf8("Hay 2 sesiones colocadas sin profesor. Yedra guarda el horario de cada "
                                            "profesor y no recibirá esas sesiones.\n\n¿Continuar?"));
  EXPECT_TRUE(a.isVisible());
  EXPECT_EQ(a.PasoActual, 1);
  EXPECT_TRUE(a.RadioGroup1->isVisible());
  EXPECT_FALSE(std::filesystem::exists(programa / "argumentos.txt"));
  seguir = true;
  a.BSiguienteClick();
  ASSERT_TRUE(EsperarCierre(a, 5000));
  // The second click asks again: the earlier "No" is not remembered and the count goes from 1 to
  // 2.
  EXPECT_EQ(preguntas.size(), 2);
  EXPECT_EQ(a.Respuesta(), 1);
  EXPECT_EQ(Argumentos().substr(0, 9), "importar ");

  TFormAsistenteExportar propio(Opciones());
  // The copied callback still adds to the same `preguntas`, so a count that stays at 2 shows this
  // wizard asked nothing.
  propio.Preguntar = a.Preguntar;
  propio.Informar = a.Informar;
  propio.show();
  Elegir(propio, "Archivos de intercambio VardeWin");
  propio.BSiguienteClick();
  EXPECT_EQ(preguntas.size(), 2);
  EXPECT_FALSE(propio.isVisible());
}

// The question counts the sessions in the singular and in the plural.
TEST_F(Asistentes, ElAvisoDeSesionesSinProfesorCuentaSusSesiones) {
  const std::vector<std::pair<int, std::string>> casos{
      {1, "Hay 1 sesión colocada sin profesor. Yedra guarda el horario de cada profesor y no recibirá esa sesión."},
      {3,
       "Hay 3 sesiones colocadas sin profesor. Yedra guarda el horario de cada profesor y no recibirá esas "
       "sesiones."}};
  for (const auto& [sesiones, texto] : casos) {
    SCOPED_TRACE(sesiones);
    // Creating the table again must drop the previous round's row, or the second round would count
    // 1 + 3 = 4 sessions instead of 3.
    dbf::Table::create(vtemp / "SOLUC.DBF", {dbf::charField("PROF", 10), dbf::smallIntField("DIA")});
    {
      dbf::Table t(vtemp / "SOLUC.DBF");
      for (int i = 0; i < sesiones; ++i) {
        t.append();
        // Days start at 1 so that each row counts as placed, and PROF is left unset so that none
        // has a teacher.
        t.field("DIA").setInt(1 + i);
        t.post();
      }
    }
    Herramienta("transvardesyedra", "printf '[Transformadores]\\nTransformado=1\\n' > Vardewin.ini");
    TFormAsistenteExportar a(Opciones());
    QStringList preguntas;
    a.Preguntar = [&](const QString& t) {
      preguntas << t;
      // Answering no keeps the program from starting, so the round can end without waiting for the
      // wizard to close.
      return false;
    };
    a.Informar = [](const QString&) {};
    a.show();
    Elegir(a, "Yedra");
    a.BSiguienteClick();
    ASSERT_EQ(preguntas.size(), 1);
    EXPECT_EQ(preguntas[0], QString::fromUtf8(texto.c_str()) + "\n\n¿Continuar?");
  }
}

}  // namespace
}  // namespace vardes::intercambio::ui
