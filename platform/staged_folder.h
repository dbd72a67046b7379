#pragma once
// Folders that belong to one running program, and sets of files written
// together through such a folder.
//
// A LockedFolder holds a lock on itself while its owner lives: a folder of the
// same kind whose lock can be taken was left by a program that ended without
// cleaning up (killed, interrupted, out of disk), and the next program that
// looks removes it at once (removeAbandonedFolders).
//
// A StagedFolder is a hidden LockedFolder inside a target folder where a set of
// files is written; commit moves them all into the target. The commit is
// whole: it first writes a journal (which files replace which, and the old
// ones kept aside), then moves; a move that fails puts every old file back,
// and a commit whose program died half-way is completed by the next program
// that opens a StagedFolder on that target or calls completePendingCommits.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vardes::files {

class LockedFolder {
 public:
  // Creates `parent`/<prefix>XXXXXX (six random characters) and locks it.
  // Throws ErrorArchivo naming the folder when it cannot.
  LockedFolder(const std::filesystem::path& parent, const std::string& prefix);
  // Releases the lock; the folder stays (its owner removes it).
  ~LockedFolder();
  LockedFolder(const LockedFolder&) = delete;
  LockedFolder& operator=(const LockedFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

// Removes every folder `parent`/<prefix>XXXXXX whose owner has ended (its lock
// can be taken); a live owner's folder is not touched. `antes`, when given, is
// called with each such folder (still locked) before it goes.
void removeAbandonedFolders(const std::filesystem::path& parent, const std::string& prefix,
                            const std::function<void(const std::filesystem::path&)>& antes = {});

// Completes the commits that programs which died half-way left in `target`
// (and removes their hidden folders). Readers of a shared folder call it first.
void completePendingCommits(const std::filesystem::path& target);

class StagedFolder {
 public:
  // Creates the temporary folder inside `target`; throws ErrorArchivo (naming
  // the folder) when `target` is missing or not writable. The folders and
  // half-done commits of programs that ended are dealt with first.
  explicit StagedFolder(std::filesystem::path target);
  // Removes the temporary folder and whatever is still in it.
  ~StagedFolder();
  StagedFolder(const StagedFolder&) = delete;
  StagedFolder& operator=(const StagedFolder&) = delete;

  const std::filesystem::path& target() const { return target_; }
  // Where the files are written until the commit.
  const std::filesystem::path& path() const { return folder_.path(); }

  // Moves every file of the temporary folder into the target, each renamed
  // over the target's file of that name in any letter case (so no twin
  // spellings remain), and deletes the target's files named in `alsoRemove`
  // (matched without regard to case). All or nothing: false, with `error` in
  // Spanish, when it cannot be done, and then the target is as it was.
  bool commit(const std::vector<std::string>& alsoRemove, std::string* error = nullptr);
  bool commit(std::string* error = nullptr) { return commit({}, error); }

  // For tests: called after each change a commit makes in the target.
  static std::function<void()> afterStepForTest;

 private:
  std::filesystem::path target_;
  LockedFolder folder_;
};

}  // namespace vardes::files
