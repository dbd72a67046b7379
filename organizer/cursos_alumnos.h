#pragma once
// The rules of the courses and students grids, and the renumbering that the
// courses, students, subject names, teachers and rooms windows run when they open.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "organizer/estado.h"
#include "platform/dbf/table.h"

namespace vardes::grupos {

// Walks the visible rows in the order of `tag` and gives them N 1, 2, 3, ...;
// then orders by the tag N and goes to the first row. Each row changed is stored
// through the table, so its before-post rule runs; a row that already has its
// number (and that `alDia`, when given, finds up to date) is not written, so a
// grid opened and left alone changes nothing on disk.
void RenumerarPor(dbf::Table& t, std::string_view tag, const std::function<bool(dbf::Table&)>& alDia = {});

// The courses table: a row gets its TNC from its parts before it is stored, and a
// new row N := numeroInsercion().
void ReglasCursos(dbf::Table& cursos, std::function<int()> numeroInsercion);

// Whether the course row's key TNC is the one its shift, level and course make.
bool ClaveCursoAlDia(dbf::Table& cursos);
// The current course: the row the courses window stands on when it closes
// (empty when the table is empty).
CursoActual CursoDeFila(dbf::Table& cursos);
// The first course of a data folder in N order (empty when it has none).
CursoActual PrimerCurso(const fs::path& carpetaDatos);

// The students table of one course: filtered to its TNC; a new row gets that TNC
// and N := numeroInsercion().
void FiltrarCurso(dbf::Table& t, const std::string& tnc);
void ReglasAlumnos(dbf::Table& alum, const std::string& tnc, std::function<int()> numeroInsercion);

// The field `campo` of the student being edited (its row not yet stored) was
// changed: a student given another subject, option or repeater flag is
// another kind of student and leaves its group and divisions (they were its
// place as the kind it was), so that no type in group holds it by chance.
void AlumnoCambiado(dbf::Table& alum, std::string_view campo);

// A student's group (GRUPO) or division (DIV1..DIV20) typed in the students
// grid: the organization gives them (the types in groups hold each student's
// place), so a value other than the stored one is refused, naming the student
// and where the change is made; the text, or nothing for any other field or
// an unchanged value. `alum` is editing the row, the field already set.
std::optional<std::string> RechazoCampoAlumno(dbf::Table& alum, std::string_view campo);

// The four buttons of the students window, over the visible rows (the course's).
void LimpiarGruposYDivisiones(dbf::Table& alum);
void LimpiarAnular(dbf::Table& alum);
void InvertirAnular(dbf::Table& alum);
// Annuls every student one of whose ASIG1..ASIG20 equals `asig` exactly; an
// empty `asig` changes nothing.
void AnularConAsignatura(dbf::Table& alum, std::string_view asig);

// The tag whose expression is exactly this field ("" when none): the students
// grid orders by it when the column's title is clicked.
std::string TagDeCampo(const dbf::Table& t, std::string_view campo);

}  // namespace vardes::grupos
