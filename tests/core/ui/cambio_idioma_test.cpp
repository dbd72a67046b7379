// The language change dialog on its own: the sections and languages it lists
// and the line it recovers from the delivered file.
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

#include "core/traduccion.h"
#include "core/ui/form_cambio_idioma2.h"
#include "platform/ini.h"
#include "tests/core/ui/prueba_dialogos.h"

namespace vardes::ui::prueba {
namespace {

class CambioIdiomaTest : public DialogoPrueba, protected ManejoCambioIdioma {
 protected:
  // Principal() is evaluated as a constructor argument, so the language file is already open when
  // the dialog is built. A test that replaces Castellano.IDI has to do so before calling this.
  TFormCambioIdioma2& Dialogo() {
    dialogo = std::make_unique<TFormCambioIdioma2>(Principal(), seccion);
    return *dialogo;
  }
  void TearDown() override {
    dialogo.reset();
    DialogoPrueba::TearDown();
  }
  std::string seccion;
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
  // The order in which the folder's languages are listed is not part of the test.
  idiomas.sort();
  EXPECT_EQ(idiomas, QStringList({"castellano", "english"}));
  EXPECT_EQ(dialogo->findChild<QLabel*>("labIdioma")->text(), "Castellano");
  EXPECT_EQ(Rejilla()->horizontalHeaderItem(0)->text(), "Elemento");
  EXPECT_EQ(Rejilla()->horizontalHeaderItem(1)->text(), "Texto");
}

TEST_F(CambioIdiomaTest, RecoverLineRestoresTheDeliveredTextAndKeepsATextItDoesNotHold) {
  // MSalir also exists in the delivered file, with another text; MPropia exists just here, so
  // there is nothing to recover for it.
  test::writeFileBytes(programa / "Castellano.IDI", "[Menu]\r\nMSalir=Cambiado\r\nMPropia=Propia\r\n");
  Dialogo();
  Elegir("ComboBoxSecciones", "Menu");
  int f = Fila("MSalir");
  // The recovery works on the grid's current row, so the row is selected first.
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

}  // namespace
}  // namespace vardes::ui::prueba
