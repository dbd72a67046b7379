#pragma once
// What the main window keeps of the solution frames: the state they share and
// the work areas of the rebuilds made when a frame is entered.
#include "core/numeracion.h"
#include "solution/ui/contexto.h"

namespace vardes::ui {

class EstadoSoluciones {
 public:
  EstadoSoluciones(Modelo& m, Configuracion& cfg, Dialogos& d, QWidget* principal) : C(m, cfg, d, principal) {}
  ContextoSoluciones C;
  TrabajoNumeracion TrabajoRegenerar;
};

}  // namespace vardes::ui
