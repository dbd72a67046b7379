#pragma once
// What the generator needs from the window that runs it. The run window
// implements it with Qt; the terminal command and the tests implement it
// headless. Every call has a harmless default except the clock.
#include <filesystem>
#include <string>
#include "core/mensajes.h"

namespace vardes {

class Generador;

// Which run buttons are shown.
struct EstadoBotones {
  bool Generar = true;  // "&Generar"
  bool Salir = true;    // "&Salir"
  bool Parar = false;   // "&Parar"
  bool SigSes = false;  // "S&altar Sesión"
  bool operator==(const EstadoBotones&) const = default;
};

enum class SonidoGeneracion { Eureka, NoPuedo };  // "eureka.wav", "nopuedo.wav"
enum class IconoGeneracion { Exclamacion, Parada, Pregunta };

// Counters and banner of the session about to be searched. The session
// counts are of real sessions (the empty cells of connections are none):
// Total = Colocadas + SinColocar.
struct ProgresoSesion {
  int Total = 0;       // "Total:"
  int Actual = 0;      // "Sesión en curso:", the number of the one searched among them (0 once the run ended)
  int Colocadas = 0;   // "Colocadas:", those on the timetable now
  int SinColocar = 0;  // "Sin colocar:", those off it
};

// The levels and power of the current search pass ("S"/"N" labels); -1 shows
// an empty label.
struct NivelesBusqueda {
  int Potencia = 0;
  int Ponderacion = -1, Alternancia = -1, Contiguidad = -1, Preferencias = -1, Prohibiciones = -1;
};

class AnfitrionGeneracion {
 public:
  virtual ~AnfitrionGeneracion() = default;

  // Seconds on a monotonic clock (tests use a virtual one).
  virtual double Ahora() = 0;
  // The window processes its pending messages: buttons and timers act here by
  // calling the run's BPararClick, BSigSesClick or BSalirClick. The run calls
  // it at most once every few feasibility tests.
  virtual void Bombear(Generador&) {}
  // Waits before a paused run resumes by itself; a host with a virtual clock
  // advances it. Returns false to give up the resume.
  virtual bool Esperar(Generador&, double /*segundos*/) { return true; }

  virtual void Progreso(const ProgresoSesion&) {}
  virtual void Banner(const std::string& /*utf8*/) {}  // labTextoGen
  virtual void Niveles(const NivelesBusqueda&) {}
  virtual void Combinaciones(int /*encontradas*/) {}  // labCombEncontradas
  virtual void Botones(const EstadoBotones&) {}
  virtual void Refrescar() {}              // the mini grid
  virtual void Sonar(SonidoGeneracion) {}  // plays to its end
  virtual void Mensaje(const std::string& /*titulo*/, const std::string& /*texto*/, IconoGeneracion) {}
  // A question; `clave` is the message key ("SSolucActModif", "SHayTextosLibres").
  virtual Respuesta Preguntar(const char* /*clave*/, const std::string& /*titulo*/, const std::string& /*texto*/,
                              BotonesPregunta b, IconoGeneracion) {
    return b == BotonesPregunta::Aceptar ? Respuesta::Aceptar : Respuesta::No;
  }
  // The change dialog over the sorted alternatives: 2 cancel, 3 stop,
  // otherwise -k for alternative k (0 the best).
  virtual int ElegirAlternativa(const Generador&) { return 0; }
  // One incident of the run for the incidents table "Inciden.dbf" (the
  // subject line and its UTF-8 text), at most once per line and run; a host
  // with working tables writes it with AnadirIncidencia (tables/incidencias.h).
  virtual void Incidencia(int /*nasig*/, const std::string& /*texto*/) {}
  // The run paused because session `sesion` found no place (after the
  // failure banner); Generador::ExplicacionCausas says why.
  virtual void NoColocada(int /*sesion*/) {}
  // A block the search had moved could not be put back where it stood: the
  // session, now unplaced, and the message saying so (UTF-8). Not an incident.
  virtual void ReposicionFallida(int /*sesion*/, const std::string& /*texto*/) {}
  // Writes the data set to the end-of-run backup file. False with `error`
  // when it could not be written.
  virtual bool GuardarRespaldo(const std::filesystem::path& /*ruta*/, std::string* /*error*/) { return true; }
  // Saves the data set under its own name (the answer "Yes" to the question
  // whether to save a modified solution first).
  virtual bool GuardarDatos() { return true; }
  virtual void ActualizarTitulo() {}
  virtual void AbrirMarcoDatos() {}
  // The run window closes (modal result Cancel).
  virtual void Cerrar() {}
  // A message of the language file, else the default (both UTF-8).
  virtual std::string Traducir(const char* /*clave*/, const char* defecto) { return defecto; }
};

}  // namespace vardes
