#pragma once
// Run parameters of a generation: the conditions the search relaxes (each as
// the strictest level tried first and the most relaxed level allowed), the
// search power, the time limits, the advanced switch and the weights of the
// advanced search; the conditions tree ("nodos1.tvw", "nodos2.tvw") in which
// the run window shows them; and the four weight presets of the wizard.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generation/confgen.h"

namespace vardes {

// The mode names, compared as exact text.
inline constexpr std::string_view ModoPonerTodas = "PonerTodas";
inline constexpr std::string_view ModoPonerNoColocadas = "PonerNoColocadas";
inline constexpr std::string_view ModoPonerEditada = "PonerEditada";
inline constexpr std::string_view ModoPonerDesplazadas = "PonerDesplazadas";
inline constexpr std::string_view ModoMoverNoCondic = "MoverNoCondic";
inline constexpr std::string_view ModoMoverMarcadas = "MoverMarcadas";
inline constexpr std::string_view ModoMoverEditada = "MoverEditada";
inline constexpr std::string_view ModosGeneracion[] = {ModoPonerTodas,       ModoPonerNoColocadas, ModoPonerEditada,
                                                       ModoPonerDesplazadas, ModoMoverNoCondic,    ModoMoverMarcadas,
                                                       ModoMoverEditada};
// A mode whose name contains "Mover" moves placed sessions.
inline bool ModoMover(std::string_view modo) {
  return modo.find("Mover") != std::string_view::npos;
}

struct ParametrosGeneracion {
  uint8_t Potencia = 2;  // 1..6; 1 during a review phase
  uint8_t PonderacionDesde = 0, PonderacionHasta = 0;
  uint8_t AlternanciaDesde = 0, AlternanciaHasta = 0;
  uint8_t ContiguidadDesde = 0, ContiguidadHasta = 0;
  uint8_t PreferenciasDesde = 0, PreferenciasHasta = 0;
  uint8_t RespetarProhibiciones = 1;
  uint8_t MostrarCambiosGen = 0;
  char AsigPondAlta = '?';        // '?', 'P', 'F', 'A'
  int32_t SesionesMitadHora = 0;  // the data set's flag, as the window shows it
  uint8_t CambioEdificioCortes = 1;
  uint8_t MinimoSesionesProf = 0;
  int32_t TiempoMaxSesion = 0;  // minutes per session, 0..59; 0 no limit
  int32_t TiempoParada = 10;    // seconds before a stopped run resumes
  int32_t GeneracionAvanzada = 0;
};

// ---------------------------------------------------------------------------
// The conditions tree

// One node of the tree control's stream. Texts are Windows-1252 bytes.
struct NodoCondicion {
  std::string Titulo;  // caption (at most 255 bytes)
  std::string Clave;   // key text: the condition's name on top nodes
  std::string Texto2;
  int32_t Imagen = 0, ImagenSel = 0, ImagenEstado = -1, Superpuesta = -1;
  uint8_t TipoCheck = 0;  // 0 none, 2 radio item
  uint8_t Marcas = 0;     // bit 0 checked, bit 1 greyed
  uint8_t Expandido = 0;
  int32_t Datos = 0;
  std::vector<NodoCondicion> Hijos;
  bool Marcado() const { return (Marcas & 1) != 0; }
};

struct ArbolCondiciones {
  std::vector<NodoCondicion> Nodos;  // top-level nodes
};

// The ten conditions in the order of the designed tree.
enum class Condicion : int {
  Ponderacion = 0,
  Alternancia,
  Contiguidad,
  Preferencias,
  Prohibiciones,
  MostrarCambios,
  AsigPondAlta,
  SesionesMitadHora,
  CambioEdificioCortes,
  MinimoSesionesProf
};
inline constexpr int NUM_CONDICIONES = 10;
// The key text of a condition's top node (Windows-1252).
const char* ClaveCondicion(Condicion c);

// Reads a tree stream. Refuses (nullopt, with `error`) a truncated stream or
// absurd counts; bytes of a node beyond the fixed part it knows are skipped.
std::optional<ArbolCondiciones> LeerArbolCondiciones(std::string_view bytes, std::string* error = nullptr);
std::string EscribirArbolCondiciones(const ArbolCondiciones& arbol);
// The same on files; the write is atomic.
std::optional<ArbolCondiciones> LeerArchivoCondiciones(const std::filesystem::path& ruta, std::string* error = nullptr);
bool EscribirArchivoCondiciones(const std::filesystem::path& ruta, const ArbolCondiciones& arbol,
                                std::string* error = nullptr);

// The window's designed tree: the ten conditions with their options, nothing
// checked.
ArbolCondiciones ArbolDisenado();
// The trees delivered with the program: "nodos1.tvw" for the normal search,
// "nodos2.tvw" for the advanced search.
ArbolCondiciones ArbolNodos1();
ArbolCondiciones ArbolNodos2();

// The top node of a condition (key compared without case over all nodes), or
// null when the tree lacks it.
NodoCondicion* BuscarCondicion(ArbolCondiciones& arbol, Condicion c);
const NodoCondicion* BuscarCondicion(const ArbolCondiciones& arbol, Condicion c);
// Checks option `opcion` of a node and unchecks its siblings (radio items).
void MarcarOpcion(NodoCondicion& condicion, int opcion);
// Position of the first checked option, -1 when none.
int OpcionMarcada(const NodoCondicion& condicion);

// ---------------------------------------------------------------------------
// The run window's controls, headless

// The four delivered records of the presets table.
std::vector<RegistroConfGen> ConfGenInicial();

struct VentanaGeneracion {
  ArbolCondiciones Arbol;  // the tree as loaded (nodos1 or nodos2)
  ArbolCondiciones Nodos1 = ArbolNodos1();
  ArbolCondiciones Nodos2 = ArbolNodos2();
  int Potencia = 2;                                         // slider 1..6
  int TiempoMaxSesion = 0;                                  // spin edit
  int TiempoParada = 10;                                    // spin edit
  bool GenAvanzada = false;                                 // check box
  std::vector<RegistroConfGen> ConfGen = ConfGenInicial();  // the presets table
  int RegistroActual = 0;                                   // current record of the table
  // The presets table's file, to which the wizard's new presets are appended
  // too; empty: the table lives in memory only.
  std::filesystem::path ArchivoConfGen;
};

// The tree for the advanced switch (loads the tree files' content into
// `Arbol`) and the checked options from the parameters.
void CargarCondiciones(VentanaGeneracion& v, const ParametrosGeneracion& p);
// Checks the options of the tree from the parameters.
void CargarCondiciones(ArbolCondiciones& arbol, const ParametrosGeneracion& p);
// The advanced switch changed: off resets MostrarCambiosGen, then the tree is
// reloaded.
void CambiarAvanzada(VentanaGeneracion& v, ParametrosGeneracion& p, bool avanzada);

// Window -> parameters and weights, as read at every session of a run.
// `faseRepaso` is the review phase (0 none), `modo` the run mode, `mediasHoras`
// the data set's half-hour flag.
void LeerParametros(VentanaGeneracion& v, ParametrosGeneracion& p, PesosGen& pesos, int faseRepaso,
                    std::string_view modo, int mediasHoras);

// The run window's files delivered in the program folder `carpeta`: the
// conditions trees "nodos1.tvw" and "nodos2.tvw" and the presets table
// "confgen.DBF" (names matched without regard to case) replace the window's
// copies, and the presets the wizard adds are appended to that table. A file
// that is missing, or damaged (then left as it is), keeps the built-in copy,
// and the presets the wizard adds then live only in memory. Returns one
// message (UTF-8, for the user) per file not read.
std::vector<std::string> CargarArchivosVentana(VentanaGeneracion& v, const std::filesystem::path& carpeta);

// Where the wizard is opened from, which sets the choice of its first step:
// the generation menu (the designed choice), the unplaced-sessions list
// ("Poner sesión actual") or another list or the timetable ("Mover sesión
// actual"). The value is the wizard's Tag.
enum class InicioAsistente { Menu = 1, PonerActual = 2, MoverActual = 3 };

// The wizard's presets.
enum class Preajuste { Prueba, Media1, Media2, Alta };
struct DatosPreajuste {
  const char* Nombre;  // "Prueba", "Media1", "Media2", "Alta"
  int MinutosSesion;
  int SegundosParada;
  int Potencia;
  bool Avanzada;
  PesosGen Pesos;
  std::string Descrip;  // UTF-8
};
DatosPreajuste DatosDePreajuste(Preajuste p);
std::optional<Preajuste> PreajustePorNombre(std::string_view nombre);
// Applies a preset to the window as the wizard does; the presets table gets a
// record with the preset's weights when it has none (appended to its file as
// well, when the window has one), and that record becomes the current one.
// False, with `error`, when the file could not take the record (the window
// keeps it in memory and the run goes on with it).
bool AplicarAsistente(VentanaGeneracion& v, ParametrosGeneracion& p, Preajuste preajuste, bool mostrarCambios,
                      std::string* error = nullptr);

}  // namespace vardes
