#pragma once
// What both tools' main windows share: showing the window inside the
// generator's wizard, the gradient panels, the message boxes and hourglass of
// a conversion, Qt's own texts in Spanish.
#include <QApplication>
#include <QFrame>
#include <QMessageBox>
#include <QString>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/traducciones_qt.h"

#include "transfer/common/marco.h"
#include "transfer/common/ui/dialogos.h"

class QWidget;

namespace vardes::transfer::ui {

// Shows the tool's main window. Started by the generator, the window goes
// without a border inside the wizard's window given by the handle, at
// `posicion`, where the platform can hold another program's window (X11);
// elsewhere, and with a handle that names no window, it shows on its own.
// True when it went inside the wizard.
bool MostrarVentana(QWidget* ventana, const LineaOrdenes& linea, QPoint posicion);
// The size the window takes inside a wizard of size `asistente` at
// `posicion`: the wizard's width less a margin each side and its height less
// the strip of the wizard's own buttons, never below the window's minimum.
QSize TamanoEnAsistente(const QWidget* ventana, QSize asistente, QPoint posicion);

// SIGINT and SIGTERM close the window as "&Salir" does (any dialog open on
// it is cancelled first): the answer for the generator is written and what
// the run staged goes with the window, so the exchange folder keeps its old
// files or gets the whole new ones. The last window closed ends the program.
void ConectarParada(QWidget* ventana);

// A background panel filled with a vertical gradient.
class PanelDegradado : public QFrame {
  Q_OBJECT
 public:
  explicit PanelDegradado(QWidget* padre = nullptr);
};

// Messages and the hourglass of a conversion through the window's dialogs.
template <class Base>
class InterlocutorQt : public Base {
 public:
  InterlocutorQt(QWidget* ventana, Dialogos& dialogos) : ventana_(ventana), dialogos_(dialogos) {}
  ~InterlocutorQt() override { Ocupado(false); }

  void Informar(const std::string& texto) override {
    Ocupado(false);
    dialogos_.Informacion(ventana_, QString::fromStdString(texto));
  }
  void Advertir(const std::string& texto) override {
    bool estaba = ocupado_;
    Ocupado(false);
    dialogos_.Advertencia(ventana_, QString::fromStdString(texto));
    Ocupado(estaba);
  }
  void Ocupado(bool si) override {
    if (si == ocupado_) return;
    ocupado_ = si;
    if (si)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  }

 protected:
  QWidget* ventana_;
  Dialogos& dialogos_;
  bool ocupado_ = false;
};

// The body of a tool's program: "--help" prints `ayuda()`; with
// "--respuestas" it runs without windows (`sinVentanas`); otherwise it shows
// its main window `Ventana` and runs the message loop.
template <class Ventana>
int EjecutarHerramienta(int argc, char** argv, const char* titulo, int (*sinVentanas)(const LineaOrdenes&),
                        std::string (*ayuda)()) {
  paths::programFolder();  // the current folder at start
  LineaOrdenes linea = LeerLineaOrdenes(std::vector<std::string>(argv + 1, argv + argc));
  if (linea.ayuda) {
    std::cout << ayuda();
    return 0;
  }
  if (!linea.error.empty()) {
    std::cerr << linea.error << " Vea --help.\n";
    return 2;
  }
  if (!linea.respuestas.empty()) return sinVentanas(linea);
  vardes::ui::Aplicacion app(argc, argv);
  QApplication::setApplicationName(titulo);
  vardes::ui::InstalarTraduccionesQt(app);
  try {
    DialogosQt dialogos;
    Ventana ventana(linea, dialogos);
    ConectarParada(&ventana);
    ventana.Mostrar();
    return app.exec();
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, titulo, QString::fromUtf8(e.what()));
    return 1;
  }
}

}  // namespace vardes::transfer::ui
