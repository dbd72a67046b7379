#pragma once
// Errors of the dBase layer.
#include <exception>
#include <string>
#include <utility>

#include "platform/errores.h"

namespace vardes::dbf {

// A failure of the table layer: a damaged or missing file, a table in use, a value
// that does not fit its field, a misuse of a cursor. The message (technical,
// English) names the file; its cause gives the user's text (TextoError).
class Error : public ErrorArchivo {
 public:
  // A misuse of the layer by the program.
  explicit Error(const std::string& tecnico) : ErrorArchivo(Causa::Interna, {}, tecnico, tecnico) {}
  Error(Causa causa, std::string archivo, const std::string& tecnico, std::string detalle = {}, int sistema = 0)
      : ErrorArchivo(causa, std::move(archivo), tecnico, std::move(detalle), sistema) {}
};

// Thrown by an event hook to cancel the operation that fired it without an error:
// the layer catches it, undoes nothing that was not yet done and reports `false`.
class Abort : public std::exception {
 public:
  const char* what() const noexcept override { return "operation cancelled"; }
};

}  // namespace vardes::dbf
