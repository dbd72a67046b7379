// The main window's side of the data frame's side panels: they live in
// PanelInfo, which shows while one of them is visible; and the page of the
// preference summary.
#include <QLayout>
#include <QSplitter>
#include <algorithm>

#include "entry/ui/marco_datos.h"
#include "entry/ui/panel_color.h"
#include "entry/ui/panel_marco.h"
#include "entry/ui/panel_respref.h"
#include "shell/main_form.h"
#include "solution/ui/form_color.h"

namespace vardes::ui {

void TMainForm::ConectarPaneles() {
  // The subject colour dialog of the solution windows serves the data side
  // too, under the title the caller gives (a connection's colour is no
  // subject's).
  ElegirColores() = [d = dialogos_](QWidget* padre, const QString& titulo, ColoresCelda& c) {
    return ElegirColorAsignatura(padre, *d, c.Fondo, c.Letra, c.Estilo, titulo);
  };
  TMarcoDatos::FabricaPaneles = [this](TMarcoDatos& marco) -> std::unique_ptr<PanelesMarco> {
    auto paneles = std::make_unique<PanelesDatos>(marco, PanelInfo, [this](bool visible) {
      if (!visible) {
        MostrarPanelInfo(0);
        return;
      }
      // The kept width, within what the data side leaves free.
      const int libre = SplitVert->width() - Panel1->minimumSizeHint().width() - SplitVert->handleWidth();
      const int ancho = AnchoPanelInfo > 5 ? AnchoPanelInfo : 420;
      MostrarPanelInfo(std::max(200, std::min(ancho, libre)));
    });
    paneles->RefrescarSolucion = [this] {
      if (MarcoSoluc) MarcoSoluc->update();
    };
    return paneles;
  };
  TMarcoDatos::FabricaPaginaResPref = [](TMarcoDatos& marco) -> QWidget* { return new TabResPref(marco); };
}

}  // namespace vardes::ui
