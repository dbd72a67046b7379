#pragma once
// Whole-file writes that never leave a half-written target, and file copies
// that report failure.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vardes::files {

namespace fs = std::filesystem;

// Writes `bytes` to a temporary file in the target's folder, checks every write,
// flushes it to disk and renames it over `target`. On failure the target is as it
// was, the temporary file is removed, and `error` (when given) says why.
bool writeFileAtomic(const fs::path& target, std::string_view bytes, std::string* error = nullptr);

// Same, for content produced piece by piece: `produce` appends to the buffer it
// is given and returns false to abandon the write (the target stays untouched).
bool writeFileAtomic(const fs::path& target, const std::function<bool(std::string&)>& produce,
                     std::string* error = nullptr);

// Exact byte copy of `from` over `to` through a temporary file and a rename:
// a failed copy leaves `to` as it was. With overwrite false an existing target
// is refused.
bool copyFile(const fs::path& from, const fs::path& to, bool overwrite = true,
              std::string* error = nullptr);

// While an object of this class lives, whole-file writes and copies whose
// target lies inside `folder` (a throw-away folder) are still atomic but are
// not flushed to disk. Objects may nest; each undoes only its own folder.
class UnsyncedFolder {
public:
    explicit UnsyncedFolder(const fs::path& folder);
    ~UnsyncedFolder();
    UnsyncedFolder(const UnsyncedFolder&) = delete;
    UnsyncedFolder& operator=(const UnsyncedFolder&) = delete;

private:
    fs::path folder_;
};

// Whole file as bytes. False (and `error`) when it cannot be read.
bool readFile(const fs::path& path, std::string& bytes, std::string* error = nullptr);

// What a failed system call's errno means, in Spanish (the C library speaks
// English): "permiso denegado", "no existe", ...
std::string systemErrorText(int err);

}  // namespace vardes::files
