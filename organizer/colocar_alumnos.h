#pragma once
// From counts to students: the course's students take the group and the
// divisions of the types in groups that hold places for their type (alum.dbf
// GRUPO, DIV1..DIV20), and the lists of the students of a group, of a type in a
// group or of a type still without group.
#include <filesystem>
#include <string>
#include <vector>

#include "organizer/textos_tipos.h"

namespace vardes::grupos {

namespace fs = std::filesystem;

// Clears every student's group and divisions, then gives each student, in
// stored order, the first type in group (N order) of its option (blanks
// trimmed), repeater flag and subject set that still has a free place: its
// group, and for each subject the division the row keeps for that subject.
// Returns the number of students placed.
int ColocarAlumnosEnGrupos(const fs::path& carpetaDatos, const std::string& tnc);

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
