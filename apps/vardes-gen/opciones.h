#pragma once
// What the commands of vardes-gen take from the command line (orden.h reads
// it) and the exit status they return.
#include <cstdint>
#include <filesystem>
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
  bool conservar = false;          // --keep: the temporary program folder stays
  bool reemplazarEntrada = false;  // --overwrite-input: -o may name ARCHIVO
  bool sinAdvertencias = false;    // --no-warnings: "No" to " ¿ HACER COMPROBACIONES ? "
  double limite = 0;               // seconds for the whole run; 0 none
  std::vector<std::pair<Condicion, int>> condiciones;
  // --session: the edited session of PonerEditada and MoverEditada, the
  // session PonerDesplazadas puts by hand at --day (1 the first) and --hour
  // (1 the first hour, 1.5 its second half).
  std::optional<int> sesion;
  int dia = -1;
  double hora = -1;
};

struct OpcionesDiagnostico {
  std::filesystem::path archivo;
  int sesion = -1;
  int dia = -1;      // 1 the first
  double hora = -1;  // 1 the first hour, 1.5 its second half
};

}  // namespace vardes
