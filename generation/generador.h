#pragma once
// The generator engine: one run of the generation window, headless.
//
// A Generador holds the run state, the run parameters and the search state
// of one open run window over one model, and offers the block search
// (ColocaSesion and its relaxation levels, the recursive displacement search
// Recurre with its exact undo, the feasibility test with its conflict codes
// and the constraint checks), the scored alternatives of the advanced search,
// the teacher-set choice and connection regrouping, and the seven mode
// drivers behind the dispatcher BGenerarClick. Everything a window would show
// or ask goes through the host (AnfitrionGeneracion); the random numbers come
// from a generator seeded by the caller, so a run is reproducible.
//
// Single-threaded: the host's buttons act only inside Bombear, which the run
// calls where the window would process its messages.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/colocacion.h"
#include "core/modelo.h"
#include "generation/anfitrion.h"
#include "generation/bloques.h"
#include "generation/parametros.h"

namespace vardes {

// ---------------------------------------------------------------------------
// Feasibility results

inline constexpr int NoViable = 11;
enum CodigoConflicto : int {
  ConfMismaSesion = 31,   // an equivalent block already starts there
  ConfNoCabe = 32,        // past the end of the day or across a cut
  ConfSesionFija = 33,    // a held block would have to leave
  ConfMaxHorasProf = 34,  // over the teacher's daily maximum
  ConfSinAula = 35,       // no usable room of the list
  ConfSinProfesor = 36,   // teacher set without a chosen member
};

// Anchors of the blocks that must leave, -1 after the last.
inline constexpr int LON_LISTA_DESPLAZADAS = 20;
using ListaDesplazadas = std::array<int32_t, LON_LISTA_DESPLAZADAS>;
int LongitudLista(const ListaDesplazadas& l);

// ---------------------------------------------------------------------------
// Search tree

struct BloqueNodos;
struct CachesGenerador;  // generation/cache.h, private to the engine's units
struct NodoBusqueda {
  int32_t Sesion = -1;      // anchor of the block to place; -1 unused
  int32_t Desde = -1;       // cell it stood at before the search moved it
  int32_t Encontrada = -1;  // cell the search placed it at
  BloqueNodos* Hijo = nullptr;
  BloqueNodos* Padre = nullptr;
};
inline constexpr int NODOS_POR_BLOQUE = 10;
struct BloqueNodos {
  NodoBusqueda Nodo[NODOS_POR_BLOQUE];
};

// ---------------------------------------------------------------------------
// Alternatives

inline constexpr int MAX_MOVIMIENTOS = 200;
inline constexpr int MAX_COMBINACIONES = 200;
inline constexpr int COMB_TRABAJO = 200;  // the working record
inline constexpr int COMB_ACTUAL = 201;   // scores of the timetable as it stands
inline constexpr int NUM_REGISTROS_COMB = 202;

// The chosen room and teacher of one member of a moved ring when the
// alternative was recorded, so that applying it reproduces it exactly.
struct EleccionMiembro {
  int32_t Sesion;
  int32_t Aula;
  int32_t Profe;
};

struct Combinacion {
  Movimiento Movimientos[MAX_MOVIMIENTOS];
  int NumMovimientos = 0;
  float Huecos = 0, Indeseadas = 0, Prohibidas = 0, Especiales = 0, MinimoSesiones = 0, Ponderacion = 0,
        Alternancia = 0, Total = 0;
  std::vector<EleccionMiembro> Elecciones;
};

// ---------------------------------------------------------------------------
// Steps of the timetable core that a full run and a reorganisation call. A
// missing step: AsignaClav, Numerar and Apila fail a full run; Regenerar is
// skipped (the sessions are taken as they stand); ReorganizarConexion gives
// no new grouping.
struct ServiciosNucleo {
  std::function<int(Modelo&)> AsignaClav;
  std::function<int(Modelo&)> Numerar;
  std::function<int(Modelo&)> Apila;
  std::function<int(Modelo&)> Regenerar;
  std::function<int(Modelo&, int)> ReorganizarConexion;
  std::function<void(Modelo&)> ReiniciarReorganizar;  // the permutation counters to 0
};

// Counters of a run, for the terminal command and the benchmark.
struct MetricasGeneracion {
  uint64_t LlamadasRecurre = 0;       // every Recurre call, nested ones included
  uint64_t PasadasRecurre = 0;        // top-level passes (one per level combination and power)
  uint64_t PruebasViabilidad = 0;     // ViabilidadColocacion calls
  uint64_t Bombeos = 0;               // calls of the host's pump
  uint64_t Reanudaciones = 0;         // automatic resumes
  uint64_t BloquesFallidos = 0;       // AvisarNoColocada with a block
  uint64_t ReposicionesFallidas = 0;  // a block that could not be put back
  int64_t PicoBloquesNodos = 0;
};

// Why a candidate cell was refused at the top of a block's search; the
// counts of the last pass of a failed block say why it found no place.
enum CausaRechazo : int {
  CausaAlternancia = 0,
  CausaMismaSesion,
  CausaNoCabe,
  CausaSostenida,
  CausaMaxHorasProf,
  CausaSinAula,
  CausaSinProfesor,
  CausaDemasiadas,
  CausaPonderacion,
  CausaContiguidad,
  CausaPreferencias,
  CausaMinimoSesiones,
  CausaYaEnArbol,
  CausaProfundidad,
  CausaRamaFallida,
  CausaSinCeldas,
  NUM_CAUSAS
};
// A short stable name for reports ("held_block", "preferences", ...).
const char* NombreCausa(int causa);
// The cause as the timetabler reads it, in the words of the incidents and of
// the change dialog (UTF-8): "es necesario desplazar una sesión fija", ...
const char* TextoCausa(int causa);
using CuentaCausas = std::array<uint32_t, NUM_CAUSAS>;

// Something the run reports about one session (a block that could not be put
// back), for reports.
struct MotivoNoColocada {
  int32_t Sesion;
  std::string Motivo;  // UTF-8
};

// What the walk of a run does after the block in hand (EstadoGeneracion): the
// buttons, the timers and a failed search set it.
enum EstadoGen : int {
  GenEnMarcha = 0,         // running
  GenParada = 1,           // stop: a block found no place, or the stop button
  GenSaltarSesion = 2,     // leave this block unplaced and go on to the next
  GenPararTrasSesion = 3,  // stop after this block (a stop asked while its alternative was chosen)
};
// SesionEnCurso once a stop has reached the search: the block's search ends
// as handled, and the walk reports the block and leaves.
inline constexpr int SESION_PARADA = -111;

// What the window or the caller sets before a run (Generador::Ajustes): the
// window's controls and the run's options, read at every session.
struct AjustesGeneracion {
  VentanaGeneracion Ventana;
  ParametrosGeneracion Parametros;
  PesosGen PesosGenActuales;
  std::string ModoGeneracion;
  std::string NombreRespaldo = "RESPALDO";
  std::filesystem::path CarpetaRespaldo;  // empty: the current folder
  // The program folder whose conditions trees and presets table the window
  // reads when it is created (CargarArchivosVentana); empty: the built-in
  // copies, silently.
  std::filesystem::path CarpetaPrograma;
  // The blocks displaced by the last manual change ("PonerDesplazadas"), -1 ends.
  std::vector<int32_t> SesionesDesplazadas;
  // Headless extras: a limit on the whole run in seconds (0 none), and how
  // many feasibility tests pass between two calls of the host's pump.
  double LimiteTotal = 0;
  int IntervaloBombeo = 64;
};

// The state of a run that the window, the caller and the reports read
// (Generador::Estado): where the walk stands, how it ended, its counters and
// its results.
struct EstadoEjecucion {
  EstadoGen EstadoGeneracion = GenEnMarcha;
  int SesionEnCurso = 0;   // the walk's index; SESION_PARADA after a stop in the search
  int SesionReanudar = 0;  // where the walk resumes after a pause
  int BloqueIntentado = -1;
  int Poniendo = 0;       // 1: the walk places blocks; 0: it moves placed ones
  double HoraParada = 0;  // total clock's time of the failure that paused the run; 0 none
  int ParadaDefinitiva = 0;
  int64_t BloquesNodos = 0;
  EstadoBotones Botones;
  bool Terminada = false;  // FinGeneracion ran
  bool Cerrada = false;    // the window was closed
  // The run changed the timetable (a full run cleared it, another mode
  // rebuilt the sessions): left before its end, what it did stays, and the
  // window says so and asks first.
  bool Comenzada = false;
  // A stop cut the review phases after a full run short: the run ended, but
  // not as far as it would have gone.
  bool RepasoDetenido = false;
  // A run of one session (PonerEditada, MoverEditada) ended without a place
  // for it: Terminada, with the failure banner in view.
  bool SinSitio = false;
  bool LimiteAlcanzado = false;
  std::string UltimoMensaje;  // the last failure banner (UTF-8)
  std::vector<MotivoNoColocada> Motivos;
  MetricasGeneracion Metricas;
  // The alternatives of the advanced search, then the working record of a
  // manual change and the scores of the timetable as it stands.
  int NumCombinaciones = 0;
  std::vector<Combinacion> Combinaciones = std::vector<Combinacion>(NUM_REGISTROS_COMB);
  // The refusals of the last pass of every block whose search failed (by the
  // block's session): in the walk of the mode, and in the review phases that
  // follow a full run.
  std::vector<std::pair<int32_t, CuentaCausas>> CausasFallidas, CausasRepaso;
  // The sessions the reorganisation before the run left unplaced, though
  // placed before it (they clashed with others, or no longer fit the data).
  std::vector<int32_t> QuitadasAlReorganizar;
};

class Generador {
 public:
  Generador(Modelo& m, AnfitrionGeneracion& anfitrion, ServiciosNucleo servicios = {});
  ~Generador();
  Generador(const Generador&) = delete;
  Generador& operator=(const Generador&) = delete;

  Modelo& M;
  AnfitrionGeneracion& Anfitrion;
  ServiciosNucleo Servicios;

  // What the window or the caller sets before a run, read at every session.
  AjustesGeneracion Ajustes;
  // The run's progress and results, for the window, the caller and reports.
  EstadoEjecucion Estado;

  // The refusals recorded for session s: those of the last failed search of
  // its own block, else of the last failed block it is equivalent to (a walk
  // does not search a block like one that has just failed); the walk of the
  // mode first, then the review phases (whose power is 1); null when none.
  const CuentaCausas* CausasDe(int s) const;
  // Session s was placed before the run and the reorganisation took it out.
  bool QuitadaAlReorganizar(int s) const;
  // Why session s found no place, in the timetabler's words: the causes of
  // the refused cells, the most frequent first ("Celdas rechazadas: ..."),
  // that the reorganisation before the run took it out, or that it was never
  // searched.
  std::string ExplicacionCausas(int s) const;

  // --- random numbers ---
  void IniciarAzar(uint64_t semilla);
  int Azar(int n);

  // --- window (run state, buttons, timer) ---
  // The window's creation: parameters shown, state reset, clocks started.
  void FormCreate();
  void FormClose();
  void BPararClick();
  void BSigSesClick();
  void BSalirClick();
  // One tick of the one-second timer: the session time limit and the whole-run
  // limit. The automatic resume is done by Ejecutar between walks.
  void Timer1Timer();
  void MostrarProgresoSesion(int s);
  // The counters as the sessions stand, with the session `s` the run
  // searches (SESION_PARADA: the first; below 0: none, the run ended).
  ProgresoSesion Cuentas(int s) const;
  // Called before each feasibility test: counts and, every IntervaloBombeo
  // calls, lets the host process its messages and runs the timer.
  void MostrarMemoria();
  void RefrescarCuadritos() { Anfitrion.Refrescar(); }
  // Parameters from the window's controls (at every session).
  void LeerParametros();
  double TiempoTotal() const;
  double TiempoSesion() const;

  // The dispatcher ("&Generar"); ignored while a walk is running.
  void BGenerarClick();
  // Presses "&Generar" and keeps resuming a run paused by a failure after the
  // stop time, as the window's timer does, until the run ends, is stopped for
  // good, or `maxReanudaciones` resumes (negative: no limit) were made.
  void Ejecutar(int maxReanudaciones = -1);

  // --- mode drivers ---
  int ReorganizarSolucion();
  void PonerTodas();
  void ContinuarPonerTodas();
  void PonerNoColocadas();
  void PonerDesplazadas();
  void MoverNoCondic();
  void MoverMarcadas();
  void PonerEditada(int s);
  void MoverEditada(int s);
  void Repasar();
  void FinGeneracion();
  // The end of PonerEditada and MoverEditada: their one session placed or
  // moved (`hecha`: the end of the run), stopped (the run stands stopped) or
  // without a place (the run is over all the same: SinSitio).
  void FinSesionSola(int s, bool hecha);
  // What every end of a run does, FinGeneracion's without its sounds: the
  // counters of the end, `banner` (when given), the backup, only "&Salir".
  void CerrarEjecucion(const std::optional<std::string>& banner = std::nullopt);
  // Writes the data set to the backup file of the end of a run (a failure
  // is reported to the host); what FinGeneracion does, and what leaving a
  // run that changed the timetable before its end does.
  bool EscribirRespaldo();
  // The real sessions left unplaced.
  int SesionesSinColocar() const { return ContarNoColocadas(); }

  // --- block search ---
  int ColocaSesion(int s, int desde);
  int ColocaSegunModo(int s, int desde);
  int Coloca(int a, int desde);
  int ColocaAvanzada(int a, int desde);
  void AvisarNoColocada(int s);

  // --- displacement search ---
  int Recurre(BloqueNodos* b, int profundidad, int pond, int alter, int contig, int pref);
  // The start of one search pass: blocked marks cleared, the root node block
  // with the block's anchor (RaizBusqueda).
  void PasoDeBusqueda(int a, int desde);
  // The tree of the pass in hand, for a caller that runs Recurre pass by pass
  // as Coloca does: its root after PasoDeBusqueda, the power of the pass
  // (which tells Recurre its top level), and the tree's release.
  BloqueNodos* RaizDeBusqueda() const { return RaizBusqueda; }
  void FijarPotenciaPasada(int p) { PotenciaActual = p; }
  void LiberarArbol() {
    LiberarNodos(RaizBusqueda);
    RaizBusqueda = nullptr;
  }
  // Fills `lista` (CeldasSemana entries) with the cells in trial order, -1 after.
  void OrdenarHuecosCandidatos(int s, int32_t* lista);
  int DiaMenosCargado(int s);
  bool BloqueEnArbol(const BloqueNodos* b, int x);
  void DeshacerRama(BloqueNodos* b);
  void QuitarRama(BloqueNodos* b);
  void ReponerRama(BloqueNodos* b);
  void LiberarNodos(BloqueNodos* b);
  BloqueNodos* NuevoBloqueNodos();
  void MarcarBloqueado(int s);
  void DesmarcarBloqueado(int s);

  // --- feasibility ---
  int ViabilidadColocacion(int a, int x, int pond, int alter, int contig, int pref, ListaDesplazadas& lista);
  int ComprobarConflictos(int s, int x, ListaDesplazadas& lista, int pref);
  // A member's group or teacher holds a cell of its span at x, so the block
  // cannot go there without displacing; false when a member has a room or
  // teacher still to choose, whose choice the full test must make.
  bool OcupadaSinEleccion(int a, int x);
  int AnadirDesplazada(ListaDesplazadas& lista, int i);
  // PrimeraDelBloque (i), kept for the block being searched.
  int AnclaBloque(int i);
  int CargaAulasConjunto(int s);
  int AulasLibres(int s, int celda, int lon, int32_t* salida /* 400 */);

  // --- constraint checks ---
  int ComprobarPreferencias(int s, int x, int nivel);
  int ComprobarContiguidad(int s, int x, int nivel);
  int ComprobarMinimoSesiones(int t, int s, int x, int nivel);
  int ComprobarPonderacion(int s, int x, int nivel);

  // --- scores and alternatives ---
  void PuntuacionAlternativa(const BloqueNodos* raiz);
  void PuntuacionHorario();
  int CompararCombinaciones(int a, int b) const;
  void IntercambiarCombinaciones(int a, int b);
  void BorrarListaMovimientos(int modo);
  // Applies record k: the moved blocks out, then in at their new cells with the
  // chosen rooms and teachers they had when recorded. False when a block could
  // not be placed (reported to the host).
  bool RehacerMovimientos(int k);

  // --- teacher sets and connections ---
  int ElegirProfesoresConjunto(int s, int intento);
  int ReagruparConexion(int s);
  // Brings the used counters of the subjects-of-teachers rows in line with the
  // placement: a line that has no placed session keeps no chosen member, and
  // each member counts the lines whose placed sessions it teaches.
  void RecontarMiembros();

  // --- helpers shared by the parts ---
  bool Sostenida(int s) const;  // fixed or blocked by the running search
  bool SesionColocada(int s) const { return M.ListaSesiones[s].Inicio >= 0; }
  int CeldaAncla(int s) const;  // start cell of the ring the session belongs to
  // The run caches are rebuilt on first use after this (every run entry and
  // every rebuild of the sessions).
  void InvalidarCaches();
  // Puts a block back at a cell after a failed search; a block that cannot go
  // back is reported instead of being lost silently.
  bool Reponer(int s, int celda);

 private:
  // The walk's own bookkeeping.
  int Reorganizando = 0;
  int FaseRepaso = 0;  // 0 the walk of the mode; 1 and 2 the review phases
  int EditadaAlAbrir = -1;
  int ActualAlAbrir = -1;

  // The search's state: the tree of the pass in hand, its power and levels.
  BloqueNodos* RaizBusqueda = nullptr;
  int PotenciaActual = 0;
  int NivelMinimoSesiones = 0;
  int BloqueYaEnArbol = 0;
  // Refusals of the top-level candidates in the current pass.
  CuentaCausas CausasRaiz{};
  // Set by the search around a test whose only use is a free cell (the last
  // level, below the root): a cell already taken is refused at once.
  bool RechazoRapido = false;

  std::unique_ptr<CachesGenerador> C;
  std::mt19937 azar_;
  double inicioTotal_ = 0;
  double inicioSesion_ = 0;
  bool relojSesion_ = false;
  bool enMarcha_ = false;
  uint64_t cuentaBombeo_ = 0;
  uint64_t intervaloBombeo_ = 0, restoBombeo_ = 0;  // cuentaBombeo_ % intervaloBombeo_
  std::vector<std::unique_ptr<BloqueNodos>> reservaNodos_;
  std::vector<BloqueNodos*> libresNodos_;
  std::vector<std::array<int32_t, MAX_CELDAS>> listasCandidatos_;
  // For each session, how many nodes of the current tree hold its block: the
  // search asks it for every displaced block of every candidate.
  std::vector<uint16_t> enArbol_;
  void AnotarNodo(NodoBusqueda& n, int s);

  void MostrarBotones(bool generar, bool salir, bool parar, bool sigSes);
  void BotonesEnMarcha() { MostrarBotones(false, false, true, true); }
  void BotonesEnEspera() { MostrarBotones(true, true, false, false); }
  void IniciarRelojSesion();
  void PararRelojSesion() { relojSesion_ = false; }
  std::string Tr(const char* clave, const char* defecto);
  void Mensaje(IconoGeneracion icono, const char* clave, const char* defecto);
  void AnotarCausa(int causa) { ++CausasRaiz[std::size_t(causa)]; }
  int causa_ = 0;  // why the last feasibility test failed
  int RecorridoBloques(int modoSeleccion);
  void RecorridoMover(bool marcadas);
  // After one block of a walk, the next index by EstadoGeneracion; false when
  // the walk stops here. `moviendo`: the move walk resumes below the block
  // that stopped or was skipped.
  bool SeguirRecorrido(bool moviendo);
  // Moves the block of s elsewhere; true when it found a place, false when it
  // went back to its own.
  bool MoverBloque(int s);
  int ContarNoColocadas() const;
  void AnotarMovimientos(const BloqueNodos* b, Combinacion& c, bool& desborde);
  void Puntuar(Combinacion& c);
  // The pieces of the checks.
  const char* CuadroPrefLinea(int linea);
  const char* CuadroRecurso(TipoRecurso t, int i);
  const char* CuadroCandidatosLinea(int linea);
  bool EspecialesRecurso(TipoRecurso t, int i);
  bool EspecialesLinea(int linea);
  int CargaProfe(int t);
  int DiasInutiles(int t);
  int FactorGrupo(int g);
  const std::vector<int32_t>& SesionesDeLinea(int linea);
  const std::vector<int32_t>& AulasDeLinea(int linea);
  int ElegirAula(int s, int inicio, int lon, int pref);
  void Incidencia(int s);
  // The named steps of the long procedures, each in the unit of its procedure.
  struct PasosColocaSesion;
  struct PasosRecurre;
  struct PasosConflictos;
};

}  // namespace vardes
