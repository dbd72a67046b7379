// The main window's side of printing and reports.
#include "shell/main_form.h"

namespace vardes::ui {

void TMainForm::ConectarImpresion() {}

}  // namespace vardes::ui
