#pragma once
// "Modificar la estructura del horario": inserts or deletes one hour of every
// day or one whole day of the week grid of the open data set. Each action
// button performs its operation on the number chosen beside it and closes the
// dialog with OK; "Cancelar" changes nothing.
#include <QDialog>

#include "setup/estructura.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace vardes::ui {

class TFormModifEstructHorario : public QDialog {
  Q_OBJECT

 public:
  TFormModifEstructHorario(Modelo& m, Preparacion& p, QWidget* padre = nullptr);

  void BInsertarHoraClick();
  void BEliminarHoraClick();
  void BInsertarDiaClick();
  void BEliminarDiaClick();

  // What the operation did (after an OK).
  const setup::ResultadoEstructura& Resultado() const { return resultado_; }

 private:
  using Operacion = setup::ResultadoEstructura (*)(Modelo&, Preparacion&, TrabajoNumeracion&, int);
  void Ejecutar(Operacion op, QComboBox* combo);

  Modelo& m_;
  Preparacion& p_;
  TrabajoNumeracion t_;
  setup::ResultadoEstructura resultado_;
  QComboBox *CBHora = nullptr, *CBDia = nullptr;
};

}  // namespace vardes::ui
