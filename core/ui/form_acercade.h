#pragma once
// The about box: the program's name and version and the school's name.
#include <QDialog>
#include <string>

class QLabel;

namespace vardes::ui {

// The school's name shown in the about box (no settings file keeps it; the
// language file may replace it, section "Acercade", key "OvcLabelNombre").
extern std::string NombreCentro;

class TFormAcercade : public QDialog {
    Q_OBJECT
public:
    explicit TFormAcercade(QWidget* padre);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void FormCreate();
    QLabel* OvcLabelNombre;
};

}  // namespace vardes::ui
