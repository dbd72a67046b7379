#pragma once
// A temporary folder for one test, removed with everything in it at the end.
#include <filesystem>
#include <string>

namespace vardes::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Whole file as bytes; empty when missing.
std::string readFileBytes(const std::filesystem::path& p);
// Writes bytes to a file directly (fixtures), throwing on failure.
void writeFileBytes(const std::filesystem::path& p, const std::string& bytes);

// Runs a shell command and returns what it printed on standard output.
std::string runCommand(const std::string& command);

}  // namespace vardes::test
