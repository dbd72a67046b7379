#pragma once
// Running another program to its end, for the tests and benchmarks that drive
// the suite's programs through their command lines.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vardes::process {

struct RunOptions {
  std::filesystem::path folder;                             // current folder of the child (empty: ours)
  std::vector<std::pair<std::string, std::string>> setEnv;  // variables set in the child
  std::vector<std::string> unsetEnv;                        // variables removed in the child
  std::filesystem::path output;  // standard output and error go to this file (empty: /dev/null)
};

// Runs `program` with `args` and waits for it. Its exit status, or -1 when it
// could not be started or did not exit normally.
int run(const std::filesystem::path& program, const std::vector<std::string>& args, const RunOptions& options);

}  // namespace vardes::process
