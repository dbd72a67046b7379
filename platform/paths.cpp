/*
 * Turns Windows-style path text into paths on this machine and finds existing entries whatever the
 * letter case of their names. mapWindowsPath cuts the text into components and hands rooted ones
 * to resolvePathNoCase, which goes down one folder at a time through resolveNoCase and findNoCase;
 * findAllNoCase reads the directory when the exact spelling is absent. Environment variables are
 * read again at each call. The program folder is instead kept from first use, so programFolder
 * must run before anything changes the current folder.
 */
#include "platform/paths.h"

#include <dirent.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "platform/text.h"

namespace vardes::paths {

namespace {

std::optional<fs::path>& programFolderSlot() {
  static std::optional<fs::path> folder;
  return folder;
}

fs::path homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home);
  std::error_code ec;
  return fs::current_path(ec);
}

// A variable set to an empty string counts as unset; callers test the result with empty().
fs::path envFolder(const char* name) {
  const char* v = std::getenv(name);
  return (v && *v) ? fs::path(v) : fs::path();
}

bool isSeparator(char c) {
  return c == '\\' || c == '/';
}

}  // namespace

const fs::path& programFolder() {
  auto& slot = programFolderSlot();
  if (!slot) {
    std::error_code ec;
    // A failure stores an empty path, and the filled slot keeps later calls from trying again.
    slot = fs::current_path(ec);
  }
  return *slot;
}

void setProgramFolder(const fs::path& folder) {
  programFolderSlot() = folder;
}

fs::path rootFolder() {
  fs::path root = envFolder("VARDES_ROOT");
  return root.empty() ? homeFolder() : root;
}

fs::path vardesHome() {
  fs::path home = envFolder("VARDES_HOME");
  return home.empty() ? homeFolder() / "Vardes" : home;
}

fs::path mapWindowsPath(std::string_view w) {
  bool rooted = false;
  // The drive letter is dropped, so "C:\x" and "D:\x" both lead to x under the root folder.
  if (w.size() >= 2 && w[1] == ':' && ((w[0] >= 'A' && w[0] <= 'Z') || (w[0] >= 'a' && w[0] <= 'z'))) {
    w.remove_prefix(2);
    rooted = true;  // "C:x" is taken as "C:\x": there is no per-drive folder here
  }
  if (!w.empty() && isSeparator(w.front())) rooted = true;

  fs::path relative;
  std::size_t i = 0;
  while (i < w.size()) {
    while (i < w.size() && isSeparator(w[i])) ++i;
    std::size_t j = i;
    while (j < w.size() && !isSeparator(w[j])) ++j;
    // Runs of separators and a trailing one yield no component: "\VTEMP\\x\" gives VTEMP, then x.
    if (j > i) relative /= std::string(w.substr(i, j - i));
    i = j;
  }
  // A relative path has no base to be matched against, so it comes back in the spelling given,
  // without a look at the disk.
  if (!rooted) return relative;
  return resolvePathNoCase(rootFolder(), relative);
}

fs::path exchangeFolder() {
  return mapWindowsPath("\\VTEMP");
}

std::vector<fs::path> findAllNoCase(const fs::path& folder, std::string_view name) {
  std::vector<fs::path> found;
  // The names are read as the system lists them, without making a path of
  // each: a working folder is searched many times while tables are made.
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return found;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view entry(e->d_name);
    if (entry != "." && entry != ".." && text::equalsNoCase1252(entry, name))
      found.push_back(folder / std::string(entry));
  }
  ::closedir(dir);
  // Several spellings of one name: byte order, so that no choice depends on
  // the directory's listing order.
  std::sort(found.begin(), found.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
  return found;
}

std::optional<fs::path> findNoCase(const fs::path& folder, std::string_view name) {
  std::error_code ec;
  fs::path exact = folder / std::string(name);
  // symlink_status does not follow links, so a link whose target is gone still counts as an entry.
  // An exact hit also saves reading the whole directory.
  if (fs::exists(fs::symlink_status(exact, ec))) return exact;
  std::vector<fs::path> found = findAllNoCase(folder, name);
  if (found.empty()) return std::nullopt;
  return found.front();
}

fs::path resolveNoCase(const fs::path& folder, std::string_view name) {
  if (auto found = findNoCase(folder, name)) return *found;
  return folder / std::string(name);
}

fs::path resolvePathNoCase(const fs::path& base, const fs::path& relative) {
  fs::path current = base;
  for (const auto& part : relative) {
    std::string s = part.string();
    if (s.empty() || s == ".") continue;
    // ".." is appended as it is, neither looked up nor folded into the path before it.
    if (s == "..") {
      current /= "..";
      continue;
    }
    current = resolveNoCase(current, s);
  }
  return current;
}

fs::path executableFolder() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path();
}

std::optional<fs::path> findProgram(std::string_view name) {
  std::string wanted = text::toLower1252(name);
  // "Grupos.exe" has become "grupos.exe" and ends as "grupos"; a bare ".exe" is too short to be
  // cut.
  if (wanted.size() > 4 && wanted.compare(wanted.size() - 4, 4, ".exe") == 0) wanted.resize(wanted.size() - 4);
  if (wanted.empty() || wanted.find('/') != std::string::npos) return std::nullopt;

  auto executableIn = [&](const fs::path& folder) -> std::optional<fs::path> {
    auto found = findNoCase(folder, wanted);
    std::error_code ec;
    // The one entry findNoCase picks must be a regular file we may execute; otherwise the search
    // moves to the next folder.
    if (found && fs::is_regular_file(*found, ec) && ::access(found->c_str(), X_OK) == 0) return found;
    return std::nullopt;
  };

  fs::path own = executableFolder();
  if (!own.empty()) {
    if (auto p = executableIn(own)) return p;
  }
  const char* pathEnv = std::getenv("PATH");
  std::string_view rest = pathEnv ? pathEnv : "";
  while (!rest.empty()) {
    std::size_t colon = rest.find(':');
    std::string_view dir = rest.substr(0, colon);
    // Empty entries of PATH are skipped, not taken as the current folder.
    if (!dir.empty()) {
      if (auto p = executableIn(fs::path(std::string(dir)))) return p;
    }
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

}  // namespace vardes::paths
