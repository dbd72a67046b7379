#pragma once
// The presets dialog "Configurar generación avanzada": the records of the
// presets table (a description and the five weights of the advanced search),
// walked, edited, inserted and deleted with a navigator. It opens on the
// record whose weights are those in force (the first when none is). The
// records are written back to the table's file when the dialog is accepted,
// all at once; closing it otherwise leaves the table as it was.
#include <QDialog>

#include "generation/parametros.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace vardes::ui {

class Dialogos;

class TFormConfGenAv2 : public QDialog {
  Q_OBJECT

 public:
  // `dialogos` (may be null: Qt's boxes) says why the table was not written.
  TFormConfGenAv2(QWidget* padre, VentanaGeneracion& v, const PesosGen& actuales, Dialogos* dialogos = nullptr);

  int RegistroActual() const { return actual_; }
  // The navigator's buttons.
  void Ir(int registro);
  void Insertar();
  void Borrar();
  // "&OK": the record in hand is posted, the table written (a write that
  // fails is told and the dialog stays open).
  void BOKClick();

 private:
  void Mostrar();
  void Tomar();

  VentanaGeneracion& v_;
  Dialogos* dialogos_;
  std::vector<RegistroConfGen> registros_;
  int actual_ = 0;
  bool mostrando_ = false;

 public:
  QPlainTextEdit* wwDBEdit1 = nullptr;
  QSpinBox *wwDBSpinEdit1 = nullptr, *wwDBSpinEdit2 = nullptr, *wwDBSpinEdit3 = nullptr, *wwDBSpinEdit4 = nullptr,
           *wwDBSpinEdit5 = nullptr;
  QWidget* wwDBNavigator1 = nullptr;
  QPushButton* BOK = nullptr;
};

}  // namespace vardes::ui
