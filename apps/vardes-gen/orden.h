#pragma once
// The command line of vardes-gen: a generation run, or "diagnose".
//
//   vardes-gen FILE.DAT --mode M [--seed N] [--preset P] [--power N] [--advanced]
//              [--session-minutes M] [--condition NAME=OPTION]... [--time-limit S]
//              [--no-warnings] [-o OUT.DAT [--overwrite-input]] [--keep]
//   vardes-gen diagnose FILE.DAT --session N --day D --hour H
//
// `vardes-gen --help` and `vardes-gen diagnose --help` list every option and
// value; the usage is written once, in LeerOrden.
#include <iosfwd>
#include <optional>

#include "apps/vardes-gen/opciones.h"

namespace vardes {

struct OrdenGen {
  bool esDiagnostico = false;
  OpcionesGeneracion generacion;
  OpcionesDiagnostico diagnostico;
};

// Reads the command line into `orden`. nullopt: the command goes on;
// otherwise the exit status after the help (0) or a wrong command line (2)
// was printed.
std::optional<int> LeerOrden(int argc, const char* const* argv, OrdenGen& orden, std::ostream& out, std::ostream& err);

// The whole command: main() of vardes-gen.
int Principal(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace vardes
