#pragma once
// Step 24: the dialog that asks how to list the students of the current course,
// and the list it leads to.
#include <QDialog>

#include "organizer/listados.h"

class QCheckBox;
class QLineEdit;

namespace vardes::grupos::ui {

class ControlGrupos;

class TSelecListadosForm : public QDialog {
  Q_OBJECT

 public:
  explicit TSelecListadosForm(ControlGrupos& control);
  // The filter as the dialog holds it (texts as stored).
  FiltroListado Filtro() const;
  // The list of the current course with that filter, in its print preview.
  void MostrarListado();

 private:
  ControlGrupos& control_;
  QLineEdit *editGrup_, *editAsig_, *editDiv_;
  QCheckBox *cbMostrarAsig_, *cbSepararGrupos_;
};

}  // namespace vardes::grupos::ui
