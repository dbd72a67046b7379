#pragma once
// The dialogs of the Utilities and Help menus that the main window opens
// itself: the backup settings, the language change and the about box.
#include <QObject>
#include <string>

#include "core/ui/dialogos.h"
#include "core/ui/ventana_principal.h"
#include "shell/ordenes.h"

namespace vardes::ui {

// What those dialogs ask of the main window.
class VentanaUtilidades {
 public:
  virtual ~VentanaUtilidades() = default;
  // The window as the core's dialogs see it (the one they sit on).
  virtual VentanaPrincipal& Principal() = 0;
  virtual Dialogos& Preguntas() = 0;
  virtual Configuracion& Config() = 0;
  // The school's name, and the section the language editor showed last.
  virtual const std::string& NombreCentro() = 0;
  virtual std::string& SeccionActual() = 0;
};

class OrdenesUtilidades : public QObject {
 public:
  // Connects the items of `registro` that open these dialogs.
  OrdenesUtilidades(RegistroOrdenes& registro, VentanaUtilidades& ventana);
  ~OrdenesUtilidades() override;

  void AcercaDe();
  void CambioIdioma();
  void CopiaSeguridad();

 private:
  VentanaUtilidades& v_;
};

}  // namespace vardes::ui
