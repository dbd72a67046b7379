#include "reports/render/horario_pdf.h"

#include "reports/horarios.h"
#include "reports/render/metricas_qt.h"
#include "reports/render/salida.h"
#include "solution/filas.h"
#include "solution/vistas.h"

namespace vardes::informes {

bool HorarioAPdf(Modelo& m, Configuracion& cfg, int vista, int entidad, const std::string& nombreCentro,
                 const std::filesystem::path& pdf, std::string* error) {
  MetricasQt medidor;
  EntornoInforme e;
  e.Medidor = &medidor;
  e.NombreCentro = nombreCentro;
  const SeleccionImpresion sel = SeleccionDeUno(m, cfg, vista, entidad);
  const Documento d = InformeHorarios(m, cfg, vista, e, sel, FilasDelModelo(m, TipoDeVista(vista)));
  if (d.Paginas.empty()) {
    if (error) *error = "No hay ningún horario que imprimir";
    return false;
  }
  return EscribirPdf(d, pdf, error);
}

}  // namespace vardes::informes
