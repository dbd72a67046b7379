#pragma once
// The application object of every windowed program of the suite. An exception
// that leaves an event handler is caught where the event is dispatched: the
// step in progress stops there, the user reads what went wrong in Spanish and
// the program goes on with its windows and its data in memory, so that the
// work of the day can still be saved.
#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

namespace vardes::ui {

class Aplicacion : public QApplication {
 public:
  Aplicacion(int& argc, char** argv);

  bool notify(QObject* receptor, QEvent* evento) override;

  // How a caught failure reaches the user: CajaFallo unless replaced (the
  // tests record the text instead).
  using Aviso = std::function<void(const QString& titulo, const QString& texto)>;
  static Aviso& AvisoFallo();
  // A critical message box over the active window, its button "Aceptar".
  static void CajaFallo(const QString& titulo, const QString& texto);

  // The text shown for a failure; null `e` for one that is not a standard
  // exception.
  static QString TextoFallo(const std::exception* e);

 private:
  void Fallo(const std::exception* e);

  // A failure while the user reads another one is only written to the error
  // output: one box at a time, never a cascade of them.
  bool avisando_ = false;
};

}  // namespace vardes::ui
