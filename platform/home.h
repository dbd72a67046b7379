#pragma once
// The user's working folder ($VARDES_HOME, see paths::vardesHome): created on
// first use and filled with the files delivered with the programs, so that every
// program started there finds its language files, presets and templates.
#include <filesystem>
#include <string>

namespace vardes::home {

namespace fs = std::filesystem;

// The folder of the delivered files: "data" beside the running program when an
// installation put it there, else `builtIn` (the source tree's data/ of a build).
fs::path deliveredData(const fs::path& builtIn);

// Creates `home` when it is missing and copies into it every file and folder of
// `data` that it lacks, names compared without regard to case. A file already in
// `home` is never overwritten, so the user's own edits stay. False with `error`
// (Spanish, for the user) on the first failure; what was copied before stays.
bool prepare(const fs::path& home, const fs::path& data, std::string* error = nullptr);

}  // namespace vardes::home
