/*
 * Builds the button row shared by the dialogs, owned by the dialog; the caller still has to put
 * the returned box in a layout.
 */
#include "reports/ui/botones.h"

#include <QDialog>
#include <QPushButton>

namespace vardes::ui {

QDialogButtonBox* BotonesOkCancelar(QDialog* dialogo, const char* nombreCancelar, bool aceptarConOk) {
  auto* ok = new QPushButton("OK", dialogo);
  ok->setObjectName("BOK");
  ok->setDefault(true);
  auto* cancelar = new QPushButton("Cancelar", dialogo);
  cancelar->setObjectName(nombreCancelar);
  auto* botones = new QDialogButtonBox(dialogo);
  // Adding a button makes the box its parent; findChild on the dialog still reaches it by name,
  // since that search covers all descendants.
  botones->addButton(ok, QDialogButtonBox::AcceptRole);
  botones->addButton(cancelar, QDialogButtonBox::RejectRole);
  if (aceptarConOk) QObject::connect(ok, &QPushButton::clicked, dialogo, &QDialog::accept);
  QObject::connect(cancelar, &QPushButton::clicked, dialogo, &QDialog::reject);
  return botones;
}

}  // namespace vardes::ui
