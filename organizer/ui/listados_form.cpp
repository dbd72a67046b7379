/*
 * Asks for a group, a subject, a division and two layout choices, and turns the answers into a
 * print preview for the current course. OK only accepts the dialog; MostrarListado is a separate
 * call that reads the widgets through Filtro and prepares the list.
 */
#include "organizer/ui/listados_form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "organizer/ui/control_grupos.h"
#include "organizer/ui/impresion_listado.h"

namespace vardes::grupos::ui {

TSelecListadosForm::TSelecListadosForm(ControlGrupos& control) : QDialog(&control), control_(control) {
  setObjectName("TSelecListadosForm");
  setWindowTitle("Configurar listado");
  auto* capa = new QFormLayout(this);
  auto edicion = [this](const char* nombre) {
    auto* e = new QLineEdit(this);
    e->setObjectName(nombre);
    return e;
  };
  editGrup_ = edicion("EditGrup");
  editAsig_ = edicion("EditAsig");
  editDiv_ = edicion("EditDiv");
  capa->addRow("Grupo:", editGrup_);
  capa->addRow("con asignatura:", editAsig_);
  capa->addRow("división:", editDiv_);
  auto casilla = [this](const char* nombre, const QString& texto) {
    auto* c = new QCheckBox(texto, this);
    c->setObjectName(nombre);
    c->setChecked(true);
    return c;
  };
  cbMostrarAsig_ = casilla("CBMostrarAsig", "Mostrar asignaturas");
  cbSepararGrupos_ = casilla("CBSepararGrupos", "Separar grupos");
  capa->addRow(cbMostrarAsig_);
  capa->addRow(cbSepararGrupos_);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("BitBtn1");
  capa->addRow(ok);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// Filled by position, so this order has to match the members of FiltroListado.
FiltroListado TSelecListadosForm::Filtro() const {
  return {ParaTabla(editGrup_->text()), ParaTabla(editAsig_->text()), ParaTabla(editDiv_->text()),
          cbMostrarAsig_->isChecked(), cbSepararGrupos_->isChecked()};
}

// The preview hangs from control_ and not from this dialog, so it can appear once the dialog is
// accepted and hidden. The dialog object still has to exist, as Filtro reads its widgets.
void TSelecListadosForm::MostrarListado() {
  const EstadoGrupos& e = control_.Estado();
  const ListadoAlumnos listado = PrepararListado(e.CarpetaDatos, e.Curso.TNC, Filtro());
  VistaPreviaListado(&control_, control_.Dialogos(), listado);
}

}  // namespace vardes::grupos::ui
