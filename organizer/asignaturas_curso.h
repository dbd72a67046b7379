#pragma once
// The subjects of a course (asigcur.dbf): their classification into optional,
// common and not used from the students' choices, the completion of the common
// rows when the window closes, and the copies inside a block of optional subjects.
#include <string>
#include <vector>

#include "platform/dbf/table.h"

namespace vardes::grupos {

namespace fs = std::filesystem;

// TIPO of a subject of a course.
enum TipoAsignatura : int { TipoOptativa = 1, TipoComun = 2, TipoNoUsada = 3 };

// The subjects taken by the counted students (first appearance order) and those
// that every counted student takes. Each entry of `alumnos` is one counted
// student's non-empty ASIG1..ASIG20 in slot order.
struct Clasificacion {
  std::vector<std::string> Tomadas;
  std::vector<std::string> Comunes;
  TipoAsignatura Tipo(const std::string& asig) const;
};
Clasificacion ClasificarAsignaturas(const std::vector<std::vector<std::string>>& alumnos);

// What the subjects window does when it opens on a course: removes the rows of
// every course whose subject is empty; classifies the course's subjects from its
// counted students (ANULAR false), or, for a course without students, makes every
// subject it has optional; adds the subjects taken that the course lacks (HORAS
// 0, CUENTA and MOSTRAR true); sets TIPO of each row and numbers the optional
// ones 1, 2, ... in subject order. Returns the highest N the course had before
// (0 when none): the window numbers its new rows after it.
int PrepararAsignaturasCurso(const fs::path& carpetaDatos, const std::string& tnc);

// NGRUP of a course; `anterior` when the course is not in cursos.dbf.
int NumeroGruposCurso(const fs::path& carpetaDatos, const std::string& tnc, int anterior);

// On closing: every common and not-used subject of the course gets NDIV = NPROF
// = numeroGrupos and MAXALUM 0.
void CompletarComunes(const fs::path& carpetaDatos, const std::string& tnc, int numeroGrupos);

// Filters a cursor on asigcur.dbf to the course's rows of one TIPO.
void FiltrarTipo(dbf::Table& t, const std::string& tnc, TipoAsignatura tipo);

// A changed CUENTA or NASALUM of an optional subject (the cursor's current row)
// is copied to every optional subject of the same course and block (BLOPT);
// nothing when BLOPT is 0. The cursor stays on its row.
void CopiarABloque(dbf::Table& optativas, const char* campo);

// An active student of the course who takes more optional subjects of one
// block (BLOPT) than the block lets each student take (NASALUM): the block's
// subjects meet at the same time, so the automatic organizer cannot place him.
struct AlumnoContraBloque {
  std::string Nombre;  // UTF-8
  long long Bloque = 0;
  long long Admite = 0;
  std::vector<std::string> Asignaturas;  // his subjects of the block (UTF-8)
};
std::vector<AlumnoContraBloque> AlumnosContraBloques(const fs::path& carpetaDatos, const std::string& tnc);
// The message naming them ("" when there are none), `cuantos` at most.
std::string AvisoBloques(const std::vector<AlumnoContraBloque>& alumnos, std::size_t cuantos = 12);

}  // namespace vardes::grupos
