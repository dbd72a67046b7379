#include "platform/staged_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <system_error>

#include "platform/errores.h"
#include "platform/files.h"
#include "platform/text.h"

namespace vardes::files {

namespace fs = std::filesystem;

std::function<void()> StagedFolder::afterStepForTest;

// ---------------------------------------------------------------------------
// Folders locked by their owner.

LockedFolder::LockedFolder(const fs::path& parent, const std::string& prefix) {
  for (int intento = 0; intento < 5 && fd_ < 0; ++intento) {
    std::string plantilla = (parent / (prefix + "XXXXXX")).string();
    contarLlamada();
    if (!::mkdtemp(plantilla.data())) {
      const int err = errno;
      throw ErrorArchivo(ErrorArchivo::Causa::Sistema, parent.string(),
                         "cannot create a folder in \"" + parent.string() + "\": " + std::strerror(err), "mkdtemp",
                         err);
    }
    const int fd = ::open(plantilla.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    // Another program's clean-up may have taken the new folder before it was
    // locked: then it is gone and a new one is made.
    if (fd >= 0 && ::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) {
      fd_ = fd;
      path_ = plantilla;
    } else if (fd >= 0) {
      ::close(fd);
    }
  }
  if (fd_ < 0)
    throw ErrorArchivo(ErrorArchivo::Causa::Sistema, parent.string(),
                       "cannot lock a folder in \"" + parent.string() + "\"", "flock", EAGAIN);
}

LockedFolder::~LockedFolder() {
  if (fd_ >= 0) ::close(fd_);
}

void removeAbandonedFolders(const fs::path& parent, const std::string& prefix,
                            const std::function<void(const fs::path&)>& antes) {
  std::error_code ec;
  std::vector<fs::path> candidatos;
  for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string nombre = it->path().filename().string();
    std::error_code e2;
    if (nombre.size() == prefix.size() + 6 && nombre.compare(0, prefix.size(), prefix) == 0 &&
        fs::is_directory(it->symlink_status(e2)))
      candidatos.push_back(it->path());
  }
  for (const fs::path& dir : candidatos) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat abierto {
    }, actual{};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &abierto) == 0 && ::lstat(dir.c_str(), &actual) == 0 &&
        abierto.st_ino == actual.st_ino && abierto.st_dev == actual.st_dev) {
      if (antes) antes(dir);
      std::error_code e3;
      contarLlamada();
      fs::remove_all(dir, e3);
    }
    ::close(fd);
  }
}

// ---------------------------------------------------------------------------
// The journal of a commit: one line per step, fields separated by tabs.
//   M <staged name> <target name> <1 when the old file was kept aside>
//   D <target name>      (removed; the old file kept aside)
// The old files are hard links in the sub-folder ".old" of the staging
// folder, so putting one back is a rename.

namespace {

constexpr const char* kPrefijo = ".staging-";
constexpr const char* kDiario = ".journal";
constexpr const char* kViejos = ".old";

struct Paso {
  bool mover = true;
  std::string origen, destino;
  bool viejo = false;
};

bool Existe(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0;
}

void DespuesDePaso() {
  if (StagedFolder::afterStepForTest) StagedFolder::afterStepForTest();
}

std::string TextoDiario(const std::vector<Paso>& pasos) {
  std::string t;
  for (const Paso& p : pasos)
    t += p.mover ? "M\t" + p.origen + "\t" + p.destino + "\t" + (p.viejo ? "1" : "0") + "\n" : "D\t" + p.destino + "\n";
  return t;
}

std::vector<Paso> LeerDiario(const fs::path& archivo) {
  std::vector<Paso> pasos;
  std::string bytes;
  if (!readFile(archivo, bytes)) return pasos;
  std::istringstream in(bytes);
  std::string linea;
  while (std::getline(in, linea)) {
    std::vector<std::string> c;
    std::size_t p = 0;
    for (std::size_t q; (q = linea.find('\t', p)) != std::string::npos; p = q + 1) c.push_back(linea.substr(p, q - p));
    c.push_back(linea.substr(p));
    if (c[0] == "M" && c.size() == 4)
      pasos.push_back({true, c[1], c[2], c[3] == "1"});
    else if (c[0] == "D" && c.size() == 2)
      pasos.push_back({false, {}, c[1], true});
  }
  return pasos;
}

// Carries the steps out; those done already are passed over. The Spanish
// reason of the first that fails, or empty.
std::string Aplicar(const fs::path& preparada, const fs::path& target, const std::vector<Paso>& pasos) {
  for (const Paso& p : pasos) {
    if (p.mover) {
      const fs::path origen = preparada / p.origen;
      if (!Existe(origen)) continue;
      contarLlamada();
      if (::rename(origen.c_str(), (target / p.destino).c_str()) != 0)
        return "no se puede poner \"" + p.destino + "\" en \"" + target.string() + "\": " + systemErrorText(errno);
    } else {
      contarLlamada();
      if (::unlink((target / p.destino).c_str()) != 0 && errno != ENOENT)
        return "no se puede quitar \"" + p.destino + "\" de \"" + target.string() + "\": " + systemErrorText(errno);
    }
    DespuesDePaso();
  }
  return {};
}

// Puts back what the steps changed; those not done are passed over.
void Deshacer(const fs::path& preparada, const fs::path& target, const std::vector<Paso>& pasos) {
  const fs::path viejos = preparada / kViejos;
  for (auto it = pasos.rbegin(); it != pasos.rend(); ++it) {
    const Paso& p = *it;
    const fs::path destino = target / p.destino, viejo = viejos / p.destino;
    if (p.mover && Existe(preparada / p.origen)) continue;  // not moved
    if (p.viejo ? Existe(viejo) : p.mover) {
      contarLlamada();
      if (p.viejo)
        ::rename(viejo.c_str(), destino.c_str());
      else
        ::unlink(destino.c_str());
    }
  }
}

// Completes (or, when that fails, undoes) the commit whose journal a dead
// program left in `preparada`.
void Recuperar(const fs::path& preparada, const fs::path& target) {
  const fs::path diario = preparada / kDiario;
  if (!Existe(diario)) return;
  const std::vector<Paso> pasos = LeerDiario(diario);
  if (!Aplicar(preparada, target, pasos).empty()) Deshacer(preparada, target, pasos);
}

fs::path Comprobada(fs::path target) {
  std::error_code ec;
  if (!fs::is_directory(target, ec))
    throw ErrorArchivo(ErrorArchivo::Causa::NoExiste, target.string(),
                       "folder \"" + target.string() + "\" does not exist", "");
  completePendingCommits(target);
  return target;
}

}  // namespace

void completePendingCommits(const fs::path& target) {
  removeAbandonedFolders(target, kPrefijo, [&](const fs::path& dir) { Recuperar(dir, target); });
}

StagedFolder::StagedFolder(fs::path target) : target_(Comprobada(std::move(target))), folder_(target_, kPrefijo) {}

StagedFolder::~StagedFolder() {
  std::error_code ec;
  fs::remove_all(path(), ec);
}

bool StagedFolder::commit(const std::vector<std::string>& alsoRemove, std::string* error) {
  auto fallo = [&](const std::string& texto) {
    if (error) *error = texto;
    std::error_code ec;
    fs::remove_all(path() / kViejos, ec);
    return false;
  };
  std::error_code ec;
  std::vector<std::string> preparados, enDestino;
  for (fs::directory_iterator it(path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    if (n != kViejos && n.rfind(kDiario, 0) != 0) preparados.push_back(n);
  }
  if (ec) return fallo("no se puede leer la carpeta \"" + path().string() + "\": " + systemErrorText(ec.value()));
  for (fs::directory_iterator it(target_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    if (n.rfind(kPrefijo, 0) != 0) enDestino.push_back(n);
  }
  if (ec) return fallo("no se puede leer la carpeta \"" + target_.string() + "\": " + systemErrorText(ec.value()));
  std::sort(preparados.begin(), preparados.end());

  // Each staged file replaces the target's file of that name in any letter
  // case (the first spelling found); the other spellings, and the names of
  // `alsoRemove`, are removed.
  std::vector<Paso> pasos;
  std::vector<std::string> quitar;
  for (const std::string& n : preparados) {
    std::string destino = n;
    for (const std::string& e : enDestino)
      if (text::equalsNoCase1252(e, n)) {
        destino = e;
        break;
      }
    pasos.push_back({true, n, destino, false});
    for (const std::string& e : enDestino)
      if (e != destino && text::equalsNoCase1252(e, n)) quitar.push_back(e);
  }
  for (const std::string& r : alsoRemove)
    for (const std::string& e : enDestino)
      if (text::equalsNoCase1252(e, r) &&
          std::none_of(pasos.begin(), pasos.end(), [&](const Paso& p) { return p.destino == e; }))
        quitar.push_back(e);
  std::sort(quitar.begin(), quitar.end());
  quitar.erase(std::unique(quitar.begin(), quitar.end()), quitar.end());
  for (const std::string& q : quitar) pasos.push_back({false, {}, q, true});

  // The old files kept aside, then the journal: from here on the commit is
  // carried out whole, by this program or by the next.
  const fs::path viejos = path() / kViejos;
  if (!fs::create_directory(viejos, ec) && ec)
    return fallo("no se puede escribir en \"" + path().string() + "\": " + systemErrorText(ec.value()));
  for (Paso& p : pasos) {
    const fs::path actual = target_ / p.destino;
    struct stat st {};
    if (::lstat(actual.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
      if (!p.mover) p.viejo = false;
      continue;
    }
    contarLlamada();
    if (::link(actual.c_str(), (viejos / p.destino).c_str()) != 0)
      return fallo("no se puede guardar \"" + p.destino + "\" mientras se reemplaza: " + systemErrorText(errno));
    p.viejo = true;
  }
  pasos.erase(std::remove_if(pasos.begin(), pasos.end(), [](const Paso& p) { return !p.mover && !p.viejo; }),
              pasos.end());
  std::string motivo;
  if (!writeFileAtomic(path() / kDiario, TextoDiario(pasos), &motivo)) return fallo(motivo);
  motivo = Aplicar(path(), target_, pasos);
  if (!motivo.empty()) Deshacer(path(), target_, pasos);
  contarLlamada();
  ::unlink((path() / kDiario).c_str());
  if (!motivo.empty()) return fallo(motivo);
  fs::remove_all(viejos, ec);
  return true;
}

}  // namespace vardes::files
