// The main window's side of the set-up tools: templates, the bulk-add and
// group dialogs of the data frame, the data-entry guide.
#include <QAbstractButton>
#include <QAction>
#include <QMenuBar>
#include <QPointer>
#include <QTabWidget>
#include <vector>

#include "core/ui/traducir_form.h"
#include "entry/ui/form_para_gen.h"
#include "entry/ui/marco_datos.h"
#include "platform/text.h"
#include "setup/ui/form_anadir_grupo.h"
#include "setup/ui/form_anadir_recursos.h"
#include "setup/ui/form_asistente.h"
#include "setup/ui/form_estructura.h"
#include "setup/ui/marco_planti.h"
#include "setup/ui/pagina_depart.h"
#include "shell/main_form.h"
#include "tables/modulo.h"

namespace vardes::ui {

namespace {

// The guide of the window, created anew at every opening; the window frees it.
QPointer<TFormAsistenteEntrarDatos> asistente;

void Pulsar(TMainForm& v, const char* boton) {
  if (auto* b = v.findChild<QAbstractButton*>(boton)) b->click();
}

void AbrirAsistente(TMainForm& v, bool menuInicio) {
  // The guide needs a data frame: a new data set when there is none.
  if (menuInicio || !v.MarcoDatos) v.FileNew();
  if (!v.MarcoDatos) return;
  auto* paginas = v.MarcoDatos->findChild<QTabWidget*>("PageControl");
  PantallaAsistente p;
  // While the menu is away the line commands keep their keys: the window
  // itself carries them, since a hidden menu's keys do nothing.
  auto lineas = [&v] {
    std::vector<QAction*> a;
    for (const char* n : {"MInsertar", "MSuprimirLinea", "MRecuperarLinea", "MDuplicarLinea"})
      if (auto* accion = v.findChild<QAction*>(n, Qt::FindDirectChildrenOnly)) a.push_back(accion);
    return a;
  };
  p.Preparar = [&v, lineas] {
    Pulsar(v, "SBLayout2");
    if (auto* w = v.findChild<QWidget*>("SpeedBarInicio")) w->hide();
    if (QMenuBar* m = v.MenuActual()) m->hide();
    for (QAction* a : lineas()) v.addAction(a);
  };
  // The data menu comes back, whichever menu was hidden.
  p.Restaurar = [&v, lineas] {
    Pulsar(v, "SBLayout1");
    if (auto* w = v.findChild<QWidget*>("SpeedBarInicio")) w->show();
    if (auto* inicio = v.findChild<QMenuBar*>("MenuInicio")) inicio->hide();
    if (auto* datos = v.findChild<QMenuBar*>("MenuDatos")) datos->show();
    for (QAction* a : lineas()) v.removeAction(a);
  };
  p.ActualizarTitulo = [&v] { v.ActualizarTitulo(); };
  p.Ayuda = [&v](int contexto) {
    const QString pagina = TFormAsistenteEntrarDatos::PaginaAyuda(contexto);
    v.AbrirAyuda(pagina.isEmpty() ? QString("asistente.html") : pagina);
  };
  if (asistente) asistente->deleteLater();
  asistente = new TFormAsistenteEntrarDatos(paginas, *v.DataMod, std::move(p), &v);
  TraducirForm(asistente);
  asistente->show();
}

}  // namespace

void TMainForm::ConectarConfiguracion() {
  auto plantillas = [this] {
    TMarcoPlanti d(*DataMod, Config, dialogos(), this);
    TraducirForm(&d);
    dialogos().ejecutar(&d);
  };
  for (const char* n : {"MConfigurarplantillas0", "MConfigurarPlantillas"})
    if (auto* a = findChild<QAction*>(n)) connect(a, &QAction::triggered, this, plantillas);
  if (auto* a = findChild<QAction*>("MAsistenteEntrarDatos1"))
    connect(a, &QAction::triggered, this, [this] { AbrirAsistente(*this, true); });
  if (auto* a = findChild<QAction*>("MAsistenteEntrarDatos2"))
    connect(a, &QAction::triggered, this, [this] { AbrirAsistente(*this, false); });
  OrdenesConVentana({"MConfigurarplantillas0", "MConfigurarPlantillas", "MAsistentes1", "MAsistentes2",
                     "MAsistenteEntrarDatos1", "MAsistenteEntrarDatos2"});

  // "Cambiar la estructura del horario" of the general parameters dialog.
  TFormParaGen::EditorEstructura = [this](QWidget* padre) {
    return EjecutarModifEstructHorario(padre, Datos, PreparacionClaves(), Config, dialogos()) ? 1 : 0;
  };
  connect(this, &QObject::destroyed, [] { TFormParaGen::EditorEstructura = nullptr; });

  // The departments page of the data frame; sending selected lines to a
  // department goes to it from the frame's popup menu and the Edit menu.
  TMarcoDatos::FabricaPaginaDepart = [](TMarcoDatos& marco) -> QWidget* {
    auto* p = new TPaginaDepart(marco);
    if (auto* a = marco.findChild<QAction*>("MEnviaraDepart"))
      QObject::connect(a, &QAction::triggered, p, [p] { p->MEnviaraDepartClick(); });
    return p;
  };
  if (auto* a = findChild<QAction*>("MEnviaraDepart"))
    connect(a, &QAction::triggered, this, [this] {
      if (auto* p = MarcoDatos ? MarcoDatos->findChild<TPaginaDepart*>() : nullptr) p->MEnviaraDepartClick();
    });
  OrdenesConVentana({"MEnviaraDepart"});

  // The data frame's "Añadir ... (desde plantilla)" buttons.
  TMarcoDatos::DialogoAnadir = [this](TMarcoDatos& marco, TipoRecurso tipo) {
    std::unique_ptr<QDialog> d;
    if (tipo == TipoRecurso::Grupo)
      d = std::make_unique<TFormAnadirGrupo>(*DataMod, Datos, text::cp1252ToUtf8(Config.PlantillaActual),
                                             dialogos(), &marco);
    else
      d = std::make_unique<TFormAnadirRecursos>(*DataMod, Datos, tipo, dialogos(), &marco);
    TraducirForm(d.get());
    const int r = dialogos().ejecutar(d.get());
    // The group dialog writes as it goes: its tables are read back whatever way it closed.
    return tipo == TipoRecurso::Grupo || r == QDialog::Accepted;
  };
}

}  // namespace vardes::ui
