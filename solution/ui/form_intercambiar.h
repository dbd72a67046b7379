#pragma once
// "Intercambiar": page "Días y horas", two day/hour bands (0 in a day or an
// hour stands for the whole band) and the teacher, group and room patterns of
// the sessions to swap ("&OK" gives the result 1); page "Profesores", two
// classes (subject, group, teacher) whose teachers change place ("&OK" gives 6).
#include <QDialog>
#include <array>

#include "core/modelo.h"

class QComboBox;
class QSpinBox;
class QTabWidget;

namespace vardes::ui {

class TFormIntercambiar : public QDialog {
  Q_OBJECT
 public:
  // The model gives the week and the lists; the view's kind and entity preset
  // the pattern of that kind.
  TFormIntercambiar(QWidget* padre, const Modelo& m, TipoRecurso tipo, int entidad);

  QTabWidget* PageControl = nullptr;
  QSpinBox* EdDia1 = nullptr;
  QSpinBox* EdHora1 = nullptr;
  QSpinBox* EdDia2 = nullptr;
  QSpinBox* EdHora2 = nullptr;
  QComboBox* wwDBLookupComboDlgProfes = nullptr;
  QComboBox* wwDBLookupComboDlgGrupos = nullptr;
  QComboBox* wwDBLookupComboDlgAulas = nullptr;
  // The two classes: subject, group and teacher of each.
  std::array<QComboBox*, 3> Clase1{};  // wwDBLookupComboDlgNomAsg1, ...Grupos1, ...Profes1
  std::array<QComboBox*, 3> Clase2{};
};

}  // namespace vardes::ui
