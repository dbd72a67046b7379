#pragma once
// "Permutar": mark the block under the cursor, permute the marked blocks,
// clear the marks, or close. The result code says which: 6 "&Marcar",
// 1 "&Permutar", 7 "&Limpiar", 2 "&Cerrar".
#include <QDialog>

namespace vardes::ui {

class TFormPermutar : public QDialog {
  Q_OBJECT
 public:
  explicit TFormPermutar(QWidget* padre);
};

}  // namespace vardes::ui
