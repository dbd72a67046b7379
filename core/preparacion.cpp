// The shared pieces of the preparation steps.
#include "core/preparacion.h"

namespace vardes {

Avisos& Preparacion::Av() {
  static Avisos mudo;
  return avisos ? *avisos : mudo;
}

void MemoriaInsuficiente(Avisos& avisos, std::string_view marcador) {
  // The blank is joined here: the language file does not keep a trailing one.
  std::string texto = avisos.Traducir("SMemoriaInsuf", "MEMORIA INSUFICIENTE");
  if (!marcador.empty()) texto += " ";
  texto += marcador;
  avisos.Mensaje(texto, IconoMensaje::Exclamacion);
}

void LiberarClavesAsig(Modelo& m) {
  m.ListaClavesAsig.reset();
}

}  // namespace vardes
