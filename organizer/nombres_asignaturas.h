#pragma once
// The rules of the subject names grid ("Nombres de las asignaturas"): a
// subject's code is the one the courses, the students and the groups know it
// by, so it changes everywhere or nowhere, and a subject the courses have is
// not deleted from under them.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/dbf/table.h"

namespace vardes::grupos {

namespace fs = std::filesystem;

// On a cursor over nomasg.dbf: a row whose subject a course has (its
// subjects, students or types) is not deleted, `avisar` naming those
// courses; its code changed to one no other subject has is asked first
// (`preguntar`, naming the courses) and then changed in every course, its
// students, types and groups, and in the whole code the export finds it by,
// the row and all the tables together (a failure named by `avisar`, nothing
// changed); a code another subject has, or an empty one, is refused. A
// subject no course has changes freely (its whole code with it).
void ReglasNombresAsignaturas(dbf::Table& nomasg, const fs::path& carpetaDatos,
                              std::function<bool(const std::string&)> preguntar,
                              std::function<void(const std::string&)> avisar);

}  // namespace vardes::grupos
