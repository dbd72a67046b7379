#pragma once
// The timetable core's preparation steps wired into the engine: key
// assignment, numbering (with the pre-generation checks), stacking,
// regeneration and the regrouping of flexible connections.
#include "core/claves.h"
#include "core/numeracion.h"
#include "generation/generador.h"

namespace vardes {

// The working state the steps keep beside the model; it must outlive the
// services made from it.
struct PreparacionGeneracion {
  Preparacion Prep;
  TrabajoNumeracion Trabajo;
  Comprobador* Comprobaciones = nullptr;  // null: the checks reduced to the loads
};

ServiciosNucleo ServiciosDelNucleo(PreparacionGeneracion& p);

}  // namespace vardes
