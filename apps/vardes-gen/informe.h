#pragma once
// What vardes-gen prints about a run: the rows of the checks that stopped it,
// or the summary of the run with every unplaced session and why. Each ends
// with one JSON line; field names are stable, texts are UTF-8.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "entry/errores.h"
#include "generation/generador.h"

namespace vardes {

// The rows of the error list the checks wrote, split where the warnings of
// the pre-generation checks begin.
struct FaltasDatos {
  std::vector<FilaError> errores;
  std::vector<FilaError> advertencias;
};

// The rows as text lines (header rows too) and the JSON line
// {"mode", "seed", "data_errors": [...], "warnings": [...]}, where only rows
// that name a row of a table are listed.
std::string InformeFaltas(const FaltasDatos& f, const std::string& modo, uint64_t semilla);

// The message that says why the run did not start.
std::string MotivoParada(const FaltasDatos& f);

// What a finished (or stopped) run reports.
struct DatosInforme {
  std::string modo;
  uint64_t semilla = 0;
  double segundos = 0;
  const std::map<int, std::string>* incidencias = nullptr;  // text of each line's incident
  bool interrumpida = false;                                // stopped by SIGINT or SIGTERM
  std::optional<int> sesion;                                // --session
  std::optional<std::vector<int32_t>> desplazadas;          // PonerDesplazadas: the blocks the hand change displaced
  bool terminada = false;                                   // nothing was left to run
  const std::vector<std::string>* mensajes = nullptr;       // what the run said in boxes
};

// The summary line, one line per unplaced session with its reason, and the
// JSON line with counts, search counters, score and the unplaced sessions.
std::string InformeEjecucion(Generador& g, const DatosInforme& d);

// Why session s found no place, for the timetabler: its line's incident,
// then the causes of the refused cells, the most frequent first.
std::string ExplicacionNoColocada(const Generador& g, int s, const std::map<int, std::string>& incidencias);

}  // namespace vardes
