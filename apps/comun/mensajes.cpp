/*
 * Turns the outcome of reading a data set into Spanish text: one sentence for a refusal, and one
 * notice for each shortened department.
 */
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
  // The space before the parenthesis is left out when no sentence precedes it, as with Ninguno;
  // Ninguno without detail gives an empty string.
  if (!r.detalle.empty()) texto += (texto.empty() ? "(" : " (") + r.detalle + ")";
  return texto;
}

std::vector<std::string> AvisosLectura(const ResultadoLectura& r) {
  std::vector<std::string> v;
  for (const std::string& d : r.departamentosAcortados)
    v.push_back("departamento de más de " + std::to_string(LON_DEPART - 1) + " caracteres, acortado: " + d);
  return v;
}

}  // namespace vardes::ordenes
