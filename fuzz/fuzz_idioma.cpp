// Fuzz target of the language file: any file is opened without a crash, and
// every message the program looks up (and one field of fixed size) comes out
// whole; a message used as a template with values put in never reads past its
// values, whatever conversions the file writes into it.
#include "core/comprobaciones_previas.h"
#include "core/traduccion.h"
#include "fuzz/apoyo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto ruta = fuzz::Carpeta() / "Prueba.IDI";
  fuzz::Escribir(ruta, fuzz::Vista(data, size));
  vardes::AbrirFicheroIdioma(ruta);
  static const char* const claves[] = {"STot",        "SReal",     "SDisp",   "SAtencion", "SAula",
                                       "STrabajando", "SSinPoner", "SReasig", "Lunes",     "SError"};
  std::size_t total = 0;
  for (const char* c : claves) {
    std::string m = vardes::Mensaje(c, "Texto %s %d");
    if (m.size() > vardes::LON_TEXTO_MENSAJE - 1) std::abort();
    total += vardes::FormatearMensaje(m, {"uno", 2, 3.5}).size();
    total += vardes::MensajeSeccion("Menu", c, "x").size();
    char campo[12];
    vardes::TraducirCampo(c, "Lunes", campo);
    if (campo[sizeof campo - 1] != '\0') std::abort();
  }
  vardes::RecargarFicheroIdioma();
  total += vardes::Mensaje("STot", "Tot").size();
  vardes::CerrarFicheroIdioma();
  if (total == 1u << 31) std::abort();
  return 0;
}
