#pragma once
// The automatic organizer on a course of a data folder without the types
// window: the working copies are loaded (and the types computed when asked),
// the organizer runs, and a run that ended or was stopped is saved and
// followed by what the window does after it (the copies reloaded, the students
// placed into their groups and divisions, the connections counted). All of it
// happens on copies of the tables in a work folder: the tables that changed
// replace the stored ones together at the end, and a refused run changes
// nothing. Used by grupos-org, the benchmark and the tests.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "organizer/colocar_alumnos.h"
#include "organizer/organizador.h"
#include "organizer/tipos.h"
#include "platform/dbf/table.h"

namespace vardes::grupos {

namespace fs = std::filesystem;

// The numbering a run writes: each alphabet given, or (none) the course's own.
struct NumeracionPedida {
  std::optional<Alfabeto> Grupos, Divisiones, Conexiones;
  Numeracion Sobre(const Numeracion& delCurso) const {
    return {Grupos.value_or(delCurso.Grupos), Divisiones.value_or(delCurso.Divisiones),
            Conexiones.value_or(delCurso.Conexiones)};
  }
};

struct PeticionOrganizar {
  fs::path CarpetaDatos;
  std::string TNC;
  ModoOrganizar Modo = ModoOrganizar::Todos;
  OpcionesOrganizar Opciones;
  // The stored letters are read in the course's numbering (NumeracionDelCurso);
  // the run's result is written in these.
  NumeracionPedida Letras;
  bool CalcularTipos = false;  // the types computed first from the students (the old ones deleted)
  std::vector<int> Seleccion;  // N of the types selected for "uno" (as loading numbers them)
};

// A student placed before a run that the run cannot leave where it is, and why (UTF-8).
struct AlumnoQueCambia {
  std::string Nombre, Motivo;
};

// A group of the course holding more active students than it admits: the
// course's maximum per group (MAXALUM, raised to the students per group as
// the organizer raises it), or the group's own (NMAXALn) when smaller.
struct GrupoLleno {
  std::string Grupo;  // as stored
  int Indice = -1;    // in the course's numbering (-1: a group it does not have)
  int Alumnos = 0, Maximo = 0;
};
struct InformeOrganizar {
  std::optional<std::string> Rechazo;  // the course could not be organized (UTF-8)
  ResultadoOrganizar Resultado;
  int Tipos = 0;  // types of the course
  bool Guardado = false;
  std::vector<AlumnoQueCambia> Cambiaran;  // named before the run (AlumnosQueCambiaran)
  int AlumnosEnGrupo = 0;                  // students of alum.dbf given a group afterwards
  int AlumnosMovidos = 0;  // ... that had one before and now have another group or other divisions, or none
  std::vector<std::string> NombresMovidos;  // ... their names (UTF-8)
  std::vector<GrupoLleno> Llenos;           // groups left over their maximum, named after the run
  // Tables the folder lacked that the saved run made empty (those it can do
  // without: names, groups, teachers, rooms, codes, connections), to be named.
  std::vector<std::string> TablasCreadas;
};

// The active students placed in a group of the course whose place a run that
// keeps the placed students cannot keep, because the course's numbers changed
// since they were placed: a group the course no longer has (NGRUP lowered, a
// letter past the last group), a division their subject no longer has (NDIV
// lowered), or a letter the numbering writes otherwise. The run takes them out
// of that group or division.
std::vector<AlumnoQueCambia> AlumnosQueCambiaran(const fs::path& carpetaDatos, const std::string& tnc,
                                                 const ListasTipos& listas, const Numeracion& letras);
// "Estos N alumnos ya colocados ...": the message that names them before a run
// ("" when there are none), `cuantos` named at most.
std::string AvisoCambiaran(const std::vector<AlumnoQueCambia>& alumnos, std::size_t cuantos = 12);
// "N alumnos ya colocados han cambiado ...: names" after a run ("" when none moved).
std::string AvisoMovidos(const std::vector<std::string>& nombres, std::size_t cuantos = 12);

std::vector<GrupoLleno> GruposLlenos(const fs::path& carpetaDatos, const std::string& tnc);
// "El grupo A tiene 30 alumnos, más de los 25 que admite el curso ...": the
// message that names them ("" when there are none); they keep their
// students, and no run puts anyone more there.
std::string AvisoGruposLlenos(const std::vector<GrupoLleno>& llenos);

// After a saved run whose numbering is not the one the course's students were
// placed in: the groups and divisions of alum.dbf (of the course's students
// placed) are written in the new numbering, each the same group and division,
// so that the students keep their places.
void RenombrarNumeracion(const fs::path& carpeta, const std::string& tnc, const Numeracion& antes,
                         const Numeracion& ahora);

// What the types window does after a saved run, in the data folder (or its
// copies) `carpeta`: the working copies loaded again, the type texts, the
// students placed into their groups and divisions as `modo` says, the
// connections counted.
struct DespuesDeOrganizar {
  ContadoresTipos Contadores;
  ListasTipos Listas;
  ColocacionAlumnos Colocacion;
  std::vector<GrupoLleno> Llenos;  // the groups left over their maximum (a run that kept its students there)
};
DespuesDeOrganizar DespuesDeGuardar(const fs::path& carpeta, const std::string& tnc, Recolocar modo,
                                    const OpcionesTextos& textos);

// What the types window does on copies of the tables as it opens on a
// course: the working copies loaded, counting each active student once (the
// students annulled, deleted or given other subjects since leave their
// types), and the students of a course with types in groups placed where
// those put them; a course without keeps the groups its students came with.
// Its counters.
ContadoresTipos AbrirTiposDelCurso(const fs::path& copia, const std::string& tnc);

// One change of the types window: `cambio` (when given) on copies of the
// tables, then the type texts, the students placed again (when asked), the
// connections counted and the working copies written back; all of it
// replaces the stored tables together, and an exception from any of it
// leaves them as they were. The lists of the texts.
ListasTipos CambiarTiposJuntos(const fs::path& carpetaDatos, const std::string& tnc, const OpcionesTextos& textos,
                               const std::function<void(const fs::path& copias)>& cambio, bool colocar,
                               Recolocar modo = Recolocar::ConservarColocados);

// After the students of a course were edited (annulled, deleted, given other
// subjects): when its types no longer count each active student once, or an
// annulled student still has a group, the types are adjusted
// (AjustarTiposAAlumnos) and the students placed again keeping those placed,
// the tables replaced together. Nothing happens otherwise, nor in a course
// without types. Whether anything changed. `sinSuSitio`, when given, gets the
// names (UTF-8) of the students placed before who lost their group or
// divisions (a student put back whose place has no room left).
bool AjustarCursoAAlumnos(const fs::path& carpetaDatos, const std::string& tnc,
                          std::vector<std::string>* sinSuSitio = nullptr);

// Marks SELEC on the types of tipos2.dbf numbered in `n`, and clears it on the others.
void MarcarSeleccion(const fs::path& carpetaDatos, const std::vector<int>& n);

// Tables refused (damaged, no regular file, alum.dbf or asigcur.dbf missing) are an ErrorGrupos naming them;
// tables that could not be written (read-only, a full disk) an ErrorEscritura.
// Either way the data folder is as it was.
InformeOrganizar OrganizarCurso(const PeticionOrganizar& p, AnfitrionOrganizador& anfitrion);

}  // namespace vardes::grupos

namespace vardes::grupos {

// What a subject of a course is to its students: the names of the students
// who take it (UTF-8) and its classes in the types in groups, "A FRA.a" with
// the students of each.
struct UsoAsignatura {
  std::vector<std::string> Alumnos;
  std::vector<std::string> Clases;
  bool empty() const { return Alumnos.empty() && Clases.empty(); }
};
UsoAsignatura UsoDeAsignatura(const fs::path& carpetaDatos, const std::string& tnc, const std::string& asig);
// The question before a subject students take is deleted (`nueva` empty) or
// given the code `nueva`: it names them and its classes (at most `cuantos` of each).
std::string PreguntaAsignatura(const UsoAsignatura& uso, const std::string& asig, const std::string& nueva,
                               std::size_t cuantos = 12);
// A subject of a course deleted (`nueva` empty) or renamed everywhere it is
// taken: in the students, the types and the types in groups (a deleted one
// with its divisions and connections), the working copies loaded again, the
// texts, the students placed keeping their places and the connections
// counted; all the tables replaced together. asigcur.dbf is the grid's.
void CambiarAsignaturaEnCurso(const fs::path& carpetaDatos, const std::string& tnc, const std::string& asig,
                              const std::string& nueva);
// The same on copies of the tables (inside CambiarJuntas). A new code the
// subject names lack is added to them with the old code's name, so that the
// export sends it named.
void CambiarAsignaturaEnCopia(const fs::path& copia, const std::string& tnc, const std::string& asig,
                              const std::string& nueva);
// The rules of a cursor on the course's rows of asigcur.dbf in the subjects
// grids: a subject the students take is deleted, or given another code, only
// when `preguntar` (PreguntaAsignatura) says yes, and then everywhere
// (CambiarAsignaturaEnCopia), the row and the other tables together
// (GuardarConLaFila, SuprimirConLaFila), `avisar` naming a failure. A code
// the course already has is refused, `avisar` saying so. Either refusal
// leaves the row as it was.
void ReglasAsignaturasCurso(dbf::Table& t, const fs::path& carpetaDatos, const std::string& tnc,
                            std::function<bool(const std::string&)> preguntar,
                            std::function<void(const std::string&)> avisar);

}  // namespace vardes::grupos

namespace vardes::grupos {

// The rules of a cursor on cursos.dbf in the courses grid, beside ReglasCursos
// (set first): a course with students, types or groups is deleted only when
// `preguntar` says yes to a question naming them, and then with its students,
// subjects, types and groups; its TURNO, NIVEL or CURSO changed (another key)
// carries them to the new key after such a question (a key another course
// has is refused, `avisar` saying so); "Num. de grupos" lowered below groups
// with students takes those students out of them (back to their types) after
// such a question. The row goes to disk with what it implies in the other
// tables, all together (GuardarConLaFila, SuprimirConLaFila), or nothing
// changes and `avisar` names why. A question answered no leaves the row as it
// was. The groups are read in the course's own numbering (NumeracionDelCurso).
void ReglasCursosConAlumnos(dbf::Table& cursos, const fs::path& carpetaDatos,
                            std::function<bool(const std::string&)> preguntar,
                            std::function<void(const std::string&)> avisar);

// After "Recuperar línea" put a course row back (the cursor on it): the
// courses are numbered by abbreviation again, as the window does when it
// opens, so that no two share Nº; and a course that comes back without
// students, subjects or types (deleted with it) is named: the message, or ""
// when it has them. The cursor stays on the row.
std::string CursoRecuperado(dbf::Table& cursos, const fs::path& carpetaDatos);

}  // namespace vardes::grupos
