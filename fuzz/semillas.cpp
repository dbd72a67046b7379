// Runs a fuzz target's entry over its seed corpus without libFuzzer, so that
// the normal build and its tests keep every target and its harness working:
// LLVMFuzzerInitialize (when the target has one), then LLVMFuzzerTestOneInput
// once per file named on the command line or found below a folder named
// there, in name order. A crash or an abort of the target fails the run; so
// does a corpus without a single file.
//   semillas_TARGET FILE_OR_FOLDER...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  std::vector<fs::path> archivos;
  for (int i = 1; i < argc; ++i) {
    const fs::path p = argv[i];
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
      for (const auto& e : fs::recursive_directory_iterator(p, ec))
        if (e.is_regular_file()) archivos.push_back(e.path());
    } else if (fs::is_regular_file(p, ec)) {
      archivos.push_back(p);
    } else {
      std::fprintf(stderr, "%s: no existe\n", p.c_str());
      return 2;
    }
  }
  std::sort(archivos.begin(), archivos.end());
  if (archivos.empty()) {
    std::fprintf(stderr, "ninguna semilla\n");
    return 2;
  }
  for (const fs::path& a : archivos) {
    std::ifstream f(a, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(f), {}};
    std::printf("%s\n", a.c_str());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("%zu semillas\n", archivos.size());
  return 0;
}
