#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iterator>
#include <vector>

namespace vardes::files {

std::string systemErrorText(int err) {
    switch (err) {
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

void setError(std::string* error, const std::string& what, const fs::path& path, int err) {
    if (!error) return;
    *error = what + " \"" + path.string() + "\"";
    if (err) *error += ": " + systemErrorText(err);
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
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

// A temporary file beside the target; removed on destruction unless committed.
class TempFile {
public:
    explicit TempFile(const fs::path& target) : flush_(flushed(target)) {
        fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
        std::string tmpl = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
        fd_ = ::mkstemp(tmpl.data());
        if (fd_ >= 0) {
            path_ = tmpl;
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
            ::fchmod(fd_, mode);
        }
    }
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    int fd() const { return fd_; }
    const fs::path& path() const { return path_; }
    // Flushes to disk and closes; false on any failure.
    bool finish() {
        bool ok = !flush_ || ::fsync(fd_) == 0;
        ok = (::close(fd_) == 0) && ok;
        fd_ = -1;
        return ok;
    }
    void committed() { path_.clear(); }
    bool flush() const { return flush_; }

private:
    bool flush_;
    int fd_ = -1;
    fs::path path_;
};

void syncFolder(const fs::path& target) {
    fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// Moves a finished temporary file to the target: replacing it, or refusing an
// existing one atomically (link fails when the name exists).
bool commit(TempFile& tmp, const fs::path& target, bool overwrite, std::string* error) {
    if (overwrite) {
        if (::rename(tmp.path().c_str(), target.c_str()) != 0) {
            setError(error, "No se puede reemplazar", target, errno);
            return false;
        }
        tmp.committed();
    } else {
        if (::link(tmp.path().c_str(), target.c_str()) != 0) {
            setError(error, errno == EEXIST ? "Ya existe el archivo" : "No se puede crear", target,
                     errno == EEXIST ? 0 : errno);
            return false;
        }
    }
    if (tmp.flush()) syncFolder(target);
    return true;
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

bool writeFileAtomic(const fs::path& target, const std::function<bool(std::string&)>& produce,
                     std::string* error) {
    std::string bytes;
    if (!produce(bytes)) {
        setError(error, "Escritura abandonada de", target, 0);
        return false;
    }
    return writeFileAtomic(target, bytes, error);
}

bool writeFileAtomic(const fs::path& target, std::string_view bytes, std::string* error) {
    TempFile tmp(target);
    if (tmp.fd() < 0) {
        setError(error, "No se puede crear un archivo temporal para", target, errno);
        return false;
    }
    if (!writeAll(tmp.fd(), bytes.data(), bytes.size()) || !tmp.finish()) {
        setError(error, "No se puede escribir", target, errno);
        return false;
    }
    return commit(tmp, target, true, error);
}

bool copyFile(const fs::path& from, const fs::path& to, bool overwrite, std::string* error) {
    int in = ::open(from.c_str(), O_RDONLY);
    if (in < 0) {
        setError(error, "No se puede abrir", from, errno);
        return false;
    }
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        setError(error, "No es un archivo normal:", from, 0);
        ::close(in);
        return false;
    }
    if (!overwrite && ::access(to.c_str(), F_OK) == 0) {
        setError(error, "Ya existe el archivo", to, 0);
        ::close(in);
        return false;
    }
    TempFile tmp(to);
    if (tmp.fd() < 0) {
        setError(error, "No se puede crear un archivo temporal para", to, errno);
        ::close(in);
        return false;
    }
    char buf[1 << 16];
    bool ok = true;
    int err = 0;
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) { ok = false; err = errno; break; }
        if (n == 0) break;
        if (!writeAll(tmp.fd(), buf, static_cast<std::size_t>(n))) { ok = false; err = errno; break; }
    }
    ::close(in);
    if (!ok || !tmp.finish()) {
        setError(error, "No se puede copiar a", to, err ? err : errno);
        return false;
    }
    return commit(tmp, to, overwrite, error);
}

bool readFile(const fs::path& path, std::string& bytes, std::string* error) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        setError(error, "No se puede abrir", path, errno);
        return false;
    }
    std::string out;
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            setError(error, "No se puede leer", path, errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    bytes = std::move(out);
    return true;
}

}  // namespace vardes::files
