#pragma once
// What the core's own dialogs ask of the program's main window. The window
// lives above every subsystem (shell/) and implements this; the dialogs know
// only this interface, so they depend on nothing above the core.
#include <QString>
#include <filesystem>

#include "core/configuracion.h"
#include "core/ui/dialogos.h"

class QWidget;

namespace vardes::ui {

class VentanaPrincipal {
 public:
  virtual ~VentanaPrincipal() = default;
  // The window the dialogs sit on.
  virtual QWidget* Ventana() = 0;
  // The program folder (language files, settings).
  virtual const std::filesystem::path& CarpetaDelPrograma() const = 0;
  // The settings in use.
  virtual Configuracion& ConfiguracionActual() = 0;
  // A message box under the title "Atención" of the current language.
  virtual Respuesta Atencion(const QString& texto, Botones botones, Icono icono) = 0;
  // The same over the window `sobre`: a window kept on top of the main
  // window would hide a box of the main window.
  virtual Respuesta AtencionSobre(QWidget* sobre, const QString& texto, Botones botones, Icono icono) = 0;
  // Writes the program settings file, and the data set's when one is open.
  virtual void GuardarConfiguraciones() = 0;
  // Translates the main window and its open frames again.
  virtual void Retraducir() = 0;
};

}  // namespace vardes::ui
