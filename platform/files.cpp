#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>

namespace vardes::files {

namespace {

std::atomic<long>& limiteLlamadas() {
  static std::atomic<long> limite{[] {
    const char* v = std::getenv("VARDES_MATAR_EN_LLAMADA");
    return v ? std::atol(v) : 0L;
  }()};
  return limite;
}

std::atomic<long> llamadas{0};

// Counts a system call that changes the disk, and kills the process at the
// limit, before the call is made.
void llamada() {
  const long n = ++llamadas;
  if (n == limiteLlamadas().load()) ::kill(::getpid(), SIGKILL);
}

}  // namespace

void matarEnLlamada(long n) {
  limiteLlamadas() = n;
  llamadas = 0;
}

long llamadasDeEscritura() {
  return llamadas.load();
}

void contarLlamada() {
  llamada();
}

std::string systemErrorText(int err) {
  switch (err) {
    case ERROR_NO_REGULAR:
      return "no es un archivo normal";
    case ERROR_DEMASIADO_GRANDE:
      return "es demasiado grande";
    case ERROR_SOLO_LECTURA:
      return "es de solo lectura";
    case EACCES:
    case EPERM:
      return "permiso denegado";
    case ENOENT:
      return "no existe";
    case ENOTDIR:
      return "una parte de la ruta no es una carpeta";
    case EISDIR:
      return "es una carpeta";
    case EROFS:
      return "sistema de archivos de solo lectura";
    case ENOSPC:
    case EDQUOT:
      return "no queda espacio";
    case EMFILE:
    case ENFILE:
      return "demasiados archivos abiertos";
    case EIO:
      return "error de entrada y salida";
    case ELOOP:
      return "demasiados enlaces simbólicos";
    case ENAMETOOLONG:
      return "nombre demasiado largo";
    default:
      return "error del sistema " + std::to_string(err);
  }
}

namespace {

// The folders of the live UnsyncedFolder objects (absolute, normalised).
std::vector<fs::path>& unsyncedFolders() {
  static std::vector<fs::path> folders;
  return folders;
}

fs::path normalised(const fs::path& p) {
  std::error_code ec;
  fs::path a = fs::absolute(p, ec);
  return (ec ? p : a).lexically_normal();
}

// Whether a write to `target` is flushed to disk.
bool flushed(const fs::path& target) {
  const auto& folders = unsyncedFolders();
  if (folders.empty()) return true;
  const fs::path t = normalised(target);
  for (const fs::path& f : folders) {
    const fs::path rel = t.lexically_relative(f);
    if (!rel.empty() && *rel.begin() != "..") return false;
  }
  return true;
}

// Records a failure: its cause, and the text "<what> "<path>": <cause>".
void setError(std::string* error, int* cause, const std::string& what, const fs::path& path, int err) {
  if (cause) *cause = err;
  if (!error) return;
  *error = what + " \"" + path.string() + "\"";
  if (err) *error += ": " + systemErrorText(err);
}

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    llamada();
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

fs::path folderOf(const fs::path& p) {
  return p.has_parent_path() ? p.parent_path() : fs::path(".");
}

// The file a path names once its symbolic links are followed (a link that
// names a missing file gives that file's path). The path itself when it is no
// link, or when the links loop (the write then fails on it).
fs::path followLinks(const fs::path& target) {
  fs::path p = target;
  for (int i = 0; i < 40; ++i) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
    fs::path next = fs::read_symlink(p, ec);
    if (ec) return p;
    p = next.is_absolute() ? next : folderOf(p) / next;
  }
  return target;
}

// Why an existing target may not be replaced, or 0: a folder, a file without
// any write permission (read-only), or one the user may not write.
int refusalOf(const fs::path& target) {
  struct stat st;
  if (::stat(target.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return ERROR_NO_REGULAR;
  if ((st.st_mode & 0222) == 0) return ERROR_SOLO_LECTURA;
  if (::access(target.c_str(), W_OK) != 0) return errno;
  return 0;
}

// The prefix of the hidden temporary files of `target` in its folder.
std::string tempPrefix(const fs::path& target) {
  return "." + target.filename().string() + ".tmp-";
}

// Removes the temporary files in `folder` whose names `isTemp` takes and whose
// writer is gone: a writer holds a lock on its temporary file until it ends,
// so a file whose lock can be taken was left by a write that was killed.
void removeAbandoned(const fs::path& folder, const std::function<bool(const std::string&)>& isTemp) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!isTemp(name)) continue;
    int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat abierto, actual;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &abierto) == 0 && S_ISREG(abierto.st_mode) &&
        ::lstat(it->path().c_str(), &actual) == 0 && abierto.st_ino == actual.st_ino &&
        abierto.st_dev == actual.st_dev) {
      llamada();
      ::unlink(it->path().c_str());
    }
    ::close(fd);
  }
}

// A hidden temporary file of a whole-file write, of any target:
// ".<target>.tmp-XXXXXX".
bool isTempName(const std::string& name) {
  static const std::string marca = ".tmp-";
  return name.size() > marca.size() + 7 && name[0] == '.' &&
         name.compare(name.size() - 6 - marca.size(), marca.size(), marca) == 0;
}

// A temporary file beside the target, locked while it lives; removed on
// destruction unless committed.
class TempFile {
 public:
  explicit TempFile(const fs::path& target) : flush_(flushed(target)) {
    // What writes killed before their rename left in the folder, whatever
    // they wrote (a save, an export, a backup, a table), goes with the next
    // write there; those whose writer still runs stay.
    removeAbandoned(folderOf(target), isTempName);
    for (int intento = 0; intento < 5 && fd_ < 0; ++intento) {
      std::string tmpl = (folderOf(target) / (tempPrefix(target) + "XXXXXX")).string();
      llamada();
      int fd = ::mkstemp(tmpl.data());
      if (fd < 0) return;
      struct stat st;
      // Another writer's clean-up may have taken the new file before it
      // was locked: then it is gone and a new one is made.
      if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
        ::close(fd);
        errno = EAGAIN;
        continue;
      }
      fd_ = fd;
      path_ = tmpl;
    }
    if (fd_ < 0) return;
    // mkstemp makes the file private; give it the target's mode, or the usual one.
    struct stat st;
    mode_t mode = 0644;
    if (::stat(target.c_str(), &st) == 0) {
      mode = st.st_mode & 07777;
    } else {
      mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    llamada();
    ::fchmod(fd_, mode);
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) {
      llamada();
      ::unlink(path_.c_str());
    }
  }
  int fd() const { return fd_; }
  const fs::path& path() const { return path_; }
  // Flushes to disk; false on failure. The file stays open (and locked)
  // until it is renamed.
  bool finish() {
    if (!flush_) return true;
    llamada();
    return ::fsync(fd_) == 0;
  }
  bool flush() const { return flush_; }
  void committed() {
    path_.clear();
    ::close(fd_);
    fd_ = -1;
  }

 private:
  bool flush_;
  int fd_ = -1;
  fs::path path_;
};

void syncFolder(const fs::path& target) {
  int dfd = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    llamada();
    ::fsync(dfd);
    ::close(dfd);
  }
}

// Moves a finished temporary file to the target: replacing it, or refusing an
// existing one atomically (link fails when the name exists).
bool commit(TempFile& tmp, const fs::path& target, bool overwrite, std::string* error, int* cause) {
  llamada();
  if (overwrite) {
    if (::rename(tmp.path().c_str(), target.c_str()) != 0) {
      setError(error, cause, "No se puede reemplazar", target, errno);
      return false;
    }
    tmp.committed();
  } else {
    if (::link(tmp.path().c_str(), target.c_str()) != 0) {
      const int err = errno;
      if (err == EEXIST)
        setError(error, cause, "Ya existe el archivo", target, 0);
      else
        setError(error, cause, "No se puede crear", target, err);
      if (cause && err == EEXIST) *cause = EEXIST;
      return false;
    }
  }
  if (tmp.flush()) syncFolder(target);
  return true;
}

// The file a write replaces, links followed, when it may be replaced; else
// false with the reason.
bool writableTarget(const fs::path& target, fs::path& real, std::string* error, int* cause) {
  real = followLinks(target);
  if (int err = refusalOf(real)) {
    setError(error, cause, "No se puede escribir", target, err);
    return false;
  }
  return true;
}

// Appends what `fd` holds to `out` until its end or until `out` holds more
// than `stopAfter` bytes: 0, or the errno of a failed read.
int readUntil(int fd, std::string& out, std::uintmax_t stopAfter) {
  char buf[1 << 16];
  while (out.size() <= stopAfter) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace

UnsyncedFolder::UnsyncedFolder(const fs::path& folder) : folder_(normalised(folder)) {
  unsyncedFolders().push_back(folder_);
}

UnsyncedFolder::~UnsyncedFolder() {
  auto& folders = unsyncedFolders();
  for (auto it = folders.rbegin(); it != folders.rend(); ++it)
    if (*it == folder_) {
      folders.erase(std::next(it).base());
      break;
    }
}

void removeAbandonedTempsIn(const fs::path& folder) {
  removeAbandoned(folder, isTempName);
}

bool checkWritable(const fs::path& target, std::string* error, int* cause) {
  fs::path real;
  if (!writableTarget(target, real, error, cause)) return false;
  std::string prueba = (folderOf(real) / (tempPrefix(real) + "XXXXXX")).string();
  const int fd = ::mkstemp(prueba.data());
  if (fd < 0) {
    setError(error, cause, "No se puede escribir en la carpeta de", target, errno);
    return false;
  }
  ::close(fd);
  ::unlink(prueba.c_str());
  return true;
}

bool writeFileAtomic(const fs::path& target, const std::function<bool(std::string&)>& produce, std::string* error,
                     int* cause) {
  std::string bytes;
  if (!produce(bytes)) {
    setError(error, cause, "Escritura abandonada de", target, 0);
    return false;
  }
  return writeFileAtomic(target, bytes, error, cause);
}

namespace {

// Writes `target` (links followed) through a temporary file beside it, which
// `fill` writes and flushes: 0 when done, kAbandonada when the content was
// abandoned, else the errno of the failure. The target changes only when all
// went well.
constexpr int kAbandonada = -1;
bool writeThroughTemp(const fs::path& target, std::string* error, int* cause,
                      const std::function<int(TempFile&)>& fill) {
  fs::path real;
  if (!writableTarget(target, real, error, cause)) return false;
  TempFile tmp(real);
  if (tmp.fd() < 0) {
    setError(error, cause, "No se puede escribir en la carpeta de", target, errno);
    return false;
  }
  if (const int r = fill(tmp); r != 0) {
    if (r == kAbandonada)
      setError(error, cause, "Escritura abandonada de", target, 0);
    else
      setError(error, cause, "No se puede escribir", target, r);
    return false;
  }
  return commit(tmp, real, true, error, cause);
}

int errnoOrIo() {
  return errno != 0 ? errno : EIO;
}

}  // namespace

bool writeFileAtomic(const fs::path& target, std::string_view bytes, std::string* error, int* cause) {
  return writeThroughTemp(target, error, cause, [&](TempFile& tmp) {
    return writeAll(tmp.fd(), bytes.data(), bytes.size()) && tmp.finish() ? 0 : errnoOrIo();
  });
}

bool writeFileAtomicVia(const fs::path& target, const std::function<bool(const fs::path&)>& produce, std::string* error,
                        int* cause) {
  return writeThroughTemp(target, error, cause, [&](TempFile& tmp) {
    if (!produce(tmp.path())) return kAbandonada;
    if (!tmp.flush()) return 0;
    // The producer may have put a new file in the temporary one's place: what
    // is flushed is the file now there.
    const int fd = ::open(tmp.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) llamada();
    const bool escrito = fd >= 0 && ::fsync(fd) == 0;
    const int err = escrito ? 0 : errnoOrIo();
    if (fd >= 0) ::close(fd);
    return err;
  });
}

int openRegularFile(const fs::path& path, int flags, int& cause) {
  // Without O_NONBLOCK, opening a pipe waits for a writer that may never come.
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    cause = errno;
    return -1;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    cause = errno;
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    cause = S_ISDIR(st.st_mode) ? EISDIR : ERROR_NO_REGULAR;
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  cause = 0;
  return fd;
}

bool copyFile(const fs::path& from, const fs::path& to, bool overwrite, std::string* error, int* causa) {
  int cause = 0;
  int in = openRegularFile(from, O_RDONLY, cause);
  if (in < 0) {
    setError(error, causa, "No se puede abrir", from, cause);
    return false;
  }
  if (!overwrite && ::access(to.c_str(), F_OK) == 0) {
    setError(error, causa, "Ya existe el archivo", to, 0);
    ::close(in);
    return false;
  }
  fs::path real;
  if (!writableTarget(to, real, error, causa)) {
    ::close(in);
    return false;
  }
  TempFile tmp(real);
  if (tmp.fd() < 0) {
    setError(error, causa, "No se puede escribir en la carpeta de", to, errno);
    ::close(in);
    return false;
  }
  char buf[1 << 16];
  bool ok = true;
  int err = 0;
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      err = errno;
      break;
    }
    if (n == 0) break;
    if (!writeAll(tmp.fd(), buf, static_cast<std::size_t>(n))) {
      ok = false;
      err = errno;
      break;
    }
  }
  ::close(in);
  if (!ok || !tmp.finish()) {
    setError(error, causa, "No se puede copiar a", to, err ? err : errno);
    return false;
  }
  return commit(tmp, real, overwrite, error, causa);
}

namespace {

// Opens a regular file for reading and checks its size against `limite`: the
// descriptor (with its size in `tam`), or -1 with the cause set and reported.
int openForReading(const fs::path& path, std::uintmax_t limite, std::uintmax_t& tam, int& cause, std::string* error) {
  int fd = openRegularFile(path, O_RDONLY, cause);
  if (fd < 0) {
    setError(error, nullptr, "No se puede abrir", path, cause);
    return -1;
  }
  struct stat st {};
  tam = ::fstat(fd, &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
  if (tam > limite) {
    ::close(fd);
    cause = ERROR_DEMASIADO_GRANDE;
    setError(error, nullptr, "No se puede leer", path, cause);
    return -1;
  }
  return fd;
}

}  // namespace

int readFileLimited(const fs::path& path, std::string& bytes, std::uintmax_t limite, std::string* error) {
  int cause = 0;
  std::uintmax_t tam = 0;
  const int fd = openForReading(path, limite, tam, cause, error);
  if (fd < 0) return cause;
  std::string out;
  out.reserve(static_cast<std::size_t>(tam));
  cause = readUntil(fd, out, limite);
  ::close(fd);
  // A file that grows while it is read is held to the same limit.
  if (cause == 0 && out.size() > limite) cause = ERROR_DEMASIADO_GRANDE;
  if (cause != 0) {
    setError(error, nullptr, "No se puede leer", path, cause);
    return cause;
  }
  bytes = std::move(out);
  return 0;
}

int readFileHead(const fs::path& path, std::size_t n, std::uintmax_t limite, std::string& bytes, std::string* error) {
  int cause = 0;
  std::uintmax_t tam = 0;
  const int fd = openForReading(path, limite, tam, cause, error);
  if (fd < 0) return cause;
  std::string out;
  cause = n == 0 ? 0 : readUntil(fd, out, n - 1);
  ::close(fd);
  if (cause != 0) {
    setError(error, nullptr, "No se puede leer", path, cause);
    return cause;
  }
  if (out.size() > n) out.resize(n);
  bytes = std::move(out);
  return 0;
}

bool readFile(const fs::path& path, std::string& bytes, std::string* error) {
  return readFileLimited(path, bytes, LIMITE_LECTURA, error) == 0;
}

FileStamp stampOf(const fs::path& path) {
  FileStamp s;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return s;
  s.exists = true;
  s.size = static_cast<std::uint64_t>(st.st_size);
  s.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  s.device = static_cast<std::uint64_t>(st.st_dev);
  s.inode = static_cast<std::uint64_t>(st.st_ino);
  return s;
}

namespace {

// The folders this program holds: the descriptor that keeps each hold, and
// how many FolderLock objects share it.
struct HoldOfFolder {
  int fd = -1;
  int count = 0;
};
std::mutex& holdsMutex() {
  static std::mutex m;
  return m;
}
std::map<std::string, HoldOfFolder>& holds() {
  static std::map<std::string, HoldOfFolder> h;
  return h;
}

}  // namespace

FolderLock::FolderLock(const fs::path& folder) {
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(folder, ec);
  key_ = (ec ? folder : real).string();
  std::lock_guard<std::mutex> lock(holdsMutex());
  auto it = holds().find(key_);
  if (it != holds().end()) {
    ++it->second.count;
    counted_ = true;
    return;
  }
  const int fd = ::open(key_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    held_ = errno != EWOULDBLOCK;
    ::close(fd);
    return;
  }
  holds()[key_] = {fd, 1};
  counted_ = true;
}

FolderLock::~FolderLock() {
  if (!counted_) return;
  std::lock_guard<std::mutex> lock(holdsMutex());
  auto it = holds().find(key_);
  if (it == holds().end() || --it->second.count > 0) return;
  ::close(it->second.fd);
  holds().erase(it);
}

// ---------------------------------------------------------------- two-step writes

struct PreparedWrite::Pending {
  explicit Pending(const fs::path& real) : target(real), tmp(real) {}
  fs::path target;  // the file replaced, links followed
  TempFile tmp;
};

PreparedWrite::PreparedWrite() = default;
PreparedWrite::~PreparedWrite() = default;

bool PreparedWrite::prepare(const fs::path& target, std::string_view bytes, std::string* error, int* cause) {
  pending_.reset();
  fs::path real;
  if (!writableTarget(target, real, error, cause)) return false;
  auto p = std::make_unique<Pending>(real);
  if (p->tmp.fd() < 0) {
    setError(error, cause, "No se puede escribir en la carpeta de", target, errno);
    return false;
  }
  if (!writeAll(p->tmp.fd(), bytes.data(), bytes.size()) || !p->tmp.finish()) {
    setError(error, cause, "No se puede escribir", target, errno);
    return false;
  }
  pending_ = std::move(p);
  return true;
}

bool PreparedWrite::commit(std::string* error, int* cause) {
  if (!pending_) {
    setError(error, cause, "Escritura abandonada de", fs::path(), 0);
    return false;
  }
  const bool ok = files::commit(pending_->tmp, pending_->target, true, error, cause);
  pending_.reset();
  return ok;
}

}  // namespace vardes::files
