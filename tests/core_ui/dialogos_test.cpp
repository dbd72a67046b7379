// Window translation, the language change dialog, the backup dialog and the
// about box.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "core/traduccion.h"
#include "core/ui/form_acercade.h"
#include "core/ui/form_cambio_idioma2.h"
#include "core/ui/traducir_form.h"
#include "platform/ini.h"
#include "tests/core_ui/prueba_ventana.h"

namespace vardes::ui::prueba {
namespace {

using TraducirFormTest = VentanaPrueba;

// The texts go through the whole path here: bytes in the file, AbrirFicheroIdioma, then
// TraducirForm matching object names with keys. The keys valued "No" are there to show what is
// left alone.
TEST_F(TraducirFormTest, CaptionsByObjectNameFromTheWindowsSection) {
    test::writeFileBytes(programa / "Castellano.IDI",
                         "[Prueba]\r\nFormPrueba_2=Ventana\r\nLTexto=Etiqueta \\n traducida\r\nBVacio=\r\n"
                         "CBOpcion=Opci\xF3n\r\nGBGrupo=Grupo\r\nTabUna=Primera\r\nTBHerramienta=No\r\n"
                         "LHija=No\r\n[Otros]\r\nLTexto=No\r\n");
    AbrirFicheroIdioma(programa / "Castellano.IDI");
    QWidget w;
    // The name leads to the section Prueba, without the leading Form and the trailing _2, but the
    // title's key is the whole name.
    w.setObjectName("FormPrueba_2");
    auto* l = new QLabel("antes", &w);
    l->setObjectName("LTexto");
    auto* vacio = new QPushButton("lleno", &w);
    vacio->setObjectName("BVacio");
    auto* falta = new QPushButton("queda", &w);
    falta->setObjectName("BFalta");
    auto* sinNombre = new QLabel("sin nombre", &w);
    auto* cb = new QCheckBox("x", &w);
    cb->setObjectName("CBOpcion");
    auto* gb = new QGroupBox("g", &w);
    gb->setObjectName("GBGrupo");
    auto* tabs = new QTabWidget(&w);
    // Created without a parent; addTab hands it to the tab widget, which then owns it.
    auto* pagina = new QWidget;
    pagina->setObjectName("TabUna");
    tabs->addTab(pagina, "una");
    // The file does hold a key for this button, yet tool buttons keep their text.
    auto* herramienta = new QToolButton(&w);
    herramienta->setObjectName("TBHerramienta");
    herramienta->setText("si");
    // A dialog the window owns keeps its own captions.
    auto* hija = new QDialog(&w);
    auto* lh = new QLabel("hija", hija);
    lh->setObjectName("LHija");

    TraducirForm(&w);
    EXPECT_EQ(w.windowTitle(), "Ventana");
    EXPECT_EQ(l->text(), "Etiqueta \\n traducida");  // captions keep backslash-n
    EXPECT_EQ(vacio->text(), "");                     // an empty value empties
    EXPECT_EQ(falta->text(), "queda");                // a missing key keeps
    EXPECT_EQ(sinNombre->text(), "sin nombre");
    EXPECT_EQ(cb->text(), QString::fromUtf8("Opción"));
    EXPECT_EQ(gb->title(), "Grupo");
    EXPECT_EQ(tabs->tabText(0), "Primera");
    EXPECT_EQ(herramienta->text(), "si");
    EXPECT_EQ(lh->text(), "hija");
}

TEST_F(TraducirFormTest, UnnamedWindowOrNoLanguageFileChangesNothing) {
    QWidget w;
    auto* l = new QLabel("antes", &w);
    l->setObjectName("LTexto");
    // A section with an empty name is the one an unnamed window could wrongly match.
    test::writeFileBytes(programa / "Castellano.IDI", "[]\r\nLTexto=No\r\n");
    AbrirFicheroIdioma(programa / "Castellano.IDI");
    TraducirForm(&w);
    EXPECT_EQ(l->text(), "antes");
    CerrarFicheroIdioma();
    w.setObjectName("FormX");
    TraducirForm(&w);
    EXPECT_EQ(l->text(), "antes");
}

// --- language change dialog ---

class CambioIdiomaTest : public VentanaPrueba {
protected:
    // Opens the main window just when the test has not done so. Language files a test needs at
    // start must be written before this call, since the window and the dialog are both built here.
    TFormCambioIdioma2& Dialogo() {
        if (!ventana) Abrir();
        dialogo = std::make_unique<TFormCambioIdioma2>(*ventana, ventana->SeccionActual);
        return *dialogo;
    }
    QComboBox* Combo(const char* n) { return dialogo->findChild<QComboBox*>(n); }
    QTableWidget* Rejilla() { return dialogo->findChild<QTableWidget*>("ValueListEditor1"); }
    // Selects the text and then calls the dialog's handler directly, so the test does not depend
    // on which signal the combo box emits for a change made in code. Any name other than
    // ComboBoxSecciones goes to the language handler.
    void Elegir(const char* combo, const QString& texto) {
        Combo(combo)->setCurrentText(texto);
        if (std::string(combo) == "ComboBoxSecciones") dialogo->ComboBoxSeccionesChange();
        else dialogo->ComboBoxIdiomasChange();
    }
    // Finds the row whose first column holds the key, or gives -1 when the section shown has no
    // such key.
    int Fila(const QString& clave) {
        for (int i = 0; i < Rejilla()->rowCount(); ++i)
            if (Rejilla()->item(i, 0)->text() == clave) return i;
        return -1;
    }
    void TearDown() override {
        // The dialog was built with a reference to the main window, so it is destroyed before the
        // base class destroys the window.
        dialogo.reset();
        VentanaPrueba::TearDown();
    }
    std::unique_ptr<TFormCambioIdioma2> dialogo;
};

TEST_F(CambioIdiomaTest, ListsSectionsAndLanguagesInLowerCase) {
    test::writeFileBytes(programa / "English.IDI", "[Menu]\r\nMSalir=E&xit\r\n");
    Dialogo();
    QStringList secciones;
    for (int i = 0; i < Combo("ComboBoxSecciones")->count(); ++i) secciones << Combo("ComboBoxSecciones")->itemText(i);
    EXPECT_TRUE(secciones.contains("Menu"));
    EXPECT_TRUE(secciones.contains("Otros"));
    QStringList idiomas;
    for (int i = 0; i < Combo("ComboBoxIdiomas")->count(); ++i) idiomas << Combo("ComboBoxIdiomas")->itemText(i);
    // Sorted because the order of the list is not under test.
    idiomas.sort();
    EXPECT_EQ(idiomas, QStringList({"castellano", "english"}));
    EXPECT_EQ(dialogo->findChild<QLabel*>("labIdioma")->text(), "Castellano");
    EXPECT_EQ(Rejilla()->horizontalHeaderItem(0)->text(), "Elemento");
    EXPECT_EQ(Rejilla()->horizontalHeaderItem(1)->text(), "Texto");
}

TEST_F(CambioIdiomaTest, EditingASectionAndPickingAnotherWritesItBackAndRetranslates) {
    Dialogo();
    Elegir("ComboBoxSecciones", "Menu");
    int f = Fila("MSalir");
    // Row -1 has no item, and the setText below would go through a null pointer.
    ASSERT_GE(f, 0);
    // Counted before the edit, to compare with the keys in the file once the section is written
    // back.
    const int filas = Rejilla()->rowCount();
    Rejilla()->item(f, 1)->setText(QString::fromUtf8("Termin&ar ñ"));
    // Leaving the section is what saves it; until then the edit is just in the grid.
    Elegir("ComboBoxSecciones", "Otros");
    IniFile ini(programa / "Castellano.IDI");
    // The grid holds Unicode, while the file keeps one byte per character: the ñ comes back as the
    // single byte F1.
    EXPECT_EQ(ini.readString("Menu", "MSalir", ""), "Termin&ar \xF1");
    EXPECT_EQ(ini.readString("Menu", "MAbrirDatos0", ""), "&Abrir datos...");  // unedited rows kept
    // As many keys as rows: writing back neither drops nor duplicates entries. The check after it
    // shows that the section just picked is not overwritten with the rows of the previous one.
    EXPECT_EQ(static_cast<int>(ini.readSection("Menu").size()), filas);
    EXPECT_EQ(ini.readString("Otros", "SAtencion", ""), "Atenci\xF3n");
    // The main window speaks the edited text at once.
    EXPECT_EQ(Accion("MSalir")->text(), QString::fromUtf8("Termin&ar ñ"));
}

TEST_F(CambioIdiomaTest, RecoverLineRestoresTheDeliveredTextAndKeepsATextItDoesNotHold) {
    // Replaces the delivered file with one that changes MSalir and adds a key the delivered text
    // does not know.
    test::writeFileBytes(programa / "Castellano.IDI", "[Menu]\r\nMSalir=Cambiado\r\nMPropia=Propia\r\n");
    Dialogo();
    Elegir("ComboBoxSecciones", "Menu");
    int f = Fila("MSalir");
    // BRecuperarClick takes the line to recover from the grid's current cell.
    Rejilla()->setCurrentCell(f, 1);
    dialogo->BRecuperarClick();
    EXPECT_EQ(Rejilla()->item(f, 1)->text(), "Sal&ir");
    int g = Fila("MPropia");
    Rejilla()->setCurrentCell(g, 1);
    dialogo->BRecuperarClick();
    EXPECT_EQ(Rejilla()->item(g, 1)->text(), "Propia");
    // Only the grid changed so far.
    EXPECT_EQ(IniFile(programa / "Castellano.IDI").readString("Menu", "MSalir", ""), "Cambiado");
}

TEST_F(CambioIdiomaTest, SwitchingLanguageRetranslatesAndLeavesTheGridEmpty) {
    // Holds just four keys in two sections, so the checks below can tell texts taken from this
    // file from those it lacks, which still show in Spanish.
    test::writeFileBytes(programa / "English.IDI",
                         "[Menu]\r\nMSalir=E&xit\r\n[Otros]\r\nSAtencion=Attention\r\nSLunes=Monday\r\nSProfe=Teacher\r\n");
    Dialogo();
    Elegir("ComboBoxSecciones", "Menu");
    Elegir("ComboBoxIdiomas", "english");
    // The setting takes the lower-case name from the list although the file is English.IDI. The
    // texts below arrive all the same, so the file has to be found whatever the case of its name.
    EXPECT_EQ(ventana->Config.Idioma, "english");
    EXPECT_EQ(Rejilla()->rowCount(), 0);
    EXPECT_EQ(Accion("MSalir")->text(), "E&xit");
    EXPECT_EQ(ventana->TituloAtencion, "Attention");
    EXPECT_EQ(ventana->TituloAdvertencia, "Advertencia");
    // Day names and print titles are kept in the configuration, so a language change has to refill
    // them too: SLunes goes to the first day and SProfe to the teacher's title. The file has no
    // classroom title, and Aula stays.
    EXPECT_EQ(std::string(ventana->Config.NombresDias[0]), "Monday");
    EXPECT_EQ(std::string(ventana->Config.TitulosImpresion[TituloProfesor]), "Teacher");
    EXPECT_EQ(std::string(ventana->Config.TitulosImpresion[TituloAula]), "Aula");
    // The list of sections is rebuilt from the new file, which has Menu and Otros.
    EXPECT_EQ(Combo("ComboBoxSecciones")->count(), 2);
    EXPECT_EQ(Mensaje("SAtencion", "x"), "Attention");
    // Leaving writes the language into the program settings file.
    dialogo->BSalirClick();
    // A fresh object filled from disk, so the check cannot pass on the value the window holds in
    // memory.
    Configuracion leida;
    LeerConfig(leida, 1, RutaConfigPrograma(programa.path()), {1200, 800, 1000}, programa.path());
    EXPECT_EQ(leida.Idioma, "english");
}

// --- backup dialog and about box ---

using RespaldoTest = VentanaPrueba;

TEST_F(RespaldoTest, OkTakesTheValuesCancelKeepsThem) {
    Abrir();
    ventana->Config.IntervaloRespaldo = 10;
    ventana->Config.NombreRespaldo = "RESPALDO";
    // Runs in place of the dialog's event loop: it sees the widgets as the user would, fills them
    // in, and its return value is the dialog's result.
    dialogos->alEjecutar = [](QDialog* d) {
        EXPECT_EQ(d->objectName(), "FormRespaldo");
        EXPECT_EQ(d->findChild<QSpinBox*>("SpinIntervalo")->value(), 10);
        EXPECT_EQ(d->findChild<QLineEdit*>("EdArchivo")->text(), "RESPALDO");
        d->findChild<QSpinBox*>("SpinIntervalo")->setValue(250);  // kept within 1 to 100
        d->findChild<QLineEdit*>("EdArchivo")->setText("COPIA");
        // The widgets were changed, but a rejected dialog must leave the configuration as it was.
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
    Accion("MCopiaSeguridad0")->trigger();
    // The spin box cuts the 250 down to its maximum, 100, before the value is taken.
    EXPECT_EQ(ventana->Config.IntervaloRespaldo, 100);
    EXPECT_EQ(ventana->Config.NombreRespaldo, "COPIA");
}

TEST_F(RespaldoTest, ANameCannotLeaveTheCurrentFolderNorBeEmpty) {
    Abrir();
    struct Caso {
        const char* escrito;
        // Separators are removed and the dots stay, so "../../etc/x" becomes "....etcx". A name
        // that is empty or just spaces gives RESPALDO and not the previous name, which at that
        // point is "....etcx". Spaces inside a name are kept.
        const char* guardado;
    } casos[] = {{"../../etc/x", "....etcx"}, {"", "RESPALDO"}, {"   ", "RESPALDO"}, {"Copia 1", "Copia 1"}};
    for (const Caso& c : casos) {
        // Capturing by reference is enough, because trigger() runs the dialog to its end within
        // the same turn of the loop.
        dialogos->alEjecutar = [&](QDialog* d) {
            d->findChild<QLineEdit*>("EdArchivo")->setText(c.escrito);
            return QDialog::Accepted;
        };
        // This action and MCopiaSeguridad0, used in the test above, lead to the same dialog.
        Accion("MCopiaSeguridad")->trigger();
        EXPECT_EQ(ventana->Config.NombreRespaldo, c.guardado) << c.escrito;
    }
}

using AcercadeTest = VentanaPrueba;

TEST_F(AcercadeTest, ShowsTheSchoolNameUnlessTheLanguageFileReplacesIt) {
    Abrir();
    ventana->NombreCentro = "IES Prueba";
    // Copied out of the dialog while it runs, to be checked after it has closed.
    QString visto;
    dialogos->alEjecutar = [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Acerca de Vardewin T-12");
        EXPECT_EQ(d->findChild<QLabel*>("OvcLabel1")->text(), "VARDEWIN Tessaro 12");
        EXPECT_EQ(d->findChild<QLabel*>("OvcLabel3")->text(), QString::fromUtf8("Versión: 12.05"));
        visto = d->findChild<QLabel*>("OvcLabelNombre")->text();
        return QDialog::Accepted;
    };
    Accion("MAcercaDe0")->trigger();
    EXPECT_EQ(visto, "IES Prueba");
    // Written while the main window is open. The second box already shows it, so the label is
    // looked up when the box opens and not just at the program's start.
    IniFile(programa / "Castellano.IDI").writeString("Acercade", "OvcLabelNombre", "Otro centro");
    Accion("MAcercaDe")->trigger();
    EXPECT_EQ(visto, "Otro centro");
}

}  // namespace
}  // namespace vardes::ui::prueba
