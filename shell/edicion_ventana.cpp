#include "shell/edicion_ventana.h"

#include <QAction>
#include <QApplication>
#include <QToolButton>

#include "entry/ui/marco_datos.h"
#include "shell/lado_datos.h"

namespace vardes::ui {

namespace {

// A data-frame command acts only while the data side is active.
TMarcoDatos* MarcoActivo(VentanaEdicion& v) {
  // The data side is on while its tool panel is, also with the whole tool bar
  // away (the data-entry guide hides it).
  return !v.Parte(Pieza::PanelSBDatos).isHidden() ? qobject_cast<TMarcoDatos*>(v.MarcoDatos()) : nullptr;
}

}  // namespace

OrdenesEdicion::OrdenesEdicion(RegistroOrdenes& registro, VentanaEdicion& ventana) : v_(ventana) {
  using AccionMarco = void (TMarcoDatos::*)();
  const std::pair<Comando, AccionMarco> ordenes[] = {
      {Comando::MCortar, &TMarcoDatos::Cortar},
      {Comando::MCopiar, &TMarcoDatos::Copiar},
      {Comando::MPegar, &TMarcoDatos::Pegar},
      {Comando::MBorrar, &TMarcoDatos::Borrar},
      {Comando::MInsertar, &TMarcoDatos::InsertarLinea},
      {Comando::MSuprimirLinea, &TMarcoDatos::MSuprimirLineaClick},
      {Comando::MRecuperarLinea, &TMarcoDatos::RecuperarLinea},
      {Comando::MDuplicarLinea, &TMarcoDatos::MDuplicarLineaClick},
      {Comando::MFiltro, &TMarcoDatos::FiltrarAsig},
      {Comando::MBuscar, &TMarcoDatos::MBuscarClick},
  };
  auto actuar = [this](AccionMarco orden) {
    return [this, orden] {
      if (TMarcoDatos* m = MarcoActivo(v_)) (m->*orden)();
    };
  };
  for (const auto& [orden, manejador] : ordenes)
    connect(&registro.Accion(orden), &QAction::triggered, this, actuar(manejador));
  const std::pair<Comando, const char*> ayudas[] = {
      {Comando::MContenidos0, "indice.html"},
      {Comando::MContenidos, "indice.html"},
      {Comando::MComoUsarAyuda0, "como_usar.html"},
      {Comando::MComoUsar, "como_usar.html"},
  };
  for (const auto& [orden, pagina] : ayudas)
    connect(&registro.Accion(orden), &QAction::triggered, this,
            [this, p = QString::fromLatin1(pagina)] { v_.AbrirAyuda(p); });
  const std::pair<BotonVentana, AccionMarco> botones[] = {
      {BotonVentana::SpeedButtonCorta, &TMarcoDatos::Cortar},
      {BotonVentana::SpeedButtonCopia, &TMarcoDatos::Copiar},
      {BotonVentana::SpeedButtonPega, &TMarcoDatos::Pegar},
      {BotonVentana::SpeedButtonBusca, &TMarcoDatos::MBuscarClick},
      {BotonVentana::SpeedButtonFiltro, &TMarcoDatos::FiltrarAsig},
  };
  for (const auto& [boton, manejador] : botones)
    connect(&registro.Boton(boton), &QToolButton::clicked, this, actuar(manejador));
  // The edit commands wait for the frame to switch them on.
  for (const auto& [orden, manejador] : ordenes) registro.Accion(orden).setEnabled(false);
  for (const auto& [boton, manejador] : botones) registro.Boton(boton).setEnabled(false);
  // Entering the solution panel from elsewhere in the window checks the
  // data. The focus coming back to the panel from a dialog or a message box
  // that closed, or with the window activated again, is no entry: nothing
  // moved between the two sides.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
    QWidget& panel = v_.PanelSol();
    if (!ahora || !panel.isAncestorOf(ahora)) return;
    if (!antes || antes->window() != ahora->window() || panel.isAncestorOf(antes)) return;
    PanelSolEnter();
  });
}

OrdenesEdicion::~OrdenesEdicion() = default;

void OrdenesEdicion::PanelSolEnter() {
  // The data frame commits the page it leaves before the whole check.
  DejarLadoDatos(v_.MarcoDatos(), v_.Parte(Pieza::PanelSBDatos));
  if (auto* m = qobject_cast<TMarcoDatos*>(v_.MarcoDatos())) m->ComprobarDatos();
}

}  // namespace vardes::ui
