#pragma once
// Test support for the print command on a timetable page: the user's answers
// to its dialogs.
#include <QCheckBox>
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "reports/ui/form_selec_imprimir.h"
#include "reports/ui/form_vista_previa.h"

namespace vardes::ui::prueba {

// The print selection answered with only the current timetable; the preview
// handed to `vista`. Every dialog's name goes to `vistos`.
inline std::function<int(QDialog*)> SoloHorarioActual(std::vector<std::string>& vistos,
                                                      std::function<void(TFormVistaPrevia&)> vista) {
  return [&vistos, vista = std::move(vista)](QDialog* d) {
    vistos.push_back(d->objectName().toStdString());
    if (auto* f = qobject_cast<TFormSelecImprimir*>(d)) {
      f->CBHorActual->setChecked(true);
      f->BOKClick();
      return f->result();
    }
    if (auto* p = qobject_cast<TFormVistaPrevia*>(d)) vista(*p);
    return static_cast<int>(QDialog::Rejected);
  };
}

}  // namespace vardes::ui::prueba
