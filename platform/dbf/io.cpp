/*
 * Reads and writes files at explicit offsets through POSIX calls, so the descriptor's own position
 * plays no part, and turns failed calls into an Error with the path and system cause. A FileHandle
 * owns the descriptor that openFile obtains, while the reading and writing functions merely borrow
 * the number. Small helpers store integers low byte first whatever the machine's order, write
 * today's date, and form the path of a file that accompanies a table.
 */
#include "platform/dbf/io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/dbf/error.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace vardes::dbf::detail {

namespace {

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path) {
  // Saved before anything else, since building the message may itself change errno.
  const int err = errno;
  throw Error(Error::Causa::Sistema, path.string(), "cannot " + what + " " + path.string() + ": " + std::strerror(err),
              "cannot " + what + ": " + std::strerror(err), err);
}

}  // namespace

FileHandle& FileHandle::operator=(FileHandle&& o) noexcept {
  if (this != &o) {
    // Closes the file held so far before taking the other one. The source is left at -1, so the
    // descriptor is closed only once.
    reset();
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

FileHandle::~FileHandle() {
  reset();
}

void FileHandle::reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

FileHandle openFile(const std::filesystem::path& path, bool& readOnly) {
  // Only regular files: a pipe or a device would block or never end.
  readOnly = false;
  int cause = 0;
  int fd = files::openRegularFile(path, O_RDWR, cause);
  // Only a refusal of write access leads to a second try, read-only; a missing file, for instance,
  // fails at once. readOnly has meaning only when a handle is returned.
  if (fd < 0 && (cause == EACCES || cause == EROFS || cause == EPERM)) {
    fd = files::openRegularFile(path, O_RDONLY, cause);
    readOnly = true;
  }
  if (fd < 0)
    throw Error(Error::Causa::Sistema, path.string(),
                "cannot open " + path.string() + ": " +
                    (cause > 0 ? std::string(std::strerror(cause)) : files::systemErrorText(cause)),
                "", cause);
  return FileHandle(fd);
}

std::uint64_t fileSize(int fd, const std::filesystem::path& path) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) fail("examine", path);
  return static_cast<std::uint64_t>(st.st_size);
}

// May return less than n, but only when the file ends first, so callers must compare the count.
// Short reads and interrupted calls are continued.
std::size_t readAt(int fd, void* buf, std::size_t n, std::uint64_t offset, const std::filesystem::path& path) {
  auto* p = static_cast<char*>(buf);
  std::size_t done = 0;
  while (done < n) {
    ssize_t r = ::pread(fd, p + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      fail("read", path);
    }
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  return done;
}

void writeAt(int fd, const void* buf, std::size_t n, std::uint64_t offset, const std::filesystem::path& path) {
  writeAt2(fd, buf, n, nullptr, 0, offset, path);
}

void writeAt2(int fd, const void* a, std::size_t na, const void* b, std::size_t nb, std::uint64_t offset,
              const std::filesystem::path& path) {
  iovec iov[2] = {{const_cast<void*>(a), na}, {const_cast<void*>(b), nb}};
  // An empty second piece is left out, which lets writeAt pass a null pointer for it.
  int cnt = nb > 0 ? 2 : 1;
  std::size_t total = na + nb, done = 0;
  while (done < total) {
    files::contarLlamada();
    ssize_t w = ::pwritev(fd, iov, cnt, static_cast<off_t>(offset + done));
    if (w < 0) {
      if (errno == EINTR) continue;
      fail("write", path);
    }
    if (w == 0) {
      // A write of zero bytes sets no errno, so one is supplied for the message. Carrying on
      // instead could loop forever.
      errno = EIO;
      fail("write", path);
    }
    done += static_cast<std::size_t>(w);
    // Skip what was written in the pieces for the next round.
    std::size_t skip = static_cast<std::size_t>(w);
    // With pieces of 32 and 100 bytes and 40 written, the first is used up and the second moves on
    // by 8, leaving 92.
    for (int i = 0; i < cnt && skip > 0; ++i) {
      std::size_t s = std::min(skip, iov[i].iov_len);
      iov[i].iov_base = static_cast<char*>(iov[i].iov_base) + s;
      iov[i].iov_len -= s;
      skip -= s;
    }
  }
}

void truncateFile(int fd, std::uint64_t size, const std::filesystem::path& path) {
  files::contarLlamada();
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0) fail("truncate", path);
}

std::uint32_t getLE32(const unsigned char* p) {
  // Each byte is widened to unsigned before shifting; as a plain int, a top byte of 0x80 or more
  // would overflow at << 24.
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t getLE16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
void putLE32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void putLE16(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

// Uses the local date, in three bytes. The year counts from 1900, so 2024 is stored as 124.
void putToday(unsigned char* p) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  p[0] = static_cast<unsigned char>(tm.tm_year);  // years since 1900
  p[1] = static_cast<unsigned char>(tm.tm_mon + 1);
  p[2] = static_cast<unsigned char>(tm.tm_mday);
}

std::string companionName(const std::filesystem::path& table, std::string_view ext) {
  const std::string own = table.extension().string();
  // An extension without lower-case letters makes the new one upper case: "DATOS.DBF" with "mdx"
  // gives "DATOS.MDX", while "Datos.Dbf" gives "Datos.mdx". A table without an extension gets
  // lower case.
  const bool upper = !own.empty() && own.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos;
  std::string name = table.stem().string() + '.';
  for (char c : ext)
    name += static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                    : std::tolower(static_cast<unsigned char>(c)));
  return name;
}

std::filesystem::path companionPathFor(const std::filesystem::path& table, std::string_view ext) {
  const std::filesystem::path folder = table.parent_path();
  // A bare file name has an empty parent path, so the current folder is named explicitly for the
  // lookup.
  return paths::resolveNoCase(folder.empty() ? std::filesystem::path(".") : folder, companionName(table, ext));
}

}  // namespace vardes::dbf::detail
