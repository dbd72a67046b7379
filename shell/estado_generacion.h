#pragma once
// What the main window keeps of the generation for the program's lifetime:
// the run parameters (the weights travel in the settings), the last mode asked
// for, the working state of the regeneration before a run, the timetable
// core's steps as the window runs them, and the generation entry itself.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/numeracion.h"
#include "generation/generador.h"
#include "generation/parametros.h"

namespace vardes::ui {

class EstadoGeneracion {
 public:
  ParametrosGeneracion Parametros;
  std::string UltimoModo;
  TrabajoNumeracion TrabajoRegenerar;
  ServiciosNucleo Servicios;
  // A request of a mode in the run window, with the wizard's preset when it
  // comes from the wizard, and the blocks the last manual change displaced.
  std::function<void(const std::string&, std::optional<Preajuste>, bool, const std::vector<int32_t>&)> Ejecutar;
};

}  // namespace vardes::ui
