#pragma once
// Whole-file writes that never leave a half-written target, file copies that
// report failure, and whole-file reads that take only regular files of a
// bounded size.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vardes::files {

namespace fs = std::filesystem;

// Causes of a failure that are not system errors; any other cause is an errno
// value.
inline constexpr int ERROR_NO_REGULAR = -1001;        // a folder, pipe, device or socket
inline constexpr int ERROR_DEMASIADO_GRANDE = -1002;  // larger than the reader takes
inline constexpr int ERROR_SOLO_LECTURA = -1003;      // a read-only target

// The most any whole-file read takes unless its reader says otherwise.
inline constexpr std::uintmax_t LIMITE_LECTURA = std::uintmax_t{256} << 20;

// Writes `bytes` to a temporary file in the target's folder, checks every write,
// flushes it to disk and renames it over `target`. A target that is a symbolic
// link is written through: the file it names is replaced, in its own folder, and
// the link stays. A read-only target, or one in a folder the user may not write,
// is refused. Hidden temporary files that earlier writes into that folder left
// when they were killed (of any target: a data set, an export, a backup, a
// table) are removed first; those whose writer still runs stay. On failure the
// target is as it was, the temporary file is removed, and `error` (when given)
// says why.
// `cause` (when given) receives the cause: an errno value or one of the
// ERROR_* codes above (0 when the content was abandoned).
bool writeFileAtomic(const fs::path& target, std::string_view bytes, std::string* error = nullptr,
                     int* cause = nullptr);

// Same, for content produced piece by piece: `produce` appends to the buffer it
// is given and returns false to abandon the write (the target stays untouched).
bool writeFileAtomic(const fs::path& target, const std::function<bool(std::string&)>& produce,
                     std::string* error = nullptr, int* cause = nullptr);

// Same, for content a library writes to a file by its name: `produce` writes
// the file at the path it is given (the hidden temporary file, held for this
// writer like writeFileAtomic's) and returns false to abandon the write.
bool writeFileAtomicVia(const fs::path& target, const std::function<bool(const fs::path&)>& produce,
                        std::string* error = nullptr, int* cause = nullptr);

// A whole-file write in two steps, for files replaced together: prepare()
// writes and flushes the bytes to a temporary file beside the target (the
// target untouched, refused as writeFileAtomic refuses it); commit() renames
// it over the target. Several writes prepared first and committed one after
// another change nothing when any of them fails to prepare. An object
// destroyed before its commit removes its temporary file.
class PreparedWrite {
 public:
  PreparedWrite();
  ~PreparedWrite();
  PreparedWrite(const PreparedWrite&) = delete;
  PreparedWrite& operator=(const PreparedWrite&) = delete;
  bool prepare(const fs::path& target, std::string_view bytes, std::string* error = nullptr, int* cause = nullptr);
  bool commit(std::string* error = nullptr, int* cause = nullptr);

 private:
  struct Pending;
  std::unique_ptr<Pending> pending_;
};

// Removes the hidden temporary files that writes killed before their rename
// left in `folder` (".alum.dbf.tmp-XXXXXX"), of any target, without writing
// there. Those whose writer still runs are left alone.
void removeAbandonedTempsIn(const fs::path& folder);

// Whether writeFileAtomic could replace (or create) `target` now: not a
// folder, not read-only, in a folder that takes a new file. False with `error`
// and `cause` otherwise. Nothing is left behind.
bool checkWritable(const fs::path& target, std::string* error = nullptr, int* cause = nullptr);

// Exact byte copy of `from` over `to` through a temporary file and a rename:
// a failed copy leaves `to` as it was. With overwrite false an existing target
// is refused. `from` must be a regular file; `to` is treated as the target of
// writeFileAtomic. `cause`, when given, receives the cause of a failure as
// writeFileAtomic gives it.
bool copyFile(const fs::path& from, const fs::path& to, bool overwrite = true, std::string* error = nullptr,
              int* cause = nullptr);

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

// Whole regular file as bytes, refused before reading when it holds more than
// `limite` bytes. 0 when read; otherwise the cause (an errno value,
// ERROR_NO_REGULAR or ERROR_DEMASIADO_GRANDE), `bytes` unchanged and `error`
// saying why. A pipe or a device is refused without waiting on it.
int readFileLimited(const fs::path& path, std::string& bytes, std::uintmax_t limite, std::string* error = nullptr);

// The first `n` bytes of a regular file (all of it when it is shorter),
// refused as readFileLimited refuses it when the whole file holds more than
// `limite` bytes: 0 when read, else the cause, `error` saying why. For a
// reader that checks a header before it reads a large file whole.
int readFileHead(const fs::path& path, std::size_t n, std::uintmax_t limite, std::string& bytes,
                 std::string* error = nullptr);

// Same with the usual limit; false when it cannot be read.
bool readFile(const fs::path& path, std::string& bytes, std::string* error = nullptr);

// Opens an existing regular file with `flags` (O_RDONLY, O_RDWR) without
// blocking on a pipe: the descriptor, or -1 with `cause` an errno value or
// ERROR_NO_REGULAR.
int openRegularFile(const fs::path& path, int flags, int& cause);

// What a failed system call's errno (or one of the causes above) means, in
// Spanish (the C library speaks English): "permiso denegado", "es una
// carpeta", ... One text per cause.
std::string systemErrorText(int err);

// What tells one version of a file from another: whether it is there, its
// size, its modification time and its identity on disk (a file written anew
// through a rename is another file, even with the same size and time).
struct FileStamp {
  bool exists = false;
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::uint64_t device = 0, inode = 0;
  bool operator==(const FileStamp&) const = default;
};
// The stamp of `path` now (through a symbolic link, the file it names).
FileStamp stampOf(const fs::path& path);

// A hold on a folder for as long as the object lives: while one program holds
// a folder, another asking for the same folder is refused (held() false).
// Holds taken again by the same program share the first one. A folder that
// cannot be opened, or a file system without such holds, refuses no one.
class FolderLock {
 public:
  explicit FolderLock(const fs::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return held_; }

 private:
  std::string key_;
  bool held_ = true;
  bool counted_ = false;
};

// For trials of writes cut short: every system call of this layer that
// changes a file or a folder (making, writing, flushing, renaming, linking or
// removing a file, flushing a folder) is counted first, in the whole process.
// With a limit set, the process kills itself (SIGKILL) at the call of that
// number, before making it: as a program killed at that moment. The limit is
// set here or, for a whole program, by the environment variable
// VARDES_MATAR_EN_LLAMADA; 0 sets none.
void matarEnLlamada(long n);
long llamadasDeEscritura();
// Counts a call of another layer that changes a file or a folder (a table's
// rows written in place, a file of a set renamed into place), as this layer
// counts its own, so that a trial's kill may fall on it too.
void contarLlamada();

}  // namespace vardes::files
