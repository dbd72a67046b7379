#include "core/respaldo.h"

namespace vardes {

RelojRespaldo IniciarRelojRespaldo(int64_t ahora) {
  return RelojRespaldo{ahora, ahora};
}

AccionRespaldo ComprobarRespaldo(RelojRespaldo& reloj, int64_t ahora, bool datosAbiertos, bool generacionAbierta,
                                 double intervaloMinutos) {
  if (ahora == reloj.UltimaComprobacion) return AccionRespaldo::Nada;
  reloj.UltimaComprobacion = ahora;
  if (!datosAbiertos) return AccionRespaldo::Nada;
  if (!(static_cast<double>(ahora - reloj.UltimoRespaldo) > intervaloMinutos * 60)) return AccionRespaldo::Nada;
  reloj.UltimoRespaldo = ahora;
  return generacionAbierta ? AccionRespaldo::Saltar : AccionRespaldo::Escribir;
}

std::string NombreRespaldoSeguro(const std::string& nombre) {
  const bool plano = !nombre.empty() && nombre != "." && nombre != ".." &&
                     nombre.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
  return plano ? nombre : std::string("RESPALDO");
}

std::filesystem::path RutaRespaldo(const std::filesystem::path& carpeta, const std::string& nombre) {
  std::filesystem::path ruta = carpeta / (NombreRespaldoSeguro(nombre) + ".DAT");
  std::error_code ec;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(ruta, ec))) std::filesystem::remove(ruta, ec);
  return ruta;
}

}  // namespace vardes
