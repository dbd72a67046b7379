#pragma once
// Folders and file names: the program folder, the mapping of Windows drive-root
// paths to one root folder, case-insensitive lookup of names, and finding the
// suite's programs.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vardes::paths {

namespace fs = std::filesystem;

// The program folder: the current folder when the program started. Captured on
// first call (call it early in main); tests may set it.
const fs::path& programFolder();
void setProgramFolder(const fs::path& folder);

// Root under which drive-root paths live: $VARDES_ROOT when set, else $HOME.
fs::path rootFolder();
// The user's working folder: $VARDES_HOME when set, else <home>/Vardes.
fs::path vardesHome();

// Maps a Windows path to this machine. A path that starts at a drive root
// ("\VTEMP", "C:\VTEMP\x.dbf", "c:\vardeies") becomes rootFolder()/VTEMP/...; a
// relative Windows path ("Import\asig.dbf") stays relative with '/' separators.
// Each component is matched against existing entries without regard to case.
fs::path mapWindowsPath(std::string_view windowsPath);

// The exchange folder shared with the organizer and the transfer tools ("\VTEMP").
fs::path exchangeFolder();

// Every entry of `folder` named `name` without regard to case, in byte order of
// their names. Empty when there is none (or the folder is missing).
std::vector<fs::path> findAllNoCase(const fs::path& folder, std::string_view name);
// The entry of `folder` named `name` without regard to case; the exact spelling
// wins when several match, else the first in byte order. Empty when there is
// none (or the folder is missing).
std::optional<fs::path> findNoCase(const fs::path& folder, std::string_view name);
// The path to use for `name` in `folder`: an existing entry of any case, else
// folder/name in the spelling given (for creating new files).
fs::path resolveNoCase(const fs::path& folder, std::string_view name);
// Same for a relative path of several components ("Import/ASIG.DBF").
fs::path resolvePathNoCase(const fs::path& base, const fs::path& relative);

// The folder of the running program's own file.
fs::path executableFolder();

// A program of the suite by name ("vardes", "Grupos.exe" -> "grupos"): first
// beside the running program, then on the search path. Empty when not found.
std::optional<fs::path> findProgram(std::string_view name);

}  // namespace vardes::paths
