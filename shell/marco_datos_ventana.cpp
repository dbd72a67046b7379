// The main window's side of the data-entry frame: the frame's view of the
// window (VentanaDatos), its creation, the Edit menu and data-side buttons
// that act on it, the error pane, the help pages and the check made when the
// user moves to the solution panel.
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QUrl>
#include <exception>

#include "core/traduccion.h"
#include "entry/ui/marco_datos.h"
#include "platform/errores.h"
#include "platform/paths.h"
#include "shell/lado_datos.h"
#include "shell/main_form.h"
#include "shell/preparador.h"
#include "tables/modulo.h"

namespace vardes::ui {

namespace {

QString U(const std::string& s) {
  return QString::fromStdString(s);
}

// The frame's view of the main window: components reached by their names.
class EnlaceVentanaDatos : public VentanaDatos {
 public:
  explicit EnlaceVentanaDatos(TMainForm& v) : v_(v) {}

  VentanaPrincipal& Principal() override { return v_; }
  Dialogos& Preguntas() override { return v_.dialogos(); }
  Modelo& Datos() override { return v_.Datos; }
  TDataMod& DataMod() override { return *v_.DataMod; }
  Preparacion& Prep() override { return v_.PreparacionClaves(); }
  int TagImportacion() override { return v_.property("Tag").toInt(); }
  QFont FuenteRejillas() override { return v_.FuenteRejillas; }
  void TextoEstado(const QString& texto) override {
    v_.TextoEstado(texto);
    if (auto* l = v_.findChild<QWidget*>("PanelEstado0")) l->repaint();
  }
  void HabilitarOrden(const char* nombre, bool si) override {
    // A command whose window this program does not hold stays off.
    si = si && v_.OrdenDisponible(nombre);
    if (auto* a = v_.findChild<QAction*>(nombre, Qt::FindDirectChildrenOnly)) a->setEnabled(si);
    if (auto* m = v_.findChild<QMenu*>(nombre)) m->setEnabled(si);
    if (auto* b = v_.findChild<QToolButton*>(nombre)) b->setEnabled(si);
  }
  void MostrarOrden(const char* nombre, bool si) override {
    if (auto* a = v_.findChild<QAction*>(nombre, Qt::FindDirectChildrenOnly)) a->setVisible(si);
    if (auto* w = v_.findChild<QWidget*>(nombre)) w->setVisible(si);
  }
  void MostrarLadoDatos() override {
    MostrarOrden("PanelSBGuardar", true);
    MostrarOrden("PanelSBDatos", true);
    MostrarOrden("PanelSBSoluc", false);
    MostrarOrden("MenuInicio", false);
    MostrarOrden("MenuDatos", true);
    if (auto* m = v_.findChild<QMenu*>("MEditar")) m->menuAction()->setVisible(true);
  }
  void AjustarPaneles() override { v_.AjustarPaneles(); }
  void ActualizarTitulo() override { v_.ActualizarTitulo(); }
  void Sincronizar() override { v_.Sincronizar(); }
  bool HayMarcosSolucionFlotantes() override {
    for (int i = 1; i < NUM_MARCOS_SOLUC; ++i)
      if (v_.MarcoSolucUsado[static_cast<std::size_t>(i)]) return true;
    return false;
  }
  void Ayuda(const QString& pagina) override { v_.AbrirAyuda(pagina); }

 private:
  TMainForm& v_;
};

TMarcoDatos* Marco(TMainForm& v) {
  return qobject_cast<TMarcoDatos*>(v.MarcoDatos.data());
}

}  // namespace

Preparacion& TMainForm::PreparacionClaves() {
  return preparador_->Prep();
}

QWidget* TMainForm::CrearMarcoDatos() {
  if (!ventanaDatos_) ventanaDatos_ = std::make_unique<EnlaceVentanaDatos>(*this);
  try {
    return new TMarcoDatos(*ventanaDatos_, PanelDat);
  } catch (const std::exception& e) {
    QGuiApplication::restoreOverrideCursor();
    Mensaje(U(TextoError(e)), TituloAtencion, Botones::Aceptar, Icono::Error);
    return nullptr;
  }
}

void TMainForm::ConectarOrdenesDatos() {
  const std::pair<const char*, void (TMainForm::*)()> ordenes[] = {
      {"MCortar", &TMainForm::EditCut},
      {"MCopiar", &TMainForm::EditCopy},
      {"MPegar", &TMainForm::EditPaste},
      {"MBorrar", &TMainForm::MBorrarClick},
      {"MInsertar", &TMainForm::MInsertarClick},
      {"MSuprimirLinea", &TMainForm::MSuprimirLineaClick},
      {"MRecuperarLinea", &TMainForm::MRecuperarLineaClick},
      {"MDuplicarLinea", &TMainForm::MDuplicarLineaClick},
      {"MFiltro", &TMainForm::MFiltroClick},
      {"MBuscar", &TMainForm::MBuscarClick},
      {"MContenidos0", &TMainForm::HelpContents},
      {"MContenidos", &TMainForm::HelpContents},
      {"MComoUsarAyuda0", &TMainForm::HelpHowToUse},
      {"MComoUsar", &TMainForm::HelpHowToUse},
  };
  for (const auto& [nombre, manejador] : ordenes)
    if (auto* a = findChild<QAction*>(nombre, Qt::FindDirectChildrenOnly))
      connect(a, &QAction::triggered, this, manejador);
  const std::pair<const char*, void (TMainForm::*)()> botones[] = {
      {"SpeedButtonCorta", &TMainForm::EditCut},       {"SpeedButtonCopia", &TMainForm::EditCopy},
      {"SpeedButtonPega", &TMainForm::EditPaste},      {"SpeedButtonBusca", &TMainForm::MBuscarClick},
      {"SpeedButtonFiltro", &TMainForm::MFiltroClick},
  };
  for (const auto& [nombre, manejador] : botones)
    if (auto* b = findChild<QToolButton*>(nombre)) connect(b, &QToolButton::clicked, this, manejador);
  // The edit commands wait for the frame to switch them on.
  for (const char* n : {"MCortar", "MCopiar", "MPegar", "MBorrar", "MInsertar", "MSuprimirLinea", "MRecuperarLinea",
                        "MDuplicarLinea", "MFiltro", "MBuscar", "SpeedButtonCorta", "SpeedButtonCopia",
                        "SpeedButtonPega", "SpeedButtonBusca", "SpeedButtonFiltro"}) {
    if (auto* a = findChild<QAction*>(n, Qt::FindDirectChildrenOnly)) a->setEnabled(false);
    if (auto* b = findChild<QToolButton*>(n)) b->setEnabled(false);
  }
  // Entering the solution panel checks the data.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
    if (!ahora || !PanelSol->isAncestorOf(ahora)) return;
    if (antes && PanelSol->isAncestorOf(antes)) return;
    PanelSolEnter();
  });
}

// ---------------------------------------------------------------- the frame's services

void TMainForm::VaciarErrores() {
  if (TMarcoDatos* m = Marco(*this)) {
    m->VaciarErrores();
    return;
  }
  // Without a frame the table alone is emptied.
  try {
    DataMod->TablaErrores.Close();
    DataMod->VaciarTabla(DataMod->TablaErrores);
  } catch (const std::exception&) {
  }
  Datos.HayErrores = 0;
}

ComprobacionDatos* TMainForm::ComprobacionMarco() {
  if (!Marco(*this)) AbrirMarcoDatos(0);
  TMarcoDatos* m = Marco(*this);
  return m ? &m->Comprobacion() : nullptr;
}

void TMainForm::MostrarErroresMarco() {
  // The frame reads the list again, then the window fits its panels (the
  // solution panel closed and the error pane opened while there are faults).
  if (TMarcoDatos* m = Marco(*this)) m->AjustarPaneles();
}

void TMainForm::OcultarBusqueda() {
  if (TMarcoDatos* m = Marco(*this)) m->OcultarBuscar();
}

void TMainForm::AjustarPanelErroresMarco() {
  if (TMarcoDatos* m = Marco(*this)) m->AjustarPanelErrores(Datos.HayErrores != 0);
}

void TMainForm::ActivarMarcoDatos() {
  // A frame that opens is the active side at once.
  if (TMarcoDatos* m = Marco(*this)) m->FormActivate();
}

void TMainForm::RenumerarMarco() {
  if (TMarcoDatos* m = Marco(*this)) m->Renumerar();
}

void TMainForm::PanelSolEnter() {
  // The data frame commits the page it leaves before the whole check.
  DejarLadoDatos(*this);
  if (TMarcoDatos* m = Marco(*this)) m->ComprobarDatos();
}

// ---------------------------------------------------------------- Edit menu

namespace {

// A data-frame command acts only while the data side is active.
TMarcoDatos* MarcoActivo(TMainForm& v) {
  // The data side is on while its tool panel is, also with the whole tool bar
  // away (the data-entry guide hides it).
  auto* panel = v.findChild<QFrame*>("PanelSBDatos");
  return panel && !panel->isHidden() ? Marco(v) : nullptr;
}

}  // namespace

void TMainForm::EditCut() {
  if (TMarcoDatos* m = MarcoActivo(*this)) m->Cortar();
}
void TMainForm::EditCopy() {
  if (TMarcoDatos* m = MarcoActivo(*this)) m->Copiar();
}
void TMainForm::EditPaste() {
  if (TMarcoDatos* m = MarcoActivo(*this)) m->Pegar();
}
void TMainForm::MBorrarClick() {
  if (TMarcoDatos* m = MarcoActivo(*this)) m->Borrar();
}
void TMainForm::MInsertarClick() {
  if (TMarcoDatos* m = MarcoActivo(*this)) m->InsertarLinea();
}
void TMainForm::MSuprimirLineaClick() {
  if (TMarcoDatos* m = MarcoActivo(*this)) m->MSuprimirLineaClick();
}
void TMainForm::MRecuperarLineaClick() {
  if (TMarcoDatos* m = MarcoActivo(*this)) m->RecuperarLinea();
}
void TMainForm::MDuplicarLineaClick() {
  if (TMarcoDatos* m = MarcoActivo(*this)) m->MDuplicarLineaClick();
}
void TMainForm::MFiltroClick() {
  if (TMarcoDatos* m = MarcoActivo(*this)) m->FiltrarAsig();
}
void TMainForm::MBuscarClick() {
  if (TMarcoDatos* m = MarcoActivo(*this)) m->MBuscarClick();
}

// ---------------------------------------------------------------- help

void TMainForm::AbrirAyuda(const QString& pagina) {
  const fs::path archivo =
      paths::resolveNoCase(paths::resolvePathNoCase(CarpetaPrograma, "ayuda"), pagina.toStdString());
  if (!fs::exists(archivo)) {
    QString texto = U(vardes::Mensaje("SNoAyuda", "No se encuentra la página de ayuda «%s»."));
    texto.replace("%s", U(archivo.string()));
    Mensaje(texto, TituloAtencion, Botones::Aceptar, Icono::Exclamacion);
    return;
  }
  if (dialogos_->abrirPagina(this, QUrl::fromLocalFile(U(archivo.string())))) return;
  // No browser on the desktop: the user can still open the page by hand.
  QString texto = U(vardes::Mensaje("SAyudaSinNavegador",
                                    "No se ha podido abrir un navegador. La página de ayuda está en «%s»."));
  texto.replace("%s", U(archivo.string()));
  Mensaje(texto, TituloAtencion, Botones::Aceptar, Icono::Informacion);
}

void TMainForm::HelpContents() {
  AbrirAyuda("indice.html");
}
void TMainForm::HelpHowToUse() {
  AbrirAyuda("como_usar.html");
}

}  // namespace vardes::ui
