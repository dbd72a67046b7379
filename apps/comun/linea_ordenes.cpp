/*
 * Sets up a CLI11 parser in Spanish and turns the outcome of a parse into help, a usage error or
 * leave to go on. Analizar runs the parse; a failure gets its sentence from TextoError and goes to
 * ErrorDeUso, which prints it under the command's name and returns SALIDA_USO. The checks made by
 * Entero, Numero and UnoDe run inside that same parse, and their messages pass through TextoError
 * unchanged.
 */
#include "apps/comun/linea_ordenes.h"

#include <ostream>
#include <regex>
#include <sstream>
#include <utility>

#include "platform/text.h"

namespace vardes::ordenes {

namespace {

// The command as the user typed it: "vardes-gen diagnose" for a subcommand.
std::string NombreOrden(const CLI::App& app) {
  std::string nombre = app.get_name();
  for (const CLI::App* p = app.get_parent(); p; p = p->get_parent()) nombre = p->get_name() + " " + nombre;
  return nombre;
}

// The subcommand the error belongs to: the last one the command line named.
const CLI::App& Elegida(const CLI::App& app) {
  const CLI::App* a = &app;
  for (;;) {
    // Without arguments, get_subcommands gives only the subcommands parsed, so each turn goes one
    // level deeper; when none was parsed, app itself is returned.
    const auto subs = a->get_subcommands();
    if (subs.empty()) return *a;
    a = subs.front();
  }
}

}  // namespace

void EnEspanol(CLI::App& app) {
  // CLI11 hands the option defaults, help flag and formatter to a subcommand when it is created,
  // so one added before this call would keep the English ones.
  app.option_defaults()->group("Opciones");
  app.set_help_flag("-h,--help", "Muestra esta ayuda y termina");
  auto formato = app.get_formatter();
  formato->label("Usage", "Uso");
  formato->label("OPTIONS", "OPCIONES");
  formato->label("Positionals", "Argumentos");
  formato->label("REQUIRED", "(obligatoria)");
  formato->label("SUBCOMMAND", "ORDEN");
  formato->label("SUBCOMMANDS", "ORDENES");
  formato->column_width(34);
}

std::optional<int> Analizar(CLI::App& app, int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  // CallForHelp derives from ParseError, so its handler has to come first; otherwise --help would
  // end as a usage error.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    return ErrorDeUso(Elegida(app), TextoError(e), err);
  }
  return std::nullopt;
}

int ErrorDeUso(const CLI::App& app, std::string_view mensaje, std::ostream& err) {
  return ErrorDeUso(NombreOrden(app), mensaje, err);
}

int ErrorDeUso(std::string_view orden, std::string_view mensaje, std::ostream& err) {
  // The error line starts with the program alone, the help line with the whole command:
  // "vardes-gen diagnose" gives "vardes-gen: ..." and then "vardes-gen diagnose --help". A name
  // without a space is kept whole.
  err << orden.substr(0, orden.find(' ')) << ": " << mensaje << "\n"
      << "Las opciones y su uso: " << orden << " --help\n";
  return SALIDA_USO;
}

std::string TextoError(const CLI::Error& e) {
  // The messages CLI11 writes in English, as Spanish sentences; a check of
  // ours already speaks Spanish ("--seed: ...").
  static const std::pair<std::regex, const char*> traducciones[] = {
      {std::regex("^A subcommand is required$"), "falta la orden"},
      {std::regex("^(.+) is required$"), "falta $1"},
      {std::regex("^(.+): [0-9]+ required .+ missing$"), "$1 necesita un valor"},
      {std::regex("^Expected exactly ([0-9]+) arguments? to (.+), got ([0-9]+)$"), "$2 espera $1 valores y recibió $3"},
      {std::regex("^(.+): At least ([0-9]+) required but received ([0-9]+)$"), "$1 necesita al menos $2 valores"},
      {std::regex("^(.+): At Most 1 required but received ([0-9]+)$"), "$1 se da una sola vez"},
      {std::regex("^(.+): At Most ([0-9]+) required but received ([0-9]+)$"), "$1 admite como mucho $2 valores"},
      {std::regex("^(.+): too many inputs for a flag$"), "$1 no lleva valor"},
      {std::regex("^(.+) was given a disallowed flag override$"), "$1 no lleva valor"},
      {std::regex("^(.+): Should be true/false or a number$"), "$1 no lleva valor"},
      {std::regex("^The value (.+) is not an allowed value for (.+)$"), "$1 no es un valor válido para $2"},
      {std::regex("^Could not convert: (.+) = (.+)$"), "$2 no es un valor válido para $1"},
  };
  const std::string texto = e.what();
  if (dynamic_cast<const CLI::ValidationError*>(&e)) return texto;
  if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
    // CLI11 lists them last first.
    std::vector<std::string> sobrantes;
    // Takes the words after the first ": " and puts each in front of the previous ones: a list "b
    // a" becomes "argumentos no esperados: a b".
    std::istringstream lista(texto.substr(texto.find(": ") + 2));
    for (std::string a; lista >> a;) sobrantes.insert(sobrantes.begin(), a);
    std::string r = sobrantes.size() > 1 ? "argumentos no esperados:" : "argumento no esperado:";
    for (const std::string& a : sobrantes) r += " " + a;
    return r;
  }
  // The first pattern that matches the whole text wins, so special cases stand before general
  // ones: "A subcommand is required" would otherwise become "falta A subcommand". Text that no
  // pattern matches gets the general sentence below.
  for (const auto& [patron, espanol] : traducciones)
    if (std::regex_match(texto, patron)) return std::regex_replace(texto, patron, espanol);
  return "argumentos no válidos";
}

CLI::Validator Entero(long long min, long long max) {
  return CLI::Validator(
      [min, max](std::string& s) -> std::string {
        // CLI11 takes an empty string from a validator as accepted and any other text as the error
        // message.
        const std::string rango = "debe ir de " + std::to_string(min) + " a " + std::to_string(max);
        long long v = 0;
        if (!text::parseInt(s, v)) {
          // Digits past what a long long holds are a number out of range.
          const std::string_view t = text::trim(s);
          // One leading sign is skipped before looking for digits: "-99999999999999999999" is
          // reported as out of range, while "12a" or a lone "+" is not a whole number.
          const std::string_view cifras = t.substr(!t.empty() && (t[0] == '+' || t[0] == '-') ? 1 : 0);
          if (cifras.empty() || cifras.find_first_not_of("0123456789") != std::string_view::npos)
            return "\"" + s + "\" no es un número entero";
          return rango;
        }
        // LLONG_MAX as max stands for no upper limit, so a value that is too small is told only
        // the minimum.
        if (v < min || v > max) return max == LLONG_MAX ? "debe ser " + std::to_string(min) + " o más" : rango;
        return {};
      },
      "");
}

CLI::Validator Numero(double min) {
  return CLI::Validator(
      [min](std::string& s) -> std::string {
        double v = 0;
        if (!text::parseNumber(s, v)) return "\"" + s + "\" no es un número (con punto decimal)";
        if (v < min) return "debe ser " + text::formatFixed(min, 0) + " o más";
        return {};
      },
      "");
}

CLI::Validator UnoDe(std::vector<std::string> valores) {
  return CLI::Validator(
      [valores = std::move(valores)](std::string& s) -> std::string {
        for (const std::string& v : valores)
          if (s == v) return {};
        return "\"" + s + "\" no es uno de: " + Lista(valores);
      },
      "");
}

std::string Lista(const std::vector<std::string>& valores) {
  std::string r;
  for (const std::string& v : valores) r += (r.empty() ? "" : ", ") + v;
  return r;
}

std::string LineaJson(const nlohmann::ordered_json& j) {
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace vardes::ordenes
