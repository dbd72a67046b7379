#include "core/sesion_archivos.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

#include "core/archivo_legado.h"
#include "core/conjunto_datos.h"
#include "core/estados.h"
#include "core/historia.h"
#include "core/traduccion.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace vardes {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Defaults of the host.

std::string AnfitrionArchivos::Traducir(const char* clave, const char* defecto) {
  return vardes::Mensaje(clave, defecto);
}

int64_t AnfitrionArchivos::Ahora() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

fs::path AnfitrionArchivos::CarpetaActual() {
  std::error_code ec;
  return fs::current_path(ec);
}

// ---------------------------------------------------------------------------

namespace {

// The text with its "%s" replaced by the values in turn.
std::string Formatear(std::string texto, std::initializer_list<std::string> valores) {
  return FormatearMensaje(std::move(texto), valores);
}
std::string Formatear(std::string texto, const std::string& valor) {
  return Formatear(std::move(texto), {valor});
}

// A path as the user wrote or the lists keep it, found without regard to the
// letter case of its parts when it does not exist as written.
fs::path Resolver(const fs::path& ruta) {
  std::error_code ec;
  if (ruta.empty() || fs::exists(ruta, ec) || !ruta.is_absolute()) return ruta;
  return paths::resolvePathNoCase(ruta.root_path(), ruta.relative_path());
}

bool MismoArchivo(const fs::path& a, const fs::path& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  return a.lexically_normal() == b.lexically_normal();
}

// Windows-1252 bytes of a UTF-8 text, or nothing when it does not convert whole.
std::optional<std::string> Cp1252(const std::string& utf8) {
  std::string b = text::utf8ToCp1252(utf8);
  if (text::cp1252ToUtf8(b) != utf8) return std::nullopt;
  return b;
}

// A file's modification time as "%Y-%m-%d %H:%M:%S" (local time).
std::string FechaArchivo(int64_t ns) {
  const std::time_t t = static_cast<std::time_t>(ns / 1000000000);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return {};
  char fecha[32];
  std::strftime(fecha, sizeof fecha, "%Y-%m-%d %H:%M:%S", &tm);
  return fecha;
}

}  // namespace

SesionArchivos::SesionArchivos(Modelo& modelo, Configuracion& config, AnfitrionArchivos& anfitrion,
                               fs::path carpetaPrograma)
    : m_(modelo),
      config_(config),
      h_(anfitrion),
      carpetaPrograma_(std::move(carpetaPrograma)),
      reloj_(IniciarRelojRespaldo(anfitrion.Ahora())) {}

SesionArchivos::~SesionArchivos() = default;

std::string SesionArchivos::T(const char* clave, const char* defecto) const {
  return h_.Traducir(clave, defecto);
}

void EstadoDatosNuevos(Modelo& m) {
  m.DatosAbiertos = 1;
  m.HaySolucion = 1;
  m.SolucionModificada = 0;
  m.SesionesAlDia = 0;
  m.DatosModificados = 0;
  m.ClavesPendientes = 1;
}

void SesionArchivos::Error(const char* clave, const char* defecto) {
  h_.Mensaje(TituloMensaje::Atencion, IconoMensaje::Error, T(clave, defecto));
}

std::string SesionArchivos::NombreDatos() const {
  return archivoDatos_.stem().string();
}

fs::path SesionArchivos::CarpetaDatos() const {
  return fs::path(config_.CarpetaDatos);
}

std::vector<std::string> SesionArchivos::Historia() const {
  return EntradasHistoria(config_.Historia);
}

// ---------------------------------------------------------------------------
// Settings and "Vardewin.ini".

void SesionArchivos::SincronizarConfig() {
  h_.ConfigDeVentana(config_);
  AjustesDeModelo(config_, m_);
}

void SesionArchivos::TomarAjustes() {
  // The window's and the model's choices (grid font, automatic
  // reorganisation) as a save would write them.
  SincronizarConfig();
  ajustesGuardados_ = ImagenAjustesDeDatos(config_) + ImagenEleccionesDeDatos(config_);
}

bool SesionArchivos::AjustesCambiados() const {
  return !archivoDatos_.empty() &&
         ImagenAjustesDeDatos(config_) + ImagenEleccionesDeDatos(config_) != ajustesGuardados_;
}

void SesionArchivos::AnotarAjustes() {
  SincronizarConfig();
  if (m_.DatosAbiertos && AjustesCambiados()) m_.DatosModificados = 1;
}

void SesionArchivos::LeerConfigPrograma() {
  LeerConfig(config_, 1, RutaConfigPrograma(carpetaPrograma_), ventana_, carpetaPrograma_);
  m_.ReorganizarAutomat = config_.ReorganizarAutomat;
  h_.ConfigLeida(config_);
}

bool SesionArchivos::SalvarConfigPrograma() {
  SincronizarConfig();
  return SalvarConfig(config_, 1, RutaConfigPrograma(carpetaPrograma_));
}

fs::path SesionArchivos::RutaIni() const {
  return paths::resolveNoCase(carpetaPrograma_, "Vardewin.ini");
}

fs::path SesionArchivos::CarpetaDatosIni() const {
  IniFile ini(RutaIni());
  std::string v = text::cp1252ToUtf8(ini.readString("Path", "Path", ""));
  if (v.empty()) return carpetaPrograma_;
  // A folder written by a Windows installation ("\DATOS", "C:\DATOS").
  if (v.find('\\') != std::string::npos || (v.size() >= 2 && v[1] == ':')) return paths::mapWindowsPath(v);
  return fs::path(v);
}

void SesionArchivos::EscribirCarpetaDatosIni() {
  // A folder the code page cannot hold is not remembered rather than
  // remembered wrong.
  if (auto b = Cp1252(config_.CarpetaDatos)) {
    IniFile ini(RutaIni());
    ini.writeString("Path", "Path", *b);
  }
}

// ---------------------------------------------------------------------------
// Writing and reading.

namespace {
// The ".KOM" comments file beside a data set, when there is one.
bool LeerKom(const fs::path& datos, std::string& kom) {
  std::error_code ec;
  const fs::path ruta = RutaComentariosKom(datos);
  return fs::is_regular_file(ruta, ec) && files::readFile(ruta, kom);
}
}  // namespace

int SesionArchivos::SalvarDatos(const fs::path* destino) {
  const fs::path objetivo = destino ? *destino : archivoDatos_;
  if (objetivo.empty()) return 0;
  if (!nombreElegido_ && text::equalsNoCase1252(objetivo.filename().string(), "anonimo.dat")) {
    Respuesta r = h_.Preguntar(
        TituloMensaje::Advertencia, BotonesPregunta::SiNo,
        T("SGuardaAnonimo", "Es recomendable guardar el archivo con un nombre distinto de ANONIMO. ¿Salvar?"));
    if (r != Respuesta::Si) return 0;
    // Yes saves the data set under another name: the name is asked for.
    if (MismoArchivo(objetivo, archivoDatos_)) return GuardarComo() ? 1 : 0;
  }
  // Over the data set's own file changed by someone else since: asked first.
  const bool propio = MismoArchivo(objetivo, archivoDatos_);
  if (propio && CambiadoFuera()) return 0;
  if (propio && !ReemplazarIlegibles()) return 0;
  h_.AntesDeGuardar();
  h_.Estado(T("STrabajando", " - Trabajando . . .") + ": " + objetivo.string());
  // The settings go beside the file written, with its week: a kept state
  // written after the week was edited leaves the data set's own settings
  // matching its file.
  SincronizarConfig();
  const files::FileStamp antes = files::stampOf(objetivo);
  std::string error;
  const bool escrito = EscribirConjuntoDatos(m_, &config_, objetivo, &error);
  h_.Estado("");
  if (!escrito) {
    // A data-set file written without its settings is this program's own
    // writing: a later save does not ask about it as someone else's.
    if (propio && !(files::stampOf(objetivo) == antes)) TomarHuella();
    ErrorArchivo("SImposibleAbrir", "Imposible abrir archivo.", objetivo, error);
    return 0;
  }
  // Only the data set's own file counts as saved: a kept state is a copy,
  // and the data set stays modified until it is saved itself.
  if (propio) {
    TomarHuella();
    TomarAjustes();
    ajustesIlegibles_.clear();
    m_.DatosModificados = 0;
    m_.SolucionModificada = 0;
    ArchivarEnHistoria(config_.Historia, archivoDatos_.string());
    h_.HistoriaCambiada();
  }
  return 1;
}

void SesionArchivos::TomarHuella() {
  rutaHuella_ = archivoDatos_;
  huella_ = files::stampOf(archivoDatos_);
  huellaAjustes_ = files::stampOf(RutaConfigDeArchivo(archivoDatos_));
}

bool SesionArchivos::IgualQueSuArchivo() {
  // Read only when a question is due: opening and saving cost nothing more.
  if (rutaHuella_.empty() || rutaHuella_ != archivoDatos_ || AjustesCambiados()) return false;
  // The file is read as opening reads it and compared by what it says: bytes
  // left after a text's end, the slots the sessions sit in and what is
  // rebuilt with them are no change.
  std::string datos, kom, ahora, enDisco;
  if (!LeerBytesArchivoDatos(archivoDatos_, datos).ok() || !ImagenSignificado(m_, ahora)) return false;
  if (!reserva_) reserva_ = NuevoModelo();
  if (!reserva_) return false;
  const bool hayKom = LeerKom(archivoDatos_, kom);
  return LeerDatosBytes(datos, hayKom ? &kom : nullptr, *reserva_).ok() && ImagenSignificado(*reserva_, enDisco) &&
         enDisco == ahora;
}

bool SesionArchivos::CambiadoFuera() {
  if (rutaHuella_.empty() || rutaHuella_ != archivoDatos_) return false;
  // The data set's file, then its settings file: a save writes both.
  const fs::path cfg = RutaConfigDeArchivo(archivoDatos_);
  for (const auto& [ruta, huella] : {std::pair{archivoDatos_, huella_}, std::pair{cfg, huellaAjustes_}}) {
    const files::FileStamp ahora = files::stampOf(ruta);
    // A file that is gone is written again: nothing of anyone's is lost.
    if (!ahora.exists || ahora == huella) continue;
    std::string texto =
        Formatear(T("SArchivoCambiado",
                    "El archivo %s ha cambiado en el disco desde que este programa lo abrió o lo salvó: otro "
                    "programa o una copia lo ha escrito. Si se salva, se pierde lo que tiene ahora."),
                  ruta.string());
    texto += "\n" + Formatear(T("SArchivoCambiadoAhora", "Ahora: %s bytes"), std::to_string(ahora.size));
    if (const std::string fecha = FechaArchivo(ahora.modifiedNs); !fecha.empty()) texto += ", " + fecha;
    if (huella.exists)
      texto += "\n" + Formatear(T("SArchivoCambiadoAntes", "Antes: %s bytes"), std::to_string(huella.size));
    texto += "\n" + T("SSalvarEncima", "¿Salvar encima?");
    return h_.Preguntar(TituloMensaje::Advertencia, BotonesPregunta::SiNo, texto) != Respuesta::Si;
  }
  return false;
}

bool SesionArchivos::ReemplazarIlegibles() {
  std::error_code ec;
  if (ajustesIlegibles_.empty() || ajustesIlegibles_ != RutaConfigDeArchivo(archivoDatos_) ||
      !fs::exists(ajustesIlegibles_, ec))
    return true;
  return h_.Preguntar(TituloMensaje::Advertencia, BotonesPregunta::SiNo,
                      Formatear(T("SReemplazarIlegibles",
                                  "Los ajustes de %s no se pudieron leer enteros al abrir %s (%s). Si se salva, ese "
                                  "archivo se reemplaza por los ajustes que se ven ahora. ¿Salvar?"),
                                {ajustesIlegibles_.filename().string(), archivoDatos_.filename().string(),
                                 motivoIlegibles_})) == Respuesta::Si;
}

void SesionArchivos::ErrorArchivo(const char* clave, const char* defecto, const fs::path& ruta,
                                  const std::string& motivo) {
  // Under the message, the file and what was wrong with it.
  std::string texto = T(clave, defecto) + "\n" + T("SArchivo", "Archivo:") + " " + ruta.string();
  if (!motivo.empty()) texto += "\n" + T("SMotivo", "Motivo:") + " " + motivo;
  h_.Mensaje(TituloMensaje::Atencion, IconoMensaje::Error, texto);
}

void SesionArchivos::MensajeLectura(const ResultadoLectura& r, const fs::path& ruta) {
  auto error = [&](const char* clave, const char* defecto) { ErrorArchivo(clave, defecto, ruta, r.detalle); };
  switch (r.fallo) {
    case FalloLectura::NoAbre:
      error("SImposibleAbrir", "Imposible abrir archivo.");
      break;
    case FalloLectura::Incompatible:
      error("SArchivNoComp", "Archivo incompatible.");
      break;
    case FalloLectura::NoCabe:
      error("SArchivNoCabe", "Este archivo no cabe en la memoria.");
      break;
    case FalloLectura::Ninguno:
      break;
  }
}

int SesionArchivos::Leer(const fs::path& rutaDada) {
  const fs::path ruta = Resolver(rutaDada);
  // The file as it was when read: a later change by someone else is asked
  // about before a save writes over it.
  const files::FileStamp leida = files::stampOf(ruta), leidaAjustes = files::stampOf(RutaConfigDeArchivo(ruta));
  std::string datos;
  if (ResultadoLectura r = LeerBytesArchivoDatos(ruta, datos); !r.ok()) {
    MensajeLectura(r, ruta);
    return 0;
  }
  if (!reserva_) {
    reserva_ = NuevoModelo();
    if (!reserva_) {
      ResultadoLectura r;
      r.fallo = FalloLectura::NoCabe;
      MensajeLectura(r, ruta);
      return 0;
    }
  }
  // The data set's settings, read aside: they are taken with the data set.
  // Its settings file is its own, whatever data-set file it was last
  // written with; without one its settings start from the defaults, with the
  // language's day names: none of the data set in memory stays with it.
  Configuracion config = config_;
  AjustesHallados hallados;
  const SemanaDatos semana = SemanaDeBytesDatos(datos);
  const bool configPropia = LeerAjustesDeArchivo(config, ruta, ventana_, &hallados, &semana);

  std::string kom;
  const bool hayKom = LeerKom(ruta, kom);

  h_.Estado(T("STrabajando", " - Trabajando . . .") + ": " + ruta.string());
  ResultadoLectura r = LeerDatosBytes(datos, hayKom ? &kom : nullptr, *reserva_, [this](int p) { h_.Progreso(p); });
  h_.Progreso(0);
  h_.Estado("");
  // A line whose connection number lies out of range keeps the school from
  // its file only if the user wants: it may be opened with those numbers
  // emptied, named first; the file on disk stays as it is until it is saved.
  bool vaciados = false;
  if (!r.ok() && !r.fueraDeRango.empty()) {
    std::string lista;
    for (const ResultadoLectura::CampoFueraDeRango& c : r.fueraDeRango)
      lista += "\n  " + Formatear(T("SLineaFueraRango", "Línea nº %s (%s): %s %s"),
                                  {std::to_string(c.Numero), c.Nombre,
                                   c.Campo == "NCON" ? T("SNumConexion", "nº de conexión")
                                                     : T("SNumConexionFlex", "nº de conexión flexible"),
                                   std::to_string(c.Valor)});
    const std::string pregunta =
        Formatear(T("SAbrirVaciando",
                    "El archivo %s tiene números de conexión fuera de 1 a 999:%s\n\n¿Abrirlo con esos números "
                    "vacíos? El archivo no cambia hasta que lo guarde."),
                  {ruta.filename().string(), lista});
    if (h_.Preguntar(TituloMensaje::Advertencia, BotonesPregunta::SiNo, pregunta) != Respuesta::Si) return 0;
    h_.Estado(T("STrabajando", " - Trabajando . . .") + ": " + ruta.string());
    r = LeerDatosBytes(
        datos, hayKom ? &kom : nullptr, *reserva_, [this](int p) { h_.Progreso(p); }, EstadoModelo::Usado,
        FueraDeRango::Vaciar);
    h_.Progreso(0);
    h_.Estado("");
    vaciados = r.ok();
  }
  if (!r.ok()) {
    MensajeLectura(r, ruta);
    return 0;
  }

  // The file is sound: it replaces the data set in memory.
  m_.ComprobacionActiva = 0;
  h_.CerrarVentanas();
  m_.ComprobacionActiva = 1;
  h_.RecrearTablas();
  std::swap(m_, *reserva_);
  m_.ComprobacionActiva = 1;
  m_.HacerComprobaciones = reserva_->HacerComprobaciones;
  // What of settings written with another week does not fit is named, once
  // the data set is in; nothing on disk changes until it is saved.
  const std::string otraSemana = AvisoSemanaAjustes(hallados, config, ruta, m_.Dias, m_.Horas);
  HorasVistasDeDatos(config, m_.Horas, configPropia);
  config_ = std::move(config);
  m_.ReorganizarAutomat = config_.ReorganizarAutomat;
  h_.ConfigLeida(config_);
  archivoDatos_ = ruta;
  ++lecturas_;
  rutaHuella_ = ruta;
  huella_ = leida;
  huellaAjustes_ = leidaAjustes;
  TomarAjustes();
  config_.CarpetaDatos = ruta.parent_path().string();
  ArchivarEnHistoria(config_.Historia, archivoDatos_.string());
  h_.HistoriaCambiada();
  h_.TablasDesdeModelo(m_, r);
  // The emptied numbers, and departments fitted to their tables, are a
  // change the file does not have yet.
  if (vaciados || !r.departamentosAcortados.empty()) m_.DatosModificados = 1;
  h_.ActualizarTitulo();
  // A settings file there that could not be read is not replaced without a
  // question.
  const bool noEnteros = hallados.estado == AjustesHallados::Estado::Ilegibles || hallados.cortados;
  ajustesIlegibles_ = noEnteros ? hallados.ruta : fs::path();
  motivoIlegibles_ = noEnteros ? hallados.motivo : std::string();
  if (const std::string ilegibles = AvisoAjustesIlegibles(hallados, ruta); !ilegibles.empty())
    h_.Mensaje(TituloMensaje::Advertencia, IconoMensaje::Exclamacion, ilegibles);
  if (!otraSemana.empty()) h_.Mensaje(TituloMensaje::Advertencia, IconoMensaje::Exclamacion, otraSemana);
  if (const std::string fuera = AvisoAjustesFueraDeRango(hallados, ruta); !fuera.empty())
    h_.Mensaje(TituloMensaje::Advertencia, IconoMensaje::Exclamacion, fuera);
  if (!r.departamentosAcortados.empty()) {
    std::string lista;
    for (const std::string& d : r.departamentosAcortados) lista += "\n  " + d;
    h_.Mensaje(TituloMensaje::Advertencia, IconoMensaje::Exclamacion,
               Formatear(T("SDepartAcortados",
                           "Estos departamentos tienen más de %s caracteres, los que caben en sus tablas, y se "
                           "acortan:%s"),
                         {std::to_string(LON_DEPART - 1), lista}));
  }
  return 1;
}

bool SesionArchivos::PreguntarGuardar(BotonesPregunta botones) {
  h_.EntregarTecleado();
  AnotarAjustes();
  if (!m_.DatosModificados && !m_.SolucionModificada) return true;
  // Changes undone by hand (a line deleted and recovered, a value typed
  // back) leave nothing to save.
  if (IgualQueSuArchivo()) {
    m_.DatosModificados = 0;
    m_.SolucionModificada = 0;
    return true;
  }
  Respuesta r =
      h_.Preguntar(TituloMensaje::Advertencia, botones,
                   Formatear(T("SArchivActModif", "Archivo actual (%s) ha sido modificado. ¿Salvar?"), NombreDatos()));
  if (r == Respuesta::Cancelar) return false;
  if (r == Respuesta::Si) return SalvarDatos() == 1;
  return true;
}

bool SesionArchivos::ExtensionDat(const fs::path& ruta) {
  if (text::equalsNoCase1252(ruta.extension().string(), ".DAT")) return true;
  h_.Mensaje(TituloMensaje::Atencion, IconoMensaje::Error, T("SExtension", "La extensión debe ser") + " 'DAT'");
  return false;
}

// ---------------------------------------------------------------------------
// Commands.

void SesionArchivos::NombrarNuevo(bool enCarpetaActual) {
  if (!enCarpetaActual || config_.CarpetaDatos.empty()) config_.CarpetaDatos = CarpetaDatosIni().string();
  archivoDatos_ = CarpetaDatos() / "anonimo.dat";
  rutaHuella_.clear();
  text::copyToField(m_.FirmaDatos, FIRMA_DATOS);
  TomarAjustes();
}

bool SesionArchivos::Nuevo() {
  if (!PreguntarGuardar(BotonesPregunta::SiNoCancelar)) return false;
  m_.ComprobacionActiva = 0;
  h_.CerrarVentanas();
  m_.ComprobacionActiva = 1;
  h_.RecrearTablas();
  config_.CarpetaDatos = CarpetaDatosIni().string();
  archivoDatos_ = CarpetaDatos() / "anonimo.dat";
  rutaHuella_.clear();
  m_.HayErrores = 0;
  LimpiarDatos(m_);
  LimpiarSesiones(m_, 1);
  text::copyToField(m_.FirmaDatos, FIRMA_DATOS);
  m_.Dias = 5;
  m_.Horas = 6;
  for (auto& c : m_.Cortes) c = 0;
  m_.MaxHoras = 5;
  m_.MinHoras = 2;
  m_.MediasHoras = m_.PrGrAs = m_.ProfIndet = m_.AulaIndet = m_.ConexFlex = m_.MacrosPref = 0;
  m_.NoNuevosNomasgProfGrupAula = 0;
  // Nothing of the previous school's settings stays with the new one: its
  // day names, hour rows, cell labels, printed words and cell layouts are
  // the defaults.
  AjustesDeDatosPorDefecto(config_, m_.Horas);
  h_.ParametrosGenerales();
  EstadoDatosNuevos(m_);
  TomarAjustes();
  h_.Mensaje(TituloMensaje::Informacion, IconoMensaje::Exclamacion,
             T("SHabilDatos", "Se ha habilitado espacio para un nuevo conjunto de datos. Su nombre es 'ANONIMO.DAT'"));
  h_.AbrirMarcoDatos();
  h_.AbrirMarcoSoluc();
  h_.ActualizarTitulo();
  h_.PanelesNuevos();
  return true;
}

void SesionArchivos::DespuesDeAbrir() {
  h_.AbrirMarcoDatos();
  const unsigned char letra = static_cast<unsigned char>(m_.FirmaDatos[8]);
  if (letra > 'G')
    h_.AbrirMarcoSoluc();
  else
    AbrirSolucionAntigua();
  if (!m_.HaySolucion) h_.NuevaSolucion();
  h_.ActualizarTitulo();
}

bool SesionArchivos::Abrir() {
  if (!PreguntarGuardar(BotonesPregunta::SiNoCancelar)) return false;
  auto ruta = h_.ElegirArchivoDatos(CarpetaDatosIni());
  if (!ruta) return false;
  return AbrirArchivo(*ruta);
}

bool SesionArchivos::AbrirArchivo(const fs::path& ruta) {
  if (!ExtensionDat(ruta)) return false;
  if (!Leer(ruta)) return false;
  EscribirCarpetaDatosIni();
  DespuesDeAbrir();
  return true;
}

bool SesionArchivos::AbrirReciente(const std::string& entrada) {
  if (!PreguntarGuardar(BotonesPregunta::SiNo)) return false;
  std::string nombre = entrada;
  if (!nombre.empty() && nombre[0] == '&') nombre.erase(0, 1);
  const fs::path ruta(nombre);
  if (!ExtensionDat(ruta)) return false;
  if (!Leer(ruta)) return false;
  DespuesDeAbrir();
  return true;
}

bool SesionArchivos::Guardar() {
  h_.EntregarTecleado();
  if (text::equalsNoCase1252(NombreDatos(), "ANONIMO")) return GuardarComo();
  return SalvarDatos() == 1;
}

bool SesionArchivos::GuardarComo() {
  h_.EntregarTecleado();
  auto ruta = h_.ElegirArchivoGuardar(CarpetaDatos(), archivoDatos_, NombreDatos());
  if (!ruta) return false;
  return GuardarComoArchivo(*ruta);
}

bool SesionArchivos::GuardarComoArchivo(const fs::path& elegida) {
  // A name that ends in ".dat" in any letter case is kept as typed; another
  // extension (or none) becomes ".DAT". A file of the folder with the name in
  // another letter case is the one written to.
  fs::path nueva = elegida;
  if (!text::equalsNoCase1252(nueva.extension().string(), ".DAT")) nueva.replace_extension(".DAT");
  nueva = Resolver(nueva);
  const fs::path anterior = archivoDatos_;
  // Another file that the save would replace is named, as it is spelt on
  // disk, and replaced only when the user says so.
  // Its settings file goes too (an imported or merged data set, a new
  // school, has settings of its own): the question says so.
  std::error_code ec;
  const fs::path cfg = RutaConfigDeArchivo(nueva);
  if (fs::exists(nueva, ec) && !MismoArchivo(nueva, anterior)) {
    std::string pregunta =
        Formatear(T("SReemplazarArchivo", "El archivo %s ya existe. ¿Reemplazarlo?"), nueva.string());
    if (fs::exists(cfg, ec))
      pregunta += "\n" + Formatear(T("SReemplazarSusAjustes",
                                     "Sus ajustes (%s: los nombres de los días, los textos de las horas y de las "
                                     "celdas, los títulos de impresión y el formato de las celdas) se reemplazan "
                                     "también por los de los datos que se salvan."),
                                   {cfg.filename().string()});
    if (h_.Preguntar(TituloMensaje::Advertencia, BotonesPregunta::SiNo, pregunta) != Respuesta::Si) return false;
  } else if (!fs::exists(nueva, ec) && fs::exists(fs::symlink_status(cfg, ec)) &&
             !MismoArchivo(cfg, RutaConfigDeArchivo(anterior))) {
    // A settings file of that name without its data set (the data set
    // moved or deleted, a copy of the settings alone) is someone's too.
    if (h_.Preguntar(TituloMensaje::Advertencia, BotonesPregunta::SiNo,
                     Formatear(T("SReemplazarAjustesSueltos",
                                 "El archivo de ajustes %s ya existe, sin su archivo de datos (los nombres de los "
                                 "días, los textos de las horas y de las celdas, los títulos de impresión y el "
                                 "formato de las celdas de otros datos). Se reemplaza por los ajustes de los datos "
                                 "que se salvan. ¿Reemplazarlo?"),
                               {cfg.string()})) != Respuesta::Si)
      return false;
  }
  const std::string carpetaAnterior = config_.CarpetaDatos;
  archivoDatos_ = nueva;
  config_.CarpetaDatos = nueva.parent_path().string();
  // The name the user chose is taken as it is, ANONIMO too.
  nombreElegido_ = true;
  const int salvado = SalvarDatos();
  nombreElegido_ = false;
  if (salvado != 1) {
    // The data set keeps the name it had: nothing was written under the new one.
    archivoDatos_ = anterior;
    config_.CarpetaDatos = carpetaAnterior;
    return false;
  }
  EscribirCarpetaDatosIni();
  h_.ActualizarTitulo();
  return true;
}

bool SesionArchivos::AbrirSolucionAntigua() {
  m_.ComprobacionActiva = 0;
  h_.CerrarVentanasSolucion();
  m_.ComprobacionActiva = 1;
  auto elegida = h_.ElegirSolucion(CarpetaDatos(), NombreDatos());
  if (!elegida) return false;
  archivoSolucion_ = *elegida;
  if (!MismoNombreArchivo(archivoSolucion_.stem().string(), NombreDatos())) {
    Error("SIgualNombre", "El nombre del fichero 'solución', debe ser el mismo que el del fichero 'datos'.");
    return false;
  }
  const std::string ext = archivoSolucion_.extension().string();
  if (ext.size() < 2 || (ext[1] != 'R' && ext[1] != 'r')) {
    Error("SPriLetraR", "La primera letra de la extensión debe ser 'R'");
    return false;
  }
  h_.Estado(T("STrabajando", " - Trabajando . . ."));
  ResultadoLectura r = LeerArchivoSolucion(archivoSolucion_, m_, [this](int p) { h_.Progreso(p); });
  h_.Progreso(0);
  h_.Estado("");
  if (!r.ok()) {
    MensajeLectura(r, archivoSolucion_);
    return false;
  }
  if (!r.textosCelda.empty()) h_.AnadirTextosCelda(r.textosCelda);
  h_.ActualizarTitulo();
  h_.AbrirMarcoSoluc();
  return true;
}

// ---------------------------------------------------------------------------
// Kept states.

bool SesionArchivos::GuardarEstado() {
  if (archivoDatos_.empty()) return false;
  h_.EntregarTecleado();
  const int n = PrimerEstadoLibre(archivoDatos_);
  if (n < 0) {
    // The data set's folder is gone (or cannot be read): nothing is written.
    std::error_code ec;
    const fs::path carpeta = archivoDatos_.parent_path();
    ErrorArchivo("SEstadoSinCarpeta",
                 "No se ha podido salvar el estado actual: no se puede leer la carpeta de los datos.", carpeta,
                 files::systemErrorText(fs::exists(carpeta, ec) ? EACCES : ENOENT));
    return false;
  }
  if (n == 0) {
    h_.Mensaje(
        TituloMensaje::Atencion, IconoMensaje::Exclamacion,
        T("SLimiteEstados", "Se ha alcanzado el límite de estados \\nDeben ser borrados algunos de los existentes"));
    return false;
  }
  fs::path ruta = RutaEstado(archivoDatos_, n);
  return SalvarDatos(&ruta) == 1;
}

std::vector<std::string> SesionArchivos::LineasEstados() const {
  std::vector<std::string> lineas;
  std::vector<EstadoConservado> estados;
  if (!archivoDatos_.empty() && ListarEstados(archivoDatos_, estados))
    for (const auto& e : estados) lineas.push_back(LineaEstado(e));
  return lineas;
}

bool SesionArchivos::RecuperarEstado(int numero) {
  if (archivoDatos_.empty() || numero < 1) return false;
  if (!PreguntarGuardar(BotonesPregunta::SiNoCancelar)) return false;
  const fs::path ruta = RutaEstado(archivoDatos_, numero);
  std::error_code ec;
  if (!fs::exists(ruta, ec)) return false;
  if (!Leer(ruta)) return false;
  h_.AbrirMarcoDatos();
  h_.AbrirMarcoSoluc();
  h_.ActualizarTitulo();
  return true;
}

void SesionArchivos::BorrarEstados(int numero) {
  if (archivoDatos_.empty()) return;
  // Each state's settings go with it.
  std::vector<EstadoConservado> estados;
  if (ListarEstados(archivoDatos_, estados))
    for (const EstadoConservado& e : estados)
      if (numero == -1 || e.numero == numero) {
        std::error_code ec;
        fs::remove(RutaConfigDeArchivo(e.ruta), ec);
      }
  BorrarEstado(archivoDatos_, numero);
}

// ---------------------------------------------------------------------------
// Automatic backup.

bool SesionArchivos::CopiaAutomatica() {
  AccionRespaldo a =
      ComprobarRespaldo(reloj_, h_.Ahora(), m_.DatosAbiertos != 0, h_.GeneracionAbierta(), config_.IntervaloRespaldo);
  if (a != AccionRespaldo::Escribir) return false;
  // Refused once, the backup stays off until its name (or the folder)
  // changes; another name is looked at afresh.
  const fs::path carpeta = h_.CarpetaActual();
  if (carpeta / (NombreRespaldoSeguro(config_.NombreRespaldo) + ".DAT") == respaldoRechazado_) return false;
  return Respaldar(RutaRespaldo(carpeta, config_.NombreRespaldo)) == 1;
}

int SesionArchivos::Respaldar(const fs::path& ruta) {
  if (!RespaldoPermitido(ruta)) return 0;
  h_.AntesDeGuardar();
  h_.Estado(T("STrabajando", " - Trabajando . . .") + ": " + ruta.string());
  SincronizarConfig();
  std::string error;
  const bool escrito = EscribirRespaldo(m_, config_, ruta, &error);
  h_.Estado("");
  if (escrito) return 1;
  ErrorArchivo("SImposibleAbrir", "Imposible abrir archivo.", ruta, error);
  return -1;
}

bool SesionArchivos::RespaldoPermitido(const fs::path& ruta) {
  if (ruta == respaldoRechazado_) return false;
  respaldoRechazado_.clear();
  const DuenoRespaldo dueno = DuenoDeRespaldo(ruta);
  // The backup's own files opened as the data set (as after a crash): it is
  // not written over the data set the user has open, which a later
  // "¿Salvar?" answered No would keep as it was; said once, and the backup
  // goes on once another data set is open.
  if (MismoArchivo(ruta, archivoDatos_) && dueno == DuenoRespaldo::Propio) {
    if (respaldoAbierto_ != archivoDatos_)
      h_.Mensaje(TituloMensaje::Informacion, IconoMensaje::Exclamacion,
                 Formatear(T("SRespaldoAbierto",
                             "La copia de seguridad no se hace mientras su propio archivo %s está abierto como "
                             "datos: se haría sobre ellos. Para seguir trabajando con copia, salve los datos con "
                             "otro nombre (\"Salvar datos como\") o abra otros."),
                           ruta.string()));
    respaldoAbierto_ = archivoDatos_;
    return false;
  }
  // The backup writes over nothing but its own files: never the data set
  // open, a recent one (unless it is the backup's own, opened once), or
  // any file it did not write itself.
  bool deDatos = MismoArchivo(ruta, archivoDatos_);
  for (const std::string& reciente : Historia())
    deDatos = deDatos || (MismoArchivo(ruta, fs::path(reciente)) && dueno != DuenoRespaldo::Propio);
  if (!deDatos && dueno != DuenoRespaldo::Ajeno) return true;
  respaldoRechazado_ = ruta;
  h_.Mensaje(TituloMensaje::Atencion, IconoMensaje::Exclamacion,
             Formatear(T("SRespaldoAjeno",
                         "La copia de seguridad no se hace: el archivo %s no lo ha escrito la copia de seguridad (es "
                         "un archivo de datos, el abierto, uno reciente u otro) y se perdería. La copia queda "
                         "desactivada hasta que se cambie su nombre en \"Copia de Seguridad\" del menú "
                         "\"Utilidades\"."),
                       ruta.string()));
  return false;
}

}  // namespace vardes
