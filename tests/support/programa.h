#pragma once
// A program of the suite started as a process, as a user or a script starts
// it: its arguments, what it printed on each stream and how it ended.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vardes::test {

// A running program; its standard output and error go to two files.
class Programa {
 public:
  // Starts `ruta` with `args`, inheriting the environment.
  Programa(const std::filesystem::path& ruta, const std::vector<std::string>& args, const std::filesystem::path& salida,
           const std::filesystem::path& errores);
  pid_t pid() const { return pid_; }
  // Waits for it to end: the status as waitpid gives it.
  int esperar();

 private:
  pid_t pid_ = -1;
};

// How a program that was run to its end ended and what it printed.
struct Terminado {
  bool salio = false;  // ended by exit, not by a signal
  int estado = -1;     // its exit status
  std::string salida, errores;
};

// Runs `ruta` with `args` to its end; `carpeta` holds the two stream files.
Terminado ejecutarPrograma(const std::filesystem::path& ruta, const std::vector<std::string>& args,
                           const std::filesystem::path& carpeta);

// In a child process just made: replaces it with the program args[0] (with
// `args`), which kills itself at its system call `matarEn` (0: never), as
// VARDES_MATAR_EN_LLAMADA says; exits 127 when it cannot be started, having
// written why (the errno value, an int) into `fallo` when it is given (the
// writing end of a pipe that closes on exec), so that the caller tells a
// program that never ran from one that ended with 127.
[[noreturn]] void ejecutarMatandoEn(const std::vector<std::string>& args, long matarEn, int fallo = -1);

// The system calls of a write that trials kill at a given call (as the file
// layer counts them): the smallest limit at which `muere(k)` (the write made
// anew, killed at its call k) is not killed, less one. Throws naming `nombre`
// when it never ends.
long llamadasDeUnaEscritura(const std::function<bool(long k)>& muere, const std::string& nombre);

}  // namespace vardes::test
