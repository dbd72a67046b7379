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

// The frame's view of the main window: the commands it switches come by
// name and are reached through the window's command registry.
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
  void TextoEstado(const QString& texto) override { v_.TextoEstado(texto, true); }
  void HabilitarOrden(const char* nombre, bool si) override {
    // A command whose window this program does not hold stays off.
    if (std::optional<Mando> m = MandoDe(nombre)) v_.HabilitarMando(*m, si && v_.OrdenDisponible(nombre));
  }
  void MostrarOrden(const char* nombre, bool si) override {
    if (std::optional<Mando> m = MandoDe(nombre))
      v_.MostrarMando(*m, si);
    else if (QWidget* w = v_.Componente(nombre))
      w->setVisible(si);
  }
  void MostrarLadoDatos() override {
    v_.Componente("PanelSBGuardar")->show();
    v_.BotonesDatos().show();
    v_.Componente("PanelSBSoluc")->hide();
    v_.BarraInicio().hide();
    v_.BarraDatos().show();
    v_.Menu(MenuVentana::MEditar).menuAction()->setVisible(true);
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
  const std::pair<Comando, void (TMainForm::*)()> ordenes[] = {
      {Comando::MCortar, &TMainForm::EditCut},
      {Comando::MCopiar, &TMainForm::EditCopy},
      {Comando::MPegar, &TMainForm::EditPaste},
      {Comando::MBorrar, &TMainForm::MBorrarClick},
      {Comando::MInsertar, &TMainForm::MInsertarClick},
      {Comando::MSuprimirLinea, &TMainForm::MSuprimirLineaClick},
      {Comando::MRecuperarLinea, &TMainForm::MRecuperarLineaClick},
      {Comando::MDuplicarLinea, &TMainForm::MDuplicarLineaClick},
      {Comando::MFiltro, &TMainForm::MFiltroClick},
      {Comando::MBuscar, &TMainForm::MBuscarClick},
      {Comando::MContenidos0, &TMainForm::HelpContents},
      {Comando::MContenidos, &TMainForm::HelpContents},
      {Comando::MComoUsarAyuda0, &TMainForm::HelpHowToUse},
      {Comando::MComoUsar, &TMainForm::HelpHowToUse},
  };
  for (const auto& [orden, manejador] : ordenes) connect(&Accion(orden), &QAction::triggered, this, manejador);
  const std::pair<BotonVentana, void (TMainForm::*)()> botones[] = {
      {BotonVentana::SpeedButtonCorta, &TMainForm::EditCut},
      {BotonVentana::SpeedButtonCopia, &TMainForm::EditCopy},
      {BotonVentana::SpeedButtonPega, &TMainForm::EditPaste},
      {BotonVentana::SpeedButtonBusca, &TMainForm::MBuscarClick},
      {BotonVentana::SpeedButtonFiltro, &TMainForm::MFiltroClick},
  };
  for (const auto& [boton, manejador] : botones) connect(&Boton(boton), &QToolButton::clicked, this, manejador);
  // The edit commands wait for the frame to switch them on.
  for (const auto& [orden, manejador] : ordenes)
    if (orden != Comando::MContenidos0 && orden != Comando::MContenidos && orden != Comando::MComoUsarAyuda0 &&
        orden != Comando::MComoUsar)
      Accion(orden).setEnabled(false);
  for (const auto& [boton, manejador] : botones) Boton(boton).setEnabled(false);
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
  DejarLadoDatos(MarcoDatos, BotonesDatos(), *this);
  if (TMarcoDatos* m = Marco(*this)) m->ComprobarDatos();
}

// ---------------------------------------------------------------- Edit menu

namespace {

// A data-frame command acts only while the data side is active.
TMarcoDatos* MarcoActivo(TMainForm& v) {
  // The data side is on while its tool panel is, also with the whole tool bar
  // away (the data-entry guide hides it).
  return !v.BotonesDatos().isHidden() ? Marco(v) : nullptr;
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
  QString texto =
      U(vardes::Mensaje("SAyudaSinNavegador", "No se ha podido abrir un navegador. La página de ayuda está en «%s»."));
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
