/*
 * Finds, reads, checks and writes the settings that go with a data-set file, and puts into words
 * what did not fit. Reading starts from defaults, lays the settings file over them, then moves
 * days and hours to the week the data-set file says it has; what happened is gathered in an
 * AjustesHallados. The notice builders work from that record and the Configuracion filled along
 * with it, so both must come from the same reading. Writing goes the other way: the model's week
 * is copied into the settings, both files are prepared, and the settings are put in place before
 * the data set. The step hook is the one mutable global defined here.
 */
#include "core/conjunto_datos.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "core/archivo_datos.h"
#include "core/nombres_dias.h"
#include "core/semana.h"
#include "core/traduccion.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace vardes {

namespace fs = std::filesystem;

fs::path RutaConfigDeArchivo(const fs::path& archivo) {
  // The extension is compared without regard to case, so "x.dat" takes this branch too; a name
  // with any other extension, or with none, keeps its whole name and gains ".CFG".
  if (text::equalsNoCase1252(archivo.extension().string(), ".DAT")) return RutaConfigDatos(archivo);
  const fs::path carpeta = archivo.parent_path();
  const std::string nombre = archivo.filename().string() + ".CFG";
  // A bare file name is looked up in "." but comes back bare again, so the result has the same
  // relative form as `archivo`.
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
    // The cast matters where char is signed: a byte such as 0xE9 would otherwise be sign-extended
    // and flip the upper 56 bits of the hash, giving another fingerprint for the same file.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  // Room for the longest text: 16 hex digits, a space, up to 20 digits of a 64-bit size and the
  // closing null make 38.
  char texto[48];
  // The hash is padded with zeros to 16 digits, so equal data gives equal text and fingerprints
  // can be compared as strings. Empty data leaves the starting value untouched and gives
  // "cbf29ce484222325 0".
  std::snprintf(texto, sizeof texto, "%016llx %zu", static_cast<unsigned long long>(h), datos.size());
  return texto;
}

// The inverse of HuellasDeMarca: the word "P" with "a 1" and "b 2" gives "P a 1;b 2". The space
// inside a fingerprint does no harm, since only the first space after the word and the semicolons
// separate. An empty list gives the bare word, which reads back as no fingerprints.
std::string MarcaAjustes(std::string_view palabra, const std::vector<std::string>& huellas) {
  std::string marca(palabra);
  for (std::size_t i = 0; i < huellas.size(); ++i) marca += (i == 0 ? " " : ";") + huellas[i];
  return marca;
}

std::vector<std::string> HuellasDeMarca(std::string_view marca, std::string_view palabra) {
  std::vector<std::string> huellas;
  // The size test comes first because it makes the index palabra.size() valid. Asking for the
  // space there keeps a longer word that merely begins with `palabra` from passing as this
  // writer's.
  if (marca.size() <= palabra.size() || !marca.starts_with(palabra) || marca[palabra.size()] != ' ') return huellas;
  marca.remove_prefix(palabra.size() + 1);
  while (!marca.empty()) {
    const std::size_t fin = marca.find(';');
    // With no further ";" `fin` is npos and substr takes all that is left. The loop must then stop
    // before remove_prefix, because npos + 1 wraps to 0 and nothing would be removed. A ";" at the
    // very end adds no empty fingerprint.
    huellas.emplace_back(marca.substr(0, fin));
    if (fin == std::string_view::npos) break;
    marca.remove_prefix(fin + 1);
  }
  return huellas;
}

namespace {

// Where the week's numbers of days and hours end in a settings file.
constexpr std::size_t kFinSemanaConfig = 13724 + 2 * 2;

std::string MotivoCortado(std::size_t tam) {
  return "cortado: tiene " + std::to_string(tam) + " bytes de " + std::to_string(TAM_CONFIG_DATOS);
}

// The settings file at `ruta` read into `c` as LeerConfig reads it.
AjustesHallados LeerConfigDatos(Configuracion& c, const fs::path& ruta, const DimensionesVentana& v) {
  AjustesHallados h;
  h.ruta = ruta;
  std::error_code ec;
  if (fs::exists(ruta, ec)) {
    std::string bytes, error;
    if (!files::readFile(ruta, bytes, &error)) {
      h.estado = AjustesHallados::Estado::Ilegibles;
      h.motivo = error;
    } else if (!AplicarBytesConfig(c, bytes, 2, &h.fueraDeRango)) {
      h.estado = AjustesHallados::Estado::Ilegibles;
      // A file shorter than the signature that agrees with it as far as it goes counts as cut
      // short; an empty file does too, with "tiene 0 bytes". This changes only the reason given:
      // the state stays Ilegibles and `cortados` stays false.
      const bool principio =
          bytes.size() < TAM_FIRMA_CONFIG && std::string_view(FIRMA_CONFIG, sizeof FIRMA_CONFIG).starts_with(bytes);
      h.motivo = principio ? MotivoCortado(bytes.size()) : "no es un archivo de ajustes";
    } else {
      h.estado = AjustesHallados::Estado::Leidos;
      h.cortados = bytes.size() < TAM_CONFIG_DATOS;
      if (h.cortados) h.motivo = MotivoCortado(bytes.size());
      // The week only when the file holds it.
      if (bytes.size() >= kFinSemanaConfig) {
        // In a shorter file these fields of `c` would still hold what the caller brought, not the
        // file's week. Leaving `h` at 0 makes AvisoSemanaAjustes skip its comparison.
        h.dias = c.Dias;
        h.horas = c.Horas;
      }
    }
  }
  // Done whatever the outcome, so the panels in `c` are fitted to `v` even when no settings file
  // was read.
  LimitarPanelesConfig(c, v);
  return h;
}

// "3", "3 y 4", "3 a 5".
std::string Rango(int desde, int hasta) {
  // Callers pass 1-based numbers with desde <= hasta, which the strict comparison before each call
  // ensures.
  if (desde == hasta) return std::to_string(desde);
  return std::to_string(desde) + (hasta == desde + 1 ? " y " : " a ") + std::to_string(hasta);
}

}  // namespace

bool LeerAjustesDeArchivo(Configuracion& c, const fs::path& archivo, const DimensionesVentana& v,
                          AjustesHallados* hallados, const SemanaDatos* semana) {
  // A settings file that holds less than the whole layout (an older one), or
  // none, leaves the rest at the defaults, never at another data set's.
  AjustesDeDatosPorDefecto(c, c.Horas);
  const fs::path propia = RutaConfigDeArchivo(archivo);
  // Only Ninguno leads on to the data set's settings. A settings file of its own that cannot be
  // read is kept as the finding, so the user hears of it instead of silently getting others. For a
  // ".DAT" both paths come out equal and nothing is read twice.
  AjustesHallados h = LeerConfigDatos(c, propia, v);
  // A kept state written without settings of its own takes the data set's.
  if (const fs::path delConjunto = RutaConfigDatos(archivo);
      h.estado == AjustesHallados::Estado::Ninguno && delConjunto != propia)
    h = LeerConfigDatos(c, delConjunto, v);
  // Settings written for another week than the data set's go to its days
  // and hours by the weekday and the hour each is; without settings of its
  // own, the defaults name its days by the weekdays its file keeps.
  h.semanaDatos = semana ? *semana : LeerSemanaArchivoDatos(archivo);
  if (h.semanaDatos.Conocida && !SemanaDeAjustesEs(c, h.semanaDatos)) {
    // This also runs when no settings were read: the defaults in `c` are then the ones moved to
    // the right weekdays and hours.
    h.reubicacion = AjustarASemana(c, h.semanaDatos);
    // Defaults that were moved are not reported as relocated settings, since there is no settings
    // file to name.
    h.reubicados = h.leidos();
  }
  if (hallados) *hallados = h;
  return h.leidos();
}

// The success flag of the reading is dropped here; a caller that must tell read settings from
// defaults passes `hallados` and asks leidos().
Configuracion AjustesDeArchivo(const fs::path& archivo, AjustesHallados* hallados) {
  Configuracion c;
  LeerAjustesDeArchivo(c, archivo, DimensionesVentana{}, hallados);
  return c;
}

namespace {

// The text of settings laid on the data set's week by weekday and hour.
std::string AvisoReubicados(const AjustesHallados& h, const Configuracion& c, const fs::path& archivo) {
  std::vector<std::string> partes;
  // The week comes from a file, so its counts are held to the sizes the loops below can index.
  const int dias = std::clamp(h.semanaDatos.Dias, 0, 7), horas = std::clamp(h.semanaDatos.Horas, 0, NUM_HORAS_CONF);
  for (int d = 0; d < dias; ++d) {
    // `p` is the 0-based day of the settings that day `d` took its texts from, negative when it
    // took the defaults. The text counts from 1: d = 0 with p = 1 says that day 1 takes those of
    // day 2. A day that kept its place is not mentioned.
    const int p = h.reubicacion.Dias[static_cast<std::size_t>(d)];
    if (p == d) continue;
    const std::string nombre = text::cp1252ToUtf8(std::string(text::fieldView(c.NombresDias[d])));
    partes.push_back(
        p < 0 ? FormatearMensaje(Mensaje("SAjustesDiaPorDefecto",
                                         "el día %s (%s) no está en esos ajustes y lleva su nombre y "
                                         "sus textos por defecto"),
                                 {std::to_string(d + 1), nombre})
              : FormatearMensaje(Mensaje("SAjustesDiaDe", "el día %s (%s) toma los del día %s de los ajustes"),
                                 {std::to_string(d + 1), nombre, std::to_string(p + 1)}));
  }
  for (int hora = 0; hora < horas; ++hora) {
    // Read as for the days: negative means defaults, and an equal place is passed over.
    const int q = h.reubicacion.Horas[static_cast<std::size_t>(hora)];
    if (q == hora) continue;
    // An hour's label is at twice its index, so the third hour (hora = 2) reads row 4. Stored
    // texts are in code page 1252 and must become UTF-8 before they join the message.
    const std::string etiqueta =
        text::cp1252ToUtf8(std::string(text::trim(text::fieldView(c.TextosHoras[2 * hora].Etiqueta))));
    partes.push_back(q < 0 ? FormatearMensaje(Mensaje("SAjustesHoraPorDefecto",
                                                      "la hora %s (%s) no está en esos ajustes y lleva sus textos "
                                                      "por defecto"),
                                              {std::to_string(hora + 1), etiqueta})
                           : FormatearMensaje(Mensaje("SAjustesHoraDe",
                                                      "la hora %s (%s) toma los de la hora %s de los "
                                                      "ajustes"),
                                              {std::to_string(hora + 1), etiqueta, std::to_string(q + 1)}));
  }
  std::string detalle;
  for (std::size_t i = 0; i < partes.size(); ++i) detalle += (i == 0 ? "" : "; ") + partes[i];
  return FormatearMensaje(Mensaje("SAjustesOtraSemanaReubicados",
                                  "Los ajustes de %s se escribieron para otra semana que la de %s (otros días u "
                                  "horas): se toman por el día de la semana y la hora que es cada uno, no por su "
                                  "lugar: %s. Los archivos no cambian hasta que se salve."),
                          {h.ruta.filename().string(), archivo.filename().string(), detalle});
}

}  // namespace

std::string AvisoSemanaAjustes(const AjustesHallados& h, const Configuracion& c, const fs::path& archivo, int dias,
                               int horas) {
  // Relocated settings are described by where each day and hour came from; the comparison by
  // counts below would describe them by place, which is no longer how they were taken.
  if (h.leidos() && h.reubicados) return AvisoReubicados(h, c, archivo);
  // Only a week the settings file can hold is compared.
  if (!h.leidos() || h.dias < 1 || h.dias > 7 || h.horas < 1 || h.horas > NUM_HORAS_CONF) return {};
  if (h.dias == dias && h.horas == horas) return {};
  std::vector<std::string> partes;
  auto dia = [&](int d) { return NombreDia(c, d); };
  auto hora = [&](int i) { return text::cp1252ToUtf8(std::string(text::fieldView(c.TextosHoras[2 * i].Etiqueta))); };
  // Takes a half-open range of 0-based indexes, while Rango takes 1-based numbers with both ends
  // included. Settings of 5 days beside a data set of 7 give Rango(6, 7), "6 y 7", and lista(5,
  // 7), the names at indexes 5 and 6.
  auto lista = [](int desde, int hasta, const std::function<std::string(int)>& texto) {
    std::string l;
    for (int i = desde; i < hasta; ++i) l += (i == desde ? "" : ", ") + texto(i);
    return l;
  };
  if (h.dias > dias)
    partes.push_back(
        FormatearMensaje(Mensaje("SAjustesDiasSobran", "no se usan los nombres de los días que no tiene (%s)"),
                         {lista(dias, h.dias, dia)}));
  // The bound of 7 keeps the list within the day names the settings can hold; the hours have the
  // same guard with NUM_HORAS_CONF.
  if (h.dias < dias && dias <= 7)
    partes.push_back(
        FormatearMensaje(Mensaje("SAjustesDiasFaltan",
                                 "sus días %s no tienen nombre en esos ajustes y llevan el que guardan para "
                                 "ese lugar (%s)"),
                         {Rango(h.dias + 1, dias), lista(h.dias, dias, dia)}));
  // Surplus hours are named by number alone: settings of 8 hours for a data set of 6 give "7 y 8".
  if (h.horas > horas)
    partes.push_back(FormatearMensaje(Mensaje("SAjustesHorasSobran", "no se usan los textos de las horas %s"),
                                      {Rango(horas + 1, h.horas)}));
  if (h.horas < horas && horas <= NUM_HORAS_CONF)
    partes.push_back(
        FormatearMensaje(Mensaje("SAjustesHorasFaltan",
                                 "sus horas %s no tienen textos en esos ajustes y llevan los que guardan para "
                                 "ese lugar (%s)"),
                         {Rango(h.horas + 1, horas), lista(h.horas, horas, hora)}));
  std::string detalle;
  for (std::size_t i = 0; i < partes.size(); ++i) detalle += (i == 0 ? "" : "; ") + partes[i];
  return FormatearMensaje(
      Mensaje("SAjustesOtraSemana",
              "Los ajustes de %s se escribieron para una semana de %s días y %s horas al día, y %s tiene "
              "%s días y %s horas: se toman los de sus días y sus horas; %s. Los archivos no cambian "
              "hasta que se salve."),
      {h.ruta.filename().string(), std::to_string(h.dias), std::to_string(h.horas), archivo.filename().string(),
       std::to_string(dias), std::to_string(horas), detalle});
}

std::string AvisoAjustesIlegibles(const AjustesHallados& h, const fs::path& archivo) {
  // Covers only files that were read in part. One cut off inside its signature has the state
  // Ilegibles and gets the second text, with the cut as its reason.
  if (h.leidos() && h.cortados)
    return FormatearMensaje(Mensaje("SAjustesCortados",
                                    "Los ajustes de %s están incompletos (%s): %s se abre con lo que tienen entero "
                                    "y lo demás por defecto. El archivo de ajustes no cambia hasta que se salve."),
                            {h.ruta.filename().string(), h.motivo, archivo.filename().string()});
  if (h.estado != AjustesHallados::Estado::Ilegibles) return {};
  return FormatearMensaje(
      Mensaje("SAjustesIlegibles",
              "Los ajustes de %s no se pueden leer (%s): %s se abre con los ajustes por defecto. El "
              "archivo de ajustes no cambia hasta que se salve."),
      {h.ruta.filename().string(), h.motivo, archivo.filename().string()});
}

std::string AvisoAjustesFueraDeRango(const AjustesHallados& h, const fs::path& archivo) {
  if (h.fueraDeRango.empty()) return {};
  std::string lista;
  for (const std::string& t : h.fueraDeRango) lista += "\n  " + t;
  return FormatearMensaje(Mensaje("SAjustesFueraRango",
                                  "Los ajustes de %s guardan valores de impresión que ninguna hoja admite; %s los "
                                  "imprime con los valores por defecto:%s\nEl archivo de ajustes no cambia hasta que "
                                  "se salve."),
                          {h.ruta.filename().string(), archivo.filename().string(), lista});
}

fs::path ArchivoDatosDestino(const fs::path& ruta) {
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is gone still counts as existing
  // and its name is kept.
  if (ruta.empty() || fs::exists(fs::symlink_status(ruta, ec))) return ruta;
  const fs::path carpeta = ruta.parent_path().empty() ? fs::path(".") : ruta.parent_path();
  const auto hallado = paths::findNoCase(carpeta, ruta.filename().string());
  // The folder is taken from `ruta` again, not from the search, so a bare name stays bare:
  // "datos.dat" with "DATOS.DAT" in the current folder gives "DATOS.DAT".
  return hallado ? ruta.parent_path() / hallado->filename() : ruta;
}

// Needs c.Horas to be still the day length the settings were saved with, so it must run before
// AjustesDeModelo replaces it; afterwards no last hour could be both at least c.Horas and below
// `horas`. Saved with 6 hours and opened with 8, a layout ending at 6 now ends at 8, and one
// ending at 4 stays. When the day is not longer, nothing changes.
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

// Keeps the week in the settings file equal to that of the data set written with it, which later
// readings rely on when they compare the two.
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
  // Calling an empty std::function throws, and the hook is empty unless someone sets it.
  if (TrasPasoEscrituraConjunto) TrasPasoEscrituraConjunto(n);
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
  // The old settings are held in memory because the commit below replaces them on disk before it
  // is known whether the data set will follow.
  std::string anteriores;
  std::error_code ec;
  const bool habia = fs::is_regular_file(ruta, ec) && files::readFile(ruta, anteriores);
  if (config) {
    // The model's week goes into a copy, so the caller's settings stay as they were.
    Configuracion c = *config;
    AjustesDeModelo(c, m);
    std::string bytes = SerializarConfig(c, 2);
    // The mark is put into the serialized bytes, so it reaches the file without becoming part of
    // any Configuracion.
    if (!marca.empty()) PonerMarcaConfig(bytes, marca);
    if (!escrituraAjustes.prepare(ruta, bytes, error)) return false;
  }
  // Steps 2 and 3 are signalled even without `config`, so a step number keeps its place in the
  // sequence in both cases.
  Paso(2);
  // The settings go in first: cut off before the data set follows, the data
  // set there has the new settings beside it, its own school's; the other
  // way round a new data set would be left without any.
  if (config && !escrituraAjustes.commit(error)) return false;
  Paso(3);
  if (!escrituraDatos.commit(error)) {
    // The data set stays as it was: so do its settings.
    if (config) {
      // `error` already holds why the data set was not put in place, and undoing the settings
      // leaves that message alone.
      if (habia)
        files::writeFileAtomic(ruta, anteriores);
      else
        fs::remove(ruta, ec);
    }
    return false;
  }
  Paso(4);
  return true;
}

SemanaDatos SemanaDeEscritura(const Modelo& m, const Configuracion* config) {
  return config ? SemanaDeAjustes(*config, m.Dias, m.Horas) : SemanaDatos{};
}

bool EscribirConjuntoDatos(Modelo& m, const Configuracion* config, const fs::path& archivo, std::string* error,
                           const SemanaDatos* semana) {
  std::string datos;
  const SemanaDatos deEscritura = semana ? *semana : SemanaDeEscritura(m, config);
  // The bytes are made before any file is touched, so a model that cannot be serialized leaves the
  // disk unchanged.
  if (!SerializarDatos(m, datos, error, &deEscritura)) return false;
  return EscribirConjuntoBytes(datos, m, config, archivo, error);
}

bool MismoArchivoDatos(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // The file system can only answer for files that exist; on failure the call gives false and the
  // names decide. These are compared as text after folding "." and "..", so "a/../X.DAT" equals
  // "X.DAT", but a relative and an absolute name of a file not yet there differ.
  if (fs::equivalent(a, b, ec)) return true;
  return a.lexically_normal() == b.lexically_normal();
}

bool EscribirCopiaDeArchivo(Modelo& m, const fs::path& origen, const fs::path& destinoDado, std::string* error,
                            std::vector<std::string>* avisos) {
  const fs::path destino = ArchivoDatosDestino(destinoDado);
  Configuracion ajustes;
  AjustesHallados h;
  // The source's settings are read before anything is written, because the destination may be the
  // same file.
  LeerAjustesDeArchivo(ajustes, origen, DimensionesVentana{}, &h);
  // Settings cut short are not written as the school's: those at the
  // destination stay, as for settings that cannot be read.
  const bool propios = h.enteros();
  if (avisos) {
    // These notices concern the source and are added before writing, so the caller has them even
    // if the write fails.
    if (std::string a = AvisoSemanaAjustes(h, ajustes, origen, m.Dias, m.Horas); !a.empty()) avisos->push_back(a);
    if (h.estado == AjustesHallados::Estado::Ilegibles || h.cortados)
      avisos->push_back("Los ajustes de " + h.ruta.filename().string() + " no se pueden leer enteros (" + h.motivo +
                        ").");
  }
  // Must come before the write, whose copy of the settings takes the model's hours. Settings that
  // will not be written need no adjusting.
  if (propios) HorasVistasDeDatos(ajustes, m.Horas, true);
  const fs::path cfgDestino = RutaConfigDeArchivo(destino);
  std::error_code ec;
  // Both checks must be made before writing; afterwards the files would be there in any case and
  // nothing could be told about what was replaced.
  const bool hayCfg = fs::exists(fs::symlink_status(cfgDestino, ec));
  const bool hayDat = fs::exists(fs::symlink_status(destino, ec));
  const bool quedan = !propios && hayCfg;
  // The data set keeps the week it was read with: its settings', or the
  // one its file kept; none when neither says it.
  const SemanaDatos semana =
      propios || h.semanaDatos.Conocida ? SemanaDeAjustes(ajustes, m.Dias, m.Horas) : SemanaDatos{};
  // The week is passed explicitly because a null `config` alone would make SemanaDeEscritura keep
  // none, and the copy would lose a week the source file knew.
  if (!EscribirConjuntoDatos(m, propios ? &ajustes : nullptr, destino, error, &semana)) return false;
  // Reached only after a successful write, so replacements are reported only once they have
  // happened. Saving onto the source itself gives no replacement notice. The notice about kept
  // settings is independent and can follow the one about a replaced data set.
  if (avisos) {
    // Another file replaced is named: another school's data set, or a
    // settings file there without its data set.
    if (hayDat && !MismoArchivoDatos(destino, origen))
      avisos->push_back("Se ha reemplazado el archivo de datos " + destino.filename().string() +
                        (propios && hayCfg ? " y sus ajustes " + cfgDestino.filename().string() : std::string()) +
                        ", que no era " + origen.filename().string() + ".");
    else if (!hayDat && propios && hayCfg)
      avisos->push_back("Se han reemplazado los ajustes " + cfgDestino.filename().string() +
                        ", que estaban sin su archivo de datos " + destino.filename().string() + ".");
    // Without settings to write, those there are kept, and named.
    if (quedan)
      avisos->push_back(origen.filename().string() +
                        " no tiene ajustes que escribir: " + cfgDestino.filename().string() + " se queda como estaba.");
  }
  return true;
}

}  // namespace vardes
