// What the file-based fuzz targets share: a scratch folder of the process
// (under TMPDIR, removed at exit), whole-file writes into it, and an input cut
// into parts at a marker line.
#pragma once
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace fuzz {

// The process's own scratch folder, made once.
inline const fs::path& Carpeta() {
  static const fs::path dir = [] {
    fs::path base = fs::temp_directory_path() / ("vardes-fuzz-" + std::to_string(getpid()));
    fs::remove_all(base);
    fs::create_directories(base);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(fs::temp_directory_path() / ("vardes-fuzz-" + std::to_string(getpid())), ec);
    });
    return base;
  }();
  return dir;
}

inline void Escribir(const fs::path& archivo, std::string_view bytes) {
  std::ofstream f(archivo, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The input cut at every "\n--<marca>--\n"; at most `maximo` parts (the last
// keeps the rest).
inline std::vector<std::string_view> Partes(std::string_view entrada, std::string_view marca, std::size_t maximo) {
  const std::string sep = "\n--" + std::string(marca) + "--\n";
  std::vector<std::string_view> partes;
  while (partes.size() + 1 < maximo) {
    auto p = entrada.find(sep);
    if (p == std::string_view::npos) break;
    partes.push_back(entrada.substr(0, p));
    entrada.remove_prefix(p + sep.size());
  }
  partes.push_back(entrada);
  return partes;
}

inline std::string_view Vista(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
