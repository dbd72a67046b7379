#pragma once
// What the headless commands share: their command lines, read by CLI11 with
// Spanish labels, help and errors (one usage, one help, one form of error),
// and the one JSON line each prints.
//
//   CLI::App app("Descripción", "vardes-dat");
//   ordenes::EnEspanol(app);              // before any subcommand is added
//   app.add_option("ARCHIVO", archivo)->required();
//   if (auto fin = ordenes::Analizar(app, argc, argv, std::cout, std::cerr)) return *fin;
#include <CLI/CLI.hpp>
#include <climits>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vardes::ordenes {

// Exit status of a wrong command line.
inline constexpr int SALIDA_USO = 2;

// Spanish labels, help flag (-h, --help) and group names for a command's
// parser. Subcommands added afterwards take them too.
void EnEspanol(CLI::App& app);

// Parses the command line. Nothing to print: nullopt, the command goes on.
// --help: the help of the command or subcommand asked for on `out`, 0.
// A wrong command line: the Spanish error and where to find the usage on
// `err`, SALIDA_USO.
std::optional<int> Analizar(CLI::App& app, int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// A wrong command line found after parsing (a value that needs the data set
// to be judged), reported as Analizar reports its own: SALIDA_USO. `orden`
// is the command as typed: "vardes-gen diagnose".
int ErrorDeUso(const CLI::App& app, std::string_view mensaje, std::ostream& err);
int ErrorDeUso(std::string_view orden, std::string_view mensaje, std::ostream& err);

// The Spanish text of an error of CLI11.
std::string TextoError(const CLI::Error& e);

// Checks of option values, with Spanish messages: a whole number from `min`
// to `max` (by default the largest an int holds, which every such option is
// read into: a number past it is refused as typed, never wrapped round); a
// number (with "." as decimal point) from `min`; one of `valores`.
CLI::Validator Entero(long long min, long long max = INT_MAX);
CLI::Validator Numero(double min);
CLI::Validator UnoDe(std::vector<std::string> valores);

// The values joined with ", " for a help text.
std::string Lista(const std::vector<std::string>& valores);

// One JSON object on one line; text that is not UTF-8 is replaced, never
// refused.
std::string LineaJson(const nlohmann::ordered_json& j);

}  // namespace vardes::ordenes
