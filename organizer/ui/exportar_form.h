#pragma once
// Step 7 of the wizard: the export to the exchange folder.
#include <QDialog>

namespace vardes::grupos::ui {

class TControlaForm;

class TExportarForm : public QDialog {
  Q_OBJECT

 public:
  explicit TExportarForm(TControlaForm& control);
  void BOKClick();

 private:
  TControlaForm& control_;
};

}  // namespace vardes::grupos::ui
