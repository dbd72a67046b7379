#pragma once
// The wholeness of an organizer data folder, as every step of the organizer
// must leave it, course by course:
// - a course with types counts every active student once: for each kind
//   (option, repeater flag, subject set) the students of its types (tipos.dbf)
//   and of its types in groups (tipgrup.dbf) are its active students; annulled
//   students count nowhere;
// - in a course with types in groups, every student is where they put it
//   (alum.dbf agrees with tipgrup.dbf), annulled students in no group and no
//   division; every type in group has a group, and its subjects are in
//   different connections (a student attends one class at a time);
// - a class (group, subject, division) of the types in groups is in one
//   connection;
// - the working copies (tipos2.dbf, tipgrup2.dbf) are the stored rows of their
//   course, and the types window's counts are the students': the types'
//   students are those without a group, a group's those in it, and the
//   connections panel's (conex.dbf) those of the types in groups;
// - with `numeros` (after a run, which places nobody where the course's
//   numbers no longer allow): every group is one the course has, written as
//   the numbering writes it, and every division one its subject has;
// - with `maximos` (no number of the course changed since its students were
//   placed): no group or division holds more students than the organizer
//   allows (MAXALUM, raised to the students per group or division when below).
// With `Antes` (the counts before a step, as `cuentas` gave them), a division
// past its subject's number, or a group or division over its maximum, is a
// fault only when the step added students to it: a step that lowers a number
// or a maximum leaves those placed where they are, and no later step may put
// anyone more there. A group the course does not have is a fault always.
// Besides, always:
// - every placed student has a class of each optional subject he takes: a
//   subject has no more classes (its divisions, and each group's class
//   without a division) than its number of divisions, so a class without a
//   division past them is one the organizer never gave;
// - no student goes to two classes of one connection;
// - every division and connection of tipgrup.dbf is one the course's
//   numbering writes, of a subject the course has;
// - no row of a table the grids type into is empty (a row typed by nobody);
// - a group over its maximum grew in no step, and the step that left it over
//   (a maximum lowered, a run that kept it so) named it in its messages.
// Each fault is a line naming the course and what is wrong.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "organizer/organizador_datos.h"

namespace vardes::grupos::prueba {

namespace fs = std::filesystem;

// The students of a course's groups and of its subjects' divisions (active, as alum.dbf has them).
struct CuentasCurso {
  std::map<std::string, int> Grupos;
  std::map<std::pair<std::string, std::string>, int> Divisiones;  // (subject, division)
  // The students of each group's class of a subject without a division: (group, subject).
  std::map<std::pair<std::string, std::string>, int> SinDivision;
  std::set<std::string> Llenos;  // groups over their maximum
  std::vector<int> Tecleados;    // NGRUP, MAXALUM, NMAXAL1..: the maxima as typed
};

struct OpcionesIntegridad {
  // The numbering the groups and divisions are read in; by default each
  // course's own (NumeracionDelCurso).
  std::optional<Numeracion> Letras;
  bool Numeros = false, Maximos = false;
  // Courses left out of those two checks (their numbers changed since).
  std::set<std::string> SinNumeros, SinMaximos;
  // By TNC: the counts before the step checked (a course missing: none before it).
  const std::map<std::string, CuentasCurso>* Antes = nullptr;
  // tipgrup.dbf was missing and made empty, as the window says when it opens
  // the folder: a course left with no types in groups keeps its students in
  // the groups alum.dbf has, which the types window does not count.
  bool SinTipgrup = false;
  // asigcur.dbf was missing and made empty, as the window says when it opens
  // the folder: a course left with no subjects keeps the divisions of its
  // types in groups, which no subject of it numbers until they are typed again.
  bool SinAsigcur = false;
  // What the step said (its messages joined): a group it left over its
  // maximum is named there ("grupo A tiene"). In the course `NombrarLlenos`
  // (a run's) every group over its maximum must be named, else only those
  // the step put over it (a maximum lowered).
  const std::string* Avisos = nullptr;
  std::string NombrarLlenos;
};
// `cuentas`, when given, gets the counts of every course, for the next step's `Antes`.
std::vector<std::string> ComprobarIntegridad(const fs::path& carpetaDatos, const OpcionesIntegridad& o,
                                             std::map<std::string, CuentasCurso>* cuentas = nullptr);
// The checks after a run: numbers, and maxima when asked.
inline OpcionesIntegridad TrasUnRun(bool maximos = true) {
  OpcionesIntegridad o;
  o.Numeros = true;
  o.Maximos = maximos;
  return o;
}

// A student of a course as alum.dbf has it: its group and, per subject, its
// division; and the connection of each of its classes (group, subject,
// division) as tipgrup.dbf has it, which is what the generator receives.
struct Colocacion {
  std::string Nombre, Grupo;
  bool Anulado = false;
  std::vector<std::pair<std::string, std::string>> Divisiones;  // (subject, division) in slot order
  // Per slot of Divisiones, the connection letters of the class ("" none;
  // several joined by "/"; "?" when tipgrup.dbf has no such class). Empty
  // for a student without a group.
  std::vector<std::string> Conexiones;
  bool operator==(const Colocacion& o) const = default;
};
// Every student of a course by EXPED (each with its own).
std::vector<std::pair<std::string, Colocacion>> Colocaciones(const fs::path& carpetaDatos, const std::string& tnc);
// The names of the students placed in `antes` (not annulled in `despues`)
// that `despues` has in another group or with other divisions, or without a
// group, in the order of `antes`.
std::vector<std::string> Movidos(const std::vector<std::pair<std::string, Colocacion>>& antes,
                                 const std::vector<std::pair<std::string, Colocacion>>& despues);
// The classes of the students placed in `antes` that keep their group and
// divisions in `despues` whose connection changed, each once as "grupo G, FQ.e:
// b -> d" (sorted): a run, a transfer or an edit leaves a class its students
// stay in running in the connection it ran in.
std::vector<std::string> ConexionesCambiadas(const std::vector<std::pair<std::string, Colocacion>>& antes,
                                             const std::vector<std::pair<std::string, Colocacion>>& despues);

}  // namespace vardes::grupos::prueba
