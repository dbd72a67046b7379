#include "shell/lado_datos.h"

#include <QWidget>

#include "entry/ui/marco_datos.h"

namespace vardes::ui {

void DejarLadoDatos(QWidget* marcoDatos, QWidget& botonesDatos) {
  auto* marco = qobject_cast<TMarcoDatos*>(marcoDatos);
  // The buttons' own state says which side is on: with the whole tool bar
  // away (the data-entry guide hides it) they show nowhere, and the data side
  // still has to step back, or the focus coming back would not enter it.
  if (!marco || botonesDatos.isHidden()) return;
  marco->PageControlExit();
  marco->FormDeactivate();
  botonesDatos.hide();
}

}  // namespace vardes::ui
