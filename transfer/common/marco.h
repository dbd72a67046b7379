#pragma once
// The frame both tools share: their command line, how a direction's outcome
// becomes the answer written for the generator's wizard, and that answer in
// "Vardewin.ini".
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vardes::transfer {

struct LineaOrdenes {
  // Arguments other than options. Exactly two (the verb and the wizard's
  // window handle) mean the generator started the tool.
  std::vector<std::string> posicionales;
  bool delGenerador = false;
  std::string verbo;                     // the first argument in lower case
  std::optional<std::uint64_t> ventana;  // the handle, when it reads as hexadecimal
  std::filesystem::path respuestas;      // "--respuestas FILE": choices without a display
  bool ayuda = false;                    // "--help" or "-h": the usage is printed, nothing runs
  std::string error;                     // a malformed option (UTF-8), empty when none
};

LineaOrdenes LeerLineaOrdenes(const std::vector<std::string>& argumentos);

// What "--help" prints for a tool: its usage, what the two verbs convert,
// how the generator starts it, the answers file with `claves` (its sections
// and keys, one a line) and the exit status.
struct TextosAyuda {
  const char* programa;  // "transvardesyedra"
  const char* que;       // what it converts between
  const char* exportar;  // what "exportar" does
  const char* importar;  // what "importar" does
  const char* claves;    // the answers file's keys
};
std::string Ayuda(const TextosAyuda& t);

// How a direction ended.
enum class Resultado {
  Hecho,           // converted: "Proceso finalizado"
  FaltaEntrada,    // the chosen file or folder does not exist
  EntradaErronea,  // a source file was refused (malformed, badly encoded, not the kind chosen)
  FaltaTabla,      // "NIVELCAN.DBF" or "PERIODOS.DBF" missing: fix it and run again
  FaltaArchivo,    // XADE: a source file is missing; the run stops, the window stays
  HechoConFaltas,  // XADE: the last step ran, but source files were missing
  Incompleto,      // Yedra: teachers still lack their identifiers; the tool closes
  Fallo,           // the exchange folder could not be read or written
  EnCurso,         // XADE exportar: waiting for the user's next step
};

// What the frame does after a direction: the transfer flag (unchanged when
// empty), whether the window closes, whether both direction buttons are
// disabled.
struct Desenlace {
  std::optional<int> bandera;
  bool cerrar = false;
  bool desactivar = false;
};

Desenlace DesenlaceDe(Resultado resultado, bool delGenerador);

// "Vardewin.ini" in the program folder (the current folder at start, which the
// generator's wizard passes on): writes the flag into key "Transformado" of
// section "Transformadores". False with `error` (UTF-8) when it cannot.
bool EscribirTransformado(int bandera, std::string* error = nullptr);
std::filesystem::path ArchivoVardewinIni();

}  // namespace vardes::transfer
