// The main window's side of the general parameters and the cross table.
#include "shell/main_form.h"

namespace vardes::ui {

void TMainForm::ConectarParametros() {}

}  // namespace vardes::ui
