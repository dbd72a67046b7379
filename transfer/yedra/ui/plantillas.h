#pragma once
// "Plantillas Horarias": the day plan to use when the Yedra file holds several.
#include <QDialog>
#include <vector>

#include "transfer/yedra/yedra.h"

class QComboBox;
class QLabel;
class QListWidget;

namespace vardes::transfer::yedra::ui {

class TPlantillas : public QDialog {
  Q_OBJECT
 public:
  TPlantillas(const std::vector<PlanYedra>& planes, QWidget* padre = nullptr);
  // The plan key selected, without surrounding blanks (also after the close box).
  std::string Resultado() const;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void FormActivate();
  void ComboBoxPlantillaChange();

  std::vector<PlanYedra> planes_;
  QComboBox* ComboBoxPlantilla;
  QLabel *LabelNombre, *LabelPlanFec1, *LabelPlanFec2;
  QListWidget* ListBox1;
};

}  // namespace vardes::transfer::yedra::ui
