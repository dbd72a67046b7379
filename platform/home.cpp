/*
 * Fills a working folder from a folder of delivered files without touching what the user already
 * has. deliveredData picks a source folder; prepare makes sure both folders exist, then hands them
 * to the recursive fillFolder. The first failure stops the walk, and since entries already present
 * are skipped, a later run carries on from there.
 */
#include "platform/home.h"

#include <system_error>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace vardes::home {

namespace {

void setError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// Copies the entries of `from` that `to` lacks, folders recursively.
bool fillFolder(const fs::path& from, const fs::path& to, std::string* error) {
  std::error_code ec;
  for (fs::directory_iterator it(from, ec), end; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::path& source = it->path();
    const fs::path target = paths::resolveNoCase(to, source.filename().string());
    if (it->is_directory(ec)) {
      if (!fs::is_directory(target, ec) && !fs::create_directory(target, ec)) {
        setError(error, "No se pudo crear la carpeta \"" + target.string() + "\".");
        return false;
      }
      // Descends into folders that already exist too, so a file missing deep inside one is still
      // filled in.
      if (!fillFolder(source, target, error)) return false;
    } else if (it->is_regular_file(ec) && !fs::exists(fs::symlink_status(target, ec))) {
      // The test above does not follow links, so even a dangling link counts as present and is
      // left alone.
      if (!files::copyFile(source, target, false)) {
        setError(error, "No se pudo copiar \"" + source.string() + "\" en \"" + to.string() + "\".");
        return false;
      }
      // The launcher's settings take the update accounts' passwords: the
      // user alone reads them.
      if (text::equalsNoCase1252(source.filename().string(), "Lanzador.ini"))
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
    }
  }
  // Each increment resets `ec`, so errors from the checks inside the loop do not reach this point;
  // only a failed open or a failed advance does.
  if (ec) {
    setError(error, "No se pudo leer la carpeta \"" + from.string() + "\".");
    return false;
  }
  return true;
}

}  // namespace

fs::path deliveredData(const fs::path& builtIn) {
  std::error_code ec;
  // On Linux this link names the running executable itself, whatever the current directory or the
  // way it was started.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path beside = self.parent_path() / "data";
    if (fs::is_directory(beside, ec)) return beside;
  }
  return builtIn;
}

bool prepare(const fs::path& home, const fs::path& data, std::string* error) {
  std::error_code ec;
  if (!fs::is_directory(home, ec)) {
    fs::create_directories(home, ec);
    if (ec || !fs::is_directory(home, ec)) {
      setError(error, "No se pudo crear la carpeta de trabajo \"" + home.string() + "\".");
      return false;
    }
  }
  if (!fs::is_directory(data, ec)) {
    setError(error, "No se encuentra la carpeta de archivos de la suite \"" + data.string() + "\".");
    return false;
  }
  return fillFolder(data, home, error);
}

}  // namespace vardes::home
