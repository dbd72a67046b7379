#pragma once
// The transfer dialog of the types window: how many students move and, towards
// a group, to which group.
#include <QDialog>

#include "organizer/ui/dialogos_grupos.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace vardes::grupos::ui {

class TTrasladarForm : public QDialog {
  Q_OBJECT

 public:
  // Tag 1: students go to a group (the group is asked); 2: they go back to the types.
  TTrasladarForm(QWidget* padre, DialogosGrupos& dialogos, int tag, const QString& titulo, const QString& texto,
                 int numero);

  int Numero() const;
  QString Grupo() const;
  // "&OK": a number outside 1 .. the number offered, or towards a group no
  // group typed, is said and the dialog stays open.
  void BOKClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  DialogosGrupos& dialogos_;
  int tag_;
  int maximo_;
  QLabel* labTipo_;
  QSpinBox* seNumero_;
  QLabel* labGrupo_;
  QLineEdit* edGrupo_;
};

}  // namespace vardes::grupos::ui
