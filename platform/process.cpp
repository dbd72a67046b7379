/*
 * Runs a program in a forked child with its own output, folder and environment, and blocks until
 * it ends.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace vardes::process {

int run(const std::filesystem::path& program, const std::vector<std::string>& args, const RunOptions& options) {
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const char* out = options.output.empty() ? "/dev/null" : options.output.c_str();
    // Opened before chdir, so a relative output path starts from our folder, while a relative
    // program path starts from the child's.
    int fd = ::open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0) ::_exit(127);
    if (!options.folder.empty() && ::chdir(options.folder.c_str()) != 0) ::_exit(127);
    for (const auto& [name, value] : options.setEnv) ::setenv(name.c_str(), value.c_str(), 1);
    // Removal comes last: a name in both lists ends up unset.
    for (const auto& name : options.unsetEnv) ::unsetenv(name.c_str());
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) < 0) return -1;
  // 127 can also mean that the child's setup or execv failed; death by a signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace vardes::process
