/*
 * Turns a caught exception into the Spanish text a user reads. TextoError finds the exception's
 * kind by dynamic_cast and builds the message; for an ErrorArchivo it takes the opening words from
 * TextoCausa, which hands system errors on to files::systemErrorText.
 */
#include "platform/errores.h"

#include <filesystem>
#include <new>
#include <utility>

#include "platform/files.h"

namespace vardes {

// `tecnico` lives only in the runtime_error base, so what() returns it and TextoError leaves it
// out.
ErrorArchivo::ErrorArchivo(Causa causa, std::string archivo, const std::string& tecnico, std::string detalle,
                           int sistema)
    : std::runtime_error(tecnico),
      causa_(causa),
      archivo_(std::move(archivo)),
      detalle_(std::move(detalle)),
      sistema_(sistema) {}

std::string TextoCausa(ErrorArchivo::Causa causa, int sistema) {
  using C = ErrorArchivo::Causa;
  switch (causa) {
    case C::Interna:
      return "error interno de la tabla";
    case C::Sistema:
      return files::systemErrorText(sistema);
    case C::Danada:
      return "el archivo está dañado";
    case C::NoEsDbase:
      return "no es una tabla dBase III ni IV";
    case C::EnUso:
      return "otro programa está usando el archivo";
    case C::Abierta:
      return "la tabla está abierta";
    case C::NoExiste:
      return "no existe";
    case C::YaExiste:
      return "ya existe";
    case C::SoloLectura:
      return "es de solo lectura";
    case C::Llena:
      return "la tabla está llena";
    case C::FaltaCampo:
      return "a la tabla le falta un campo";
    case C::Valor:
      return "un valor no cabe en su campo";
  }
  // Reached only by a value outside the enumerators, since each one returns above.
  return "error";
}

std::string TextoError(const std::exception& e, bool conArchivo) {
  if (const auto* a = dynamic_cast<const ErrorArchivo*>(&e)) {
    std::string t = TextoCausa(a->causa(), a->sistema());
    if (conArchivo && !a->archivo().empty()) t += " (" + a->archivo() + ")";
    // Kept even when `conArchivo` is false: Danada with file A.DBF and detail "x" then gives "el
    // archivo está dañado [x]".
    if (!a->detalle().empty()) t += " [" + a->detalle() + "]";
    return t;
  }
  if (const auto* f = dynamic_cast<const std::filesystem::filesystem_error*>(&e)) {
    std::string t = files::systemErrorText(f->code().value());
    // Only the first path is shown; a rename's second one is dropped.
    if (conArchivo && !f->path1().empty()) t += " (" + f->path1().string() + ")";
    return t;
  }
  if (dynamic_cast<const std::bad_alloc*>(&e)) return "no queda memoria";
  return e.what();
}

}  // namespace vardes
