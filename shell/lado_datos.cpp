#include "shell/lado_datos.h"

#include <QWidget>

#include "entry/ui/marco_datos.h"

namespace vardes::ui {

void DejarLadoDatos(QWidget* marcoDatos, QWidget& botonesDatos, const QWidget& ventana) {
  auto* marco = qobject_cast<TMarcoDatos*>(marcoDatos);
  if (!marco || !botonesDatos.isVisibleTo(&ventana)) return;
  marco->PageControlExit();
  marco->FormDeactivate();
  botonesDatos.hide();
}

}  // namespace vardes::ui
