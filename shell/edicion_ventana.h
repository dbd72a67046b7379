#pragma once
// The data-side commands of the main window: the Edit menu and the data-side
// tool buttons that act on the data-entry frame, the help items, and the data
// check made when the user moves to the solution panel.
#include <QObject>
#include <QString>
#include <string_view>

#include "shell/ordenes.h"

class QWidget;

namespace vardes::ui {

// What the data-side commands ask of the main window.
class VentanaEdicion {
 public:
  virtual ~VentanaEdicion() = default;
  // The data-entry frame (null while closed).
  virtual QWidget* MarcoDatos() = 0;
  // The tool panels and menu bars.
  virtual QWidget& Parte(Pieza p) = 0;
  // The panel of the first solution frame.
  virtual QWidget& PanelSol() = 0;
  virtual QWidget* Ventana() = 0;
  virtual void AbrirAyuda(const QString& pagina) = 0;
};

class OrdenesEdicion : public QObject {
 public:
  // Connects the data-side commands of `registro`.
  OrdenesEdicion(RegistroOrdenes& registro, VentanaEdicion& ventana);
  ~OrdenesEdicion() override;

  // Entering the solution panel: the data frame commits the page it leaves
  // and checks the data.
  void PanelSolEnter();

 private:
  VentanaEdicion& v_;
};

}  // namespace vardes::ui
