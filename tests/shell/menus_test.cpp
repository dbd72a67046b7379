// The main window's menus, tool buttons and start-up state.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QMenuBar>
#include <QToolButton>
#include <optional>

#include "core/traduccion.h"
#include "tests/shell/prueba_ventana.h"

namespace vardes::ui::prueba {
namespace {

// Builds the main window and compares its widgets and state with fixed tables and values. Most
// tests start with the fixture's Abrir(), then reach the window through `ventana` and look up
// menus and actions by object name, so those names are a contract between the window and these
// tests. Questions and messages go through `dialogos`, which supplies scripted answers and records
// the boxes in `cajas`. Files are written to and read from the folder `programa`, so a language
// file must be in place before Abrir(). The failed allocation test builds the window itself,
// because it needs its own start options.
struct Elemento {
  // The Qt object name used for the lookup; renaming a widget in the window breaks the entry here
  // even if its caption stays.
  const char* nombre;
  // UTF-8 text, converted with QString::fromUtf8 before comparing. The & that marks the mnemonic
  // letter is part of the comparison, so moving it to another letter fails the test.
  const char* texto;
  // Selects the lookup: true finds a QMenu and compares its title, false finds a QAction and
  // compares its text.
  bool submenu;
};

// Every menu item of both menu bars with the caption of the window definition.
const Elemento MENUS[] = {
    {"MArchivos0", "&Archivos", true},
    {"MNuevosdatos0", "&Nuevos datos", false},
    {"MAbrirDatos0", "&Abrir datos...", false},
    {"MHistoria0", "Historia", true},
    {"MHist01", "1", false},
    {"MHist02", "2", false},
    {"MHist03", "3", false},
    {"MHist04", "4", false},
    {"MHist05", "5", false},
    {"MAsistentes1", "Asistentes", true},
    {"MAsistenteEntrarDatos1", "Entrada de datos", false},
    {"MAsistenteCombinarHorarios1", "Combinar horarios", false},
    {"MImprimir0", "&Imprimir", false},
    {"MImportarDatos0", "Importar Datos", false},
    {"MSalir", "Sal&ir", false},
    {"MUtilidades0", "&Utilidades", true},
    {"MFuente0", "&Fuente", false},
    {"MCopiaSeguridad0", "Copia de &Seguridad", false},
    {"MCambioIdioma0", "Cambio de &idioma", false},
    {"MCambioTextosImpHorarios0", "Cambio de textos en impresión de &horarios", false},
    {"MConfigurarplantillas0", "&Configurar plantillas", false},
    {"MAyuda0", "A&yuda", true},
    {"MContenidos0", "&Contenidos", false},
    {"MComoUsarAyuda0", "Cómo usar la ayuda", false},
    {"MAcercaDe0", "&Acerca de...", false},
    {"MArchivos", "&Archivos", true},
    {"MNuevosDatos", "&Nuevos datos", false},
    {"MAbrirDatos", "&Abrir datos...", false},
    {"MHistoria", "Historia", true},
    {"MHist1", "1", false},
    {"MHist2", "2", false},
    {"MHist3", "3", false},
    {"MHist4", "4", false},
    {"MHist5", "5", false},
    {"MSalvarDatos", "&Salvar datos", false},
    {"MSalvarDatosComo", "Salvar datos &como...", false},
    {"MAsistentes2", "Asistentes", true},
    {"MAsistenteEntrarDatos2", "Entrada de datos", false},
    {"MAsistenteCombinarHorarios2", "Combinar horarios", false},
    {"MNuevaSol", "N&ueva Solución", false},
    {"MSalvarestadoactual", "Salvar &estado actual", false},
    {"MRecuperarEstadosAnteriores", "Recuperar es&tados anteriores", false},
    {"MImprimir", "&Imprimir", false},
    {"MImportarDatos", "Importar Datos", false},
    {"MSalir1", "Sal&ir", false},
    {"MEditar", "&Editar", true},
    {"MCortar", "Cor&tar", false},
    {"MCopiar", "&Copiar", false},
    {"MPegar", "&Pegar", false},
    {"MBorrar", "&Borrar", false},
    {"MInsertar", "&Inserta línea", false},
    {"MSuprimirLinea", "&Suprimir línea", false},
    {"MRecuperarLinea", "&Recuperar línea", false},
    {"MDuplicarLinea", "Duplicar línea", false},
    {"MFiltro", "&Filtro", false},
    {"MBuscar", "B&uscar", false},
    {"MEnviaraDepart", "&Enviar selección a Departamentos", false},
    {"MDatos", "&Datos", true},
    {"MParametrosGenerales", "&Parámetros generales", false},
    {"MMarcoDatos", "&Datos", false},
    {"MGenerar", "&Generar", true},
    {"MAsistenteGenerar", "Asistente", false},
    {"MPoner", "&Poner", true},
    {"MPonerTodas", "&Todas las sesiones", false},
    {"MPonerNoColocadas", "Sesiones &no colocadas", false},
    {"MPonerEditada", "Sesión &editada", false},
    {"MPonerActual", "Sesión &actual (de lista de no colocadas)", false},
    {"MMover", "&Mover", true},
    {"MMoverNoCondic", "Sesiones que no cumplen las &condiciones", false},
    {"MMoverMarcadas", "Sesiones &marcadas", false},
    {"MMoverEditada", "Sesión &editada", false},
    {"MMoverActual", "Sesión &actual", false},
    {"MReorganizarSistema", "&Reorganizar sistema", false},
    {"MReorganizarAutomat", "&Reorganizar automáticamente", false},
    {"MSoluciones", "&Soluciones", true},
    {"MMarcoSoluciones", "Nuevo marco de &Soluciones", false},
    {"MExportar", "&Exportar", false},
    {"MHorarioAsignat", "Horario por asignatura", false},
    {"MUtilidades", "&Utilidades", true},
    {"MFuente", "&Fuente", false},
    {"MCopiaSeguridad", "&Copia de Seguridad", false},
    {"MCambioIdioma", "Cambio de &idioma", false},
    {"MCambioTextosImpHorarios", "Cambio de textos en impresión de &horarios", false},
    {"MConfigurarPlantillas", "Configurar &plantillas", false},
    {"MAyuda", "A&yuda", true},
    {"MContenidos", "&Contenidos", false},
    {"MComoUsar", "&Cómo usar la ayuda", false},
    {"MAcercaDe", "&Acerca de...", false},
};

using MenusTest = VentanaPrueba;

// Goes through the table twice, before and after FormActivate(), so a caption that the language
// file alters shows up as a failure of the second pass.
TEST_F(MenusTest, EveryMenuItemExistsByNameWithItsCaption) {
  Abrir();
  for (const Elemento& e : MENUS) {
    if (e.submenu) {
      QMenu* m = Menu(e.nombre);
      // A missing object ends the test here, so the second pass can use the same lookups without
      // testing for null.
      ASSERT_NE(m, nullptr) << e.nombre;
      EXPECT_EQ(m->title(), QString::fromUtf8(e.texto)) << e.nombre;
    } else {
      QAction* a = Accion(e.nombre);
      ASSERT_NE(a, nullptr) << e.nombre;
      EXPECT_EQ(a->text(), QString::fromUtf8(e.texto)) << e.nombre;
    }
  }
  // After the language file translated the window the captions are the same:
  // the delivered file holds the definition's texts.
  ventana->FormActivate();
  for (const Elemento& e : MENUS) {
    // Leaves out names whose characters 1 to 4 are "Hist". That covers the numbered entries such
    // as MHist01 and MHist5, and also the submenus MHistoria0 and MHistoria, whose titles are
    // therefore compared in the first pass only.
    if (e.nombre[1] == 'H' && e.nombre[2] == 'i' && e.nombre[3] == 's' && e.nombre[4] == 't') continue;
    QString t = e.submenu ? Menu(e.nombre)->title() : Accion(e.nombre)->text();
    EXPECT_EQ(t, QString::fromUtf8(e.texto)) << e.nombre;
  }
}

// The window's command registry: every command resolves to the object of its
// name, and every item, submenu and tool button the window shows is one of them.
TEST_F(MenusTest, EveryCommandOfTheMenusResolves) {
  Abrir();
  // The enumerators are reached by casting 0 to NUM_COMANDOS - 1, so the enumeration has to stay
  // contiguous from 0 with the count matching it. The loops over menus and buttons rest on the
  // same rule.
  for (int i = 0; i < NUM_COMANDOS; ++i) {
    const auto c = static_cast<Comando>(i);
    // Compares addresses, not captions: the registry must hand out the very object that the search
    // by name finds, and not another action with the same text.
    EXPECT_EQ(&ventana->Accion(c), Accion(Nombre(c))) << Nombre(c);
    // The round trip from enumerator to name and back must give the same command. Two commands
    // sharing a name would fail here for at least one of them.
    EXPECT_EQ(MandoDe(Nombre(c)), Mando(c)) << Nombre(c);
  }
  for (int i = 0; i < NUM_MENUS_VENTANA; ++i) {
    const auto m = static_cast<MenuVentana>(i);
    EXPECT_EQ(&ventana->Menu(m), Menu(Nombre(m))) << Nombre(m);
    EXPECT_EQ(MandoDe(Nombre(m)), Mando(m)) << Nombre(m);
  }
  for (int i = 0; i < NUM_BOTONES_VENTANA; ++i) {
    const auto b = static_cast<BotonVentana>(i);
    EXPECT_EQ(&ventana->Boton(b), ventana->findChild<QToolButton*>(Nombre(b))) << Nombre(b);
    EXPECT_EQ(MandoDe(Nombre(b)), Mando(b)) << Nombre(b);
  }
  // A name outside the registry gives an empty optional, which is why the walks below test the
  // optional before they read its type or index.
  EXPECT_FALSE(MandoDe("MNoExiste"));

  // Counts the entries met inside menus. A submenu counts once, as an entry of its parent; the
  // menus placed directly on a bar are not counted, since the bars' own actions are not walked.
  int items = 0;
  // The loops above go from the registry to the window; this walk goes the other way, so an item
  // added to a menu without being registered is caught. findChildren is recursive, so nested
  // submenus are visited too, each contributing its own direct entries.
  for (QMenuBar* barra : {&ventana->BarraInicio(), &ventana->BarraDatos()})
    for (QMenu* menu : barra->findChildren<QMenu*>())
      for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        ++items;
        // An entry that opens a submenu is registered under the name of its QMenu, not of the
        // action that shows it, so the two kinds are looked up differently.
        if (QMenu* sub = a->menu()) {
          const std::optional<Mando> m = MandoDe(sub->objectName().toStdString());
          // Must stop the test on failure, because the next line reads the optional and uses its
          // index as a MenuVentana. With another type the same index would mean a different
          // object.
          ASSERT_TRUE(m && m->tipo == Mando::Tipo::Menu) << sub->objectName().toStdString();
          EXPECT_EQ(&ventana->Menu(static_cast<MenuVentana>(m->indice)), sub);
        } else {
          const std::optional<Mando> m = MandoDe(a->objectName().toStdString());
          ASSERT_TRUE(m && m->tipo == Mando::Tipo::Comando) << a->objectName().toStdString();
          EXPECT_EQ(&ventana->Accion(static_cast<Comando>(m->indice)), a);
        }
      }
  // Each command once, and each submenu but the ten the bars hold themselves.
  EXPECT_EQ(items, NUM_COMANDOS + NUM_MENUS_VENTANA - 10);
  // The reverse check for the tool bar: a button placed there without a registry entry, or
  // registered as another type, fails.
  for (QToolButton* b : ventana->BarraBotones().findChildren<QToolButton*>()) {
    const std::optional<Mando> m = MandoDe(b->objectName().toStdString());
    ASSERT_TRUE(m && m->tipo == Mando::Tipo::Boton) << b->objectName().toStdString();
    EXPECT_EQ(&ventana->Boton(static_cast<BotonVentana>(m->indice)), b);
  }
}

TEST_F(MenusTest, EachMenuBarHoldsItsOwnItems) {
  Abrir();
  auto* inicio = ventana->findChild<QMenuBar*>("MenuInicio");
  auto* datos = ventana->findChild<QMenuBar*>("MenuDatos");
  // Both bars must exist before they are searched, as the next calls go through the pointers.
  ASSERT_TRUE(inicio && datos);
  EXPECT_TRUE(inicio->findChild<QMenu*>("MArchivos0"));
  // findChild searches at any depth, so this also rules out an edit menu nested inside another
  // menu of the start bar.
  EXPECT_FALSE(inicio->findChild<QMenu*>("MEditar"));
  for (const char* n : {"MArchivos", "MEditar", "MDatos", "MGenerar", "MSoluciones", "MUtilidades", "MAyuda"})
    EXPECT_TRUE(datos->findChild<QMenu*>(n)) << n;
}

TEST_F(MenusTest, ShortcutsOfTheEditMenu) {
  Abrir();
  // The sequences are parsed and compared as keys, so spelling does not matter. Ctrl+S deletes a
  // line here and does not save; a save shortcut on the same keys would be ambiguous with it.
  const std::pair<const char*, QKeySequence> atajos[] = {
      {"MCortar", QKeySequence("Ctrl+X")},         {"MCopiar", QKeySequence("Ctrl+C")},
      {"MPegar", QKeySequence("Ctrl+V")},          {"MBorrar", QKeySequence("Ctrl+Del")},
      {"MInsertar", QKeySequence("Ins")},          {"MSuprimirLinea", QKeySequence("Ctrl+S")},
      {"MRecuperarLinea", QKeySequence("Ctrl+R")}, {"MFiltro", QKeySequence("Ctrl+F")},
      {"MBuscar", QKeySequence("Ctrl+U")},
  };
  for (const auto& [nombre, atajo] : atajos) EXPECT_EQ(Accion(nombre)->shortcut(), atajo) << nombre;
}

TEST_F(MenusTest, ToolButtonsSitInTheirPanelsWithHintAndStatusText) {
  Abrir();
  // One row per button: the panel that must contain it, its object name, its tool tip and its
  // status bar text.
  struct Boton {
    const char* panel;
    const char* nombre;
    const char* pista;
    // Kept apart from the tool tip because the two may differ: SpeedButtonBusca shows "Buscar" as
    // its hint but "Buscar y/o reemplazar" in the status bar.
    const char* estado;
  } botones[] = {
      {"PanelSBAbrir", "SpeedButton4", "Datos nuevos", "Datos nuevos"},
      {"PanelSBAbrir", "SpeedButton8", "Abrir datos", "Abrir datos"},
      {"PanelSBDatos", "SpeedButtonCorta", "Cortar", "Cortar"},
      {"PanelSBDatos", "SpeedButtonCopia", "Copiar", "Copiar"},
      {"PanelSBDatos", "SpeedButtonPega", "Pegar", "Pegar"},
      {"PanelSBDatos", "SpeedButtonBusca", "Buscar", "Buscar y/o reemplazar"},
      {"PanelSBDatos", "SpeedButtonFiltro", "Filtrar", "Filtrar"},
      {"PanelSBGuardar", "SpeedButton3", "Salvar datos", "Salvar datos"},
      {"PanelSBGuardar", "SpeedButton5", "Solución nueva", "Solución nueva"},
      {"PanelSBGuardar", "SpeedButton9", "Imprimir", "Imprimir"},
      {"PanelSBGuardar", "SBLayout1", "Ver Datos y Solución", "Ver Datos y Solución"},
      {"PanelSBGuardar", "SBLayout2", "Ver solo Datos", "Ver solo Datos"},
      {"PanelSBGuardar", "SBLayout3", "Ver solo Solución", "Ver solo Solución"},
      {"PanelSBSoluc", "SpeedButtonEditar", "Editar sesión", "Editar"},
      {"PanelSBSoluc", "SpeedButtonCopiar", "Copiar sesión", "Copiar"},
      {"PanelSBSoluc", "SpeedButtonQuitar", "Quitar sesión (cortar)", "Quitar(cortar)"},
      {"PanelSBSoluc", "SpeedButtonPoner", "Poner sesión(Pegar)", "Poner(Pegar)"},
      {"PanelSBSoluc", "SpeedButtonFijar", "Fijar sesión", "Fijar sesión"},
      {"PanelSBSoluc", "SpeedButtonfijartodo", "Fijar todo", "Fijar todo"},
      {"PanelSBSoluc", "SpeedButtonFijarhorario", "Fijar horario completo", "Fijar horario completo"},
      {"PanelSBSoluc", "SpeedButtonMarcar", "Marcar sesión", "Marcar"},
      {"PanelSBSoluc", "SpeedButtonMarcartodo", "Marcar todo", "Marcar todo"},
      {"PanelSBSoluc", "SpeedButtonPermutar", "Permutar", "Permutar"},
      {"PanelSBSoluc", "SpeedButtonIntercambiar", "Intercambiar", "Intercambiar"},
      {"PanelSBSoluc", "SpeedButtonConfCelda", "Configurar celda", "Configurar celda"},
      {"PanelSBSoluc", "SpeedButtonCopiaClip", "Copiar", "Copiar horarios en el portapapeles de Windows"},
  };
  for (const Boton& b : botones) {
    auto* panel = ventana->findChild<QFrame*>(b.panel);
    ASSERT_NE(panel, nullptr) << b.panel;
    // The search starts from the panel and not from the window, so a button that was moved to
    // another panel is reported as missing.
    auto* boton = panel->findChild<QToolButton*>(b.nombre);
    ASSERT_NE(boton, nullptr) << b.nombre;
    EXPECT_EQ(boton->toolTip(), QString::fromUtf8(b.pista)) << b.nombre;
    EXPECT_EQ(boton->statusTip(), QString::fromUtf8(b.estado)) << b.nombre;
    EXPECT_FALSE(boton->icon().isNull()) << b.nombre;
  }
  auto* datos = ventana->findChild<QFrame*>("PanelSBDatos");
  EXPECT_EQ(datos->findChild<QCheckBox*>("CBSincro")->text(), "Sincro");
  auto* tamanos = datos->findChild<QComboBox*>("OvcComboSizeFontBox");
  ASSERT_NE(tamanos, nullptr);
  QStringList t;
  for (int i = 0; i < tamanos->count(); ++i) t << tamanos->itemText(i);
  // Joining the items checks number, order and text in one comparison. The list has no 17, which
  // the font test below relies on to try a size outside it.
  EXPECT_EQ(t.join(","), "8,9,10,11,12,14,16,18,20,22,24,26,28,36,48,72");
  EXPECT_TRUE(datos->findChild<QWidget*>("OvcFontComboBox"));
}

// States the enabled state right after start-up, with no data set opened. A command that should
// work without data belongs in the second list of actions.
TEST_F(MenusTest, CommandsOfLaterSubsystemsArePresentButDisabled) {
  Abrir();
  for (const char* n : {"MCortar", "MBuscar", "MFiltro", "MPonerTodas", "MMoverMarcadas", "MReorganizarSistema",
                        "MMarcoSoluciones", "MExportar", "MAsistenteGenerar"})
    EXPECT_FALSE(Accion(n)->isEnabled()) << n;
  // The tool buttons must agree with their menu commands, so cutting and searching are disabled in
  // both places.
  for (const char* n : {"SpeedButtonCorta", "SpeedButtonBusca"})
    EXPECT_FALSE(ventana->findChild<QToolButton*>(n)->isEnabled()) << n;
  for (const char* n : {"MSalir", "MSalir1", "MFuente0", "MCopiaSeguridad0", "MCambioIdioma0", "MAcercaDe0",
                        "MAcercaDe", "MMarcoDatos", "MReorganizarAutomat", "MContenidos0", "MComoUsarAyuda0",
                        "MContenidos", "MComoUsar", "MAsistenteEntrarDatos1", "MConfigurarplantillas0"})
    EXPECT_TRUE(Accion(n)->isEnabled()) << n;
}

TEST_F(MenusTest, StartUpShowsTheStartMenuAndOnlyTheOpenButtons) {
  Abrir();
  EXPECT_TRUE(ventana->InicioCorrecto());
  EXPECT_EQ(ventana->MenuActual()->objectName(), "MenuInicio");
  // isVisibleTo tells whether the panel would be seen if the window were shown, so the check holds
  // even while the window itself is not on screen; isVisible would then be false for any panel.
  EXPECT_TRUE(ventana->findChild<QFrame*>("PanelSBAbrir")->isVisibleTo(ventana.get()));
  for (const char* p : {"PanelSBDatos", "PanelSBGuardar", "PanelSBSoluc"})
    EXPECT_FALSE(ventana->findChild<QFrame*>(p)->isVisibleTo(ventana.get())) << p;
  EXPECT_EQ(ventana->windowTitle(), "Vardewin");
  EXPECT_TRUE(FicheroIdiomaAbierto());
  // -1 stands for no current session, as 0 is a valid index.
  EXPECT_EQ(ventana->Datos.SesionActual, -1);
  EXPECT_EQ(ventana->Datos.ComprobacionActiva, 1);
  EXPECT_EQ(ventana->Datos.ClavesPendientes, 1);
  EXPECT_EQ(ventana->Datos.Dias, 5);
  EXPECT_EQ(ventana->Datos.Horas, 6);
  // Closing writes the program settings file and closes the language file.
  ventana.reset();
  // Checked after the window is destroyed, because the file is expected as a result of closing.
  // The folder belongs to the fixture and outlives the window.
  EXPECT_TRUE(std::filesystem::exists(programa / "VARDEWIN.CFG"));
  EXPECT_FALSE(FicheroIdiomaAbierto());
}

TEST_F(MenusTest, FailedAllocationIsReportedAndTheProgramDoesNotRun) {
  // Abrir() is not used here, since the allocation function has to be in the options before the
  // constructor runs.
  OpcionesInicio o;
  o.carpetaPrograma = programa.path();
  o.dialogos = dialogos;
  // Returning 0 reports that the memory could not be reserved; nothing is really exhausted.
  o.reservarMemoria = [](Modelo&) { return 0; };
  ventana = std::make_unique<TMainForm>(o);
  // The constructor still returns an object after the failure, so the caller has to ask
  // InicioCorrecto() before running the program.
  EXPECT_FALSE(ventana->InicioCorrecto());
  ASSERT_EQ(dialogos->cajas.size(), 1u);
  EXPECT_TRUE(dialogos->cajas[0].texto.startsWith("MEMORIA INSUFICIENTE"));
  EXPECT_EQ(dialogos->cajas[0].icono, Icono::Exclamacion);
}

// Activation reads the titles; the day names of the language are those of a
// new data set's week (activation leaves a data set's own names alone).
TEST_F(MenusTest, ActivationReadsTitlesAndANewDataSetTheDayNamesFromTheLanguageFile) {
  // Written before the window is built, so that this text is what it reads. It holds few keys on
  // purpose for the checks below: the ones left out show what happens to a caption, a title or a
  // day name without a translation.
  test::writeFileBytes(programa / "Castellano.IDI",
                       "[Menu]\r\nMAbrirDatos0=&Open data...\r\nMArchivos0=&Files\r\n"
                       "[Otros]\r\nSAtencion=Attention\r\nSLunes=Monday-with-a-very-long-name-indeed\r\n");
  Abrir();
  ventana->FormActivate();
  EXPECT_EQ(Accion("MAbrirDatos0")->text(), "&Open data...");
  EXPECT_EQ(Menu("MArchivos0")->title(), "&Files");
  EXPECT_EQ(Accion("MNuevosdatos0")->text(), "&Nuevos datos");  // missing key keeps the caption
  EXPECT_EQ(ventana->TituloAtencion, "Attention");
  // The [Otros] section is present but lacks this key, so a missing key falls back one by one and
  // does not depend on the whole section being absent.
  EXPECT_EQ(ventana->TituloAdvertencia, "Advertencia");
  Accion("MNuevosdatos0")->trigger();
  ASSERT_EQ(ventana->Datos.DatosAbiertos, 1);
  // A day name longer than its field is cut to it, never past it.
  EXPECT_EQ(std::string(ventana->Config.NombresDias[0]), std::string("Monday-with-a-very-l"));
  EXPECT_EQ(std::string(ventana->Config.NombresDias[1]), "Martes");
  // The days without their key in the file take their Spanish names.
  EXPECT_EQ(std::string(ventana->Config.NombresDias[2]), "Mi\xE9rcoles");
  // Index 5 is Saturday, counting from Monday at 0. The names are single-byte text, with á as E1.
  // The literal is split because b, a and d are hexadecimal digits and would otherwise be read as
  // part of the escape.
  EXPECT_EQ(std::string(ventana->Config.NombresDias[5]), std::string("S\xE1") + "bado");
}

TEST_F(MenusTest, ClosingWithoutDataSetAsksNothing) {
  Abrir();
  // close() returns true when the window accepts the closing, so a refusal would show here even
  // without a message box.
  EXPECT_TRUE(ventana->close());
  EXPECT_TRUE(dialogos->cajas.empty());
}

TEST_F(MenusTest, FontDialogCancelledLeavesTheGridFontAndBadSizesAreIgnored) {
  Abrir();
  // A copy, so the comparison after the cancelled dialog is with the earlier value and not with
  // the live font.
  QFont antes = ventana->FuenteRejillas;
  Accion("MFuente0")->trigger();  // the scripted dialog cancels
  EXPECT_EQ(ventana->FuenteRejillas, antes);
  // Stands in for a font dialog that is accepted: it receives the current font and returns it with
  // just the size changed.
  dialogos->fuente = [](const QFont& f) {
    QFont g = f;
    g.setPointSize(17);
    return g;
  };
  Accion("MFuente0")->trigger();
  EXPECT_EQ(ventana->FuenteRejillas.pointSize(), 17);
  auto* tamanos = ventana->findChild<QComboBox*>("OvcComboSizeFontBox");
  // The size box follows the dialog. As 17 lies between the listed 16 and 18, the box must be able
  // to show a size that is not in its list.
  EXPECT_EQ(tamanos->currentText(), "17");
  // Zero, a negative number and text that is no number: after each one the grid font must still
  // have the last good size, 17.
  for (const char* malo : {"0", "-3", "abc"}) {
    tamanos->setCurrentText(malo);
    // The handler is called directly, so the result does not depend on which signal of the combo
    // box is connected to it.
    ventana->OvcComboSizeFontBoxChange();
    EXPECT_EQ(ventana->FuenteRejillas.pointSize(), 17) << malo;
  }
  // A good size after the rejected ones shows that the handler goes on working; 17 becomes 11.
  tamanos->setCurrentText("11");
  ventana->OvcComboSizeFontBoxChange();
  EXPECT_EQ(ventana->FuenteRejillas.pointSize(), 11);
}

TEST_F(MenusTest, ReorganizeAutomaticallyTogglesTheFlag) {
  Abrir();
  QAction* a = Accion("MReorganizarAutomat");
  // The starting state is read and not assumed, so the test holds whichever way the option begins.
  const bool antes = a->isChecked();
  a->trigger();
  EXPECT_NE(a->isChecked(), antes);
  // The flag in the data is an integer that must follow the check mark: 1 when checked, 0 when
  // not. Comparing with the new state, not a fixed value, covers both directions.
  EXPECT_EQ(ventana->Datos.ReorganizarAutomat, a->isChecked() ? 1 : 0);
}

}  // namespace
}  // namespace vardes::ui::prueba
