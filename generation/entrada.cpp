/*
 * Prepares a Generador for its first walk without starting it. BloqueIntentado is set here because
 * FormCreate does not reset it.
 */
#include "generation/entrada.h"

#include <chrono>

namespace vardes {

uint64_t SemillaDelReloj() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

bool EjecutarGeneracion(Generador& g, std::string_view modo, uint64_t semilla, const PasosEntrada& pasos,
                        std::optional<Preajuste> asistente, bool mostrarCambios) {
  if (pasos.LeerTablas) pasos.LeerTablas();
  if (pasos.ComprobarDatos && pasos.ComprobarDatos()) return false;
  g.InvalidarCaches();
  if (pasos.CargarAsig) pasos.CargarAsig();
  g.IniciarAzar(semilla);
  g.Ajustes.ModoGeneracion = std::string(modo);
  g.Estado.BloqueIntentado = -1;
  g.M.HacerComprobaciones = modo == ModoPonerTodas ? 1 : 0;
  g.FormCreate();
  std::string error;
  // Must follow FormCreate, which fills the window's power, limits and conditions from the
  // parameters and would overwrite the preset. A failed preset is only reported: the run is still
  // prepared.
  if (asistente && !AplicarAsistente(g.Ajustes.Ventana, g.Ajustes.Parametros, *asistente, mostrarCambios, &error))
    g.Anfitrion.Mensaje(g.Anfitrion.Traducir("SAtencion", "Atenci\xC3\xB3n"), error, IconoGeneracion::Exclamacion);
  if (pasos.VaciarIncidencias) pasos.VaciarIncidencias();
  return true;
}

}  // namespace vardes
