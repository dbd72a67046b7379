#include "apps/vardes-gen/generacion.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "apps/comun/linea_ordenes.h"
#include "apps/comun/mensajes.h"
#include "apps/vardes-gen/diagnostico.h"
#include "apps/vardes-gen/informe.h"
#include "core/archivo_datos.h"
#include "core/comprobaciones_previas.h"
#include "core/conjunto_datos.h"
#include "core/modelo.h"
#include "entry/comprobacion_datos.h"
#include "entry/entorno_previas.h"
#include "entry/errores.h"
#include "generation/entrada.h"
#include "generation/generador.h"
#include "generation/nucleo.h"
#include "platform/files.h"
#include "platform/staged_folder.h"
#include "platform/text.h"
#include "tables/crear_tablas.h"
#include "tables/incidencias.h"
#include "tables/marco_tablas.h"
#include "tables/modulo.h"

namespace vardes {

namespace {

namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

constexpr const char* ORDEN = "vardes-gen";

// SIGINT and SIGTERM, while the command runs, ask the run to stop as its
// time limit does: the search stops, what was placed is written and the
// temporary program folder goes. The former handlers come back at the end.
class SenalesDeParada {
 public:
  SenalesDeParada() {
    pedida_ = 0;
    struct sigaction sa {};
    sa.sa_handler = &Anotar;
    sigemptyset(&sa.sa_mask);
    for (std::size_t i = 0; i < kSenales.size(); ++i) ::sigaction(kSenales[i], &sa, &antes_[i]);
  }
  ~SenalesDeParada() {
    for (std::size_t i = 0; i < kSenales.size(); ++i) ::sigaction(kSenales[i], &antes_[i], nullptr);
  }
  SenalesDeParada(const SenalesDeParada&) = delete;
  SenalesDeParada& operator=(const SenalesDeParada&) = delete;

  static bool Pedida() { return pedida_ != 0; }

 private:
  static void Anotar(int) { pedida_ = 1; }
  static constexpr std::array<int, 2> kSenales = {SIGINT, SIGTERM};
  static inline volatile std::sig_atomic_t pedida_ = 0;
  std::array<struct sigaction, 2> antes_{};
};

// What the run says in boxes (the run window's and those of the preparation
// steps, such as the reorganisation that drops clashing sessions) goes to the
// terminal and into the JSON line.
struct MensajesTerminal {
  explicit MensajesTerminal(std::ostream& e) : err(e) {}
  std::ostream& err;
  std::vector<std::string> textos;
  void Decir(const std::string& titulo, std::string_view texto) {
    const std::string t(text::trimRight(texto));
    err << titulo << ": " << t << "\n";
    textos.push_back(t);
  }
};

struct AvisosPreparacion : Avisos {
  explicit AvisosPreparacion(MensajesTerminal& m) : mensajes(m) {}
  MensajesTerminal& mensajes;
  void Mensaje(std::string_view texto, IconoMensaje) override { mensajes.Decir("Atención", texto); }
};

struct AnfitrionTerminal : AnfitrionGeneracion {
  AnfitrionTerminal(Modelo& m, MensajesTerminal& ms, std::ostream& e) : modelo(m), mensajes(ms), err(e) {}
  Modelo& modelo;
  MensajesTerminal& mensajes;
  std::ostream& err;
  Reloj::time_point cero = Reloj::now();
  std::map<int, std::string> incidencias;

  double Ahora() override { return std::chrono::duration<double>(Reloj::now() - cero).count(); }
  // A stop asked for by a signal acts as the "Parar" button.
  void Bombear(Generador& g) override {
    if (SenalesDeParada::Pedida() && !g.Estado.ParadaDefinitiva &&
        (g.Estado.EstadoGeneracion == GenEnMarcha || g.Estado.EstadoGeneracion == GenSaltarSesion))
      g.BPararClick();
  }
  bool Esperar(Generador&, double) override { return !SenalesDeParada::Pedida(); }
  void Mensaje(const std::string& titulo, const std::string& texto, IconoGeneracion) override {
    mensajes.Decir(titulo, texto);
  }
  Respuesta Preguntar(const char* clave, const std::string&, const std::string& texto, BotonesPregunta,
                      IconoGeneracion) override {
    // Cell texts are kept; the data set is not saved under its own name.
    const bool si = std::strcmp(clave, "SHayTextosLibres") == 0;
    err << texto << (si ? " Sí\n" : " No\n");
    return si ? Respuesta::Si : Respuesta::No;
  }
  void Incidencia(int nasig, const std::string& texto) override {
    incidencias.emplace(nasig, texto);
    if (tablas) AnadirIncidencia(*tablas, nasig, texto);
  }
  void ReposicionFallida(int, const std::string& texto) override { err << texto << "\n"; }
  TDataMod* tablas = nullptr;  // the run's working tables: "Inciden.dbf"
  bool GuardarRespaldo(const fs::path& ruta, std::string* error) override {
    return EscribirArchivoDatos(modelo, ruta, error);
  }
};

// The messages of the working tables (a table that cannot be made) go to the
// terminal.
struct AvisosTerminal : AvisosTablas {
  explicit AvisosTerminal(std::ostream& e) : err(e) {}
  std::ostream& err;
  void Advertencia(std::string_view texto) override { err << ORDEN << ": " << texto << "\n"; }
};

// The temporary program folder of a run, with the exchange root inside it
// ($VARDES_ROOT points there meanwhile); nothing written there is flushed to
// disk. When the command ends, whichever way, the folder goes with everything
// in it, unless it is to be kept, and $VARDES_ROOT gets its former value back.
// The folder is locked while the run lives: the folders of runs that ended
// without removing theirs (killed, out of disk) are removed by the next run.
class CarpetaPrograma {
 public:
  static constexpr const char* kPrefijo = "vardes-gen-";
  // A kept folder is named apart, so that no later run takes it for abandoned.
  static constexpr const char* kPrefijoConservada = "vardes-gen-conservada-";

  CarpetaPrograma(bool conservar, std::ostream& err) : conservar_(conservar), err_(err) {
    std::error_code ec;
    const fs::path temporal = fs::temp_directory_path(ec);
    if (ec) return;
    files::removeAbandonedFolders(temporal, kPrefijo);
    try {
      carpeta_.emplace(temporal, conservar ? kPrefijoConservada : kPrefijo);
    } catch (const std::exception&) {
      return;
    }
    ruta_ = carpeta_->path();
    // Nothing written here outlives the command: no flushing to disk.
    sinSincronizar_.emplace(ruta_);
    fs::create_directories(ruta_ / "raiz", ec);
    if (const char* r = std::getenv("VARDES_ROOT")) raizAnterior_ = r;
    ::setenv("VARDES_ROOT", (ruta_ / "raiz").c_str(), 1);
  }
  ~CarpetaPrograma() {
    if (ruta_.empty()) return;
    if (raizAnterior_)
      ::setenv("VARDES_ROOT", raizAnterior_->c_str(), 1);
    else
      ::unsetenv("VARDES_ROOT");
    std::error_code ec;
    if (conservar_)
      err_ << "carpeta de programa conservada: " << ruta_.string() << "\n";
    else
      fs::remove_all(ruta_, ec);
  }
  CarpetaPrograma(const CarpetaPrograma&) = delete;
  CarpetaPrograma& operator=(const CarpetaPrograma&) = delete;

  bool Creada() const { return !ruta_.empty(); }
  const fs::path& Ruta() const { return ruta_; }

 private:
  fs::path ruta_;
  bool conservar_;
  std::ostream& err_;
  std::optional<std::string> raizAnterior_;
  std::optional<files::LockedFolder> carpeta_;
  std::optional<files::UnsyncedFolder> sinSincronizar_;
};

// One run wired as the program wires it: working tables, error list, data
// checks, pre-generation checks and the engine with the terminal as host.
class Ejecucion {
 public:
  Ejecucion(const OpcionesGeneracion& o, uint64_t semilla, Modelo& m, const fs::path& programa, std::ostream& err)
      : o_(o),
        semilla_(semilla),
        m_(m),
        dm_(programa),
        marco_(dm_, m),
        errores_(m, dm_.TablaErrores),
        comprobacion_(m, errores_, &marco_),
        entorno_(comprobacion_),
        previas_(entorno_),
        mensajes_(err),
        avisosPrep_(mensajes_),
        anfitrion_(m, mensajes_, err),
        avisos_(err),
        g_(m, anfitrion_, ServiciosDelNucleo(prep_)) {
    dm_.Avisos = &avisos_;
    prep_.Prep.avisos = &avisosPrep_;
    marco_.Prep = &prep_.Prep;
    comprobacion_.Prep = &prep_.Prep;
    prep_.Comprobaciones = &previas_;
    // " ¿ HACER COMPROBACIONES ? ": the rows after this point are warnings.
    entorno_.Pregunta = [this](std::string_view) {
      inicioAdvertencias_ = errores_.Filas().size();
      return !o_.sinAdvertencias;
    };
    // The warnings name the days as the data set's settings do (a day inserted
    // or deleted moved them); without settings, the language's names.
    bool propios = false;
    if (auto dias = NombresDias(o.archivo, &propios); propios)
      entorno_.Dia = [dias = std::move(dias)](int d) {
        return d >= 0 && d < MAX_DIAS ? text::cp1252ToUtf8(dias[std::size_t(d)]) : std::string();
      };
    anfitrion_.tablas = &dm_;
    g_.Ajustes.CarpetaRespaldo = programa;
    g_.Ajustes.LimiteTotal = o.limite;
  }
  // Closing writes what is pending; a failure then (a full disk) was already
  // reported by the step that met it, and a destructor must not throw.
  ~Ejecucion() {
    try {
      dm_.CerrarTablas();
    } catch (const std::exception&) {
    }
  }
  Ejecucion(const Ejecucion&) = delete;
  Ejecucion& operator=(const Ejecucion&) = delete;

  // The working tables made and filled from the model.
  bool CrearTablasTrabajo() {
    if (!CrearTablas(dm_)) return false;
    marco_.CargarTablas();
    m_.ComprobacionActiva = 1;
    return true;
  }

  int Correr(std::ostream& out, std::ostream& err) {
    PasosEntrada pasos;
    pasos.LeerTablas = [this] { marco_.LeerTablas(); };
    pasos.CargarAsig = [this] { marco_.CargarAsig(); };
    pasos.ComprobarDatos = [this] { return comprobacion_.ComprobarDatos() != 0; };
    pasos.VaciarIncidencias = [this] { VaciarIncidencias(dm_); };
    if (!EjecutarGeneracion(g_, o_.modo, semilla_, pasos, o_.preajuste)) return Parar(out, err);
    AplicarOpciones();

    const auto t0 = Reloj::now();
    DatosInforme informe;
    informe.modo = o_.modo;
    informe.semilla = semilla_;
    informe.incidencias = &anfitrion_.incidencias;
    informe.sesion = o_.sesion;
    informe.mensajes = &mensajes_.textos;
    if (o_.modo == ModoPonerDesplazadas) {
      // The change the solution view would make by hand, then the run that
      // places what it displaced; a change that cannot be made is refused.
      std::string lineas;
      if (PonerAMano(m_, g_, nombresDias_, *o_.sesion, celda_, lineas) == 2) {
        err << ORDEN << ": la sesión " << *o_.sesion << " no se puede poner en el día " << o_.dia << ", hora "
            << text::formatFixed(o_.hora, 1) << "; no se genera:\n"
            << lineas;
        return SALIDA_FALTAS;
      }
      if (!lineas.empty()) mensajes_.Decir("Cambios", lineas);
      if (g_.Ajustes.SesionesDesplazadas.empty() || g_.Ajustes.SesionesDesplazadas[0] < 0) {
        mensajes_.Decir("Información", "La sesión se ha puesto sin desplazar ninguna: no queda ninguna que colocar.");
        informe.terminada = true;
      }
    }
    if (!informe.terminada) g_.Ejecutar();
    if (o_.modo == ModoPonerDesplazadas) {
      // As the run numbers them, which is how the file written numbers them.
      informe.desplazadas.emplace();
      for (int32_t d : g_.Ajustes.SesionesDesplazadas) {
        if (d < 0) break;
        informe.desplazadas->push_back(d);
      }
    }
    const double segundos = std::chrono::duration<double>(Reloj::now() - t0).count();
    // The pre-generation checks of a full run stopped it.
    if (g_.Estado.Cerrada && !g_.Estado.Terminada && m_.HayErrores) return Parar(out, err);

    int estado = SALIDA_HECHO;
    std::string error;
    // The result with the input's settings beside it; without any, those
    // beside the output stay.
    std::vector<std::string> avisos;
    if (!o_.salida.empty() && !EscribirCopiaDeArchivo(m_, o_.archivo, o_.salida, &error, &avisos)) {
      err << ORDEN << ": " << o_.salida.string() << ": " << error << "\n";
      estado = SALIDA_SIN_SALIDA;
    }
    for (const std::string& a : avisos) mensajes_.Decir("Ajustes", a);
    informe.segundos = segundos;
    // Stopped before the end, or during the review phases of a full run,
    // which the stop cut short.
    informe.interrumpida = SenalesDeParada::Pedida() && (!g_.Estado.Terminada || g_.Estado.RepasoDetenido);
    out << InformeEjecucion(g_, informe);
    return estado;
  }

  // PonerDesplazadas: the days' names of the change dialog's lines and the
  // cell the session goes to.
  std::array<std::string, MAX_DIAS> nombresDias_{};
  int celda_ = -1;

 private:
  // The options of the run window the command line sets.
  void AplicarOpciones() {
    if (o_.avanzada && !g_.Ajustes.Ventana.GenAvanzada)
      CambiarAvanzada(g_.Ajustes.Ventana, g_.Ajustes.Parametros, true);
    if (o_.potencia) g_.Ajustes.Ventana.Potencia = *o_.potencia;
    if (o_.minutosSesion) g_.Ajustes.Ventana.TiempoMaxSesion = *o_.minutosSesion;
    g_.Ajustes.Ventana.TiempoParada = 0;
    for (auto [c, opcion] : o_.condiciones)
      if (NodoCondicion* n = BuscarCondicion(g_.Ajustes.Ventana.Arbol, c)) MarcarOpcion(*n, opcion);
    g_.LeerParametros();
  }

  // The checks stopped the run: their rows, errors and warnings apart.
  int Parar(std::ostream& out, std::ostream& err) {
    FaltasDatos f;
    const std::vector<FilaError> filas = errores_.Filas();
    for (std::size_t i = 0; i < filas.size(); ++i)
      (i < inicioAdvertencias_ ? f.errores : f.advertencias).push_back(filas[i]);
    err << ORDEN << ": " << MotivoParada(f) << "\n";
    out << InformeFaltas(f, o_.modo, semilla_);
    return SALIDA_FALTAS;
  }

  const OpcionesGeneracion& o_;
  const uint64_t semilla_;
  Modelo& m_;
  TDataMod dm_;
  PreparacionGeneracion prep_;
  MarcoDatosTablas marco_;
  ListaErrores errores_;
  ComprobacionDatos comprobacion_;
  EntornoPrevias entorno_;
  ComprobacionesPrevias previas_;
  MensajesTerminal mensajes_;
  AvisosPreparacion avisosPrep_;
  AnfitrionTerminal anfitrion_;
  AvisosTerminal avisos_;
  Generador g_;
  std::size_t inicioAdvertencias_ = SIZE_MAX;  // rows of the list when the warnings began
};

}  // namespace

bool SalidaEscribible(const fs::path& salida, std::string& error) {
  return files::checkWritable(salida, &error) && files::checkWritable(RutaConfigDeArchivo(salida), &error);
}

int EjecutarOrdenGeneracion(const OpcionesGeneracion& o, std::ostream& out, std::ostream& err) {
  SenalesDeParada senales;
  std::string error;
  if (!o.salida.empty() && !SalidaEscribible(o.salida, error)) {
    err << ORDEN << ": " << o.salida.string() << ": " << error << "\n";
    return SALIDA_SIN_SALIDA;
  }
  const uint64_t semilla = o.semilla.value_or(SemillaDelReloj());
  auto mp = NuevoModelo(&error);
  if (!mp) {
    err << ORDEN << ": " << error << "\n";
    return SALIDA_RECHAZADO;
  }
  const ResultadoLectura leido = LeerArchivoDatos(o.archivo, *mp, {}, EstadoModelo::Nuevo);
  for (const std::string& a : ordenes::AvisosLectura(leido))
    err << ORDEN << ": " << o.archivo.string() << ": " << a << "\n";
  if (!leido.ok()) {
    err << ORDEN << ": " << o.archivo.string() << ": " << ordenes::TextoLectura(leido) << "\n";
    return SALIDA_RECHAZADO;
  }
  // The session the command line names, and the cell of PonerDesplazadas,
  // must be in the data set; PonerEditada needs an unplaced session of the
  // line, MoverEditada a placed session.
  int celda = -1;
  if (o.sesion) {
    if (!SesionDeDatos(*mp, *o.sesion, error) ||
        (o.modo == ModoPonerDesplazadas && !CeldaDeSemana(*mp, o.dia, o.hora, celda, error)))
      return ordenes::ErrorDeUso(ORDEN, error, err);
    const TSesion& x = mp->ListaSesiones[*o.sesion];
    bool lineaColocada = true;
    for (int i = 0; i <= mp->UltimaSesion && lineaColocada; ++i)
      lineaColocada = mp->ListaSesiones[i].IndAsig != x.IndAsig || mp->ListaSesiones[i].Inicio >= 0;
    if (o.modo == ModoPonerEditada && lineaColocada)
      return ordenes::ErrorDeUso(ORDEN,
                                 "la sesión " + std::to_string(*o.sesion) +
                                     " ya está colocada, y las demás de su línea también: no hay ninguna que poner",
                                 err);
    if (o.modo == ModoMoverEditada && x.Inicio < 0)
      return ordenes::ErrorDeUso(
          ORDEN, "la sesión " + std::to_string(*o.sesion) + " no está colocada: no se puede mover", err);
    mp->SesionEditada = mp->SesionActual = *o.sesion;
  }
  CarpetaPrograma carpeta(o.conservar, err);
  if (!carpeta.Creada()) {
    err << ORDEN << ": no se pudo crear la carpeta de programa temporal\n";
    return SALIDA_RECHAZADO;
  }
  Ejecucion ejecucion(o, semilla, *mp, carpeta.Ruta(), err);
  if (o.modo == ModoPonerDesplazadas) {
    ejecucion.nombresDias_ = NombresDias(o.archivo);
    ejecucion.celda_ = celda;
  }
  // Tables that cannot be made in the temporary folder (a full disk): the run
  // does not start and no output is written.
  if (!ejecucion.CrearTablasTrabajo()) {
    err << ORDEN << ": no se pudieron crear las tablas de trabajo\n";
    return SALIDA_SIN_SALIDA;
  }
  return ejecucion.Correr(out, err);
}

}  // namespace vardes
