#pragma once
// The incidents table "Inciden.dbf" of the program folder: what a generation
// run could not do and the user should look at. The generation entry empties
// it; the run writes one row per subject line whose teacher set had no free
// member (NASIG the line, TEXTO the message), and the run window one row per
// session left unplaced after a failed search; the incidents dialog and its
// printout read it in line order. Every host of a run writes through here.
#include <string>
#include <string_view>
#include <vector>

#include "tables/modulo.h"

namespace vardes {

// Characters TEXTO keeps; a longer text is cut.
inline constexpr int MAX_TEXTO_INCIDENCIA = 200;

struct FilaIncidencia {
  int NAsig = 0;
  std::string Texto;  // UTF-8
  bool operator==(const FilaIncidencia&) const = default;
};

// Empties the table (made from its definition when it is missing).
void VaciarIncidencias(TDataMod& dm);
// Appends the incident of subject line `nasig` (text in UTF-8) unless the
// table holds a row for that line already. True when a row was added.
bool AnadirIncidencia(TDataMod& dm, int nasig, std::string_view texto);
// Appends the row of one unplaced session of line `nasig`: every session
// gets its own, however many of its line there are.
void AnadirIncidenciaSesion(TDataMod& dm, int nasig, std::string_view texto);
// The rows in subject-line order.
std::vector<FilaIncidencia> LeerIncidencias(TDataMod& dm);

}  // namespace vardes
