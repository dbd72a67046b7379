#pragma once
// "Selección": which timetables of a solution view go to the clipboard, and
// with which headers.
#include <QDialog>
#include <string>
#include <vector>

#include "solution/portapapeles.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace vardes::ui {

class TFormSelecClip : public QDialog {
  Q_OBJECT
 public:
  // `vista`: the view copied (1 to 6). For the teacher views the window that
  // opens the dialog gives the department list (PonerDepartamentos).
  TFormSelecClip(QWidget* padre, int vista);

  // The departments offered (UTF-8); the first entry, empty, copies every
  // teacher.
  void PonerDepartamentos(const std::vector<std::string>& departamentos);

  QCheckBox* CBHorActual = nullptr;
  QLineEdit* EdDesde = nullptr;
  QLineEdit* EdHasta = nullptr;
  QLineEdit* EdAbrevHorarios = nullptr;
  QLabel* LDepart = nullptr;
  QComboBox* EdDepart = nullptr;
  QCheckBox* CBMarcas = nullptr;
  QCheckBox* CBIdent = nullptr;
  QCheckBox* CBDias = nullptr;
  QCheckBox* CBHoras = nullptr;

  OpcionesPortapapeles Opciones() const;
  void CBMarcasClick();
};

}  // namespace vardes::ui
