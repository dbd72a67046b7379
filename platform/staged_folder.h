#pragma once
// A set of files written together: they are made in a hidden temporary folder
// inside the target folder and moved into it only when all of them are whole,
// so a failed or abandoned run leaves the target folder as it was.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vardes::files {

class StagedFolder {
 public:
  // Creates the temporary folder inside `target`; throws std::runtime_error
  // (naming the folder) when `target` is missing or not writable. Temporary
  // folders left there a day or more ago by a killed run are removed.
  explicit StagedFolder(std::filesystem::path target);
  // Removes the temporary folder and whatever is still in it.
  ~StagedFolder();
  StagedFolder(const StagedFolder&) = delete;
  StagedFolder& operator=(const StagedFolder&) = delete;

  const std::filesystem::path& target() const { return target_; }
  // Where the files are written until the commit.
  const std::filesystem::path& path() const { return path_; }

  // Moves every file of the temporary folder into the target, each renamed
  // over the target's file of that name in any letter case (so no twin
  // spellings remain), then deletes the target's files named in `alsoRemove`
  // (matched without regard to case). False, with `error`, when a move fails;
  // the files moved before it stay moved.
  bool commit(const std::vector<std::string>& alsoRemove, std::string* error = nullptr);
  bool commit(std::string* error = nullptr) { return commit({}, error); }

 private:
  std::filesystem::path target_;
  std::filesystem::path path_;
};

}  // namespace vardes::files
