#pragma once
// Which folder the generator works in. Its program folder is the folder it is
// started in; but a folder that holds none of the program's files (started
// from a desktop menu, or from a folder of the user's own) would be filled
// with some thirty working tables, so the program works in the user's working
// folder instead ($VARDES_HOME, see platform/home.h).
#include <filesystem>
#include <optional>
#include <string>

namespace vardes {

// True when `carpeta` holds a file of the program: a language file (".IDI"),
// the program settings file "VARDEWIN.CFG" or one of the main working tables
// (names without regard to case).
bool EsCarpetaPrograma(const std::filesystem::path& carpeta);

// The program folder for a start in `actual`: `actual` itself when it is a
// program folder (nothing returned); otherwise `home`, created and filled with
// the delivered files of `entregados` when they are missing. On failure,
// `error` (Spanish) and nothing returned: the program then stays in `actual`.
std::optional<std::filesystem::path> CarpetaProgramaAlternativa(const std::filesystem::path& actual,
                                                                const std::filesystem::path& home,
                                                                const std::filesystem::path& entregados,
                                                                std::string* error = nullptr);

}  // namespace vardes
