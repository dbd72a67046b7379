#pragma once
// Kept states: numbered snapshots of a data set beside its file, named after
// the data set with the extension ".V01" to ".V99". A file counts as a kept
// state of a data set when its name without extension equals the data set's
// (ignoring case) and its extension begins with ".V" (ignoring case); its
// number is the decimal value of the rest of the extension.
#include <filesystem>
#include <string>
#include <vector>

namespace vardes {

inline constexpr int MAX_ESTADOS = 99;

struct EstadoConservado {
  int numero = 0;
  std::filesystem::path ruta;
  std::filesystem::file_time_type fecha;
};

// The kept states of the data set `archivoDatos` (numbers 1 to 99), in the
// order the folder listing gives them. False when the folder cannot be listed.
bool ListarEstados(const std::filesystem::path& archivoDatos, std::vector<EstadoConservado>& estados);

// The lowest number from 1 not used by a kept state; 0 when all 99 are used,
// -1 when the folder cannot be listed.
int PrimerEstadoLibre(const std::filesystem::path& archivoDatos);

// The file of state n: the data set's folder, its name, ".V" and n in two
// digits (an existing file of any letter case is used).
std::filesystem::path RutaEstado(const std::filesystem::path& archivoDatos, int n);

// Deletes state n (n > 0) when it exists, or with -1 every kept state of the
// data set (listing the folder again while a pass removed a file).
void BorrarEstado(const std::filesystem::path& archivoDatos, int n);

// A line of the list of states: "%02d   %Y-%m-%d  %H:%M:%S" (local time), and
// the number read back from a line's first two characters (-1 when none).
std::string LineaEstado(const EstadoConservado& e);
int NumeroDeLineaEstado(const std::string& linea);

}  // namespace vardes
