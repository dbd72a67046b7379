#pragma once
// The small wait box "Un momento, por favor": shown without waiting while a long
// task runs, then closed.
#include <QDialog>

class QLabel;

namespace vardes::grupos::ui {

class TEsperaForm : public QDialog {
  Q_OBJECT

 public:
  TEsperaForm(QWidget* padre, const QString& texto);
  QLabel* Texto() { return texto_; }

 private:
  QLabel* texto_;
};

}  // namespace vardes::grupos::ui
