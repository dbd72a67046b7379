#include "launcher/descarga.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <memory>

#include "launcher/red.h"
#include "platform/paths.h"

namespace vardes::lanzador {

namespace fs = std::filesystem;

std::function<void(const fs::path&)> antesDelBloqueoParaPruebas;

namespace {

constexpr const char* kMarcaDescarga = ".descarga-";

// Whether a name is that of a file being received: "." + name + ".descarga-"
// and six characters.
bool EsDescarga(const std::string& nombre) {
  const std::size_t marca = nombre.rfind(kMarcaDescarga);
  return nombre.size() > 1 && nombre[0] == '.' && marca != std::string::npos && marca > 1 &&
         nombre.size() == marca + std::char_traits<char>::length(kMarcaDescarga) + 6;
}

// The file being received, beside its final place and hidden by its name;
// removed unless it was moved into place. While it is received it is locked
// (a launcher killed meanwhile leaves it unlocked, and the next one sweeps it
// away) and not executable: only the whole installer, moved into place, is.
class ArchivoTemporal {
 public:
  explicit ArchivoTemporal(const fs::path& destino) {
    for (int intento = 0; intento < 5 && fd_ < 0; ++intento) {
      std::string plantilla =
          (destino.parent_path() / ("." + destino.filename().string() + kMarcaDescarga + "XXXXXX")).string();
      const int fd = ::mkstemp(plantilla.data());
      if (fd < 0) return;
      if (antesDelBloqueoParaPruebas) antesDelBloqueoParaPruebas(plantilla);
      // Another launcher's sweep may take the new file before it is locked:
      // then it is gone, and another is made.
      struct stat st {};
      if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) {
        fd_ = fd;
        ruta_ = plantilla;
      } else {
        ::close(fd);
      }
    }
  }
  ~ArchivoTemporal() {
    if (fd_ >= 0) ::close(fd_);
    if (!ruta_.empty()) ::unlink(ruta_.c_str());
  }
  ArchivoTemporal(const ArchivoTemporal&) = delete;
  ArchivoTemporal& operator=(const ArchivoTemporal&) = delete;

  bool abierto() const { return fd_ >= 0; }

  bool Escribir(const char* datos, size_t n) {
    while (n > 0) {
      const ssize_t hecho = ::write(fd_, datos, n);
      if (hecho < 0 && errno == EINTR) continue;
      if (hecho <= 0) return false;
      datos += hecho;
      n -= static_cast<size_t>(hecho);
    }
    return true;
  }

  // Makes the file executable, flushes it to disk and closes it; the size on
  // disk, or -1 on failure.
  long long Cerrar() {
    struct stat st {};
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    const bool bien = ::fchmod(fd_, 0777 & ~mascara) == 0 && ::fsync(fd_) == 0 && ::fstat(fd_, &st) == 0;
    const bool cerrado = ::close(fd_) == 0;
    fd_ = -1;
    return bien && cerrado ? static_cast<long long>(st.st_size) : -1;
  }

  bool MoverA(const fs::path& destino) {
    if (::rename(ruta_.c_str(), destino.c_str()) != 0) return false;
    ruta_.clear();
    return true;
  }

 private:
  int fd_ = -1;
  fs::path ruta_;
};

// The SHA-256 of the bytes received, computed as they arrive.
class Suma {
 public:
  Suma() : ctx_(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
    if (ctx_ && EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr) != 1) ctx_.reset();
  }
  void Anadir(const char* datos, size_t n) {
    if (ctx_ && EVP_DigestUpdate(ctx_.get(), datos, n) != 1) ctx_.reset();
  }
  // In lower-case hexadecimal; empty when it could not be computed.
  std::string Hexadecimal() {
    unsigned char suma[EVP_MAX_MD_SIZE];
    unsigned int largo = 0;
    if (!ctx_ || EVP_DigestFinal_ex(ctx_.get(), suma, &largo) != 1) return "";
    static const char cifras[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < largo; ++i) {
      hex += cifras[suma[i] >> 4];
      hex += cifras[suma[i] & 0xF];
    }
    return hex;
  }

 private:
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx_;
};

struct Transferencia {
  ArchivoTemporal* archivo = nullptr;
  const AvisoDescarga* aviso = nullptr;
  Suma* suma = nullptr;
  long long recibidos = 0;
};

size_t EscribirTrozo(char* datos, size_t tamano, size_t cuantos, void* destino) {
  auto* t = static_cast<Transferencia*>(destino);
  const size_t n = tamano * cuantos;
  if (!t->archivo->Escribir(datos, n)) return 0;
  t->suma->Anadir(datos, n);
  t->recibidos += static_cast<long long>(n);
  return n;
}

int AvisarProgreso(void* destino, curl_off_t total, curl_off_t recibido, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transferencia*>(destino);
  if (!*t->aviso) return 0;
  const long long tamano = total > 0 ? static_cast<long long>(total) : -1;
  return (*t->aviso)(static_cast<long long>(recibido), tamano) ? 0 : 1;
}

bool NombreSimple(const std::string& nombre) {
  return !nombre.empty() && nombre != "." && nombre != ".." && nombre.find('/') == std::string::npos;
}

// Runs the transfer into `t`; libcurl's result code.
CURLcode Transferir(const AjustesFtp& a, const std::string& nombre, Transferencia& t, long long& anunciado) {
  IniciarRed();
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
  CURL* c = curl.get();
  if (!c) return CURLE_FAILED_INIT;
  char* escapado = curl_easy_escape(c, nombre.c_str(), static_cast<int>(nombre.size()));
  // A path after the host is relative to the folder where the login starts.
  const std::string url = "ftp://" + a.servidor + ":" + std::to_string(a.puerto) + "/" + (escapado ? escapado : "");
  curl_free(escapado);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(c, CURLOPT_USERNAME, a.usuario.c_str());
  curl_easy_setopt(c, CURLOPT_PASSWORD, a.clave.c_str());
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, a.segundosEspera);
  curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, a.segundosEspera);
  // A transfer that stalls for the whole wait counts as a server that stopped answering.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, a.segundosEspera);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, EscribirTrozo);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, AvisarProgreso);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  const CURLcode codigo = curl_easy_perform(c);
  curl_off_t tamano = -1;
  curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &tamano);
  anunciado = tamano >= 0 ? static_cast<long long>(tamano) : -1;
  return codigo;
}

// Why a finished transfer cannot be used; empty when the file is shown whole.
// A failure of the network says itself; a transfer that ended early says how
// much came of what was announced; a file that cannot be shown whole (no size
// from the server or the version page, no SHA-256) is not taken.
std::string Juzgar(const Descarga& d, CURLcode codigo, const Esperado& e, const std::string& suma) {
  if (codigo != CURLE_OK && codigo != CURLE_PARTIAL_FILE) return MotivoRed(codigo);
  const std::string recibidos = std::to_string(d.recibidos);
  if (d.tamanoAnunciado >= 0 && d.recibidos != d.tamanoAnunciado)
    return "la descarga quedó incompleta: llegaron " + recibidos + " de " + std::to_string(d.tamanoAnunciado) +
           " bytes";
  if (e.tamano >= 0 && d.recibidos != e.tamano)
    return "llegaron " + recibidos + " bytes y la página de versiones anuncia " + std::to_string(e.tamano);
  if (codigo != CURLE_OK) return MotivoRed(codigo);
  if (d.recibidos == 0) return "el archivo del servidor está vacío";
  if (!e.sha256.empty() && suma != e.sha256)
    return "el archivo recibido no coincide con la suma SHA-256 que publica la página de versiones";
  if (d.tamanoAnunciado < 0 && e.tamano < 0 && e.sha256.empty())
    return "ni el servidor ni la página de versiones dan el tamaño del archivo, así que no se puede comprobar que "
           "llegó entero; no se ha iniciado";
  return "";
}

}  // namespace

int BarrerDescargasAbandonadas(const fs::path& carpeta) {
  int barridos = 0;
  std::error_code ec;
  for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
    const std::string nombre = it->path().filename().string();
    if (!EsDescarga(nombre) || !it->is_regular_file(ec)) continue;
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    // A download going on holds the lock: its file stays.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(it->path().c_str()) == 0) ++barridos;
    ::close(fd);
  }
  return barridos;
}

Descarga DescargarActualizacion(const AjustesFtp& ajustes, const std::string& nombre, const fs::path& carpeta,
                                const AvisoDescarga& aviso, const Esperado& esperado) {
  Descarga d;
  if (!ajustes.configurado()) {
    d.motivo = "no se ha indicado el servidor de actualizaciones";
    return d;
  }
  if (!NombreSimple(nombre)) {
    d.motivo = "el nombre del archivo no es válido";
    return d;
  }
  const fs::path destino = paths::resolveNoCase(carpeta, nombre);
  BarrerDescargasAbandonadas(carpeta);
  ArchivoTemporal temporal(destino);
  if (!temporal.abierto()) {
    d.motivo = "no se puede escribir en la carpeta \"" + carpeta.string() + "\"";
    return d;
  }
  Suma suma;
  Transferencia t{&temporal, &aviso, &suma, 0};
  const CURLcode codigo = Transferir(ajustes, nombre, t, d.tamanoAnunciado);
  d.recibidos = t.recibidos;
  d.motivo = Juzgar(d, codigo, esperado, suma.Hexadecimal());
  if (!d.motivo.empty()) return d;
  if (temporal.Cerrar() != d.recibidos) {
    d.motivo = "no se pudo escribir el archivo en el disco";
    return d;
  }
  if (!temporal.MoverA(destino)) {
    d.motivo = "no se pudo poner el archivo en \"" + destino.string() + "\"";
    return d;
  }
  d.archivo = destino;
  d.completa = true;
  return d;
}

}  // namespace vardes::lanzador
