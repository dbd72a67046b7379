#pragma once
// Messages the headless commands share.
#include <string>

#include "core/archivo_datos.h"

namespace vardes::ordenes {

// Why a data set was refused, as the program says it, with the reader's
// detail: "Archivo incompatible. (archivo truncado en conexiones)".
std::string TextoLectura(const ResultadoLectura& r);

}  // namespace vardes::ordenes
