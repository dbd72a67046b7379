#pragma once
// What a changed row of the data-entry frame carries into the rest of the
// model: a new abbreviation of a subject name, teacher, group or room written
// into the subject lines, subjects-of-teachers rows, department planning lines
// and group tutors that refer to it, the guard that refuses a code two records
// would share, and the teacher's summary of the subjects-of-teachers rows that
// name him; and
// the frame's propagation of an edited or selected row over the working
// tables (PropagacionCambios), which needs no window.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/incumplimientos.h"
#include "core/modelo.h"
#include "core/regenerar.h"
#include "tables/marco_tablas.h"

namespace vardes {

struct Preparacion;

// The subject name in `slot` renamed: ASIG of every line whose subject it is,
// and ACTIV of every line whose activity it is. True when a line changed.
bool RenombrarNomAsgEnLineas(Modelo& m, int slot);
// The subject of every subjects-of-teachers row whose subject it is.
bool RenombrarNomAsgEnAsigProf(Modelo& m, int slot);

// The kinds of record whose code (ABREV) other records name: subject names,
// teachers, groups and rooms.
enum class TipoCodigo { NomAsg, Profe, Grupo, Aula };
TipoCodigo CodigoDe(TipoRecurso tipo);

// The teacher, group or room in `slot` renamed from `antiguo` (its code until
// now, Windows-1252): PROF or GRUP of every line whose resolved entity it is
// and that carried that code, and every room field of a line that named the
// room by it (a line of several rooms keeps the others). A line that carried
// the code of another record, or another code, stays as it is.
// Each field of line `a` that names records of the kind (subject and
// activity; teacher; group; rooms) and names one by `antiguo` takes `nuevo`
// (Windows-1252): a line in the model or one kept aside. True when a field
// changed.
bool RenombrarEnLinea(TAsig& a, TipoCodigo tipo, std::string_view antiguo, std::string_view nuevo);
bool RenombrarRecursoEnLineas(Modelo& m, TipoRecurso tipo, int slot, std::string_view antiguo);
// The teacher in `slot` renamed from `antiguo`: each PR entry of the
// subjects-of-teachers rows that named him by it.
bool RenombrarProfeEnAsigProf(Modelo& m, int slot, std::string_view antiguo);

// A teacher's department changed from `antiguo` to `nuevo` (Windows-1252):
// when no teacher is left in `antiguo` and `nuevo` plans nothing yet, the
// department was renamed, and the planning lines of `antiguo` become those
// of `nuevo`. Otherwise the lines keep their department. True when a line
// changed.
bool SeguirDepartamento(Modelo& m, std::string_view antiguo, std::string_view nuevo);

// What a new code of a record rewrote in the tables that name it.
struct CodigoRenombrado {
  bool Lineas = false;      // subject, activity, teacher, group or room fields of lines
  bool AsigProf = false;    // subjects-of-teachers rows
  bool AsigDepart = false;  // department planning lines
  bool Tutores = false;     // the tutor of groups
  bool Algo() const { return Lineas || AsigProf || AsigDepart || Tutores; }
};
// The record of the kind in `slot` renamed from `antiguo` (Windows-1252): every
// table that named it by that code follows, each field that named it so (and,
// for subject names, each line and row resolved to it) taking its code now.
CodigoRenombrado RenombrarCodigo(Modelo& m, TipoCodigo tipo, int slot, std::string_view antiguo);

// Why `nuevo` (Windows-1252, as the record table keeps it) cannot become the
// code of the record of the kind in `slot`: a code another record of the kind
// has, also in other letter case, or one that names several ("*" first or
// last), would hand that record's lines to this one or this one's to it, or
// leave the user unsure which is meant; an empty one would leave the lines,
// subjects-of-teachers entries, planning lines and sessions that use the
// record without it. The message (UTF-8) names the other record or the users;
// empty when the code can be taken.
std::string CodigoRechazado(const Modelo& m, TipoCodigo tipo, int slot, std::string_view nuevo);
std::string CodigoRechazado(const Modelo& m, TipoRecurso tipo, int slot, std::string_view nuevo);

// The first used group other than `slot` with this turn, level, course and
// letter (trailing blanks aside); -1 when there is none or one of the last
// three is empty. Groups of different turns may share the rest: their
// abbreviations carry the turn.
int GrupoConNivelCursoGrupo(const Modelo& m, int slot, std::string_view turno, std::string_view nivel,
                            std::string_view curso, std::string_view grupo);
// Why the group `abrev` in `slot` cannot take this turn, level, course and
// letter: another group has them, and the department planning, which names
// groups by them, would take one for the other. The message (UTF-8) names that
// group; empty when they can be taken. Texts Windows-1252.
std::string NivelCursoGrupoRechazado(const Modelo& m, int slot, std::string_view abrev, std::string_view turno,
                                     std::string_view nivel, std::string_view curso, std::string_view grupo);
// That message, for the group `abrev` and the group `otro` that has them.
std::string NivelCursoGrupoDeOtro(std::string_view abrev, std::string_view nivel, std::string_view curso,
                                  std::string_view grupo, std::string_view otro);

// The code a field of a line (ASIG, ACTIV, GRUP, PROF, AULA0 to AULA4) names,
// written as its record has it, when `texto` (Windows-1252) differs from one
// record's code in letter case only ("mat" for "MAT"); empty when the text
// names a record as it stands, names none or several, or the field names no
// record.
std::string CodigoComoSuRegistro(const Modelo& m, std::string_view campo, std::string_view texto);

// Whether the sessions of a line as `antes` would differ from those of the
// line as `despues`: its subject, group, teacher, rooms, hours, type, pupils,
// building, session patterns or connections changed.
bool SesionesAfectadas(const TAsig& antes, const TAsig& despues);

// An edit of one subject line as the rebuild of the sessions takes it.
struct CambioLinea {
  int32_t Slot = VACIO;  // the line's slot now (freed when the line is gone)
  // The line as it was; Id VACIO for a new line.
  TAsig Antes = [] {
    TAsig a{};
    a.Id = VACIO;
    return a;
  }();
  // The slot its sessions carry, when the line now stands in another one (a
  // line moved to another cell of the cross table).
  int32_t SlotAnterior = VACIO;
  // The sessions of a line that comes back (cut and pasted, deleted and
  // recovered) as they were when it left, IndAsig the slot the line has now:
  // their cells are offered to it again (and to the sessions of other lines
  // among them, which the line took with it).
  std::vector<TSesion> Anteriores;
  // A line the user brings back (recovered, pasted): its sessions go back
  // to their cells only where the rules of the data allow.
  bool Vuelve = false;
  // The breaks of the rules its placed sessions took part in when it left,
  // which the user had let stand: those it may keep.
  std::vector<Incumplimiento> Incumplidas;
  // Where its sessions stood, in the week it left, that the week has no
  // place for now (a day or an hour gone): they come back unplaced.
  std::vector<std::string> FueraDeLaSemana;
  // Its preference clauses that the week has no day or hours for now: they
  // do not come back.
  std::vector<std::string> ClausulasFuera;
  // A line whose data did not change, whose sessions the rebuild changes (a
  // line it ran with deleted): every placed class it loses is named.
  bool Intacta = false;
};

// The lines in use, by slot: what a window that writes many lines at once
// (a group from a template, the lines made from the department planning) is
// compared with afterwards.
std::map<int32_t, TAsig> LineasEnUso(const Modelo& m);
// The lines in use now that are new since `antes` (LineasEnUso) or whose
// sessions changed (SesionesAfectadas), each as an edit of one line. A line
// gone is not among them: its deletion took its sessions off.
std::vector<CambioLinea> CambiosDeLineas(const Modelo& m, const std::map<int32_t, TAsig>& antes);

// One line per subjects-of-teachers entry whose teacher is `abrev`:
// "<groups> grups de <subject> niv <level> cur <course> (<hours> h)", the hours
// being groups x 0.5 x the half-hours of the subject's indeterminate-teacher
// line in a group of that level and course. Texts in Windows-1252.
std::vector<std::string> ResumenAsigProf(const Modelo& m, std::string_view abrev);

// What a changed or newly selected row of the frame's tables carries into the
// model and the other tables: a changed row is copied into its model slot at
// once, a new abbreviation reaches the lines and subjects-of-teachers rows that
// use it, and the lower grid of a record page (asig.dbf's second component)
// follows the selected teacher, group, room or connection. The frame's window
// calls it from its data sources and does what shows on screen.
class PropagacionCambios {
 public:
  PropagacionCambios(MarcoDatosTablas& tablas, Preparacion& prep);

  // The solution view follows the record shown (the main window's own).
  std::function<void()> Sincronizar;
  // The connection's lines were filtered, ordered and numbered again.
  std::function<void()> ConexFiltrada;
  // The sessions were built again from the data (their numbers changed).
  std::function<void()> SesionesRehechas;
  // An edit took these sessions out of the timetable: the user is told.
  std::function<void(const std::vector<SesionesQuitadas>&)> AvisarQuitadas;
  // An edit left placed sessions newly breaking a rule (a line's new teacher
  // over his hours of a day, a teacher's daily maximum lowered under what he
  // teaches, a cell the line's new group forbids): the user is told.
  std::function<void(const std::vector<Incumplimiento>&)> AvisarIncumplidas;
  // A record's code renamed from the first code to the second (Windows-1252):
  // what the frame keeps outside the tables (the clipboard) follows.
  std::function<void(TipoCodigo, std::string_view, std::string_view)> CodigoRenombradoFuera;

  // True while code copies the tables, the checks walk them or a new-row rule
  // runs: no change propagates then.
  bool GuardiaComun() const;

  // A subject-name row changed (`modificado`) or was selected: a modified row
  // goes into its slot and its abbreviation into the lines and
  // subjects-of-teachers rows. False under the guard.
  bool NomAsgCambiado(bool modificado);

  // The teacher, group or room row of its page's master table changed or was
  // selected: the lower grid shows the record's lines, numbered 1, 2, 3 ...;
  // the solution view follows; keys are assigned; a modified row goes into its
  // slot and its abbreviation into the lines. True when the record differs from
  // the one the page's controls showed last (which it then becomes).
  bool RecursoCambiado(TipoRecurso tipo, bool modificado);
  // The record of the type's page whose controls were shown last (record
  // number; -1 for none).
  long& RegistroAnterior(TipoRecurso tipo);

  // A subject line of `t` (asig.dbf or its second component) changed while its
  // own grid is the active one (`suya`): the row goes into its slot.
  void LineaCambiada(TablaDatos& t, bool suya);
  // A subjects-of-teachers row changed while its grid is the active one.
  void AsigProfCambiada(bool suya);

  // The line in `slot` was edited; `antes` is the line as it was.
  void LineaEditada(int slot, const TAsig& antes);
  // Lines were edited, added, moved to another slot or taken away. When the
  // data set has a timetable and an edit reaches what the sessions are made
  // of (subject, group, teacher, rooms, hours, patterns, connections), the
  // sessions are built again from the data at once, changing those lines
  // only: every other line's sessions keep their cells, a new line gets its
  // sessions unplaced, a line that comes back its old cells where they are
  // free; what an edited line loses leaves the timetable and is named
  // (AvisarQuitadas), so that the data and the timetable never disagree, in
  // memory or in a file saved next; what the edited lines' placed sessions
  // are left newly breaking is named too (Vigilar, AvisarIncumplidas).
  void LineasEditadas(std::vector<CambioLinea> cambios);
  // Subject lines were deleted (their rows deleted or cut): their sessions
  // left as placeholders, the lines they ran with kept theirs. When that
  // leaves a line connected with one of them with other sessions than its
  // data make now (the one line that gave its connection sessions gone), the
  // sessions are built again as after an edit of the deleted lines. In a
  // batch, the batch's rebuild does it.
  void LineasApartadas();
  // While a batch is open (a replace over many rows) the edits are gathered
  // and the sessions are built again once, when the last batch closes.
  void AbrirLote();
  void CerrarLote();

  // The connection row selected: its lines shown (FiltrarLineasConex) and keys
  // assigned. False when there is no master table or connection row, or under
  // the guard.
  bool ConexCambiada(const std::string& campoOrden);
  // The lower grid shows the lines of the selected connection (its flexible
  // ones when the connection distributes), ordered by `campoOrden`, numbered
  // 1, 2, ... and on the first. False without a connection row.
  bool FiltrarLineasConex(const std::string& campoOrden);

  // The lower grid shows the lines of the page's master record.
  void FiltrarRecurso(TipoRecurso tipo);
  // The visible rows of `t` numbered 1, 2, 3 ... with the frame's grids held.
  void RenumerarVisibles(TablaDatos& t);
  // The record of the kind in `slot` renamed from `antiguo`: every table that
  // named it so follows (RenombrarCodigo) and is built again; keys are
  // assigned again. A room renamed out of a line's pattern takes the classes
  // placed in it off the timetable, named (AvisarQuitadas).
  void RenombrarReferencias(TipoCodigo tipo, int slot, std::string_view antiguo);
  // Runs an edit of the model and tells AvisarIncumplidas what it left newly
  // broken among the sessions `filtro` lets through; `yaHabia` are breaks
  // that stood before the edit although the model no longer shows them (a
  // line that left and stands again where it was).
  void Vigilar(const FiltroSesiones& filtro, const std::function<void()>& cambio,
               const std::vector<Incumplimiento>& yaHabia = {});

 private:
  TablaDatos& Registro(TipoRecurso tipo);
  // The sessions of the edited lines: in their slots, the ones they had or
  // the ones they were moved from.
  static FiltroSesiones SesionesDe(const std::vector<CambioLinea>& cambios);
  // LineasEditadas without the watch. The lines connected with lines
  // deleted since the last rebuild that make other sessions now
  // (ConectadasQueCambian) are rebuilt with them, and every placed class
  // they lose is named: their own data did not change.
  void RehacerSesiones(std::vector<CambioLinea> cambios);
  // The lines in use connected (by either connection number) with the lines
  // deleted since the last rebuild whose sessions are not those their data
  // make now.
  std::vector<int32_t> ConectadasQueCambian() const;

  MarcoDatosTablas& tablas_;
  TDataMod& dm_;
  Modelo& m_;
  Preparacion& prep_;
  long anteriorProf_ = -1, anteriorGrup_ = -1, anteriorAula_ = -1;
  int lotes_ = 0;
  // The lines LineasApartadas found connected with the deleted ones and
  // changed, handed to the rebuild it starts so it does not stack them again.
  std::optional<std::vector<int32_t>> conectadas_;
  std::vector<CambioLinea> pendientes_;
};

}  // namespace vardes
