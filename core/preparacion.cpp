// The shared pieces of the preparation steps.
#include "core/preparacion.h"

#include "core/traduccion.h"

namespace vardes {

Avisos& Preparacion::Av() {
  static Avisos mudo;
  return avisos ? *avisos : mudo;
}

std::string Avisos::NombreDia(int d) {
  if (d < 0 || d >= 7) return {};
  return Traducir(DIAS_SEMANA[d].clave, DIAS_SEMANA[d].defecto);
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
