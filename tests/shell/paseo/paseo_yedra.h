#pragma once
// The Yedra side of the walk: the exchange tables an earlier "exportar" run
// of the Yedra tool would have left for the walk's school (every group,
// subject line, subject offer, room and teacher with a key of Yedra's, the
// school's week as Yedra's day plan), and the Yedra file the tool's
// "importar" run writes after the generator's export, read back against
// those tables.
#include <filesystem>
#include <string>
#include <vector>

#include "core/configuracion.h"
#include "core/modelo.h"

namespace vardes::ui::paseo {

// Writes the exchange tables of school `m` (its week as `config` names its
// days and hours) into `vtemp`, and a Yedra file of the school year at `xml`.
void EscribirIntercambioYedra(const Modelo& m, const Configuracion& config, const std::filesystem::path& vtemp,
                              const std::filesystem::path& xml);

// What the tool's "importar" run on `xml` did, judged against the exchange
// tables of `vtemp` (the generator's export already merged into them):
// every class written goes with keys those tables give; a class whose group
// or subject has none there is named and not written; one whose room has
// none is named. The faults found, each a sentence; `resumen` says what the
// run wrote.
std::vector<std::string> RevisarYedra(const std::filesystem::path& vtemp, const std::filesystem::path& xml,
                                      std::string& resumen);

}  // namespace vardes::ui::paseo
