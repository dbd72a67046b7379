#pragma once
// A seeded walk through the generator's main window: steps drawn from the
// window's commands (menus and tool buttons) and from edits of the data as a
// user makes them (grid cells, record forms, the cross table, availability
// grids, deletes, inserts, cut and paste, the week's structure, moves and
// fixes on the timetable, runs of the generator, save and reopen), each
// through the real widgets, on a placed school of six days of nine periods
// with long accented codes, fixed blocks, unplaced sessions and lines without
// rooms. After every step the data set's wholeness is checked (in memory and
// through its file), and after every step that is neither a run nor a move on
// the timetable, that the lines the step did not name kept their cells and
// that nothing unplaced became placed.
//
// After every step the check with no exemptions (core/revision.h) judges
// what the step left: every line's sessions, the cells of the lines whose
// data it did not change, what left the timetable against what the step's
// messages said, the rules the data state, and the change flag against the
// file last opened or saved.
//
// The same seed and number of steps give the same walk, so a failure found
// by a long walk is replayed by its seed and step number. The walk needs a
// QApplication on the offscreen platform; it works in the program folder and
// data folder it is given (the current folder becomes the program folder
// while it runs, as the program's is).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vardes::ui::paseo {

// The kinds of step.
enum class TipoPaso {
  Orden,                // a menu command of the window
  OrdenEdicion,         // a line command of the Edit menu on the grid's current row
  Generar,              // a run of the generator in one of its modes, or a reorganisation
  CeldaLinea,           // a cell of a subject line typed over in a lines grid
  FichaRegistro,        // a field of a teacher's, group's or room's form typed over
  NombreAsig,           // a cell of the subject names grid typed over
  CodigoAjeno,          // another record's code (or the same in other letters, or none) typed as a record's
  BorrarRegistro,       // a teacher, group or room deleted with its navigator
  LineaNueva,           // "Insertar" or "Duplicar línea" on the lines grid
  SuprimirLinea,        // "Suprimir línea", alone or recovered at once
  CortarPegar,          // a line cut and pasted back, or copied and pasted
  Cruce,                // the cross table: a cell's line moved to another cell
  Disponibilidad,       // a cell of an availability grid of the preference panel
  Estructura,           // an hour or a day inserted or deleted
  MoverAMano,           // a session dragged to another cell of a timetable
  BotonSolucion,        // a solution tool button on a session of a timetable
  SalvarReabrir,        // "Salvar datos", then the file opened again
  TecleoSinConfirmar,   // a code typed in a record's box and left there, then a command of the menus
  CabidaAula,           // a room cell made absolutely forbidden where a session stands
  EntrarHorario,        // a click into the timetable: the sessions are rebuilt when the data changed
  CeldaConexion,        // a connection, "Sesiones Conexión", "Tipo" or room cell of a line, on any grid of lines
  ReemplazarTodo,       // "Reemplazar todo" on a column of a grid
  AulaPatron,           // a room of a line's pattern or list renamed or deleted, or the pattern narrowed
  DialogoLleno,         // a dialog of the Datos and Utilidades menus (or a page's) filled and confirmed
  SegundoMarco,         // a second solution frame with a comment of its own, closed or left
  AtajoEnCaja,          // a shortcut of the menus pressed in a record's box, an editing cell or a dialog's box
  CorteDiferido,        // a line cut, copied or deleted now, pasted or recovered steps later
  TeclaDisponibilidad,  // a key (Esc, Backspace, Delete, Ctrl+Z, a letter) in an availability grid
  ComentarioDatos,      // the data set's comment typed, long or short
  ReasignarSesion,      // a session taken off, then reassigned another teacher, group or room in its editor
  Combinar,             // "Combinar horarios" of the file saved with another school's file
  Departamento,         // a department exported, its changes written into its folder, and imported
  ImprimirHorario,      // a timetable view printed: values in and out of range in the selection's number boxes,
                        // confirmed; the preview exported as PDF and read back
  ValoresFuera,         // values out of range typed into every number box of a dialog of the menus, confirmed
  CambioIdioma,         // the printed words edited, then the language switched to another and back
  Comentarios,          // the comments page left with "Aplicar a:" patterns and the memo filled or empty
  CodigosEditor,        // the session editor's reassignment boxes with unknown codes among known ones, then Cerrar
  ExportarYedra,        // a group, subject or room renamed now and then, the timetable exported to Yedra and read back
  DigitoSesiones,       // a digit (0 to 9) typed into a line's "Sesiones", its hours following
  OrdenarRegistros,     // a record page or the lines sorted, then the error list read
  ConexionFlexible,   // "Conex Flex", "Nivel CFlex" or "Sesiones Conexión" of a placed line, or the distribution panel
  Intercambiar,       // "Intercambiar" of two hours confirmed, on half hours (switched on first) and the day's cut
  Permutar,           // blocks marked in turn and "Permutar" confirmed
  AulaAmpliada,       // a placed line's room made a pattern, a pattern widened or a room added to its list
  CapacidadAula,      // a room's capacity lowered in a cell where classes stand
  CombinarSolapados,  // "Combinar horarios" of two files whose classes share cells (fixed ones too), in either order
  CorteYSemana,       // a line cut or deleted (lines grid, cross table) or a class cut on the timetable, the
                      // week changed (an hour or a day, Horas, half hours) or the frames built again, then
                      // pasted back
  CorteEntreRejillas,  // a line cut or copied in the cross table and pasted in the lines grid, or the other way
  AtajoConRaton,       // a box clicked, something typed, then Ctrl+U, Ctrl+D or Esc; the availability panel's
                       // buttons clicked
  SesionesVacias,      // "Sesiones" of a placed line emptied, in the lines grid or the cross table
  HoraYVuelta,         // an hour inserted, then the same hour deleted
};
inline constexpr int NUM_TIPOS_PASO = static_cast<int>(TipoPaso::HoraYVuelta) + 1;
// The kinds up to the department exchange. Kinds added after it are left out
// by default, as the department exchange is, so that a walk keeps, seed by
// seed, the steps it took before they were added; walks that name them take them.
inline constexpr int NUM_TIPOS_PRIMEROS = static_cast<int>(TipoPaso::Departamento) + 1;
std::set<TipoPaso> ExcluidosPorDefecto();
// The weight with which a kind is drawn.
int PesoTipo(TipoPaso t);
const char* NombreTipo(TipoPaso t);
std::optional<TipoPaso> TipoDeNombre(const std::string& nombre);

struct OpcionesPaseo {
  uint32_t Semilla = 1;
  int Pasos = 40;
  // Step kinds left out of the walk. The department exchange and the kinds
  // added after it are taken only by walks that name them, so that a walk of
  // every kind keeps, seed by seed, the steps it took before they were added.
  std::set<TipoPaso> Excluidos = ExcluidosPorDefecto();
  // The file check (written and read back) after every step; otherwise only
  // after the steps that save.
  bool ReaperturaCadaPaso = true;
  // Each step as it is taken (its number from 1 and what it did).
  std::function<void(int, const std::string&)> Registro;
};

struct FalloPaseo {
  int Paso = 0;       // from 1
  std::string Texto;  // the step, as the log names it
  std::vector<std::string> Faltas;
};

struct ResultadoPaseo {
  int Pasos = 0;  // steps taken
  std::optional<FalloPaseo> Fallo;
};

// The folder `programa` gets the delivered files the window and the run
// window read; `datos` receives the school's file.
ResultadoPaseo Pasear(const OpcionesPaseo& o, const std::filesystem::path& programa,
                      const std::filesystem::path& datos);

// The text of a failure: seed, step, what was done and what broke, and the
// command line that replays it.
std::string TextoFallo(const OpcionesPaseo& o, const FalloPaseo& f);

}  // namespace vardes::ui::paseo
