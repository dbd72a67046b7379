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
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "generation/parametros.h"

namespace vardes {

// Exit status of vardes-gen.
enum SalidaGen : int {
  SALIDA_HECHO = 0,       // the run ended or was stopped (time limit, SIGINT, SIGTERM); the diagnosis was printed
  SALIDA_RECHAZADO = 1,   // the data set was refused (or no memory, no temporary folder)
  SALIDA_ARGUMENTOS = 2,  // wrong command line
  SALIDA_SIN_SALIDA = 3,  // OUT.DAT cannot be written
  SALIDA_FALTAS = 4,      // data errors, or warnings of the checks without --no-warnings
};

struct OpcionesGeneracion {
  std::filesystem::path archivo, salida;
  std::string modo;
  std::optional<uint64_t> semilla;
  std::optional<Preajuste> preajuste;
  std::optional<int> potencia, minutosSesion;
  bool avanzada = false;
  bool conservar = false;        // --keep: the temporary program folder stays
  bool reemplazarEntrada = false;  // --overwrite-input: -o may name ARCHIVO
  bool sinAdvertencias = false;  // --no-warnings: "No" to " ¿ HACER COMPROBACIONES ? "
  double limite = 0;             // seconds for the whole run; 0 none
  std::vector<std::pair<Condicion, int>> condiciones;
};

struct OpcionesDiagnostico {
  std::filesystem::path archivo;
  int sesion = -1;
  int dia = -1;      // 1 the first
  double hora = -1;  // 1 the first hour, 1.5 its second half
};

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
