#pragma once
// Manual placement: the item the user edits in the solution view (a session
// or a free cell text) and its display, the session lookups, the checks of
// putting a session into a cell, the diagnosis that explains them, and the
// placing itself (drag and drop, paste, the session inspector's "&Poner").
//
// Headless. It works on the engine's model and reuses the engine's pieces (the
// displacement list, the free rooms of a room list, the teacher-set choice,
// the change list in record 200 of Combinaciones and the list of displaced
// blocks that the mode "PonerDesplazadas" places). Messages and translations
// go through the engine's host; the room dialog "Seleccionar aula", the
// change dialog "Cambios", the status line and the session inspector's label
// are callbacks, so a window, the terminal or a test can answer them.
//
// Texts at rest (the fields of CamposSesion) are Windows-1252; every text
// handed to a callback is UTF-8.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/modelo.h"
#include "generation/generador.h"

namespace vardes {

// ---------------------------------------------------------------------------
// Results of the checks

// Bits of the conflicts of one session at a cell.
enum Penalizacion : int {
  PenYaExiste = 1,         // the same subject for the same group that day (warning)
  PenParteNoCabe = 2,      // outside the day, or no room can be had (blocking)
  PenSesionFija = 4,       // a fixed or in-search session would have to move (blocking)
  PenMasHorasProf = 8,     // over the teacher's hours of the day (warning)
  PenSobreCorte = 16,      // the block crosses a cut of the day (warning)
  PenCambioEdifProf = 32,  // the teacher changes building next to it (warning)
  PenCambioEdifGrup = 64,  // the group changes building next to it (warning)
  PenNoSufProfes = 128,    // a teacher set without a chosen member (blocking)
};
// ResultadoColocacion = penalty bits x 256 + entries of the displacement list.
inline constexpr int BLOQUEANTES = PenParteNoCabe | PenSesionFija | PenNoSufProfes;

// The first prohibition, unwanted cell or unmet preference at a cell.
enum CodigoProhibicion : int {
  ProhibicionNinguna = 1,
  CeldaProhibGrupo = -1,
  CeldaProhibProfe = -2,
  CeldaProhibAula = -3,
  CeldaNoDeseGrupo = -4,
  CeldaNoDeseProfe = -5,
  CeldaNoDeseAula = -6,
  CeldaProhibAsig = -7,
  CeldaNoDeseAsig = -8,
  NoPrefGrup = -10,
  NoPrefProf = -11,
  NoPrefAula = -12,
  NoPrefAsig = -13,
};

// The session marker of a move that stands for a free cell text.
inline constexpr int32_t MOVIMIENTO_TEXTO = 20000;
// Entries of the list of blocks a change displaces (SesionesDesplazadas).
inline constexpr int LON_SESIONES_DESPLAZADAS = 205;

// ---------------------------------------------------------------------------
// The edited item's display

// CamposSesion: the edited item's description, also the query of BuscarSesion
// (the inspector lets the user type into it). Windows-1252, zero-terminated.
inline constexpr int LON_CAMPO_SESION = 11;
inline constexpr int LON_LUGAR_SESION = 41;
struct TCamposSesion {
  char Asig[LON_CAMPO_SESION] = {};
  char Prof[LON_CAMPO_SESION] = {};
  char Grup[LON_CAMPO_SESION] = {};
  char Aula[LON_CAMPO_SESION] = {};
  char Horas[LON_CAMPO_SESION] = {};
  char Tipo[LON_CAMPO_SESION] = {};
  char Lugar[LON_LUGAR_SESION] = {};
  char ConjuntoProf[LON_CAMPO_SESION] = {};  // "*" when the teacher is a set
  char ListaAulas[LON_CAMPO_SESION] = {};    // AULA0 of the line when the room is a list
  int32_t Inicio = -1;
};

// ---------------------------------------------------------------------------
// Dialogs

// The message store of one change dialog ("Cambios"): the lines of a diagnosis
// (at most 100, each at most 99 characters, UTF-8) and its verdict.
struct MensajesCambios {
  static constexpr int MAX_LINEAS = 100;
  static constexpr int MAX_CARACTERES = 99;
  std::vector<std::string> LineasMensaje;
  int NumLineasMensaje = 0;
  int Imposible = 0;  // non-zero: only refusing is offered
};

// What the room dialog "Seleccionar aula" shows (UTF-8).
struct PeticionAula {
  std::string AulaActual;          // labAulaActual
  std::string AulasDisp;           // labAulasDisp
  std::vector<std::string> Aulas;  // CBAula, the first one selected
  bool SoloCancelar = false;       // no free room: only "Cancelar" is offered
  bool Cualquiera = true;          // CBCualquiera checked when it opens
};
struct RespuestaAula {
  int Resultado = 2;        // 1 "OK", anything else cancels
  std::string Aula;         // the selected name (UTF-8)
  bool Cualquiera = false;  // CBCualquiera checked
};

// The kind and index of the timetable shown in the current solution window
// (the owner a placed cell text gets).
struct EntidadVista {
  TipoRecurso Tipo = TipoRecurso::Grupo;
  int Indice = -1;
};

// What the manual placement asks of the windows. A missing callback: the room
// dialog and the change dialog are cancelled, the others do nothing.
struct DialogosManual {
  std::function<RespuestaAula(const PeticionAula&)> SeleccionarAula;
  // The change dialog in mode 1 over the diagnosis' lines; its modal result:
  // 1 "&Poner", 2 "&No poner" (or closed), 6 "Poner desplazadas (&Generar)".
  std::function<int(const MensajesCambios&)> VerCambios;
  // Panel 2 of the main window's status line (the edited item).
  std::function<void(const std::string&)> LineaSesion;
  // The working text of the status line with the hourglass; empty clears both.
  std::function<void(const std::string&)> Trabajando;
  // The session inspector's label LSesEditada, when the inspector exists.
  std::function<void(const std::string&)> EtiquetaInspector;
};

// ---------------------------------------------------------------------------

class EdicionManual {
 public:
  EdicionManual(Modelo& m, Generador& g, DialogosManual dialogos = {});

  Modelo& M;
  Generador& G;
  DialogosManual Dialogos;

  // --- the edited item ---
  int SesionMostrada = -1;      // the session being edited, -1 none
  TTextoCelda TextoMostrado{};  // the free text being edited; Posicion -1 none
  TCamposSesion CamposSesion;
  // Room choice of the current diagnosis: -1 not asked, 0 chosen by hand,
  // 1 any free room ("Cualquiera").
  int EleccionAula = -1;
  // The record of Combinaciones the change dialog shows (200: the current change).
  int CombinacionActual = 0;
  // Day names of the week grid (Windows-1252), as the settings give them.
  std::array<std::string, MAX_DIAS> NombresDias{"LUNES",   "MARTES", "MIERCOLES", "JUEVES",
                                                "VIERNES", "SABADO", "DOMINGO"};

  // --- session lookup and display ---
  void MostrarSesionEditada(int s);
  // Any of the 3000 cell texts.
  void MostrarTextoEditado(int t);
  // The typed names of CamposSesion; 0 when all are known, 1 after reporting
  // the first unknown one.
  int LeerCamposSesion(int32_t& asig, int32_t& grupo, int32_t& profe, int32_t& aula);
  int BuscarSesion(int inicio);
  int SiguienteSesionClase(int a);

  // --- checks ---
  int ComprobarColocacion(int s, int celda, ListaDesplazadas& lista);
  int ComprobarProhibiciones(int s, int celda);
  // Whether session s at `celda` takes part in breaking a special clause of
  // its group, teacher, room or line (its span covers a cell of the clause's
  // ranges): 2 a clause that binds as a prohibition (a number of days coded
  // 'x' or 'z', incompatible ranges, free parts of the day), 1 one coded 'p',
  // 0 none.
  int ClausulaRotaEn(int s, int celda);
  int ComprobarProhibicionesTexto(int celda);

  // --- diagnosis ---
  // Explains putting the edited item at the cell (the ring's anchor cell):
  // lines into `dialogo`, moves into record 200, the displaced blocks into
  // `lista`, and the two flags. The teacher and room choices it makes stay
  // on the model until DeshacerDiagnostico or an accepted change.
  void DiagnosticoCelda(MensajesCambios& dialogo, int celda, int& imposible, int& aviso, ListaDesplazadas& lista);
  // Puts back the chosen teachers and rooms, flags and teacher-set counters
  // as they were when the last diagnosis started (a refused change).
  void DeshacerDiagnostico();
  void AnadirMensajeCambios(MensajesCambios& dialogo, const std::string& texto);
  // Fills the engine's SesionesDesplazadas from record 200; CombinacionActual := 200.
  void SesionesDesplazadas();
  // Shows the change dialog in mode 1 and turns the choice into a result:
  // CombinacionActual (200) for "&Poner", else the modal result (2, 6).
  int VerCambios(const MensajesCambios& dialogo);

  // --- placing ---
  // Puts the edited session or cell text into the cell (day, slot) of the
  // timetable `vista` shows. 1 nothing to place; 0 applied without the dialog,
  // or every identical session already placed (after a message); 2 not
  // applied; 6 applied and the displaced blocks are to be placed by the
  // generator; 200 applied after "&Poner".
  int ColocarEditada(int dia, int franja, const EntidadVista& vista = {});

  // The held occupant or the room that stopped the last ComprobarColocacion
  // with PenSesionFija (-1 none).
  int BloqueoSesion = -1;
  int BloqueoAula = -1;
  // The blocks of the same subject and group already on the day that the
  // last ComprobarColocacion met (PenYaExiste): one matching session each.
  std::vector<int> MismaMateriaEnElDia;

 private:
  // A copy of what a diagnosis may change.
  struct Copia {
    std::vector<TSesion> sesiones;
    std::vector<std::array<uint8_t, NUM_PR>> usados;
    bool tomada = false;
  };
  Copia antesDiagnostico_;
  static void Tomar(const Modelo& m, Copia& c);
  static void Restaurar(Modelo& m, const Copia& c);

  std::string Tr(const char* clave, const char* defecto);
  void Aviso(IconoGeneracion icono, const std::string& texto);
  void Mostrar(const std::string& estado, const std::string& inspector);
  std::string Lugar(int celda);
  void EleccionAulaDe(int s, int inicio, int lon, int& p, bool& terminar);
  void AsignarAula(int s, int32_t aula);
  void AnadirMovimiento(int sesion, int nueva, int antigua);
  void InformarDesplazadas(MensajesCambios& dialogo, int& aviso, const ListaDesplazadas& lista);
  void DiagnosticoTexto(MensajesCambios& dialogo, int celda, int& imposible, int& aviso, ListaDesplazadas& lista);
  std::string LineaProhibicion(int codigo, const TSesion& x);
  struct PasosComprobacion;  // the steps of ComprobarColocacion
  struct PasosColocacion;    // the steps of ColocarEditada
  struct PasosDiagnostico;   // the steps of DiagnosticoCelda
};

}  // namespace vardes
