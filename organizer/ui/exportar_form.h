#pragma once
// Step 7 of the wizard: the export to the exchange folder.
#include <QDialog>

namespace vardes::grupos::ui {

class ControlGrupos;

class TExportarForm : public QDialog {
  Q_OBJECT

 public:
  explicit TExportarForm(ControlGrupos& control);
  void BOKClick();

 private:
  ControlGrupos& control_;
};

}  // namespace vardes::grupos::ui
