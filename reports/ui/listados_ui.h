#pragma once
// The print command of the list reports as the user meets it: the paper dialog,
// then the report laid out on the chosen sheet in the modal preview.
#include <QWidget>
#include <functional>
#include <string>

#include "core/configuracion.h"
#include "reports/listados.h"
#include "tables/modulo.h"

namespace vardes::ui {

class Dialogos;

// The environment of the program's reports: measured with the fonts that draw
// them, the school's name (UTF-8), the program font of the settings.
informes::EntornoInforme EntornoPrograma(const Configuracion& config, const std::string& nombreCentro);

// The paper dialog (translated, starting from A4 portrait); when accepted, the
// report `construir` lays out on that sheet goes to the preview. False when the
// paper dialog was cancelled (nothing is built).
bool PrevisualizarListado(QWidget* padre, Dialogos& dialogos,
                          const std::function<informes::Documento(const informes::EleccionPapel&)>& construir);

// The print of the incidents window: the paper dialog, then the incidents of the
// last run (inciden.dbf) in the preview. False when the paper dialog was cancelled.
bool ImprimirIncidencias(QWidget* padre, Dialogos& dialogos, const Configuracion& config,
                         const std::string& nombreCentro, TDataMod& dm);

}  // namespace vardes::ui
