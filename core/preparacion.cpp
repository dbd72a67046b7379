// The shared pieces of the preparation steps.
#include "core/preparacion.h"

namespace vardes {

Avisos& Preparacion::Av() {
  static Avisos mudo;
  return avisos ? *avisos : mudo;
}

void MemoriaInsuficiente(Avisos& avisos, std::string_view marcador) {
  std::string texto = avisos.Traducir("SMemoriaInsuf", "MEMORIA INSUFICIENTE ");
  texto += marcador;
  avisos.Mensaje(texto, IconoMensaje::Exclamacion);
}

void LiberarClavesAsig(Modelo& m) {
  m.ListaClavesAsig.reset();
}

}  // namespace vardes
