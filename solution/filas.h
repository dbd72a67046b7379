#pragma once
// The order in which timetables follow one another: the rows of an entity
// table (prof.dbf, grup.dbf, aula.dbf) in the order its data-entry grid shows
// them, and from them the rows of an all-entity view (FilasVista).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/modelo.h"

namespace vardes {

// One row of an entity table: the slot id it names and its abbreviation
// (Windows-1252, trailing blanks removed).
struct FilaEntidad {
  int32_t Id = VACIO;
  std::string Abrev;
};

// The rows of a table in the order of the index tag (empty for file order),
// read through a cursor of its own so that no other cursor moves. An order by
// the abbreviations (their tag, or any order that is theirs character by
// character) reads the numbers in them as numbers: 2, 10, 11, 102. A missing
// or damaged table gives no rows and `error` says why.
std::vector<FilaEntidad> LeerFilasTabla(const std::filesystem::path& tabla, std::string_view tag,
                                        std::string* error = nullptr);
// The entities of a kind in use, in their display order (N, then slot): the
// order of the entity table under its index N, for callers without tables;
// numbers in the abbreviations read as above.
std::vector<FilaEntidad> FilasDelModelo(const Modelo& m, TipoRecurso tipo);

// The rows of an all-entity view: the ids of the rows in order, without the
// teachers and rooms named "*" (groups are never left out), each below the
// capacity of the kind. At most 1000 rows.
std::vector<int32_t> ConstruirFilasVista(TipoRecurso tipo, const std::vector<FilaEntidad>& filas);

}  // namespace vardes
