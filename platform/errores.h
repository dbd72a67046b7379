#pragma once
// Failures on files and folders with their cause, and the one Spanish text
// every window and command shows for a failure.
//
// The layers below the windows (dBase tables, staged folders) say what went
// wrong in technical English, for logs and tests; the text a user reads is
// made at the boundary by TextoError: one Spanish text per cause, then the
// file and the technical detail in brackets.
#include <exception>
#include <stdexcept>
#include <string>

namespace vardes {

class ErrorArchivo : public std::runtime_error {
 public:
  enum class Causa {
    Interna,      // a misuse of the layer by the program itself
    Sistema,      // a system call failed (errno in sistema())
    Danada,       // the file is damaged
    NoEsDbase,    // not a dBase III or IV table
    EnUso,        // locked by another program
    Abierta,      // open in this program and so not to be changed
    NoExiste,     // missing
    YaExiste,     // the name is taken
    SoloLectura,  // opened or found read-only
    Llena,        // no room for another row
    FaltaCampo,   // a field the program reads is missing
    Valor,        // a value that does not fit its field
  };

  // `tecnico` is what what() gives; `detalle`, the technical part that goes
  // in brackets (none when empty); `sistema` the errno of Causa::Sistema.
  ErrorArchivo(Causa causa, std::string archivo, const std::string& tecnico, std::string detalle = {}, int sistema = 0);

  Causa causa() const { return causa_; }
  const std::string& archivo() const { return archivo_; }
  const std::string& detalle() const { return detalle_; }
  int sistema() const { return sistema_; }

 private:
  Causa causa_;
  std::string archivo_, detalle_;
  int sistema_;
};

// The Spanish text of a cause ("la tabla está dañada", "no queda espacio").
std::string TextoCausa(ErrorArchivo::Causa causa, int sistema = 0);

// What a failure means to the user, in Spanish: for a failure on a file, the
// text of its cause, then the file in brackets and the technical detail in
// square brackets ("la tabla no es dBase III ni IV (ASIGT.DBF) [version byte
// 0x67]"); for a system error of the file-system library, its Spanish text
// and path; for lack of memory "no queda memoria"; any other failure's own
// text (the program's own failures are Spanish already).
// With `conArchivo` false the file is left out (for a caller that names it).
std::string TextoError(const std::exception& e, bool conArchivo = true);

}  // namespace vardes
