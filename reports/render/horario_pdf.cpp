/*
 * Selects one entity, lays out its timetable with Qt font metrics and passes the document to the
 * general exporter; the PDF entry point only fixes the format. A document without pages ends the
 * call before the exporter ever receives the target path.
 */
#include "reports/render/horario_pdf.h"

#include "reports/horarios.h"
#include "reports/render/metricas_qt.h"
#include "solution/filas.h"
#include "solution/vistas.h"

namespace vardes::informes {

bool HorarioAArchivo(Modelo& m, Configuracion& cfg, int vista, int entidad, const std::string& nombreCentro,
                     FormatoExport formato, const std::filesystem::path& archivo, std::string* error) {
  MetricasQt medidor;
  EntornoInforme e;
  // Only the address is kept, so the measurer must outlive the layout below.
  e.Medidor = &medidor;
  e.NombreCentro = nombreCentro;
  const SeleccionImpresion sel = SeleccionDeUno(m, cfg, vista, entidad);
  std::string problema;
  const Documento d = InformeHorarios(m, cfg, vista, e, sel, FilasDelModelo(m, TipoDeVista(vista)), &problema);
  if (d.Paginas.empty()) {
    if (error) *error = problema.empty() ? "No hay ningún horario que imprimir" : problema;
    return false;
  }
  return Exportar(d, formato, archivo, error);
}

bool HorarioAPdf(Modelo& m, Configuracion& cfg, int vista, int entidad, const std::string& nombreCentro,
                 const std::filesystem::path& pdf, std::string* error) {
  return HorarioAArchivo(m, cfg, vista, entidad, nombreCentro, FormatoExport::Pdf, pdf, error);
}

}  // namespace vardes::informes
