#pragma once
// The rules of the types window's two editors, on a cursor over the working
// copies: what a row may be stored with, whoever types it (the window's grid
// or a walk through the same cursor).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "organizer/tipos.h"
#include "platform/dbf/table.h"

namespace vardes::grupos {

namespace fs = std::filesystem;

// The types editor on tipos2.dbf: a row stored takes the course's TNC, and
// one that would count its kind for more students than the course has active
// (TipoDeMas) is not stored, `avisar` saying why. A row added takes a number
// above every one in use (counted in `contadores`) and the type text `asigs()`.
void ReglasEditorTipos(dbf::Table& t, const fs::path& carpetaDatos, const std::string& tnc, ContadoresTipos& contadores,
                       std::function<std::string()> asigs, std::function<void(const std::string&)> avisar);

// The types-in-groups editor on tipgrup2.dbf, where only divisions and
// connections are typed: rows are deleted, or put back (`recuperando`), never
// added (a row put back takes a number no row has). A row is stored only with
// divisions its subjects have in the course's numbering, within their
// maximum of students, an optional subject's classes (its divisions, and each
// group's class without one) no more than its divisions, and connections the
// numbering writes, no two of its
// subjects in one connection (its students would attend two classes at once);
// anything else is refused by name through `avisar`, and the row stays as it
// was. A class (group, subject, division) meets in one connection: a
// division typed takes the connection of the class it joins, and a
// connection typed is that of its whole class, in every row of it.
void ReglasEditorTiposEnGrupos(dbf::Table& t, const fs::path& carpetaDatos, const std::string& tnc,
                               ContadoresTipos& contadores, std::function<bool()> recuperando,
                               std::function<void(const std::string&)> avisar);

// What ReglasEditorTiposEnGrupos refuses of the row `t` is editing (its
// values as they would be stored), or nothing; the row's connections are
// those of the classes it joins once it passes.
std::optional<std::string> RechazoTipoEnGrupo(const fs::path& carpetaDatos, const std::string& tnc, dbf::Table& t);

}  // namespace vardes::grupos
