/*
 * Builds the backup dialog and carries its two values in and out. A caller sets them with Poner
 * and reads them back with Tomar; the dialog applies nothing itself. OK and Cancelar only close it
 * with accept or reject, so whether the values count is up to the caller. The widgets are children
 * of the dialog, which deletes them with itself.
 */
#include "core/ui/form_respaldo.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace vardes::ui {

TFormRespaldo::TFormRespaldo(QWidget* padre) : QDialog(padre) {
  setObjectName("FormRespaldo");
  setWindowTitle("Copia de seguridad");
  auto* LNomberArchivo = new QLabel("Nombre del archivo:", this);
  LNomberArchivo->setObjectName("LNomberArchivo");
  EdArchivo = new QLineEdit(this);
  EdArchivo->setObjectName("EdArchivo");
  EdArchivo->setMaxLength(255);
  EdArchivo->setMinimumWidth(220);
  auto* LIntervalo = new QLabel("Intervalo (minutos):", this);
  LIntervalo->setObjectName("LIntervalo");
  SpinIntervalo = new QSpinBox(this);
  SpinIntervalo->setObjectName("SpinIntervalo");
  SpinIntervalo->setRange(1, 100);
  SpinIntervalo->setSingleStep(1);
  SpinIntervalo->setFixedWidth(80);

  auto* rejilla = new QGridLayout;
  rejilla->addWidget(LNomberArchivo, 0, 0);
  rejilla->addWidget(EdArchivo, 0, 1);
  rejilla->addWidget(LIntervalo, 1, 0);
  rejilla->addWidget(SpinIntervalo, 1, 1, Qt::AlignLeft);

  auto* BOK = new QPushButton("OK", this);
  BOK->setObjectName("BOK");
  BOK->setDefault(true);
  auto* BCancelar = new QPushButton("Cancelar", this);
  BCancelar->setObjectName("BCancelar");
  auto* botones = new QDialogButtonBox(this);
  botones->addButton(BOK, QDialogButtonBox::AcceptRole);
  botones->addButton(BCancelar, QDialogButtonBox::RejectRole);
  connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(18, 18, 18, 12);
  capa->addLayout(rejilla);
  capa->addSpacing(8);
  capa->addWidget(botones);
}

void TFormRespaldo::Poner(double intervalo, const std::string& nombre) {
  // The box holds whole minutes: 7.5 rounds to 8, and setValue brings what lies outside 1 to 100
  // to the nearer end, so 0 shows as 1.
  SpinIntervalo->setValue(static_cast<int>(std::lround(intervalo)));
  EdArchivo->setText(QString::fromStdString(nombre));
}

void TFormRespaldo::Tomar(double& intervalo, std::string& nombre) const {
  intervalo = SpinIntervalo->value();
  // The backup goes to the current folder: a name cannot lead elsewhere.
  QString n = EdArchivo->text().left(255);
  // Separators go before the trim, so blanks next to them go too: "/ copia" gives "copia", and a
  // name of slashes and blanks alone ends up empty.
  n.remove('/');
  n.remove('\\');
  n = n.trimmed();
  nombre = n.isEmpty() ? std::string("RESPALDO") : n.toStdString();
}

}  // namespace vardes::ui
