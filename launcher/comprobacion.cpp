/*
 * Runs the two requests of the online check over one SesionWeb and sorts the outcome into a single
 * Resultado. Each step returns early with what is known so far, so the version page is asked only
 * after the echo matched and an installed version was read. Nothing is shown to the user here.
 */
#include "launcher/comprobacion.h"

#include <chrono>
#include <random>

#include "launcher/version.h"

namespace vardes::lanzador {

namespace {

// An answer as it can be shown: its start, printable ASCII only.
std::string Muestra(const std::string& respuesta) {
  constexpr std::size_t kLargo = 40;
  std::string m;
  // Works byte by byte, so an accented letter in UTF-8 becomes two question marks.
  for (const char c : respuesta.substr(0, kLargo)) m += (c >= ' ' && c <= '~') ? c : '?';
  if (respuesta.size() > kLargo) m += "...";
  return m;
}

}  // namespace

int NumeroEco() {
  std::mt19937 azar(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
  return std::uniform_int_distribution<int>(1, 29999)(azar);
}

Comprobacion ComprobarEnLinea(SesionWeb& sesion, const std::filesystem::path& carpeta, int n) {
  Comprobacion c;
  const AjustesWeb& ajustes = sesion.ajustes();
  if (!ajustes.configurado()) return c;

  const SesionWeb::Respuesta eco = sesion.Enviar(ajustes.paginaEco, CuerpoEco(n));
  if (!eco.recibida) {
    c.resultado = Resultado::SinRespuesta;
    return c;
  }
  // The echo is judged by its body alone; only the version page has its status compared with 200.
  if (!EcoCorrecto(eco.cuerpo, n)) {
    c.resultado = Resultado::ErrorEco;
    return c;
  }

  const auto instalada = LeerVersionInstalada(carpeta);
  if (!instalada) {
    c.resultado = Resultado::SinVersionInstalada;
    return c;
  }
  // Kept before the version page is asked, so the results of later failures still carry it.
  c.instalada = *instalada;

  const SesionWeb::Respuesta version = sesion.Enviar(ajustes.paginaVersion, "");
  if (!version.recibida) {
    c.resultado = Resultado::SinRespuesta;
    return c;
  }
  if (version.codigo != 200) {
    c.resultado = Resultado::VersionIlegible;
    c.detalle = "la página respondió con el código " + std::to_string(version.codigo);
    return c;
  }
  const auto publicada = LeerPaginaVersion(version.cuerpo);
  if (!publicada) {
    c.resultado = Resultado::VersionIlegible;
    c.detalle = "la página respondió \"" + Muestra(version.cuerpo) + "\"";
    return c;
  }
  c.ultima = publicada->version;
  c.tamano = publicada->tamano;
  c.sha256 = publicada->sha256;
  if (!OfrecerVersion(c.instalada, c.ultima)) {
    c.resultado = Resultado::AlDia;
    return c;
  }
  c.resultado = Resultado::HayNueva;
  c.nombre = NombreActualizacion(c.ultima);
  return c;
}

}  // namespace vardes::lanzador
