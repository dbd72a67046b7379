/*
 * Starts programs as child processes and collects how they ended, and measures how many system
 * calls a write makes. ejecutarPrograma joins the pieces: it spawns through Programa, waits,
 * decodes the status and reads back the two stream files. ejecutarMatandoEn instead replaces a
 * process that already exists, and llamadasDeUnaEscritura searches for the call count by repeated
 * trials.
 */
#include "tests/support/programa.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

#include <stdexcept>

#include "tests/support/temp_dir.h"

extern char** environ;

namespace vardes::test {

Programa::Programa(const std::filesystem::path& ruta, const std::vector<std::string>& args,
                   const std::filesystem::path& salida, const std::filesystem::path& errores) {
  posix_spawn_file_actions_t acciones;
  posix_spawn_file_actions_init(&acciones);
  // The redirections are carried out in the child, so the test's own standard output and error
  // stay as they are.
  posix_spawn_file_actions_addopen(&acciones, 1, salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&acciones, 2, errores.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> todos = {ruta.string()};
  todos.insert(todos.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : todos) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int r = posix_spawn(&pid_, ruta.c_str(), &acciones, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acciones);
  if (r != 0) throw std::runtime_error("cannot start " + ruta.string());
}

int Programa::esperar() {
  int estado = 0;
  ::waitpid(pid_, &estado, 0);
  return estado;
}

Terminado ejecutarPrograma(const std::filesystem::path& ruta, const std::vector<std::string>& args,
                           const std::filesystem::path& carpeta) {
  const auto salida = carpeta / ".salida.txt", errores = carpeta / ".errores.txt";
  Programa p(ruta, args, salida, errores);
  const int estado = p.esperar();
  Terminado t;
  t.salio = WIFEXITED(estado);
  t.estado = t.salio ? WEXITSTATUS(estado) : -1;
  t.salida = readFileBytes(salida);
  t.errores = readFileBytes(errores);
  std::filesystem::remove(salida);
  std::filesystem::remove(errores);
  return t;
}

void ejecutarMatandoEn(const std::vector<std::string>& args, long matarEn, int fallo) {
  if (matarEn > 0)
    ::setenv("VARDES_MATAR_EN_LLAMADA", std::to_string(matarEn).c_str(), 1);
  else
    ::unsetenv("VARDES_MATAR_EN_LLAMADA");
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  const int causa = errno;
  // Status 126 means that not even the reason could be passed on.
  if (fallo >= 0 && ::write(fallo, &causa, sizeof causa) != static_cast<ssize_t>(sizeof causa)) ::_exit(126);
  ::_exit(127);
}

// Doubles the limit until the write survives, then halves the gap: bajo is 0 or a limit that
// killed, alto one that did not. With 20 calls, 16 kills and 32 does not, then 24, 20, 22 and 21
// leave bajo at 20.
long llamadasDeUnaEscritura(const std::function<bool(long k)>& muere, const std::string& nombre) {
  long bajo = 0, alto = 16;
  while (muere(alto)) {
    bajo = alto;
    alto *= 2;
    if (alto > (1L << 22)) throw std::runtime_error(nombre + ": no termina");
  }
  while (alto - bajo > 1) {
    const long medio = (bajo + alto) / 2;
    (muere(medio) ? bajo : alto) = medio;
  }
  return bajo;
}

}  // namespace vardes::test
