#pragma once
// The XADE tool without windows: its choices from an answers file.
//
//   [Xade]
//   Carpeta=csv                 ; the folder of the CSV files, where HORARIO.CSV goes too
//   Convocatoria=2024           ; the convocatoria (else the first listed)
//   [Niveles]
//   30003=M,ESO,1               ; TURNO, NIVEL and CURSO of a course, by its XADE code
//   [Plantilla]
//   1=08:30                     ; start of a class hour in the template
#include <string>

#include "transfer/common/marco.h"

namespace vardes::transfer::xade {

int EjecutarSinVentanas(const LineaOrdenes& linea);

// What "--help" prints.
std::string Ayuda();

}  // namespace vardes::transfer::xade
