/*
 * Catches whatever exception leaves an event handler and turns it into a Spanish message. notify
 * does the catching; Fallo writes the text to stderr, clears the override cursors and then calls
 * the replaceable function that AvisoFallo holds. While that function runs, avisando_ keeps a
 * second failure from opening another message.
 */
#include "platform/ui/aplicacion.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

#include "platform/errores.h"

namespace vardes::ui {

Aplicacion::Aplicacion(int& argc, char** argv) : QApplication(argc, argv) {}

void Aplicacion::CajaFallo(const QString& titulo, const QString& texto) {
  QMessageBox caja(QMessageBox::Critical, titulo, texto, QMessageBox::Ok, QApplication::activeWindow());
  caja.setObjectName("CajaFallo");
  // In Spanish whether or not Qt's Spanish texts are installed.
  caja.button(QMessageBox::Ok)->setText("Aceptar");
  caja.exec();
}

Aplicacion::Aviso& Aplicacion::AvisoFallo() {
  // One instance for the whole program, handed out by reference, so assigning to it replaces the
  // notice everywhere; an empty function leaves only the stderr line.
  static Aviso aviso = CajaFallo;
  return aviso;
}

QString Aplicacion::TextoFallo(const std::exception* e) {
  const QString causa = e ? QString::fromUtf8(TextoError(*e).c_str()) : QString::fromUtf8("error desconocido");
  return QString::fromUtf8(
             "Se ha producido un error: %1.\n\nLa operación en curso se ha interrumpido. El programa sigue abierto "
             "y conserva los datos; puede seguir trabajando y guardarlos.")
      .arg(causa);
}

bool Aplicacion::notify(QObject* receptor, QEvent* evento) {
  try {
    return QApplication::notify(receptor, evento);
  } catch (const std::exception& e) {
    Fallo(&e);
  } catch (...) {
    Fallo(nullptr);
  }
  return false;
}

void Aplicacion::Fallo(const std::exception* e) {
  const QString texto = TextoFallo(e);
  std::fprintf(stderr, "%s: %s\n", qPrintable(applicationName().trimmed()), qPrintable(texto));
  // The interrupted step may have left its hourglass on.
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  if (avisando_ || !AvisoFallo()) return;
  avisando_ = true;
  // An exception leaving the notice would skip the reset below, and with avisando_ stuck at true
  // later failures would reach stderr only.
  try {
    AvisoFallo()(applicationName().trimmed(), texto);
  } catch (...) {
    // Nothing more can be said about a failure of the message itself.
  }
  avisando_ = false;
}

}  // namespace vardes::ui
