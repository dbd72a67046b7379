#include "core/conjunto_datos.h"

#include <system_error>

#include "core/archivo_datos.h"
#include "core/nombres_dias.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace vardes {

namespace fs = std::filesystem;

fs::path RutaConfigDeArchivo(const fs::path& archivo) {
  if (text::equalsNoCase1252(archivo.extension().string(), ".DAT")) return RutaConfigDatos(archivo);
  const fs::path carpeta = archivo.parent_path();
  const std::string nombre = archivo.filename().string() + ".CFG";
  return carpeta.empty() ? paths::resolveNoCase(".", nombre).filename() : paths::resolveNoCase(carpeta, nombre);
}

void AjustesDeDatosPorDefecto(Configuracion& c, int horas) {
  TextosSemanaPorDefecto(c);
  IdentHorasPorDefecto(c);
  for (int d = 0; d < 7; ++d)
    for (int s = 0; s < NUM_TEXTOS_HORAS; ++s) TextoCeldaPorDefecto(c.TextosCeldas[d][s], d, s);
  TitulosPorDefecto(c);
  ConfCeldasPorDefecto(c, horas);
  PonerNombresDelIdioma(c);
}

namespace {

// The settings file at `ruta` read into `c` as LeerConfig reads it; true when
// the file was there and taken.
bool LeerConfigDatos(Configuracion& c, const fs::path& ruta, const DimensionesVentana& v) {
  std::string bytes;
  std::error_code ec;
  const bool leida = fs::is_regular_file(ruta, ec) && files::readFile(ruta, bytes) && AplicarBytesConfig(c, bytes, 2);
  LimitarPanelesConfig(c, v);
  return leida;
}

}  // namespace

bool LeerAjustesDeArchivo(Configuracion& c, const fs::path& archivo, const DimensionesVentana& v) {
  // A settings file that holds less than the whole layout (an older one)
  // leaves the rest at the defaults, never at another data set's.
  AjustesDeDatosPorDefecto(c, c.Horas);
  const fs::path propia = RutaConfigDeArchivo(archivo);
  if (LeerConfigDatos(c, propia, v)) return true;
  // A kept state written without settings of its own takes the data set's.
  if (const fs::path delConjunto = RutaConfigDatos(archivo);
      delConjunto != propia && LeerConfigDatos(c, delConjunto, v))
    return true;
  return false;
}

Configuracion AjustesDeArchivo(const fs::path& archivo) {
  Configuracion c;
  LeerAjustesDeArchivo(c, archivo, DimensionesVentana{});
  return c;
}

void HorasVistasDeDatos(Configuracion& c, int horas, bool propia) {
  for (TConfCelda& cc : c.ConfCelda) {
    if (!propia) {
      cc.PrimeraHora = 1;
      cc.UltimaHora = horas;
    } else if (cc.UltimaHora >= c.Horas && cc.UltimaHora < horas) {
      cc.UltimaHora = horas;
    }
  }
}

void AjustesDeModelo(Configuracion& c, const Modelo& m) {
  c.Dias = m.Dias;
  c.Horas = m.Horas;
  for (int i = 0; i < 6; ++i) c.Cortes[i] = m.Cortes[i];
  c.MaxHoras = m.MaxHoras;
  c.MinHoras = m.MinHoras;
  c.ReorganizarAutomat = m.ReorganizarAutomat;
}

bool EscribirConjuntoBytes(const std::string& datos, const Modelo& m, const Configuracion* config,
                           const fs::path& archivo, std::string* error, const std::string& marca) {
  if (!files::writeFileAtomic(archivo, datos, error)) return false;
  const fs::path ruta = RutaConfigDeArchivo(archivo);
  if (!config) {
    // The settings of the data set that was there are not this one's.
    std::error_code ec;
    if (fs::remove(ruta, ec) || !ec) return true;
    if (error) *error = "No se puede borrar \"" + ruta.string() + "\": " + files::systemErrorText(ec.value());
    return false;
  }
  Configuracion c = *config;
  AjustesDeModelo(c, m);
  std::string bytes = SerializarConfig(c, 2);
  if (!marca.empty()) PonerMarcaConfig(bytes, marca);
  return files::writeFileAtomic(ruta, bytes, error);
}

bool EscribirConjuntoDatos(Modelo& m, const Configuracion* config, const fs::path& archivo, std::string* error) {
  std::string datos;
  if (!SerializarDatos(m, datos, error)) return false;
  return EscribirConjuntoBytes(datos, m, config, archivo, error);
}

bool EscribirCopiaDeArchivo(Modelo& m, const fs::path& origen, const fs::path& destino, std::string* error) {
  Configuracion ajustes;
  const bool propios = LeerAjustesDeArchivo(ajustes, origen, DimensionesVentana{});
  if (propios) HorasVistasDeDatos(ajustes, m.Horas, true);
  return EscribirConjuntoDatos(m, propios ? &ajustes : nullptr, destino, error);
}

}  // namespace vardes
