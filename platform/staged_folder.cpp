#include "platform/staged_folder.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "platform/paths.h"
#include "platform/text.h"

namespace vardes::files {

namespace fs = std::filesystem;

namespace {

// Removes every entry of `folder` spelled like `name` without regard to case
// except `keep`.
void removeOtherSpellings(const fs::path& folder, std::string_view name, const fs::path& keep) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path() != keep && text::equalsNoCase1252(it->path().filename().string(), name)) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

// Temporary folders of runs that were killed before they could clean up
// (a program ended from outside): removed once they are a day old, so that a
// run still going on is never touched.
void removeAbandoned(const fs::path& target) {
  std::error_code ec;
  const auto limit = fs::file_time_type::clock::now() - std::chrono::hours(24);
  for (fs::directory_iterator it(target, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    if (it->path().filename().string().rfind(".staging-", 0) == 0 && it->is_directory(e2) &&
        fs::last_write_time(it->path(), e2) < limit && !e2)
      fs::remove_all(it->path(), e2);
  }
}

}  // namespace

StagedFolder::StagedFolder(fs::path target) : target_(std::move(target)) {
  std::error_code ec;
  if (!fs::is_directory(target_, ec)) throw std::runtime_error("folder \"" + target_.string() + "\" does not exist");
  removeAbandoned(target_);
  std::string tmpl = (target_ / ".staging-XXXXXX").string();
  if (!::mkdtemp(tmpl.data()))
    throw std::runtime_error("cannot write in folder \"" + target_.string() + "\": " + std::strerror(errno));
  path_ = tmpl;
}

StagedFolder::~StagedFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

bool StagedFolder::commit(const std::vector<std::string>& alsoRemove, std::string* error) {
  std::error_code ec;
  std::vector<fs::path> staged;
  for (fs::directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec)) staged.push_back(it->path());
  if (ec) {
    if (error) *error = "cannot list \"" + path_.string() + "\": " + ec.message();
    return false;
  }
  for (const fs::path& from : staged) {
    std::string name = from.filename().string();
    fs::path to = paths::resolveNoCase(target_, name);
    fs::rename(from, to, ec);
    if (ec) {
      if (error) *error = "cannot move \"" + name + "\" into \"" + target_.string() + "\": " + ec.message();
      return false;
    }
    removeOtherSpellings(target_, name, to);
  }
  for (const std::string& name : alsoRemove) removeOtherSpellings(target_, name, fs::path());
  return true;
}

}  // namespace vardes::files
