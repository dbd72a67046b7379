#pragma once
// The automatic backup dialog: the backup file's name and the interval.
#include <QDialog>
#include <string>

class QLineEdit;
class QSpinBox;

namespace vardes::ui {

class TFormRespaldo : public QDialog {
  Q_OBJECT
 public:
  explicit TFormRespaldo(QWidget* padre);
  // Shows the current values.
  void Poner(double intervalo, const std::string& nombre);
  // The values entered: the interval within 1 to 100 minutes, the name cut to
  // 255 characters, without folder separators, "RESPALDO" when left empty.
  void Tomar(double& intervalo, std::string& nombre) const;

 private:
  QLineEdit* EdArchivo;
  QSpinBox* SpinIntervalo;
};

}  // namespace vardes::ui
