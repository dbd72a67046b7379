#pragma once
// The paper dialog of the list reports: A4 or A3, portrait or landscape. It keeps
// nothing: the report reads the two choices from it, whatever the answer.
#include <QDialog>

#include "reports/papel.h"

class QButtonGroup;

namespace vardes::ui {

class TFormConfImp : public QDialog {
  Q_OBJECT
 public:
  explicit TFormConfImp(QWidget* padre);

  // Positions of the two radio groups (0 A4 / portrait, 1 A3 / landscape).
  int RGPapel() const;
  int RGOrienta() const;
  void SetRGPapel(int i);
  void SetRGOrienta(int i);
  // The sheet the report takes: A3 at position 1 of the paper group, else A4;
  // landscape at position 1 of the orientation group, else portrait.
  informes::EleccionPapel Eleccion() const;

 private:
  QButtonGroup* papel_;
  QButtonGroup* orienta_;
};

}  // namespace vardes::ui
