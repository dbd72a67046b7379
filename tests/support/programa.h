#pragma once
// A program of the suite started as a process, as a user or a script starts
// it: its arguments, what it printed on each stream and how it ended.
#include <sys/types.h>

#include <filesystem>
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

}  // namespace vardes::test
