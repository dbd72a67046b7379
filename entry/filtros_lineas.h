#pragma once
// The filters of the data-entry frame over the subject lines of asig.dbf: the
// lower grid of a teacher, group, room or connection, and the five filter
// combos of the subject-lines page. Each is a predicate on a row, written in
// code (never a filter text built from data), with the dBase expression it
// stands for. Text fields compare exactly, trailing blanks ignored on both
// sides, whatever the value holds ("*", quotes).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/modelo.h"
#include "platform/dbf/table.h"

namespace vardes {

struct FiltroLineas {
  std::string Expresion;         // the dBase expression, for the reader ("" for none)
  dbf::Table::Filter Predicado;  // null for none
};

// The lower grid of a record page: the lines of the teacher, group or room
// whose abbreviation is `abrev`; `sinFilas` when the record table is empty
// (no line matches). A teacher or group compares PROF or GRUP; a room lists the
// lines whose only room it is, in whichever room field it stands; the room "*"
// the lines whose resolved room is VARIOS (AULAN 29998).
FiltroLineas FiltroRecurso(TipoRecurso tipo, std::string_view abrev, bool sinFilas);

// The lines of connection `abrev` (its three digits): NCONFLEX for a flexible
// connection, NCON otherwise.
FiltroLineas FiltroConexion(std::string_view abrev, bool flexible);

// The five combo texts, in the order subject, teacher, group, room, connection.
struct TextosFiltro {
  std::string Asig, Prof, Grup, Aula, Conex;
};

// The filter of the combos: a text of blanks adds no condition, any other is
// compared as it stands (leading blanks included). The connection text is a
// number 1 to 999 given in any form ("4", "004"), compared as its three
// digits on NCONFLEX when `flexible(n)` says so, else on NCON; a number out
// of range adds nothing. Nullopt when the connection text is not a number: the
// filter then stays as it was. An empty Expresion: no condition at all.
std::optional<FiltroLineas> FiltroCombos(const TextosFiltro& textos, const std::function<bool(int)>& flexible);

// The number of a connection as its table writes it ("%03d").
std::string TextoConexion(int n);

}  // namespace vardes
