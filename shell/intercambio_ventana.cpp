// The main window's side of import, export and merging of data sets.
#include "shell/main_form.h"

namespace vardes::ui {

void TMainForm::ConectarIntercambio() {}

}  // namespace vardes::ui
