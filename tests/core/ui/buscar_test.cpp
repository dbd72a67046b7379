// The find and replace dialog on a table of rows.
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "core/ui/form_buscar.h"
#include "tests/core/ui/prueba_dialogos.h"

namespace vardes::ui::prueba {
namespace {

// A one-column table with a cursor that behaves like a table component's.
class TablaPrueba : public TablaBusqueda {
 public:
  explicit TablaPrueba(QStringList lista, int inicial = 0) : filas(std::move(lista)), actual(inicial) {}
  QStringList filas;
  int actual;
  // Set only by a step that can't move, not by reaching an end row. With two rows, Siguiente()
  // from row 0 lands on row 1 with fin still false; the next call stays on row 1 and sets it.
  bool fin = false, principio = false;
  int ediciones = 0;
  QString CampoSeleccionado() override { return "AULA0"; }
  void SeleccionarCampo(const QString&) override {}
  void Primero() override {
    actual = 0;
    // An empty list is at its end at once, so a loop that checks Fin() first never reaches
    // Texto(), which indexes filas without a bounds check.
    fin = filas.isEmpty();
    principio = false;
  }
  void Siguiente() override {
    principio = false;
    if (actual + 1 < filas.size())
      ++actual;
    else
      fin = true;
  }
  void Anterior() override {
    fin = false;
    if (actual > 0)
      --actual;
    else
      principio = true;
  }
  bool Fin() override { return fin; }
  bool Principio() override { return principio; }
  void DesactivarControles() override {}
  void ActivarControles() override {}
  QString Texto(const QString&) override { return filas[actual]; }
  QString PonerTexto(const QString&, const QString& t) override {
    filas[actual] = t;
    // Counts writes, not changed texts, so a row written twice shows up even if its text ends the
    // same.
    ++ediciones;
    return {};
  }
  std::any Marca() override { return actual; }
  void IrAMarca(const std::any& m) override {
    // The mark is a plain row number, good for as long as no row is added or removed. Both flags
    // are cleared because a walk to the end leaves fin set.
    actual = std::any_cast<int>(m);
    fin = principio = false;
  }
};

class BuscarTest : public DialogoPrueba {
 protected:
  TFormBuscar& Dialogo(TablaPrueba& t) {
    buscar = std::make_unique<TFormBuscar>(Principal(), t);
    return *buscar;
  }
  void Opciones(bool palabra, bool mayus) {
    // The boxes are found by object name. findChild gives null for an unknown name, so renaming
    // one in the dialog breaks every test that sets it here.
    buscar->findChild<QCheckBox*>("CBPalabraCompleta")->setChecked(palabra);
    buscar->findChild<QCheckBox*>("CBMayoMin")->setChecked(mayus);
  }
  void Texto(const char* nombre, const QString& t) { buscar->findChild<QLineEdit*>(nombre)->setText(t); }
  void TearDown() override {
    // The dialog was built on Principal(), so it goes before the base fixture is taken down. The
    // test's table, a local, is already gone by now: the dialog's destructor must not use it.
    buscar.reset();
    DialogoPrueba::TearDown();
  }
  std::unique_ptr<TFormBuscar> buscar;
};

TEST_F(BuscarTest, MatchingUnderTheTwoOptions) {
  TablaPrueba t({""});
  TFormBuscar& b = Dialogo(t);
  // A result of 1 is a match. With palabra the whole field must be equal, so "Aul" fails on
  // "Aula"; without it a part is enough. With mayus set, letter case is ignored, accented letters
  // included. An empty search text matches only an empty field, and here only under palabra.
  struct Caso {
    bool palabra, mayus;
    const char* campo;
    const char* buscado;
    int resultado;
  } casos[] = {
      {true, false, "Aula", "aula", 0}, {true, true, "Aula", "aula", 1},       {false, true, "Aula", "ula", 1},
      {false, false, "Aula", "ULA", 0}, {false, true, "Aula", "", 0},          {true, true, "", "", 1},
      {true, false, "Aula", "Aul", 0},  {false, true, "Educación", "CIÓN", 1},
  };
  for (const Caso& c : casos) {
    Opciones(c.palabra, c.mayus);
    EXPECT_EQ(b.CoincideTexto(QString::fromUtf8(c.campo), QString::fromUtf8(c.buscado)), c.resultado)
        << c.campo << " / " << c.buscado << " palabra " << c.palabra << " mayus " << c.mayus;
  }
}

TEST_F(BuscarTest, SearchSkipsTheCurrentRowAndReportsTheEnd) {
  TablaPrueba t({"A1", "B2", "A1", "C3"}, 0);
  TFormBuscar& b = Dialogo(t);
  Texto("TextoBuscar", "A1");
  EXPECT_EQ(b.BuscarSiguiente(), 1);
  EXPECT_EQ(t.actual, 2);
  b.BBuscaClick();  // nothing after row 2
  // A failed search leaves the cursor on the last row, not on the match it started from.
  EXPECT_EQ(t.actual, 3);
  ASSERT_EQ(dialogos->cajas.size(), 1u);
  EXPECT_EQ(dialogos->cajas[0].texto, "Se ha llegado al final de la lista");
  EXPECT_EQ(dialogos->cajas[0].botones, Botones::Aceptar);
  EXPECT_EQ(dialogos->cajas[0].padre, buscar.get());
}

TEST_F(BuscarTest, SearchingBackward) {
  TablaPrueba t({"A1", "B2", "A1", "C3"}, 3);
  TFormBuscar& b = Dialogo(t);
  // Button 1 is backward and 0 forward, by their order among the dialog's children; a radio button
  // added before them would shift both.
  buscar->findChildren<QRadioButton*>()[1]->setChecked(true);
  Texto("TextoBuscar", "A1");
  EXPECT_EQ(b.BuscarSiguiente(), 1);
  EXPECT_EQ(t.actual, 2);
  EXPECT_EQ(b.BuscarSiguiente(), 1);
  EXPECT_EQ(t.actual, 0);
  EXPECT_EQ(b.BuscarSiguiente(), 0);
}

TEST_F(BuscarTest, SearchingForwardFromTheLastRowTestsNothing) {
  TablaPrueba t({"A1", "A1"}, 1);
  TFormBuscar& b = Dialogo(t);
  Texto("TextoBuscar", "A1");
  // Siguiente() sets fin but leaves the cursor on row 1, which matches. The search has to look at
  // fin before the text, or it would find its own starting row.
  EXPECT_EQ(b.BuscarSiguiente(), 0);
}

TEST_F(BuscarTest, ReplaceOverwritesOnlyAMatchingCurrentRow) {
  TablaPrueba t({"B2", "A1"}, 0);
  TFormBuscar& b = Dialogo(t);
  Texto("TextoBuscar", "A1");
  Texto("TextoReemplazar", "Z9");
  b.BReemplazarClick();  // right after opening: row 0 does not match
  EXPECT_EQ(t.filas[0], "B2");
  EXPECT_EQ(t.ediciones, 0);
  b.BBuscaClick();
  b.BReemplazarClick();
  EXPECT_EQ(t.filas[1], "Z9");
}

// "Reemplazar todo" replaces every match of the column, the current row and
// those before it too, and ends even when the replacement matches.
TEST_F(BuscarTest, ReplaceAllChangesEveryMatchOfTheColumn) {
  for (bool atras : {false, true}) {
    TablaPrueba t({"A1", "A1", "B2", "A1"}, 1);
    TFormBuscar& b = Dialogo(t);
    buscar->findChildren<QRadioButton*>()[atras ? 1 : 0]->setChecked(true);
    Texto("TextoBuscar", "A1");
    // The new text contains the old one, so searching again until nothing matches would never end.
    // Three edits for three matches show that each row is written once.
    Texto("TextoReemplazar", "A1A1");
    dialogos->respuestas = {Respuesta::Si};
    b.ReemplazaTodo0Click();
    EXPECT_EQ(t.filas, QStringList({"A1A1", "A1A1", "B2", "A1A1"})) << atras;
    EXPECT_EQ(t.ediciones, 3) << atras;
    EXPECT_EQ(t.actual, 1) << "the current row stays";
  }
}

// Each match loses its whole text, so the count comes first and nothing
// changes unless the user says yes; with no match nothing is asked.
TEST_F(BuscarTest, ReplaceAllSaysHowManyFieldsChangeAndAsksFirst) {
  const QStringList nombres{"Lengua", "Inglés", "Francés", "Música", "Inglés II"};
  TablaPrueba t(nombres, 0);
  TFormBuscar& b = Dialogo(t);
  // Part of a field, ignoring case: "és" is in "Inglés", "Francés" and "Inglés II", hence the 3 in
  // the question.
  Opciones(false, true);
  Texto("TextoBuscar", QString::fromUtf8("és"));
  Texto("TextoReemplazar", "Idioma");
  dialogos->respuestas = {Respuesta::No};
  b.ReemplazaTodo0Click();
  ASSERT_EQ(dialogos->cajas.size(), 1u);
  EXPECT_EQ(dialogos->cajas[0].texto,
            QString::fromUtf8("Se va a sustituir el texto completo de 3 campos por \"Idioma\". ¿Continuar?"));
  EXPECT_EQ(dialogos->cajas[0].botones, Botones::SiNo);
  // Over the find window, which stays on top of the main window.
  EXPECT_EQ(dialogos->cajas[0].padre, buscar.get());
  EXPECT_EQ(t.filas, nombres);
  EXPECT_EQ(t.actual, 0);  // the count walked the table and came back
  dialogos->respuestas = {Respuesta::Si};
  b.ReemplazaTodo0Click();
  // "Inglés II" becomes just "Idioma": the whole field is replaced, not the part that matched.
  EXPECT_EQ(t.filas, QStringList({"Lengua", "Idioma", "Idioma", "Música", "Idioma"}));
  EXPECT_EQ(t.ediciones, 3);
  Texto("TextoBuscar", "xyz");
  t.actual = 0;
  b.ReemplazaTodo0Click();
  // Still the two questions from before: a search with no match adds no box.
  EXPECT_EQ(dialogos->cajas.size(), 2u);
}

TEST_F(BuscarTest, ClosingHidesAndKeepsTheTexts) {
  TablaPrueba t({"A1"});
  Dialogo(t);
  buscar->show();
  Texto("TextoBuscar", "xyz");
  // close() returns false when the window refuses the close event, yet the window is hidden: the
  // same dialog lives on with its texts.
  EXPECT_FALSE(buscar->close());
  EXPECT_FALSE(buscar->isVisible());
  EXPECT_EQ(buscar->findChild<QLineEdit*>("TextoBuscar")->text(), "xyz");
  EXPECT_TRUE(buscar->findChild<QCheckBox*>("CBMayoMin")->isChecked());
  EXPECT_EQ(buscar->findChild<QGroupBox*>("RBDireccion")->title(), QString::fromUtf8("Dirección"));
}

}  // namespace
}  // namespace vardes::ui::prueba
