#pragma once
// What the data panel shows while the data-entry frame is not part of the
// program: a read-only overview of the open data set (its file, the week grid
// and how many records of each kind it holds). It edits nothing.
#include <QFrame>

class QLabel;

namespace vardes::ui {

class TMainForm;

class ResumenDatos : public QFrame {
    Q_OBJECT
public:
    ResumenDatos(TMainForm& principal, QWidget* padre);
    // Reads the figures from the model again.
    void Refrescar();

private:
    TMainForm& principal_;
    QLabel* LArchivo;
    QLabel* valores_[9];
};

}  // namespace vardes::ui
