/*
 * Fills a dialog from a PeticionAula and lets the answer be read back from its widgets, which hold
 * all the state. The constructor builds every control and then settles on one of two forms: the
 * full choice or, with SoloCancelar, the two texts and the cancel button. CBCualquieraClick keeps
 * the room list in step with the check box.
 */
#include "solution/ui/form_selec_aula.h"

#include "solution/ui/servicio_soluciones.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vardes::ui {

TFormSelecAula::TFormSelecAula(QWidget* padre, const PeticionAula& p) : QDialog(padre) {
  setObjectName("FormSelecAula");
  setWindowTitle("Seleccionar aula");
  auto* capa = new QVBoxLayout(this);
  labAulaActual = new QLabel(QString::fromStdString(p.AulaActual), this);
  labAulaActual->setObjectName("labAulaActual");
  labAulasDisp = new QLabel(QString::fromStdString(p.AulasDisp), this);
  labAulasDisp->setObjectName("labAulasDisp");
  labAulasDisp->setWordWrap(true);
  capa->addWidget(labAulaActual);
  capa->addWidget(labAulasDisp);
  auto* fila = new QHBoxLayout;
  LAula = new QLabel("Aula:", this);
  LAula->setObjectName("LAula");
  CBAula = new QComboBox(this);
  CBAula->setObjectName("CBAula");
  for (const std::string& a : p.Aulas) CBAula->addItem(QString::fromStdString(a));
  fila->addWidget(LAula);
  fila->addWidget(CBAula, 1);
  capa->addLayout(fila);
  LEscriba = new QLabel("Seleccione un aula de la lista anterior", this);
  LEscriba->setObjectName("LEscriba");
  capa->addWidget(LEscriba);
  CBCualquiera = new QCheckBox("Cualquiera de las disponibles.", this);
  CBCualquiera->setObjectName("CBCualquiera");
  CBCualquiera->setChecked(p.Cualquiera);
  capa->addWidget(CBCualquiera);
  BOK = BotonesAceptar(this, capa);
  // Looked up by object name, so a change of that name would leave the pointer null.
  BCancelar = findChild<QPushButton*>("BCancelar");
  connect(CBCualquiera, &QCheckBox::clicked, this, &TFormSelecAula::CBCualquieraClick);
  // Sized with the list shown, so that unchecking "any room" has room for it.
  if (!p.SoloCancelar) setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
  if (p.SoloCancelar) {
    // No free room: only the texts and "Cancelar" remain.
    for (QWidget* w : {static_cast<QWidget*>(LEscriba), static_cast<QWidget*>(LAula), static_cast<QWidget*>(CBAula),
                       static_cast<QWidget*>(BOK), static_cast<QWidget*>(CBCualquiera)})
      w->setVisible(false);
  } else {
    // setChecked() emits no clicked signal, so the first state of the list is set by hand.
    CBCualquieraClick();
  }
  // Measured after the hiding, since a layout leaves hidden widgets out of its size hint.
  if (p.SoloCancelar) setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
}

void TFormSelecAula::CBCualquieraClick() {
  // The list is offered only while "any room" is not checked.
  const bool lista = !CBCualquiera->isChecked();
  LEscriba->setVisible(lista);
  LAula->setVisible(lista);
  CBAula->setVisible(lista);
}

std::string TFormSelecAula::AulaElegida() const {
  // The text is returned even while the list is hidden, so it counts as a choice only when
  // Cualquiera() is false.
  return CBAula->currentText().toStdString();
}

bool TFormSelecAula::Cualquiera() const {
  // isHidden() still tells the two forms apart after the dialog has closed, when isVisible() would
  // be false for every control. With SoloCancelar the answer is false whatever the request preset.
  return CBCualquiera->isChecked() && !CBCualquiera->isHidden();
}

}  // namespace vardes::ui
