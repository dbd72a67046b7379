#pragma once
// Positioned reads and writes on a file descriptor, with errors as dbf::Error,
// and the bytes and file names the table's files share.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vardes::dbf::detail {

// An open file descriptor, closed with its owner.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(FileHandle&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  FileHandle& operator=(FileHandle&& o) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle();

  int fd() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void reset();

 private:
  int fd_ = -1;
};

// Opens read-write, or read-only when the file allows no writing. Throws Error.
FileHandle openFile(const std::filesystem::path& path, bool& readOnly);
std::uint64_t fileSize(int fd, const std::filesystem::path& path);
// Reads up to n bytes at offset; returns how many were read (fewer only at the end).
std::size_t readAt(int fd, void* buf, std::size_t n, std::uint64_t offset, const std::filesystem::path& path);
void writeAt(int fd, const void* buf, std::size_t n, std::uint64_t offset, const std::filesystem::path& path);
// Two pieces written at one offset with one call.
void writeAt2(int fd, const void* a, std::size_t na, const void* b, std::size_t nb, std::uint64_t offset,
              const std::filesystem::path& path);
void truncateFile(int fd, std::uint64_t size, const std::filesystem::path& path);

std::uint32_t getLE32(const unsigned char* p);
std::uint16_t getLE16(const unsigned char* p);
void putLE32(unsigned char* p, std::uint32_t v);
void putLE16(unsigned char* p, std::uint16_t v);
// Three bytes: today's year - 1900, month, day.
void putToday(unsigned char* p);

// The name of a file that goes with a table: the table's stem and extension
// `ext` ("DBT", "MDX"), in upper case beside an upper-case extension (".DBF"),
// else in lower case.
std::string companionName(const std::filesystem::path& table, std::string_view ext);
// That file beside the table, an existing one of any letter case found first.
std::filesystem::path companionPathFor(const std::filesystem::path& table, std::string_view ext);

}  // namespace vardes::dbf::detail
