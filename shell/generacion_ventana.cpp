// The main window's side of the run window, presets, wizard, incidents and change dialogs.
#include "shell/main_form.h"

namespace vardes::ui {

void TMainForm::ConectarGeneracion() {}

}  // namespace vardes::ui
