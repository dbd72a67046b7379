/*
 * Shows a modal warning box with one relabelled button and returns only when the user has closed
 * it.
 */
#include "launcher/ui/avisos.h"

#include <QMessageBox>
#include <QPushButton>

namespace vardes::lanzador {

void AvisosQt::Mensaje(QWidget* padre, const QString& texto, const QString& titulo) {
  QMessageBox caja(padre);
  caja.setWindowTitle(titulo);
  caja.setText(texto);
  caja.setIcon(QMessageBox::Warning);
  caja.addButton(QMessageBox::Ok)->setText("Aceptar");
  caja.exec();
}

}  // namespace vardes::lanzador
