#pragma once
// The room choice "Seleccionar aula": which room of its list a session should
// take when the room it would use is busy or none is chosen. It changes
// nothing itself; the placement check reads the answer.
#include <QDialog>
#include <string>

#include "generation/manual.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace vardes::ui {

class TFormSelecAula : public QDialog {
  Q_OBJECT
 public:
  TFormSelecAula(QWidget* padre, const PeticionAula& peticion);

  QLabel* labAulaActual = nullptr;
  QLabel* labAulasDisp = nullptr;
  QLabel* LAula = nullptr;
  QComboBox* CBAula = nullptr;
  QLabel* LEscriba = nullptr;
  QCheckBox* CBCualquiera = nullptr;
  QPushButton* BOK = nullptr;
  QPushButton* BCancelar = nullptr;

  // The answer: the room picked (UTF-8) and whether any free room will do.
  std::string AulaElegida() const;
  bool Cualquiera() const;

  void CBCualquieraClick();
};

}  // namespace vardes::ui
