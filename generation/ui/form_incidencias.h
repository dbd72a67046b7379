#pragma once
// The incidents dialog "Incidencias en la generación": the rows of the
// incidents table of the run just ended, in subject-line order, and a button
// that prints them.
#include <QDialog>
#include <functional>

class QPushButton;
class QTableWidget;

namespace vardes {
class TDataMod;
}

namespace vardes::ui {

class TFormIncidencias : public QDialog {
  Q_OBJECT

 public:
  TFormIncidencias(QWidget* padre, TDataMod& tablas);

  // "&Imprimir": the printed list of the incidents, which the program around
  // sets (the reports live above this window). Unset: the button is disabled.
  static std::function<void(TFormIncidencias&)> ImprimirIncidencias;

  TDataMod& Tablas() { return tablas_; }
  void BImprimirClick();

 private:
  TDataMod& tablas_;

 public:
  QTableWidget* wwDBGrid1 = nullptr;
  QPushButton* BImprimir = nullptr;
  QPushButton* BCerrar = nullptr;
};

}  // namespace vardes::ui
