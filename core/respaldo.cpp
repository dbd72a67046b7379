#include "core/respaldo.h"

#include <algorithm>

#include "core/archivo_datos.h"
#include "core/conjunto_datos.h"
#include "platform/files.h"

namespace vardes {

namespace fs = std::filesystem;

namespace {

// The word of the backup's mark (MarcaAjustes): a school's settings file
// never holds it.
constexpr std::string_view kPalabra = "VARDES-RESPALDO";

void QuitarEnlace(const fs::path& ruta) {
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(ruta, ec))) fs::remove(ruta, ec);
}

}  // namespace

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

fs::path RutaRespaldo(const fs::path& carpeta, const std::string& nombre) {
  fs::path ruta = carpeta / (NombreRespaldoSeguro(nombre) + ".DAT");
  QuitarEnlace(ruta);
  QuitarEnlace(RutaConfigDeArchivo(ruta));
  return ruta;
}

DuenoRespaldo DuenoDeRespaldo(const fs::path& ruta) {
  std::error_code ec;
  const fs::path config = RutaConfigDeArchivo(ruta);
  const bool hayDatos = fs::exists(fs::symlink_status(ruta, ec));
  const bool hayConfig = fs::exists(fs::symlink_status(config, ec));
  if (!hayDatos && !hayConfig) return DuenoRespaldo::Nadie;
  std::string bytes;
  if (!hayConfig || !files::readFile(config, bytes)) return DuenoRespaldo::Ajeno;
  const std::vector<std::string> huellas = HuellasDeMarca(MarcaConfig(bytes), kPalabra);
  if (huellas.empty()) return DuenoRespaldo::Ajeno;
  if (!hayDatos) return DuenoRespaldo::Propio;
  std::string datos;
  if (!files::readFile(ruta, datos)) return DuenoRespaldo::Ajeno;
  return std::find(huellas.begin(), huellas.end(), HuellaDatos(datos)) != huellas.end() ? DuenoRespaldo::Propio
                                                                                        : DuenoRespaldo::Ajeno;
}

bool EscribirRespaldo(Modelo& m, const Configuracion& config, const fs::path& ruta, std::string* error) {
  std::string datos;
  const SemanaDatos semana = SemanaDeEscritura(m, &config);
  if (!SerializarDatos(m, datos, error, &semana)) return false;
  // The new settings name the backup's data set there too, before the one
  // they were written for (the last): the unit's settings go in place
  // before its data set, and a program killed between the two leaves files
  // the backup still knows as its own. Once both are in place the mark
  // names the new data set alone.
  const std::string nueva = HuellaDatos(datos);
  std::string enDisco;
  const bool otraDelRespaldo =
      DuenoDeRespaldo(ruta) == DuenoRespaldo::Propio && files::readFile(ruta, enDisco) && HuellaDatos(enDisco) != nueva;
  if (!EscribirConjuntoBytes(
          datos, m, &config, ruta, error,
          otraDelRespaldo ? MarcaAjustes(kPalabra, {HuellaDatos(enDisco), nueva}) : MarcaAjustes(kPalabra, {nueva})))
    return false;
  const fs::path rutaConfig = RutaConfigDeArchivo(ruta);
  std::string bytes;
  if (otraDelRespaldo && files::readFile(rutaConfig, bytes)) {
    PonerMarcaConfig(bytes, MarcaAjustes(kPalabra, {nueva}));
    files::writeFileAtomic(rutaConfig, bytes);
  }
  return true;
}
}  // namespace vardes
