#pragma once
// Messages the headless commands share.
#include <string>
#include <vector>

#include "core/archivo_datos.h"

namespace vardes::ordenes {

// Why a data set was refused, as the program says it, with the reader's
// detail: "Archivo incompatible. (archivo truncado en conexiones)".
std::string TextoLectura(const ResultadoLectura& r);

// What a data set read whole changed of its file, one notice a line (UTF-8):
// the departments fitted to the tables that hold them.
std::vector<std::string> AvisosLectura(const ResultadoLectura& r);

}  // namespace vardes::ordenes
