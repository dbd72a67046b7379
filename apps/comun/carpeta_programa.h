#pragma once
// The folder a windowed program works in, chosen once at start.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vardes::ordenes {

// The folder to work in instead of `actual` (the program folder at start),
// given the user's working folder `home`; nothing to stay in `actual`, with
// `error` (Spanish) set when the other folder could not be made.
using BuscarCarpeta = std::function<std::optional<std::filesystem::path>(
    const std::filesystem::path& actual, const std::filesystem::path& home, std::string* error)>;

// Started in a folder that does not serve, the program works in the folder
// `buscar` gives instead (its current and program folder), and says so once on
// stderr as "`programa`: la carpeta X no tiene `falta`; se trabaja en la
// carpeta Y ($VARDES_HOME)".
void ElegirCarpetaPrograma(const char* programa, const char* falta, const BuscarCarpeta& buscar);

}  // namespace vardes::ordenes
