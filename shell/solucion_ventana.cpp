// The main window's side of the solution frames and their dialogs.
#include "shell/main_form.h"

namespace vardes::ui {

void TMainForm::ConectarSoluciones() {}

}  // namespace vardes::ui
