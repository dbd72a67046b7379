#pragma once
// The Yedra tool without windows: its choices from an answers file.
//
//   [Yedra]
//   Archivo=horario.xml        ; the Yedra XML file (both directions)
//   Plan=JOR1                   ; the day plan, when the file holds several (else the first)
//   [Profesores]
//   GLA=12345,01/09/2015        ; X_EMPLEADO and F_TOMAPOS of a teacher that lacks them
#include <string>

#include "transfer/common/marco.h"

namespace vardes::transfer::yedra {

int EjecutarSinVentanas(const LineaOrdenes& linea);

// What "--help" prints.
std::string Ayuda();

}  // namespace vardes::transfer::yedra
