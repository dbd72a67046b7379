// The core's dialogs opened from the main window: the language change (what
// the window shows and keeps afterwards), the backup dialog and the about box.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

#include "core/traduccion.h"
#include "core/ui/form_acercade.h"
#include "core/ui/form_cambio_idioma2.h"
#include "platform/ini.h"
#include "tests/shell/prueba_ventana.h"

namespace vardes::ui::prueba {
namespace {

// --- language change dialog ---

class CambioIdiomaTest : public VentanaPrueba, protected ManejoCambioIdioma {
 protected:
  // Builds the dialog without running it, so the tests work on its controls directly. It opens the
  // window first when the test has not done so.
  TFormCambioIdioma2& Dialogo() {
    if (!ventana) Abrir();
    dialogo = std::make_unique<TFormCambioIdioma2>(*ventana, ventana->SeccionActual);
    return *dialogo;
  }
  // The dialog was built over the window, so it has to go before the base class takes the window
  // down.
  void TearDown() override {
    dialogo.reset();
    VentanaPrueba::TearDown();
  }
};

// Choosing another section is what saves the edited one: the test never presses a save button, and
// it reads the file while the dialog is still open.
TEST_F(CambioIdiomaTest, EditingASectionAndPickingAnotherWritesItBackAndRetranslates) {
  Dialogo();
  Elegir("ComboBoxSecciones", "Menu");
  int f = Fila("MSalir");
  ASSERT_GE(f, 0);
  // Kept to compare with the number of keys in the file, which shows that saving neither drops nor
  // adds any.
  const int filas = Rejilla()->rowCount();
  Rejilla()->item(f, 1)->setText(QString::fromUtf8("Termin&ar ñ"));
  Elegir("ComboBoxSecciones", "Otros");
  IniFile ini(programa / "Castellano.IDI");
  // The language file holds one byte per letter in Windows-1252, so the ñ typed as UTF-8 must come
  // back as the single byte F1.
  EXPECT_EQ(ini.readString("Menu", "MSalir", ""), "Termin&ar \xF1");
  EXPECT_EQ(ini.readString("Menu", "MAbrirDatos0", ""), "&Abrir datos...");  // unedited rows kept
  EXPECT_EQ(static_cast<int>(ini.readSection("Menu").size()), filas);
  EXPECT_EQ(ini.readString("Otros", "SAtencion", ""), "Atenci\xF3n");
  // The main window speaks the edited text at once.
  EXPECT_EQ(Accion("MSalir")->text(), QString::fromUtf8("Termin&ar ñ"));
}

// The data frame's grid titles are set by code, not by the window's section:
// an edited title shows at once, without starting the program again.
TEST_F(CambioIdiomaTest, AnEditedGridTitleShowsAtOnceInTheDataFrame) {
  // The data frame is opened before the dialog, so the titles under test are already on show when
  // the text changes.
  Abrir();
  Accion("MNuevosdatos0")->trigger();
  ASSERT_TRUE(ventana->MarcoDatos);
  auto* nombres = ventana->MarcoDatos->findChild<QTableView*>("DBGridNomAsg");
  ASSERT_NE(nombres, nullptr);
  // Asks the model afresh on each call, so the same lambda gives the titles before and after the
  // edit.
  auto titulos = [&] {
    QStringList t;
    for (int c = 0; c < nombres->model()->columnCount(); ++c)
      t << nombres->model()->headerData(c, Qt::Horizontal).toString();
    return t;
  };
  ASSERT_TRUE(titulos().contains("Abrev")) << titulos().join("|").toStdString();
  Dialogo();
  Elegir("ComboBoxSecciones", "Otros");
  const int f = Fila("SAbrev");
  ASSERT_GE(f, 0);
  Rejilla()->item(f, 1)->setText(QString::fromUtf8("Abreviatura ñ"));
  // Here the edit is saved by leaving the dialog, with no other section picked.
  dialogo->BSalirClick();
  EXPECT_TRUE(titulos().contains(QString::fromUtf8("Abreviatura ñ"))) << titulos().join("|").toStdString();
  EXPECT_EQ(Mensaje("SAbrev", "x"), "Abreviatura ñ");
}

// The small English file translates only some words, so one switch shows both what is replaced and
// what stays as it was.
TEST_F(CambioIdiomaTest, SwitchingLanguageRetranslatesAndLeavesTheGridEmpty) {
  test::writeFileBytes(
      programa / "English.IDI",
      "[Menu]\r\nMSalir=E&xit\r\n[Otros]\r\nSAtencion=Attention\r\nSLunes=Monday\r\nSProfe=Teacher\r\n");
  Dialogo();
  Elegir("ComboBoxSecciones", "Menu");
  Elegir("ComboBoxIdiomas", "english");
  EXPECT_EQ(ventana->Config.Idioma, "english");
  // A section was on show before the switch; its rows must not stay, as they hold the texts of the
  // previous language.
  EXPECT_EQ(Rejilla()->rowCount(), 0);
  EXPECT_EQ(Accion("MSalir")->text(), "E&xit");
  EXPECT_EQ(ventana->TituloAtencion, "Attention");
  // English.IDI has no text for this title, so the Spanish one remains.
  EXPECT_EQ(ventana->TituloAdvertencia, "Advertencia");
  EXPECT_EQ(std::string(ventana->Config.NombresDias[0]), "Monday");
  EXPECT_EQ(std::string(ventana->Config.TitulosImpresion[TituloProfesor]), "Teacher");
  // A word the new language does not translate keeps the school's spelling.
  EXPECT_EQ(std::string(ventana->Config.TitulosImpresion[TituloAula]), "AULA");
  // The list now offers the sections of the new file, which has just Menu and Otros.
  EXPECT_EQ(Combo("ComboBoxSecciones")->count(), 2);
  EXPECT_EQ(Mensaje("SAtencion", "x"), "Attention");
  // Leaving writes the language into the program settings file.
  dialogo->BSalirClick();
  Configuracion leida;
  // Read into a fresh structure, so the value can only come from the file and not from the
  // window's memory.
  LeerConfig(leida, 1, RutaConfigPrograma(programa.path()), {1200, 800, 1000}, programa.path());
  EXPECT_EQ(leida.Idioma, "english");
}

// --- backup dialog and about box ---

using RespaldoTest = VentanaPrueba;

// The same values are typed twice, first cancelled and then accepted, so the result of the dialog
// is the one thing that differs.
TEST_F(RespaldoTest, OkTakesTheValuesCancelKeepsThem) {
  Abrir();
  ventana->Config.IntervaloRespaldo = 10;
  ventana->Config.NombreRespaldo = "RESPALDO";
  dialogos->alEjecutar = [](QDialog* d) {
    EXPECT_EQ(d->objectName(), "FormRespaldo");
    EXPECT_EQ(d->findChild<QSpinBox*>("SpinIntervalo")->value(), 10);
    EXPECT_EQ(d->findChild<QLineEdit*>("EdArchivo")->text(), "RESPALDO");
    d->findChild<QSpinBox*>("SpinIntervalo")->setValue(250);  // kept within 1 to 100
    d->findChild<QLineEdit*>("EdArchivo")->setText("COPIA");
    return QDialog::Rejected;
  };
  Accion("MCopiaSeguridad0")->trigger();
  EXPECT_EQ(ventana->Config.IntervaloRespaldo, 10);
  EXPECT_EQ(ventana->Config.NombreRespaldo, "RESPALDO");
  dialogos->alEjecutar = [](QDialog* d) {
    d->findChild<QSpinBox*>("SpinIntervalo")->setValue(250);
    d->findChild<QLineEdit*>("EdArchivo")->setText("COPIA");
    return QDialog::Accepted;
  };
  // The 250 typed is stored as 100, the top of the range.
  Accion("MCopiaSeguridad0")->trigger();
  EXPECT_EQ(ventana->Config.IntervaloRespaldo, 100);
  EXPECT_EQ(ventana->Config.NombreRespaldo, "COPIA");
}

TEST_F(RespaldoTest, ANameCannotLeaveTheCurrentFolderNorBeEmpty) {
  Abrir();
  struct Caso {
    const char* escrito;
    // The slashes are dropped and the dots stay: "../../etc/x" loses three slashes and becomes
    // "....etcx". An empty or blank name gives RESPALDO, not the name stored by the pass before,
    // while a space inside a name is kept.
    const char* guardado;
  } casos[] = {{"../../etc/x", "....etcx"}, {"", "RESPALDO"}, {"   ", "RESPALDO"}, {"Copia 1", "Copia 1"}};
  for (const Caso& c : casos) {
    dialogos->alEjecutar = [&](QDialog* d) {
      d->findChild<QLineEdit*>("EdArchivo")->setText(c.escrito);
      return QDialog::Accepted;
    };
    Accion("MCopiaSeguridad")->trigger();
    EXPECT_EQ(ventana->Config.NombreRespaldo, c.guardado) << c.escrito;
  }
}

using AcercadeTest = VentanaPrueba;

TEST_F(AcercadeTest, ShowsTheSchoolNameUnlessTheLanguageFileReplacesIt) {
  Abrir();
  ventana->NombreCentro = "IES Prueba";
  QString visto;
  // The label is copied out while the dialog exists, since it is checked only after the action
  // returns.
  dialogos->alEjecutar = [&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Acerca de Vardewin T-12");
    EXPECT_EQ(d->findChild<QLabel*>("OvcLabel1")->text(), "VARDEWIN Tessaro 12");
    EXPECT_EQ(d->findChild<QLabel*>("OvcLabel3")->text(), QString::fromUtf8("Versión: 12.05"));
    visto = d->findChild<QLabel*>("OvcLabelNombre")->text();
    return QDialog::Accepted;
  };
  Accion("MAcercaDe0")->trigger();
  EXPECT_EQ(visto, "IES Prueba");
  // The text is written with the program running, so the second opening shows that the box reads
  // the language file each time it is opened.
  IniFile(programa / "Castellano.IDI").writeString("Acercade", "OvcLabelNombre", "Otro centro");
  Accion("MAcercaDe")->trigger();
  EXPECT_EQ(visto, "Otro centro");
}

}  // namespace
}  // namespace vardes::ui::prueba
