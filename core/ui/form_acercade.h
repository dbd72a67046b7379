#pragma once
// The about box: the program's name and version and the school's name.
#include <QDialog>
#include <string>

class QLabel;

namespace vardes::ui {

class TFormAcercade : public QDialog {
  Q_OBJECT
 public:
  // `nombreCentro` is the school's name the box shows (no settings file
  // keeps it; the language file may replace it, section "Acercade", key
  // "OvcLabelNombre").
  TFormAcercade(QWidget* padre, const std::string& nombreCentro);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void FormCreate(const std::string& nombreCentro);
  QLabel* OvcLabelNombre;
};

}  // namespace vardes::ui
