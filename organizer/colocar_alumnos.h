#pragma once
// From counts to students: the course's students take the group and the
// divisions of the types in groups that hold places for their type (alum.dbf
// GRUPO, DIV1..DIV20), and the lists of the students of a group, of a type in a
// group or of a type still without group.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "organizer/textos_tipos.h"
#include "organizer/tipos.h"

namespace vardes::grupos {

namespace fs = std::filesystem;

// Whether the students already placed may be placed anew (after the types were
// computed or moved by hand, or every student organized) or keep their group
// and divisions while a type in group still holds them (after a run that only
// placed the students without a group).
enum class Recolocar { Todos, ConservarColocados };

struct ColocacionAlumnos {
  int Colocados = 0;  // students given a group
  int Movidos = 0;    // active students that had a group and now have another group or other divisions, or none
  std::vector<std::string> NombresMovidos;  // ... their names (UTF-8), in stored order
};

// Clears every student's group and divisions, then gives each student, in
// stored order, the first type in group (N order) of its option (blanks
// trimmed), repeater flag and subject set that still has a free place: its
// group, and for each subject the division the row keeps for that subject.
// With ConservarColocados the students placed before are first given back a
// type in group of their own group and divisions where one has a place.
// Annulled students (ANULAR) take no place: they are left without group and
// divisions.
ColocacionAlumnos ColocarAlumnosEnGrupos(const fs::path& carpetaDatos, const std::string& tnc,
                                         Recolocar modo = Recolocar::Todos);

// What AjustarTiposAAlumnos changed in the working copies.
struct AjusteTipos {
  int Anadidos = 0;          // active students counted in no type, now counted (in their place or without a group)
  int Quitados = 0;          // places counted for no active student, taken away ...
  int QuitadosDeGrupos = 0;  // ... of them from types in groups (free places)
};
// The course's types (tipos2.dbf, tipgrup2.dbf) count each active student
// once: a kind (option, repeater flag, subject set) counted for more students
// than the course has active (students annulled, deleted or given other
// subjects) loses the places no student holds, first those of its types in
// groups, then students of its types; a kind with active students counted in
// none gets them in its first type (or a new one, numbered after `contadores`)
// without a group, except a student alum.dbf has in a group whose place no
// type in group counts (one put back with "Recuperar línea"): it takes that
// place again in the type in group of its group and divisions while the group
// stays within the course's MAXALUM and its classes within their subjects'.
// Nothing happens in a course without types.
AjusteTipos AjustarTiposAAlumnos(const fs::path& carpetaDatos, const std::string& tnc, ContadoresTipos& contadores);

// The refusal of a row of tipos2.dbf (its N, NALUM, option, repeater flag and
// subjects as it would be stored) that would count its kind (option, repeater
// flag, subject set) for more students than the course has active, counting
// the other types and the types in groups: the message, or nothing.
std::optional<std::string> TipoDeMas(const fs::path& carpetaDatos, const std::string& tnc, int n, int nalum,
                                     std::string_view opcion, bool repite, const std::vector<std::string>& asignaturas);

// The students of the course whose group or divisions in alum.dbf are not
// those the stored types in groups (tipgrup.dbf) give them, placed again
// keeping those placed: 0 when the two tables agree.
int AlumnosSinConcordar(const fs::path& carpetaDatos, const std::string& tnc);

// Lines "1 - NAME" of the students of a whole group, in stored order.
std::vector<std::string> AlumnosDelGrupo(const fs::path& carpetaDatos, const std::string& tnc,
                                         const std::string& grupo);
// ... of the type in group numbered `n`: its group, option, repeater flag and
// subject set (empty when the row is missing or empty).
std::vector<std::string> AlumnosDeTipoEnGrupo(const fs::path& carpetaDatos, const std::string& tnc, int n);
// ... still without group, of the type numbered `n` (a sub-type) or of its type
// group (`grupoDeTipos`): compared on the optional subjects (for a type group
// only those that count), and on option and repeater flag as the check boxes say.
std::vector<std::string> AlumnosDeTipo(const fs::path& carpetaDatos, const std::string& tnc, int n, bool grupoDeTipos,
                                       const OpcionesTextos& opciones);

}  // namespace vardes::grupos
