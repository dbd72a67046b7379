#include "core/respaldo.h"

namespace vardes {

RelojRespaldo IniciarRelojRespaldo(int64_t ahora) { return RelojRespaldo{ahora, ahora}; }

AccionRespaldo ComprobarRespaldo(RelojRespaldo& reloj, int64_t ahora, bool datosAbiertos, bool generacionAbierta,
                                 double intervaloMinutos) {
    if (ahora == reloj.UltimaComprobacion) return AccionRespaldo::Nada;
    reloj.UltimaComprobacion = ahora;
    if (!datosAbiertos) return AccionRespaldo::Nada;
    if (!(static_cast<double>(ahora - reloj.UltimoRespaldo) > intervaloMinutos * 60)) return AccionRespaldo::Nada;
    reloj.UltimoRespaldo = ahora;
    return generacionAbierta ? AccionRespaldo::Saltar : AccionRespaldo::Escribir;
}

std::filesystem::path RutaRespaldo(const std::filesystem::path& carpeta, const std::string& nombre) {
    return carpeta / (nombre + ".DAT");
}

}  // namespace vardes
