#pragma once
// The launcher's network over libcurl: a session with the version service that
// keeps its connection between requests, and the reasons of a failure in words.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "launcher/ajustes.h"

namespace vardes::lanzador {

// The HTTP session of the version check. It lives as long as the launcher
// window: its connection is reused by the second request and released when
// the object goes.
class SesionWeb {
 public:
  explicit SesionWeb(AjustesWeb ajustes);
  ~SesionWeb();
  SesionWeb(const SesionWeb&) = delete;
  SesionWeb& operator=(const SesionWeb&) = delete;

  struct Respuesta {
    bool recibida = false;  // false: no connection, no answer in time, or a broken one
    long codigo = 0;        // the HTTP status
    std::string cuerpo;     // the whole answer (at most kMaximoRespuesta bytes)
    std::string motivo;     // why nothing came, in words for the user
  };
  // Longest answer read; a longer one counts as no answer.
  static constexpr std::size_t kMaximoRespuesta = std::size_t{64} * 1024;

  // POSTs `cuerpo` as a form ("Content-Type: application/x-www-form-urlencoded")
  // to `pagina` of the configured server, never from a cache.
  Respuesta Enviar(const std::string& pagina, std::string_view cuerpo);

  const AjustesWeb& ajustes() const { return ajustes_; }

  // Ends a request in progress (from another thread) within about a second,
  // as a connection that failed; later requests fail at once.
  void Cancelar() { cancelada_ = true; }

 private:
  struct Conexion;
  AjustesWeb ajustes_;
  std::unique_ptr<Conexion> conexion_;
  std::atomic<bool> cancelada_{false};
};

// libcurl's process-wide set-up, done once before the first handle.
void IniciarRed();

// A failure of a transfer as the user reads it (libcurl's result code).
std::string MotivoRed(int codigoCurl);

}  // namespace vardes::lanzador
