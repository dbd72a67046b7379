#pragma once
// "Nombre del centro": where the user types the school's name that the report
// headers and the about box show. It keeps nothing itself: the caller presets
// the name and, on OK, reads it back and keeps it.
#include <QDialog>

class QLineEdit;

namespace vardes::ui {

class TFormNombreCentro : public QDialog {
  Q_OBJECT
 public:
  TFormNombreCentro(QWidget* padre, const QString& nombre);

  QString Nombre() const;

  QLineEdit* EdNombreCentro = nullptr;
};

}  // namespace vardes::ui
