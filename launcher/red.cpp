/*
 * Wraps libcurl for the launcher: a reusable HTTP session and the wording of its result codes for
 * the user. The constructor sets on one handle what holds for each request; Enviar then adds
 * address, body and answer buffer and blocks its caller until the transfer ends. Meanwhile libcurl
 * calls back to collect the answer and to look at the atomic cancel flag, which another thread may
 * set.
 */
#include "launcher/red.h"

#include <curl/curl.h>

namespace vardes::lanzador {

namespace {

// Appends a piece of the answer; stopping at the limit makes the transfer fail.
size_t AnadirRespuesta(char* datos, size_t tamano, size_t cuantos, void* destino) {
  auto* cuerpo = static_cast<std::string*>(destino);
  const size_t n = tamano * cuantos;
  // With 60000 bytes held, a piece of 5536 just fits the 65536 allowed and one of 5537 is refused.
  // Taking fewer bytes than were given makes libcurl fail the transfer, and Enviar then drops what
  // was collected.
  if (cuerpo->size() + n > SesionWeb::kMaximoRespuesta) return 0;
  cuerpo->append(datos, n);
  return n;
}

int SeguirSiNoCancelada(void* cancelada, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A non-zero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK.
  return static_cast<std::atomic<bool>*>(cancelada)->load() ? 1 : 0;
}

std::string Url(const std::string& esquema, const std::string& servidor, long puerto, const std::string& ruta) {
  std::string url = esquema + "://" + servidor + ":" + std::to_string(puerto);
  if (ruta.empty() || ruta.front() != '/') url += '/';
  return url + ruta;
}

}  // namespace

void IniciarRed() {
  // The initialiser of a local static runs once even if threads arrive together, so this can be
  // called before each new handle.
  static const bool iniciada = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)iniciada;
}

std::string MotivoRed(int codigoCurl) {
  switch (static_cast<CURLcode>(codigoCurl)) {
    case CURLE_OK:
      return "";
    case CURLE_COULDNT_RESOLVE_HOST:
      return "no se encuentra el servidor";
    case CURLE_COULDNT_CONNECT:
      return "el servidor no acepta la conexión";
    case CURLE_OPERATION_TIMEDOUT:
      return "el servidor no respondió a tiempo";
    case CURLE_LOGIN_DENIED:
      return "el servidor rechazó el usuario o la contraseña";
    case CURLE_REMOTE_ACCESS_DENIED:
      return "el servidor no da acceso al archivo";
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FTP_COULDNT_RETR_FILE:
      return "el servidor no tiene el archivo";
    case CURLE_PARTIAL_FILE:
      return "la transferencia se cortó antes de terminar";
    case CURLE_ABORTED_BY_CALLBACK:
      return "la descarga se interrumpió";
    case CURLE_WRITE_ERROR:
      return "no se pudo escribir en el disco";
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
      return "la conexión se cortó";
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_COULDNT_SET_TYPE:
      return "el servidor dio una respuesta que no se entiende";
    default:
      return "error de red (código " + std::to_string(codigoCurl) + ")";
  }
}

struct SesionWeb::Conexion {
  CURL* curl = nullptr;
  curl_slist* cabeceras = nullptr;
  ~Conexion() {
    if (curl) curl_easy_cleanup(curl);
    // Freed after the handle, which refers to the list without copying it; a null list is
    // accepted.
    curl_slist_free_all(cabeceras);
  }
};

SesionWeb::SesionWeb(AjustesWeb ajustes) : ajustes_(std::move(ajustes)), conexion_(std::make_unique<Conexion>()) {
  IniciarRed();
  CURL* c = curl_easy_init();
  conexion_->curl = c;
  if (!c) return;
  // The one header line of the form; no accepted types are announced.
  conexion_->cabeceras = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
  conexion_->cabeceras = curl_slist_append(conexion_->cabeceras, "Accept:");
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, conexion_->cabeceras);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "Agente");
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, ajustes_.segundosEspera);
  // Covers the whole request, connecting included, so the two requests of a check take about 20
  // seconds at most with the default of 10.
  curl_easy_setopt(c, CURLOPT_TIMEOUT, ajustes_.segundosEspera);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  if (!ajustes_.usuario.empty()) {
    // Given to the server when it asks, as a connection's credentials are.
    curl_easy_setopt(c, CURLOPT_USERNAME, ajustes_.usuario.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, ajustes_.clave.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_ANY);
  }
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, AnadirRespuesta);
  // Called at least once a second while a request waits: a cancelled session ends it.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, SeguirSiNoCancelada);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &cancelada_);
}

SesionWeb::~SesionWeb() = default;

SesionWeb::Respuesta SesionWeb::Enviar(const std::string& pagina, std::string_view cuerpo) {
  Respuesta r;
  CURL* c = conexion_->curl;
  if (!c || cancelada_) {
    r.motivo = MotivoRed(c ? CURLE_ABORTED_BY_CALLBACK : CURLE_FAILED_INIT);
    return r;
  }
  const std::string url = Url("http", ajustes_.servidor, ajustes_.puerto, pagina);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  // Set before the body: the next call copies exactly this many bytes, so the temporary string may
  // go and a zero byte does not cut the body short.
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(cuerpo.size()));
  curl_easy_setopt(c, CURLOPT_COPYPOSTFIELDS, std::string(cuerpo).c_str());
  // Points into this call's own result, so it has to be set anew for each request.
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.cuerpo);
  const CURLcode codigo = curl_easy_perform(c);
  if (codigo != CURLE_OK) {
    // A broken transfer may have left part of an answer.
    r.cuerpo.clear();
    r.motivo = MotivoRed(codigo);
    return r;
  }
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.codigo);
  // Any HTTP status counts as received, 404 included; the caller looks at codigo.
  r.recibida = true;
  return r;
}

}  // namespace vardes::lanzador
