// The main window's side of the data-entry frame: the frame's view of the
// window (VentanaDatos), its creation, the error pane and the help pages. The
// Edit menu and the data-side buttons are edicion_ventana's.
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QUrl>
#include <exception>
#include <vector>

#include "core/semana.h"
#include "core/traduccion.h"
#include "entry/ui/marco_datos.h"
#include "platform/errores.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shell/main_form.h"
#include "shell/preparador.h"
#include "tables/modulo.h"

namespace vardes::ui {

namespace {

QString U(const std::string& s) {
  return QString::fromStdString(s);
}

// The commands of the window a command of the frame stands for: its menu
// item and, where it has one, its tool button.
std::vector<Mando> MandosDe(Orden o) {
  switch (o) {
    case Orden::Cortar:
      return {Comando::MCortar, BotonVentana::SpeedButtonCorta};
    case Orden::Copiar:
      return {Comando::MCopiar, BotonVentana::SpeedButtonCopia};
    case Orden::Pegar:
      return {Comando::MPegar, BotonVentana::SpeedButtonPega};
    case Orden::Borrar:
      return {Comando::MBorrar};
    case Orden::Insertar:
      return {Comando::MInsertar};
    case Orden::Suprimir:
      return {Comando::MSuprimirLinea};
    case Orden::Recuperar:
      return {Comando::MRecuperarLinea};
    case Orden::Duplicar:
      return {Comando::MDuplicarLinea};
    case Orden::Filtro:
      return {Comando::MFiltro, BotonVentana::SpeedButtonFiltro};
    case Orden::Buscar:
      return {Comando::MBuscar, BotonVentana::SpeedButtonBusca};
    case Orden::EnviarDepart:
      return {Comando::MEnviaraDepart};
    case Orden::Imprimir:
      return {Comando::MImprimir, BotonVentana::SpeedButton9};
    case Orden::AsistenteGenerar:
      return {Comando::MAsistenteGenerar};
    case Orden::PonerTodas:
      return {Comando::MPonerTodas};
    case Orden::Mover:
      return {MenuVentana::MMover};
    case Orden::PonerNoColocadas:
      return {Comando::MPonerNoColocadas};
    case Orden::PonerEditada:
      return {Comando::MPonerEditada};
    case Orden::MoverNoCondic:
      return {Comando::MMoverNoCondic};
    case Orden::MoverMarcadas:
      return {Comando::MMoverMarcadas};
    case Orden::MoverEditada:
      return {Comando::MMoverEditada};
    case Orden::ReorganizarSistema:
      return {Comando::MReorganizarSistema};
    case Orden::PonerActual:
      return {Comando::MPonerActual};
    case Orden::VerSoloSolucion:
      return {BotonVentana::SBLayout3};
  }
  return {};
}

// The frame's view of the main window: the commands it switches are reached
// through the window's command registry.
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
  void HabilitarOrden(Orden o, bool si) override {
    // A command whose window this program does not hold stays off.
    for (Mando m : MandosDe(o)) v_.HabilitarMando(m, si && v_.OrdenDisponible(m));
  }
  void MostrarFuentes(bool si) override {
    for (Pieza p : {Pieza::OvcFontComboBox, Pieza::OvcComboSizeFontBox}) v_.Parte(p).setVisible(si);
  }
  void MostrarLadoDatos() override {
    v_.Parte(Pieza::PanelSBGuardar).show();
    v_.BotonesDatos().show();
    v_.Parte(Pieza::PanelSBSoluc).hide();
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
  std::string NombreDia(int d) override {
    if (d < 0 || d >= 7) return {};
    return vardes::NombreDia(v_.Config, d);
  }
  void SesionesRehechas() override { v_.SesionesRehechas(); }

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

PortapapelesLineas* TMainForm::PortapapelesDatos() {
  return ventanaDatos_ ? &ventanaDatos_->Portapapeles() : nullptr;
}

void TMainForm::OlvidarPortapapeles() {
  if (ventanaDatos_) ventanaDatos_->Portapapeles().Vaciar();
  if (DataMod) DataMod->OlvidarColocaciones();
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

// ---------------------------------------------------------------- the frame's services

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

}  // namespace vardes::ui
