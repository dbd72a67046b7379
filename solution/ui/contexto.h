#pragma once
// The solution windows' context: the service every solution window shares
// (servicio_soluciones.h) together with the windows it keeps in step. This
// is the one place of the solution windows that opens the dialogs the manual
// editing asks for (the change dialog, the room choice), creates the session
// inspector and refreshes every open frame after a change; the frames and
// dialogs below it see the service only. One object for the program; the
// main window owns it.
#include <QString>

#include "solution/ui/servicio_soluciones.h"

namespace vardes::ui {

class ContextoSoluciones final : public ServicioSoluciones {
 public:
  ContextoSoluciones(Modelo& m, Configuracion& cfg, Dialogos& preguntas, QWidget* principal);

  void SincronizarInfoSesion(int sesion, int texto) override;
  void RefrescarTodas() override;
  void EstadisticaInspector(const QString& texto) override;
  void OcultarInspector() override;
  // The change dialog over the alternatives a run's advanced search found in
  // `g`, owned by `padre`: 2 not applied, 3 stop the run, otherwise -k for
  // alternative k (0 the best).
  int ElegirAlternativa(QWidget* padre, const Generador& g);
};

}  // namespace vardes::ui
