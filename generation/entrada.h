#pragma once
// The generation entry: the one door through which a generation request
// enters, up to the opening of the run window.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "generation/generador.h"
#include "generation/parametros.h"

namespace vardes {

// What the entry needs of the working tables and the data checks. A missing
// step is skipped (the model is taken as it stands, without checks).
struct PasosEntrada {
  std::function<void()> LeerTablas;         // every edit table into the model
  std::function<bool()> ComprobarDatos;     // the full check; true when it found errors
  std::function<void()> CargarAsig;         // the subject-lines table from the model
  std::function<void()> VaciarIncidencias;  // empties "Inciden.dbf"
};

// The seed the program uses: the current time in seconds.
uint64_t SemillaDelReloj();

// Prepares `g` for a run of mode `modo`: copies the tables into the model and
// runs the data checks (false, and nothing else happens, when they report
// errors); resets the run caches, seeds the random numbers with `semilla`,
// sets the mode, BloqueIntentado and HacerComprobaciones; creates the run
// window (FormCreate) and applies the wizard's preset when one is given;
// empties the incidents. The run starts with g.BGenerarClick() or
// g.Ejecutar().
bool EjecutarGeneracion(Generador& g, std::string_view modo, uint64_t semilla, const PasosEntrada& pasos,
                        std::optional<Preajuste> asistente = std::nullopt, bool mostrarCambios = false);

}  // namespace vardes
