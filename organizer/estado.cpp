/*
 * Keeps the open data folder with its display text, and works out the wizard's steps.
 * PasoSiguiente and PasoAnterior only compute a number; AplicarGuardas may then replace a step
 * with the one where the missing folder or course is chosen.
 */
#include "organizer/estado.h"

namespace vardes::grupos {

void EstadoGrupos::AbrirCarpeta(const fs::path& carpeta) {
  CarpetaDatos = carpeta;
  TextoCarpeta = carpeta.string();
  if (!TextoCarpeta.empty() && TextoCarpeta.back() != '/') TextoCarpeta += '/';
}

void EstadoGrupos::CerrarCarpeta() {
  CarpetaDatos.clear();
  TextoCarpeta.clear();
}

int PasoSiguiente(int paso) {
  return paso >= PasoExportar ? PasoTipos : paso + 1;
}

int PasoAnterior(int paso) {
  return paso <= PasoIntroduccion || paso >= PasoNomAsg ? PasoTipos : paso - 1;
}

Guardas GuardasDelMenu(int paso) {
  switch (paso) {
    case PasoDatos:
      return {false, false};
    case PasoAlumnos:
    case PasoAsigCur:
    case PasoTipos:
      return {true, true};
    default:
      return {true, false};
  }
}

Destino AplicarGuardas(int paso, Guardas guardas, const EstadoGrupos& estado) {
  // The folder is tested first, so with both missing the result is step 1, not step 2.
  if (guardas.Carpeta && paso != PasoDatos && !estado.HayCarpeta()) return {PasoDatos, GuardaFallida::Carpeta};
  if (guardas.Curso && !estado.HayCurso()) return {PasoCursos, GuardaFallida::Curso};
  return {paso, GuardaFallida::Ninguna};
}

Destino GuardasNavegacion(int paso, const EstadoGrupos& estado) {
  return AplicarGuardas(paso, {true, paso > PasoCursos}, estado);
}

}  // namespace vardes::grupos
