/*
 * Turns menu commands into dialogs. The constructor binds each command's action to a handler; the
 * handler builds its dialog on the stack, translates it and runs it through the window's
 * Preguntas(). What a dialog needs is fetched from the window at that moment, so this object keeps
 * nothing between calls.
 */
#include "shell/utilidades_ventana.h"

#include <QAction>
#include <QDialog>

#include "core/ui/form_acercade.h"
#include "core/ui/form_cambio_idioma2.h"
#include "core/ui/form_respaldo.h"
#include "core/ui/traducir_form.h"

namespace vardes::ui {

OrdenesUtilidades::OrdenesUtilidades(RegistroOrdenes& registro, VentanaUtilidades& ventana) : v_(ventana) {
  // Two commands lead to each handler, so both open the same dialog.
  const std::pair<Comando, void (OrdenesUtilidades::*)()> ordenes[] = {
      {Comando::MCopiaSeguridad0, &OrdenesUtilidades::CopiaSeguridad},
      {Comando::MCopiaSeguridad, &OrdenesUtilidades::CopiaSeguridad},
      {Comando::MCambioIdioma0, &OrdenesUtilidades::CambioIdioma},
      {Comando::MCambioIdioma, &OrdenesUtilidades::CambioIdioma},
      {Comando::MAcercaDe0, &OrdenesUtilidades::AcercaDe},
      {Comando::MAcercaDe, &OrdenesUtilidades::AcercaDe},
  };
  // With this object as the receiver, Qt drops the connections when it is destroyed.
  for (const auto& [orden, manejador] : ordenes) connect(&registro.Accion(orden), &QAction::triggered, this, manejador);
}

OrdenesUtilidades::~OrdenesUtilidades() = default;

void OrdenesUtilidades::AcercaDe() {
  TFormAcercade d(v_.Principal().Ventana(), v_.NombreCentro());
  TraducirForm(&d);
  v_.Preguntas().ejecutar(&d);
}

void OrdenesUtilidades::CambioIdioma() {
  TFormCambioIdioma2 d(v_.Principal(), v_.SeccionActual());
  TraducirForm(&d);
  v_.Preguntas().ejecutar(&d);
}

void OrdenesUtilidades::CopiaSeguridad() {
  Configuracion& c = v_.Config();
  TFormRespaldo d(v_.Principal().Ventana());
  TraducirForm(&d);
  d.Poner(c.IntervaloRespaldo, c.NombreRespaldo);
  // Tomar runs only on acceptance; closing the dialog in another way skips the write-back.
  if (v_.Preguntas().ejecutar(&d) == QDialog::Accepted) d.Tomar(c.IntervaloRespaldo, c.NombreRespaldo);
}

}  // namespace vardes::ui
