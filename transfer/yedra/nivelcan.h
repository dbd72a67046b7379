#pragma once
// The level table "NIVELCAN.DBF" delivered with the Yedra tool: the level of
// each Yedra course key (X_OFERTAMATRIG, NIVEL_ABREV, NIVEL). It is made from
// a text list, one level a line: key;abbreviation;name (UTF-8; lines starting
// with '#' and blank lines are skipped).
#include <filesystem>
#include <string>
#include <vector>

namespace vardes::transfer::yedra {

struct NivelCan {
  long long clave = 0;      // X_OFERTAMATRIG
  std::string abreviatura;  // NIVEL_ABREV (Windows-1252)
  std::string nombre;       // NIVEL (Windows-1252)
};

// Reads the text list; throws std::runtime_error naming the line at fault.
std::vector<NivelCan> LeerListaNiveles(const std::filesystem::path& lista);
// Writes the table (replacing it).
void EscribirNivelcan(const std::vector<NivelCan>& niveles, const std::filesystem::path& tabla);

}  // namespace vardes::transfer::yedra
