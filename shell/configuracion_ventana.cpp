// The main window's side of the set-up tools: templates, the bulk-add and
// group dialogs of the data frame, the data-entry guide.
#include <QAction>
#include <QMenuBar>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <vector>

#include "core/sesion_archivos.h"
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

void AbrirAsistente(TMainForm& v, bool menuInicio) {
  // The guide needs a data frame: a new data set when there is none.
  if (menuInicio || !v.MarcoDatos) v.FileNew();
  if (!v.MarcoDatos) return;
  auto* marco = qobject_cast<TMarcoDatos*>(v.MarcoDatos.data());
  QTabWidget* paginas = marco ? marco->Paginas() : nullptr;
  PantallaAsistente p;
  // While the menu is away the line commands keep their keys: the window
  // itself carries them, since a hidden menu's keys do nothing.
  auto lineas = [&v] {
    std::vector<QAction*> a;
    for (Comando c : {Comando::MInsertar, Comando::MSuprimirLinea, Comando::MRecuperarLinea, Comando::MDuplicarLinea})
      a.push_back(&v.Accion(c));
    return a;
  };
  p.Preparar = [&v, lineas] {
    v.Boton(BotonVentana::SBLayout2).click();
    v.BarraBotones().hide();
    if (QMenuBar* m = v.MenuActual()) m->hide();
    for (QAction* a : lineas()) v.addAction(a);
  };
  // The data menu comes back, whichever menu was hidden.
  p.Restaurar = [&v, lineas] {
    v.Boton(BotonVentana::SBLayout1).click();
    v.BarraBotones().show();
    v.BarraInicio().hide();
    v.BarraDatos().show();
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
  for (Comando c : {Comando::MConfigurarplantillas0, Comando::MConfigurarPlantillas})
    connect(&Accion(c), &QAction::triggered, this, plantillas);
  connect(&Accion(Comando::MAsistenteEntrarDatos1), &QAction::triggered, this, [this] { AbrirAsistente(*this, true); });
  connect(&Accion(Comando::MAsistenteEntrarDatos2), &QAction::triggered, this,
          [this] { AbrirAsistente(*this, false); });
  OrdenesConVentana({Comando::MConfigurarplantillas0, Comando::MConfigurarPlantillas, MenuVentana::MAsistentes1,
                     MenuVentana::MAsistentes2, Comando::MAsistenteEntrarDatos1, Comando::MAsistenteEntrarDatos2});

  // "Cambiar la estructura del horario" of the general parameters dialog.
  TFormParaGen::EditorEstructura = [this](QWidget* padre) {
    return EjecutarModifEstructHorario(padre, Datos, PreparacionClaves(), Config, dialogos()) ? 1 : 0;
  };
  connect(this, &QObject::destroyed, [] { TFormParaGen::EditorEstructura = nullptr; });

  // The departments page of the data frame; sending selected lines to a
  // department goes to it from the frame's popup menu and the Edit menu.
  TMarcoDatos::FabricaPaginaDepart = [](TMarcoDatos& marco) -> QWidget* {
    auto* p = new TPaginaDepart(marco);
    if (QAction* a = marco.AccionEnviarDepart())
      QObject::connect(a, &QAction::triggered, p, [p] { p->MEnviaraDepartClick(); });
    return p;
  };
  connect(&Accion(Comando::MEnviaraDepart), &QAction::triggered, this, [this] {
    auto* marco = qobject_cast<TMarcoDatos*>(MarcoDatos.data());
    if (auto* p = marco ? qobject_cast<TPaginaDepart*>(marco->PaginaHecha(PaginaDatos::Depart)) : nullptr)
      p->MEnviaraDepartClick();
  });
  OrdenesConVentana({Comando::MEnviaraDepart});

  // The data frame's "Añadir ... (desde plantilla)" buttons.
  TMarcoDatos::DialogoAnadir = [this](TMarcoDatos& marco, TipoRecurso tipo) {
    std::unique_ptr<QDialog> d;
    TFormAnadirGrupo* grupo = nullptr;
    TFormAnadirRecursos* recursos = nullptr;
    if (tipo == TipoRecurso::Grupo)
      d.reset(grupo = new TFormAnadirGrupo(*DataMod, Datos, text::cp1252ToUtf8(Config.PlantillaActual), dialogos(),
                                           &marco));
    else
      d.reset(recursos = new TFormAnadirRecursos(*DataMod, Datos, tipo, dialogos(), &marco));
    TraducirForm(d.get());
    const int r = dialogos().ejecutar(d.get());
    // The group dialog writes as it goes: its tables are read back whatever
    // way it closed, when it wrote anything; so is the others' opening.
    return grupo ? grupo->Logica().Escrito() : r == QDialog::Accepted || recursos->Logica().Escrito();
  };
}

}  // namespace vardes::ui
