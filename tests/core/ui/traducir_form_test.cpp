// Window translation from the language file.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "core/traduccion.h"
#include "core/ui/traducir_form.h"
#include "tests/core/ui/prueba_dialogos.h"

namespace vardes::ui::prueba {
namespace {

using TraducirFormTest = CarpetaPrueba;

TEST_F(TraducirFormTest, CaptionsByObjectNameFromTheWindowsSection) {
  // Keys whose value is "No" must not be applied: a tool button, a label inside an owned dialog,
  // and LTexto under another section. The byte F3 is the accented o in the file's single-byte
  // encoding.
  test::writeFileBytes(programa / "Castellano.IDI",
                       "[Prueba]\r\nFormPrueba_2=Ventana\r\nLTexto=Etiqueta \\n traducida\r\nBVacio=\r\n"
                       "CBOpcion=Opci\xF3n\r\nGBGrupo=Grupo\r\nTabUna=Primera\r\nTBHerramienta=No\r\n"
                       "LHija=No\r\n[Otros]\r\nLTexto=No\r\n");
  AbrirFicheroIdioma(programa / "Castellano.IDI");
  QWidget w;
  // The window FormPrueba_2 takes its texts from the section Prueba, while its title is looked up
  // there under the full object name.
  w.setObjectName("FormPrueba_2");
  auto* l = new QLabel("antes", &w);
  l->setObjectName("LTexto");
  auto* vacio = new QPushButton("lleno", &w);
  vacio->setObjectName("BVacio");
  auto* falta = new QPushButton("queda", &w);
  falta->setObjectName("BFalta");
  // Without an object name there is no key to look up, so the caption has to stay.
  auto* sinNombre = new QLabel("sin nombre", &w);
  auto* cb = new QCheckBox("x", &w);
  cb->setObjectName("CBOpcion");
  auto* gb = new QGroupBox("g", &w);
  gb->setObjectName("GBGrupo");
  auto* tabs = new QTabWidget(&w);
  // The page has no caption of its own; its object name is the key for the text of its tab.
  auto* pagina = new QWidget;
  pagina->setObjectName("TabUna");
  tabs->addTab(pagina, "una");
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
  EXPECT_EQ(vacio->text(), "");                    // an empty value empties
  EXPECT_EQ(falta->text(), "queda");               // a missing key keeps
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
  // The window has no name yet, and the file holds a section with an empty name. LTexto in it must
  // not reach the label of the unnamed window.
  test::writeFileBytes(programa / "Castellano.IDI", "[]\r\nLTexto=No\r\n");
  AbrirFicheroIdioma(programa / "Castellano.IDI");
  TraducirForm(&w);
  EXPECT_EQ(l->text(), "antes");
  // The other half of the test: the window now has a name, but no language file is open.
  CerrarFicheroIdioma();
  w.setObjectName("FormX");
  TraducirForm(&w);
  EXPECT_EQ(l->text(), "antes");
}

}  // namespace
}  // namespace vardes::ui::prueba
