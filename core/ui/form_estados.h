#pragma once
// The kept-states dialog: the numbered snapshots of the data set with their
// dates; restore one, delete one or delete them all.
#include <QDialog>

class QListWidget;

namespace vardes {
class SesionArchivos;
}

namespace vardes::ui {

class TFormEstados : public QDialog {
  Q_OBJECT
 public:
  TFormEstados(QWidget* padre, SesionArchivos& sesion);

 public slots:
  void BRecuperarClick();
  void BBorrarClick();
  void BBorrartodosClick();

 private:
  void FormCreate();
  // Selects the current line (the first when there is none), if any.
  void SeleccionarActual();
  // The number in the first two characters of the selected line, or -1.
  int NumeroSeleccionado() const;

  SesionArchivos& sesion_;
  QListWidget* ListBoxEstados;
};

}  // namespace vardes::ui
