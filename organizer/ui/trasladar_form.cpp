/*
 * Asks how many students to move and, when the tag is 1, to which group. The constructor builds
 * all the widgets from the tag and the number offered, and both are kept because the checks need
 * them again. Numero() and Grupo() read the widgets as they stand, and BOKClick() tests those
 * values before it lets the dialog close as accepted.
 */
#include "organizer/ui/trasladar_form.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "organizer/traslados.h"

namespace vardes::grupos::ui {

TTrasladarForm::TTrasladarForm(QWidget* padre, DialogosGrupos& dialogos, int tag, const QString& titulo,
                               const QString& texto, int numero)
    : QDialog(padre), dialogos_(dialogos), tag_(tag), maximo_(numero) {
  setObjectName("TTrasladarForm");
  setWindowTitle(titulo);
  auto* capa = new QGridLayout(this);
  labTipo_ = new QLabel(texto, this);
  labTipo_->setObjectName("LabTipo");
  labTipo_->setWordWrap(true);
  labTipo_->setStyleSheet("font-weight: bold; color: navy; background: #e0ffff; padding: 4px;");
  labTipo_->setFont(QFont("Monospace"));
  capa->addWidget(labTipo_, 0, 0, 1, 2);
  capa->addWidget(new QLabel("¿Cuántos alumnos de este tipo quiere trasladar?", this), 1, 0);
  seNumero_ = new QSpinBox(this);
  seNumero_->setObjectName("SENumero");
  // The range must come before the value: a new QSpinBox stops at 99, so an offer of 150 set first
  // would be clamped to 99.
  seNumero_->setRange(0, numero);
  seNumero_->setValue(numero);
  capa->addWidget(seNumero_, 1, 1);
  labGrupo_ = new QLabel("¿A qué grupo?", this);
  labGrupo_->setObjectName("LabGrupo");
  edGrupo_ = new QLineEdit(this);
  edGrupo_->setObjectName("EdGrupo");
  edGrupo_->setMaxLength(2);
  capa->addWidget(labGrupo_, 2, 0);
  capa->addWidget(edGrupo_, 2, 1);
  // With another tag the group widgets exist but stay hidden, so Grupo() still works there and
  // gives an empty text.
  labGrupo_->setVisible(tag == 1);
  edGrupo_->setVisible(tag == 1);
  auto* ok = new QPushButton("&OK", this);
  ok->setObjectName("BOK");
  ok->setDefault(true);
  auto* cancelar = new QPushButton("&Cancelar", this);
  cancelar->setObjectName("BCancelar");
  capa->addWidget(ok, 3, 0);
  capa->addWidget(cancelar, 3, 1);
  // OK goes through BOKClick() instead of straight to accept(), so a refused entry can keep the
  // dialog open; Cancel leaves without checks.
  connect(ok, &QPushButton::clicked, this, [this] { BOKClick(); });
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
  QPalette fondo = palette();
  QLinearGradient degradado(0, 0, 0, 1);
  // In object mode the 0 to 1 span means the whole height of the window; otherwise it would be one
  // pixel.
  degradado.setCoordinateMode(QGradient::ObjectMode);
  degradado.setColorAt(0, QColor("#f4f8ff"));
  degradado.setColorAt(1, QColor("#b8c8e8"));
  fondo.setBrush(QPalette::Window, degradado);
  setPalette(fondo);
  setAutoFillBackground(true);
}

void TTrasladarForm::showEvent(QShowEvent* e) {
  // FormActivate: the number ranges from 0 to the number offered.
  seNumero_->setRange(0, maximo_);
  QDialog::showEvent(e);
}

int TTrasladarForm::Numero() const {
  return seNumero_->value();
}

QString TTrasladarForm::Grupo() const {
  // Trimming makes a group of blanks count as empty in BOKClick().
  return edGrupo_->text().trimmed();
}

void TTrasladarForm::BOKClick() {
  // The spin box itself lets 0 through, so its range doesn't replace this check.
  if (auto error = ErrorNumeroTraslado(Numero(), maximo_)) {
    dialogos_.Mensaje(this, QString::fromStdString(*error), QApplication::applicationName(), BotonesGrupos::Aceptar,
                      IconoGrupos::Informacion);
    return;
  }
  // Students moved into no group would be in no group of the exchange: the
  // dialog stays open for the group, or to be cancelled.
  if (tag_ == 1 && Grupo().isEmpty()) {
    Atencion(dialogos_, this, SIN_GRUPO);
    edGrupo_->setFocus();
    return;
  }
  accept();
}

}  // namespace vardes::grupos::ui
