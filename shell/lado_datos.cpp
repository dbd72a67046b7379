#include "shell/lado_datos.h"

#include <QFrame>

#include "entry/ui/marco_datos.h"
#include "shell/main_form.h"

namespace vardes::ui {

void DejarLadoDatos(TMainForm& v) {
  auto* marco = qobject_cast<TMarcoDatos*>(v.MarcoDatos.data());
  auto* botones = v.findChild<QFrame*>("PanelSBDatos");
  if (!marco || !botones || !botones->isVisibleTo(&v)) return;
  marco->PageControlExit();
  marco->FormDeactivate();
  botones->hide();
}

}  // namespace vardes::ui
