// The main window's side of the set-up tools: templates, departments, guide.
#include "shell/main_form.h"

namespace vardes::ui {

void TMainForm::ConectarConfiguracion() {}

}  // namespace vardes::ui
