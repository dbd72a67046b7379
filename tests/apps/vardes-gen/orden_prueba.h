#pragma once
// vardes-gen run in the test's process: its command line as typed, what it
// printed on each stream and its exit status.
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "apps/vardes-gen/orden.h"

namespace vardes::prueba {

struct ComandoGen {
  std::string salida, errores;
  int Ejecutar(std::vector<std::string> args) {
    args.insert(args.begin(), "vardes-gen");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int r = Principal(static_cast<int>(argv.size()), argv.data(), out, err);
    salida = out.str();
    errores = err.str();
    return r;
  }
};

// The last line of what the command printed, as JSON.
inline nlohmann::json UltimaLinea(const std::string& salida) {
  const auto fin = salida.find_last_not_of('\n');
  const auto inicio = salida.rfind('\n', fin);
  return nlohmann::json::parse(salida.substr(inicio == std::string::npos ? 0 : inicio + 1));
}

}  // namespace vardes::prueba
