#include "core/respaldo.h"

#include <cstdio>

#include "core/archivo_datos.h"
#include "core/conjunto_datos.h"
#include "platform/files.h"

namespace vardes {

namespace fs = std::filesystem;

namespace {

// The start of the mark: a school's settings file never holds it.
constexpr std::string_view kMarca = "VARDES-RESPALDO ";

constexpr char kSeparador = ';';

// What names a data-set file's bytes in the mark: their FNV-1a hash (64
// bits, enough to tell one data set from another) and their size.
std::string Huella(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  char texto[48];
  std::snprintf(texto, sizeof texto, "%016llx %zu", static_cast<unsigned long long>(h), bytes.size());
  return texto;
}

// Whether a mark names the bytes of `huella`.
bool Nombra(std::string_view marca, std::string_view huella) {
  marca.remove_prefix(kMarca.size());
  while (!marca.empty()) {
    const std::size_t fin = marca.find(kSeparador);
    if (marca.substr(0, fin) == huella) return true;
    if (fin == std::string_view::npos) break;
    marca.remove_prefix(fin + 1);
  }
  return false;
}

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
  const std::string marca = MarcaConfig(bytes);
  if (!marca.starts_with(kMarca)) return DuenoRespaldo::Ajeno;
  if (!hayDatos) return DuenoRespaldo::Propio;
  std::string datos;
  if (!files::readFile(ruta, datos)) return DuenoRespaldo::Ajeno;
  return Nombra(marca, Huella(datos)) ? DuenoRespaldo::Propio : DuenoRespaldo::Ajeno;
}

bool EscribirRespaldo(Modelo& m, const Configuracion& config, const fs::path& ruta, std::string* error) {
  std::string datos;
  if (!SerializarDatos(m, datos, error)) return false;
  const std::string nueva = Huella(datos);
  // First the settings file there names both the data set there and the one
  // about to be written: killed between the two writes, the files are still
  // the backup's.
  const fs::path rutaConfig = RutaConfigDeArchivo(ruta);
  std::string antes, enDisco;
  if (files::readFile(rutaConfig, antes) && MarcaConfig(antes).starts_with(kMarca) && files::readFile(ruta, enDisco) &&
      Huella(enDisco) != nueva) {
    PonerMarcaConfig(antes, std::string(kMarca) + Huella(enDisco) + kSeparador + nueva);
    if (!files::writeFileAtomic(rutaConfig, antes, error)) return false;
  }
  return EscribirConjuntoBytes(datos, m, &config, ruta, error, std::string(kMarca) + nueva);
}
}  // namespace vardes
