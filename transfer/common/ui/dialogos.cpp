/*
 * Carries out each request with a blocking Qt dialog, the message boxes titled with the
 * application's name, so the caller goes on only once the user has answered.
 */
#include "transfer/common/ui/dialogos.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace vardes::transfer::ui {

void DialogosQt::Informacion(QWidget* padre, const QString& texto) {
  QMessageBox::information(padre, QApplication::applicationName(), texto);
}

void DialogosQt::Advertencia(QWidget* padre, const QString& texto) {
  QMessageBox::warning(padre, QApplication::applicationName(), texto);
}

QString DialogosQt::AbrirArchivo(QWidget* padre, const QString& titulo, const QString& filtro,
                                 const QString& extension) {
  QFileDialog d(padre, titulo, QString(), filtro);
  d.setFileMode(QFileDialog::ExistingFile);
  // The suffix is appended to a typed name that has none; cancelling gives a null QString, which
  // isEmpty() reports as empty.
  d.setDefaultSuffix(extension);
  return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().front() : QString();
}

int DialogosQt::Ejecutar(QDialog* dialogo) {
  return dialogo->exec();
}

}  // namespace vardes::transfer::ui
