/*
 * Asks for one line of text, preset by the caller, and hands it back trimmed through Nombre once
 * the dialog has closed.
 */
#include "reports/ui/form_nombre_centro.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vardes::ui {

TFormNombreCentro::TFormNombreCentro(QWidget* padre, const QString& nombre) : QDialog(padre) {
  setObjectName("FormNombreCentro");
  setWindowTitle(QString::fromUtf8("Nombre del centro"));
  auto* etiqueta = new QLabel(QString::fromUtf8("Nombre del centro en los informes impresos:"), this);
  etiqueta->setObjectName("LNombreCentro");
  EdNombreCentro = new QLineEdit(nombre, this);
  EdNombreCentro->setObjectName("EdNombreCentro");
  // What a header line holds.
  EdNombreCentro->setMaxLength(80);
  // Wide enough for about 50 average characters; a longer name, up to the limit of 80, scrolls
  // inside the box.
  EdNombreCentro->setMinimumWidth(EdNombreCentro->fontMetrics().averageCharWidth() * 50);
  etiqueta->setBuddy(EdNombreCentro);
  auto* botones = new QDialogButtonBox(this);
  auto* BAceptar = botones->addButton(QString::fromUtf8("Aceptar"), QDialogButtonBox::AcceptRole);
  BAceptar->setObjectName("BAceptar");
  BAceptar->setDefault(true);
  auto* BCancelar = botones->addButton(QString::fromUtf8("Cancelar"), QDialogButtonBox::RejectRole);
  BCancelar->setObjectName("BCancelar");
  // The box emits accepted and rejected according to the roles given to the buttons above, so the
  // buttons need no connections of their own.
  connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* capa = new QVBoxLayout(this);
  capa->addWidget(etiqueta);
  capa->addWidget(EdNombreCentro);
  capa->addWidget(botones);
}

// Spaces at both ends are dropped, so a box holding only spaces gives an empty string, which the
// caller must be ready for.
QString TFormNombreCentro::Nombre() const {
  return EdNombreCentro->text().trimmed();
}

}  // namespace vardes::ui
