#include "apps/comun/mensajes.h"

namespace vardes::ordenes {

std::string TextoLectura(const ResultadoLectura& r) {
  std::string texto;
  switch (r.fallo) {
    case FalloLectura::NoAbre:
      texto = "Imposible abrir archivo.";
      break;
    case FalloLectura::Incompatible:
      texto = "Archivo incompatible.";
      break;
    case FalloLectura::NoCabe:
      texto = "Este archivo no cabe en la memoria.";
      break;
    case FalloLectura::Ninguno:
      break;
  }
  if (!r.detalle.empty()) texto += (texto.empty() ? "(" : " (") + r.detalle + ")";
  return texto;
}

}  // namespace vardes::ordenes
