#pragma once
// What a step of the user left, judged with no exemptions: the wholeness of
// the data set with every line's sessions compared with what its data make
// (placed or not); the lines whose data the step changed, found by comparing
// the data before and after it, keep their placed sessions only on cells they
// had and never gain one; a line whose data did not change keeps its cells,
// and loses a session only where other data changed (a record, a parameter,
// the arrangement of a connection of its) and the step's messages name it; every placed session meets the rules the
// data state absolutely (forbidden cells, binding clauses, the teachers'
// daily maximum, the cuts of the day, one block of a subject a day for a
// group where the line's kind asks it, the rooms the line allows, a room's
// classes at once within what its cells admit, a chosen room and teacher for
// each class of a room list or pattern and of a teacher set) unless a
// message of the step named the break; and the change flag is raised exactly
// when the data set differs from what was last opened or saved.
//
// Reads the model only (the signature writes copies to a folder the caller
// gives). Texts are UTF-8.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/configuracion.h"
#include "core/modelo.h"
#include "core/regenerar.h"

namespace vardes {

enum class FaltaRevision {
  Integridad,        // a finding of the wholeness check (every line's sessions compared)
  LineaQuieta,       // a line whose data did not change lost, gained or moved a placed session
  CeldaNueva,        // a line whose data changed has a session on a cell it did not have
  MasColocadas,      // a line has more placed sessions than before the step
  QuitadaSinAviso,   // a session left the timetable and no message of the step names it
  ReglaIncumplida,   // a placed session breaks a rule of the data and no message names it
  MarcaDeCambios,    // the change flag says other than what the data set is
  PreguntaDeSalida,  // a way out asked to save with nothing to save, or did not ask with something
  Reasignacion,      // a line whose data did not change lost what its sessions were reassigned
};

struct HallazgoRevision {
  FaltaRevision falta;
  std::string texto;
};

// The rules the data state absolutely that a placed block breaks.
enum class ReglaAbsoluta : uint8_t {
  Celda,
  Clausula,
  HorasDia,
  Corte,
  MateriaRepetida,
  Aula,
  Capacidad,
  SinAula,
  SinProfesor
};
struct Ruptura {
  ReglaAbsoluta regla;
  int32_t linea = -1;   // the block's line; -1 for a teacher's day
  int32_t indice = -1;  // whose rule: the teacher of a day, else the line
  int32_t celda = -1;   // the block's first cell; a teacher's day: the day
  std::string texto;    // "MAT 1A PEP, LUNES (2.0): ..." (day names as `dias` gives them)
  std::string donde;    // what a message must name: the line's codes, or the teacher's code
  int32_t dia = -1;
  bool operator<(const Ruptura& o) const;
};
// Every break of the placed timetable. `dias` names the days (empty: "día N").
std::vector<Ruptura> Rupturas(const Modelo& m, const std::vector<std::string>& dias = {});

// The data set as a step finds it.
struct FotoRevision {
  std::map<int32_t, std::string> lineas;   // a line's own data (not its resolved indices), by slot
  std::map<int32_t, std::string> nombres;  // "MAT 1A PEP" by slot
  // The subject, group and teacher codes of each line, by slot.
  std::map<int32_t, std::array<std::string, 3>> codigos;
  std::string resto;  // the other data: parameters, records and their rules
  ColocacionLineas colocacion;
  std::vector<Ruptura> rupturas;
  // The lines that share a ring with each line (a connection's partners).
  std::map<int32_t, std::set<int32_t>> companeras;
  // What each line's sessions were reassigned (group, teacher, room): by
  // record, so that renaming a record changes nothing, with its codes to
  // name it.
  std::map<int32_t, std::multiset<std::pair<std::string, std::string>>> reasignadas;
  int32_t mediasHoras = 0;  // the session unit: half hours or whole ones
  // Each connection's arrangement: which line's unit stands in each cell of
  // its matrix, by connection number.
  std::map<int, std::string> disposiciones;
};
FotoRevision FotografiarRevision(const Modelo& m, const std::vector<std::string>& dias = {});
// A line's data as FotoRevision::lineas writes it but its rules and its
// availability, which the week shapes: the same for a line held apart while
// the week changes.
std::string DatosSinSemana(std::string_view datos);

struct PasoRevisado {
  // A run of the generator, a move on the timetable or a change of the
  // week's structure: sessions may move anywhere (the rules still hold).
  bool libre = false;
  // A move the user made on the timetable: sessions may move anywhere, but
  // a line that has fewer placed sessions after it is named by its messages.
  bool mueveAMano = false;
  // Another data set took the place of this one: only its wholeness counts.
  bool reemplaza = false;
  // Every text the step showed (message boxes, questions, the lists of its
  // dialogs), one after another.
  std::string mensajes;
  // The names of the days as the messages give them.
  std::vector<std::string> dias;
  // Lines brought back (a paste, "Recuperar línea"): the cells they had.
  std::map<int32_t, std::vector<int32_t>> recuperadas;
  // The step reassigns sessions (the session editor).
  bool reasigna = false;
  // The step changed the week's days or hours: the cells moved, and a break
  // counts as new only when its line did not have it before.
  bool estructura = false;
};

// The judgement of a step: `antes` taken before it, `m` as it left it.
std::vector<HallazgoRevision> RevisarPaso(const Modelo& m, const FotoRevision& antes, const PasoRevisado& p,
                                          int maximo = 30);

// What the user sees of the data set: the records, the lines as written
// (those not filled in yet aside), the timetable by line (where each session
// stands, its marks and what it was given), the comments and cell texts. Two
// data sets with one signature are the same to the user; rebuilding the
// sessions from the data changes none.
std::string FirmaDatos(const Modelo& m);
// The data set's own settings as a save writes them: how it shows and
// prints, and what the user chose for it (the template, the generation
// weights, the backup, the grids' font, Sincro, the automatic reorganisation
// `m` holds). A way out counts them; the program marks them changed only when
// it asks.
std::string FirmaAjustes(const Configuracion& c, const Modelo& m);

// The change flag against the data set: `difiere` when its signature is not
// that of what was last opened or saved; a change is never left unmarked. (A
// flag raised by something undone is judged at the way out, which asks.)
std::vector<HallazgoRevision> RevisarMarca(const Modelo& m, bool difiere);
// A way out (close, open, new data, a recent file, import, merge, a kept
// state) asks to save exactly when the data set differs.
std::vector<HallazgoRevision> RevisarSalida(bool difiere, bool pregunto, const std::string& salida);

// Everything the check finds in a data set at rest: its wholeness (every
// line), its file written and read back, and every break of the rules.
// `carpeta` receives the copy written; `dias` names the days.
std::vector<HallazgoRevision> RevisarDatos(Modelo& m, const Configuracion& c, const std::filesystem::path& carpeta,
                                           const std::vector<std::string>& dias = {});

std::string TextoRevision(const std::vector<HallazgoRevision>& h);

}  // namespace vardes
