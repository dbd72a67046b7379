// The main window's side of the data frame's side panels.
#include "shell/main_form.h"

namespace vardes::ui {

void TMainForm::ConectarPaneles() {}

}  // namespace vardes::ui
