// The presets dialog, the incidents dialog and the generation wizard, driven
// through their named components.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include "core/traduccion.h"
#include "generation/confgen.h"
#include "generation/ui/form_asistente_generar.h"
#include "generation/ui/form_confgenav2.h"
#include "generation/ui/form_incidencias.h"
#include "tables/crear_tablas.h"
#include "tables/incidencias.h"
#include "tables/modulo.h"
#include "tests/generation/ui/prueba_generar.h"

namespace vardes::ui::prueba {
namespace {

// Finds the button by object name at any depth below the parent. A missing name records a failure
// and returns from this helper only, so the calling test goes on. Clicking a disabled button has
// no effect, so the caller has to check the outcome.
void Pulsar(QWidget* padre, const char* nombre) {
  auto* b = padre->findChild<QAbstractButton*>(nombre);
  ASSERT_NE(b, nullptr) << nombre;
  b->click();
}

// --- presets

class PresetsDialog : public CarpetaPrueba {
 protected:
  // Saves the initial presets and loads them back, so the list in memory and the table on disk
  // start out equal. The reading is dereferenced directly, which is why creating the table is
  // asserted first.
  void SetUp() override {
    CarpetaPrueba::SetUp();
    v.ArchivoConfGen = programa.path() / ARCHIVO_CONFGEN;
    ASSERT_TRUE(CrearConfGen(v.ArchivoConfGen, ConfGenInicial()));
    v.ConfGen = *LeerConfGen(v.ArchivoConfGen);
  }
  VentanaGeneracion v;
};

TEST_F(PresetsDialog, OpensOnThePresetInForceOrOnTheFirstWhenNoneMatches) {
  const std::vector<RegistroConfGen> r = ConfGenInicial();
  TFormConfGenAv2 enVigor(nullptr, v, r[2].Pesos);
  EXPECT_EQ(enVigor.RegistroActual(), 2);
  EXPECT_EQ(enVigor.wwDBEdit1->toPlainText().toStdString(), r[2].Descrip);
  // These weights match no initial preset, which must lead to record 0 rather than to no record.
  TFormConfGenAv2 ninguno(nullptr, v, PesosGen{1, 2, 3, 4, 5});
  EXPECT_EQ(ninguno.RegistroActual(), 0);
}

TEST_F(PresetsDialog, EditsInsertionsAndDeletionsRoundTripThroughTheTableOnOK) {
  // Default weights match no preset, so the dialog opens on record 0 and one press of Next reaches
  // record 1. The edits there must survive moving to other records, as nothing is confirmed until
  // BOK.
  TFormConfGenAv2 d(nullptr, v, PesosGen{});
  Pulsar(&d, "wwDBNavigator1Next");
  d.wwDBSpinEdit5->setValue(50);   // PONDER
  d.wwDBSpinEdit4->setValue(100);  // ALTER
  Pulsar(&d, "wwDBNavigator1Last");
  Pulsar(&d, "wwDBNavigator1Insert");
  d.wwDBEdit1->setPlainText("Mía (7,6,5,4,3)");
  // The fourth and fifth spin boxes are crossed with respect to the fields of PesosGen: box 5
  // holds Ponder and box 4 holds Alter. The weights {7, 6, 5, 4, 3} therefore need 3 in box 4 and
  // 4 in box 5.
  for (auto [spin, valor] : {std::pair{d.wwDBSpinEdit1, 7},
                             {d.wwDBSpinEdit2, 6},
                             {d.wwDBSpinEdit3, 5},
                             {d.wwDBSpinEdit4, 3},
                             {d.wwDBSpinEdit5, 4}})
    spin->setValue(valor);
  Pulsar(&d, "wwDBNavigator1First");
  Pulsar(&d, "wwDBNavigator1Delete");
  Pulsar(&d, "BOK");
  EXPECT_EQ(d.result(), QDialog::Accepted);

  std::vector<RegistroConfGen> esperado = ConfGenInicial();
  esperado[1].Pesos.Ponder = 50;
  esperado[1].Pesos.Alter = 100;
  // Insert adds the record in front of the current one, here the last, at index 3. The expected
  // list repeats the dialog's steps in order: had the first row been erased before, the same place
  // would be index 2.
  esperado.insert(esperado.begin() + 3, RegistroConfGen{"Mía (7,6,5,4,3)", PesosGen{7, 6, 5, 4, 3}});
  esperado.erase(esperado.begin());
  const auto leido = LeerConfGen(v.ArchivoConfGen);
  ASSERT_TRUE(leido.has_value());
  ASSERT_EQ(leido->size(), esperado.size());
  for (std::size_t k = 0; k < esperado.size(); ++k) {
    EXPECT_EQ((*leido)[k].Descrip, esperado[k].Descrip) << k;
    EXPECT_EQ((*leido)[k].Pesos, esperado[k].Pesos) << k;
  }
  // The list in memory, which the dialog received with v, must follow the table as well.
  EXPECT_EQ(v.ConfGen.size(), esperado.size());
}

TEST_F(PresetsDialog, ClosingWithoutOKLeavesTheTableAsItWas) {
  {
    // The inner scope destroys the dialog before the checks, so a write made during its
    // destruction would be noticed too.
    TFormConfGenAv2 d(nullptr, v, PesosGen{});
    Pulsar(&d, "wwDBNavigator1Delete");
    d.wwDBSpinEdit1->setValue(3);
    d.reject();
  }
  EXPECT_EQ(LeerConfGen(v.ArchivoConfGen)->size(), ConfGenInicial().size());
  EXPECT_EQ(v.ConfGen.size(), ConfGenInicial().size());
}

TEST_F(PresetsDialog, TheRunWindowsButtonOpensItAndTakesTheChosenWeights) {
  auto m = EscuelaFactible(30);
  TFormGenerar f(nullptr, *m, *dialogos, nullptr, ServiciosNucleo{}, {});
  f.Gen().Ajustes.Ventana = v;
  f.Gen().FormCreate();
  f.FormCreate();
  // This callback acts as the user while the dialog is run, and its return value is the result the
  // run window receives. Last moves to record 3, the last of the four initial presets.
  dialogos->alEjecutar = [](QDialog* d) {
    Pulsar(d, "wwDBNavigator1Last");
    Pulsar(d, "BOK");
    return int(QDialog::Accepted);
  };
  f.BConfGenAv->click();
  EXPECT_EQ(f.Gen().Ajustes.PesosGenActuales, ConfGenInicial().back().Pesos);
  EXPECT_EQ(f.Gen().Ajustes.Ventana.RegistroActual, 3);
}

// The run window's button shows the dialog translated from its own section
// of the language file; a table that takes no write is refused with the
// reason in Spanish, and the dialog stays open with nothing changed.
TEST_F(PresetsDialog, TheRunWindowTranslatesItAndATableThatTakesNoWriteIsToldInSpanish) {
  // Each key of the section is a component's name; the form's own name gives the window title. The
  // file is opened before the button is pressed, so that the dialog finds its texts when it is
  // shown.
  test::writeFileBytes(programa / "Castellano.IDI",
                       "[ConfGenAv2]\r\nFormConfGenAv2=Configuraciones\r\nBOK=&Aceptar\r\nLHuecos=Ventanas:\r\n");
  AbrirFicheroIdioma(programa / "Castellano.IDI");
  // Leaves the table readable but not writable, so the presets still load and the save is the step
  // that fails.
  std::filesystem::permissions(v.ArchivoConfGen,
                               std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  auto m = EscuelaFactible(30);
  TFormGenerar f(nullptr, *m, *dialogos, nullptr, ServiciosNucleo{}, {});
  f.Gen().Ajustes.Ventana = v;
  f.Gen().FormCreate();
  f.FormCreate();
  int resultado = -1;
  dialogos->alEjecutar = [&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Configuraciones");
    EXPECT_EQ(d->findChild<QPushButton*>("BOK")->text(), "&Aceptar");
    EXPECT_EQ(d->findChild<QLabel*>("LHuecos")->text(), "Ventanas:");
    d->findChild<QSpinBox*>("wwDBSpinEdit1")->setValue(7);
    Pulsar(d, "BOK");
    // The result is taken right after pressing BOK, inside the callback, to prove that the refused
    // save did not accept the dialog.
    resultado = d->result();
    return d->result();
  };
  f.BConfGenAv->click();
  // Closed before the first ASSERT, which could leave the test early and let the open language
  // file affect later tests.
  CerrarFicheroIdioma();
  EXPECT_NE(resultado, QDialog::Accepted);
  ASSERT_EQ(dialogos->cajas.size(), 1u);
  const QString texto = dialogos->cajas[0].texto;
  EXPECT_TRUE(texto.startsWith("No se han guardado las configuraciones:")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("es de solo lectura")) << texto.toStdString();
  EXPECT_EQ(dialogos->cajas[0].titulo, QString::fromUtf8("Atención"));
  EXPECT_EQ(LeerConfGen(v.ArchivoConfGen)->front().Pesos, ConfGenInicial().front().Pesos);
}

// --- incidents

class IncidentsDialog : public CarpetaPrueba {
 protected:
  void TearDown() override {
    // The hook is static and outlives a test. The one set by the print test captures a local
    // variable by reference, so it must be cleared before another dialog could call it.
    TFormIncidencias::ImprimirIncidencias = nullptr;
    dm.CerrarTablas();
  }
  TDataMod dm{programa.path()};
};

TEST_F(IncidentsDialog, ListsTheRowsOfTheTableInSubjectLineOrder) {
  VaciarIncidencias(dm);
  // Added as 7, 2, 5 and expected as 2, 5, 7, so neither the order of insertion nor its reverse
  // would pass.
  AnadirIncidencia(dm, 7, "Línea 7: no hay profesor libre");
  AnadirIncidencia(dm, 2, "Línea 2: no hay profesor libre");
  AnadirIncidencia(dm, 5, "Línea 5: no hay profesor libre");
  TFormIncidencias d(nullptr, dm);
  ASSERT_EQ(d.wwDBGrid1->rowCount(), 3);
  EXPECT_EQ(d.wwDBGrid1->columnCount(), 1);
  EXPECT_EQ(d.wwDBGrid1->horizontalHeaderItem(0)->text(), "Advertencias");
  EXPECT_EQ(d.wwDBGrid1->item(0, 0)->text(), "Línea 2: no hay profesor libre");
  EXPECT_EQ(d.wwDBGrid1->item(1, 0)->text(), "Línea 5: no hay profesor libre");
  EXPECT_EQ(d.wwDBGrid1->item(2, 0)->text(), "Línea 7: no hay profesor libre");
}

TEST_F(IncidentsDialog, PrintGoesThroughTheHookTheProgramSets) {
  VaciarIncidencias(dm);
  AnadirIncidencia(dm, 1, "x");
  {
    TFormIncidencias sinImpresion(nullptr, dm);
    EXPECT_FALSE(sinImpresion.BImprimir->isEnabled());
  }
  int impresas = 0;
  TFormIncidencias::ImprimirIncidencias = [&](TFormIncidencias& d) { impresas += d.wwDBGrid1->rowCount(); };
  // A new dialog is built after the hook is set, and its print button is now enabled. The hook
  // adds the rows of the dialog it is given, so the total of 1 confirms both a single call and the
  // right dialog.
  TFormIncidencias d(nullptr, dm);
  ASSERT_TRUE(d.BImprimir->isEnabled());
  d.BImprimir->click();
  EXPECT_EQ(impresas, 1);
}

// --- the wizard

class Wizard : public CarpetaPrueba {
 protected:
  void SetUp() override {
    CarpetaPrueba::SetUp();
    m = EscuelaFactible(60);
    // -1 means that there is no current and no edited session; tests that need one set it
    // themselves.
    m->SesionActual = m->SesionEditada = -1;
  }
  // The first `sinColocar` real sessions unplaced, the others with a start
  // cell (the wizard reads only the start cells).
  void ColocarAlgunas(int sinColocar) {
    int quedan = 0;
    for (int i = 0; i <= m->UltimaSesion; ++i) {
      TSesion& x = m->ListaSesiones[i];
      if (!SesionReal(x)) continue;
      // The counter grows with each session left unplaced until it reaches the limit. With a limit
      // of 2, the first two real sessions get -1 and the third finds 2 < 2 false and gets cell 0,
      // as do the rest.
      x.Inicio = quedan < sinColocar ? -1 : 0;
      quedan += x.Inicio < 0;
    }
  }
  std::unique_ptr<Modelo> m;
};

TEST_F(Wizard, WithoutPlacedSessionsItOpensOnStepTwoWithAFullRunAndTheQuickTest) {
  for (int i = 0; i <= m->UltimaSesion; ++i) m->ListaSesiones[i].Inicio = -1;
  TFormAsistenteGenerar w(nullptr, *m);
  w.FormActivate();
  EXPECT_EQ(w.Paso(), 2);
  EXPECT_TRUE(w.RBPonerTodas->isChecked());
  EXPECT_TRUE(w.RBPrueba->isEnabled());
  EXPECT_EQ(w.RBPrueba->text(), QString::fromUtf8("Hacer una generación rápida para comprobar incompatibilidades."));
}

TEST_F(Wizard, CountsGoIntoTheDesignedCaptionsAndOptionsWithoutSessionsAreOff) {
  ColocarAlgunas(12);
  // A single marked session, to be counted as "(1)" in the caption for moving marked sessions.
  m->ListaSesiones[0].Marcas |= MARCA_MARCADA;
  TFormAsistenteGenerar w(nullptr, *m);
  // The replaced text must not survive: the caption is rebuilt from the designed wording with the
  // count, not by appending the number to whatever the button shows.
  w.RBPonerNoColocadas->setText("Otra lengua");  // as a translation would
  w.FormActivate();
  EXPECT_EQ(w.Paso(), 1);
  EXPECT_EQ(w.RBPonerNoColocadas->text(), "Poner las sesiones no colocadas. (12)");
  EXPECT_EQ(w.RBMoverMarcadas->text(), "Mover las sesiones marcadas. (1)");
  EXPECT_FALSE(w.RBPonerEditada->isEnabled());
  EXPECT_FALSE(w.RBMoverActual->isEnabled());

  // With nothing unplaced, the three choices that place remaining sessions are disabled, while a
  // full run and moving the sessions that fail the conditions stay available.
  ColocarAlgunas(0);
  TFormAsistenteGenerar todas(nullptr, *m);
  todas.FormActivate();
  EXPECT_FALSE(todas.RBPonerNoColocadas->isEnabled());
  EXPECT_FALSE(todas.RBPonerEditada->isEnabled());
  EXPECT_FALSE(todas.RBPonerActual->isEnabled());
  EXPECT_TRUE(todas.RBPonerTodas->isEnabled());
  EXPECT_TRUE(todas.RBMoverNoCondic->isEnabled());
}

// The first step never opens on a greyed-out choice: a timetable without
// unplaced sessions, or a list item whose current session cannot be placed
// or moved, opens on "Mover las sesiones que no cumplen las condiciones.",
// which every timetable offers and which keeps it; steps 2 and 3 then run
// that mode.
TEST_F(Wizard, TheFirstStepNeverOpensOnAGreyedOutChoice) {
  // Gathers the eight choices of step one, so that the loops below can check which is chosen and
  // whether it is enabled.
  auto opciones = [](TFormAsistenteGenerar& w) {
    return std::vector<QRadioButton*>{w.RBPonerTodas,    w.RBPonerNoColocadas, w.RBPonerEditada, w.RBPonerActual,
                                      w.RBMoverNoCondic, w.RBMoverMarcadas,    w.RBMoverEditada, w.RBMoverActual};
  };
  struct Caso {
    int sinColocar;
    // Each case asks for a start that the timetable cannot offer: the last two name the current
    // session, which is reset to -1 before the window is built.
    InicioAsistente inicio;
  } casos[] = {{0, InicioAsistente::Menu}, {0, InicioAsistente::PonerActual}, {5, InicioAsistente::MoverActual}};
  for (const Caso& c : casos) {
    ColocarAlgunas(c.sinColocar);
    m->SesionActual = m->SesionEditada = -1;
    TFormAsistenteGenerar w(nullptr, *m, c.inicio);
    std::string modo;
    // The callback replaces the real run and records the mode, so reaching the end of the wizard
    // has no effect on the timetable.
    w.Generar = [&](const std::string& mo, Preajuste, bool) { modo = mo; };
    w.FormActivate();
    ASSERT_EQ(w.Paso(), 1);
    int elegidas = 0;
    for (QRadioButton* b : opciones(w)) {
      if (!b->isChecked()) continue;
      ++elegidas;
      EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString() << " sin colocar " << c.sinColocar;
    }
    EXPECT_EQ(elegidas, 1);
    // The exact choice is required when nothing is unplaced; for the case with five unplaced
    // sessions it is enough that one enabled choice is selected.
    if (c.sinColocar == 0) {
      EXPECT_TRUE(w.RBMoverNoCondic->isChecked());
    }
    // The first press goes from step one to step two, and the second ends the wizard by calling
    // Generar, which fills modo.
    Pulsar(&w, "BSiguiente");
    Pulsar(&w, "BSiguiente");
    EXPECT_FALSE(modo.empty());
    for (QRadioButton* b : opciones(w)) {
      if (b->isChecked()) {
        EXPECT_TRUE(b->isEnabled());
      }
    }
  }
}

TEST_F(Wizard, StepThreeStartsTheChosenModeWithThePresetAndPicksTheCurrentSession) {
  ColocarAlgunas(5);
  int colocada = -1;
  // Takes the first real session that has a start cell, as a session can be moved only if it is
  // already placed. The loop ends as soon as one is found.
  for (int i = 0; i <= m->UltimaSesion && colocada < 0; ++i)
    if (SesionReal(m->ListaSesiones[i]) && m->ListaSesiones[i].Inicio >= 0) colocada = i;
  m->SesionActual = colocada;
  TFormAsistenteGenerar w(nullptr, *m, InicioAsistente::MoverActual);
  std::string modo;
  // Empty until the callback runs, so a call that never came cannot be mistaken for one with some
  // preset.
  std::optional<Preajuste> preajuste;
  bool mostrar = false;
  w.Generar = [&](const std::string& mo, Preajuste p, bool mc) {
    modo = mo;
    preajuste = p;
    mostrar = mc;
  };
  w.FormActivate();
  EXPECT_TRUE(w.RBMoverActual->isChecked());
  Pulsar(&w, "BSiguiente");
  EXPECT_FALSE(w.RBPrueba->isEnabled());
  w.RBMedia2->setChecked(true);
  w.CBMostrarCambios->setChecked(true);
  Pulsar(&w, "BSiguiente");
  // Moving the current session has no mode of its own here: the wizard makes it the edited session
  // and starts the mode that moves the edited one, which is why SesionEditada is checked as well.
  EXPECT_EQ(modo, ModoMoverEditada);
  EXPECT_EQ(preajuste, Preajuste::Media2);
  EXPECT_TRUE(mostrar);
  EXPECT_EQ(m->SesionEditada, colocada);
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace vardes::ui::prueba
