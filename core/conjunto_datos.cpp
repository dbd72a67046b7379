#include "core/conjunto_datos.h"

#include <algorithm>
#include <cstdio>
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

std::string HuellaDatos(std::string_view datos) {
  uint64_t h = 14695981039346656037ull;
  for (const char c : datos) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  char texto[48];
  std::snprintf(texto, sizeof texto, "%016llx %zu", static_cast<unsigned long long>(h), datos.size());
  return texto;
}

std::string MarcaAjustes(std::string_view palabra, const std::vector<std::string>& huellas) {
  std::string marca(palabra);
  for (std::size_t i = 0; i < huellas.size(); ++i) marca += (i == 0 ? " " : ";") + huellas[i];
  return marca;
}

std::vector<std::string> HuellasDeMarca(std::string_view marca, std::string_view palabra) {
  std::vector<std::string> huellas;
  if (marca.size() <= palabra.size() || !marca.starts_with(palabra) || marca[palabra.size()] != ' ') return huellas;
  marca.remove_prefix(palabra.size() + 1);
  while (!marca.empty()) {
    const std::size_t fin = marca.find(';');
    huellas.emplace_back(marca.substr(0, fin));
    if (fin == std::string_view::npos) break;
    marca.remove_prefix(fin + 1);
  }
  return huellas;
}

bool AjustesDeEstosDatos(std::string_view config, std::string_view datos) {
  const std::string marca = MarcaConfig(config);
  // Only this program's writers mark a settings file; anything else in those
  // bytes is no mark.
  const std::size_t espacio = marca.find(' ');
  if (!marca.starts_with("VARDES-") || espacio == std::string::npos) return true;
  const std::string_view palabra = std::string_view(marca).substr(0, espacio);
  const std::vector<std::string> huellas = HuellasDeMarca(marca, palabra);
  if (huellas.empty()) return false;
  // A data set's writer names before its own the data set it replaced when
  // the settings stayed the same: they are that one's too.
  if (palabra == PALABRA_MARCA_DATOS)
    return std::find(huellas.begin(), huellas.end(), HuellaDatos(datos)) != huellas.end();
  return huellas.back() == HuellaDatos(datos);
}

namespace {

enum class AjustesHallados { Ninguno, Propios, Ajenos };

// The settings file at `ruta` read into `c` as LeerConfig reads it, when it
// was written for the data-set file `archivo` (whose bytes `datos` may
// hold): Propios when taken, Ajenos when it was another data set's.
AjustesHallados LeerConfigDatos(Configuracion& c, const fs::path& ruta, const fs::path& archivo,
                                const std::string* datos, const DimensionesVentana& v) {
  std::string bytes;
  std::error_code ec;
  AjustesHallados r = AjustesHallados::Ninguno;
  if (fs::is_regular_file(ruta, ec) && files::readFile(ruta, bytes)) {
    // A data-set file that cannot be read tells nothing against its settings.
    std::string leidos;
    const bool hayDatos = datos || files::readFile(archivo, leidos);
    if (hayDatos && !AjustesDeEstosDatos(bytes, datos ? *datos : leidos))
      r = AjustesHallados::Ajenos;
    else if (AplicarBytesConfig(c, bytes, 2))
      r = AjustesHallados::Propios;
  }
  LimitarPanelesConfig(c, v);
  return r;
}

// The data-set file of a kept state ("X.V03" -> "X.DAT", an existing one of
// any letter case).
fs::path DatosDelEstado(const fs::path& estado) {
  const fs::path carpeta = estado.parent_path();
  const std::string nombre = estado.stem().string() + ".DAT";
  return carpeta.empty() ? paths::resolveNoCase(".", nombre).filename() : paths::resolveNoCase(carpeta, nombre);
}

}  // namespace

bool LeerAjustesDeArchivo(Configuracion& c, const fs::path& archivo, const DimensionesVentana& v,
                          const std::string* datos, bool* ajenos) {
  // A settings file that holds less than the whole layout (an older one), or
  // none of this data set's, leaves the rest at the defaults, never at
  // another data set's.
  AjustesDeDatosPorDefecto(c, c.Horas);
  const fs::path propia = RutaConfigDeArchivo(archivo);
  AjustesHallados r = LeerConfigDatos(c, propia, archivo, datos, v);
  // A kept state written without settings of its own takes the data set's,
  // when they are those of the data set.
  if (const fs::path delConjunto = RutaConfigDatos(archivo); r == AjustesHallados::Ninguno && delConjunto != propia)
    r = LeerConfigDatos(c, delConjunto, DatosDelEstado(archivo), nullptr, v);
  if (ajenos) *ajenos = r == AjustesHallados::Ajenos;
  return r == AjustesHallados::Propios;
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

std::function<void(int)> TrasPasoEscrituraConjunto;

namespace {

void Paso(int n) {
  if (TrasPasoEscrituraConjunto) TrasPasoEscrituraConjunto(n);
}

}  // namespace

namespace {

// The mark of the settings `nuevos` written beside the data set `datos` at
// `archivo`, where `anteriores` (when given) stand: when those were the data
// set's there and say the same as `nuevos`, the mark names that data set
// too, so that a program killed between the two files leaves the data set
// there with settings still its own.
std::string MarcaDeEscritura(const std::string& nuevos, const std::string* anteriores, const fs::path& archivo,
                             const std::string& datos) {
  std::vector<std::string> huellas{HuellaDatos(datos)};
  std::string enDisco;
  if (anteriores && files::readFile(archivo, enDisco) && AjustesDeEstosDatos(*anteriores, enDisco)) {
    std::string a = *anteriores, b = nuevos;
    PonerMarcaConfig(a, {});
    PonerMarcaConfig(b, {});
    if (a == b && HuellaDatos(enDisco) != huellas.back()) huellas.insert(huellas.begin(), HuellaDatos(enDisco));
  }
  return MarcaAjustes(PALABRA_MARCA_DATOS, huellas);
}

}  // namespace

bool EscribirConjuntoBytes(const std::string& datos, const Modelo& m, const Configuracion* config,
                           const fs::path& archivo, std::string* error, const std::string& marca) {
  const fs::path ruta = RutaConfigDeArchivo(archivo);
  // Both files whole aside first: a failure until they are in place changes
  // nothing on disk.
  files::PreparedWrite escrituraDatos, escrituraAjustes;
  if (!escrituraDatos.prepare(archivo, datos, error)) return false;
  Paso(1);
  std::string anteriores;
  std::error_code ec;
  const bool habia = fs::is_regular_file(ruta, ec) && files::readFile(ruta, anteriores);
  if (config) {
    Configuracion c = *config;
    AjustesDeModelo(c, m);
    std::string bytes = SerializarConfig(c, 2);
    PonerMarcaConfig(bytes,
                     marca.empty() ? MarcaDeEscritura(bytes, habia ? &anteriores : nullptr, archivo, datos) : marca);
    if (!escrituraAjustes.prepare(ruta, bytes, error)) return false;
  }
  Paso(2);
  // The settings go in first: cut off before the data set follows, they name
  // a data set that is not the one beside them, and its reader tells (unless
  // they say what that one's said); the other way round, settings of an
  // older program (without a mark) would be taken for the new data set's.
  if (config) {
    if (!escrituraAjustes.commit(error)) return false;
  } else if (!fs::remove(ruta, ec) && ec) {
    // The settings of the data set that was there are not this one's.
    if (error) *error = "No se puede borrar \"" + ruta.string() + "\": " + files::systemErrorText(ec.value());
    return false;
  }
  Paso(3);
  if (!escrituraDatos.commit(error)) {
    // The data set stays as it was: so do its settings.
    if (habia)
      files::writeFileAtomic(ruta, anteriores);
    else
      fs::remove(ruta, ec);
    return false;
  }
  Paso(4);
  return true;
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
