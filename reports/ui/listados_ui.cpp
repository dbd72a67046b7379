/*
 * Asks for paper, builds a report for that choice and shows it in a modal preview. The report
 * comes from a callback, so the dialog sequence is independent of which list is printed; the
 * incidents command supplies one that reads its data through `dm`. Cancelling the paper dialog
 * ends the sequence before the callback runs.
 */
#include "reports/ui/listados_ui.h"

#include <QApplication>
#include <QCursor>

#include "core/ui/dialogos.h"
#include "core/ui/traducir_form.h"
#include "reports/fuentes.h"
#include "reports/listas_datos.h"
#include "reports/render/metricas_qt.h"
#include "reports/ui/form_conf_imp.h"
#include "reports/ui/form_vista_previa.h"

namespace vardes::ui {

informes::EntornoInforme EntornoPrograma(const Configuracion& config, const std::string& nombreCentro) {
  // Static because the returned environment keeps a pointer to it: a local would leave that
  // pointer dangling.
  static informes::MetricasQt medidor;
  informes::EntornoInforme e;
  e.Medidor = &medidor;
  e.NombreCentro = nombreCentro;
  e.FuenteGeneral = informes::FuenteDeConfig(config.FuenteRejillas);
  return e;
}

bool PrevisualizarListado(QWidget* padre, Dialogos& dialogos,
                          const std::function<informes::Documento(const informes::EleccionPapel&)>& construir) {
  informes::EleccionPapel papel;
  {
    TFormConfImp conf(padre);
    TraducirForm(&conf);
    conf.SetRGOrienta(0);
    conf.SetRGPapel(0);
    bool aceptado = dialogos.ejecutar(&conf) == QDialog::Accepted;
    if (!aceptado) return false;
    papel = conf.Eleccion();
  }
  informes::Documento d;
  // Override cursors stack, so this one needs exactly one restore on either path; the catch
  // restores it before its message box opens.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    d = construir(papel);
  } catch (const std::exception& e) {
    // A table that cannot be read: nothing to preview.
    QApplication::restoreOverrideCursor();
    dialogos.mensaje(padre, "No se ha podido preparar el informe:\n" + QString::fromUtf8(e.what()), "Atención",
                     Botones::Aceptar, Icono::Error);
    // Still true: false is kept for a cancelled paper dialog.
    return true;
  }
  QApplication::restoreOverrideCursor();
  TFormVistaPrevia vista(padre, std::move(d), dialogos);
  TraducirForm(&vista);
  dialogos.ejecutar(&vista);
  return true;
}

bool ImprimirIncidencias(QWidget* padre, Dialogos& dialogos, const Configuracion& config,
                         const std::string& nombreCentro, TDataMod& dm) {
  const informes::EntornoInforme e = EntornoPrograma(config, nombreCentro);
  return PrevisualizarListado(
      padre, dialogos, [&](const informes::EleccionPapel& papel) { return informes::ListaIncidencias(e, papel, dm); });
}

}  // namespace vardes::ui
