#include "shell/lado_datos.h"

#include <QFrame>

#include "entry/ui/marco_datos.h"
#include "shell/main_form.h"

namespace vardes::ui {

void DejarLadoDatos(TMainForm& v) {
  auto* marco = qobject_cast<TMarcoDatos*>(v.MarcoDatos.data());
  QFrame& botones = v.BotonesDatos();
  if (!marco || !botones.isVisibleTo(&v)) return;
  marco->PageControlExit();
  marco->FormDeactivate();
  botones.hide();
}

}  // namespace vardes::ui
